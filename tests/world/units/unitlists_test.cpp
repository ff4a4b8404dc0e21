// The host's list stacks: what each list lets in, the four slots of each
// stack with their stops, and the exact shuffle every hosted game repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "world/units/unitlists.h"
#include "magic/items/itemuse.h"
#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int NAT_A = 5;
constexpr int NAT_B = 6;

// Reads the current unit list to its end, where nextunit gives a negative number, and sorts what
// it got. Lists come out shuffled, so sorting lets a test compare members without depending on
// draws. The list is used up afterwards: another nextunit gives -1 until a new list is built.
std::vector<int> readunits()
{
    std::vector<int> v;
    for (int u = nextunit(); u >= 0; u = nextunit())
        v.push_back(u);
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<int> readlands()
{
    std::vector<int> v;
    for (int l = nextland(); l >= 0; l = nextland())
        v.push_back(l);
    std::sort(v.begin(), v.end());
    return v;
}

class Lists : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        // Building a list draws from this generator to shuffle it, so a fixed seed gives the same
        // reading order on each run.
        setgamernd(77);
        // Two planes: provinces 1..6 on the surface, 7..9 below.
        highestplane = 1;
        plane[0].first = 1;
        plane[0].last = 6;
        plane[1].first = 7;
        plane[1].last = 9;
        highestland = 10;  // 10 lies on no plane
    }
    // The record is cleared first, then filled with just what the list filters look at. A cnr of
    // -1 means no commander, so comon must come after this call or its link is lost. Raising
    // highestunit keeps the new record within the range of units in use.
    static void unitat(int unr, int lnr, int owner, int hp = 10)
    {
        clearunit(unr);
        unit[unr].mnr = 1;
        unit[unr].hp = static_cast<int16_t>(hp);
        unit[unr].lnr = static_cast<int16_t>(lnr);
        unit[unr].owner = static_cast<int16_t>(owner);
        unit[unr].cnr = -1;
        highestunit = std::max(highestunit, unr);
    }
    // Ties commander and unit in both directions, com.unr and unit.cnr. The unit must already
    // stand in place, since unitat resets cnr to -1.
    static void comon(int cnr, int unr)
    {
        clearcom(cnr);
        com[cnr].unr = unr;
        unit[unr].cnr = cnr;
        highestcom = std::max(highestcom, cnr);
    }
};

TEST_F(Lists, EmptyListsGiveZeroThenEnd)
{
    EXPECT_EQ(makeunitlist(-1, -1, 0, 0), 0);
    EXPECT_EQ(nextunit(), -1);
    // With the provinces of SetUp in place a land list without filters would hold entries, so the
    // range itself is emptied to get a list of none.
    highestland = -1;
    EXPECT_EQ(makelandlist(-1, 0, -1), 0);
    EXPECT_EQ(nextland(), -1);
    EXPECT_EQ(makeplayerlist(), 0);
    EXPECT_EQ(nextplayer(), -1);
}

TEST_F(Lists, BuildingAgainReplacesTheListAndRewinds)
{
    unitat(0, 1, NAT_A);
    unitat(1, 2, NAT_A);
    unitat(2, 2, NAT_B);
    EXPECT_EQ(makeunitlist(NAT_A, -1, 0, 0), 2);
    // Reads one of the two entries and leaves the other. The next build must drop that leftover
    // and start at its own first entry, so the read after it finds exactly units 1 and 2.
    EXPECT_GE(nextunit(), 0);
    EXPECT_EQ(makeunitlist(-1, 2, 0, 0), 2);
    EXPECT_EQ(readunits(), (std::vector<int>{1, 2}));
    EXPECT_EQ(nextunit(), -1);
}

// In the rows -1 stands for any owner or any province. For commanders, 1 keeps only units that
// lead, -1 only units that do not, and 0 both; a nonzero dead also lets in units without hit
// points. Row {-1, -1, -1, 0} starts from units 0 to 4, drops 1 as dead and 4 as a commander, and
// leaves 0, 2 and 3.
TEST_F(Lists, UnitFilters)
{
    unitat(0, 1, NAT_A);
    unitat(1, 1, NAT_A, 0);   // dead
    unitat(2, -12, NAT_A);    // in a special place
    unitat(3, 1, NAT_B);
    unitat(4, 3, NAT_A);
    comon(0, 4);
    struct row {
        int owner, lnr, commanders, dead;
        std::vector<int> want;
    } rows[] = {
        {-1, -1, 0, 0, {0, 2, 3, 4}},
        {-1, -1, 0, 1, {0, 1, 2, 3, 4}},
        {NAT_A, -1, 0, 0, {0, 2, 4}},
        {-1, 1, 0, 0, {0, 3}},
        {-1, 1, 0, 1, {0, 1, 3}},
        {-1, -1, 1, 0, {4}},
        {-1, -1, -1, 0, {0, 2, 3}},
        {NAT_A, 3, 1, 0, {4}},
    };
    for (const row &r : rows) {
        EXPECT_EQ(makeunitlist(r.owner, r.lnr, r.commanders, r.dead), (int)r.want.size());
        EXPECT_EQ(readunits(), r.want) << r.owner << " " << r.lnr << " " << r.commanders << " " << r.dead;
    }
}

TEST_F(Lists, ProvinceFilters)
{
    // Owners are set to 0 all round, so a nation filter can match only the provinces given an
    // owner below.
    for (int l = 1; l <= 10; l++)
        land[l].owner = land[l].fortowner = 0;
    land[2].owner = land[2].fortowner = NAT_A;
    // A siege: A owns 3, B holds its fort; both count it as theirs.
    land[3].owner = NAT_A;
    land[3].fortowner = NAT_B;
    land[3].fortnr = 1;
    land[8].owner = land[8].fortowner = NAT_B;
    land[10].owner = land[10].fortowner = NAT_A;  // on no plane
    // Province 5 is solid cave wall and so is missing even from the list without filters. Province
    // 10 is missing too, because the scan goes by the ranges of the planes and not by highestland.
    landmap[5].terrain = tmask(tb_cavewall);
    struct row {
        int nation, fort, planenr;
        std::vector<int> want;
    } rows[] = {
        {-1, 0, -1, {1, 2, 3, 4, 6, 7, 8, 9}},
        {NAT_A, 0, -1, {2, 3}},
        {NAT_B, 0, -1, {3, 8}},
        {-1, 1, -1, {3}},
        {-1, 0, 1, {7, 8, 9}},
        {NAT_B, 0, 0, {3}},
    };
    for (const row &r : rows) {
        EXPECT_EQ(makelandlist(r.nation, r.fort, r.planenr), (int)r.want.size());
        EXPECT_EQ(readlands(), r.want) << r.nation << " " << r.fort << " " << r.planenr;
    }
}

// Controllers 1 and 2 put a nation in play, while 0 and 3 keep it out. That leaves 7, 9 and 499 of
// the five set here.
TEST_F(Lists, NationsInPlay)
{
    kingdom[0].controller = 0;
    kingdom[7].controller = 1;
    kingdom[9].controller = 2;
    kingdom[12].controller = 3;
    kingdom[499].controller = 1;
    EXPECT_EQ(makeplayerlist(), 3);
    std::vector<int> v;
    for (int n = nextplayer(); n >= 0; n = nextplayer())
        v.push_back(n);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{7, 9, 499}));
}

// The permutation of a fixed seed: every position i from the front swaps
// with a draw over the whole list; one draw per element.
TEST_F(Lists, ShuffleFollowsTheSwapRule)
{
    constexpr int N = 50;
    for (int u = 0; u < N; u++)
        unitat(u, 1 + u % 6, NAT_A);
    setgamernd(4242);
    std::vector<int> want(N);
    // The list before the shuffle holds the units in rising order, so the expected permutation
    // starts from 0, 1, 2 and so on.
    for (int i = 0; i < N; i++)
        want[i] = i;
    for (int i = 0; i < N; i++)
        std::swap(want[i], want[rndn(N)]);
    // Kept to compare the generator after makeunitlist with the generator after these N draws. One
    // draw more or less while building would move every later random event of a hosted game.
    const gamerndstate after = gamernd;

    setgamernd(4242);
    ASSERT_EQ(makeunitlist(-1, -1, 0, 0), N);
    EXPECT_EQ(gamernd.i, after.i);
    EXPECT_EQ(gamernd.s, after.s);
    EXPECT_EQ(gamernd.x, after.x);
    std::vector<int> got;
    for (int u = nextunit(); u >= 0; u = nextunit())
        got.push_back(u);
    EXPECT_EQ(got, want);
    // Pinned: the first eight of seed 4242, so a change of the generator or
    // of the rule shows even if both sides above move together.
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 8), (std::vector<int>{15, 10, 33, 49, 16, 44, 24, 7}));
}

TEST_F(Lists, SlotsKeepTheirListsAcrossPushAndPop)
{
    unitat(0, 1, NAT_A);
    unitat(1, 2, NAT_A);
    unitat(2, 3, NAT_B);
    // Depth is compared with this starting value, so the test checks that pushes and pops balance.
    // Each push opens another slot, and each pop returns to the slot below with its reading
    // position kept.
    const int before = unitlistdepth();
    makeunitlist(-1, 1, 0, 0);
    pushunitlist();
    makeunitlist(-1, 2, 0, 0);
    pushunitlist();
    makeunitlist(-1, 3, 0, 0);
    EXPECT_EQ(nextunit(), 2);
    EXPECT_EQ(nextunit(), -1);
    popunitlist();
    EXPECT_EQ(nextunit(), 1);
    popunitlist();
    EXPECT_EQ(nextunit(), 0);
    EXPECT_EQ(nextunit(), -1);
    EXPECT_EQ(unitlistdepth(), before);
    // Popping does not clear a slot: pushing again reads on where it left.
    pushunitlist();
    // This slot held only unit 1 of province 2, and that was read before the second pop, so the
    // old list stands at its end.
    EXPECT_EQ(nextunit(), -1);
    popunitlist();
}

// Taking an item out of play walks its own lists on slots of their own, so a
// phase walking units and nations goes on where it was.
TEST_F(Lists, RemovingAnItemLeavesTheCallersListsAlone)
{
    for (int u = 0; u < 6; u++)
        unitat(u, 1, NAT_A);
    comon(0, 2);
    comon(1, 4);
    com[0].itemslot[3] = 17;
    kingdom[NAT_A].controller = 1;
    kingdom[NAT_B].controller = 2;
    kingdom[NAT_B].labitem[9] = 17;
    makeunitlist(-1, -1, 0, 0);
    makeplayerlist();
    // One entry of each list is read before the item is removed. A removal that rebuilt or rewound
    // the caller's lists would then show up as a missing or repeated entry below.
    std::vector<int> seen{nextunit()};
    const int firstnation = nextplayer();
    // The three calls find the item on commander 0, then in a laboratory, then nowhere, and answer
    // 0, -2 and -1.
    EXPECT_EQ(removeitem(17, 0, 1, 0), 0);
    EXPECT_EQ(com[0].itemslot[3], 0);
    EXPECT_EQ(removeitem(17, 0, 1, 1), -2);
    EXPECT_EQ(kingdom[NAT_B].labitem[9], 0);
    EXPECT_EQ(removeitem(17, 0, 1, 1), -1);
    EXPECT_EQ(unitlistdepth(), 0);
    EXPECT_EQ(playerlistdepth(), 0);
    for (int u = nextunit(); u >= 0; u = nextunit())
        seen.push_back(u);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const int second = nextplayer();
    // The order of the two nations is shuffled, so the sum 5 + 6 = 11 checks that both came up,
    // whichever was first.
    EXPECT_EQ(firstnation + second, NAT_A + NAT_B);
    EXPECT_EQ(nextplayer(), -1);
}

using stackop = void (*)();

// The strings deep and under are patterns that the error output must match when the stack stops
// the program.
struct stackcase {
    const char *name;
    stackop push;
    stackop pop;
    const char *deep;
    const char *under;
};

const stackcase stackcases[] = {
    {"units", pushunitlist, popunitlist, "unitlists too deep", "too many popunitlist"},
    {"lands", pushlandlist, poplandlist, "landlists too deep", "too many poplandlist"},
    {"players", pushplayerlist, popplayerlist, "playerlists too deep", "too many popplayerlist"},
};

TEST_F(Lists, FourSlotsThenTheStackStops)
{
    for (const stackcase &c : stackcases) {
        SCOPED_TRACE(c.name);
        // Depths 0..3 are usable.
        c.push();
        c.push();
        c.push();
        c.pop();
        c.pop();
        c.pop();
        // A death test runs its statement in a child process, so these pushes leave the depth here
        // at 0. The three pushes above succeeded, which pins the stop to the fourth. The lone pop
        // that follows also starts from depth 0 and must stop at once.
        EXPECT_EXIT(
            {
                c.push();
                c.push();
                c.push();
                c.push();
            },
            testing::ExitedWithCode(1), c.deep);
        EXPECT_EXIT(c.pop(), testing::ExitedWithCode(1), c.under);
    }
}

}  // namespace
