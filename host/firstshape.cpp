// Home of least behaviour until the return to first shape lands: every unit
// keeps the form it has.
#include "host/firstshape.h"

void firstshapereturn(int) {}
