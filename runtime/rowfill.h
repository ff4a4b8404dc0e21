// Laying out a large table whose rows all read alike without writing it.
#pragma once

#include <cstddef>

// Makes every one of count rows of size bytes at table a copy of row. The
// whole pages inside the table are mapped copy-on-write from one shared run
// of rows, so a page costs nothing until the game touches it; the ragged
// ends are written. Whatever the table held is dropped. False when the
// system offers no such mapping or the run of rows would be too long: then
// nothing was changed and the caller writes the rows itself.
bool fillrows(void *table, size_t count, const void *row, size_t size);

// Sets a table to zeros. The whole pages inside it are handed back and come
// again as fresh zero pages when next touched; the ragged ends are written.
void zerorows(void *table, size_t size);
