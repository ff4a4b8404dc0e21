// What acts on a unit once a battle round (poison, burning, illusions that
// fade, battle summoners, regeneration, conditions that pass) and the head
// counts of the battle.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/engine/roundfx.h"
#include "battle/setup/batstart.h"
#include "world/battle/batlog.h"
#include "world/battle/sqflags.h"
#include "runtime/rng.h"
#include "tests/battle/units/unitfix.h"
#include "world/units/combatval.h"

using namespace unitfix;

namespace {

constexpr int BATLAND = 6;
constexpr int NAT = 7;
constexpr int FOE = 8;
constexpr int mon_imp = 120;
constexpr int mon_phantom = 121;
// The one is shifted as a 64-bit value because unit[].affl and flags2 are 64-bit flag words, so
// bit(9) is 512 and bits above 31 work too.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// Each test starts from the same state: an empty 30 by 14 field in BATLAND, NAT on the left and
// FOE on the right, no army routed, round 1, no mages, an empty log and seed 314. Tests then
// change single globals, unit fields or type keys, call roundeffects and read the outcome from the
// unit table and the log. Some tests call SetUp again inside a loop to get this state back for
// each case.
class RoundFx : public UnitLife {
protected:
    void SetUp() override
    {
        UnitLife::SetUp();
        lastmonster = 2000;
        emptybattle(BATLAND, 30, 14);
        leftplayer = NAT;
        rightplayer = FOE;
        armyrouted = -1;
        batround = 1;
        std::fill(mages, mages + 500, 0);
        mkmon(mon_imp, "Imp", 5, 1);
        mkmon(mon_phantom, "Phantom", 10, 2, mf_illusion);
        batlog_reset();
        setgamernd(314);
    }
    void TearDown() override { batland = -1; }

    static int stand(int unr, int nation, int x, int y, int mnr = mon_soldier, int hp = 10)
    {
        return standat(unr, mnr, hp, BATLAND, nation, x, y);
    }
    // Counts the log lines that hold the text. batlog_last is the index of the last line, not a
    // count, hence the <=. Lines logged earlier in the test count too unless batlog_reset is
    // called first.
    static int lines(const char *text)
    {
        int n = 0;
        for (int i = 0; i <= batlog_last.load(); i++)
            if (std::strstr(batloglines[i].text, text)) n++;
        return n;
    }
    // Counts living units of the type with numbers above from. The caller notes highestunit just
    // before the round, so only units made in that round are seen.
    static int made(int from, int mnr)
    {
        int n = 0;
        for (int u = from + 1; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].mnr == mnr) n++;
        return n;
    }
};

TEST_F(RoundFx, LingeringPoisonBitesATenthAtATime)
{
    // The bite is a tenth of the poison rounded down, plus one, and the poison drops by the same
    // amount: 35 gives 3 + 1 = 4 and leaves 31, while 10 gives 2 and leaves 8. The one added lets
    // even a poison of 1 run out.
    const struct {
        int poison, dealt, left;
    } cases[] = {{35, 4, 31}, {3, 1, 2}, {1, 1, 0}, {10, 2, 8}, {250, 26, 224}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.poison);
        batlog_reset();
        emptysquare(5, 5);
        // With 200 hit points the unit outlives the largest bite, 26.
        const int u = stand(1, NAT, 5, 5, mon_soldier, 200);
        unit[u].poison = static_cast<uint8_t>(c.poison);
        roundeffects(u, 1);
        EXPECT_EQ(unit[u].poison, c.left);
        char text[100];
        // The word before the number makes the match exact, so a bite of 14 could not pass for one
        // of 4.
        std::snprintf(text, sizeof text, "took %d points of damage from the lingering poison", c.dealt);
        EXPECT_EQ(lines(text), 1);
    }
    emptysquare(5, 5);
    const int u = stand(1, NAT, 5, 5);
    batlog_reset();
    roundeffects(u, 1);
    EXPECT_EQ(lines("lingering poison"), 0);
}

TEST_F(RoundFx, BattleSummonersCallLessAsTheBattleDrags)
{
    struct sumcase {
        int round;
        // Through round 20 every try works, then each round takes 4 percent off: round 21 gives
        // 96, round 44 gives 100 - 24 * 4 = 4, and round 45 reaches 0.
        int chance;  // percent per try
    } cases[] = {{1, 100}, {20, 100}, {21, 96}, {44, 4}, {45, 0}, {80, 0}};
    for (const sumcase &c : cases) {
        SCOPED_TRACE(c.round);
        int called = 0, tries = 0;
        // Starts the case from the same seed and field, without the units called in the case
        // before.
        SetUp();
        batround = c.round;
        setmonattr(mon_soldier, static_cast<ukey>(401), mon_imp);  // d2 tries a round
        for (int t = 0; t < 20; t++) {
            const int u = stand(1, NAT, 10, 7);
            const int before = highestunit;
            // Rolls the d2 ahead and puts the generator back, so roundeffects draws the same
            // number again and n is its count of tries. This holds only while that die is the
            // first thing the round draws for this unit.
            const gamerndstate start = gamernd;
            const int n = dn(2);
            gamernd = start;
            roundeffects(u, 1);
            // Takes the summoner off its square, since the next pass stands unit 1 there again.
            battlefield.unit[10][7][0] = -1;
            const int got = made(before, mon_imp);
            ASSERT_LE(got, n);
            if (c.chance == 100) {
                ASSERT_EQ(got, n) << "every try succeeds";
            }
            if (c.chance == 0) {
                ASSERT_EQ(got, 0) << "no summons from round 45";
            }
            // Called units must fight for the summoner's nation.
            for (int v = before + 1; v <= highestunit; v++)
                if (unit[v].hp > 0) {
                    ASSERT_EQ(unit[v].owner, NAT);
                }
            called += got;
            tries += n;
        }
        if (c.chance > 0 && c.chance < 100) {
            EXPECT_LE(called, tries);
        }
    }
}

// In round 1 every try would succeed, so finding no imp shows that the second argument of
// roundeffects, 0 here, stops the summoning.
TEST_F(RoundFx, RetreatingUnitsCallNoOne)
{
    const int u = stand(1, NAT, 10, 7);
    setmonattr(mon_soldier, static_cast<ukey>(401), mon_imp);
    const int before = highestunit;
    roundeffects(u, 0);
    EXPECT_EQ(made(before, mon_imp), 0);
}

TEST_F(RoundFx, IllusionsFadeWithoutTheirMages)
{
    int faded = 0;
    for (int t = 0; t < 60; t++) {
        emptysquare(4, 4);
        const int u = stand(1, NAT, 4, 4, mon_phantom);
        mages[NAT] = 0;
        // Looks at the coming draw without using it up. It has to stand right before roundeffects,
        // as any draw in between would spoil the forecast.
        const bool expect = rndnpeek(100) < 50;
        roundeffects(u, 1);
        ASSERT_EQ(unit[u].hp <= 0, expect) << t;
        faded += expect;
    }
    // About 30 of the 60 should fade; the wide bounds only show that both outcomes really
    // happened.
    EXPECT_GT(faded, 10);
    EXPECT_LT(faded, 50);
    EXPECT_GT(lines("dissolved due to no glamour mages"), 0);

    // At even odds, 30 survivals in a row would be about a one in a billion chance, so it is the
    // mage that holds them.
    for (int t = 0; t < 30; t++) {
        emptysquare(4, 4);
        const int u = stand(1, NAT, 4, 4, mon_phantom);
        mages[NAT] = 1;
        roundeffects(u, 1);
        ASSERT_GT(unit[u].hp, 0) << "one glamour mage upholds them";
    }
}

TEST_F(RoundFx, FireproofUnitsBurnForNothingButStillMayGoOut)
{
    // Fire resistance of 10 brings the burn down to 0, yet the damage line is still logged.
    setmonattr(mon_soldier, ukey::fireres, 10);
    int out = 0;
    for (int t = 0; t < 40; t++) {
        batlog_reset();
        emptysquare(4, 4);
        const int u = stand(1, NAT, 4, 4, mon_soldier, 20);
        unit[u].affl = bit(9);
        const gamerndstate start = gamernd;
        roundeffects(u, 1);
        ASSERT_EQ(unit[u].hp, 20);
        ASSERT_EQ(lines("took 0 points of damage from burning"), 1);
        // The draws are made even when the damage is nothing. Skipping them for fireproof units
        // would shift every later draw of the battle.
        ASSERT_NE(gamernd.i, start.i) << "the die and the fire's end are drawn";
        // The generator is not seeded again inside the loop, so the 40 units meet different draws
        // and some of the fires go out.
        out += (unit[u].affl & bit(9)) == 0;
    }
    EXPECT_GT(out, 0);
}

TEST_F(RoundFx, ConditionsThatCannotHoldPassAtOnce)
{
    monrow(mon_mage).flags |= mf_inanimate;
    const int statue = stand(1, NAT, 4, 4, mon_mage);
    unit[statue].affl = bit(13);  // wasting needs a living body
    roundeffects(statue, 1);
    EXPECT_EQ(unit[statue].affl & bit(13), 0u);

    setmonattr(mon_soldier, static_cast<ukey>(1139), 1);  // resists decay
    const int u = stand(2, NAT, 6, 4);
    unit[u].affl = bit(8);
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].affl & bit(8), 0u);
    // The resisted condition is removed before it can do harm, so no damage from it is logged.
    EXPECT_EQ(lines("from decay"), 0);
}

TEST_F(RoundFx, RegenerationHealsUpToTheLimit)
{
    // Heals 30 percent of the 10 hit points each round: 5 becomes 8, and then 11 is cut to 10.
    // With key 1070 set to 7 below, 5 + 3 = 8 is cut to 7 instead.
    setmonattr(mon_soldier, ukey::regeneration, 30);  // 3 of 10 a round
    const int u = stand(1, NAT, 4, 4, mon_soldier, 5);
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].hp, 8);
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].hp, 10) << "never above the maximum";
    setmonattr(mon_soldier, static_cast<ukey>(1070), 7);
    unit[u].hp = 5;
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].hp, 7) << "the type's limit";
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].hp, 7);
}

TEST_F(RoundFx, FalseDamageFadesFasterWithoutEnemyGlamour)
{
    // It is the other side's mage count that matters. With one mage the 5 points stay; with none,
    // 2 fade each round.
    const int u = stand(1, NAT, 4, 4);
    unit[u].falsedamage = 5;
    mages[FOE] = 1;
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].falsedamage, 5) << "nothing fades it";
    mages[FOE] = 0;
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].falsedamage, 3);
    // The key raises the fading above the 3 points that are left. The loss stops at zero, and the
    // log names the 3 points really lost, not the 9 of the key.
    setmonattr(mon_soldier, static_cast<ukey>(1120), 9);
    roundeffects(u, 1);
    EXPECT_EQ(unit[u].falsedamage, 0);
    EXPECT_EQ(lines("got rid of 3 points of false damage"), 1);
}

// A unit leaving the field takes a hundred rounds of its conditions at
// once, and stops as soon as a round finds nothing to do: from then on each
// round would change nothing and draw nothing. Each case ends as a hundred
// plain rounds end, in the unit, the generator and the log.
TEST_F(RoundFx, AHundredRoundsStopWhenNothingIsLeftToDo)
{
    // Poison 30 falls to 26, 23, 20, 17, 15, 13, 11 and 9 in eight rounds, then by 1 a round,
    // reaching 0 in round 17, so round 18 is the first idle one. Hit points go 4, 7, 10 and false
    // damage 5, 3, 1, 0, which makes rounds 3 and 4 idle. A -1 marks cases whose length depends on
    // the draws.
    const struct {
        const char *name;
        int hp, poison, falsedamage;
        uint64_t affl;
        int regen;      // regeneration of the type
        int rounds;     // rounds until one finds nothing to do
    } cases[] = {
        {"healthy", 10, 0, 0, 0, 0, 1},
        {"poisoned", 200, 30, 0, 0, 0, 18},
        {"wounded and regenerating", 4, 0, 0, 0, 30, 3},
        {"illusory wounds fading", 10, 0, 5, 0, 0, 4},
        {"burning", 200, 0, 0, bit(9), 0, -1},
        {"chilled", 200, 0, 0, bit(28), 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        struct after {
            unitrec u;
            gamerndstate rnd;
            int log;
        };
        auto run = [&](bool stopearly, int *rounds) {
            // Both runs need the same seed and a fresh unit, or their end states could not be
            // compared.
            SetUp();
            setmonattr(mon_soldier, ukey::regeneration, c.regen);
            const int u = stand(1, NAT, 4, 4, mon_soldier, c.hp);
            unit[u].poison = static_cast<uint8_t>(c.poison);
            unit[u].falsedamage = static_cast<int16_t>(c.falsedamage);
            unit[u].affl = c.affl;
            *rounds = 0;
            for (int k = 0; k < 100; k++) {
                const int busy = roundeffects(u, 0);
                // Keeps only the first idle round, because the plain run goes on to a hundred. It
                // stays 0 if no round was idle.
                if (!busy && *rounds == 0) *rounds = k + 1;
                if (!busy && stopearly) break;
            }
            return after{unit[u], gamernd, batlog_last.load()};
        };
        int plainrounds = 0, rounds = 0;
        const after plain = run(false, &plainrounds);
        const after early = run(true, &rounds);
        // Compares the whole record, so a unit field added later is covered without a change here.
        EXPECT_EQ(std::memcmp(&plain.u, &early.u, sizeof(unitrec)), 0);
        // Equal generator states show that the rounds skipped by the early run would have drawn
        // nothing.
        EXPECT_EQ(plain.rnd.i, early.rnd.i);
        EXPECT_EQ(plain.rnd.s, early.rnd.s);
        EXPECT_EQ(plain.rnd.x, early.rnd.x);
        EXPECT_EQ(plain.log, early.log);
        EXPECT_EQ(rounds, plainrounds);
        if (c.rounds > 0) {
            EXPECT_EQ(rounds, c.rounds);
        } else {
            // Also fails on 0, so the condition must have ended within the hundred rounds.
            EXPECT_GT(rounds, 1) << "the fire and the chill go out by chance";
        }
    }
}

TEST_F(RoundFx, HeadCounts)
{
    stand(1, NAT, 1, 1);
    stand(2, NAT, 2, 1);
    stand(3, 0, 3, 1);  // independents count like anyone else
    stand(4, FOE, 4, 1);
    stand(5, FOE, 5, 1);
    unit[5].master = 4;  // a mount group member
    stand(6, FOE, 6, 1);
    unit[6].hp = 0;
    stand(7, FOE, 7, 1);
    unit[7].lnr = BATLAND + 1;
    // Fills the tables that fieldcountof and enemycount read, so it has to run after the units are
    // placed. Units 5, 6 and 7 are left out for their master, their lack of hit points and their
    // other province.
    countfield();
    EXPECT_EQ(fieldcount[NAT], 2);
    EXPECT_EQ(fieldcount[FOE], 1);
    EXPECT_EQ(fieldcount[0], 1);
    EXPECT_EQ(fieldcounttotal, 4);
    EXPECT_EQ(fieldcountof(1), 2);
    // Enemies are all counted units outside the unit's own nation: 4 - 2 = 2 for unit 1, and 4 - 1
    // = 3 for units 4 and 3.
    EXPECT_EQ(enemycount(1), 2);
    EXPECT_EQ(enemycount(4), 3);
    EXPECT_EQ(enemycount(3), 3);
    EXPECT_EQ(fieldcountof(-1), 0);

    // Mages are counted by head and not by level, so level 2 on this path still adds one.
    basecom(0, 1).path[7] = 2;  // a glamour mage
    basecom(1, 2);              // none
    basecom(2, 4).path[7] = 1;
    unit[4].hp = 0;             // dead
    countmages();
    EXPECT_EQ(mages[NAT], 1);
    EXPECT_EQ(mages[FOE], 0);
}

TEST_F(RoundFx, WhoCastsAllOut)
{
    stand(1, NAT, 1, 1);
    basecom(0, 1);
    struct castcase {
        const char *name;
        int routed, overkill, round;
        int all;
    } cases[] = {
        {"no army routed", -1, 0, 1, 1},
        {"the enemy routed", FOE, 0, 1, 0},
        {"our own army routed", NAT, 0, 1, 1},
        {"overwhelming in the first rounds", -1, 1, 7, 0},
        {"overwhelming from round 8", -1, 1, 8, 1},
    };
    for (const castcase &c : cases) {
        SCOPED_TRACE(c.name);
        armyrouted = c.routed;
        // Overkill holds casting back through round 7 and no longer from round 8.
        overkill[NAT] = static_cast<int16_t>(c.overkill);
        batround = c.round;
        EXPECT_EQ(castallout(0), c.all);
    }
    // With overkill cleared, no army routed and round 8 left from the last case, commander 0 would
    // cast all out, so the 0 comes from the invalid number alone.
    overkill[NAT] = 0;
    EXPECT_EQ(castallout(-1), 0);
}

}  // namespace

namespace {

// A round read in one walk leaves each kind of unit as the plain round does,
// in the unit, the units it calls, the generator and the log: a summoner
// (each of its keys), one that calls near enemies or spreads its affliction,
// a regenerator below and at its greatest hit points, the healing draw and
// true regeneration alone, a poisoned regenerator whose walk stops standing
// early, and a plain unit.
TEST_F(RoundFx, OneWalkRoundsAreThePlainRounds)
{
    const struct {
        const char *name;
        int key;  // type key set, 0 none
        int value;
        int hp, poison;
        uint64_t flags2;
    } cases[] = {
        {"plain", 0, 0, 10, 0, 0},
        {"plain wounded", 0, 0, 4, 0, 0},
        {"summoner of two to seven", 397, mon_imp, 10, 0, 0},
        {"summoner of one", 401, mon_imp, 10, 0, 0},
        {"summoner of up to four", 394, mon_imp, 10, 0, 0},
        {"calls near an enemy", 1050, mon_imp, 10, 0, 0},
        {"spreads its affliction", 1052, 4, 10, 0, 0},
        {"regenerating below greatest", static_cast<int>(ukey::regeneration), 30, 4, 0, 0},
        {"regenerating at greatest", static_cast<int>(ukey::regeneration), 30, 10, 0, 0},
        {"healing draw", 1037, 1, 4, 0, 0},
        {"under water regeneration", 1067, 20, 4, 0, 0},
        {"true regeneration", 0, 0, 4, 0, bit(29)},
        {"poisoned regenerator", static_cast<int>(ukey::regeneration), 30, 40, 12, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        struct after {
            unitrec u;
            gamerndstate rnd;
            int log, highest;
        };
        // Mode -1 reads each key where its step needs it and mode 0 uses the single walk. The mode
        // goes back to 0 before returning, so the plain setting does not leak into other tests.
        auto run = [&](int mode) {
            SetUp();
            if (c.key > 0) setmonattr(mon_soldier, static_cast<ukey>(c.key), c.value);
            const int u = stand(1, NAT, 10, 7, mon_soldier, c.hp);
            // An enemy on the next square gives the key that calls near an enemy something to act
            // on.
            stand(2, FOE, 11, 7);
            unit[u].poison = static_cast<uint8_t>(c.poison);
            unit[u].flags2 |= c.flags2;
            roundfxmode = mode;
            // Six rounds take the wounded regenerator from 4 over 7 to 10 and then on through
            // rounds at its greatest hit points.
            for (int k = 0; k < 6; k++) roundeffects(u, 1);
            roundfxmode = 0;
            return after{unit[u], gamernd, batlog_last.load(), highestunit};
        };
        const after plain = run(-1);
        const after walked = run(0);
        EXPECT_EQ(std::memcmp(&plain.u, &walked.u, sizeof(unitrec)), 0);
        EXPECT_EQ(plain.rnd.i, walked.rnd.i);
        EXPECT_EQ(plain.rnd.s, walked.rnd.s);
        EXPECT_EQ(plain.rnd.x, walked.rnd.x);
        EXPECT_EQ(plain.log, walked.log);
        EXPECT_EQ(plain.highest, walked.highest);
    }
}

}  // namespace
