// How a computer nation's mages search for sites and enter the ones they
// know.
#include <gtest/gtest.h>

#include "ai/values/values.h"
#include "units/unitfx.h"
#include "orders/orderquery.h"
#include "tests/ai/magic/magicfx.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/magesearch.h"
#include "world/provinces/sites.h"

namespace {

using namespace aifx;
using namespace magicfx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];
constexpr int NEXT = CAP + 1;

// A site of the built-in data found by Fire at the level.
int fireSite(int level)
{
    // Row 0 is skipped and the scan ends at the end marker or the table's size. The first row that
    // fits is returned, so the result depends on the order of the table.
    for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++)
        if (site[s].path == 0 && site[s].level == level && site[s].rarity < 11) return s;
    fatal("no fire site of level %d", level);
    return -1;
}

// Every test gets the grid with one nation, cleared scores and a fixed random state. The static
// helpers place mages and count search orders, and each test then calls one phase directly and
// reads the orders it left.
class AiSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
        setgamernd(3);
    }
    // A Fire mage of the nation in the province.
    static int mage(int lnr, int fire = 1)
    {
        const int c = newcom(NATS[0].startcom, N, lnr);
        // All ten paths are wiped first, so the commander has no magic but what the test gives
        // him. A fire level of 0 yields a blank commander for tests that use another path.
        for (int p = 0; p < 10; p++) com[c].path[p] = 0;
        com[c].path[0] = static_cast<uint8_t>(fire);
        return c;
    }
    static int searchers(int lnr)
    {
        int n = 0;
        for (int c = 0; c <= highestcom; c++) {
            // Empty commander slots have a negative unit number and must be ruled out before
            // unit[] is indexed.
            const int u = com[c].unr;
            if (u >= 0 && unit[u].hp > 0 && unit[u].lnr == lnr && com[c].hostorder == ho_search) n++;
        }
        return n;
    }
};

TEST_F(AiSearch, AtMostOneSearchATurnAndNeverTwoInOneProvince)
{
    // Both provinces get an undiscovered site and three mages, so neither a lack of targets nor a
    // lack of mages can explain the limits checked below.
    const int s = fireSite(1);
    for (int l : {CAP, NEXT}) {
        land[l].sites[0] = static_cast<int16_t>(s);
        land[l].siteknown[N][0] = 0;
        for (int k = 0; k < 3; k++) mage(l);
    }
    int before = 0;
    for (int month = 0; month < 60; month++) {
        // Only the scores are cleared, while search orders from earlier months stand. The count
        // therefore builds up, for example 0, 1, 1, 2, and its rise over one month is the number
        // of new searches.
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
        ai_search(N);
        const int now = searchers(CAP) + searchers(NEXT);
        EXPECT_LE(now - before, 1) << "month " << month;
        EXPECT_LE(searchers(CAP), 1) << "month " << month;
        EXPECT_LE(searchers(NEXT), 1) << "month " << month;
        before = now;
    }
    EXPECT_EQ(before, 2) << "in time both provinces are searched";
}

TEST_F(AiSearch, ADedicatedSearcherLeavesTheCapitalForAProvinceHeCanSearch)
{
    const int c = mage(CAP, 2);
    unit[com[c].unr].flags |= ded_searcher;
    // These two checks fix the premise: nothing to search where he stands, something to search
    // next door. Without them a move order would prove little.
    ASSERT_EQ(cansearch(c, CAP), 0) << "home provinces hold nothing to find";
    ASSERT_EQ(cansearch(c, NEXT), 1);
    ai_dedsearch(N);
    EXPECT_EQ(com[c].hostorder, ho_move);
    EXPECT_EQ(com[c].orderarg[0], NEXT);
    // The score is checked against a band of fifty values, 176 to 225, and not one exact number.
    EXPECT_GE(aiscore[c], 176);
    EXPECT_LE(aiscore[c], 225);
    // Standing there, he searches.
    unit[com[c].unr].lnr = NEXT;
    aiscore[c] = 0;
    ai_dedsearch(N);
    EXPECT_EQ(com[c].hostorder, ho_search);
    // Once it is searched to his level, searching is over for him there.
    land[NEXT].searched[N][0] = 2;
    // His search order from the step before is still in place, so the call has to replace it for
    // the last check to hold. The searched level 2 equals his Fire level.
    aiscore[c] = 0;
    ai_dedsearch(N);
    EXPECT_NE(com[c].hostorder, ho_search);
}

// A site of the built-in data that summons with key 550, and its path.
int summonSite()
{
    for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++) {
        // The caller uses the site's path as an index into a commander's paths, so rows with a
        // path outside 0 to 8 are passed over.
        if (site[s].path < 0 || site[s].path > 8) continue;
        for (int a = 0; a < siteattrcap && site[s].attr[a][0] != 0; a++)
            if (site[s].attr[a][0] == 550 && site[s].attr[a][1] > 0) return s;
    }
    fatal("no summoning site");
    return -1;
}

TEST_F(AiSearch, MagesEnterKnownSummoningSites)
{
    const int s = summonSite();
    const int m = mage(CAP, 0);
    com[m].path[site[s].path] = 4;
    // Slot 3 is used for the site, for its known flag and for the order's expected argument, so
    // the three must change together.
    land[CAP].sites[3] = static_cast<int16_t>(s);
    struct row {
        const char *name;
        int known;
        int fortowner;
        bool enters;
    };
    // The second and third rows each spoil one condition of the first, the discovery or the fort's
    // owner.
    const row rows[] = {
        {"a known site of his own fort", 1, N, true},
        {"a site the nation has not found", 0, N, false},
        {"another nation's fort", 1, 7, false},
    };
    // The expected score is worked out from the site's own data, as the sum of kindstr over its
    // attributes with key 550, so it follows whichever site was picked.
    int value = 0;
    for (int a = 0; a < siteattrcap && site[s].attr[a][0] != 0; a++)
        if (site[s].attr[a][0] == 550) value += kindstr(static_cast<int>(site[s].attr[a][1]));
    for (const row &r : rows) {
        land[CAP].siteknown[N][3] = static_cast<uint8_t>(r.known);
        land[CAP].fortowner = static_cast<int16_t>(r.fortowner);
        int entered = 0;
        for (int seed = 1; seed <= 10; seed++) {
            setgamernd(seed);
            // The order is reset for each seed, or an enter order from an earlier seed would be
            // counted again.
            com[m].hostorder = ho_defend;
            for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
            ai_entersite(N);
            if (com[m].hostorder != ho_entersite) continue;
            entered++;
            EXPECT_EQ(com[m].orderarg[0], 3) << r.name;
            EXPECT_EQ(aiscore[m], value) << r.name;
        }
        // The order need not come with every seed, so seven of ten are enough. Where entering is
        // barred, not one seed may give it.
        if (r.enters) EXPECT_GE(entered, 7) << r.name;
        else EXPECT_EQ(entered, 0) << r.name;
    }
}

// A void gate of our own in a free row of the site table.
constexpr int VOIDSITE = MAXSITES - 1;
// Fills the last row of the site table after wiping it. The table is global, so the test that
// calls this clears the row again at its end.
int voidSite()
{
    clearsite(VOIDSITE);
    setsitename(VOIDSITE, "Fixture Rift");
    site[VOIDSITE].path = 4;
    site[VOIDSITE].level = 1;
    setsiteattr(VOIDSITE, static_cast<nkey>(57), 1, 0);
    return VOIDSITE;
}

TEST_F(AiSearch, ASummonerReachingIntoTheVoidGoesOn)
{
    const int s = voidSite();
    int gates = 0;
    // Counts the attributes with key 57, since the expected score grows with each. With one of
    // them and two steps done it is 1 * (100 + 20 * 2) = 140.
    for (int a = 0; a < siteattrcap && site[s].attr[a][0] != 0; a++) gates += site[s].attr[a][0] == 57;
    const int m = mage(CAP, 0);
    com[m].path[4] = 3;
    land[CAP].sites[5] = static_cast<int16_t>(s);
    land[CAP].siteknown[N][5] = 1;
    const int u = com[m].unr;
    addunitfx(u, static_cast<ukey>(206), 2, fx_add);  // two steps into the summoning
    // Makes sure he may enter slot 5 at all, so that a row without the order is not due to a site
    // closed to him.
    ASSERT_GT(ces(m, 5), 0);
    struct row {
        const char *name;
        int sanity;
        bool god;
        int want;  // the score of the order, 0 none from the summoning
    };
    // The order of the rows matters: the sanity added in the second row is not removed, so the
    // first must run before it, and the third differs from the second by the pretender flag alone.
    const row rows[] = {
        {"without void sanity", 0, false, 0},
        {"a sane summoner goes on", 1, false, gates * (100 + 20 * 2)},
        {"the pretender himself", 1, true, 0},
    };
    for (const row &r : rows) {
        if (r.sanity > 0) addunitfx(u, ukey::voidsanity, r.sanity, fx_keepmax);
        if (r.god) unit[u].flags2 |= uint64_t{1} << 10;
        else unit[u].flags2 &= ~(uint64_t{1} << 10);
        com[m].hostorder = ho_defend;
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
        ai_entersite(N);
        if (r.want > 0) {
            EXPECT_EQ(com[m].hostorder, ho_entersite) << r.name;
            EXPECT_EQ(com[m].orderarg[0], 5) << r.name;
            EXPECT_EQ(aiscore[m], r.want) << r.name;
        } else {
            EXPECT_NE(com[m].hostorder, ho_entersite) << r.name;
        }
    }
    clearsite(VOIDSITE);
}

}  // namespace
