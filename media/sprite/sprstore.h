// The sprite store: the game's 38 sprite files, each read whole the first
// time one of its sprites is needed and kept in memory.
//
// A sprite is addressed by its file (0..37) and its number (0..0x5FFF).
// Fetching a sprite makes its GL texture for a pixel variant (up to eight
// variants at once) and records its shown size; mods may replace a sprite by
// an image file. Main thread only; without a GL context the textures are
// names from a counter and every size stays right.
#pragma once

#include <cstdint>

constexpr int SPRFILES = 38;
constexpr int MAXSPRNBR = 0x5FFF;

extern char sprdatapath[2500];  // where the sprite files are read from

// Remembers the data folder (every call); the first call also clears the
// file table.
void initsprites(const char *datapath);
// 1 once initsprites has run.
int spritesready();
// Loads sprite file `file` unless it is loaded; a negative file does
// nothing. When memory runs out every loaded file is dropped and the one
// asked for is read again.
void ctrsf(int file);
// The loaded contents of file 0..37, null when not loaded.
uint8_t *sprfiledata(int file);
// The file name of sprite file 0..37, "" for any other number.
const char *sprfilename(int file);
// Makes sure the sprite has a texture for the variant (a pixel mode;
// 10..29 share the textures of 0..19) and a recorded shown size; answers
// its texture slot 0..7. A fetched sprite costs a few table reads.
int fetchspr(int file, int nr, int variant);
// The fetch itself; repeat not 0 makes the texture wrap.
int fsa(int file, int nr, int variant, int repeat);
int fetchsprr(int file, int nr, int variant, int repeat);
// The GL texture of a slot, 0 when none was made.
unsigned sprtexture(int file, int nr, int slot);
void setsprtexture(int file, int nr, int slot, unsigned tex);
// Shown size of a fetched sprite (half its pixels when its directory flags
// or its replacement say so). spritewidth and spritedim end the program
// for an unfetched sprite; spriteheight answers 0.
int spritedim(int file, int nr, int *w, int *h);
int spritewidth(int file, int nr);
int spriteheight(int file, int nr);
// The visible part: the height from the first row with a pixel down to the
// bottom, the width between the first columns with a pixel from either
// side (trimmed alike).
void rsprdim(int file, int nr, int *w, int *h);
// The full pixel size, of the replacement image when one is set.
void rsprsize(int file, int nr, int *w, int *h);
// The file's sprite count; ends the program when it is below nr.
int FSB(int file, int nr);
// Sprites from label k's first up to the one ending the group, the next
// label or the end of the file.
int sprgroupsize(int file, int k);
// A pixel as RGB565, of the replacement image when one is set.
int GetSpritePix(int file, int nr, int x, int y);
int SpriteIsBlank(int file, int nr);
// Writes the sprite at its own size over black, as png when the path ends
// in ".png", else as tga: the writer's answer, -2 for a file above 37, -3
// for a number above 0x5FFF.
int ES(int file, int nr, int mode, const char *path);
// Deletes every sprite texture; sizes and files stay.
void freespritetextures();
// Deletes the eight textures of one sprite; forget also drops its size.
void dropsprtextures(int file, int nr, int forget);
// Sprite textures alive, for the tests and the status dump.
int sprtexturecount();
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
