// What the hit resolver hands to the effect step: the state of one hit after
// its rolls. Only the hit resolver and the effects by number use it.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

struct hitstate {
    int attacker;
    int victim;
    int64_t value;     // the amount the caller gave (an effect's value)
    int64_t amount;    // working amount after immunities and rolls; -999 or less: negated
    int64_t dmg;       // damage after protection
    int effect;
    uint64_t spec;
    uint64_t xspec;
    int path;
    int loc;           // hit location, 0 none
    int bx, by;        // victim's battle square, -1 unknown
    int deathcurse;
    int64_t spellvalue;  // the caster's current spell value taken at entry
};

// Applies the hit by its effect number; the hit's result.
int applyhiteffect(hitstate &h);

// Attribute keys the hit rules ask for that have no common name.
namespace hk {
constexpr ukey k(int n) { return static_cast<ukey>(n); }
constexpr ukey petrifyres = k(138);
constexpr ukey fatiguedodge = k(255);
constexpr ukey afflbonus = k(301);
constexpr ukey deathcurse = k(413);
constexpr ukey deathbanish = k(434);
constexpr ukey raiseonkill = k(514);
constexpr ukey raiseshape = k(515);
constexpr ukey bloodbond = k(555);
constexpr ukey reinforced = k(557);   // armour list: a sturdier shield
constexpr ukey afflres = k(577);
constexpr ukey stunimmune = k(638);
constexpr ukey ironvul = k(689);
constexpr ukey saltvul = k(698);
constexpr ukey undreaming = k(1088);
constexpr ukey objtype = k(1138);
// Unit effects the effects write.
constexpr ukey paralysis = k(186);
constexpr ukey stun = k(578);
constexpr ukey petrified = k(580);
constexpr ukey eyeslost = k(802);
constexpr ukey weakness = k(1058);
constexpr ukey mirrorimages = k(1096);
}  // namespace hk
