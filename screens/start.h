// The hand-over from start-up to the game: the batch roads of the command
// line, the network entries, the game named on the command line, or the
// main menu.
#pragma once

// Runs the road the settings ask for; every road that finishes ends the
// program through the exit routine. Returns only when nothing remains to do.
void start();

// When the window layer found a graphics driver known to cause problems and
// --nowarnings is not given: the message box that tells the player so,
// waiting for Ok.
void driverwarning();
