// A monster's picture in a box: as an icon scaled for the creature's
// drawing size, and as a button with a count under it.
#pragma once

#include <cstdint>

constexpr int MAXMONBUTTONS = 1000;

struct monbutton {
    int mnr;        // monster type
    int16_t count;  // 0 shows none
    int id;         // the result a click answers
    char tip[201];  // empty: no tooltip
    char text[40];  // drawn on the row, empty: none
};
// The buttons of the screen being built, until the next clearmonbuttons.
struct monbuttonsrec {
    monbutton b[MAXMONBUTTONS];
    int n;
    int effect;  // shared by every button: the last call's
};
extern monbuttonsrec monbuttons;

// The type's sprite as an item at size percent, scaled down for large
// creatures and up for small ones; the item's index, -1 for a negative type
// or a type too small to draw.
int drawmonicon(int id, int mnr, int size, float r, float g, float b, float a);
// A button of the given width showing the type, the count (0: none) and
// the text (null or empty: none), drawn by unitrowdraw; the item's index,
// -1 for a bad type or when the screen has 1000 already.
int boxmonbutton(int id, int mnr, int count, int effect, float width, const char *tip, const char *text = nullptr);
// Forgets the buttons; a screen calls it before it builds its buttons.
void clearmonbuttons();
