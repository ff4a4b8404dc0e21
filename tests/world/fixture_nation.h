// Small fixture rows for the nation, commander-magic, strategic-value and
// province-scale tests: a few creature types, items, provinces and nations
// in row numbers no other fixture uses, cleared again before every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "world/battle/battlefield.h"
#include "world/tables/item.h"
#include "world/provinces/plane.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

#include "fixture_common.h"

namespace nfx {

// Builds a small world straight in the global tables for gtest suites. Free helpers fill the rows
// of monsters, items, units, commanders, provinces, nations and enchantments, and NationFixture
// calls them before a test to lay out thirty provinces, three playing nations and a few types and
// items. Rows refer to each other by number, so mkmage makes the unit before the commander that
// points at it. Nothing is torn down; the next SetUp lays the rows out afresh.
constexpr int mon_mage = 330;
constexpr int mon_leader = 331;
constexpr int mon_beast = 332;
constexpr int item_fire = 90;    // Fire +1
constexpr int item_water = 91;   // Water +1, three kinds for the memory
constexpr int item_water2 = 92;
constexpr int item_water3 = 93;
constexpr int item_all = 94;     // every path but Holy +1
constexpr int item_research = 95;  // fixed research 4
constexpr int prov_plain = 21;
constexpr int prov_cave = 22;
constexpr int prov_sea = 23;
constexpr int prov_deep = 24;
constexpr int prov_void = 25;
constexpr int prov_other = 26;
constexpr int nat_a = 8;
constexpr int nat_b = 9;
constexpr int nat_c = 10;

using fxcommon::ukv;

inline void mkmon(int mnr, uint64_t flags = 0, uint32_t flags2 = 0, std::initializer_list<ukv> attrs = {})
{
    fxcommon::basemon(mnr, "Fixture", monstats{}, flags);
    monster[mnr].flags2 = flags2;
    for (ukv a : attrs) addmonattr(mnr, a.key, a.value);
}

inline void mkitem(int inr, std::initializer_list<ukv> attrs)
{
    fxcommon::attritem(inr, it_misc, attrs);
}

inline int mkunit(int unr, int mnr, int owner = nat_a, int lnr = prov_plain)
{
    fxcommon::baseunit(unr, mnr, 10, lnr, owner).homelnr = int16_t(lnr);
    return unr;
}

inline int mkcom(int cnr, int unr)
{
    comrec &c = fxcommon::basecom(cnr, unr);
    std::memset(c.path, 0, sizeof c.path);
    return cnr;
}

// A commander of the type standing in lnr with the stored path levels.
inline int mkmage(int cnr, int mnr, std::initializer_list<int> paths = {}, int lnr = prov_plain)
{
    // The unit's number is the commander's plus 100: mkmage(3, mon_mage, {2, 1}) makes unit 103,
    // then sets path[0] to 2 and path[1] to 1, the rest staying at the zero mkcom wrote. A test's
    // own units must keep off those numbers.
    const int unr = mkunit(100 + cnr, mnr, nat_a, lnr);
    mkcom(cnr, unr);
    int p = 0;
    for (int v : paths) com[cnr].path[p++] = uint8_t(v);
    return cnr;
}

inline void mkland(int lnr, std::initializer_list<int> bits)
{
    clearland(lnr);
    for (int b : bits) landmap[lnr].terrain |= tmask(b);
    // The terrain has just changed, so scales cached for the old province must go.
    clearscalecache(lnr);
}

// Appends to a list that ends at the first zero key: on an emptied row the first call fills entry
// 0 and puts the end mark in entry 1. A key given twice makes two entries; the old value is not
// replaced.
inline void nationattr(int nat, nkey key, int64_t value)
{
    nationrec &r = nation[nat];
    int i = 0;
    while (i < NATIONATTRS - 1 && r.attrkey[i] != 0) i++;
    r.attrkey[i] = keynr(key);
    r.attrval[i] = value;
    r.attrkey[i + 1] = 0;
}

// Wipes the whole nation row, attributes included, so nationattr must come after it. playnation(9,
// 8) puts nation 9 on nation 8's team.
inline void playnation(int nat, int leader = -1)
{
    std::memset(&nation[nat], 0, sizeof(nationrec));
    nation[nat].era = 1;
    kingdom[nat].controller = 1;
    kingdom[nat].nationnr = int16_t(leader < 0 ? nat : leader);
    kingdom[nat].capital = -1;
    dominion[nat].attrkey[0] = 0;
}

inline int putench(int slot, int enchnr, int target, int power = 0, int nation = -1)
{
    enchrec &e = ench[slot];
    e = enchrec{};
    e.enchnr = int16_t(enchnr);
    e.target = int16_t(target);
    e.power = int16_t(power);
    e.castnation = int16_t(nation);
    e.known = target == -1 ? 1 : 0;  // a world enchantment has might
    if (slot > highestench) highestench = slot;
    return slot;
}

class NationFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { clearworld(1); }

    void SetUp() override
    {
        fxcommon::clearfixturerows(400, 64);
        battlefield.battletime = 0;
        battlefield.battlelight = 0;
        provattrcache(0);
        turn = 0;
        highestland = 30;
        for (int l = 1; l <= 30; l++) mkland(l, {});
        mkland(prov_cave, {tb_cave});
        mkland(prov_sea, {tb_sea});
        mkland(prov_deep, {tb_sea, tb_deepsea});
        mkland(prov_void, {tb_void});
        // Nations 5 to 15 get a fresh row with controller 0; the calls below then bring 8, 9 and
        // 10 into play, so they must follow the loop.
        for (int n = 5; n < 16; n++) {
            playnation(n);
            kingdom[n].controller = 0;
        }
        playnation(nat_a);
        playnation(nat_b);
        playnation(nat_c);
        mkmon(mon_mage);
        mkmon(mon_leader);
        mkmon(mon_beast, mf_animal);
        mkitem(item_fire, {{ukey::boostfire, 1}});
        mkitem(item_water, {{ukey::boostwater, 1}});
        mkitem(item_water2, {{ukey::boostwater, 1}});
        mkitem(item_water3, {{ukey::boostwater, 1}});
        mkitem(item_all, {{ukey::boostall, 1}});
        mkitem(item_research, {{ukey::fixedresearch, 4}});
    }
};

}  // namespace nfx
