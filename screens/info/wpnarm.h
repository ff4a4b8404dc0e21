// The weapon and armour boxes: a weapon's or an armour's statistics in a
// box of their own or as a section of another box (the magic item box), the
// damage kinds and notes that the spell card shares, and the weapons and
// armour table at the foot of the unit statistics box.
#pragma once

#include <cstdint>

// Click ids of the table's rows: a weapon row answers WPNCLICK + weapon
// (1000..4999), an armour row ARMCLICK + armour (5000..6999), so that no
// weapon number reaches the armour range.
constexpr int WPNCLICK = 1000;
constexpr int ARMCLICK = 5000;
constexpr int ARMCLICKEND = ARMCLICK + 2000;

// The "Weapon Stats" box: the weapon and each weapon of its chain of
// secondary weapons, each headed by its own name; until "Exit".
void weaponstatbox(int wnr);
// The same box built once without waiting (pictures).
void weaponstatbuild(int wnr);
// One weapon's section in the box being built. place: its place in the
// chain (0 the weapon struck); dancing: strikes of a dancing weapon, 0 none.
// A negative weapon number ends the program.
void swb(int wnr, int place, const char *heading, int dancing);
// The "Armor Stats" box and the armour's section in the box being built;
// nothing for a negative armour.
void armorstatbox(int anr);
void armorstats(int anr, const char *heading);
// The damage kind icons and the damage value on the current line; every
// item answers id.
void dmgtypetext(int id, int effect, int64_t dmg, uint64_t flags);
// The notes on how a weapon's (or a spell's, weapon 0) hit works, one line
// each.
void weaponfxtext(int effect, uint64_t flags, uint64_t flags2, int snr, int wnr);
// The unit's weapons and armour, ten rows, in a framed part of the box.
void wpnarmtable(int mnr, int unr, float width);
