// The gui step and the drawing of the screen's gui areas, as the frame loop
// calls them. The gui-area table and its drawing come with the box toolkit;
// until then the step chooses nothing and nothing is drawn.
#pragma once

// One step of the GUI over the frame's input: the id chosen (above 0 a left
// click, negated for a right click), 0 when nothing was chosen.
int gui(float seconds, float mx, float my, int wheel, int buttons, int rightclicks);
void drawguiareas();
void drawpopup();
// Text size of the popup help text (the boxes' own is the keyboard
// handling's base text size).
void setpopupsize(float size);
// A line of text as a gui area at virtual (x, y); the area's slot or -1.
int textbutton(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
// The image behind every box.
void setborderimage(const char *file);
