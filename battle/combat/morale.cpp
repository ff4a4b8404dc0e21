#include "battle/combat/morale.h"

bool moralecheck(int, int) { return true; }
bool mrcheck15(int, int, int) { return false; }
bool mrcheck11(int, int, int) { return false; }
bool mrcheck7(int, int, int) { return false; }
int awevalue(int, int) { return 0; }
bool awetrample(int, int, int) { return true; }
bool awestrike(int, int, int) { return true; }
bool prestrike(int, int, int) { return true; }
void retaliate(int, int, int, int, int, uint64_t) {}
