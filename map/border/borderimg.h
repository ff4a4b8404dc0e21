// The border image: for every pixel of a plane's picture the province it
// belongs to (0 or below for none). It turns a click into a province, tells
// the overlay which pixels to colour and gives the coarse border caches.
#pragma once

#include <cstdint>

// The pixel's province; -1 outside the image; -1 and a log line when the
// plane has no border image.
int getborderpix(int p, int x, int y);
// Stores the value's low 16 bits; nothing outside the image or without one.
void setborderpix(int p, int x, int y, int v);
// Replaces the plane's border image by one of its picture's size with every
// pixel fill. 0 when the size is none or too large for memory (the reason is
// in maperror), else 1.
int newborderimage(int p, int16_t fill);
// Makes sure every plane that the map view offers has a border image: from
// the plane's recipe, else from the border runs of its map file, else a
// guess from the province markers. 0 when a plane's picture or map cannot
// be used (the reason is in maperror), else 1.
int maybeloadmapborder();
// Builds the plane's border image from its province markers: every pixel
// goes to the province of the plane whose marker is nearest (the lower
// number on equal distance), -1 on a plane without provinces.
void GuessBorders(int p);
// Builds the plane's four coarse border caches from its border image.
void createcoarsemapborder(int p);
// Marks the border at pixel (x, y) whose other side is province q in the
// coarse caches of the pixels of the same province within 12 pixels.
void markborderdist(int p, int x, int y, int q);

// The most pixels a border image may hold (a picture's sides are bounded
// too); the fuzzing harness lowers it.
extern long long mapmaxpixels;
