// Small rules that many magic and battle rules share: which effect numbers
// deal damage, which rituals count as attacks, how long a battle spell takes
// to cast, whether a spell comes from the caster's items, and how a blood
// bond spreads damage.
#pragma once

#include <cstdint>

#include "magic/casttime.h"  // spellcasttime

// The effect of a spell number, or an effect number itself: effects that
// deal no damage (their value is a mask, a code or a key).
int nodamageeffect(int effect);
// Effects whose value is plain damage rolled against protection.
int isdamageeffect(int effect);
// Rituals that count as an attack on the target's nation.
int ishostileritual(int snr);
// Rituals that strike a province from afar.
int isstrikeritual(int snr);
// Rituals that act on the whole world.
int isworldritual(int snr);

// 1 when the spell is among the first 50 battle spells the commander's items
// give him.
int hasitemspell(int cnr, int snr);
// Spreads damage dealt at (x, y) over the nation's blood-bonded units within
// range; the number of units that shared it.
int bloodbond(int nation, int unr, int x, int y, int range, int damage);
