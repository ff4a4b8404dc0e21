// Area builders above the single rectangle: nine-slice plates cut from a
// texture or an image, the background and close button of a shown box,
// scaled and wrapped texts, check-marked texts, sparkles rising from sprite
// areas, and the housekeeping the layout does after placing an item. Each
// answers its (last) slot or -1. Main thread only.
#pragma once

// Nine fading texture areas: the centre over (x, y, w, h) from the texture
// window fu..1-fu, fv..1-fv, the edges and corners of cw x ch outside it;
// each clipped to the rectangle (the whole screen for nineslice).
int nineslice(unsigned texture, float x, float y, float w, float h, float fu, float fv, float cw, float ch, float a0,
              float a1, float b0, float b1);
int nineslicecl(unsigned texture, float x, float y, float w, float h, float fu, float fv, float cw, float ch, float a0,
                float a1, float b0, float b1, float cx, float cy, float cwid, float chgt);
// The same from an image file; -1 when it has no texture.
int imageplate(const char *file, float x, float y, float w, float h, float fu, float fv, float cw, float ch, float a0,
               float a1, float b0, float b1);
// A sub-box plate of the style (1, 2, 3, 4, 9, 10), or a plain colour.
int subboxframe(int style, float x, float y, float w, float h, float alpha);
// The background of a shown box and, when it has one, its close button.
int boxbackground(float x, float y, float w, float h);

// Widths in virtual units.
float textwidthfont(const char *text, float size, const char *font);
float scaledtextwidth(const char *text, float size, const char *font);
// Lines the text wraps to within width, in font 0.
int wraplines(const char *text, float width);
int wraplinessize(const char *text, float width, float size);
// cuttextsize in the texty font, into a buffer of its own.
const char *cuttexttexty(const char *text, float width, float size);

int scaledtextarea(int id, float x, float y, float w, float h, float r, float g, float b, float a, const char *text);
int textbuttonfancycent(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
int textbuttontextycent(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
// The text wrapped to w, line under line from the top of (y, h) while the
// lines stay above y: one text button each; the last slot or -1.
int textbuttonwrap(int id, float x, float y, float size, float w, float h, float r, float g, float b, float a,
                   const char *fmt, ...) __attribute__((format(printf, 11, 12)));
int textbuttonwrap1(int id, float x, float y, float size, float w, const char *fmt, ...)
    __attribute__((format(printf, 6, 7)));
int checktextarea(int id, int marked, float x, float y, float size, float r, float g, float b, float a,
                  const char *text);

// Clips a line area's ends to the rectangle: 1 (and the slot freed) when it
// lies wholly outside, else 0.
int cliplinearea(int slot, float cx, float cy, float cw, float ch);
// One sparkle particle of the kind on a sprite area.
void areasparkle(int slot, int kind);
