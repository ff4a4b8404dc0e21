#include "newgame/bless.h"

// Least behaviour until the rules are filled in.
std::array<blessrec, MAXBLESSTYPES> bless;
int nbrbless = 0;
int countbless() { return nbrbless; }
int hasdisciples(int) { return 0; }
void gpbb(int, int, int, uint64_t *, uint64_t *) {}
uint64_t blessword(int, int) { return 0; }
uint64_t blessword2(int, int) { return 0; }
int blessattr(int, ukey, int) { return 0; }
