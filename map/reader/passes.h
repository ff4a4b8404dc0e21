// The passes of the map reader, each over a loaded and cleaned text.
#pragma once

#include "map/reader/mapscan.h"

int imagepass(mapscan &s, int p);
int playerspass(mapscan &s);
int terrainpass(mapscan &s, int p);
int borderspass(mapscan &s, int p);
int nationspass(mapscan &s, int p, int check);

// Shared by the terrain and borders passes: the version test, a map size and
// a border run. Each answers MAPREFUSED for a map that cannot be used, else
// 0. firstrun is set while no run of this pass has been read.
int mapversiontest(const char *arg);
int readmapsize(const char *arg, int p);
int readborderrun(const char *arg, int p, int offset, bool &firstrun);
