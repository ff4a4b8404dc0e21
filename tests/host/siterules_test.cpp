// Site knowledge spread by the host step, where auto-searching commanders go,
// doom horrors drawn from the types that do not walk the map, and dominion
// worn away province by province.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "host/provinces/landzero.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Checks who learns of sites, where a searching mage goes, which doom horror is drawn and how
// dominion shrinks, on a world of eight provinces in a single row. The fixture builds that world
// anew before each test; the test then alters a few provinces, units or nations in the global
// tables, calls the rule and reads the result. Where the outcome depends on chance, the rule runs
// under several fixed seeds, and the results are held to a range or gathered into a set, so a
// failure can be repeated.
constexpr int NAT = 5;       // leads the team
constexpr int ALLY = 6;      // on NAT's team
constexpr int STRANGER = 7;
constexpr int IDLE = 8;      // on NAT's team, out of the game
constexpr int MON = 1;
constexpr int MON_SPY = 2;
constexpr int MON_FAST = 3;  // walks two provinces a month
constexpr int LANDS = 8;

class SiteRules : public ::testing::Test {
protected:
    int savedlevel = 0;
    void SetUp() override
    {
        nocrashbox = 1;
        // The level is a global shared with other tests, so it is kept here and put back by
        // TearDown.
        savedlevel = debuglevel;
        debuglevel = 0;
        clearworld(1);
        resetmonsters();
        resetsites();
        fxcommon::basemon(MON, "Footman", monstats{}, 0);
        fxcommon::basemon(MON_SPY, "Lurker", monstats{}, 0);
        addmonattr(MON_SPY, ukey::spy, 1);
        monstats fast;
        // Enough for two steps along the row in a month, which the reach table in SearchTargets
        // relies on.
        fast.mapmove = 40;
        fxcommon::basemon(MON_FAST, "Runner", fast, 0);
        setmonend(MON_FAST + 1);
        highestplane = 0;
        plane[0].first = 1;
        plane[0].last = LANDS;
        highestland = LANDS;
        // Each province borders just its neighbours in number, so the distance between two
        // provinces is the difference of their numbers: from 4 to 6 is two steps.
        for (int l = 1; l < LANDS; l++) fxcommon::linkprovs(l, l + 1);
        for (int l = 1; l <= LANDS; l++) land[l].owner = land[l].fortowner = 0;
        for (int n : {NAT, ALLY, STRANGER}) kingdom[n].controller = 1;
        // Pointing nationnr at NAT is what puts a nation on his team. IDLE gets the same but with
        // controller 0, so the tests can tell team membership from being in play.
        kingdom[ALLY].nationnr = NAT;
        kingdom[IDLE].nationnr = NAT;
        kingdom[IDLE].controller = 0;
        turn = 1;
        setgamernd(5);
        // Comes last, so that nothing worked out from an earlier test's world answers for this
        // one.
        clearinfocache();
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        // ADoomHorrorIsOneThatDoesNotWalkTheMap turns this cache on; later tests must start with
        // it off.
        setmccache(0);
        clearinfocache();
    }
    static int unitat(int unr, int mnr, int lnr, int owner)
    {
        fxcommon::baseunit(unr, mnr, 10, lnr, owner);
        fxcommon::unlinkunit(unit[unr]);
        return unr;
    }
    // A commander of the nation in the province on unit unr.
    static int comat(int cnr, int unr, int mnr, int lnr, int owner)
    {
        unitat(unr, mnr, lnr, owner);
        comrec &c = fxcommon::basecom(cnr, unr);
        // Without any magic by default, a commander can search only in the paths a test gives him.
        std::memset(c.path, 0, sizeof c.path);
        return cnr;
    }
    static int mksite(int snr, int level)
    {
        clearsite(snr);
        setsitename(snr, "Fixture Spring");
        // Path 2 stays the same for each site; the level decides the case, 0 for a site found at
        // once and 2 for a hidden one.
        site[snr].path = 2;
        site[snr].level = int16_t(level);
        return snr;
    }
};

// ---- site knowledge ----

TEST_F(SiteRules, KnowledgeOfSitesSpreads)
{
    const int open = mksite(40, 0), hidden = mksite(41, 2);
    struct row {
        const char *what;
        int lnr;
        int snr;
        int fort;
        int knower;  // a nation that knows the site before, -1 none
        int spy;     // a nation with a spy there, -1 none
        std::set<int> learn;  // who knows it after, of NAT, ALLY, STRANGER, IDLE
    };
    // Each row has a province of its own, so one update settles all seven. The last row also shows
    // that knowledge alone does not pass within a team: NAT knows the site, but ALLY, with no fort
    // there, does not learn it.
    const row rows[] = {
        {"found at once: the fort's holder and his team", 1, open, NAT, -1, -1, {NAT, ALLY}},
        {"found at once under an independent fort: nobody", 2, open, 0, -1, -1, {}},
        {"hidden and known to nobody: nobody", 3, hidden, NAT, -1, -1, {}},
        {"known to a stranger: the holder and his team too", 4, hidden, ALLY, STRANGER, -1,
         {NAT, ALLY, STRANGER}},
        {"a spy sees the sites of a fort he does not hold", 5, open, 0, -1, STRANGER, {STRANGER}},
        {"a spy among hidden unknown sites learns nothing", 6, hidden, 0, -1, STRANGER, {}},
        {"a known site, seen by a spy", 7, hidden, 0, NAT, STRANGER, {NAT, STRANGER}},
    };
    int cnr = 0;
    for (const row &r : rows) {
        landrec &l = land[r.lnr];
        // Slot 3 is used and slot 0 stays empty, so the checks at the end can tell a filled slot
        // from an empty one.
        l.sites[3] = int16_t(r.snr);
        l.owner = l.fortowner = int16_t(r.fort);
        if (r.knower >= 0) l.siteknown[r.knower][3] = 1;
        // The counter moves on only for rows with a spy, giving commanders 0, 1 and 2 on units
        // 100, 101 and 102.
        if (r.spy >= 0) comat(cnr, 100 + cnr, MON_SPY, r.lnr, r.spy), cnr++;
    }
    // Owners and spies were written straight into the tables after SetUp cleared the cache, so it
    // has to be cleared again before the update reads them.
    clearinfocache();
    updknowsites();
    for (const row &r : rows)
        for (int n : {NAT, ALLY, STRANGER, IDLE})
            EXPECT_EQ(land[r.lnr].siteknown[n][3], r.learn.count(n) ? 1 : 0) << r.what << ", nation " << n;
    // Empty slots and the independents learn nothing.
    for (int l = 1; l <= LANDS; l++) {
        EXPECT_EQ(land[l].siteknown[NAT][0], 0);
        EXPECT_EQ(land[l].siteknown[0][3], 0);
    }
}

// ---- where an auto-searcher goes ----

TEST_F(SiteRules, SearchTargets)
{
    constexpr int P = 4;
    const int mage = comat(0, 0, MON, P, NAT);
    // Level 2 in path 2 matches the value 2 written to searched[NAT][2] below: a province marked
    // so has nothing left for this mage to find.
    com[mage].path[2] = 2;
    struct row {
        const char *what;
        int flag;
        bool ownsearched;    // his own province searched to his level
        bool nearsearched;   // every other province searched to his level
        int want;            // -2: some province other than his own within two steps
    };
    const row rows[] = {
        {"his own province first", 1, false, false, P},
        {"without the flag never his own", 0, false, true, -1},
        {"his own searched: a near one", 1, true, false, -2},
        {"without the flag: a near one", 0, false, false, -2},
        {"all searched: none", 1, true, true, -1},
    };
    for (const row &r : rows) {
        // The mage's own province P takes one setting and the other seven take the other. With
        // ownsearched true and nearsearched false, province 4 gets 2 and the rest get 0, which
        // leaves only the others to search.
        for (int l = 1; l <= LANDS; l++) land[l].searched[NAT][2] = (l == P ? r.ownsearched : r.nearsearched) ? 2 : 0;
        for (int seed = 1; seed <= 5; seed++) {
            setgamernd(seed);
            const int got = findsearchland(mage, 20, r.flag);
            // Several provinces would do here, so the test accepts any from 2 to 6 except 4
            // instead of naming one.
            if (r.want == -2) {
                EXPECT_NE(got, P) << r.what;
                EXPECT_GE(got, P - 2) << r.what;
                EXPECT_LE(got, P + 2) << r.what;
                EXPECT_GE(got, 1) << r.what;
            } else {
                EXPECT_EQ(got, r.want) << r.what << " seed " << seed;
            }
        }
    }
    // Only one province he can still search, the others all searched: a
    // slow mage reaches his neighbours this month, a fast one two steps, and
    // three steps is too far for both.
    struct reach {
        int mnr;
        int lnr;
        int want;
    };
    // The mage stands in province 4. Type MON gets to 3 or 5 but not 6; MON_FAST gets to 2 or 6,
    // while 7 and 1 are three steps off and give -1.
    const reach reaches[] = {{MON, 3, 3}, {MON, 5, 5}, {MON, 6, -1}, {MON_FAST, 2, 2},
                             {MON_FAST, 6, 6}, {MON_FAST, 7, -1}, {MON_FAST, 1, -1}};
    for (const reach &r : reaches) {
        // Commander 0 rides on unit 0, so changing the unit's type changes how far the same mage
        // can go.
        unit[0].mnr = int16_t(r.mnr);
        for (int l = 1; l <= LANDS; l++) land[l].searched[NAT][2] = l == r.lnr ? 0 : 2;
        setgamernd(3);
        EXPECT_EQ(findsearchland(mage, 200, 1), r.want) << "type " << r.mnr << " province " << r.lnr;
    }
    unit[0].mnr = MON;
    // Nobody to search with.
    EXPECT_EQ(findsearchland(-1, 5, 1), -1);
    // The commander record is still there, but a unit without hit points cannot search.
    unit[0].hp = 0;
    EXPECT_EQ(findsearchland(mage, 5, 1), -1);
}

// ---- doom horrors ----

TEST_F(SiteRules, ADoomHorrorIsOneThatDoesNotWalkTheMap)
{
    constexpr int H1 = 10, H2 = 11, LESSER = 12;
    fxcommon::basemon(H1, "Fixture Dread", monstats{}, 0);
    // Strength 3 marks a doom horror in this test; LESSER gets 2 and may be drawn only when both
    // of the others walk the map.
    addmonattr(H1, ukey::horror, 3);
    fxcommon::basemon(H2, "Fixture Maw", monstats{}, 0);
    addmonattr(H2, ukey::horror, 3);
    fxcommon::basemon(LESSER, "Fixture Shade", monstats{}, 0);
    addmonattr(LESSER, ukey::horror, 2);
    setmonend(LESSER + 1);
    // TearDown does not put this global back, so the test does it itself at its end.
    const int keeplast = lastmonster;
    lastmonster = LESSER;

    struct row {
        const char *what;
        int h1at, h2at;  // where a unit of each stands, 0 none
        std::set<int> want;
    };
    const row rows[] = {
        {"none walks: either", 0, 0, {H1, H2}},
        {"one walks: the other", 3, 0, {H2}},
        {"one waits in a special place: either", PLACE_ARENA, 0, {H1, H2}},
        {"both walk: a lesser one", 3, 5, {LESSER}},
    };
    for (const row &r : rows) {
        // The answer must be the same with the cache and without it, so each row runs both ways.
        for (int cache : {0, 1}) {
            // Removes the horrors of the previous round; one left standing would wrongly rule out
            // its type.
            for (int u = 0; u < 2; u++) clearunit(u);
            highestunit = -1;
            if (r.h1at) unitat(0, H1, r.h1at, STRANGER);
            if (r.h2at) unitat(1, H2, r.h2at, STRANGER);
            setmccache(cache);
            std::set<int> got;
            // Comparing whole sets asks for two things: no type outside the wanted ones is drawn,
            // and each wanted one turns up at least once in twelve seeds.
            for (int seed = 1; seed <= 12; seed++) {
                setgamernd(seed);
                got.insert(newdoomhorror());
            }
            EXPECT_EQ(got, r.want) << r.what << (cache ? " with the cache" : "");
            setmccache(0);
        }
    }
    lastmonster = keeplast;
}

// The fixture's three types carry no horror attribute, so there is not even a lesser one to fall
// back on.
TEST_F(SiteRules, NoHorrorsAtAllGiveNone)
{
    EXPECT_EQ(newdoomhorror(), -1);
}

// ---- dominion worn away ----

TEST_F(SiteRules, DominionIsWornAwayByTheHundred)
{
    struct row {
        const char *what;
        int nat;
        int amount;
        int lowmin, lowmax;  // strength taken from NAT's team dominion
    };
    // Each full hundred takes one point for certain and the rest is a percent chance of one more:
    // 250 takes two, then a third half the time.
    const row rows[] = {
        {"nothing", NAT, 0, 0, 0},
        {"a hundred: one", NAT, 100, 1, 1},
        {"two and a half hundred: two or three", NAT, 250, 2, 3},
        {"half a hundred: none or one", NAT, 50, 0, 1},
        {"a team member wears the leader's dominion", ALLY, 300, 3, 3},
        {"a stranger's loss leaves the team's dominion", STRANGER, 300, 0, 0},
    };
    std::set<int> halves;
    for (const row &r : rows) {
        for (int seed = 1; seed <= 20; seed++) {
            for (int l = 1; l <= LANDS; l++) {
                // Odd provinces belong to NAT at 5 and even ones to STRANGER at 7, set anew for
                // each seed because the call before wore some away.
                land[l].domnation = int16_t(l % 2 ? NAT : STRANGER);
                land[l].domstr = int8_t(l % 2 ? 5 : 7);
            }
            // Strangers hold no dominion anywhere in the last row's world.
            if (r.nat == STRANGER)
                for (int l = 2; l <= LANDS; l += 2) land[l].domstr = 0;
            setgamernd(seed);
            reducedominion(r.nat, r.amount);
            int taken = 0;
            for (int l = 1; l <= LANDS; l++) {
                if (l % 2) {
                    // At most three points go, so even if one province lost them all it would keep
                    // 2 and still be NAT's.
                    EXPECT_EQ(land[l].domnation, NAT);
                    taken += 5 - land[l].domstr;
                } else {
                    EXPECT_EQ(land[l].domstr, r.nat == STRANGER ? 0 : 7) << r.what;
                }
            }
            EXPECT_GE(taken, r.lowmin) << r.what << " seed " << seed;
            EXPECT_LE(taken, r.lowmax) << r.what << " seed " << seed;
            if (r.amount == 50) halves.insert(taken);
        }
    }
    // Twenty seeds of the row with amount 50 must give both outcomes, none and one.
    EXPECT_EQ(halves.size(), 2u) << "a part below a hundred goes by chance";
}

// With no strength left anywhere, the ten points asked for can never be found, so the call has to
// give up by itself. The last call, for nation -1, has only to return.
TEST_F(SiteRules, NoDominionToWearAwayEndsTheTries)
{
    for (int l = 1; l <= LANDS; l++) land[l].domstr = 0;
    reducedominion(NAT, 1000);
    for (int l = 1; l <= LANDS; l++) EXPECT_EQ(land[l].domstr, 0);
    reducedominion(-1, 100);
}

}  // namespace
