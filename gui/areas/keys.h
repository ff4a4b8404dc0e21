// Keyboard handling of the gui step: each key code from the key buffer goes
// first to the focused input field (when it is meant for it), then to the
// shortcuts; the page and arrow keys may still scroll the current box.
// Main thread only.
#pragma once

// The focused input field (type 11 or 33, -1 none) and the byte position of
// its text cursor.
extern int inputarea;
extern int inputcursor;
// The page keys and the arrow keys scroll the box; screens that use them
// themselves turn them off while they run.
extern int scrollpagekeys, scrollarrowkeys;
// The slot of the current box's scroll-bar knob (-1 none): the box layout
// sets it, the keys and the mouse move the position it points at.
extern int scrollarea;

// One key code: 1 with the id in *id when a shortcut or a field's Enter id
// fires, else 0 (the key was typed, moved the cursor, scrolled or did
// nothing).
int guikey(int k, int *id);
// The UTF-8 letter of an accented key code 350 .. 365 into out (8 bytes):
// 1; else 0 with the key's own byte.
int accentkey(int k, char *out);
// The toolkit's text size, which is also the arrow keys' scroll step.
void setbasetextsize(float size);
float basetextsize();
// 1 when the text starts with a character (not 0, not a continuation byte).
int isutf8start(const char *text);
// Moves the current box's scroll position by delta, clamped to its range,
// and asks the next step for a fresh hit test.
void scrollby(int delta);
