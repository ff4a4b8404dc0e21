// Small area builders and the text measures the screens share: click
// regions, coloured rectangles and frames, lines and arrows, callbacks,
// stretching sprites, clip and texture areas, and clipping a texture area
// to a rectangle. Each builder answers its slot or -1 when the table is
// full. Main thread only.
#pragma once

// Widths in virtual units in font 0 ("guifont.ttf").
float textwidth(float size, const char *text);
float textwidthcur(const char *text);
// The text (up to 999 characters) cut from its end until it fits width; an
// empty text for a width or size of 0 or less. The answer lives until the
// next call.
const char *cuttext(const char *text, float width);
const char *cuttextsize(const char *text, float width, float size);
// The vector's angle in radians and (when length is not null) its length.
void angleto(float x1, float y1, float x2, float y2, float *angle, float *length);

int clickarea(int id, float x, float y, float w, float h);
int clickarealow(int id, float x, float y, float w, float h);
int colorarea(int id, float x, float y, float w, float h, float r, float g, float b, float a);
// Four rectangles of the width around (x, y, w, h), outside it.
int framearea(float x, float y, float w, float h, float width, float r, float g, float b, float a);
int linearea(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width, float p4);
int linearea2(float x, float y, float angle, float length, float r, float g, float b, float a, float width);
// A shaft and a head at (x2, y2); nothing when it lies wholly off one side.
int arrowarea(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width);
int callbackarea(int id, int argument, void (*draw)(float, float, float, float, int), float x, float y, float w,
                 float h);
int stretchsprite(int id, int file, int nr, float x, float y, float w, float length, float angle, float h,
                  float alpha);
int stretchspritecol(int id, int file, int nr, float x, float y, float w, float length, float angle, float h,
                     float alpha, float r, float g, float b);
int particlelayerarea();
// The rectangle becomes the clip of what follows, even when no area is made.
int cliparea(float x, float y, float w, float h);
extern float clipx, clipy, clipw, cliph;
int texareafade(unsigned texture, float a0, float a1, float x, float y, float w, float h, float s0, float t0, float s1,
                float t1);
// Clips a texture area (types 16 and 24) to the rectangle, trimming its
// texture window alike: 1 when it lay wholly outside (the slot is free
// again), else 0.
int cliptexarea(int slot, float cx, float cy, float cw, float ch);
// The character of a keypad digit or period key, else the key.
int keypadchar(int key);
// The lowest free shortcut slot, or the next; -1 when the table is full.
int newshortcut();
