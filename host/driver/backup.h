// The archive of a game's turn, order and world files made before a host
// step (--backup): "turnbup<turn>.txz" in the game's folder.
#pragma once

// Runs the archive program in the game's folder with an argument vector
// (no shell); the file list is expanded here. The archive is written under a
// temporary name and renamed into place when the program is done, so a link
// at its name is replaced, never written through. Answers the program's exit
// status, or -1 when it could not be run (logged; the step goes on).
int backupturn(const char *gamedir, int turnnbr);

// The archive program (tests may point it elsewhere; "tar" by default).
extern const char *archiveprogram;
