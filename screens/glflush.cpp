#include "screens/glflush.h"

// Nothing is held on the GPU until the graphics layers exist.
void flushopengl() {}
