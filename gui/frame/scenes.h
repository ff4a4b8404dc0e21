// The display modes: what lies behind the GUI in each frame (the battle's 3D
// world, the title view, the world map, the nebula, a particle flight, storm
// clouds or nothing), what happens when the mode changes, and the scene's
// updates each frame.
#pragma once

struct modestaterec {
    int current;       // -1 at start and after SetMainEventMode
    int main;          // 2 at start
    int mode;          // the mode of this call after the substitutions
    int scenery;       // sky, trees, weather and overlays this call
    int warmup;        // frames left that neither draw nor step the GUI
    int distadjust;    // the title view's terrain distance adjustment (0 or -2)
    float mapdim, mapfade;
    float nebula1, nebula2;
    float cloudphase;  // 0..1, one turn per 40 s
    float lightning;   // seconds
    unsigned cloudtex;
    int flighttimer;   // ms to the next particle cloud of the flight
};
extern modestaterec modestate;

// The mode a request becomes: 0 the current (the main one when there is
// none), then the substitutions of the animation and fast-graphics settings.
int resolvemode(int mode);
// Resolves the mode and runs the mode-change actions when it differs.
void entermode(int mode);
// The scene of the current mode inside a drawn frame, before the GUI.
void drawscene(int framestartms);
// The clear for the next frame, after the swap.
void clearscene();
// The scene's updates after pacing; sets *viewchanged when the map moved.
void sceneupdates(int frametime, int wheelatstart, int *viewchanged);
// The intro camera step of the title view.
void introstep(int frametime);
// Frees and remakes the scene's own GL objects around a display change.
void freescenetex();
