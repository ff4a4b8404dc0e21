// The developer's console: a line typed, a short history kept in the
// configuration folder; and clearing the window to an empty screen.
#pragma once

constexpr int HISTORYLINES = 5;
constexpr int HISTORYLEN = 128;
// Newest first.
extern char conshistory[HISTORYLINES][HISTORYLEN];

// The console; n is shown in the title. "bug" ends the program with an
// error, "quit" ends it in order, an empty line or "exit" leaves, "!!"
// takes the newest line again; any other line becomes the newest of the
// history and is written to the history file.
void debugconsole(int n);
// The newest line from the history file (its first 127 characters), or an
// empty history when there is none.
void loadhistory();
// The newest line into the history file; a failed write ends the program.
void savehistory();
// An empty screen for one frame.
void clearscreen();
