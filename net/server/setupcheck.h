// Whether a game being set up on a server may start: the rules a host
// admin's "Start Game" and a client's start request both wait for.
#pragma once

// 1 the game may start; 0 no human player yet; -1 a team with more than one
// pretender god; -2 a team whose members have no pretender god; -3 a
// disciple without a team. Every team 1..15 is checked.
int startcheck(const short *controller, const int *team, const int *role, int teamgame);
// The player's text for a refusal of startcheck ("" for 1).
const char *startchecktext(int why);
