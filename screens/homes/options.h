// The options menu of the turn screen: leave the turn with or without its
// orders, or go back to it.
#pragma once

// What the options menu decided: 0 stay in the turn, 1 leave the turn
// screen and open the turn again, 2 leave the game. The turn loop sets it to
// 0 before the turn screen runs and reads it afterwards.
extern int optionsresult;

// The options menu of the nation's turn. "Save orders and leave" writes the
// order file with the header values given, as ending the turn does; both
// ways of leaving empty the world and set the result to 2. "Continue" goes
// back to the turn with the result unchanged.
void optionsmenu(int nation, const char *gamename, int turnnbr, int gamenbr, unsigned turnkey);
