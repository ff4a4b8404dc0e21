// The province a nation's view of a plane starts at: where the map centres
// when the player switches planes and where the province picker begins.
#pragma once

// The first province of the plane whose fort the nation holds; else the
// first it owns; else the first it sees with a commander of its own there;
// else the first it sees; else the plane's first province. -1 for a
// negative nation or plane, or a plane not in use.
int planestartprov(int nation, int p);
