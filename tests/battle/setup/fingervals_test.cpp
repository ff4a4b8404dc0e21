// The battle's fingerprint reads the getters' values of a unit in one go:
// what it reads must be what each getter answers alone, for every unit of
// mixed armies (missiles, mounts, casters, shields and armour, afflictions
// taken as the battle goes) and of the spearmen, over many seeds and at many
// moments of each battle.
#include <gtest/gtest.h>

#include <cstdio>

#include "battle/setup/aftermath.h"
#include "battle/setup/batstart.h"
#include "bench/battlefield_fix.h"
#include "startup/folders.h"
#include "tests/runtime/scratchdir.h"
#include "world/units/combatval.h"
#include "world/units/unitarmor.h"
#include "world/units/unitstrat.h"
#include "tests/battle/magic/choicebattles.h"

namespace {

class FingerVals : public ::testing::Test {
protected:
    scratchdir tmp;
    int savedlevel = 0;
    void SetUp() override
    {
        savedlevel = debuglevel;
        std::snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        seamunfix();
    }
};

struct tally {
    int units = 0;    // units compared
    int wounded = 0;  // of them with a wound counter
    int morale = 0;   // with the morale compared too
};

// Every living unit's values read together against the getters one by one.
// Every fifth unit is given a wound counter for the comparison (nothing in
// these battles raises one), as wounds cost attack and defence a share of
// the maximum hit points.
void compareall(tally &t)
{
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        if (unit[i].hp <= 0) continue;
        const bool withmorale = i % 3 == 0;
        const int8_t keptwound = unit[i].batwound;
        if (i % 5 == 0) unit[i].batwound = static_cast<int8_t>(1 + (i + batticks / 10) % 60);
        const fingervals f = getfingervals(i, withmorale);
        SCOPED_TRACE(testing::Message() << "unit " << i << " tick " << batticks);
        EXPECT_EQ(f.maxhp, getmaxhp(i));
        EXPECT_EQ(f.att, getatt(i));
        EXPECT_EQ(f.def, getdef(i, 2));
        EXPECT_EQ(f.str, getstr(i));
        EXPECT_EQ(f.prec, getprec(i));
        EXPECT_EQ(f.mr, getmr(i));
        EXPECT_EQ(f.size, getsize(i));
        EXPECT_EQ(f.undying, getundying(i));
        EXPECT_EQ(f.prot, getprot(i, 0));
        EXPECT_EQ(f.morale, withmorale ? getmorale(i) : 0);
        t.units++;
        if (static_cast<int8_t>(unit[i].batwound) > 0) t.wounded++;
        if (withmorale) t.morale++;
        unit[i].batwound = keptwound;
    }
}

// The battle fought tick by tick from its set-up, compared every 200 calls.
void fightcomparing(tally &t)
{
    using namespace benchfield;
    initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
    setupbtl(LAND, DEF, ATT);
    batticks = 0;
    compareall(t);
    for (int call = 1; call <= 3000; call++) {
        const int w = TickBattle(10);
        if (call % 200 == 0 || w != -1) compareall(t);
        if (w != -1) break;
    }
    cleanupbattle();
}

TEST_F(FingerVals, MixedArmiesReadTogetherAsTheGettersAlone)
{
    tally t;
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(testing::Message() << "seed " << 1000 + 7 * k);
        benchfield::mixed(40, 1000 + 7 * k);
        fightcomparing(t);
    }
    EXPECT_GT(t.units, 2000);
    EXPECT_GT(t.wounded, 400);
    EXPECT_GT(t.morale, 500);
}

TEST_F(FingerVals, SpearmenReadTogetherAsTheGettersAlone)
{
    benchfield::gamedata();
    tally t;
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(testing::Message() << "seed " << 1000 + 7 * k);
        benchfield::spearmen(30, 1000 + 7 * k);
        fightcomparing(t);
    }
    EXPECT_GT(t.units, 1000);
}

// A unit no longer alive answers what the getters answer for it.
TEST_F(FingerVals, AFallenUnitAnswersAsTheGetters)
{
    benchfield::mixed(10, 1000);
    int u = -1;
    for (int i = 0; i <= highestunit && u < 0; i++)
        if (unit[i].hp > 0) u = i;
    ASSERT_GE(u, 0);
    unit[u].hp = 0;
    const fingervals f = getfingervals(u, true);
    EXPECT_EQ(f.maxhp, getmaxhp(u));
    EXPECT_EQ(f.att, getatt(u));
    EXPECT_EQ(f.def, getdef(u, 2));
    EXPECT_EQ(f.undying, getundying(u));
    EXPECT_EQ(f.prot, getprot(u, 0));
    EXPECT_EQ(f.morale, getmorale(u));
}

// Whole battles with the fingerprint's values read together are the
// battles with each value asked of its getter alone: every stored checksum,
// the rounds, the winner and the closing checksum, over mixed armies, the
// spearmen and arena battles of random armies.
class FingerRoad : public choicebattles::roadtest {
protected:
    FingerRoad() : roadtest(fingermode) {}
};

TEST_F(FingerRoad, MixedBattlesAreThePlainOnes) { choicebattles::mixedareplain(fingermode); }

TEST_F(FingerRoad, ArenaBattlesAreThePlainOnes) { choicebattles::arenaisplain(fingermode); }

TEST_F(FingerRoad, SpearmenBattlesAreThePlainOnes) { choicebattles::spearmenareplain(fingermode); }

}  // namespace
