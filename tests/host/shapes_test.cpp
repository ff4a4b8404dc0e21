// Shapes by surroundings and the scheduling of the return of the dead: the
// home and foreign forms, water forms over land forms, damage carried into
// a new form; immortals that cannot return from below, the long road home,
// the immortals that wait for the new year; the holy who reincarnate.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/units/immortals.h"
#include "units/seasonshape.h"
#include "units/unitfx.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/battle/battlefield.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int NAT = 5;
constexpr int HOLYNAT = 95;

constexpr ukey K(int n) { return static_cast<ukey>(n); }
constexpr ukey WATER = K(246), LAND = K(245), FOREST = K(322), PLAIN = K(323), HOME = K(585),
               FOREIGN = K(584), SPRING = K(590), BATTLE = K(1133), WORLD = K(1134);

// Types 1..9 change into each other; the holy bodies keep their own rows.
constexpr int BASE = 1, T2 = 2, T3 = 3, T4 = 4, T5 = 5, T6 = 6, BIG = 7;
constexpr int PRIEST = 20;

class Shapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        debuglevel = 0;
        clearworld(1);
        // The nation plays: the host tells only nations in the game.
        kingdom[NAT].controller = 1;
        resetmonsters();
        for (int m = 1; m <= 9; m++) {
            monstats s;
            s.hp = m == BIG ? 20 : 10;
            fxcommon::basemon(m, ("Form" + std::to_string(m)).c_str(), s, 0);
        }
        monstats s;
        s.hp = 15;
        for (int m : {PRIEST, 13, 15, 1116, 1117, 1118, 1119, 1130, 1131, 1132, 1133, 1135, 1136, 3172})
            fxcommon::basemon(m, ("Body" + std::to_string(m)).c_str(), s, 0);
        setmonattr(PRIEST, K(304), 100);  // guru
        setmonend(3173);
        lastmonster = 3172;
        highestland = 8;
        for (int l = 1; l <= 8; l++) {
            land[l].owner = NAT;
            land[l].fortowner = NAT;
            landmap[l].terrain = 0;
        }
        plane[0].first = 1;
        plane[0].last = 6;
        plane[1].first = 7;
        plane[1].last = 8;
        plane[1].pflags = pf_underground;
        highestplane = 1;
        turn = 13;  // the second month of spring
        batland = -1;
    }
    static unitrec &unitat(int u, int mnr, int lnr, int home)
    {
        unitrec &r = fxcommon::baseunit(u, mnr, 10, lnr, NAT);
        fxcommon::unlinkunit(r);
        std::memset(r.effkey, 0, sizeof r.effkey);
        r.homelnr = static_cast<int16_t>(home);
        return r;
    }
    static int msgs(int nation, const char *needle)
    {
        int n = 0;
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && msg[m].player == nation && std::strstr(msg[m].text, needle)) n++;
        return n;
    }
};

TEST_F(Shapes, AtHomeNeverForeignAndHomeShapeLast)
{
    setmonattr(BASE, PLAIN, T2);
    setmonattr(T2, FOREIGN, T3);
    setmonattr(T2, HOME, T4);
    unitat(10, BASE, 2, 2);
    unitat(11, BASE, 3, 2);
    seasonshape(10);
    seasonshape(11);
    EXPECT_EQ(unit[10].mnr, T4);
    EXPECT_EQ(unit[11].mnr, T3);
    // A home form is taken after every other step, and nothing follows it.
    resetmonsters();
    SetUp();
    setmonattr(BASE, HOME, T2);
    setmonattr(T2, LAND, T3);
    setmonattr(T3, PLAIN, T5);
    unitat(10, BASE, 2, 2);
    seasonshape(10);
    EXPECT_EQ(unit[10].mnr, T2);
}

TEST_F(Shapes, WaterShapeSuppressesForestPlainAndForeign)
{
    landmap[4].terrain = tmask(tb_sea) | tmask(tb_forest);
    landmap[5].terrain = tmask(tb_sea);
    setmonattr(BASE, WATER, T2);
    setmonattr(T2, FOREST, T3);
    setmonattr(T2, PLAIN, T4);
    setmonattr(T2, FOREIGN, T5);
    unitat(10, BASE, 4, 2);
    unitat(11, BASE, 5, 2);
    // A water form of its own already: the land rules then hold.
    unitat(12, T2, 5, 2);
    updateshapes();
    EXPECT_EQ(unit[10].mnr, T2);
    EXPECT_EQ(unit[11].mnr, T2);
    EXPECT_EQ(unit[12].mnr, T4);
}

// Passing over the kinds that take no form leaves every unit as asking each
// one does: over units of kinds with and without forms, in and out of the
// sea, forest and home, dead and alive, some changing into kinds that change
// again.
TEST_F(Shapes, KindsWithoutFormsPassedOverAsEachUnitAsked)
{
    auto world = [this](unsigned seed, bool plain) {
        SetUp();
        landmap[2].terrain = tmask(tb_forest);
        landmap[4].terrain = tmask(tb_sea) | tmask(tb_forest);
        landmap[5].terrain = tmask(tb_sea);
        setmonattr(BASE, SPRING, T2);
        setmonattr(T2, WATER, T3);
        setmonattr(T2, FOREST, T4);
        setmonattr(T3, FOREIGN, T5);
        setmonattr(T4, HOME, BIG);
        setmonattr(T6, PLAIN, T5);
        uint32_t x = seed;
        auto pick = [&x](int n) {
            x = x * 1103515245u + 12345u;
            return int((x >> 16) % unsigned(n));
        };
        for (int u = 0; u < 300; u++) {
            unitrec &r = unitat(u, 1 + pick(9), 1 + pick(8), 1 + pick(8));
            r.hp = int16_t(pick(7) == 0 ? 0 : 1 + pick(10));
        }
        highestunit = 299;
        shapesplain = plain ? 1 : 0;
        updateshapes();
        shapesplain = 0;
        std::vector<int> out;
        for (int u = 0; u < 300; u++) {
            out.push_back(unit[u].mnr);
            out.push_back(unit[u].hp);
        }
        return out;
    };
    int changed = 0;
    for (unsigned seed = 1; seed <= 6; seed++) {
        const std::vector<int> plain = world(seed, true), passed = world(seed, false);
        EXPECT_EQ(passed, plain) << seed;
        for (size_t i = 0; i < plain.size(); i += 2) changed += plain[i] == BIG || plain[i] == T5 || plain[i] == T3;
    }
    EXPECT_GT(changed, 50) << "units took new forms";
}

TEST_F(Shapes, LandAndForestFormsAndTheirOrder)
{
    landmap[3].terrain = tmask(tb_forest);
    setmonattr(BASE, LAND, T2);
    setmonattr(T2, FOREST, T3);
    setmonattr(T2, PLAIN, T4);
    unitat(10, BASE, 3, 1);
    unitat(11, BASE, 2, 1);
    // Off the map (a waiting place) only season and dominion count.
    unitat(12, BASE, -6, 1);
    updateshapes();
    EXPECT_EQ(unit[10].mnr, T3);
    EXPECT_EQ(unit[11].mnr, T4);
    EXPECT_EQ(unit[12].mnr, BASE);
}

TEST_F(Shapes, TheSeasonAndTheBattle)
{
    setmonattr(BASE, SPRING, T2);
    setmonattr(T2, BATTLE, T3);
    setmonattr(T2, WORLD, T4);
    unitat(10, BASE, 2, 1);
    unitat(11, BASE, 3, 1);
    batland = 2;
    updateshapes();
    EXPECT_EQ(unit[10].mnr, T3);
    EXPECT_EQ(unit[11].mnr, T4);
    batland = -1;
    turn = 18;  // summer: no spring form to take
    unitat(12, BASE, 3, 1);
    seasonshape(12);
    EXPECT_EQ(unit[12].mnr, BASE);
}

TEST_F(Shapes, DamageStaysTakenAndTheDeadKeepTheirForm)
{
    setmonattr(BASE, PLAIN, BIG);
    setmonattr(T2, PLAIN, BASE);
    unitrec &a = unitat(10, BASE, 2, 1);
    a.hp = 6;
    unitrec &b = unitat(11, T2, 2, 1);
    b.hp = 10;
    unitrec &dead = unitat(12, BASE, 2, 1);
    dead.hp = 0;
    updateshapes();
    EXPECT_EQ(a.mnr, BIG);
    EXPECT_EQ(a.hp, 16);
    EXPECT_EQ(b.mnr, BASE);
    EXPECT_EQ(b.hp, 10);
    EXPECT_EQ(dead.mnr, BASE);
    // Hurt beyond the new form's strength, one hit point is left.
    setmonattr(BIG, PLAIN, T3);
    a.hp = 2;
    seasonshape(10);
    EXPECT_EQ(a.mnr, T3);
    EXPECT_EQ(a.hp, 1);
}

class Returns : public Shapes {
protected:
    static int fallen(int u, int cnr, const char *name)
    {
        unitat(u, BASE, PLACE_IMMORTALDEAD, 2);
        if (cnr >= 0) std::strcpy(fxcommon::basecom(cnr, u).name, name);
        return u;
    }
};

TEST_F(Returns, KilledBelowAwayFromHomeNeverReturns)
{
    fallen(10, 0, "Ysolde");
    fallen(11, -1, "");
    repositionimmortals(7);
    EXPECT_LE(unit[10].hp, 0);
    EXPECT_NE(unit[10].lnr, PLACE_IMMORTALDEAD);
    EXPECT_EQ(msgs(NAT, "Ysolde got killed on a plane from which he cannot revive."), 1);
    EXPECT_LE(unit[11].hp, 0);
    // Killed below in its own home, it reforms there.
    land[7].fortowner = NAT;
    unitat(12, BASE, PLACE_IMMORTALDEAD, 7);
    repositionimmortals(7);
    EXPECT_EQ(unit[12].lnr, PLACE_IMMORTALDEAD);
    EXPECT_EQ(getunitfx(12, ukey::reformturn), turn - 1 + 3);
}

TEST_F(Returns, TheRoadHomeAndTheNewYear)
{
    // Far from home (no road within reach): the distance counts as 24.
    fallen(10, -1, "");
    setmonattr(BASE, K(153), 2);
    repositionimmortals(3);
    EXPECT_EQ(getunitfx(10, ukey::reformturn), turn - 1 + 3 + 12);
    // Outside a battle the road is not counted.
    fallen(11, -1, "");
    repositionimmortals(-1);
    EXPECT_EQ(getunitfx(11, ukey::reformturn), turn - 1 + 3);
    // One who reforms at the start of the year, killed in its first month.
    resetmonsters();
    SetUp();
    setmonattr(BASE, K(665), 1);
    turn = 24;
    fallen(12, -1, "");
    repositionimmortals(3);
    EXPECT_EQ(getunitfx(12, ukey::reformturn), turn - 1 + 12);
    // Scheduled once: a second pass leaves the turn alone.
    turn = 25;
    repositionimmortals(3);
    EXPECT_EQ(getunitfx(12, ukey::reformturn), 24 - 1 + 12);
}

TEST_F(Returns, ASlayedSoulIsGone)
{
    fallen(10, 0, "Mereth");
    unit[10].affl |= uint64_t{1} << 49;
    repositionimmortals(-1);
    EXPECT_LE(unit[10].hp, 0);
    EXPECT_EQ(msgs(NAT, "Mereth got his soul slayed and will never come back to this world."), 1);
}

TEST_F(Returns, TheRebornWaitTheirTime)
{
    unitat(10, BASE, PLACE_RETURNING, 2);
    setmonattr(BASE, ukey::reformtime, 4);
    unitat(11, BASE, PLACE_DEATHRETURN, 2);
    repositionimmortals(-1);
    EXPECT_EQ(getunitfx(10, ukey::reformturn), turn - 1 + 4);
    EXPECT_EQ(getunitfx(11, ukey::reformturn), turn - 1 + 4);
}

TEST_F(Returns, MagesSentHomeStandInTheirCapital)
{
    kingdom[NAT].capital = 2;
    unitrec &m = unitat(10, BASE, PLACE_MAGEHOME, 2);
    m.hp = 3;
    comrec &c = fxcommon::basecom(0, 10);
    c.hostorder = 4;
    repositionimmortals(-1);
    EXPECT_EQ(m.lnr, 2);
    EXPECT_EQ(m.hp, 10);
    EXPECT_EQ(c.hostorder, 0);
    land[2].fortowner = 6;
    unitat(11, BASE, PLACE_MAGEHOME, 2);
    repositionimmortals(-1);
    EXPECT_LE(unit[11].hp, 0);
    EXPECT_NE(unit[11].lnr, 2);
}

TEST_F(Returns, AHolyManWhoseNationLostItsCapitalIsGone)
{
    kingdom[NAT].capital = -1;
    unitrec &p = unitat(10, PRIEST, PLACE_REINCARNATING, 2);
    p.xp = 90;
    std::strcpy(fxcommon::basecom(0, 10).name, "Brother Olm");
    for (int seed = 1; seed <= 20; seed++) {
        setgamernd(seed);
        unitat(10, PRIEST, PLACE_REINCARNATING, 2).xp = 90;
        std::strcpy(fxcommon::basecom(0, 10).name, "Brother Olm");
        repositionimmortals(-1);
        EXPECT_LE(unit[10].hp, 0) << seed;
    }
    EXPECT_EQ(msgs(NAT, "reincarnated"), 0);
}

// The new bodies by outcome, over many draws: a good life (kills) gives the
// rows of the first kind a quarter of the time, else those of the second.
TEST_F(Returns, ReincarnationBodiesFollowTheTable)
{
    for (int n : {NAT, HOLYNAT}) {
        kingdom[n].capital = 2;
        kingdom[n].nationnr = static_cast<int16_t>(n);
    }
    std::set<int> seen[3];
    int unchanged = 0;
    for (int seed = 1; seed <= 400; seed++) {
        setgamernd(seed);
        unitrec &a = unitat(10, PRIEST, PLACE_REINCARNATING, 2);
        a.owner = HOLYNAT;
        a.xp = 45;
        a.kills = 10;
        land[2].fortowner = HOLYNAT;
        fxcommon::basecom(0, 10).path[0] = 3;
        com[0].path[9] = 2;
        unitrec &b = unitat(11, PRIEST, PLACE_REINCARNATING, 3);
        b.xp = 45;
        b.kills = 10;
        fxcommon::basecom(1, 11);
        unitrec &c = unitat(12, PRIEST, PLACE_REINCARNATING, 3);
        c.xp = 45;
        c.kills = 10;
        land[3].fortowner = NAT;
        kingdom[NAT].capital = 3;
        repositionimmortals(-1);
        for (int i = 0; i < 3; i++) {
            ASSERT_GT(unit[10 + i].hp, 0) << seed;
            seen[i].insert(unit[10 + i].mnr);
        }
        EXPECT_EQ(com[0].path[0], 0) << seed;
        EXPECT_EQ(com[0].path[9], 2);
        EXPECT_EQ(unit[10].lnr, 2);
        EXPECT_EQ(unit[11].lnr, 3);
        unchanged += unit[12].mnr == PRIEST;
    }
    EXPECT_EQ(seen[0], (std::set<int>{3172, 13, 15}));
    EXPECT_EQ(seen[1], (std::set<int>{1119, 1135, 1136}));
    EXPECT_EQ(seen[2], (std::set<int>{1116, 1117, 1118, 1130, 1131, 1132, 1133}));
    EXPECT_EQ(unchanged, 0);
}

TEST_F(Returns, ReincarnationMessages)
{
    kingdom[NAT].capital = 3;
    land[3].fortowner = NAT;
    // Few kills: a lesser body or the same one, never dominion.
    setgamernd(7);
    unitrec &a = unitat(10, PRIEST, PLACE_REINCARNATING, 3);
    a.xp = 45;
    std::strcpy(fxcommon::basecom(0, 10).name, "Sister Ione");
    repositionimmortals(-1);
    ASSERT_GT(a.hp, 0);
    EXPECT_EQ(msgs(NAT, "The holy Sister Ione has died and reincarnated as "), 1);
    EXPECT_EQ(msgs(NAT, "Thus he has been given a second chance to serve "), 1);
    // Two plain holy units: one count message about the capital.
    for (int u : {20, 21}) unitat(u, PRIEST, PLACE_REINCARNATING, 3).xp = 45;
    repositionimmortals(-1);
    EXPECT_EQ(msgs(NAT, "2 holy units have died and reincarnated in new bodies."), 1);
    // The purest form: gone into the dominion.
    unitat(22, PRIEST, PLACE_REINCARNATING, 3).xp = 200;
    std::strcpy(fxcommon::basecom(1, 22).name, "Father Uld");
    repositionimmortals(-1);
    EXPECT_LE(unit[22].hp, 0);
    EXPECT_EQ(msgs(NAT, "The most holy Father Uld has died and reincarnated to the purest form possible."), 1);
}

}  // namespace
