#include "battle/setup/preorders.h"

int preordertranslate(int, int, int *, int *) { return 0; }
void po(int) {}
int squadfirst(int) { return -1; }
int squadfirst4(int) { return -1; }
int squadnext(int) { return -1; }
int squadrep(int) { return -1; }
