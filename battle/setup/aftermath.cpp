#include "battle/setup/aftermath.h"

char batfoundtext[BATFOUNDLEN];
int batfinder = -1;

void battleaftermath() {}
void cleanupbattle() {}
void ratu(int, int, int) {}
int fieldowner() { return -2; }
int soult(int) { return -1; }
