#include "gamefiles/orderfile.h"

char pwnew[MAXNATIONS][PWCHANGELEN];
char pwold[MAXNATIONS][PWCHANGELEN];

int save2hfile(int, const char *, int, int, int, const char *) { return 0; }
void p2hd(int, FILE *) {}
int get2hdata(int, FILE *, int) { return 0; }
