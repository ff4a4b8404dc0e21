// Map files written by this program: one plane of a map edited by hand
// (savemapfile) and the map the generator has just made (createmapfile).
#pragma once

#include <cstdio>

// {local maps}/{name}/{name}.map for plane 0, {name}_plane{p + 1}.map for
// another; numbers relative to the plane. 1, or -1 when it cannot be made.
int savemapfile(const char *name, int pnr);
// The generated map of provinces 1..highest: title, picture (title.zmp),
// size, wrap, neighbours and terrain. A file that cannot be made stops the
// program.
void createmapfile(const char *path, const char *title, int progress);
// Only the border runs of the plane: the number of "#pb" lines.
int b2mf(int pnr, FILE *f);
