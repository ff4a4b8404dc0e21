// Laying out a large table whose rows all read alike without writing it.
#pragma once

#include <cstddef>
#include <cstring>

// Makes every one of count rows of size bytes at table a copy of row. The
// whole pages inside the table are mapped copy-on-write from one shared run
// of rows, so a page costs nothing until the game touches it; the ragged
// ends are written. Whatever the table held is dropped. False when the
// system offers no such mapping or the run of rows would be too long: then
// nothing was changed and the caller writes the rows itself.
// The layout is kept: laying the same table out again from the same row
// only drops the private copies of the pages written since, so a table of
// which a game used a few rows is laid out again in a few steps.
bool fillrows(void *table, size_t count, const void *row, size_t size);

// Brings a table laid out by fillrows back after use where a row's own reset
// leaves part of it alone: reset runs on every row of a page written since
// the layout (and on the ragged ends), and the pages that come out as laid
// out are laid out again. A row never written is taken to be the layout's
// row, so reset must leave that row as it is. False when the table has no
// kept layout or the system cannot tell the written pages: then nothing was
// changed and the caller resets every row.
bool keeprows(void *table, size_t count, size_t size, void (*reset)(void *row));

// Sets a table to zeros. The whole pages inside it are handed back and come
// again as fresh zero pages when next touched; the ragged ends are written.
void zerorows(void *table, size_t size);

// Sets to zeros a table of the program's zero-initialised memory, or one
// zerorows handed back, looking only at the pages written since: a page never
// written still reads zero, and the pages written stay with the process. Of
// those, only the lines that do not read zero are written.
void zerowritten(void *table, size_t size);

// Sets a table to zeros, writing only its lines of 64 bytes that do not
// read zero already: for a table that is reset often and mostly found as
// the last reset left it. It reads the whole table.
void zerolines(void *table, size_t size);

// zerowritten for the first bytes bytes of each of rows rows that lie stride
// bytes apart, as a rectangle in the corner of a table of longer rows: the
// rest of each row is left as it is.
void zerowrittenrows(void *table, size_t rows, size_t stride, size_t bytes);

// Whoever unmaps or maps over a table laid out by fillrows, other than
// through zerorows, tells it here: its layout is no longer kept.
void forgetrows(void *table, size_t size);

// Set, every fillrows lays its table out in full and keeprows declines:
// the plain road, which tests hold the kept layouts equal to.
extern int rowfillplain;

// Sets a field of a laid-out table to v only where it reads otherwise. A
// pass over every row of such a table (every province slot, every message
// slot) then leaves the rows it finds as they are unwritten, their pages
// still shared with the layout: writing even the same value would make each
// page the process's own, to be copied now and laid out again at the next
// reset.
template <class T>
inline void setif(T &field, const T &v)
{
    if (!(field == v)) field = v;
}

// The same for a whole array of plain values, copied from another.
template <class T, size_t N>
inline void copyif(T (&to)[N], const T (&from)[N])
{
    if (std::memcmp(to, from, sizeof to) != 0) std::memcpy(to, from, sizeof to);
}
