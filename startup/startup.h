// The program's start: every subsystem brought up in a fixed order on the
// main thread, the settings file and the command line read, the window and
// sound opened unless the run is text-only, and the hand-over to start.
#pragma once

// The program's entry: returns 0 when start returns.
int SDL_main(int argc, char **argv);

// The detail level start-up chooses: gfxlevel when given (0 or more), else
// the stored level, else from the machine (-1 stored): with a good graphics
// card 14 from 20000 MB of memory and 12 below, without 12 and 10.
int choosedetail(int gfxlevel, int stored, int goodcard, int memmb);
// 1 when a text-only run has a road that needs no window.
int textonlyallowed();
