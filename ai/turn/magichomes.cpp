// The magic side of a computer nation's turn. Until the computer players
// learn forging, these phases give no order, spend nothing and draw
// nothing.
#include "ai/phases.h"

void ai_forge(int) {}
void airit(int) {}
