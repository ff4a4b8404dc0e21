#include "gamefiles/tmpbattle.h"

void sf(int, FILE *) {}
int loadfor(FILE *) { return 1; }
