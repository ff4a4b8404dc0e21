// Facts about monster types that recruitment, the castle rules and the
// computer players read.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// A random type whose monflag word holds every bit of mask and, with a key,
// whose value of the key lies in low..high; -1 when none.
int randmonster(uint64_t mask, ukey key, int low, int high);
int findmonflags(uint64_t mask, ukey key, int low, int high);
int isuniquemon(int mnr);
int heroof(int mnr);           // 1 hero, 2 multi-hero, 0 neither
int ispretendermon(int mnr);
int monaquatic(int mnr);
int monhaspaths(int mnr);
int monhasmagic(int mnr);
int monneedslab(int mnr, int magic);
int monneedstemple(int mnr);
int monfirstrange(int mnr);
int monstealth(int mnr);
int monsize(int mnr);
int maxsizewithmount(int mnr);
int moncastledefvalue(int mnr);
int nationsitemon(int nation, int mnr);
int countmonsterrows();
