// A small battle for the hit tests: a field in province 5 with an attacker
// and a victim of plain fixture types standing on it.
#pragma once

#include <gtest/gtest.h>

#include "world/battle/battlefield.h"
#include "battle/magic/hitunit.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/world/fixture_common.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace hitfix {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

constexpr int MON_MAN = 30;      // size 2, strength 10, morale 10, mr 10
constexpr int MON_UNDEAD = 31;
constexpr int MON_DEMON = 32;
constexpr int MON_MINDLESS = 33; // fixed morale
constexpr int MON_GIANT = 34;    // size 6
constexpr int MON_FLYER = 35;
constexpr int MON_STATUE = 36;   // inanimate
constexpr int MON_FISH = 37;     // aquatic
constexpr int MON_BEAST = 38;    // animal
constexpr int MON_HOLY = 39;     // sacred
constexpr int MON_MAGE = 40;     // magic resistance 99
constexpr int MON_ICE = 41;      // cold resistance 5
constexpr int MON_SALAMANDER = 42;  // fire resistance 5
constexpr int MON_TINDER = 43;   // fire resistance -5
constexpr int MON_HORSE = 44;
constexpr int MON_PHANTOM = 45;  // an illusion
constexpr int MON_SLUG = 46;     // salt vulnerability 3

constexpr int ATT = 1, VIC = 2, OTHER = 3;
constexpr int NATION_A = 10, NATION_B = 11;

inline void mon(int mnr, const char *name, uint64_t flags = 0, int size = 2, int mr = 10, int mor = 10)
{
    monstats s;
    s.hp = 30;
    s.size = size;
    s.mr = mr;
    s.mor = mor;
    s.str = 10;
    fxcommon::basemon(mnr, name, s, flags);
}

class HitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bffix::field(20, 20);
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        mon(MON_MAN, "Man");
        mon(MON_UNDEAD, "Ghost", mf_undead);
        mon(MON_DEMON, "Fiend", mf_demon);
        mon(MON_MINDLESS, "Husk", 0, 2, 10, 50);
        mon(MON_GIANT, "Giant", 0, 6);
        mon(MON_FLYER, "Bird", mf_flying);
        mon(MON_STATUE, "Statue", mf_inanimate);
        mon(MON_FISH, "Fish", mf_aquatic);
        mon(MON_BEAST, "Beast", mf_animal);
        mon(MON_HOLY, "Priest", mf_holy);
        mon(MON_MAGE, "Mage", 0, 2, 99);
        mon(MON_ICE, "Ice", 0);
        setmonattr(MON_ICE, ukey::coldres, 5);
        mon(MON_SALAMANDER, "Salamander");
        setmonattr(MON_SALAMANDER, ukey::fireres, 5);
        mon(MON_TINDER, "Tinder");
        setmonattr(MON_TINDER, ukey::fireres, -5);
        mon(MON_HORSE, "Horse", 0, 3);
        mon(MON_PHANTOM, "Phantom", mf_illusion);
        mon(MON_SLUG, "Slug");
        setmonattr(MON_SLUG, static_cast<ukey>(698), 3);
        unit_(ATT, MON_MAN, NATION_A, 3, 3);
        unit_(VIC, MON_MAN, NATION_B, 4, 3);
        setgamernd(4711);
    }

    static int unit_(int unr, int mnr, int nation, int x, int y)
    {
        bffix::mkunit(unr, mnr, nation);
        unit[unr].hp = 30;
        bffix::put(unr, x, y);
        return unr;
    }
    // A fresh victim of the type standing where the victim stands.
    static void victim(int mnr, int nation)
    {
        bffix::mkunit(VIC, mnr, nation);
        unit[VIC].hp = 30;
        unit[VIC].batx = 4;
        unit[VIC].baty = 3;
    }
};

}  // namespace hitfix
