// The options menu a turn screen opens: leaving the game with or without
// the orders, redoing the turn, the nation's password, handing the nation
// to the computer, and the game's settings, preferences, map filters and
// mods.
#pragma once

// What the options menu decided: 0 stay in the turn, 1 leave the turn
// screen and open the turn again, 2 leave the game. The turn loop sets it to
// 0 before the turn screen runs and reads it afterwards.
extern int optionsresult;

// The options menu of the nation's turn; the header values go unchanged to
// the order file when the game is saved.
void optionsmenu(int nation, const char *gamename, int turnnbr, int gamenbr, unsigned turnkey);

// The nation's password change (Change Password): 1 a change is pending,
// 0 nothing changed (cancelled, an empty new password, or "Incorrect
// password"). The old password is asked only when the turn file holds one;
// the game's master password, checked against the world file, also opens.
int changepassword(int nation, const char *gamename);
