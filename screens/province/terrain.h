// Words about a province: the name and description of its terrain, shown
// in the province panel, and the descriptive text of its chronicle.
#pragma once

#include <cstddef>

// The terrain's name and its description (what it gives and costs) into
// the two buffers, each cut to its size; both empty for a negative province.
// A province past the table stops the program ("terrainname: bad lnr").
void terrainname(int lnr, char *name, size_t namesize, char *desc, size_t descsize);

// The province's descriptive text: who lives there and how, the climate,
// the people's temper, and the passes and straits to its neighbours; cut to
// size. Empty for a province outside 1..1989.
void provdesc(int lnr, char *out, size_t size);
