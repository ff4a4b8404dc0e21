/*
 * Keeps one table in memory and shows it as a modal box whose column headers sort it. The calls
 * have an order: sheetinit sets the row limit, the column calls size their storage by it, the cell
 * calls fill the current row from left to right, sheetnextrow closes the row, and gbsheet shows
 * the closed rows. All of them work on the one global sheet, so a new sheetinit drops the previous
 * table. Sorting moves only the row numbers in sheet.order; cells and row ids stay where they were
 * stored.
 */
#include "gui/dialogs/sheet.h"

#include <algorithm>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"

sheetrec sheet;

namespace {

// The name of the last sheet started. It lives outside sheet so that sheetreset does not erase it
// and sheetinit can compare against it.
char sheetname[128] = "";

// Where the fill cursor may store: a row and column in range.
bool cellok()
{
    return sheet.currow >= 0 && sheet.currow < sheet.maxrows && sheet.curcol >= 0 && sheet.curcol < sheet.columns;
}

// Ends the program when a cell call does not match the kind of the column it would fill, so cells
// must come in column order. It indexes by curcol, so cellok has to be checked first.
void needkind(int16_t kind, const char *msg)
{
    if (sheet.kind[sheet.curcol] != kind) fatalerror(msg);
}

// Appends a column and allocates its cells for all rows at once, zeroed. What a and b mean depends
// on the kind: sprite file and size for the sprite kinds, and for text a is the bytes per cell.
// Columns past MAXSHEETCOLS are dropped.
void addcol(const char *logname, const char *label, int16_t kind, int a, int b)
{
    if (sheet.columns >= MAXSHEETCOLS) return;
    const int c = sheet.columns;
    dbg("%s col %d, maxrows %d\n", logname, c, sheet.maxrows);
    mystrcpy(sheet.label[c], label ? label : "", sizeof sheet.label[c]);
    if (sheet.label[c][0]) sheet.hasheaders = 1;
    sheet.kind[c] = kind;
    sheet.cola[c] = a;
    sheet.colb[c] = b;
    const size_t rows = size_t(std::max(sheet.maxrows, 0));
    if (kind == GBS_TXT)
        sheet.txt[c].assign(rows * size_t(std::max(a, 1)), 0);
    else
        sheet.num[c].assign(rows * (kind == GBS_COLSPR ? 3 : 1), 0);
    sheet.columns++;
}

// The numbers of a column lie row after row, one per cell, but three for GBS_COLSPR: sprite
// number, packed colour, sort value. Row 4 of such a column therefore starts at index 12.
int *numcell(int c, int r)
{
    return &sheet.num[c][size_t(r) * (sheet.kind[c] == GBS_COLSPR ? 3 : 1)];
}

// Text cells are fixed slots of cola bytes, at least 1, so row 3 of a column of length 20 starts
// at byte 60. The stride must match the one addcol allocated with.
const char *textcell(int c, int r)
{
    return &sheet.txt[c][size_t(r) * size_t(std::max(sheet.cola[c], 1))];
}

// A coloured sprite sorts by the value given with it; a plain sprite sorts by its sprite number.
int sortkey(int c, int r)
{
    return sheet.kind[c] == GBS_COLSPR ? numcell(c, r)[2] : numcell(c, r)[0];
}

// True when row a must come after row b in the sort (c, d).
bool after(int c, int d, int a, int b)
{
    if (sheet.kind[c] != GBS_TXT) {
        // Direction 0 puts the largest number first, direction 1 the smallest. Equal keys give
        // false both ways, which the sort needs in order to end.
        const int ka = sortkey(c, a), kb = sortkey(c, b);
        return d == 0 ? ka < kb : ka > kb;
    }
    const char *ta = textcell(c, a), *tb = textcell(c, b);
    const bool ea = !ta[0], eb = !tb[0];
    // When just one of the two texts is empty, direction 0 puts it last and direction 1 puts it
    // first. Text in direction 0 runs upward by strcmp2, the opposite of numbers.
    if (ea != eb) return d == 0 ? ea : eb;
    return d == 0 ? strcmp2(ta, tb) > 0 : strcmp2(ta, tb) < 0;
}

}  // namespace

void sheetreset()
{
    static int cleared = 0;
    dbg("sheetreset\n");
    // These fields are zeroed only on the first call. Later, sheetinit sets title and mode anew,
    // and addcol writes a column's kind, cola and colb before the column is counted.
    if (!cleared) {
        cleared = 1;
        std::memset(sheet.title, 0, sizeof sheet.title);
        std::memset(sheet.kind, 0, sizeof sheet.kind);
        std::memset(sheet.cola, 0, sizeof sheet.cola);
        std::memset(sheet.colb, 0, sizeof sheet.colb);
        sheet.mode = 0;
    }
    sheet.inited = 0;
    sheet.rowid.clear();
    sheet.rowid.shrink_to_fit();
    sheet.order.clear();
    sheet.order.shrink_to_fit();
    for (int c = 0; c < MAXSHEETCOLS; c++) {
        sheet.num[c] = {};
        sheet.txt[c] = {};
        sheet.label[c][0] = 0;
    }
    sheet.columns = 0;
    sheet.maxrows = 0;
    std::memset(sheet.keys, 0, sizeof sheet.keys);
    std::memset(sheet.keyids, 0, sizeof sheet.keyids);
    sheet.hasheaders = 0;
    sheet.currow = sheet.curcol = 0;
}

void sheetinit(const char *name, int mode, int maxrows)
{
    if (!name) name = "";
    dbg("sheetinit '%s' maxrows %d\n", name, maxrows);
    // The slider is cleared only when the name differs from the last sheet's, so opening the same
    // sheet again leaves it alone.
    if (std::strcmp(name, sheetname) != 0) {
        clearslider(7);
        mystrcpy(sheetname, name, sizeof sheetname);
    }
    sheetreset();
    mystrcpy(sheet.title, name, sizeof sheet.title);
    sheet.maxrows = std::max(maxrows, 0);
    sheet.mode = mode;
    sheet.rowid.assign(size_t(sheet.maxrows), 0);
    sheet.order.resize(size_t(sheet.maxrows));
    // The display order starts as the order of filling.
    for (int i = 0; i < sheet.maxrows; i++) sheet.order[size_t(i)] = i;
    sheet.inited = 1;
    sheet.currow = sheet.curcol = 0;
    // Starting at direction 1 makes the first click on column 0 ask for direction 0, as a first
    // click on any other header does.
    sheet.sortcol = 0;
    sheet.sortdir = 1;
}

void sheetaddcolspr(const char *label, int file, int size)
{
    addcol("sheetaddcolspr", label, GBS_SPR, file, size);
}

void sheetaddcolcolspr(const char *label, int file, int size)
{
    addcol("sheetaddcolspr", label, GBS_COLSPR, file, size);
}

void sheetaddcolnum(const char *label)
{
    addcol("sheetaddcolnum", label, GBS_NBR, 0, 0);
}

void sheetaddcoltext(const char *label, int length)
{
    addcol("sheetaddcoltext", label, GBS_TXT, length, 0);
}

void sheetsetrowid(int id)
{
    if (sheet.currow >= 0 && sheet.currow < sheet.maxrows) sheet.rowid[size_t(sheet.currow)] = id;
}

void sheetspr(int nr)
{
    if (!cellok()) return;
    needkind(GBS_SPR, "not a GBS_SPR");
    *numcell(sheet.curcol, sheet.currow) = nr;
    sheet.curcol++;
}

void sheetnbr(int value)
{
    if (!cellok()) return;
    needkind(GBS_NBR, "not a GBS_NBR");
    *numcell(sheet.curcol, sheet.currow) = value;
    sheet.curcol++;
}

void sheettxt(const char *text)
{
    if (!cellok()) return;
    needkind(GBS_TXT, "not a GBS_TXT");
    // The copy is bounded by the column's own slot, so a long text cannot run into the next row's
    // cell.
    const int len = std::max(sheet.cola[sheet.curcol], 1);
    mystrcpy(const_cast<char *>(textcell(sheet.curcol, sheet.currow)), text ? text : "", len);
    sheet.curcol++;
}

void sheetcolspr(int nr, int r, int g, int b, int a, int sortvalue)
{
    if (!cellok()) return;
    needkind(GBS_COLSPR, "not a GBS_COLSPR");
    // Each part is clamped to 0..255 so it cannot spill into its neighbour's bits. Red is the
    // lowest byte: 255, 128, 0, 255 packs to 0xFF0080FF, and gbsheet takes it apart the same way.
    auto byte = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    int *cell = numcell(sheet.curcol, sheet.currow);
    cell[0] = nr;
    cell[1] = int(byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24);
    cell[2] = sortvalue;
    sheet.curcol++;
}

// Closes the current row and answers the number of the next. currow stops at maxrows, where cellok
// refuses further cells: with maxrows 3 the calls answer 1, 2, 3, and then 4 each time.
int sheetnextrow()
{
    const int next = sheet.currow + 1;
    if (sheet.currow < sheet.maxrows) {
        sheet.currow = next;
        sheet.curcol = 0;
    }
    return next;
}

void sheetshortcut(int id, int key)
{
    for (int i = 0; i < MAXSHEETKEYS; i++) {
        // A key of 0 marks a free slot. Slots fill from the front, so gbsheet can stop at the
        // first 0.
        if (sheet.keys[i]) continue;
        sheet.keys[i] = int16_t(key);
        sheet.keyids[i] = id;
        return;
    }
    dbg("*** out of gbsheet shortcuts\n");
}

// Counts closed rows only: a last row that was filled but not followed by sheetnextrow is neither
// sorted nor shown.
int sheetrows()
{
    return std::clamp(sheet.currow, 0, sheet.maxrows);
}

void sheetsort(int c, int d)
{
    dbg("sheetsort %d %d\n", c, d);
    if (c == sheet.sortcol && d == sheet.sortdir) {
        dbg("  already sorted\n");
        return;
    }
    if (c < 0 || c > MAXSHEETCOLS - 1 || c >= sheet.columns) return;
    const int n = std::min(sheetrows(), int(sheet.order.size()));
    // Passes over neighbouring pairs until one pass swaps nothing. Only pairs strictly out of
    // order are swapped, so equal rows keep their earlier order, and sorting by one column and
    // then another keeps the first as a tie-breaker.
    for (int swapped = 1; swapped;) {
        swapped = 0;
        for (int i = 0; i + 1 < n; i++) {
            int &a = sheet.order[size_t(i)], &b = sheet.order[size_t(i + 1)];
            if (!after(c, d, a, b)) continue;
            std::swap(a, b);
            swapped = 1;
        }
    }
    sheet.sortcol = c;
    sheet.sortdir = d;
}

// The left edge of column c, the sum of the widths before it: 50 for a sprite or number, four
// times the length for text, held between 50 and 250. A number, a text of length 20 and a number
// start at 0, 50 and 130. Headers and cells both use it, which keeps them aligned.
float sheetcolx(int c)
{
    float x = 0;
    for (int i = 0; i < c && i < sheet.columns; i++)
        x += sheet.kind[i] == GBS_TXT ? std::clamp(4.0f * float(sheet.cola[i]), 50.0f, 250.0f) : 50.0f;
    return x;
}

// Answers 1 when closed, or when no sheet was started, and otherwise the id that arrived. With
// wait 0 it runs a frame and answers 0 when nothing was clicked, so the caller can call it again
// and again; the table stays in sheet between calls.
int gbsheet(int wait, float width)
{
    if (!sheet.inited) {
        dbg("sheet not inited\n");
        return 1;
    }
    boxstarttimer();
    for (;;) {
        clearbox();
        setboxwidthwrap(width);
        boxtitle("%s", sheet.title);
        boxcontrol(item_alignleft);
        if (sheet.hasheaders) {
            setnewlinemode(0);
            boxheadbar(0, int(width));
            for (int c = 0; c < sheet.columns; c++) {
                if (!sheet.label[c][0]) continue;
                boxtab(sheetcolx(c));
                // Header ids are 10 plus the column number and are taken apart again after the
                // frame.
                boxtext(10 + c, "%s", sheet.label[c]);
            }
            setnewlinemode(1);
        }
        const int rows = sheetrows();
        for (int i = 0; i < rows; i++) {
            const int r = sheet.order[size_t(i)];
            fatalif(r < 0 || r >= sheet.maxrows, "gbsheet: bad i");
            setnewlinemode(0);
            if (sheet.mode == 1) boxheadbar(i % 2 == 0 ? 1 : 2, int(width));
            // Every cell of a row carries the row's id, so a click anywhere in the row answers the
            // same. An id of 0 answers nothing, 1 and -1 close the sheet, and 10 to 89 of either
            // sign are taken as header clicks, so row ids must avoid these.
            const int id = sheet.rowid[size_t(r)];
            for (int c = 0; c < sheet.columns; c++) {
                boxtab(sheetcolx(c));
                switch (sheet.kind[c]) {
                case GBS_SPR: boxspritesize(id, sheet.cola[c], *numcell(c, r), 4, sheet.colb[c]); break;
                case GBS_COLSPR: {
                    const int *cell = numcell(c, r);
                    const uint32_t p = uint32_t(cell[1]);
                    const int cr = int(p & 255), cg = int(p >> 8 & 255), cb = int(p >> 16 & 255),
                              ca = int(p >> 24 & 255);
                    dbg("r%d  col %d %d %d %d\n", r, cr, cg, cb, ca);
                    boxspritesizecol(id, sheet.cola[c], cell[0], 14, sheet.colb[c], float(cr) / 255, float(cg) / 255,
                                     float(cb) / 255, float(ca) / 255);
                    break;
                }
                case GBS_NBR: boxtext(id, "%d", *numcell(c, r)); break;
                case GBS_TXT: {
                    char text[1000];
                    mystrcpy(text, textcell(c, r), sizeof text);
                    boxtext(id, "%s", text);
                    break;
                }
                default: break;
                }
            }
            setnewlinemode(1);
        }
        boxvspace(3);
        boxcontrol(item_aligncentre);
        boxtext(1, "Ok");
        useslider(7);
        showbox(-1, -1);
        addshortcut(1, key_esc);
        addshortcut(1, key_return);
        for (int k = 0; k < MAXSHEETKEYS && sheet.keys[k]; k++) addshortcut(sheet.keyids[k], sheet.keys[k]);
        const int r = modechange(wait, 0);
        saveslider(7);
        if (r == -1 || r == 1) return 1;
        const int a = r < 0 ? -r : r;
        if (a >= 10 && a <= 89) {
            const int c = a - 10;
            // A click on the column already sorted in direction 0 turns it to 1; any other header
            // click sorts in direction 0. The sheet is then shown again, even with wait 0.
            sheetsort(c, c == sheet.sortcol && sheet.sortdir == 0 ? 1 : 0);
            continue;
        }
        // Other ids go back with their sign; only the header test above ignores it.
        if (r != 0) return r;
        if (wait == 0) return 0;
    }
}
