#include "media/sprdraw2d.h"

// Home of the flat sprite drawing: no sprite picture is decoded yet.
void dsa(int, int, int, float, float, float, float, int, int) {}
