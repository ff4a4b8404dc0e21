// Small helpers shared by the tests that walk the rules across topics:
// unit effects, worn items, enchantments and province weather set by hand on
// top of the topic fixtures.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "world/tables/item.h"
#include "world/tables/attrkeys.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

namespace xfx {

// Puts a unit effect (lost eyes, lost arms, zero-defence charms ...) into the
// first free effect slot of the unit.
inline void addeffect(int unr, ukey key, int64_t value)
{
    unitrec &u = unit[unr];
    for (int i = 0; i < UNITEFFECTS; i++) {
        if (u.effkey[i] == 0 || u.effkey[i] == keynr(key)) {
            u.effkey[i] = int16_t(keynr(key));
            u.effval[i] = value;
            return;
        }
    }
}

// An item row of the type with the attributes, worn in the commander's slot.
struct kv {
    ukey key;
    int64_t value;
};

inline void wear(int cnr, int slot, int inr, int type, std::initializer_list<kv> attrs)
{
    clearitem(inr);
    setitemname(inr, "Charm of the test");
    setitemtype(inr, type, 1);
    for (kv a : attrs)
        additemattr(inr, a.key, a.value);
    com[cnr].itemslot[slot] = int16_t(inr);
}

// An enchantment in force in one province (or the world with target -1).
inline void castench(int slot, int enchnr, int target, int nation = -1)
{
    enchrec &e = ench[slot];
    e = enchrec{};
    e.enchnr = int16_t(enchnr);
    e.target = int16_t(target);
    e.castnation = int16_t(nation);
    e.known = target == -1 ? 1 : 0;  // a world enchantment has might
    if (slot > highestench)
        highestench = slot;
}

// Sets the stored cold scale of a province and lets the scale cache see it.
inline void setcold(int lnr, int value)
{
    land[lnr].scale[sc_cold] = int8_t(value);
    clearscalecache(lnr);
}

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

}  // namespace xfx
