#include "gamefiles/newlords.h"

int snl(const char *, int, int, int, const char *, int) { return 1; }
int lnl(const char *, int, int, int, char *, int, int *) { return -1; }
int freenewlordslot(int) { return -1; }
int countnewlords(int, int) { return 0; }
