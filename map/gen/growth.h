// Provinces grown over the owner map from their capitals, their borders
// smoothed, their neighbour lists rebuilt from the finished map, and the
// faded map edges left to nobody.
#pragma once

int seedowners(int step);
// The growing and filling passes ask whether land is near a pixel (a fifth
// of the capital spacing away) many times over: holdnearland finds the
// answer of every pixel at once on the work threads, and the passes read it
// until freenearland. The heights must not change in between.
void holdnearland();
void freenearland();
int growowners(int landsea, int sealand);
int expown(int chance, int seachance);
void prettifyborders(int passes, int progress);
void FindAllNbors(int progress);
void disownedges(int progress);
