// The nation's magic gems: the Magic Gems screen, gathering the gems
// commanders carry into the treasury, alchemy and empowerment.
#pragma once

// The "Magic Gems" screen.
void viewgems(int nation);
// Moves the gems of the type carried in the province (-1 everywhere) into
// the treasury, from commanders standing where a laboratory of the nation
// is; mercenaries keep theirs. How many were moved.
int PoolGems(int nation, int lnr, int gemtype);
// The "Alchemy" screen of the commander.
void alch(int lnr, int cnr);
// The empowerment screen: 0 when the commander's order could not be reset.
int train(int lnr, int cnr);

// One alchemy press on the nation's treasury, times times: code 100 + kind
// turns two astral pearls into one gem of the kind, 200 + kind two gems of
// the kind into one pearl. How many conversions were made.
int alchconvert(int nation, int code, int times);

// The gems of a path as a count of them reads: "fire gem" .. "blood slave",
// "holy gem" for paths 0..9, the plural unless count is 1.
const char *gemname(int path, int count);
// "Fire Gems" .. "Holy Gems" for paths 0..9.
const char *gemtitle(int path);
