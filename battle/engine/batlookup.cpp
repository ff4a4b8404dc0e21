#include "battle/engine/batlookup.h"

int corpseroom(int, int) { return 0; }
int sqminattr(int, int, ukey) { return 0; }
int hasmagicleader(int) { return 0; }
int hasundeadleader(int) { return 0; }
const char *hitresulttext(int, uint64_t, int, int) { return ""; }
int tramplesound(int) { return 45; }
int randombfunit(uint64_t, uint64_t) { return -1; }
int randomillusion() { return 297; }
int randomwalk(int) { return 0; }
int addsquadmrl(int, int) { return 1; }
void flagspecialunit(int) {}
int sqnbrunits(int, int) { return 0; }
