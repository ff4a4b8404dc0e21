// Small fixture rows for the attribute engine, commander links, item slots
// and magic site tests: creature types, items, units and commanders built
// from them, all in low row numbers that each test clears again.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "world/battle/battlefield.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

#include "fixture_common.h"

namespace afx {

constexpr int mon_man = 310;     // plain humanoid
constexpr int mon_rider = 311;   // mounted humanoid
constexpr int mon_beast = 312;   // takes no items
constexpr int mon_horse = 313;
constexpr int prov_a = 12;
constexpr int prov_b = 13;
constexpr int nat_a = 6;
constexpr int nat_b = 7;

using kv = fxcommon::ukv;

inline void mkmon(int mnr, uint64_t flags = 0, std::initializer_list<kv> attrs = {})
{
    fxcommon::basemon(mnr, "Fixture", monstats{}, flags);
    for (kv a : attrs) addmonattr(mnr, a.key, a.value);
}

inline void mkitem(int inr, int type, std::initializer_list<kv> attrs = {})
{
    fxcommon::attritem(inr, type, attrs);
}

// A living unit of the type owned by the nation, standing in lnr.
inline int mkunit(int unr, int mnr, int owner = nat_a, int lnr = prov_a)
{
    fxcommon::baseunit(unr, mnr, 10, lnr, owner);
    return unr;
}

// Makes the unit a commander in slot cnr.
inline int mkcom(int cnr, int unr)
{
    comrec &c = fxcommon::basecom(cnr, unr);
    std::memset(c.itemflag, 0, sizeof c.itemflag);
    std::memset(c.path, 0, sizeof c.path);
    return cnr;
}

inline void seteffect(int unr, int slot, ukey key, int64_t value)
{
    unit[unr].effkey[slot] = int16_t(keynr(key));
    unit[unr].effval[slot] = value;
}

class AttrFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { clearworld(1); }

    void SetUp() override
    {
        fxcommon::clearfixturerows(400, 64);
        provattrcache(0);
        mkmon(mon_man);
        mkmon(mon_rider, mf_mounted);
        mkmon(mon_beast, mf_noitem);
        mkmon(mon_horse);
        monster[mon_horse].shape = shape_quadruped;
        for (int i = 60; i < 100; i++) clearitem(i);
    }
};

}  // namespace afx
