// Provinces grown over the owner map from their capitals, their borders
// smoothed, their neighbour lists rebuilt from the finished map, and the
// faded map edges left to nobody.
#pragma once

int seedowners(int step);
// The walks ask whether the pixel they end on is sea, and the growing and
// filling passes whether land is near a pixel (a fifth of the capital
// spacing away), many times over: holdheights finds both answers for every
// pixel at once on the work threads (the sea a bit a pixel, small enough to
// stay in the cache), and the passes read them until freeheights. The
// heights must not change in between.
void holdheights();
void freeheights();
int growowners(int landsea, int sealand);
int expown(int chance, int seachance);
void prettifyborders(int passes, int progress);
void FindAllNbors(int progress);
void disownedges(int progress);
