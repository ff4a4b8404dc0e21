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
void lobbymenu();
