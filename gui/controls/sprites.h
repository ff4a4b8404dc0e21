// Sprites and pictures in a box: sprites from the sprite files sized to the
// text line, to a scale or to a fixed size, tinted sprites, sprites with
// offsets and fraction bars; image items from a file name or from the GUI
// texture table and whole lines holding one image; and sprites placed
// directly as gui areas outside any box. Each answers the new item's (or
// area's) index, or -1 when none was made. Main thread only.
#pragma once

#define VRN_SFMT(a, b) __attribute__((format(printf, a, b)))

// A sprite as wide as its aspect at the text size.
int boxsprite(int id, int file, int nr, int variant);
// Tinted: the colour as given (a green of 1 beside another component that is
// not 1 becomes 0.99), variant 4 drawn as 14.
int boxspritecol(int id, int file, int nr, int variant, float r, float g, float b, float a);
// Tinted; then the width and height that are not -1.
int boxspritecolsize(int id, int file, int nr, int variant, float r, float g, float b, float a, float width,
                     float height);
int boxspritescaled(int id, int file, int nr, int variant, float scale);
int boxspritescaledcol(int id, int file, int nr, int variant, float r, float g, float b, float a, float scale);
// Fixed sizes, centred or not, tinted or not.
int boxspritesize(int id, int file, int nr, int variant, int size);
// The size argument of the fixed-size builders that draws the sprite with
// its longer side `units` long at the current text size (12 for a sprite
// that is not there).
int spritefit(int file, int nr, int variant, float units);
int boxspritesizecol(int id, int file, int nr, int variant, int size, float r, float g, float b, float a);
int boxspritesizecent(int id, int file, int nr, int variant, int size);
int boxspritesizeoffs(int id, int file, int nr, int variant, int size, float dx, float dy);
// Taking no room in the line.
int boxspriteoffs(int id, int file, int nr, int variant, float p1, float p2, float p3, float p4);
int boxspriteoffsb(int id, int file, int nr, int variant, float p1, float p2, float p3, float p4);
int boxsprite30(int id, int file, int nr, int variant);
int boxsprite40(int id, int file, int nr, int variant);
int boxsprite50(int id, int file, int nr, int variant);
int boxsprite60(int id, int file, int nr, int variant);
int boxsprite80(int id, int file, int nr, int variant);
int boxsprite100(int id, int file, int nr, int variant);
int boxspritecent30(int id, int file, int nr, int variant);
int boxspritecent40(int id, int file, int nr, int variant);
int boxspritecent50(int id, int file, int nr, int variant);
int boxsprite40col(int id, int file, int nr, int variant, float r, float g, float b, float a);
int boxsprite50col(int id, int file, int nr, int variant, float r, float g, float b, float a);
int boxsprite80col(int id, int file, int nr, int variant, float r, float g, float b, float a);
int boxspritecent40col(int id, int file, int nr, int variant, float r, float g, float b, float a);
int boxspritecent50col(int id, int file, int nr, int variant, float r, float g, float b, float a);
int boxspritecentcol(int id, int file, int nr, int variant, int size, float r, float g, float b, float a);
// A period other than 0 makes the layout animate it.
int boxspritecentcolv(int id, int file, int nr, int variant, int size, float r, float g, float b, float a,
                      float period);
int boxsprite40nr(int id, int file, int nr, int variant, int nr2);
int boxspritecent40nr(int id, int file, int nr, int variant, int nr2);
int boxspritecent50nr(int id, int file, int nr, int variant, int nr2);
// A sprite with an optional label and one (two) fraction bars.
int boxspritebar(int id, float width, int file, int nr, int variant, const char *text, float alpha, float fraction);
int boxspritebar2(int id, float width, int file, int nr, int variant, const char *text, float alpha, float fraction,
                  float fraction2);

// Sprites as gui areas: sized by the sprite's pixels (0.0125 or 0.01 per
// pixel times the scales) and centred on x, or of a given size centred on
// (x, y). Nothing wholly off the screen is made.
int spritearea80(int id, int file, int nr, int variant, float x, float y, float ws, float hs);
int spritearea100(int id, int file, int nr, int variant, float x, float y, float ws, float hs);
int spriteareasize(int id, int file, int nr, int variant, float x, float y, float w, float h);

// Images from the texture table (texture: the table's GL name).
int boximagetex(int id, float scale, int texture);
int boximagetexcol(int id, float scale, int texture, float r, float g, float b, float a);
int boximagetexline(int id, float x, float widthfactor, float sizefactor, int texture, float r, float g, float b,
                    float a);
// Images by file name: scale 0 and up a named image item of text size x
// scale; -2 a square one; any other the picture loaded now and sized by its
// aspect (-1 when it cannot be had).
int boximage(int id, float scale, int option, const char *fmt, ...) VRN_SFMT(4, 5);
int boximagev(int id, float scale, int option, int variant, int ignored, const char *fmt, ...) VRN_SFMT(6, 7);
// Always -1, whether or not the item was made.
int boximagecol(int id, float scale, float r, float g, float b, float a, const char *fmt, ...) VRN_SFMT(7, 8);
int boximageline(int id, float x, float scale, float sizefactor, int option, const char *fmt, ...) VRN_SFMT(6, 7);
int boximageitem(int id, float scale, int option, int variant, int value, float r, float g, float b, float a,
                 const char *fmt, ...) VRN_SFMT(10, 11);
