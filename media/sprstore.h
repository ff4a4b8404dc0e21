// The sprite store: sprite files by number, loaded on demand.
#pragma once

extern char sprdatapath[2500];  // where the sprite files are read from

// Clears the sprite tables once and remembers the data folder.
void initsprites(const char *datapath);
