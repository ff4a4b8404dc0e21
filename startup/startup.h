// The program's start: every subsystem brought up in a fixed order on the
// main thread, the settings file and the command line read, the window and
// sound opened unless the run is text-only, and the hand-over to start.
#pragma once

// The program's entry: returns 0 when start returns.
int SDL_main(int argc, char **argv);

// The two calls of the window layer that decide how the window opens; the
// start-up uses opengl_init and checkdisplaymode, tests their stand-ins.
struct windowcalls {
    int (*init)(const char *title, int w, int h, int bitplanes, int zbuffer, int doublebuffer,
                int fullscreenmode, int multisample);
    int (*checkmode)(int w, int h, int bitplanes);
    // 1 when a display is there to open a window on; null: taken as there.
    int (*displayup)() = nullptr;
};
// Opens the window as the settings ask: fullscreen first when asked (a
// second try without multisampling), then a window likewise, then a window
// of the desktop's size; stops with "Failed to init OpenGL" when no window
// results (saying so when there is no display at all). Settings the display
// refused are changed to what was opened.
void openwindow(const windowcalls &calls);

// The detail level start-up chooses: gfxlevel when given (0 or more), else
// the stored level, else from the machine (-1 stored): with a good graphics
// card 14 from 20000 MB of memory and 12 below, without 12 and 10.
int choosedetail(int gfxlevel, int stored, int goodcard, int memmb);
// 1 when a text-only run has a road that needs no window.
int textonlyallowed();
