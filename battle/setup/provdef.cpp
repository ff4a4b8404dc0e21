#include "battle/setup/provdef.h"

void whatPD(int, deflist &, deflist &, int *) {}
void autodef(int, int) {}
void ccd(int) {}
void antisneakdef(int, int) {}
int wallpd(int, int, int *, int *, int *) { return 0; }
int guardpd(int, int, int *, int *, int *) { return 0; }
