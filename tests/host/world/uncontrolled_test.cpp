// Commanders out of control and the small shared steps: the orders an insane
// commander or a Tartarian takes, healing with a limit, random heroes, what
// a conqueror learns of the sites, and the hall of fame's order.
#include "host/world/uncontrolled.h"

#include <iterator>
#include <set>

#include "host/phases/phases.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitattr.h"
#include "tests/host/world/worldfix.h"
#include "world/armies/hostorder.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/units/affliction.h"

using namespace wfix;

namespace {

class Uncontrolled : public World {
protected:
    static int thronesite()
    {
        for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++)
            if (siteattr(s, static_cast<nkey>(276)) > 0) return s;
        return -1;
    }
    static int plainsite()
    {
        for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++)
            if (site[s].level == 0 && site[s].path >= 0 && site[s].path < 8 && siteattr(s, static_cast<nkey>(276)) <= 0)
                return s;
        return -1;
    }
    // A holy mage of NAT at FIELD, with a throne, a laboratory and an open
    // site there.
    void madmage()
    {
        mon(20).flags = 0;
        comat(0, 0, 20, FIELD, NAT, "Mad Holy Mage");
        com[0].path[9] = 3;
        for (int p = 0; p < 8; p++) com[0].path[p] = 3;
        landrec &l = land[FIELD];
        l.lab = 1;
        const int t = thronesite(), s = plainsite();
        ASSERT_GT(t, 0);
        ASSERT_GT(s, 0);
        l.sites[0] = int16_t(s);
        l.sites[1] = int16_t(t);
        l.siteknown[NAT][0] = 1;
        l.siteknown[NAT][1] = 1;
        natattr(NAT, 167, 0);
    }
    std::set<int> ordersover(int seeds, void (*give)(int))
    {
        std::set<int> got;
        for (int seed = 1; seed <= seeds; seed++) {
            setgamernd(seed);
            com[0].hostorder = ho_defend;
            give(0);
            got.insert(com[0].hostorder);
        }
        return got;
    }
};

TEST_F(Uncontrolled, InsaneBesiegerNeverTakesSiteThroneOrResearch)
{
    madmage();
    // Not besieging: the laboratory and the sites are open to him.
    const std::set<int> free = ordersover(400, insaneorder);
    EXPECT_TRUE(free.count(ho_research));
    EXPECT_TRUE(free.count(ho_claimthrone));
    EXPECT_TRUE(free.count(ho_search));
    // Besieging: his team holds the province, another nation the fort.
    land[FIELD].fortnr = 1;
    land[FIELD].fortowner = RIVAL;
    const std::set<int> siege = ordersover(400, insaneorder);
    for (int banned : {int(ho_research), int(ho_claimthrone), int(ho_entersite), int(ho_search)})
        EXPECT_FALSE(siege.count(banned)) << banned;
    EXPECT_TRUE(siege.count(ho_cultrite));
    EXPECT_TRUE(siege.count(ho_preach));
}

TEST_F(Uncontrolled, InsaneOrdersNeedAUnitAndAResettableOrder)
{
    madmage();
    // Already mad this month: his order cannot be reset.
    unit[0].effkey[0] = 310;
    unit[0].effval[0] = 1;
    com[0].hostorder = ho_search;
    const gamerndstate before = gamernd;
    insaneorder(0);
    tartarianorder(0);
    EXPECT_EQ(com[0].hostorder, ho_search);
    EXPECT_TRUE(samerng(before));
}

TEST_F(Uncontrolled, TartarianWithNothingToEnterCanEndWithoutAnOrder)
{
    mon(20).flags = 0;
    comat(0, 0, 20, FIELD, NAT, "Shattered");
    const std::set<int> got = ordersover(400, tartarianorder);
    EXPECT_TRUE(got.count(ho_defend));
    EXPECT_FALSE(got.count(ho_research));
    EXPECT_FALSE(got.count(ho_entersite));
    for (int o : got)
        EXPECT_TRUE(o == ho_defend || o == ho_deathrite || o == ho_pillage || o == ho_reanimgravelings ||
                    o == ho_search || o == ho_demolishtemple || o == ho_preach || o == ho_callgod)
            << o;
}

TEST_F(Uncontrolled, HealerWithALimitCuresExactlyThatManyAtRandom)
{
    mon(20).flags = 0;
    comat(0, 0, 20, FIELD, NAT, "Healer");
    std::set<int> cured;
    for (int seed = 1; seed <= 20; seed++) {
        for (int u = 1; u <= 10; u++) {
            unitat(u, 20, FIELD, NAT);
            unit[u].affl = afflmask(af_diseased);
        }
        unitat(11, 20, FIELD, RIVAL);
        unit[11].affl = afflmask(af_diseased);
        setgamernd(seed);
        EXPECT_EQ(comheal(0, NAT, FIELD, 0, 3), 3);
        int left = 0;
        for (int u = 1; u <= 10; u++) {
            if (unit[u].affl & afflmask(af_diseased)) left++;
            else cured.insert(u);
        }
        EXPECT_EQ(left, 7);
        EXPECT_TRUE(unit[11].affl & afflmask(af_diseased));
    }
    // Different months cure different units.
    EXPECT_GT(cured.size(), 5u);
}

TEST_F(Uncontrolled, DiseaseHealerOfDeathGainsAGemPerCure)
{
    mon(20).flags = 0;
    comat(0, 0, 20, FIELD, NAT, "Plague Doctor");
    for (int u = 1; u <= 4; u++) {
        unitat(u, 20, FIELD, NAT);
        unit[u].affl = afflmask(af_diseased);
    }
    EXPECT_EQ(comheal(0, NAT, FIELD, HEAL_DISEASEGEMS, 10), 4);
    EXPECT_EQ(com[0].gems[5], 4);
}

TEST_F(Uncontrolled, ResearchOrderOnlyAtOwnLaboratory)
{
    mon(20).flags = 0;
    comat(0, 0, 20, FIELD, NAT, "Scholar");
    com[0].path[0] = 2;
    EXPECT_EQ(researchorder(0), 0);
    land[FIELD].lab = 1;
    EXPECT_EQ(researchorder(0), 1);
    EXPECT_EQ(com[0].hostorder, ho_research);
    com[0].hostorder = 0;
    land[FIELD].fortowner = RIVAL;
    EXPECT_EQ(researchorder(0), 0);
    EXPECT_EQ(com[0].hostorder, 0);
}

TEST_F(Uncontrolled, RandomHeroFromTheNationsLists)
{
    for (int k = 139; k <= 155; k++) natattr(NAT, k, 0);
    natattr(NAT, 143, 777);
    natattr(NAT, 144, -1);
    natattr(NAT, 152, 888);
    EXPECT_EQ(randhero(NAT, 0), 777);
    EXPECT_EQ(randhero(NAT, 1), 888);
    natattr(NAT, 152, 0);
    const gamerndstate before = gamernd;
    EXPECT_EQ(randhero(NAT, 1), -1);
    EXPECT_FALSE(samerng(before));
}

TEST_F(Uncontrolled, ConquerorLearnsOpenSitesAndThoseOthersFound)
{
    landrec &l = land[WILD];
    int open = -1, hidden = -1;
    for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++) {
        if (open < 0 && site[s].level == 0 && site[s].path >= 0) open = s;
        if (hidden < 0 && site[s].level > 0 && site[s].level <= 10) hidden = s;
    }
    ASSERT_GT(open, 0);
    ASSERT_GT(hidden, 0);
    l.sites[0] = int16_t(open);
    l.sites[1] = int16_t(hidden);
    l.sites[2] = int16_t(hidden);
    l.siteknown[RIVAL][2] = 1;
    EXPECT_EQ(conquestsites(NAT, WILD), 2);
    EXPECT_EQ(l.siteknown[NAT][0], 1);
    EXPECT_EQ(l.siteknown[NAT][1], 0);
    EXPECT_EQ(l.siteknown[NAT][2], 1);
    EXPECT_EQ(conquestsites(NAT, WILD), 0);
}

TEST_F(Uncontrolled, CountdownRunsDownOnCommandersOnly)
{
    comat(0, 0, 20, FIELD, NAT);
    unit[0].effkey[0] = 1086;
    unit[0].effval[0] = 2;
    unitat(1, 20, FIELD, NAT);
    unit[1].effkey[0] = 1086;
    unit[1].effval[0] = 2;
    expirestates();
    EXPECT_EQ(unit[0].effval[0], 1);
    EXPECT_EQ(unit[1].effval[0], 2);
    expirestates();
    expirestates();
    EXPECT_EQ(unit[0].effval[0], 0);
}

TEST_F(Uncontrolled, SquadForAUnit)
{
    comat(0, 0, 20, FIELD, NAT);
    unitat(1, 20, FIELD, NAT);
    EXPECT_EQ(squadforunit(-1, 0), 0);
    EXPECT_EQ(squadforunit(1, -1), 0);
    EXPECT_EQ(squadforunit(1, 0), 1);
    EXPECT_GE(com[0].squad[0], 0);
    EXPECT_EQ(unit[1].squad, com[0].squad[0]);
}

TEST_F(Uncontrolled, RandomHybrid)
{
    std::set<int> seen;
    for (int i = 0; i < 100; i++) seen.insert(randhybrid());
    EXPECT_EQ(seen, (std::set<int>{967, 968, 969, 970}));
}

}  // namespace

namespace {

// The month's score list walks the commanders and lets each famous one
// climb the hall of fame from its last place: the most famous lead, equal
// fame keeps commander order, and gods, pretenders and the ever-nameless
// never enter. The hall put back in order later sorts the same way, the
// ones who can never be famous last.
TEST_F(Uncontrolled, TheHallOfFameIsKeptInOrderOfFame)
{
    const struct {
        int xp;
        const char *why;  // who never enters, nullptr for the famous
    } coms[] = {{30, nullptr}, {50, nullptr}, {90, "a god"}, {30, nullptr}, {80, "the pretender"},
                {10, nullptr}, {70, "a unique"}, {0, nullptr}};
    const int n = int(std::size(coms));
    for (int c = 0; c < n; c++) {
        comat(c, c, 20, FIELD, NAT);
        unit[c].xp = int16_t(coms[c].xp);
    }
    unit[2].flags2 |= uint64_t{1} << 10;  // a god
    kingdom[NAT].god = 4;                  // the pretender
    mon(21) = monster[20];
    setmonattr(21, ukey::unique, 1);
    unit[6].mnr = 21;
    turn = 5;
    gameinfo.hofsize = 10;
    updatescorelist();
    const int want[] = {1, 0, 3, 5, 7, -1};
    for (int i = 0; i < int(std::size(want)); i++) EXPECT_EQ(hoflist[i], want[i]) << i;
    // The list put back into order after fames changed: the one made a
    // god drops behind everyone, the others climb by their new fame.
    unit[1].flags2 |= uint64_t{1} << 10;
    unit[5].xp = 40;
    hoforder();
    const int after[] = {5, 0, 3, 7, 1, -1};
    for (int i = 0; i < int(std::size(after)); i++) EXPECT_EQ(hoflist[i], after[i]) << i;
}

}  // namespace
