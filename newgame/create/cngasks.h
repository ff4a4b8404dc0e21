// What new-game creation asks of the player: the game's name, whether an
// old game of that name goes, the participants, the gods and the Game
// Settings. The window's screens answer through the doors below, hung when
// the program starts (creation does not include the screens); the scripted
// road and the game servers ask nothing, and text-only questions are put on
// standard input.
#pragma once

// The game-info defaults of the interactive road for the humans and players
// seated.
void newgameinfo(int humans, int players);

// The participants screen: 1 Ok, 0 cancelled. With no screen on the door
// nobody can answer it, which cancels.
int newlords(int era);
// Every human nation designs or loads its pretender on the interactive
// road; with no screen on the door nobody designs one.
void designpretenders(int era);
// The Game Settings screen: 1 Ok, 0 cancelled; with no screen on the door
// the settings stand as they are.
int choosegameinfo(int mode);
// The window's screens behind the three above, hung by the screens when
// the program starts; null: no window.
extern int (*newlordsdoor)(int era);
extern void (*designpretendersdoor)(int era);
extern int (*choosegameinfodoor)(int mode);
// Asked before a game of the same name is replaced: 1 go on (the old
// game's files removed), 0 refused.
int confirmdeletegame(const char *game, const char *question);
// The window's deletion dialogue (1 deleted or nothing to delete, 0
// cancelled, -1 failed), hung here by the screens when the program starts;
// null: the question is asked on standard input.
extern int (*deletegamedialog)(const char *game, const char *question);
// A game name read from the player: 1 read, 0 cancelled.
int askgamename(const char *prompt, char *buf, int n);
// The window's question behind it, hung by the screens; null: standard
// input.
extern int (*askgamenamedoor)(const char *prompt, char *buf, int n);
// A disciple game made from the team wishes of the command line or the
// network set-up: every disciple follows its team's pretender nation; a
// team without a pretender ends the program ("no god for team %d").
void cdtt();
