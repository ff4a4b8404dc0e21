#include "battle/engine/periodic.h"

void unitregular(int) {}
int auraeffect(int, int64_t, int, int, uint64_t, int, int, int, int) { return -1; }
void unitround(int) {}
void unitmelee3750(int, int) {}
void trackmove(int) {}
void syncgroupclouds(int) {}
void newbatround(int) {}
void holyavenger(int) {}
void sidestartfx(int) {}
