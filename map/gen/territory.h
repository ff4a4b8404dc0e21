// Dividing the map among the capitals, province sizes, border mountains,
// provinces without neighbours, and the border-pixel count behind the
// neighbour finder.
#pragma once

#include "world/provinces/land.h"

// Border contacts of the province last given to countborderpix, per owner.
extern int bordercount[MAXLAND];

void divideworld(int progress, int first);
void calcsizes(int progress);
void bordermountains(int progress);
void fixlonelylands();
void countborderpix(int a);
// As countborderpix, scanning only rows y0..y1 and columns x0..x1 (the
// province's bounding box): the same counts, since no other row holds a
// pixel of it.
void countborderpixbox(int a, int x0, int x1, int y0, int y1);
// As countborderpixbox, adding to the caller's counts (MAXLAND of them,
// left as they were) instead of bordercount: for several threads at once.
void countborderpixboxinto(int *count, int a, int x0, int x1, int y0, int y1);
void openenclosedlands();
