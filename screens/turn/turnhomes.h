// What the turn screen calls of the screens beside it that are built in
// parallel: the options menu, the message list and its count, and the date
// text. Each is a home until the real one joins it: a box with its title,
// one line of what it will show and "Exit".
#pragma once

// The options menu of the turn screen: its result code, 0 to stay in the
// turn, 1 to reload it, 2 to leave the game.
int turnoptionsmenu(int nation, const char *gamename, int turnnbr, int gamenbr, unsigned turnkey);
// The nation's message list.
void turnviewmsgs(int nation, const char *gamename);
// How many messages the nation has this turn.
int turnmsgs(int nation);
// The date of the turn as the top bar shows it.
const char *turndatestr(int turnnbr);
