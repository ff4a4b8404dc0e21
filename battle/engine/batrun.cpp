#include "battle/engine/batrun.h"

std::atomic<int> batsimgo{0};
std::atomic<int> batsimbusy{0};
std::atomic<int> batsimresult{-1};
std::atomic<int> batsimstarted{0};
std::mutex batmutex;

int batstrict = 0;
int testbatspeed = 0;
int endcond = 0;

void initbtl(int, int, int, int, int, int, int) {}
int dobatl2(int, int, int, int, int, int) { return -1; }
int TickBattle(int) { return -1; }
int batsimthread(void *) { return 0; }
void waitforbatsimexit() {}
