// Random terrain features for the provinces of a plane, the test for a plane
// that has too few of them, the kept copy of the height field, and the
// province marker nearest a point.
#pragma once

void createterrains(int pnr);
int PlainWorld(int pnr);
void SaveRMH();
void RestoreRMH();
void freermhbackup();
float nearestlanddist(int pnr, int x, int y, int *out);
