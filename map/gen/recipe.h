// Map recipes (".zmp"): the pictures of generated maps, kept as heights,
// owners, markers and terrain rather than pixels, and the small land-and-sea
// preview of a generated map.
//
// Recipe file, little-endian: i32 898933, i32 version (3), i32 W, i32 H,
// i64 reserved (from version 2), mindist as fixed point (6 bytes), i32 n,
// per province 1..n i16 x, i16 y and (from version 3) i64 terrain, then
// W x H i16 heights ((height - sea level) limited to -2000..2000, times 16),
// W x H i16 owners (1..n, 0 nobody), i32 1155.
#pragma once

#include <cstdint>

constexpr int RECIPEMAGIC1 = 898933;
constexpr int RECIPEMAGIC2 = 1155;
constexpr int RECIPEVERSION = 3;

// Writes the generator's map as a recipe; records the path as the viewed
// plane's picture. 1; a file that cannot be created stops the program.
int SaveMapRecipe(const char *path);
// The stored value of a height above the sea level.
int16_t recipeheight(float above);
// Reads a recipe for the plane: flag 2 takes each province's terrain, flag 1
// loads the heights and the owner map into the generator (once per recipe).
// The plane gets the next n province numbers. 1, or MAPREFUSED for a
// recipe that cannot be used (cut, of the wrong length, too many provinces,
// owners outside its provinces; the reason is in maperror).
int LPR(const char *path, int pnr, int flags);
// Paints the plane's picture from its recipe into rmimage. 1, or MAPREFUSED.
int RMR(const char *path, int pnr, int progress);
// The land-and-sea preview, halved until at most 1023 wide. 1, or the tga
// writer's result when below 1.
int SaveMapPreview(const char *path);
// The preview image itself (w x h RGBA, top row first), for tests; owned by
// the caller.
uint8_t *makepreview(int *w, int *h);
