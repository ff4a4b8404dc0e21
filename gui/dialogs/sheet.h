// The spreadsheet: a sortable table of up to 20 typed columns shown as a
// box. The caller declares the columns, fills rows cell by cell, and
// gbsheet shows the table with a header row that sorts by a click and
// answers the click id of a chosen row or of a bound key. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

constexpr int MAXSHEETCOLS = 20;
constexpr int MAXSHEETKEYS = 24;

// Column kinds.
constexpr int16_t GBS_SPR = 1, GBS_NBR = 2, GBS_TXT = 3, GBS_COLSPR = 4;

struct sheetrec {
    char title[100];
    int mode;        // 1: rows get alternating head bars of styles 1 and 2
    int columns;
    int maxrows;
    int hasheaders;  // a column has a label
    char label[MAXSHEETCOLS][32];
    int16_t kind[MAXSHEETCOLS];
    int cola[MAXSHEETCOLS];  // sprite file, or the text length of a text column
    int colb[MAXSHEETCOLS];  // sprite size in pixels
    int inited;              // sheetinit ran since the last sheetreset
    std::vector<int> rowid;
    // Per column, maxrows cells: one int (sprite, number), the text length
    // in bytes (text), or three ints (sprite, packed colour, sort value).
    std::vector<int> num[MAXSHEETCOLS];
    std::vector<char> txt[MAXSHEETCOLS];
    std::vector<int> order;  // the display order: row indices
    int16_t keys[MAXSHEETKEYS];
    int keyids[MAXSHEETKEYS];
    int currow, curcol;      // the fill cursor
    int sortcol, sortdir;    // the last sort
};
extern sheetrec sheet;

void sheetinit(const char *name, int mode, int maxrows);
void sheetreset();
void sheetaddcolspr(const char *label, int file, int size);
void sheetaddcolcolspr(const char *label, int file, int size);
void sheetaddcolnum(const char *label);
void sheetaddcoltext(const char *label, int length);
void sheetsetrowid(int id);
void sheetspr(int nr);
void sheetnbr(int value);
void sheettxt(const char *text);
void sheetcolspr(int nr, int r, int g, int b, int a, int sortvalue);
// Moves the fill cursor to the start of the next row; a full sheet keeps
// it past the last row, where nothing is stored. The next row's index.
int sheetnextrow();
void sheetshortcut(int id, int key);
// Sorts the filled rows by column c: numbers larger first (d 0) or smaller
// first (1); texts ascending with empty texts last (0) or descending with
// empty texts first (1).
void sheetsort(int c, int d);
// The rows filled so far.
int sheetrows();
// A column's x in the table: each column after the one before, 50 wide, a
// text column 4 per letter of its length within 50 .. 250.
float sheetcolx(int c);
// Shows the table and runs it: 1 for Ok, Escape or a table never set up; a
// row's or a bound key's id; 0 when wait is 0 and nothing was chosen.
int gbsheet(int wait, float width);
