#include "battle/engine/batmove.h"

int move(int, int, int, int) { return -1; }
int oneautomove(int, int, int, int) { return 0; }
int fbp(int, int, int, int *sx, int *sy)
{
    *sx = *sy = 0;
    return 0;
}
void clearbatpathcache() {}
int flyto(int, int x, int y) { return x >= 0 && y >= 0; }
int retreatunit(int, int, int) { return -1; }
