#include "battle/field/fire.h"

fireentry firelist[FIRELISTMAX];
int firehi = -1;

void BurnSquare(int, int) {}
void lightfires() { firehi = -1; }
int firelevel(int, int) { return 0; }
void burnunit(int) {}
void spreadfire() {}
void firesmoke(float) {}
void setcellblocked2(int, int, int) {}
float angledeg(float, float, float, float) { return 0; }
