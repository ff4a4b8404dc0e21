// Sprite, image and text buttons: gui areas placed at exact positions by
// the screens that do not lay out a box (the map, the battle view, the
// graphs), and by the box layout for titles. Each takes a slot, fills it
// and answers it, or -1 when the area lies off the screen, the table is
// full or an image is missing. Positions and sizes are virtual units;
// sprite pixels are the sprite's shown size.
#pragma once

// The text style the text buttons measure with (bold 1, italic 2).
extern int guitextstyle;

int spritebutton(int id, int file, int nr, int variant, float x, float y, float w, float h);
int spritebuttoncol(int id, int file, int nr, int variant, float x, float y, float w, float h, float r, float g,
                    float b, float a);
int spritebuttonmidcol(int id, int file, int nr, int variant, float cx, float cy, float w, float h, float r, float g,
                       float b, float a);
int spritebuttonmid(int id, int file, int nr, int variant, float cx, float cy, float sx, float sy);
int spritebuttonsc(int id, int file, int nr, int variant, float cx, float cy, float sx, float sy, int divisor);
int spritebuttonsccol(int id, int file, int nr, int variant, float cx, float cy, float sx, float sy, int divisor,
                      float r, float g, float b, float a);
int spritebuttonhc(int id, int file, int nr, int variant, float cx, float y, float w, float h);
int spritebuttonhccol(int id, int file, int nr, int variant, float cx, float y, float w, float h, float r, float g,
                      float b, float a);
int spritebuttonpx(int id, int file, int nr, int variant, float cx, float y, float sx, float sy, int divisor);
int spritebuttonpxcol(int id, int file, int nr, int variant, float cx, float y, float sx, float sy, int divisor,
                      float r, float g, float b, float a);
int spritebuttontop(int id, int file, int nr, int variant, float cx, float y, float sx, float sy);
int spritebuttontopflip(int id, int file, int nr, int variant, float cx, float y, float sx, float sy);
int spritebuttonright25(int id, int file, int nr, int variant, float x, float y, float sx, float sy);
int spritebuttonright20(int id, int file, int nr, int variant, float x, float y, float sx, float sy);
// Blinks with the period in seconds (above 0), out of step with its fellows.
int spritebuttonblink(int id, int file, int nr, int variant, float x, float y, float w, float h, float period);
// Its size swells and shrinks about its centre once a second, by a tenth
// times the amplitude, with the clock.
int spritebuttonpulse(int id, int file, int nr, int variant, float x, float y, float w, float h, float amplitude);
int spritebuttonrot(int id, int file, int nr, int variant, float x, float y, float w, float h, float r, float g,
                    float b, float a, float angle);

// A texture area showing the window (s, t, sw, th) of the texture.
int texarea(int id, unsigned texture, float x, float y, float w, float h, float s, float t, float sw, float th);
int texbutton(int id, unsigned texture, float x, float y, float w, float h);
// texbutton clipped to the rectangle (its texture window trimmed alike);
// -1 when nothing of it remains.
int texbuttonclip(int id, unsigned texture, float x, float y, float w, float h, float cx, float cy, float cw, float ch);
// Image buttons: the picture file named by the format from the GUI texture
// table over the rectangle; -1 (and no area) when it has no texture.
int imagebutton(int id, float x, float y, float w, float h, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 10, 11)));
// In three stacked pieces: rows 0..cut1 and cut2..1 at their height times
// scale, the middle stretched over the rest.
int imagebutton3(int id, float x, float y, float w, float h, float r, float g, float b, float a, float cut1, float cut2,
                 float scale, const char *fmt, ...) __attribute__((format(printf, 13, 14)));
// Turned by angle about (x, y); flips bit 0 upside down, bit 1 left to right.
int imagebuttonrot(int id, float x, float y, float w, float h, float r, float g, float b, float a, float angle, int flips,
                   const char *fmt, ...) __attribute__((format(printf, 12, 13)));

// The outline drawn behind outlined buttons: a sprite or an image.
void SetOutlineTex(int file, int nr, int variant, float alpha);
void setoutlineimage(const char *file, float alpha);
// The outline alone over the rectangle (inert for a sprite); -1 without one.
int outlinebutton(int id, float x, float y, float w, float h);
// The outline (inert) and the sprite inset by one unit (carrying the id).
int outlinedspritebutton(int id, int file, int nr, int variant, float x, float y, float w, float h, float p);

// Text buttons: a colour component of -1 takes the box's text colour. The
// width is the text's measured width at the size.
int textbutton(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
int textbutton2(int id, float x, float y, float size, const char *fmt, ...) __attribute__((format(printf, 5, 6)));
int textbuttoncent(int id, float cx, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
int textbuttonfancy(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
int textbuttontexty(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
int textbuttonpri(int id, float x, float y, float size, const char *fmt, ...) __attribute__((format(printf, 5, 6)));
int textbuttoncolpri(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
// Scaled text (rendered at the fixed font size and stretched to size).
int scaledtextbutton(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
int scaledtextbuttoncent(int id, float cx, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));
// The measured width of a text button's text (font 0 plain, 1 fancy, 2 texty).
float textbuttonwidth(int font, float size, const char *text);
