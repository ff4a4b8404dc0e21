// The main menu: the first screen a player sees when the command line names
// no game, and the window's steps of the program's start around it.
#pragma once

// Runs the main menu until the player quits: 0.
int MainMenu();

// The codes of the menu's buttons and keys.
enum menucode : int {
    MM_CREATE = 2,
    MM_CONTINUE = 3,
    MM_NETWORK = 4,
    MM_TOOLS = 5,
    MM_QUIT = 6,
    MM_PREFS = 7,
    MM_SHORTCUTS = 8,
    MM_TIP = 9,
    MM_MODS = 10,
    MM_HIDE = 11,
    MM_SHOW = 12,
    MM_EDITOR = 13,
    MM_RANDOMMAP = 14,
    MM_LOBBY = 15,
    MM_BACKGROUND = 95,
    MM_RELOADGL = 96,
    MM_CONSOLE = 97,
};

// The menu tune, unless it already plays or music is off.
void menumusic();

// The window's part of the start when no batch road ran: the game named on
// the command line in the turn loop, else the main menu; then the credits.
void startwindow();
