// The strategic values of a unit: hiding, upkeep, regeneration, ageing,
// castle, siege and patrol shares, food, picture, spell penetration and
// formation fighting. Every one is recomputed from the world on each call.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// Stealth; 0 or less means the unit cannot sneak. A negative unit stops
// the program ("gs: bad unr").
int getstealth(int unr);
// The price the unit's gold upkeep is taken from, >= 0.
int getupkeep(int unr);
// The same with the unit's base cost (gmcround of its type, as a commander
// or not, in its province) already found: a walk over many units of few
// kinds asks each kind's cost once.
int getupkeep_with(int unr, int base);
// Undying hit points added to the maximum, >= 0.
int getundying(int unr);
// The same from what the caller has already looked up: whether the unit is
// blessed and its value of the undying key.
int undying_with(int unr, bool blessed, int64_t undying);
// Hit points regained per regeneration step, >= 0.
int regenhp(int unr);
// Ageing in percent of normal, >= 0.
int getagingrate(int unr);
// The age at which the unit starts to suffer old age.
int getunitmaxage(int unr);
// The monster flag word with the bits the unit's attributes grant.
uint64_t getmonflags2(int unr);
// The survival attributes that grant those bits, in the order getmonflags2
// asks them; the combat values gather them with their own keys and take
// the same word from the values (of all six keys, in this order).
inline constexpr ukey survivalkeys[6] = {ukey::mountainsurvival, ukey::swampsurvival, ukey::forestsurvival,
                                         ukey::wastesurvival,    ukey::snowsurvival,  ukey::swimsurvival};
uint64_t monflags2_with(int unr, const int64_t *v);
// The unit's share of a castle's defence, >= 1.
int castledefvalue(int unr);
// The unit's siege strength, >= 1.
int siegevalue(int unr);
// Patrol strength of the unit or its mount group.
int getpatrolvalue(int unr);
// Supply the unit eats per turn; negative when it adds supply.
int us(int unr);
// Sprite number of the picture the unit shows.
int getshapeform(int unr);
// Magic penetration of a spell of the level in the path.
int spellpen(int unr, int path, int level);
// Formation fighting value.
int getformationfighter(int unr);
// The formation value a unit with that listed value and those stored flags
// fights with: a positive one only while the unit keeps its formation.
inline int formationvalue(int listed, uint64_t flags)
{
    if (listed < 1) return listed;
    return (flags & (uint64_t{1} << 8)) ? 0 : listed;
}
// The unit's owner; -1 outside 0..highestunit.
int getunitnation(int unr);
