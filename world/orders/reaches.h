// What the province and nation panels ask about a nation's territory,
// prices of province defence and of empowering a commander.
#pragma once

// 1 when the province is linked to a place of the nation with what is
// wanted: a fort (wantfort) or laboratory (wantlab) the nation holds, or
// units of the nation with the attribute key (0 none) above 0. The province
// itself counts first; then the search goes on through provinces owned by
// the nation's team, and through sea provinces for a nation whose territory
// carries over the sea.
int connectedto(int nation, int lnr, int wantfort, int wantlab, int key);
// Gold price of the province-defence level v (raising the defence from
// v - 1 to v); natives who like the owner make it 2 cheaper, never below 1.
// 0 for a negative province.
int pdcost(int lnr, int v);
// Gems the empowerment order costs the commander in the path.
int empowercost(int cnr, int path);
