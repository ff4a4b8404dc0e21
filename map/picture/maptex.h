// The map picture as GL textures: the active plane's picture cut into tiles
// of 1024 pixels with their own smaller levels, the overlay as one texture.
// Without a window's context nothing is made (unless maptexheadless asks
// for it through the texture seam), so text-only game creation may call
// these freely.
#pragma once

// 1: tiles are made through the texture seam even without a context.
extern int maptexheadless;
// The map-texture compression setting, on below graphics level 3.
extern int mapcompress;

// Makes sure the active plane's tile textures exist and match its picture.
void CreateMapTextures();
// Makes again the tile textures of plane p that meet the picture's
// rectangle (x0, y0) - (x1, y1), after the picture changed there; nothing
// when the plane's tiles are not made (the next drawing makes them all).
// Tiles with smaller levels are all deleted instead, to be made whole.
void refreshmaptiles(int p, int x0, int y0, int x1, int y1);
// Deletes the tile and overlay textures of every plane.
void freebigmaptex();
// Deletes the overlay texture of plane p, or of every plane for -1.
void freeoverlaytex(int p);
// The active plane's overlay texture, made from its buffer when missing;
// 0 when none can be made.
unsigned createoverlaytex();
// Brings the overlay texture of plane p (-1 every plane) up to date with
// the parts of its overlay painted since it was made, in place where it
// can; otherwise the texture is dropped and made anew when next drawn.
void refreshoverlaytex(int p);
// The tile level drawn at this zoom, given whether the smaller levels exist.
int maptexlevel(float zoom, int havelevels);
