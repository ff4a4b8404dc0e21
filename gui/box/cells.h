// The cell table: cells collected column by column (all of column 0, then
// all of column 1, ...) and emitted row by row, row k holding the k-th cell
// of every column at its column's x. Help texts ride on the cell added just
// before them. Main thread only.
#pragma once

#include <cstdint>

constexpr int MAXTABLECOLS = 8;
constexpr int MAXTABLECELLS = 128;

struct tablecell {
    int id;
    float rgba[4];     // a text cell's colour: the text colour when added
    int16_t chosen;    // option cells
    int16_t disabled;
    char text[500];
    uint8_t kind;      // 0 help text of the cell before it, 1 text, 2 option
    int8_t column;     // -1 for help texts
};

struct celltablerec {
    float colx[MAXTABLECOLS];  // from the box's left edge; -1 evenly spaced
    int lastcol = -1;
    tablecell cells[MAXTABLECELLS];
    int lastcell = -1;
};
extern celltablerec celltable;

// A column at x (-1: evenly spaced over the width of tableend).
void tablecolumn(float x);
void tabletext(int id, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void tableoption(int id, int chosen, int disabled, const char *fmt, ...) __attribute__((format(printf, 4, 5)));
void tabletip(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Emits the table into the box being built and empties it.
void tableend(float width);
// Empties the table (a new box does).
void tableclear();
