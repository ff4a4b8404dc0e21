// Province operations of the host: dominion candles, taking population,
// province record 0 with the special places, moving a commander and his
// guard off the map and back, counting units with and without the cache,
// hostile ground, the horror factor and found sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/provinces/landzero.h"
#include "host/provinces/provops.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/natvalues.h"
#include "world/provinces/hostile.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Checks the host's province operations against a tiny world built by hand. The fixture makes
// eight provinces in a row, two monster types and three human-controlled nations, and each test
// writes straight into the global tables, calls one operation and reads the tables back. Tables,
// settings, the turn and the random generator are shared by all of it, so the setup rebuilds them,
// and loops over seeds reset whatever the last pass changed. Where a result depends on dice, a
// test either seeds the generator and draws the same rolls itself, or runs many seeds and asks
// that each outcome turns up.
constexpr int NAT = 5;
constexpr int ALLY = 6;
constexpr int STRANGER = 7;
constexpr int MON = 1;
constexpr int MON2 = 2;

class Provinces : public ::testing::Test {
protected:
    int savedlevel = 0;
    void SetUp() override
    {
        nocrashbox = 1;
        savedlevel = debuglevel;
        debuglevel = 0;
        clearworld(1);
        resetmonsters();
        fxcommon::basemon(MON, "Footman", monstats{}, 0);
        fxcommon::basemon(MON2, "Archer", monstats{}, 0);
        setmonend(MON2 + 1);
        highestplane = 0;
        plane[0].first = 1;
        plane[0].last = 8;
        highestland = 8;
        // The links form a chain from 1 to 8, so the end provinces have a single neighbour and a
        // candle that must leave 1 can only go to 2.
        for (int l = 1; l < 8; l++)
            fxcommon::linkprovs(l, l + 1);
        for (int n : {NAT, ALLY, STRANGER})
            kingdom[n].controller = 1;
        kingdom[ALLY].nationnr = NAT;  // NAT leads the team
        settings.endturn = -1;
        turn = 1;
        setgamernd(5);
    }
    // These are globals that outlive the fixture, so a limit on the game's length or a cache left
    // on would carry over into the next test.
    void TearDown() override
    {
        debuglevel = savedlevel;
        settings.endturn = -1;
        setmccache(0);
    }
    static int unitat(int unr, int mnr, int lnr, int owner)
    {
        fxcommon::baseunit(unr, mnr, 10, lnr, owner);
        fxcommon::unlinkunit(unit[unr]);
        return unr;
    }
};

// ---- dominion candles ----

TEST_F(Provinces, ACandleAtFullOwnStrengthMovesOn)
{
    // The same clamp gives the strength at which a candle no longer adds to its own dominion: the
    // nation's spread value, held between 1 and 10.
    const int full = std::min(std::max(getdomspread(NAT), 1), 10);
    // A province whose only way on is 2: 1 links only to 2.
    land[1].domnation = NAT;
    land[1].domstr = static_cast<int8_t>(full);
    plopp(NAT, 1, 100);
    EXPECT_EQ(land[1].domstr, full);
    EXPECT_EQ(land[2].domnation, NAT);
    EXPECT_EQ(land[2].domstr, 1);
}

TEST_F(Provinces, ATeamMemberSpreadsItsLeadersDominion)
{
    // The candle is dropped for ALLY, but the province must be marked with NAT, the leader that
    // its nationnr names. fd then has to give ALLY a positive value for dominion stored under
    // another nation's number.
    plopp(ALLY, 4, 100);
    EXPECT_EQ(land[4].domnation, NAT);
    EXPECT_EQ(land[4].domstr, 1);
    EXPECT_GT(fd(ALLY, 4), 0);
}

// A candle that beats the last point of foreign dominion takes it from 1 to 0 and sets the nation
// to -1. It does not also plant its own, so NAT may not appear after one candle, whichever way the
// roll goes.
TEST_F(Provinces, BeatingADominionOfOneLeavesNone)
{
    int beaten = 0, held = 0;
    // The province is set back for each seed because a won roll has emptied it. Forty seeds are
    // there to show both results, which the two counts check at the end.
    for (int seed = 1; seed <= 40; seed++) {
        setgamernd(seed);
        land[3].domnation = STRANGER;
        land[3].domstr = 1;
        plopp(NAT, 3, 100);
        EXPECT_NE(land[3].domnation, NAT) << seed;
        if (land[3].domstr == 0) {
            EXPECT_EQ(land[3].domnation, -1);
            beaten++;
        } else {
            EXPECT_EQ(land[3].domnation, STRANGER);
            held++;
        }
    }
    EXPECT_GT(beaten, 0);
    EXPECT_GT(held, 0);
}

TEST_F(Provinces, ACandleWithNowhereToGoGivesUpAfter1500Moves)
{
    const int full = std::min(std::max(getdomspread(NAT), 1), 10);
    // Every province is at full strength, so no step of the walk finds a place for the candle and
    // only the limit on moves ends it.
    for (int l = 1; l <= 8; l++) {
        land[l].domnation = NAT;
        land[l].domstr = static_cast<int8_t>(full);
    }
    debuglevel = 1;
    testing::internal::CaptureStdout();
    plopp(NAT, 1, 100);
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    // The end province depends on the random walk, so the text is matched on either side of that
    // number.
    EXPECT_NE(out.find("Dominion couldn't spread  start 1, end "), std::string::npos) << out;
    EXPECT_NE(out.find(", t 1500\n"), std::string::npos) << out;
}

TEST_F(Provinces, NoChanceNoCandle)
{
    plopp(NAT, 4, 0);
    EXPECT_EQ(land[4].domstr, 0);
    // A full chance does not help when the nation is -1 or the province is 0 or far past the last
    // one; such calls must return without harm.
    plopp(-1, 4, 100);
    plopp(NAT, 0, 100);
    plopp(NAT, 1990, 100);
    EXPECT_EQ(land[4].domstr, 0);
}

// ---- population ----

TEST_F(Provinces, TakingPopulation)
{
    // The column lost is the percentage of the people taken who leave no corpse, and corpses is
    // what lval4 should gain. For 250 at 10 percent, 25 are taken; 25 * 50 / 100 is 12 in whole
    // numbers, so 13 corpses stay. A percentage above 100 takes no more than lives there, and one
    // below 0 takes nobody.
    struct row {
        int pop, pct, lost, taken, corpses;
    } rows[] = {
        {1, 1, 0, 1, 1},       // 1 percent of ten people is still one
        {1, 0, 0, 0, 0},
        {250, 10, 50, 25, 13}, // 25 - 25 * 50 / 100
        {100, 100, 100, 100, 0},
        {100, 150, 0, 100, 100},
        {100, -5, 0, 0, 0},
    };
    for (const row &r : rows) {
        land[5].population = static_cast<int16_t>(r.pop);
        land[5].lval4 = 0;
        EXPECT_EQ(takepop_pct(5, r.pct, r.lost), r.taken) << r.pop << " " << r.pct;
        EXPECT_EQ(land[5].population, r.pop - r.taken);
        EXPECT_EQ(land[5].lval4, r.corpses) << r.pop << " " << r.pct;
    }
    // takepop is given a number of people instead of a percentage. Asked for 60 of 40 it takes 40,
    // and with 100 percent lost the 3 corpses already there stay as they are.
    land[5].population = 40;
    land[5].lval4 = 3;
    EXPECT_EQ(takepop(5, 60, 100), 40);
    EXPECT_EQ(land[5].population, 0);
    EXPECT_EQ(land[5].lval4, 3);
    EXPECT_EQ(takepop(-1, 10, 0), 0);
}

// ---- province record 0 ----

TEST_F(Provinces, TheFourSpecialPlaces)
{
    struct row {
        int place;
        const char *name;
        uint64_t terrain;
        int8_t scale[6];
    } rows[] = {
        {-11, "The Void", tmask(35) | tmask(40), {0, 0, 0, 0, 0, -5}},
        {-12, "Inferno", tmask(6) | tmask(40), {5, 0, -5, 3, 0, 0}},
        {-13, "Kokytos", tmask(6) | tmask(40), {5, 0, 5, 3, 0, 0}},
        {-14, "The Arena", tmask(6) | tmask(40), {0, 0, 0, 3, 0, -3}},
    };
    for (const row &r : rows) {
        // A fort is planted in record 0 first, so the check for 0 below shows that the old
        // contents are cleared and not merely left alone.
        land[0].fortnr = 3;
        EXPECT_EQ(replicateland(r.place), 1);
        EXPECT_STREQ(land[0].name, r.name);
        EXPECT_EQ(landmap[0].terrain, r.terrain) << r.name;
        EXPECT_EQ(0, std::memcmp(land[0].scale, r.scale, 6)) << r.name;
        EXPECT_EQ(land[0].owner, 1);
        EXPECT_EQ(land[0].fortowner, 1);
        EXPECT_EQ(land[0].domnation, -1);
        EXPECT_EQ(land[0].domstr, 0);
        EXPECT_EQ(land[0].fortnr, 0);
    }
}

TEST_F(Provinces, ACopyOfAProvince)
{
    landrec &p = land[4];
    std::strcpy(p.name, "The Exceedingly Long Valley of Grey Mists");
    p.owner = NAT;
    // The owner and the fort's owner differ on purpose: the copy has no fort, and its fortowner
    // must follow the owner, NAT.
    p.fortowner = STRANGER;
    p.fortnr = 2;
    p.lab = 1;
    p.temple = 1;
    p.sites[0] = 9;
    p.domnation = NAT;
    p.domstr = 4;
    p.unrest = 17;
    p.popnr = 12;
    p.scale[2] = -2;
    landmap[4].terrain = tmask(tb_forest) | tmask(tb_large);
    const int u = unitat(0, MON, 0, STRANGER);  // left from an earlier fight
    EXPECT_EQ(replicateland(4), 1);
    // Filling record 0 also kills units still standing in province 0, or leftovers of one fight
    // would turn up in the next.
    EXPECT_LE(unit[u].hp, 0);
    // The name has 41 characters and is cut to 35, which leaves no room for the suffix that the
    // short name below receives.
    EXPECT_STREQ(land[0].name, "The Exceedingly Long Valley of Grey");
    EXPECT_EQ(std::strlen(land[0].name), 35u);
    std::strcpy(p.name, "Fen");
    replicateland(4);
    EXPECT_STREQ(land[0].name, "Fen (special)");
    EXPECT_EQ(landmap[0].terrain, tmask(tb_forest) | tmask(tb_large));
    EXPECT_EQ(land[0].owner, NAT);
    EXPECT_EQ(land[0].fortowner, NAT);
    EXPECT_EQ(land[0].domnation, NAT);
    EXPECT_EQ(land[0].domstr, 4);
    EXPECT_EQ(land[0].unrest, 17);
    EXPECT_EQ(land[0].popnr, 12);
    EXPECT_EQ(land[0].scale[2], -2);
    EXPECT_EQ(land[0].fortnr, 0);
    EXPECT_EQ(land[0].lab, 0);
    EXPECT_EQ(land[0].temple, 0);
    EXPECT_EQ(land[0].sites[0], 0);
}

TEST_F(Provinces, AnythingElseIsAStrangeLand)
{
    // The call reports failure with 0, yet record 0 still gets a usable name, so a caller that
    // ignores the result does not see the previous place's name.
    for (int place : {-1, -15, -20, 1990, 5000}) {
        land[0].owner = 33;
        EXPECT_EQ(replicateland(place), 0);
        EXPECT_STREQ(land[0].name, "Strange Land");
    }
}

// ---- moving into province 0 and back ----

class Escort : public Provinces {
protected:
    static constexpr int LEADER = 0;
    static constexpr int CNR = 0;
    void SetUp() override
    {
        Provinces::SetUp();
        unitat(LEADER, MON, 3, NAT);
        fxcommon::basecom(CNR, LEADER);
        // Three guard squads of ten and one squad on another order.
        int u = 1;
        // Units 1 to 30 fill the three guard squads, order 4, and units 31 to 40 the squad with
        // order 1. The tests rely on these number ranges.
        for (int sq = 0; sq < 4; sq++) {
            com[CNR].squad[sq] = 100 + sq;
            com[CNR].batorder[sq] = sq < 3 ? 4 : 1;
            for (int i = 0; i < 10; i++, u++) {
                unitat(u, MON2, 3, NAT);
                unit[u].squad = 100 + sq;
            }
        }
    }
    // Counts the followers in province 0. The loop starts at 1 because unit 0 is the leader, whom
    // the tests check separately.
    static int inzero()
    {
        int n = 0;
        for (int u = 1; u <= highestunit; u++)
            n += unit[u].lnr == 0;
        return n;
    }
};

TEST_F(Escort, AtMostFiveGuardsComeAlong)
{
    int fewer = 0;
    for (int seed = 1; seed <= 30; seed++) {
        SetUp();
        setgamernd(seed);
        // Mode 1 takes guards along with the commander, and mode 2 further down brings back all
        // who went.
        movetoland(CNR, 3, 0, 1);
        EXPECT_EQ(unit[LEADER].lnr, 0);
        const int n = inzero();
        EXPECT_LE(n, 5);
        for (int u = 31; u <= 40; u++)
            EXPECT_EQ(unit[u].lnr, 3);  // not a guard squad
        fewer += n < 5;
        // Back again: every squad and every unit that went.
        movetoland(CNR, 0, 3, 2);
        EXPECT_EQ(inzero(), 0);
        EXPECT_EQ(unit[LEADER].lnr, 3);
    }
    // Some seed must bring fewer than five although thirty guards are at hand, which shows that
    // five is a ceiling and not a fixed number.
    EXPECT_GT(fewer, 0);
}

TEST_F(Escort, AloneInModeZero)
{
    movetoland(CNR, 3, 0, 0);
    EXPECT_EQ(unit[LEADER].lnr, 0);
    EXPECT_EQ(inzero(), 0);
    // Not in the province named: nothing moves.
    movetoland(CNR, 5, 1, 1);
    EXPECT_EQ(unit[LEADER].lnr, 0);
}

TEST_F(Escort, BloodSlavesWaitInTheStash)
{
    int kept = 0;
    for (int seed = 1; seed <= 40; seed++) {
        SetUp();
        // The slaves are handed out after SetUp, which rebuilds the world and the commander, and
        // before seeding, so that only the move itself uses the seeded rolls.
        com[CNR].gems[8] = 7;
        setgamernd(seed);
        // The roll the commander keeps: none, or with 20 percent an
        // open-ended d4, drawn in this order.
        const int want = rndn(100) < 20 ? drn(4) : 0;
        // Seeding again rewinds the generator, so the move draws the numbers just used for want.
        // An extra draw inside the move ahead of this roll would break the match.
        setgamernd(seed);
        movetoland(CNR, 3, 0, 0);
        // The d4 is open-ended and can pass 7, and the commander cannot keep more than he has: a
        // roll of 9 keeps 7 and stashes none.
        EXPECT_EQ(com[CNR].gems[8], std::min(want, 7)) << seed;
        kept += com[CNR].gems[8] > 0;
        EXPECT_EQ(stashland(), 3);
        movetoland(CNR, 0, 3, 2);
        EXPECT_EQ(com[CNR].gems[8], 7) << seed;
    }
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 40);
}

TEST_F(Escort, AStashOfOneWhoStaysAwayGoesToTheLaboratory)
{
    com[CNR].gems[8] = 9;
    land[3].lab = 1;
    land[3].owner = NAT;
    const int before = kingdom[NAT].gems[8];
    movetoland(CNR, 3, 0, 0);
    const int stashed = 9 - com[CNR].gems[8];
    // The stash is given back while the commander is still in province 0. If he kept 2 of 9, the 7
    // others go to the nation's store, and his later return must not pay them out a second time.
    returnstash(CNR);
    EXPECT_EQ(kingdom[NAT].gems[8], before + stashed);
    movetoland(CNR, 0, 3, 2);
    EXPECT_EQ(com[CNR].gems[8], 9 - stashed);
}

// ---- counting units ----

TEST_F(Provinces, CountsByPlace)
{
    unitat(0, MON, 4, NAT);
    unitat(1, MON, -12, NAT);  // waiting in a special place
    unitat(2, MON2, 4, STRANGER);
    unitat(3, MON, 5, NAT);
    unit[3].hp = 0;
    // Province -1 counts everywhere, so the living MON in 4 and in -12 make 2, while -2 and -3
    // each take in just one of them. A monster or owner of -1 matches any. Unit 3 has no hit
    // points and is not counted, hence 0 for province 5.
    struct row {
        int mnr, lnr, owner, want;
    } rows[] = {
        {MON, -1, -1, 2}, {MON, -2, -1, 1}, {MON, -3, -1, 1}, {MON, 4, -1, 1},
        {-1, -1, -1, 3},  {-1, -2, NAT, 1}, {MON2, 4, -1, 1}, {MON, 5, -1, 0},
    };
    for (int cache : {0, 1}) {
        setmccache(cache);
        for (const row &r : rows)
            EXPECT_EQ(mc(r.mnr, r.lnr, r.owner, 1, 0), r.want) << cache << ": " << r.mnr << " " << r.lnr;
    }
    setmccache(0);
    // mc1 gives the number of the first unit that fits instead of a count, so 0 is a valid answer
    // and -1 means none.
    EXPECT_EQ(mc1(MON, -1, -1, 1, 0), 0);
    EXPECT_EQ(mc1(MON, -2, STRANGER, 1, 0), -1);
    EXPECT_EQ(mc1(MON2, -3, -1, 1, 0), 2);
    // A type number out of range ends the program with code 1, so this check runs in a child
    // process of the test framework.
    EXPECT_EXIT(mc(20000, -1, -1, 1, 0), testing::ExitedWithCode(1), "mc: bad m");
}

TEST_F(Provinces, TheCacheAnswersAsTheScan)
{
    // Type 3 is another form of MON: the cache counts it under its base form.
    const monrec shaped = monster[3];
    for (int seed = 1; seed <= 5; seed++) {
        setgamernd(seed);
        clearworld(0);
        setmonattr(3, ukey::shapebase, MON);
        highestland = 8;
        for (int u = 0; u < 300; u++) {
            // One unit in ten waits in the special place -12, and the others are spread over
            // provinces 1 to 8.
            const int lnr = rndn(10) - 1 == -1 ? -12 : rndn(8) + 1;
            unitat(u, 1 + rndn(2), lnr, NAT + rndn(3));
            if (rndn(5) == 0)
                unit[u].hp = 0;
            // Every seventh unit becomes the other form of MON, so the mix holds units whose own
            // type differs from the one they are cached under.
            if (u % 7 == 3)
                unit[u].mnr = 3;
        }
        for (int mnr : {-1, MON, MON2, 3})
            for (int lnr = -3; lnr <= 9; lnr++)
                for (int owner : {-1, NAT, STRANGER}) {
                    setmccache(0);
                    const int scan = mc(mnr, lnr, owner, 1, 1);
                    setmccache(1);
                    EXPECT_EQ(mc(mnr, lnr, owner, 1, 1), scan) << seed << " " << mnr << " " << lnr << " " << owner;
                }
        // Units that move after the cache was built are seen after a refresh.
        unitat(299, MON2, 8, NAT);
        // The cache does not follow changes to units by itself. Without this refresh it could
        // still answer for the place and type unit 299 had before.
        refreshmccache();
        setmccache(1);
        const int cached = mc(MON2, 8, NAT, 1, 0);
        setmccache(0);
        EXPECT_EQ(cached, mc(MON2, 8, NAT, 1, 0));
    }
    monster[3] = shaped;
}

// ---- hostile ground, horrors, sites ----

TEST_F(Provinces, HostileGround)
{
    fxcommon::worldench(111);
    // The enchantment is what makes province 6 hostile. The last check clears it with the owners
    // unchanged, and the answer drops to 0.
    ench[0].target = 6;
    land[6].owner = STRANGER;
    land[6].fortowner = ALLY;
    EXPECT_EQ(ishostileland(NAT, 6), 0);  // a siege where the ally holds the fort
    land[6].fortowner = STRANGER;
    EXPECT_EQ(ishostileland(NAT, 6), 1);
    EXPECT_EQ(ishostileland(STRANGER, 6), 0);
    EXPECT_EQ(ishostileland(-1, 6), 0);
    EXPECT_EQ(ishostileland(NAT, -1), 0);
    ench[0].enchnr = 0;
    highestench = -1;
    EXPECT_EQ(ishostileland(NAT, 6), 0);
}

TEST_F(Provinces, HorrorFactor)
{
    // With a limit of 10 the factor is 5 at turn 8, 10 at turn 9 and 20 from turn 10 on. The
    // enchantment only lifts it to at least 10: turn 8 gives 10, not 15, and turn 14 stays at 20.
    // A limit of 0 or -1 means none, so the factor is 1.
    struct row {
        int limit, turnnow, corrupt, want;
    } rows[] = {
        {10, 8, 0, 5},  {10, 8, 1, 10}, {10, 9, 0, 10}, {10, 10, 0, 20}, {10, 14, 1, 20},
        {10, 3, 0, 1},  {10, 3, 1, 10}, {-1, 8, 0, 1},  {-1, 8, 1, 10},  {0, 30, 0, 1},
    };
    for (const row &r : rows) {
        settings.endturn = r.limit;
        turn = r.turnnow;
        // Drops the enchantment of the row before, which would otherwise still count in rows that
        // want none.
        highestench = -1;
        if (r.corrupt)
            fxcommon::worldench(57);
        EXPECT_EQ(horrorfactor(), r.want) << r.limit << " " << r.turnnow << " " << r.corrupt;
    }
}

TEST_F(Provinces, FoundSitesApplyAtOnce)
{
    resetsites();
    clearsite(40);
    setsitename(40, "Hidden Keep");
    site[40].path = 3;
    site[40].level = 2;
    // Together the three attributes give the province a laboratory, a temple and fort number 7 as
    // soon as the site is found.
    setsiteattr(40, static_cast<nkey>(15), 1, 0);
    setsiteattr(40, static_cast<nkey>(16), 1, 0);
    setsiteattr(40, static_cast<nkey>(17), 7, 0);
    clearsite(41);
    setsitename(41, "Deep Well");
    site[41].path = 3;
    site[41].level = 3;
    landrec &l = land[5];
    l.sites[0] = 40;
    l.sites[1] = 41;
    l.fortowner = STRANGER;
    unitat(0, MON, 5, NAT);
    fxcommon::basecom(0, 0);
    com[0].hostorder = ho_buildfort;
    // A search on path 3 to level 2 reaches site 40 but not site 41, which is at level 3, and the
    // result is the number of sites newly found.
    EXPECT_EQ(revealsites(NAT, 5, 3, 2), 1);
    EXPECT_EQ(l.lab, 1);
    EXPECT_EQ(l.temple, 1);
    EXPECT_EQ(l.fortnr, 7);
    // The site has just brought a fort, so a commander in the province must lose his order to
    // build one.
    EXPECT_NE(com[0].hostorder, ho_buildfort);
    EXPECT_EQ(l.siteknown[NAT][0], 1);
    // STRANGER, which holds the fort here, learns of the site as well, but its own search level
    // stays 0, while ALLY shares the level NAT reached.
    EXPECT_EQ(l.siteknown[STRANGER][0], 1);
    EXPECT_EQ(l.searched[NAT][3], 2);
    EXPECT_EQ(l.searched[ALLY][3], 2);
    EXPECT_EQ(l.searched[STRANGER][3], 0);
    // Known sites are not found twice; a deeper search finds the other.
    EXPECT_EQ(revealsites(NAT, 5, 3, 3), 1);
    EXPECT_EQ(revealsites(NAT, 5, 3, 3), 0);
    // Both sites are on path 3, so a search on path 4 finds nothing, however deep it goes.
    EXPECT_EQ(revealsites(NAT, 5, 4, 9), 0);
}

TEST_F(Provinces, DiceCodes)
{
    // The hundreds digit counts six-sided dice, the tens digit three-sided ones, and the units are
    // added flat. So 213 is two d6, one d3 and 3, from 6 to 18, and 7 is just 7. Code 0 gives 1,
    // and a negative code gives 0.
    EXPECT_EQ(rolldicecode(0), 1);
    EXPECT_EQ(rolldicecode(-5), 0);
    EXPECT_EQ(rolldicecode(7), 7);
    for (int i = 0; i < 50; i++) {
        const int v = rolldicecode(213);
        EXPECT_GE(v, 2 + 1 + 3);
        EXPECT_LE(v, 12 + 3 + 3);
    }
    // The six-sided dice first, then the three-sided ones.
    setgamernd(9);
    // The order of the draws matters: rolling the three-sided dice first would use up different
    // numbers of the same seed and give another sum.
    const int sixes = dnsum(6, 1);
    const int want = sixes + dnsum(3, 2) + 4;
    setgamernd(9);
    EXPECT_EQ(rolldicecode(124), want);
}

}  // namespace
