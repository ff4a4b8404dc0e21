// Drawing the gui areas each frame over the scene, in slot order (later
// slots over earlier ones), and the help text the gui step chose as a popup
// near the bottom of the screen; the sparkles that rise from sprite areas.
// Main thread, in the frame's 2D pass.
#pragma once

void drawguiareas();
// Areas the last drawguiareas left out because they lay wholly outside the
// screen or the clip they are drawn in.
extern int guiareasculled;
void drawpopup();
// The popup's text size (14 at start).
void setpopupsize(float size);
// The popups fade in (and so do boxes); on at start.
extern int popupfade;
// Sparkles on every sprite area with a sparkle kind, 50 times a second,
// even and odd slots in turn.
void spawnareasparkles(int elapsedms);
// A wrapped help text in a box at (x, y) within w units (x -9999 centres
// it), as the popup draws it.
void popupdraw(float x, float y, float w, float size, float alpha, const char *text);

// Where the popup of lines n and widest line W (virtual units) sits and its
// alpha ms after it first showed: what drawpopup draws with.
struct popupplace {
    float x, y, alpha;
};
popupplace placepopup(int lines, float widest, int ms);
// The colour an area draws in: its own, lightened when it is highlighted.
void areadrawcolour(int slot, float out[4]);
// Whether a timed sprite shows this frame, and its alpha.
bool timedspritealpha(int slot, float *alpha);
