// What new-game creation asks of the screens, the network set-up and the
// map choice. The scripted road and the game server never open a screen:
// the interactive answers here stand in until the window's screens exist.
#pragma once

// The game-info defaults of the interactive road for the humans and players
// seated.
void newgameinfo(int humans, int players);

// The participants screen: 1 Ok, 0 cancelled. Without the window nobody
// can answer it, which cancels.
int newlords(int era);
// Every human nation designs or loads its pretender on the interactive
// road; without the window nobody designs one.
void designpretenders(int era);
// The Game Settings screen: 1 Ok, 0 cancelled; without the window the
// settings stand as they are.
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
// A message the player must see: the message box (a line on standard
// output in text-only mode).
void boxmsghome(const char *text);
// A disciple game made from the team wishes of the command line or the
// network set-up: every disciple follows its team's pretender nation; a
// team without a pretender ends the program ("no god for team %d").
void cdtt();
