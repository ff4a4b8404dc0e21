// Nation values: gem income from wonders and temples, dominion spread, gems
// held or committed, items owned and removed, scale preferences.
#include <gtest/gtest.h>

#include "tests/world/fixture_nation.h"
#include "world/tables/item.h"
#include "world/messages/msgstore.h"
#include "world/armies/hostorder.h"
#include "world/nations/natvalues.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/sites.h"

namespace {

using namespace nfx;

// Adds up what nations own and earn, and compares the sums with totals worked out by hand. The
// fixture empties stocks, laboratories and the first thirty provinces, so that a total holds only
// what a test puts in. SiteGems builds on it with two gem sites in held provinces. The functions
// return a total and often also fill in parts through pointers or shared arrays, and the tests
// check both, so a wrong sum can be traced to its part.
class NatValues : public NationFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the clearing below works on the world it has laid
        // out.
        NationFixture::SetUp();
        clearpmsgs();
        for (int n : {nat_a, nat_b, nat_c}) {
            // Empty laboratory places and a missing pretender are marked -1, while gems and gold
            // start from 0.
            for (auto &i : kingdom[n].labitem) i = -1;
            for (auto &g : kingdom[n].gems) g = 0;
            kingdom[n].god = -1;
            kingdom[n].gold = 0;
        }
        for (int l = 1; l <= 30; l++) {
            land[l].temple = 0;
            land[l].fortnr = 0;
            land[l].owner = 0;
            land[l].fortowner = 0;
        }
    }
};

TEST_F(NatValues, WondersYieldGems)
{
    putench(0, 17, prov_sea, 0, nat_a);
    putench(1, 101, -1, 0, nat_a);
    putench(2, 49, -1, 0, nat_b);  // another nation's wonder
    // The total is 20 of gem 0 and 5 of gem 4 from nat_a's two wonders. The one held by nat_b adds
    // nothing.
    EXPECT_EQ(visinc(nat_a), 25);
    EXPECT_EQ(visincget(nat_a, 0), 20);
    EXPECT_EQ(visincget(nat_a, 4), 5);
    EXPECT_EQ(visincget(nat_a, 1), 0);
    EXPECT_EQ(visincget(nat_a, 10), 0);
    EXPECT_EQ(visincomesites[0], 0);  // none of it from sites
    putench(3, 47, -1, 0, nat_a);
    // The new wonder adds 29 gems in all, 15 of them of kind 2.
    EXPECT_EQ(visinc(nat_a), 25 + 29);
    EXPECT_EQ(visincget(nat_a, 2), 15);
    EXPECT_EQ(visinc(-1), 0);
}

TEST_F(NatValues, DominionSpread)
{
    kingdom[nat_b].nationnr = nat_a;  // a team of two
    kingdom[nat_c].controller = 0;
    const int god = mkmage(0, mon_leader);
    com[god].domstr = 3;
    kingdom[nat_a].god = int16_t(god);
    for (int l = 1; l <= 10; l++) {
        land[l].temple = 1;
        // Odd provinces go to nat_a and even ones to nat_b, so each holds five of the ten temples.
        land[l].fortowner = l % 2 ? nat_a : nat_b;
    }
    // The temples add 1 to the pretender's strength of 3. nat_b has no pretender of its own and
    // would reach 6 with the strength of 5 used in that case, so its 4 shows that the leader's
    // pretender counts for the team.
    EXPECT_EQ(getdomspread(nat_a), 4);
    EXPECT_EQ(getdomspread(nat_b), 4);
    EXPECT_EQ(getdomspread2(nat_a), 70);
    EXPECT_EQ(getdomspread(3), 0);
    kingdom[nat_a].god = -1;  // no pretender: strength 5
    EXPECT_EQ(getdomspread(nat_a), 6);
    EXPECT_EXIT(getdomspread(500), testing::ExitedWithCode(1), "gds1");
}

TEST_F(NatValues, GemsHeldAndCommitted)
{
    clearitem(60);
    setitemname(60, "Fixture blade");
    item[60].mainpath = 0;
    item[60].path2 = 3;
    kingdom[nat_a].gems[0] = 10;
    const int c = mkmage(0, mon_leader);
    com[c].hostorder = 11;
    // The order's arguments are the item and the gems set aside for it, 5 for the main path and 5
    // for the second. They count on top of the stock: out[0] is 10 + 5, out[3] is 5, and the 20
    // gems are valued at ten each.
    com[c].orderarg[0] = 60;
    com[c].orderarg[1] = 5;
    com[c].orderarg[2] = 5;
    int out[9];
    EXPECT_EQ(kgv(nat_a, out), 200);
    EXPECT_EQ(out[0], 15);
    EXPECT_EQ(out[3], 5);
    pmsg[nat_a][0].to = int16_t(nat_b);
    // Kind 12 lands in out[2], and its 4 gems raise the value by 40. By the same offset 19 would
    // be place 9, past the nine places of out, and the call ends the program.
    pmsg[nat_a][0].giftkind = 12;  // water gems
    pmsg[nat_a][0].giftval = 4;
    EXPECT_EQ(kgv(nat_a, out), 240);
    EXPECT_EQ(out[2], 4);
    pmsg[nat_a][0].giftkind = 19;
    EXPECT_EXIT(kgv(nat_a, out), testing::ExitedWithCode(1), "kgv: gt");
}

TEST_F(NatValues, ItemsCountedAndRemoved)
{
    kingdom[nat_a].labitem[3] = 60;
    const int c = mkmage(0, mon_leader);
    com[c].itemslot[2] = -60;  // a negated number is still the item
    com[c].itemslot[5] = 61;
    static int16_t counts[NATITEMS];
    EXPECT_EQ(cni(nat_a, counts), 3);
    EXPECT_EQ(counts[60], 2);
    EXPECT_EQ(counts[61], 1);
    // An empty place holds -1, which would turn into item 1 if it were negated like the -60 above.
    EXPECT_EQ(counts[1], 0);  // empty laboratory places are no items
    // Unlike cni, this count leaves out the negated item, so only 61 is counted.
    EXPECT_EQ(nbritems(c), 1);

    // The array gives how many of each item the nation may keep. Two of item 60 are held and one
    // is allowed, so one goes, and it is taken from the commander. The return value is the number
    // removed.
    static int16_t allow[NATITEMS];
    for (auto &a : allow) a = 5;
    allow[60] = 1;
    EXPECT_EQ(eni(nat_a, allow), 1);
    EXPECT_EQ(kingdom[nat_a].labitem[3], 60);  // the laboratory's copy stays
    EXPECT_EQ(com[c].itemslot[2], 0);
    EXPECT_EQ(com[c].itemslot[5], 61);
    EXPECT_EQ(cni(nat_a, counts), 2);
    EXPECT_EXIT(cni(nat_a, nullptr), testing::ExitedWithCode(1), "cni: bad countarr");
}

TEST_F(NatValues, WealthCountsGoldGemsAndGifts)
{
    kingdom[nat_a].gold = 300;
    kingdom[nat_a].gems[4] = 7;
    // A negative stock counts as nothing: the gems come to 7, not 4. Negative gold is treated the
    // same way below, where 7 + 50 is left.
    kingdom[nat_a].gems[5] = -3;
    pmsg[nat_a][1].to = int16_t(nat_b);
    pmsg[nat_a][1].giftkind = 1;
    pmsg[nat_a][1].giftval = 50;
    int gems = -1, msgs = -1;
    // Null may be passed for a part the caller does not want.
    EXPECT_EQ(kdv(nat_a, &gems, nullptr, nullptr, nullptr, nullptr, &msgs), 357);
    EXPECT_EQ(gems, 7);
    EXPECT_EQ(msgs, 50);
    kingdom[nat_a].gold = -20;
    EXPECT_EQ(kdvsimple(nat_a), 57);
}

TEST_F(NatValues, ScalePreference)
{
    constexpr int mon_p = 357;
    mkmon(mon_p);
    // When both preferences point the same way, the stronger one counts; when they are opposed,
    // they are added. The result has its sign turned: 2 and 3 give -3, while 2 and -3 add up to -1
    // and give 1.
    struct { int n, m, expect; } rows[] = {
        {2, 0, -2}, {0, 3, -3}, {2, -3, 1}, {-2, 3, -1}, {2, 3, -3}, {-3, -2, 3}, {2, 2, -2}};
    for (auto r : rows) {
        playnation(nat_c);
        if (r.n) nationattr(nat_c, static_cast<nkey>(641), r.n);
        mkmon(mon_p);
        if (r.m) addmonattr(mon_p, static_cast<ukey>(1006), r.m);
        EXPECT_EQ(scalepreference(nat_c, mon_p, 1), r.expect) << r.n << " " << r.m;
    }
    // The nation still has the 2 from the last row and monster 0 adds nothing, so this is the
    // nation's preference alone.
    EXPECT_EQ(scalepreference(nat_c, 0, 1), -2);
}

}  // namespace

namespace {

using namespace nfx;

constexpr int s_fire = 1320;   // 2 fire, 1 water gems
constexpr int s_earth = 1321;  // 4 earth gems

class SiteGems : public NatValues {
protected:
    void SetUp() override
    {
        NatValues::SetUp();
        clearsite(s_fire);
        setsitename(s_fire, "Cinder Spring");
        // The gem keys count from 1 and the income arrays from 0, so key 1 shows up at place 0,
        // key 3 at 2 and key 4 at 3.
        setsiteattr(s_fire, static_cast<nkey>(1), 2, 0);
        setsiteattr(s_fire, static_cast<nkey>(3), 1, 0);
        clearsite(s_earth);
        setsitename(s_earth, "Ore Vein");
        setsiteattr(s_earth, static_cast<nkey>(4), 4, 0);
        for (int l : {1, 2}) {
            std::memset(&land[l].sites, 0, sizeof land[l].sites);
            std::memset(&land[l].siteknown, 0, sizeof land[l].siteknown);
            land[l].popnr = -1;
            land[l].fortowner = nat_a;
            land[l].owner = nat_a;
            land[l].lab = 1;  // the gems reach the nation
            landmap[l].mapint = 0;
        }
        put(1, s_fire);
        put(2, s_earth);
    }
    void TearDown() override
    {
        // The provinces let go of the sites before the sites themselves are cleared, so no
        // province is left pointing at an emptied one.
        for (int l : {1, 2}) std::memset(&land[l].sites, 0, sizeof land[l].sites);
        clearsite(s_fire);
        clearsite(s_earth);
    }
    static void put(int lnr, int s)
    {
        // The slot that addfeatnr returns is the one to mark, since knowledge of sites is kept per
        // nation and slot.
        const int slot = addfeatnr(lnr, s, 0);
        land[lnr].siteknown[nat_a][slot] = 1;
    }
};

TEST_F(SiteGems, KnownSitesOfHeldProvincesPay)
{
    EXPECT_EQ(visinc(nat_a), 7);
    EXPECT_EQ(visincomesites[0], 2);
    EXPECT_EQ(visincomesites[2], 1);
    EXPECT_EQ(visincomesites[3], 4);
    land[2].lab = 0;  // no laboratory there and none reachable through nat_a's land
    // Both laboratories have to go, as one that can be reached through held land would still bring
    // the gems in.
    land[1].lab = 0;
    EXPECT_EQ(visinc(nat_a), 0);
}

TEST_F(SiteGems, ThinLandsGiveLessElementalGems)
{
    landmap[1].mapint = 0x10;
    landmap[2].mapint = 0x10;
    EXPECT_EQ(visinc(nat_a), 1 + 0 + 3);  // fire half, water half of 1, earth three quarters
    EXPECT_EQ(visincget(nat_a, 0), 1);
    EXPECT_EQ(visincget(nat_a, 2), 0);
    EXPECT_EQ(visincget(nat_a, 3), 3);
}

TEST_F(SiteGems, TemplesYieldUpToTheSpread)
{
    // The value names the gem kind, here place 9 of the income arrays. Eight temples stand in
    // provinces 3 to 10, but the spread is 5 + 8 / 5 = 6, so six gems come in. A kind of 12 is
    // refused below.
    nationattr(nat_a, static_cast<nkey>(308), 9);  // holy gems
    for (int l = 3; l <= 10; l++) {
        land[l].fortowner = nat_a;
        land[l].fortnr = 1;
        land[l].temple = 1;
    }
    kingdom[nat_a].god = -1;  // spread 5 + 8 temples / 5
    // The call is made for the income arrays it fills. visincomesites has no nation index, so it
    // has to be read before another nation is asked about.
    visinc(nat_a);
    EXPECT_EQ(visincget(nat_a, 9), 6);
    EXPECT_EQ(visincomesites[9], 6);
    playnation(nat_b);
    nationattr(nat_b, static_cast<nkey>(308), 12);
    EXPECT_EXIT(visinc(nat_b), testing::ExitedWithCode(1), "bad feat_templegems");
}

}  // namespace

namespace {

using namespace nfx;

TEST_F(NatValues, WealthCountsQueuesAndBuildings)
{
    landrec &l = land[prov_plain];
    l.owner = nat_a;
    l.fortowner = nat_a;
    l.fortnr = 1;
    l.pd = 3;  // 1 + 2 + 3
    l.nunitq = 2;
    l.unitq[0] = l.unitq[1] = mon_beast;
    l.unitqval[0] = 10;
    l.unitqval[1] = -15;  // paid gold kept as a negative still counts
    l.ncomq = 1;
    l.comq[0] = mon_leader;
    l.comqval[0] = 40;
    int uq = 0, cq = 0, bld = -1;
    // Defence costs 1 + 2 + 3 = 6, the unit queue 10 + 15 = 25 and the commander queue 40, so the
    // total is 71.
    EXPECT_EQ(kdv(nat_a, nullptr, nullptr, &uq, &cq, &bld, nullptr), 6 + 25 + 40);
    EXPECT_EQ(uq, 25);
    EXPECT_EQ(cq, 40);
    EXPECT_EQ(bld, 0);
    const int c = mkmage(0, mon_leader, {}, prov_other);
    com[c].hostorder = 19;  // build a temple
    kdv(nat_a, nullptr, nullptr, nullptr, nullptr, &bld, nullptr);
    EXPECT_EQ(bld, templecost(nat_a, prov_other));
    com[c].hostorder = 20;  // build a fort
    kdv(nat_a, nullptr, nullptr, nullptr, nullptr, &bld, nullptr);
    EXPECT_EQ(bld, fortcost(nat_a, nationforttype(nat_a, prov_other)));
    land[prov_other].fortbuild = 2;  // already under way: paid for
    kdv(nat_a, nullptr, nullptr, nullptr, nullptr, &bld, nullptr);
    EXPECT_EQ(bld, 0);
    // With the building mark gone, the commander's fort order costs gold again and is part of the
    // next total.
    land[prov_other].fortbuild = 0;
    l.fortowner = nat_b;  // queues of a fort it does not hold are not its own
    EXPECT_EQ(kdv(nat_a, nullptr, nullptr, &uq, &cq, nullptr, nullptr), 6 + fortcost(nat_a, nationforttype(nat_a, prov_other)));
    l.unitq[0] = 20000;
    // The fort is handed back first, because the queue is read only for its holder and the bad
    // monster number would otherwise go unnoticed.
    l.fortowner = nat_a;
    EXPECT_EXIT(kdvsimple(nat_a), testing::ExitedWithCode(1), "kdv: bad m");
    // The queue lengths go back to 0 so that the bad entry does not stay queued in the shared
    // province table.
    l.nunitq = 0;
    l.ncomq = 0;
}

}  // namespace
