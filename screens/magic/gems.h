// The nation's magic gems: the Magic Gems screen, and gathering the gems
// commanders carry into the treasury.
#pragma once

// The "Magic Gems" screen.
void viewgems(int nation);
// Moves the gems of the type carried in the province (-1 everywhere) into
// the treasury: how many were moved.
int PoolGems(int nation, int lnr, int gemtype);
// The "Alchemy" screen of the commander.
void alch(int lnr, int cnr);
// The empowerment screen: 0 when the commander's order could not be reset.
int train(int lnr, int cnr);
