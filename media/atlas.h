// The sprite atlas: small RGBA pictures packed onto large texture pages, so
// that the 3D world's plants and stones draw without texture changes. The
// pages are textures, which come with the window; until then every picture
// read here fails and callers treat the atlas as unavailable.
#pragma once

#include <cstdint>

// Clears the atlas and its pages.
void atlasstart(int pagew, int pageh, int margin);
// Adds an RGBA picture: 1 and its page and rectangle (s0, t0, s1, t1) in
// texture coordinates, or 0 when it does not fit.
int atlasaddrgba(const uint8_t *pixels, int w, int h, int *page, float rect[4]);
// Reads a picture file into the atlas: 1, its page, rectangle and pixel
// size, or 0 when the file cannot be read or does not fit.
int tgaatlas(const char *path, int *page, float rect[4], int *w, int *h);
// Turns the filled pages into GL textures.
void PrepareAtlas();
// The GL texture of a page, 0 before PrepareAtlas.
uint32_t atlastexture(int page);
