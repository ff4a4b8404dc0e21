// Magic sites: the table's attribute lists and names, sites put into and
// taken out of provinces, who knows them, throne bits and the site sums.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/fixture_attr.h"
#include "runtime/rng.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"

using namespace afx;

namespace {

// Checks magic sites from the table row to the sums a province draws from them. The fixture writes
// a handful of sites into free table rows and empties one province, so that a test knows each
// source of gold in it. Tests then place sites, change who knows them and read the result through
// gf2, gf3 and fndf, which by their arguments can also take in the population, the dominion and
// the fort holder. Adding and removing sites also keeps the throne bits of the province in step.
constexpr int s_mine = 1300, s_shrine = 1301, s_deep = 1302, s_throne2 = 1303,
              s_throne3 = 1304, s_claimed = 1305, s_neg = 1306, s_big = 1307;
constexpr int holder = 8;
constexpr nkey gold = nkey::gold;

class Sites : public AttrFixture {
protected:
    void SetUp() override
    {
        AttrFixture::SetUp();
        // Row 1309 is cleared along with the named ones, because the attribute test fills it to
        // the brim.
        for (int s = 1300; s < 1310; s++) clearsite(s);
        mksite(s_mine, "Iron Hollow", 0, 0, {{gold, 5}});
        mksite(s_shrine, "Quiet Shrine", 0, 0, {{gold, -3}});
        mksite(s_deep, "Sunken Archive", 2, 0, {{gold, 8}});
        mksite(s_throne2, "Seat of Ash", 1, 12, {});
        mksite(s_throne3, "Seat of Embers", 1, 13, {});
        // The claimed site has gold on both sides of key 276. The 50 before it counts at once,
        // while the 100 after it counts only when the province is claimed.
        mksite(s_claimed, "Crowned Hill", 0, 11, {{gold, 50}, {nkey(276), 1}, {gold, 100}});
        mksite(s_neg, "Bleak Well", 0, 0, {{gold, -3}});
        mksite(s_big, "Gilded Vault", 0, 0, {{gold, 8}});
        std::memset(&land[prov_a].sites, 0, sizeof land[prov_a].sites);
        std::memset(&land[prov_a].siteknown, 0, sizeof land[prov_a].siteknown);
        land[prov_a].fortowner = holder;
        land[prov_a].claimed = 0;
        // Population and dominion are switched off here, and a key of 0 ends the attribute lists
        // of both nations, so only the sites can supply gold until a test adds more.
        land[prov_a].popnr = -1;
        land[prov_a].domstr = 0;
        land[prov_a].domnation = -1;
        land[prov_a].lval3 = 0;
        nation[holder].attrkey[0] = 0;
        nation[nat_b].attrkey[0] = 0;
    }
    struct nk {
        nkey key;
        int64_t value;
    };
    void mksite(int s, const char *name, int level, int rarity, std::initializer_list<nk> attrs)
    {
        clearsite(s);
        setsitename(s, name);
        site[s].level = int16_t(level);
        site[s].rarity = int16_t(rarity);
        // The last argument 0 appends a pair rather than replacing one, which is how a site can
        // hold the same key twice.
        for (nk a : attrs) setsiteattr(s, a.key, a.value, 0);
    }
    // Puts the sites into the province, known to the fort holder.
    void place(std::initializer_list<int> sites)
    {
        for (int s : sites) {
            // addfeatnr leaves a site that needs searching unknown, so the holder's knowledge is
            // set by hand for whatever slot it returned.
            int slot = addfeatnr(prov_a, s, 0);
            land[prov_a].siteknown[holder][slot] = 1;
        }
    }
};

TEST_F(Sites, AttributeListsFillAndReplace)
{
    clearsite(1309);
    EXPECT_EQ(setsiteattr(1309, gold, 1, 0), 0);
    // The return value counts single numbers, two to a pair, so the second pair starts at 2 and
    // the third at 4. A list that is full or a bad row or key gives -1.
    EXPECT_EQ(setsiteattr(1309, nkey::res, 2, 0), 2);
    EXPECT_EQ(setsiteattr(1309, gold, 9, 1), 0) << "replaced in place";
    EXPECT_EQ(site[1309].attr[0][1], 9);
    EXPECT_EQ(setsiteattr(1309, gold, 4, 0), 4) << "without replace, a second pair";
    // Three pairs are already in place, so filling continues at pair 3.
    for (int i = 3; i < siteattrcap; i++) EXPECT_EQ(setsiteattr(1309, nkey::res, i, 0), 2 * i);
    EXPECT_EQ(setsiteattr(1309, nkey::res, 1, 0), -1) << "full";
    EXPECT_EQ(setsiteattr(MAXSITES, gold, 1, 0), -1);
    EXPECT_EQ(setsiteattr(-1, gold, 1, 0), -1);
    EXPECT_EQ(setsiteattr(1309, nkey::none, 1, 0), -1);
}

TEST_F(Sites, NamesStopAtTheEndRow)
{
    EXPECT_EQ(sitename2nr("iron HOLLOW"), s_mine);
    EXPECT_EQ(sitename2nr("None"), 0);
    // The row just past the end row has a name, but the search stops before reaching it.
    setsitename(SITEEND_SHIPPED + 1, "Lost Beyond");
    EXPECT_EQ(sitename2nr("Lost Beyond"), -1);
    EXPECT_EQ(sitename2nr("No Such Place"), -1);
    EXPECT_EQ(addfeatname(prov_a, "quiet shrine"), 0);
    EXPECT_EQ(land[prov_a].sites[0], s_shrine);
    EXPECT_EQ(addfeatname(prov_a, "No Such Place"), -1);
    EXPECT_EXIT(addfeatname(prov_a, nullptr), testing::ExitedWithCode(1), "sitename2nr: bad ptr");
}

TEST_F(Sites, AddingSetsWhoKnows)
{
    int a = addfeatnr(prov_a, s_mine, 0);
    // This site has level 2, so it has to be searched for, unlike the level 0 site added before
    // it.
    int b = addfeatnr(prov_a, s_deep, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    int known0 = 0, known2 = 0;
    for (int n = 0; n < LANDNATIONS; n++) {
        known0 += land[prov_a].siteknown[n][a];
        known2 += land[prov_a].siteknown[n][b];
    }
    EXPECT_EQ(land[prov_a].siteknown[holder][a], 1);
    EXPECT_EQ(known0, 1) << "a site found at once is known to the fort holder only";
    EXPECT_EQ(known2, 0) << "a site that needs searching is known to nobody";
    land[prov_a].fortowner = -1;
    int c = addfeatnr(prov_a, s_shrine, 0);
    int knownc = 0;
    for (int n = 0; n < LANDNATIONS; n++) knownc += land[prov_a].siteknown[n][c];
    EXPECT_EQ(knownc, 0) << "no holder, nobody";
    EXPECT_EQ(addfeatnr(prov_a, 0, 0), -1);
}

TEST_F(Sites, FullProvinceRefusesAndNothingChanges)
{
    for (int i = 0; i < LANDSITES; i++) EXPECT_EQ(addfeatnr(prov_a, s_mine, 0), i);
    // The whole record is compared byte by byte, so a refused call may not alter knowledge or
    // throne bits either.
    landrec before = land[prov_a];
    EXPECT_EQ(addfeatnr(prov_a, s_shrine, 1), -1);
    EXPECT_EQ(addsiteat(prov_a, s_shrine, -1), -1);
    EXPECT_EQ(std::memcmp(&before, &land[prov_a], sizeof before), 0);
}

TEST_F(Sites, RandomSlotIsFixedBySeed)
{
    setgamernd(11);
    int first = addfeatnr(prov_a, s_mine, 1);
    std::memset(&land[prov_a].sites, 0, sizeof land[prov_a].sites);
    // The slots are emptied and the generator seeded again, so the second draw starts from the
    // same state and must pick the same slot.
    setgamernd(11);
    EXPECT_EQ(addfeatnr(prov_a, s_mine, 1), first);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, LANDSITES);
}

TEST_F(Sites, AddAtRemoveAndReveal)
{
    struct row {
        const char *name;
        int who;
        int holderknows, otherknows;
    } rows[] = {
        {"unknown to all", -3, 0, 0},
        {"known to all", -1, 1, 1},
        {"known to the fort holder", -2, 1, 0},
        {"known to one nation as well", nat_b, 1, 1},
        {"left as added", 0, 1, 0},
    };
    for (const row &r : rows) {
        // SetUp is called by hand to empty the province between rows; sites of earlier rows would
        // otherwise fill its slots.
        SetUp();
        int slot = addsiteat(prov_a, s_mine, r.who);
        ASSERT_GE(slot, 0) << r.name;
        EXPECT_EQ(land[prov_a].siteknown[holder][slot], r.holderknows) << r.name;
        EXPECT_EQ(land[prov_a].siteknown[nat_b][slot], r.otherknows) << r.name;
    }
    EXPECT_EQ(addsiteat(-1, s_mine, 0), -1);
    EXPECT_EQ(addsiteat(prov_a, 0, 0), -1);

    SetUp();
    int slot = addfeatnr(prov_a, s_deep, 0);
    EXPECT_EQ(revealsite(prov_a, s_deep), 1);
    // Nation 123 takes no part in the setup, so its flag shows that revealing reaches nations in
    // general and not just the holder.
    EXPECT_EQ(land[prov_a].siteknown[123][slot], 1);
    EXPECT_EQ(revealsite(prov_a, s_mine), 0);
    EXPECT_EQ(removesite(prov_a, s_deep), 1);
    EXPECT_EQ(land[prov_a].sites[slot], 0);
    // Knowledge goes with the site, so a site put into this slot later does not inherit it.
    EXPECT_EQ(land[prov_a].siteknown[123][slot], 0);
    EXPECT_EQ(removesite(prov_a, s_deep), 0);
    EXPECT_EQ(removesite(prov_a, 0), 0);
}

TEST_F(Sites, ThroneBits)
{
    // The throne levels share this field with other bits and use the low three. Rarity 12 adds 2,
    // rarity 13 adds 3 and rarity 11 adds 1.
    land[prov_a].lval3 = 0x30;  // the other bits stay
    addfeatnr(prov_a, s_throne2, 0);
    EXPECT_EQ(land[prov_a].lval3, 0x32);
    addfeatnr(prov_a, s_throne3, 0);
    EXPECT_EQ(land[prov_a].lval3, 0x35) << "levels 2 and 3 add up";
    addfeatnr(prov_a, s_claimed, 0);
    EXPECT_EQ(land[prov_a].lval3, 0x36);
    addfeatnr(prov_a, s_throne3, 0);
    EXPECT_EQ(land[prov_a].lval3, 0x37) << "limited to 7";
    removesite(prov_a, s_throne3);
    removesite(prov_a, s_throne3);
    // The levels are added afresh from the sites that remain, 2 + 1 = 3. Taking 3 away twice from
    // the limited 7 would have left 1.
    EXPECT_EQ(land[prov_a].lval3, 0x33);
    removesite(prov_a, s_throne2);
    removesite(prov_a, s_claimed);
    EXPECT_EQ(land[prov_a].lval3, 0x30);
}

TEST_F(Sites, LargestAndSumOverKnownSites)
{
    struct row {
        const char *name;
        std::initializer_list<int> sites;
        int largest, sum;
    } rows[] = {
        {"5, -3 and 8", {s_mine, s_neg, s_big}, 8, 10},
        {"-3 alone", {s_neg}, -3, -3},
        {"nothing", {}, 0, 0},
    };
    for (const row &r : rows) {
        SetUp();
        place(r.sites);
        EXPECT_EQ(gf2(prov_a, gold, 0, 0, 0, 0), r.largest) << r.name;
        EXPECT_EQ(gf2(prov_a, gold, 1, 0, 0, 0), r.sum) << r.name;
    }
    SetUp();
    addfeatnr(prov_a, s_deep, 0);  // not yet found
    EXPECT_EQ(gf2(prov_a, gold, 1, 0, 0, 0), 0);
    // A fourth argument of 1 counts sites the holder has not found.
    EXPECT_EQ(gf2(prov_a, gold, 1, 1, 0, 0), 8) << "any site";
    EXPECT_EQ(landsiteattr(prov_a, gold, 1, 1), 8);
}

TEST_F(Sites, ClaimedThroneOpensTheRest)
{
    place({s_claimed});
    // Unclaimed, the site gives 50. Claiming opens the second pair, 50 + 100 = 150, and fndf then
    // finds the value 100.
    EXPECT_EQ(gf2(prov_a, gold, 1, 0, 0, 0), 50);
    EXPECT_EQ(fndf(prov_a, gold, 100, 0), 0);
    land[prov_a].claimed = 1;
    EXPECT_EQ(gf2(prov_a, gold, 1, 0, 0, 0), 150);
    EXPECT_EQ(fndf(prov_a, gold, 100, 0), 1);
}

TEST_F(Sites, PopulationDominionAndHolderSources)
{
    place({s_mine});
    land[prov_a].popnr = 40;
    poptypedef[40][0][0] = keynr(gold);
    poptypedef[40][0][1] = 2;
    poptypedef[40][1][0] = 0;
    nation[nat_b].attrkey[0] = keynr(gold);
    nation[nat_b].attrval[0] = 20;
    nation[nat_b].attrkey[1] = 0;
    land[prov_a].domnation = nat_b;
    land[prov_a].domstr = 3;
    nation[holder].attrkey[0] = keynr(gold);
    nation[holder].attrval[0] = 4;
    nation[holder].attrkey[1] = keynr(gold);
    nation[holder].attrval[1] = 6;
    nation[holder].attrkey[2] = 0;

    // The sources add up step by step: site 5 and population 2 make 7, the dominion's 20 makes 27,
    // and the holder's 4 makes 31. The holder's second entry of 6 is not added.
    EXPECT_EQ(gf2(prov_a, gold, 1, 0, 0, 0), 7);
    EXPECT_EQ(gf2(prov_a, gold, 1, 0, 1, 0), 27);
    EXPECT_EQ(gf2(prov_a, gold, 1, 0, 1, 1), 31);
    EXPECT_EQ(gf2(prov_a, gold, 0, 0, 1, 0), 20);
    EXPECT_EQ(gf2(prov_a, gold, 0, 0, 0, 1), 5) << "the holder's 4 is below the best";
    nation[holder].attrval[0] = 5;
    EXPECT_EQ(gf2(prov_a, gold, 0, 0, 0, 1), 5) << "equal to the best: taken at once";
    land[prov_a].domstr = 0;
    EXPECT_EQ(gf2(prov_a, gold, 1, 0, 1, 0), 7) << "no dominion strength, no dominion";

    // gf3 counts the same sources in order: site 5, poptype 2, holder 5, 6.
    EXPECT_EQ(gf3(prov_a, gold, 0, 1, 1, -1, 0), 5);
    EXPECT_EQ(lastsitefound, s_mine);
    EXPECT_EQ(gf3(prov_a, gold, 0, 1, 1, -1, 1), 2);
    EXPECT_EQ(lastsitefound, -1);
    EXPECT_EQ(gf3(prov_a, gold, 0, 1, 1, -1, 3), 6);
    EXPECT_EQ(gf3(prov_a, gold, 0, 1, 1, -1, 4), -1);
    EXPECT_EQ(gf3(-1, gold, 0, 1, 1, -9, 0), -9);
    poptypedef[40][0][0] = 0;
}

TEST_F(Sites, FoundAndKnownCounts)
{
    place({s_mine, s_shrine});
    // fndf looks for the exact value, so 5 is found and 6 is not.
    EXPECT_EQ(fndf(prov_a, gold, 5, 0), 1);
    EXPECT_EQ(fndf(prov_a, gold, 6, 0), 0);
    EXPECT_EQ(fndf(-1, gold, 5, 0), 0);
    // Nation 0 learns of the second slot only, so one of the two sites is counted.
    land[prov_a].siteknown[0][1] = 1;
    EXPECT_EQ(indepknownsites(prov_a), 1);
    EXPECT_EQ(gf2(-1, gold, 1, 0, 0, 0), 0);
}

TEST_F(Sites, BadNumbersStop)
{
    // MAXLAND stops the program, whereas province -1 gives a plain failure value in the tests
    // above.
    EXPECT_EXIT(addfeatnr(MAXLAND, s_mine, 0), testing::ExitedWithCode(1), "addfeatnr: bad lnr");
    EXPECT_EXIT(addfeatnr(prov_a, MAXSITES, 0), testing::ExitedWithCode(1), "addfeatnr: bad featnr");
    EXPECT_EXIT(removesite(MAXLAND, 1), testing::ExitedWithCode(1), "removesite: bad lnr");
    EXPECT_EXIT(revealsite(prov_a, MAXSITES), testing::ExitedWithCode(1), "revealsite: bad featnr");
    EXPECT_EXIT(gf2(MAXLAND, gold, 1, 0, 0, 0), testing::ExitedWithCode(1), "gf2");
    // Without a holder gf2 has nobody whose knowledge it could use, and it stops rather than
    // answering 0.
    land[prov_a].fortowner = -1;
    EXPECT_EXIT(gf2(prov_a, gold, 1, 0, 0, 0), testing::ExitedWithCode(1), "gf2: bad p");
    EXPECT_EXIT(gf3(prov_a, gold, 0, 0, 0, 0, 0), testing::ExitedWithCode(1), "gf3: bad p");
    EXPECT_EXIT(fndf(MAXLAND, gold, 1, 0), testing::ExitedWithCode(1), "fndf");
}

}  // namespace
