// Aura weapons share the blow of melee (battle/combat/melee.cpp), where
// auraweapon and maa are defined.
#include "battle/combat/auraweapon.h"
