// Site adventures: a commander who enters a ruin may spring its traps, find
// gold and magic items and meet its guardians. Each visit of a site slot
// makes the next more dangerous and more rewarding; the caller passes the
// number of earlier visits as the level and counts this one afterwards.
#pragma once

// The adventure of the commander in the site at the level. A negative
// commander or site stops the program ("h_par").
void h_par(int cnr, int snr, int level);
// One trap fitting the level, its text appended to the message m; the
// damage dealt. None at level 0. A negative commander stops the program
// ("h_rndt"), so does one whose unit has no owner ("h_rndt2").
int advtrap(int cnr, int level, int m);
// One treasure fitting the level, its text appended to m: the gold found,
// 0 for a magic item given to the commander. The same checks.
int advtreasure(int cnr, int level, int m);
// A commander's visit of an adventure ruin through Enter Site: the
// adventure at the level of the slot's earlier visits (uses); the site's
// value of the ruin plays no part.
void adventurevisit(int cnr, int snr, int value, int uses);
