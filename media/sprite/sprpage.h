// Sprite pages: the small pictures of the world map's sprite files (the
// temples, flags, map icons, map frames and site icons) copied onto a few
// big textures, so that a map full of icons binds few textures and its
// icons draw in long runs. A sprite goes onto a page the first time it is
// drawn: its own texture, mipmaps and all, is read back into a square cell
// of the page aligned to the cell's size, so every level of the page holds
// the sprite's own levels and it looks as before. Only with a context and
// mipmapped sprite textures; a sprite replaced by a mod's image, a wrapping
// one or one larger than a cell keeps its own texture. Main thread only.
#pragma once

#include <cstdint>

constexpr int SPRPAGES = 8;
constexpr int SPRPAGESIDE = 1024;
constexpr int SPRPAGECELL = 128;  // the largest sprite a page takes

// 1 for the sprite files whose sprites go onto pages.
int pagedsprfile(int file);
// The page texture holding the sprite in the variant, its own texture tex
// (fetched) copied there on first use; uv the texture rectangle (s0, t0,
// s1, t1). 0 when the sprite stays on its own texture.
unsigned sprpagetex(int file, int nr, int variant, unsigned tex, float uv[4]);
// A page texture with the texture point of a white texel on it: the page
// hint when it is one, else the first (made when none is); 0 without a
// context or pages.
unsigned sprpagewhite(unsigned hint, float st[2]);
// A flat picture (RGBA32, bottom row first, drawn pixel for pixel, never
// smaller) put on a page: the page 1.. with its texture rectangle, 0 when
// no page has room (or without a context).
int sprpageflat(const uint8_t *px, int w, int h, float uv[4]);
// Forgets the flat pictures of page 1.. (their owners make them again).
void clearpageflat(int page);
unsigned sprpagetexture(int page);
// 1 for a page's texture.
int issprpage(unsigned tex);
// Forgets one sprite's cells (its texture was dropped or replaced).
void dropsprpage(int file, int nr);
// Deletes every page (the sprite textures went); the generation counts
// these ends, so that owners of flat pictures know theirs are gone.
int sprpagegeneration();
void freesprpages();
// Pages in use.
int sprpagecount();
