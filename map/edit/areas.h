// Province areas of the viewed plane, edited on its border image: areas
// drawn from a second picture in which every province has a colour of its
// own, growing, shrinking and smoothing areas, removing small islands of
// pixels, filling gaps, and the neighbour links read from the areas. Every
// tool works on the active plane; none draws anything.
#pragma once

#include <cstdint>

// The largest border picture the areas may be taken from (pixels).
constexpr long long MAXBORDERPICPIXELS = 1048576000LL;

// Shows one step of the long area work ("Calculating province areas ...")
// without waiting; the map editor hangs its box here. Null: the log only.
extern void (*areasprogress)(const char *text);
// Tells the player why a border picture was refused. Null: boxmsg.
extern void (*areasrefuse)(const char *text);

// Areas of the active plane from the picture at path: each province whose
// marker lies inside the picture (not on its outer rows and columns) takes
// the colour one pixel right of its marker as its key and grows over the
// pixels of that colour, then two fill passes close the gaps. 1 when the
// areas were computed; 0 when the picture is too small, too large or cannot
// be read (the border image is then left as it was).
int loadborderimagefile(const char *path);

// One ring of pixels around the province; the pixels changed.
int growprov(int lnr);
// The province's outer ring given to whatever lies next to it; the pixels
// changed.
int shrinkprov(int lnr);
// Every empty pixel next to a province joins it; the pixels filled.
int fillemptypix();
// Every pixel matched by less than half of the square of side 2r + 1 around
// it takes the last other value seen there.
void smoothborders(int radius);
// Regions of one value measured under limit are given to the value most
// common around them; the regions removed.
int removelonely(int limit);
// The size measure of the region of one value at (x, y), flooded in a
// window of rows widened pass by pass; with apply the region is repainted
// with the value most common in the 21 x 21 square around (x, y). 0 outside
// the picture or on a negative value.
int floodregion(int x, int y, int limit, int apply);
// One flooding pass over rows top..bottom of the marks of the running
// floodregion; its count, 0 when bottom lies above top.
int floodstep(int lnr, int top, int bottom);

// Every pixel of from becomes to (0 clears the area); the pixels changed, 0
// without a border image.
int relabelprov(int from, int to);
int clearprovarea(int lnr);

// Links every two provinces whose areas touch (right and below neighbours
// of each pixel); links made before stay. Fatal "FindNbors: no bigmapborder"
// without a border image.
void FindNbors();
// Links province lnr with every province of its plane within the squared
// marker distance limit when at most two of five lines between the markers
// cross a red border line of the kept picture. The links made.
int FPN(int lnr, int limit);

// Clears the terrain bits that the terrain randomiser sets again
// (highlands, swamp, waste, forest, farm, the known sites and infernal) in
// every province.
void RemoveFancyTerrains();
// Squared distance between two provinces' markers; fatal "bad provdist"
// for a number below 1.
int provdist(int a, int b);
