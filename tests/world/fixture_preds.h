// Small fixture rows for the tests of unit predicates, flag words, hit
// locations, ages, shapes and squads: creature types built by helpers, units
// and commanders placed on two provinces, and worn items with flag words.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "world/battle/battlefield.h"
#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/armies/squad.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

#include "fixture_common.h"

namespace pfx {

// Rows the fixtures use; clear of the rows the combat fixtures take.
constexpr int mon_man = 320;      // plain humanoid, hp 10, size 2
constexpr int mon_ghoul = 321;    // undead
constexpr int mon_imp = 322;      // demon
constexpr int mon_horse = 323;    // quadruped mount
constexpr int mon_snake = 324;    // head only
constexpr int mon_giant = 325;    // size 6, legs arms head
constexpr int mon_statue = 326;   // inanimate, fixed morale
constexpr int mon_leader = 327;   // good leader
constexpr int mon_poorlead = 328; // poor leader
constexpr int mon_tree = 329;     // immobile
constexpr int mon_spare = 330;    // 330..349 free for a test's own rows
constexpr int item_ring = 60;
constexpr int item_cloak = 61;
constexpr int prov_land = 12;
constexpr int prov_sea = 13;
constexpr int prov_forest = 14;
constexpr int nat_a = 5;
constexpr int nat_b = 6;

inline void mkmon(int mnr, const char *name, uint64_t flags = 0, int hp = 10, int size = 2)
{
    monstats s;
    s.hp = hp;
    s.size = size;
    fxcommon::basemon(mnr, name, s, flags);
    if (mnr > lastmonster)
        lastmonster = mnr;
}

// A living unit of the type, owned by nat, standing in lnr.
inline int mkunit(int unr, int mnr, int lnr = prov_land, int nat = nat_a)
{
    unitrec &u = fxcommon::baseunit(unr, mnr, monster[mnr].hp > 0 ? monster[mnr].hp : 1, lnr, nat);
    u.homelnr = static_cast<int16_t>(lnr);
    fxcommon::unlinkunit(u);
    return unr;
}

inline int mkcom(int cnr, int unr)
{
    comrec &c = fxcommon::basecom(cnr, unr);
    for (int32_t &k : c.squad)
        k = -1;
    // Battle set-up of the squads: no guards, box formations.
    std::memset(c.batorder, 0, sizeof c.batorder);
    std::memset(c.battarget, 0, sizeof c.battarget);
    std::memset(c.squadflag, 0, sizeof c.squadflag);
    std::memset(c.path, 0, sizeof c.path);
    c.hostorder = 0;
    return cnr;
}

// A plain unit joins squad slot of the commander with key.
inline void joinsquad(int unr, int cnr, int slot, int key)
{
    com[cnr].squad[slot] = key;
    unit[unr].squad = key;
}

inline void seteffect(int unr, ukey key, int64_t value)
{
    unitrec &u = unit[unr];
    for (int i = 0; i < UNITEFFECTS; i++)
        if (u.effkey[i] == 0 || u.effkey[i] == keynr(key)) {
            u.effkey[i] = static_cast<int16_t>(keynr(key));
            u.effval[i] = value;
            return;
        }
}

inline void mkitem(int inr, uint64_t f1, uint64_t f2, uint64_t f3)
{
    fxcommon::baseitem(inr);
    itemrow(inr).flags = f1;
    itemrow(inr).flags2 = f2;
    itemrow(inr).affl = f3;
}

using fxcommon::mkgroup;

// Dominion of nat in lnr at strength str.
inline void setdominion(int lnr, int nat, int str)
{
    land[lnr].domnation = static_cast<int16_t>(nat);
    land[lnr].domstr = static_cast<int8_t>(str);
}

class PredFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { clearworld(1); }

    void SetUp() override
    {
        fxcommon::clearfixturerows(2000, 64);
        battlefield.nofly = 0;
        highestland = 20;
        for (int l : {prov_land, prov_sea, prov_forest}) {
            landmap[l].terrain = 0;
            land[l].domstr = 0;
            land[l].domnation = -1;
        }
        landmap[prov_sea].terrain = tmask(tb_sea);
        landmap[prov_forest].terrain = tmask(tb_forest);
        for (int n : {nat_a, nat_b})
            kingdom[n].nationnr = static_cast<int16_t>(n);
        resetmonpaths();
        clearsquadcache();
        clearsquadmorale();
        squadmoraleon = 0;
        armysupplycache(0);

        mkmon(mon_man, "Spearman");
        mkmon(mon_ghoul, "Ghoul", mf_undead);
        mkmon(mon_imp, "Imp", mf_demon);
        mkmon(mon_horse, "Horse", mf_animal, 20, 3);
        monster[mon_horse].shape = shape_quadruped;
        mkmon(mon_snake, "Snake", mf_animal, 8, 2);
        monster[mon_snake].shape = shape_snake;
        mkmon(mon_giant, "Giant", 0, 40, 6);
        mkmon(mon_statue, "Statue", mf_inanimate);
        monster[mon_statue].mor = 50;
        mkmon(mon_leader, "Captain");
        monster[mon_leader].flags2 = m2_goodleader;
        mkmon(mon_poorlead, "Sergeant");
        monster[mon_poorlead].flags2 = m2_poorleader;
        mkmon(mon_tree, "Tree", mf_immobile);
        mkitem(item_ring, 0, 0, 0);
        mkitem(item_cloak, 0, 0, 0);
    }
};

}  // namespace pfx
