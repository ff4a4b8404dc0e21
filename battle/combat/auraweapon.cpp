#include "battle/combat/auraweapon.h"

// Home of least behaviour until melee lands: no unit has an aura weapon.
int auraweapon(int, int, int *strength, int *particle, int *count, float *scale)
{
    if (strength) *strength = 0;
    if (particle) *particle = 0;
    if (count) *count = 0;
    if (scale) *scale = 1.0f;
    return 0;
}

int maa(int, int, int weapon) { return weapon < 1 ? 0 : 1; }
