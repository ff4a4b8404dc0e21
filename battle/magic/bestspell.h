// The computer's pick of the best battle spell for a commander.
#pragma once

// The spell the commander should prepare now: the ordered favourite when it
// is worth casting (above 0 is a favourite), else the best one; -9 none.
int calcbestspell(int cnr, int spell, int round, int flag);
