#include "gamefiles/turnfile.h"

long trnvcrstart = -1;

int unitintrn(int, int) { return 0; }
int msgfornation(int, int) { return 0; }
void putturndata(int, FILE *) {}
void getturndata(int, FILE *) {}
void gettrninfo(FILE *) {}
