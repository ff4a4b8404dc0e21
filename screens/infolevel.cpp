#include "screens/infolevel.h"

// Least behaviour until the rules are filled in.
uint32_t infolevel(int, int) { return 0; }
