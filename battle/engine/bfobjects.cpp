#include "battle/engine/bfobjects.h"

void deploybfterrain() {}
