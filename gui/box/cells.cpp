/*
 * Gathers a table column by column and then lays it out row by row as box items. tablecolumn opens
 * a column, the cell calls add to the newest one, and tableend turns the collected cells into
 * tabs, texts and options before clearing the table. All of it lives in the one celltable, so
 * tables cannot be nested and tableclear must come before the first column.
 */
#include "gui/box/cells.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/controls/controls.h"
#include "runtime/platform.h"

celltablerec celltable;

namespace {

// A new cell of the last column added; null when there is no column or
// the table is full.
tablecell *newcell(uint8_t kind, int id, const char *fmt, va_list ap)
{
    if (celltable.lastcol < 0 || celltable.lastcell >= MAXTABLECELLS - 1) return nullptr;
    char text[1000];
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    tablecell &c = celltable.cells[++celltable.lastcell];
    c = tablecell{};
    c.id = id;
    c.kind = kind;
    // A tip belongs to no column, so the column scans pass over it; it is found only by standing
    // directly after its cell.
    c.column = kind == 0 ? -1 : int8_t(celltable.lastcol);
    std::memcpy(c.rgba, boxstyle.text, sizeof c.rgba);
    mystrcpy(c.text, text, sizeof c.text);
    return &c;
}

}  // namespace

void tableclear()
{
    celltable.lastcol = -1;
    celltable.lastcell = -1;
}

void tablecolumn(float x)
{
    // When the columns are full the call does nothing, and cells added next go to the last column.
    if (celltable.lastcol >= MAXTABLECOLS - 1) return;
    celltable.colx[++celltable.lastcol] = x;
}

void tabletext(int id, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    newcell(1, id, fmt, ap);
    va_end(ap);
}

void tableoption(int id, int chosen, int disabled, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    tablecell *c = newcell(2, id, fmt, ap);
    va_end(ap);
    if (!c) return;
    c->chosen = int16_t(chosen ? 1 : 0);
    c->disabled = int16_t(disabled ? 1 : 0);
}

void tabletip(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    newcell(0, 0, fmt, ap);
    va_end(ap);
}

void tableend(float width)
{
    const int ncols = celltable.lastcol + 1;
    if (ncols < 1 || celltable.lastcell < 0) {
        tableclear();
        return;
    }
    for (int c = 0; c < ncols; c++)
        if (celltable.colx[c] == -1) celltable.colx[c] = width / float(ncols) * float(c);
    int cursor[MAXTABLECOLS] = {};
    // Each pass takes one cell from every column that has any left. Cells A and B in column 0 and
    // C in column 1 give the rows A C and B; the next pass finds both columns exhausted and ends
    // the loop.
    for (;;) {
        setnewlinemode(0);
        int exhausted = 0;
        for (int c = 0; c < ncols; c++) {
            boxtab(celltable.colx[c]);
            int k = cursor[c];
            while (k <= celltable.lastcell && celltable.cells[k].column != c) k++;
            if (k > celltable.lastcell) {
                cursor[c] = k;
                exhausted++;
                continue;
            }
            cursor[c] = k + 1;
            const tablecell &cell = celltable.cells[k];
            int made = -1;
            if (cell.kind == 1)
                made = boxtextaligned(cell.id, cell.rgba[0], cell.rgba[1], cell.rgba[2], cell.rgba[3], "%s",
                                      cell.text);
            else if (cell.kind == 2)
                made = boxcheck2(cell.id, cell.chosen, cell.disabled, "%s", cell.text);
            // The tip goes on the newest item, so it must be added right after its cell and only
            // when that cell was made.
            if (made >= 0 && k + 1 <= celltable.lastcell && celltable.cells[k + 1].kind == 0)
                boxtooltipstr(celltable.cells[k + 1].text);
        }
        // Newline mode on ends the row.
        setnewlinemode(1);
        if (exhausted == ncols) break;
    }
    tableclear();
}
