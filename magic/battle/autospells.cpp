// Home of least behaviour until casting in battle lands: no autospell.
#include "magic/battle/autospells.h"

void autospells(int, int) {}
