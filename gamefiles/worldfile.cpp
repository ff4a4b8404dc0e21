#include "gamefiles/worldfile.h"

void putfatherland(FILE *) {}
void getfatherland(FILE *) {}
int getfatherst(FILE *) { return WFST_OK; }
