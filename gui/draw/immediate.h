// Immediate drawing on the 2D screen, in virtual units (x right, y up,
// (x, y) a lower-left corner): textured and plain quads, frames, lines,
// texts, nine-slice plates cut from an image, and the scissor box. The gui
// drawing uses them, and a few screens directly. Main thread, inside a
// frame's 2D pass; without a GL context nothing reaches GL (the steps are
// still traced for the tests).
#pragma once

#include <string>

// When not null, every drawing step appends one line here (for the tests).
extern std::string *guidrawtrace;
void dtrace(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Window pixels per virtual unit (1 without a window).
float guisx();
float guisy();

// The bound texture over the rectangle, window (s, t, sw, th) of it.
void texquad(float x, float y, float w, float h, float s, float t, float sw, float th);
void texquadflip(float x, float y, float w, float h, float s, float t, float sw, float th);
void texquadname(const char *file, int mipmaps, int hint, float x, float y, float w, float h, float s, float t,
                 float sw, float th);
// The part of the rectangle inside the clip (itself kept within the
// screen), its texture window cut alike; nothing when nothing remains.
void texquadclip(float x, float y, float w, float h, float s, float t, float sw, float th, float cx, float cy,
                 float cw, float ch);
// Untextured, in the current colour.
void drawquad(float x, float y, float w, float h);
void drawrectcol(float x, float y, float w, float h, float r, float g, float b, float a);
// Four quads of the width around the rectangle, outside it.
void drawframe(float x, float y, float w, float h, float width);
void drawline(float x1, float y1, float x2, float y2);
void drawlinecol(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
// The bound texture's centre texel over the rectangle, its halves as edges
// and corners of the width around it.
void texframe(float x, float y, float w, float h, float width);
// Text in font 0 at size (virtual units), the current text style.
void drawtext(float x, float y, float size, const char *text, float r, float g, float b, float a);
void drawtextcent(float x, float y, float size, const char *text, float r, float g, float b, float a);
void drawtextscaled(float x, float y, float size, const char *text, float r, float g, float b, float a);
// The box frame image as a nine-slice plate around the rectangle.
void drawboxbackdrop(float r, float g, float b, float a, float x, float y, float w, float h);
// The same with the image of the file and the popup's corner fractions.
void popupframe(float r, float g, float b, float a, float x, float y, float w, float h, const char *file);
// A pixel rectangle of an image (clamped to its size) over the rectangle.
void drawtexpart(const char *file, int px, int py, int pw, int ph, float x, float y, float w, float h, float r,
                 float g, float b, float a);
// The same centred on (x, y) and turned by -angle degrees.
void drawtexrot(const char *file, int alphamode, int px, int py, int pw, int ph, float x, float y, float w, float h,
                float r, float g, float b, float a, float angle);
void drawtexrotwhite(const char *file, int px, int py, int pw, int ph, float x, float y, float w, float h,
                     float angle);
void drawtexwhole(const char *file, float x, float y, float w, float h);
// A wrapped help text in a box, as the popup draws it; x -9999 centres it.
void drawpopupbox(float x, float y, float w, float size, float alpha, const char *text);
void drawcircle(float x, float y, float radius);
void drawcirclecol(float x, float y, float radius, float r, float g, float b, float a);
// The scissor box over the rectangle (unless x is -999), then scissoring on.
void setscissor(float x, float y, float w, float h);
void noscissor();
// The text style the drawing uses (bold 1, italic 2, scaled 4).
extern int drawtextstyle;
