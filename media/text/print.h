// TrueType text: whole strings rendered once into a texture and kept in a
// hashed cache of 32768 text textures; fonts opened on demand and kept in 64
// slots. Measuring and wrapping read the font's metrics and never render;
// only drawing makes text textures. Main thread only (the font lock guards
// opening and evicting fonts).
//
// Style flags: bit 0 bold, bit 1 italic, bit 2 scaled (the font is opened at
// 64 pixels and its text stretched to the asked height).
#pragma once

#include <cstdint>

constexpr int FONTSLOTS = 64;
constexpr int TEXTSLOTS = 32768;
constexpr int WRAPLINES = 200;
constexpr int WRAPLINELEN = 384;
constexpr int SCALEDFONTSIZE = 64;

// How texts are measured: by the fonts, or by a fixed metric of our own
// (every UTF-8 character half the pixel size wide, rounded down; the box
// toolkit's recording mode and the tests use it, and it opens no font file).
enum class textmetric { fonts, fixed };
void settextmetric(textmetric m);
textmetric gettextmetric();

// The wrapped lines of the last wraptext.
extern char wrapline[WRAPLINES][WRAPLINELEN];
extern float wrapwidth[WRAPLINES];
// Text textures must have power-of-two sides.
extern int forcep2;
// The camera heading (degrees) that 3D text turns to face, handed down by
// the 3D view each frame.
extern float textcamheading;

void InitPrint();
// Font slot, -1 (not initialised) or -2 (the file is not a font).
int loadfont(const char *path, int size, int flags);
void printtext(const char *path, float x, float y, float size, int flags, float r, float g, float b, float a,
               const char *text);
void printtextc(const char *path, float x, float y, float size, int flags, float r, float g, float b, float a,
                const char *text);
void printtext3d(const char *path, float x, float y, float z, float size, int flags, float r, float g, float b,
                 float a, const char *text);
// Texts made ahead of their drawing. Putting a new text on a sprite page
// changes a texture the frame has already drawn from, which makes the
// software renderer finish everything drawn so far first: a frame that
// draws many texts never seen before makes the rest of them as soon as it
// meets the first, and pays that twice instead of once a text. textsmade
// counts the text pictures made (a drawer compares it around a print);
// maketextpicture makes a text's picture when it has none, as printtext
// would (scaled texts keep their own textures and are left to printtext).
extern long textsmade;
void maketextpicture(const char *path, float size, int flags, const char *text);
// Whole-pixel width of one line at the font's size (scaled fonts: at 64).
float gettextsize(const char *path, float size, int flags, const char *text);
// Lines of at most maxwidth pixels into wrapline / wrapwidth: their count.
int wraptext(const char *path, float size, int flags, const char *text, float maxwidth);
// Deletes every text texture (fonts stay open).
void flushtextcache();

// The cache's inner steps, open for the tests.
uint32_t texthash(int font, const char *text);
int lookuptexttex(int font, const char *text, int *w, int *h);
void maketexttex(int font, const char *text, int smooth);
// The texture size a text of w x h pixels gets.
void texttexsize(int w, int h, int *tw, int *th);
// Width in pixels of text in an open font slot.
int fontwidth(int font, const char *text);
// What a text slot holds, for the tests.
// A text drawn pixel for pixel on the 2D screen lies on one of the sprite
// pages (page 1.., with its rectangle), so that the names of a map frame
// draw in the runs of the icons around them; page 0: a texture of its own.
struct textslot {
    uint32_t key;
    int font;
    unsigned tex;
    int16_t w, h;
    char *text;
    int page;
    int pagegen;  // the pages' generation it was put there in
    float uv[4];
};

extern textslot textslots[TEXTSLOTS];
int fontslotcount();
