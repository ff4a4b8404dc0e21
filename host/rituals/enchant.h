// Rituals of enchantments and dispels.
#pragma once

#include "host/rituals/ritual.h"

bool isencheffect(int effect);
int ritench(ritualcast &r, int effect);
