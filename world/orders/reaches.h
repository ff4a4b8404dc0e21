// What the province and nation panels ask about a nation's territory,
// prices of province defence and of empowering a commander.
#pragma once

// 1 when the province has a fort (fortflag) or laboratory (labflag) the
// nation holds, or one of the nation's units there has the attribute key
// (0 none) above 0, or such a province is reached through provinces of the
// nation's team (and through the sea for nations that sail).
int reachesbuilding(int nation, int lnr, int fortflag, int labflag, int attr);
// Gold price of one province-defence level.
int pdcost(int lnr, int level);
// Gems the empowerment order costs the commander in the path.
int empowercost(int cnr, int path);
