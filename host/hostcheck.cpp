// Home of least behaviour until the whole-world check lands: nothing is
// checked.
#include "host/hostcheck.h"

void worldcheck(int, const char *) {}
