#include "map/contsize.h"

// Least behaviour until the rules are filled in.
int contsize(int, int, int) { return 0; }
void clearcontsize() {}
