#include "host/hostbattle.h"

int32_t provbattles[2000];
int16_t battlecauser = -1;
int16_t publicbattle = 0;
int32_t replayseeds[REPLAYSEEDS];
int32_t replayseedidx = 0;

int host_battle(int, int, int, int) { return 0; }
int lq(int, int nation) { return nation; }
