// Game pads and the on-screen keyboard. Pads are polled, not read through
// events: the battle camera and the map's scrolling ask for their axes and
// buttons. The on-screen keyboard is opened by the text prompts on a
// handheld whose desktop is 1280 x 800 and closed after them.
#pragma once

constexpr int MAXPADS = 4;

struct padrec {
    void *controller;  // at most one of the two handles is set
    void *joystick;
    int wake;          // the largest axis value seen while the pad is still silent
};
struct padtablerec {
    int count;
    padrec pad[MAXPADS];
    int oskopen;
};
extern padtablerec pads;

// The joystick calls behind one seam, for tests without devices.
struct padcallsrec {
    int (*init)();            // 0 ok
    int (*numjoysticks)();
    int (*iscontroller)(int i);
    void *(*opencontroller)(int i);
    void *(*openjoystick)(int i);
    const char *(*controllername)(void *c);
    const char *(*joystickname)(int i);
    int (*controlleraxis)(void *c, int axis);
    int (*joystickaxis)(void *j, int axis);
    int (*controllerbutton)(void *c, int button);
    int (*joystickbutton)(void *j, int button);
    int (*joystickinfo)(void *j, int *axes, int *buttons, int *balls);
    // Starts the desktop opener with this argument vector, not waiting.
    void (*startopener)(const char *const argv[]);
};
extern padcallsrec padcalls;
void resetpadcalls();

int initgamepads();
const char *gamepadname(int n);
int gamepadaxis(int n, int axis);
int gamepadbutton(int n, int button);
int oskavailable();
void openosk();
int closeosk();
