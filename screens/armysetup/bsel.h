// The battle selection of the Position Army screen: the commanders and
// squads one order or one move is given to at once, and the colours the
// battlefield view draws them in.
#pragma once

constexpr int BSELCAP = 500;

// One entry: a commander (cnr set, squad -1) or a squad (cnr -1, squad
// set); both -1 in a freed entry.
struct bselentry {
    int cnr, squad;
};
struct bselrec {
    bselentry e[BSELCAP];
    int count;  // highest index in use, -1 empty
    // Who bseladdarea considers: the screen's nation, province (-1 any)
    // and destination (-1 none).
    int nation, lnr, dest;
};
extern bselrec bsel;

void clearbsel();
// Adds the pair, or finds it: its index; -1 for (-1, -1) or a full list.
int addbsel(int cnr, int squad);
// Frees the pair's entry and lowers the count past freed entries.
void removebsel(int cnr, int squad);
// The index of the pair, -1 when not selected.
int bselindex(int cnr, int squad);
// Adds every commander and non-guard squad of the screen's army whose
// battle position lies in the rectangle (bounds included): how many.
int bseladdarea(int x1, int y1, int x2, int y2);
int bselall();
// Gives the setbatorder value to every entry.
void applybatordtosel(int value);
// Moves every entry by (dx, dy), each kept on the field.
void movebsel(int dx, int dy);
// 1 when the commander belongs to the screen's army.
int bselarmy(int cnr);

// The colours of a squad and of a commander on the battlefield view.
void squadordercolor(int cnr, int slot, float *r, float *g, float *b, float *a);
void comordercolor(int cnr, float *r, float *g, float *b, float *a);
