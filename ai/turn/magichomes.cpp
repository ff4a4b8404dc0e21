// The magic side of a computer nation's turn. Until the computer players
// learn forging, thrones and prophets, these phases give no order, spend
// nothing and draw nothing.
#include "ai/phases.h"

void ai_arena(int) {}
void ai_prophet(int) {}
void ai_dedtemple(int) {}
void ai_forge(int) {}
void airit(int) {}
void ai_claimthrones(int) {}
void ai_move2thrones(int) {}
void ai_reanimate(int) {}
void ai_gemexchange(int) {}
