// Units that act on other units than the one acting: swallowing and
// digestion, the blood slaves of a mage, and the god's blessing in battle.
#pragma once

// Swallowing modes: the effect number of the hit, or the trampling swallower.
constexpr int SWALLOW_TRAMPLE = 120;
constexpr int SWALLOW_HOLD = 121;
constexpr int SWALLOW_AWAY = 143;

// The victim is taken into the swallower (or out of the battle for good
// with SWALLOW_AWAY).
void swallow(int swallower, int victim, int mode);
// The unit was put inside another (its square is now -2): freeing a
// swallower's hold looks for it. Every writer of square -2 says so.
void notecarried(int unr);
// The start of a battle put every unit of the table back off the field: the
// carried units noted so far are forgotten, but for those still carried.
void keepcarried();
// Frees what the swallower holds, or lets it die once the battle is decided.
void releaseswallowed(int swallower);
// One round of digestion for a unit held inside another.
void swalloweffect(int unr);
// Sacrifices up to count blood slaves of the commander; the number slain.
int killslaves(int cnr, int count);
// Spreads up to amount damage over the commander's blood slaves; the damage
// they took.
int damageslaves(int cnr, int amount);
// The god's blessing for a unit in battle.
void blessunit(int unr);
