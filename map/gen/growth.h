// Provinces grown over the owner map from their capitals, their borders
// smoothed, their neighbour lists rebuilt from the finished map, and the
// faded map edges left to nobody.
#pragma once

int seedowners(int step);
int growowners(int landsea, int sealand);
int expown(int chance, int seachance);
void prettifyborders(int passes, int progress);
void FindAllNbors(int progress);
void disownedges(int progress);
