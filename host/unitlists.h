// Shuffled lists of units and of nations in play that the host step walks
// one by one. Lists nest: each make pushes a new list and each pop drops it.
#pragma once

// Units of the owner (-1 any) in the province (-1 any); commanders 1 only
// commanders, -1 only units without a commander record, 0 both; dead 0
// leaves out dead units. Answers the number listed.
int makeunitlist(int owner, int lnr, int commanders, int dead);
// The next unit of the innermost list, -1 at its end.
int nextunit();
void popunitlist();

// Nations in play (controller 1 or 2), shuffled.
int makeplayerlist();
int nextplayer();
void popplayerlist();
