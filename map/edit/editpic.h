// The map editor's pictures: a kept unpainted copy of each plane's picture
// (the painting of areas colours the shown one), the colours read from it,
// the smart filler that follows those colours, the round pencil, and the
// highlight of one province or of all of them on the shown picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/provinces/plane.h"

// A rectangle of picture pixels; x0 > x1 when empty.
struct dirtyrect {
    int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
};

struct editpicrec {
    uint8_t *rgba = nullptr;  // top row first, as the plane's picture
    int w = 0, h = 0;
    // Rows copied so far (1 a row): a row is copied only before the shown
    // picture's row is first coloured, and the shown row stands for the
    // kept one until then. Empty: every row of rgba holds the copy.
    std::vector<uint8_t> kept;
};
// One kept picture per plane slot.
extern std::array<editpicrec, MAXPLANES> editpic;
// Per plane: where the shown picture differs from the kept copy (what the
// highlights coloured since the last restore), and where the shown picture
// changed since its textures were made (the tiles to make again).
extern std::array<dirtyrect, MAXPLANES> shownrect;
extern std::array<dirtyrect, MAXPLANES> staletex;

// The smart filler stops at these colours; a component of -999 = unset.
extern int barriercol[3][4];
extern int nextbarrier;  // slot the next picked colour goes to
void unsetbarriers();
// The colour under (x, y) of the kept picture as the next barrier colour.
void pickbarrier(int x, int y);

// Keeps a copy of the plane's shown picture when none is kept; 1 when one is
// kept afterwards. The rows are copied as they are first coloured: the
// entry of a large map copies nothing.
int keeppicture(int p);
// Copies rows y0..y1 of the shown picture into the kept one where not done
// yet: before they are coloured.
void keeprows(int p, int y0, int y1);
// Puts the kept copy back into the shown picture where the highlights
// coloured it; 0 without both.
int restorepicture(int p);
void freekeptpictures();

// The kept picture's colour at (x, y) of the active plane into rgba; 0
// outside it or without a kept picture.
int getmappixel(int x, int y, uint8_t rgba[4]);

// Walks from (x, y) over pixels of similar colour in the kept picture, each
// walk claiming the first pixel of another province it steps on for lnr.
// The pixels claimed; 0 outside the picture or without a kept picture.
int smartfill(int x, int y, int lnr, int walks, int tolerance);

// Gives every pixel within radius of (x, y) to lnr, wrapped where the
// active plane wraps; the pixels changed.
int paintdisc(int x, int y, int radius, int lnr);

// The smallest rectangle of pixels painted or highlighted since the
// highlighted province last changed.
extern dirtyrect editdirty;
void widendirty(int x, int y);
// Widens r to hold the rectangle (x0, y0) - (x1, y1).
void widenrect(dirtyrect &r, int x0, int y0, int x1, int y1);
// Blends (r, g, b) at strength s into every shown pixel of the province;
// only inside the dirty rectangle widened by 50 when it is the province
// highlighted last. Fatal "CP: no bigmapadr" without a shown picture.
void CP(int lnr, int r, int g, int b, int s);
// Blends every province pixel with the province's colour at strength a.
void CAP(int a);
// The colour each province is shown in when all are coloured; drawn from
// the game generator.
extern std::array<std::array<uint8_t, 3>, 1990> provcolour;
void drawprovcolours();
// Forgets which province was highlighted last.
void forgethighlight();
