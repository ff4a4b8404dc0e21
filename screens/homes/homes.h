// Screens that later work fills in, called already by the main menu and the
// turn loop: each shows a box with its title, a line of what it will show
// and "Exit", and returns when the player leaves it.
#pragma once

// The box of a screen still to come: its title, the line, "Exit" (Escape
// and Return too).
void homebox(const char *title, const char *line);

// The credits at the end of the program: the time shown in milliseconds
// (nothing is shown yet, so 0).
int credits();
// The main menu's entries.
void newgamescreens();
void mapeditor();
void randommapcreator();
void lobbymenu();
// The pretender design screen for a nation the player picks there, in the
// era, of the kind (0 a pretender, 1 one for a disciple game, 2 a
// disciple), starting with the name.
void dg(int era, int kind, const char *name);
