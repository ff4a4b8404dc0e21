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
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"
#include "world/units/unitarmor.h"
#include "world/units/unitflags.h"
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

// The getters' values of a unit, each asked alone.
fingervals alone(int u, bool morale)
{
    const int kept = fingermode;
    fingermode = -1;
    const fingervals f = getfingervals(u, morale);
    fingermode = kept;
    return f;
}

// Within one pass a troop is answered from another of its type whose record
// reads alike, and from nobody whose record differs in anything the getters
// read: each row changes one such field of the second troop, which must then
// read as the getters answer it, and differently from the first.
TEST_F(FingerVals, APassSharesOnlyRecordsThatReadAlike)
{
    benchfield::mixed(20, 1000);
    initbtl(benchfield::LAND, benchfield::DEF, benchfield::ATT, 0, 0, 0, -1);
    setupbtl(benchfield::LAND, benchfield::DEF, benchfield::ATT);
    // Two troops of one squad, alike before any change.
    int a = -1, b = -1;
    for (int i = 0; i <= highestunit && b < 0; i++) {
        if (unit[i].hp <= 0 || unit[i].cnr >= 0 || unit[i].master != -1 || unit[i].squad < 0) continue;
        if (a < 0) a = i;
        else if (unit[i].mnr == unit[a].mnr && unit[i].owner == unit[a].owner && unit[i].squad == unit[a].squad &&
                 unit[i].xp == unit[a].xp && unit[i].age == unit[a].age && unit[i].homelnr == unit[a].homelnr)
            b = i;
    }
    ASSERT_GE(b, 0);
    {
        const int64_t hits = fingerhits;
        const fingerpass pass;
        const fingervals fa = getfingervals(a, true);
        EXPECT_EQ(getfingervals(b, true), fa);
        EXPECT_EQ(fingerhits, hits + 1) << "the second troop is the first's answer";
        EXPECT_EQ(getfingervals(b, false), alone(b, false)) << "asked without morale it is read anew";
    }
    struct change {
        const char *what;
        void (*apply)(unitrec &);
    };
    const change rows[] = {
        {"veteran", [](unitrec &u) { u.xp = 450; }},
        {"routing", [](unitrec &u) { u.order = 3; }},
        {"fleeing", [](unitrec &u) { u.order = 5; }},
        {"harassed", [](unitrec &u) { u.harassment = 700; }},
        {"hit points lost for good", [](unitrec &u) { u.hploss = 3; }},
        {"wounded this battle", [](unitrec &u) { u.batwound = 9; }},
        {"crippled", [](unitrec &u) { u.affl |= afflmask(af_crippled); }},
        {"quickened", [](unitrec &u) { u.flags |= uint64_t{1} << uf1_quickness; }},
        {"old", [](unitrec &u) { u.age = 5000; }},
        {"heartened", [](unitrec &u) { u.moralemod = 4; }},
        {"in another squad", [](unitrec &u) { u.squad = -1; }},
    };
    for (const change &c : rows) {
        SCOPED_TRACE(c.what);
        const unitrec kept = unit[b];
        c.apply(unit[b]);
        const fingervals want = alone(b, true);
        {
            const fingerpass pass;
            const fingervals fa = getfingervals(a, true);
            const fingervals fb = getfingervals(b, true);
            EXPECT_EQ(fb, want);
            EXPECT_NE(fb, fa) << "the change reaches the values";
        }
        unit[b] = kept;
    }
    // Outside a pass, or in the next one after a change, nothing is kept.
    const int64_t hits = fingerhits;
    getfingervals(a, true);
    EXPECT_EQ(getfingervals(b, true), alone(b, true));
    {
        const fingerpass pass;
        getfingervals(a, true);
    }
    unit[a].hploss = 2;
    {
        const fingerpass pass;
        EXPECT_EQ(getfingervals(a, true), alone(a, true));
    }
    EXPECT_EQ(fingerhits, hits);
    cleanupbattle();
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

// At every checksum of whole battles, the spearmen's, mixed armies' and the
// arena's, every unit read (many of them answered from a unit read alike
// before them in the same sum) has the values the getters give it alone.
TEST_F(FingerRoad, KeptValuesAreTheGettersAtEveryChecksum)
{
    const int64_t misses = fingermisses;
    auto kept = [](auto battles) {
        const int64_t hits = fingerhits;
        battles();
        return fingerhits - hits;
    };
    EXPECT_GT(kept([] {
        benchfield::gamedata();
        for (int k = 0; k < 4; k++) {
            fingermode = 1;
            benchfield::spearmen(40, 1000 + 7 * k);
            benchfield::fight();
            fingermode = 0;
        }
    }), 200);
    EXPECT_GT(kept([] {
        for (int k = 0; k < 6; k++) choicebattles::mixed(40, 1000 + 7 * k, fingermode, 1);
    }), 2000);
    EXPECT_GT(kept([] {
        for (int seed : choicebattles::arenaseeds) choicebattles::arena(seed, fingermode, 1);
    }), 2000);
    EXPECT_EQ(fingermisses, misses);
}

}  // namespace
