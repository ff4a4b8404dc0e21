// The computer's pick of the best battle spell for a commander.
#pragma once

// The spell the commander should prepare now: the fixed spell when one is
// given (above 0), else the best one; 0 or below means none.
int calcbestspell(int cnr, int spell, int round, int flag);
