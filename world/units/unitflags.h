// The combined flag words of a unit. A unit's abilities come not only from
// its own record but from its nation's blessings, its rider's or master's
// gear and the items its commander wears; every rule that tests an ability
// bit asks these words, never the stored fields.
#pragma once

#include <cstdint>

#include "world/nations/bless.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// The words in full, from every source; the getters below answer a plain
// unit (no commander, no mount group, no unit effect, no blessings for its
// nation) from its record and leave every other unit to these.
uint64_t getunitflags_full(int unr);
uint64_t getunitflags2_full(int unr);
uint64_t getunitflags3_full(int unr);

// Nothing reaches the unit but its own record: no worn items, no group's
// gear and, for the first word, no blessing and no unit effect.
inline bool plainflags(const unitrec &r, int unr, bool effects)
{
    return r.cnr < 0 && r.master < 0 && (unr > highestunit || !nationblesses(r.owner)) &&
           (!effects || noeffects(r));
}

// First word: stored `flags`, blessing bits, a few unit effects, the mount
// group's item flags and, for a commander's unit, worn items' first words.
inline uint64_t getunitflags(int unr)
{
    if (unr >= 0 && unr < MAXUNITS && plainflags(unit[unr], unr, true)) return unit[unr].flags;
    return getunitflags_full(unr);
}
// Second word: stored `flags2`, second blessing word, mount group items and
// worn items' second words.
inline uint64_t getunitflags2(int unr)
{
    if (unr >= 0 && unr < MAXUNITS && plainflags(unit[unr], unr, false)) return unit[unr].flags2;
    return getunitflags2_full(unr);
}
// Third word: stored afflictions and conditions plus worn items' third words.
inline uint64_t getunitflags3(int unr)
{
    if (unr >= 0 && unr < MAXUNITS && unit[unr].cnr < 0) return unit[unr].affl;
    return getunitflags3_full(unr);
}
// The first two words without blessings and unit effect 580.
uint64_t getunitflags_raw(int unr);
uint64_t getunitflags2_raw(int unr);

// Bits of the combined words that the rules read by name.
constexpr uint64_t ufbit(int bit) { return uint64_t{1} << bit; }
enum uf1bit : int {
    uf1_blessed = 0, uf1_lucky = 1, uf1_airshield80 = 3, uf1_berserk = 8,
    uf1_nochillburn = 13, uf1_flying = 17, uf1_quickness = 18,
    uf1_sharpness = 19, uf1_astralweapon = 20, uf1_firemissiles = 23,
    uf1_prophet = 25, uf1_ethereal = 27, uf1_proudsteed = 29, uf1_unseen = 30,
    uf1_slashres = 36, uf1_bluntres = 37, uf1_pierceres = 38,
    uf1_liquidbody = 41, uf1_battlefury = 48, uf1_poisonmissiles = 50,
    uf1_shatterhammer = 51, uf1_float = 52, uf1_simulacrum = 53,
    uf1_airshield25 = 54,
};
enum uf2bit : int {
    uf2_twistfate = 0, uf2_invuln25 = 1, uf2_mossbody = 3, uf2_trample = 6,
    uf2_god = 10, uf2_chargebody = 14, uf2_nochill = 15, uf2_mistform = 16,
    uf2_twiceborn = 22, uf2_returning = 23, uf2_innersun = 26,
    uf2_phoenixpyre = 27, uf2_trueregen = 29, uf2_foolsluck1 = 32,
    uf2_foolsluck2 = 33, uf2_invuln15 = 34, uf2_bloodsurge = 38,
    uf2_tattoos = 39, uf2_invuln15b = 40, uf2_rebirth = 41, uf2_blurred = 42,
    uf2_displaced = 43, uf2_truesight = 46, uf2_rider = 47, uf2_mount = 48,
    uf2_squadskip49 = 49, uf2_squadskip50 = 50, uf2_righteouswrath = 54,
};
enum uf3bit : int {
    uf3_cursed = 1, uf3_starving = 2, uf3_plague = 3, uf3_stonecurse = 5,
    uf3_noact6 = 6, uf3_enraged = 7, uf3_decaying = 8, uf3_asleep = 10,
    uf3_bleeding = 13, uf3_noact14 = 14, uf3_noact16 = 16, uf3_noact17 = 17,
    uf3_halfspeed = 27, uf3_slowaction = 28, uf3_webbed = 29,
    uf3_flesheater = 33, uf3_confused = 34, uf3_slowed = 36,
    uf3_tainted = 39, uf3_rusty = 41, uf3_damagedweapon = 42,
    uf3_damagedarmor = 43, uf3_brokenarmor = 44, uf3_damagedhelmet = 45,
    uf3_brokenhelmet = 46, uf3_damagedshield = 47, uf3_brokenshield = 48,
    uf3_net = 50, uf3_noact53 = 53, uf3_geas = 54, uf3_calmed = 55,
};
