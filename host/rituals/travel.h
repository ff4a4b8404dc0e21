// Rituals that carry the caster, his army or his possessions away.
#pragma once

#include "host/rituals/ritual.h"

bool istraveleffect(int effect);
int rittravel(ritualcast &r, int effect);
