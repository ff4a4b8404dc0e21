// Opening the window with its OpenGL context, and what start-up learns of
// the display.
#pragma once

// What the window layer found of the display.
struct displayinfo {
    int maxxres, maxyres;   // largest mode
    int defxres, defyres;   // the desktop's mode
    int fullxres, fullyres; // -2: the desktop's mode
    int winxres, winyres;
    int maxtexsize;         // largest texture side
    int display;            // -1 the system's default
    int windowopen;
    int gamepads;
    int hidecursor;
};
extern displayinfo dispinfo;
extern char iconpath[2500];

// Remembers the window icon file for opengl_init.
void seticonpath(const char *path);
// Chooses the display (negative: -1, the default); logs "use display nbr: %d".
void usedisplay(int n);
// Above 0 when a display mode of that size can be set; logs
// "Checking display mode: %d*%d".
int checkdisplaymode(int w, int h, int bitplanes);
// Creates the window (mode 0 windowed, 1 fullscreen, 2 borderless) and its
// OpenGL context; non-zero on success, 0 on failure.
int opengl_init(const char *title, int w, int h, int bitplanes, int zbuffer, int doublebuffer,
                int fullscreenmode, int multisample);
void setfullres(int w, int h);
void setwinres(int w, int h);
// Opens every game controller; answers their number.
int initgamepads();
// Sets up the GL state, textures and display lists once the window exists.
void InitGLStuff();
// 1 when the GL renderer names a known discrete card family.
int goodgraphicscard();
