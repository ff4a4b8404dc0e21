// Capitals: the seed point of every province of a random map, with a first
// guess of its kind (land, sea, deep sea), and the capital spacing mindist
// that sizes every later phase.
#pragma once

void CreateCapitals(int progress, int nof, int margin);
// Extra underwater (CSC) and dry (CEC) capitals for regions none reaches.
void CSC(int progress, int margin);
void CEC(int progress, int margin);
void CenterCapitals(int progress);
// Provinces 1..highest ordered by marker row, then column (markers and
// terrain masks move together).
void sortcapitals();
// Centre of the province's pixels in the window of a third of the map around
// its marker; (0, 0) when the window holds none.
void FC(int lnr, int *x, int *y);
int seasquare(int x, int y, int d);
int coastsquare(int x, int y, int d);
float nearestseacap(int x, int y);
