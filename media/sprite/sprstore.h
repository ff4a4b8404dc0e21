// The sprite store: the game's 38 sprite files, each read whole the first
// time one of its sprites is needed and kept in memory.
//
// A sprite is addressed by its file (0..37) and its number (0..0x5FFF).
// Textures of sprites, their variants and drawing with replacement sprites
// belong to the window; what is here reads the files alone and runs without
// one.
#pragma once

#include <cstdint>

constexpr int SPRFILES = 38;
constexpr int MAXSPRNBR = 0x5FFF;

extern char sprdatapath[2500];  // where the sprite files are read from

// Remembers the data folder (every call); the first call also clears the
// file table.
void initsprites(const char *datapath);
// Loads sprite file `file` unless it is loaded; a negative file does
// nothing. When memory runs out every loaded file is dropped and the one
// asked for is read again.
void ctrsf(int file);
// The loaded contents of file 0..37, null when not loaded.
uint8_t *sprfiledata(int file);
// The file name of sprite file 0..37, "" for any other number.
const char *sprfilename(int file);
// Makes sure the sprite's file is loaded; answers its texture slot (always
// 0 until the window makes textures). A file the data folder lacks is left
// unloaded with one log line.
int fetchspr(int file, int nr, int variant);
// The first sprite of label k of the file (after loading it); -1 for a file
// above 37 or a label the file lacks.
int sprlabel(int file, int k);
// The sprite decoded into a new RGBA32 picture of its directory size, top
// row first (free with myfree): 1, or 0 for a file above 37, a number above
// 0x5FFF or a file that cannot be loaded. The third argument is not read.
int Sprite2RGBA(int file, int nr, int reserved, uint8_t **pixels, int *w, int *h);
// Drops the loaded contents of one file or of all.
void freespritefile(int file);
void freespritefiles();
