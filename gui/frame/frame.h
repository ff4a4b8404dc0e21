// The frame loop. There is no central event loop: every screen builds its
// box, then calls modechange, which runs whole frames (events, the gui step,
// the scene behind the GUI, the GUI, the swap, pacing and the per-frame
// updates) until the gui step returns an id, a time limit runs out or the
// view changes. Also the virtual screen every GUI position is given in and
// the per-frame input and timing values that screens read.
#pragma once

#include <cstdint>
#include <string>

// The virtual screen: at least 800 x 600, with the drawable's aspect.
extern int virtw, virth;
void setvirtualscreen(int w, int h);

struct framestaterec {
    float mousex, mousey;  // virtual units, y from the bottom
    int buttons;           // clicks since the last frame, else held
    int wheel;
    int frametime;         // ms of the last frame as used for animation, 0..500
    int framestart;        // tick where the current frame began; 0 before the first call
    int looptime;          // ms between the last two returns of modechange, 0..500
    int64_t idletime;      // ms without input
    float pickx, pickz;    // ground cell under the mouse in the battle view, -1 none
    int lastw, lasth;      // last drawable size seen
    float lastmx, lastmy;  // last virtual mouse
    int lastexit;          // tick of the previous return
};
extern framestaterec framestate;

// Runs frames: wait 0 one frame; 1..9 until an id or a view change; 10 and
// above a time budget in ms. Answers the gui step's id, 0 without one.
int modechange(int wait, int mode);
void SetMainEventMode(int mode);
// One input step without drawing, for long work.
int refreshviewport();
int doubleclicked();
// At debug level 1 and above reports a GL error after the tagged step; at
// level 3 an error ends the program.
void glcheck(const char *tag);

// The steps of each frame as text, for tests: off unless frametraceon is set.
extern int frametraceon;
extern std::string frametrace;
void ftrace(const char *step);
