// Commanders in special roles: throne claimers, prophets, champions, the
// raisers of the dead and temple builders, and the gem exchange that ends
// a computer nation's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/nation.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fort.h"
#include "world/provinces/sites.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

namespace {

using namespace aifx;

// Checks the routines that hand a computer nation's commanders special errands, and the gem
// exchange, by setting up a province or a store, calling the routine for nation N and reading back
// orders, scores, gold or gems. The results live in global tables: hostorder holds a commander's
// order and aiscore the score it was given at. Both outlast a call, so a case that reruns a
// routine resets them first, or the previous run would colour the outcome. Where random draws
// matter, the tests either sweep several seeds and count, or pick a seed whose first draws are
// known.
constexpr int N = 5;
constexpr int CAP = CAPS[0];
constexpr int NEXT = CAP + 1;
constexpr int OTHER = 7;  // the second nation of the fixture

// A throne of the built-in sites.
int throneSite()
{
    // Both lists can end early at a marker: the site table at sitepath_end, a site's attributes at
    // a key of 0. The first site with attribute 276 is taken, so table order decides which throne
    // it is.
    for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++)
        for (int a = 0; a < siteattrcap && site[s].attr[a][0] != 0; a++)
            if (site[s].attr[a][0] == 276) return s;
    // Callers store the result as a site number, so a table without a throne has to be reported
    // here.
    fatal("no throne site");
    return -1;
}

// Fixture with two nations on a grid, N without a prophet, scores at 0 and the generator at seed
// 9. Attributes 204 and 205, which open the gem exchange, start at 0, so a test that wants trading
// has to switch them on.
class AiRoles : public ::testing::Test {
protected:
    // The row as it stood before natattr touched it. The nation table is global, so without the
    // write-back in TearDown the next test would inherit the changed attributes.
    nationrec saved{};
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        addnation(1);
        saved = nation[N];
        natattr(204, 0);
        natattr(205, 0);
        kingdom[N].prophet = -1;
        clearscores();
        setgamernd(9);
    }
    void TearDown() override { nation[N] = saved; }
    static void clearscores()
    {
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
    }
    // Sets a nation attribute of the nation's row.
    static void natattr(int key, int v)
    {
        nationrec &r = nation[N];
        // Takes the slot that already has the key, else the slot of the end marker. The loop stops
        // one short of the array so that i + 1 is still inside it when the marker moves on.
        for (int i = 0; i < NATIONATTRS - 1; i++)
            if (r.attrkey[i] == key || r.attrkey[i] == 0) {
                // This has to come before the key is written, since that write destroys the 0 that
                // tells an append from an update.
                if (r.attrkey[i] == 0) r.attrkey[i + 1] = 0;
                r.attrkey[i] = key;
                r.attrval[i] = v;
                return;
            }
    }
    // A commander of the nation in the province with the holy level.
    static int priest(int lnr, int holy)
    {
        const int c = newcom(NATS[0].startcom, N, lnr);
        // The starting commander's own magic is wiped, so the holy level in path 9 is all he has.
        for (int p = 0; p < 10; p++) com[c].path[p] = 0;
        com[c].path[9] = static_cast<uint8_t>(holy);
        return c;
    }
    static int withorder(int lnr, int order)
    {
        int n = 0;
        // Counts commanders of either nation. A free slot has a negative unit number and must be
        // skipped before unit[] is indexed.
        for (int c = 0; c <= highestcom; c++) {
            const int u = com[c].unr;
            if (u >= 0 && unit[u].hp > 0 && unit[u].lnr == lnr && com[c].hostorder == order) n++;
        }
        return n;
    }
};

TEST_F(AiRoles, TheSecondHolyManSeesTheFirstClaimAndWaits)
{
    land[NEXT].sites[0] = static_cast<int16_t>(throneSite());
    land[NEXT].siteknown[N][0] = 1;
    land[NEXT].claimed = 0;
    // Commanders already standing there are moved to the capital, so the two priests are the only
    // ones in the province and the counts below pick up nobody else.
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].lnr == NEXT) unit[com[c].unr].lnr = CAP;
    // The second priest has the higher level, 4 against 3, and still has to wait: the claim
    // already given counts, not who is holier.
    const int first = priest(NEXT, 3), second = priest(NEXT, 4);
    ai_claimthrones(N);
    EXPECT_EQ(com[first].hostorder, ho_claimthrone);
    EXPECT_GE(aiscore[first], 501);
    EXPECT_NE(com[second].hostorder, ho_claimthrone);
    // A score still at 0 means the second man was given no other order by this routine either.
    EXPECT_EQ(aiscore[second], 0);

    struct row {
        const char *name;
        int claimed, fortowner, holy;
    };
    // Each row spoils one condition and keeps the other two. In the last the throne is unclaimed
    // and the fort is the nation's own, so only the drop from level 3 to 2 can stop the claim.
    const row rows[] = {
        {"a claimed throne", 1, N, 3},
        {"another nation's fort", 0, OTHER, 3},
        {"a priest of level 2", 0, N, 2},
    };
    for (const row &r : rows) {
        // The claim from the call above still stands on the first priest, and withorder would
        // count it.
        com[first].hostorder = com[second].hostorder = ho_defend;
        com[first].path[9] = com[second].path[9] = static_cast<uint8_t>(r.holy);
        land[NEXT].claimed = static_cast<int16_t>(r.claimed);
        land[NEXT].fortowner = static_cast<int16_t>(r.fortowner);
        clearscores();
        ai_claimthrones(N);
        EXPECT_EQ(withorder(NEXT, ho_claimthrone), 0) << r.name;
    }
}

TEST_F(AiRoles, HolyMenWalkToUnclaimedThronesOfTheNationsForts)
{
    land[NEXT].sites[0] = static_cast<int16_t>(throneSite());
    land[NEXT].siteknown[N][0] = 1;
    const int p = priest(CAP, 3);
    ai_move2thrones(N);
    EXPECT_EQ(com[p].hostorder, ho_move);
    EXPECT_EQ(com[p].orderarg[0], NEXT);
    EXPECT_GE(aiscore[p], 201);
    // Someone claiming it already: no one else walks there.
    com[p].hostorder = ho_defend;
    // With the earlier score of 201 or more left in place, a new walk could fail for that reason
    // alone. At 0 only the claimer can hold the priest back.
    clearscores();
    const int claimer = priest(NEXT, 3);
    com[claimer].hostorder = ho_claimthrone;
    ai_move2thrones(N);
    EXPECT_NE(com[p].hostorder, ho_move);
}

TEST_F(AiRoles, OnlyANationWithoutAProphetAndOutsideDiscipleTeamsNamesOne)
{
    struct row {
        const char *name;
        int prophet;       // kingdom's prophet
        int leader;        // the nation's team leader
        int otherleader;   // the other nation's team leader
        bool named;
    };
    // A nation leads itself when nationnr holds its own number. The third row makes N follow OTHER
    // and the fourth makes OTHER follow N; either link alone must prevent the naming.
    const row rows[] = {
        {"no prophet yet", -1, N, OTHER, true},
        {"a prophet already", 0, N, OTHER, false},
        {"a disciple", -1, OTHER, OTHER, false},
        {"a nation with disciples", -1, N, N, false},
    };
    // Gives the nation a level 4 priest as a candidate. The test does not ask that he be the one
    // named, so his index goes unused.
    const int holy = priest(CAP, 4);
    for (const row &r : rows) {
        kingdom[N].nationnr = static_cast<int16_t>(r.leader);
        kingdom[OTHER].nationnr = static_cast<int16_t>(r.otherleader);
        int named = 0;
        // Naming depends on the draws: where it is allowed it has to happen at least 5 times over
        // 10 seeds, where it is not the count must stay 0 over all of them.
        for (int seed = 1; seed <= 10; seed++) {
            setgamernd(seed);
            // The row's 0 only says that there is a prophet; a real commander number is filled in
            // here, anew for each seed because the call may change the field.
            kingdom[N].prophet = static_cast<int16_t>(r.prophet < 0 ? -1 : firstcommander(N));
            for (int c = 0; c <= highestcom; c++) com[c].hostorder = ho_defend;
            clearscores();
            ai_prophet(N);
            for (int c = 0; c <= highestcom; c++)
                if (com[c].hostorder == ho_prophet) {
                    named++;
                    EXPECT_EQ(aiscore[c], 350) << r.name;
                    EXPECT_NE(c, kingdom[N].god) << r.name;
                }
        }
        if (r.named) EXPECT_GE(named, 5) << r.name;
        else EXPECT_EQ(named, 0) << r.name;
    }
    (void)holy;
    // Undoes the last row, which left OTHER following N.
    kingdom[N].nationnr = N;
    kingdom[OTHER].nationnr = OTHER;
}

TEST_F(AiRoles, OneChampionGoesToTheArenaWhileItIsOpen)
{
    for (int c = 0; c <= highestcom; c++) com[c].hostorder = ho_defend;
    ai_arena(N);
    for (int c = 0; c <= highestcom; c++) EXPECT_NE(com[c].hostorder, ho_deathmatch) << "no arena";
    ench[0] = enchrec{};
    // Enchantment 38 is what opens the arena: the call above, made without it, must send no one.
    ench[0].enchnr = 38;
    ench[0].target = -1;
    ench[0].castnation = -1;
    ench[0].known = 1;
    // Slot 0 has to lie within the range in use; max leaves a higher mark as it is.
    highestench = std::max(highestench, 0);
    int champions = 0;
    for (int seed = 1; seed <= 10; seed++) {
        setgamernd(seed);
        for (int c = 0; c <= highestcom; c++) com[c].hostorder = ho_defend;
        clearscores();
        ai_arena(N);
        ai_arena(N);  // a second look finds the champion already named
        int n = 0;
        for (int c = 0; c <= highestcom; c++) {
            if (com[c].hostorder != ho_deathmatch) continue;
            n++;
            EXPECT_EQ(aiscore[c], 300);
            EXPECT_NE(c, kingdom[N].god) << "the pretender never fights";
        }
        EXPECT_LE(n, 1) << "seed " << seed;
        champions += n;
    }
    EXPECT_GE(champions, 5);
    ench[0] = enchrec{};
}

TEST_F(AiRoles, NoRaisingOfBodiesAtSea)
{
    struct setup {
        const char *name;
        std::vector<int> keys;  // the nation's kinds of raising
        std::set<int> atsea;    // orders that must turn up at sea
    };
    // The atsea orders must each turn up at least once, but others may too. The manikin row lists
    // none, so at sea it is checked only for the absence of the three digging orders.
    const setup setups[] = {
        {"standard dead", {}, {ho_reanimbarrowguards}},
        {"riders, drakes and mourners", {697, 698, 699},
         {ho_reanimboneriders, ho_reanimmourners, ho_reanimduskdrakes}},
        {"spirits", {702}, {ho_callspirits, ho_calldimlings, ho_callwraithlights, ho_callgloomhounds}},
        {"manikins", {696}, {}},
    };
    const int c = firstcommander(N);
    // Shared by all the setups, unlike the set inside the loop: on land it is enough that each way
    // of digging turns up under some setup.
    std::set<int> onland;
    for (const setup &s : setups) {
        // Without this the raising keys of the previous setup would remain. The saved row predates
        // the fixture's zeros for 204 and 205, so those are written again.
        nation[N] = saved;
        natattr(204, 0);
        natattr(205, 0);
        natattr(694, 1);  // priests raise the dead
        for (int k : s.keys) natattr(k, 1);
        std::set<int> atsea;
        for (bool sea : {true, false}) {
            landmap[NEXT].terrain = sea ? tmask(tb_sea) : 0;
            // The terrain was changed directly, so anything cached for the province under the old
            // one must be dropped.
            clearscalecache(NEXT);
            unit[com[c].unr].lnr = NEXT;
            // Three holy levels, three corpse counts and 25 seeds make 225 runs for each terrain,
            // to give the rarer orders a chance to turn up.
            for (int holy : {1, 2, 3})
                for (int bodies : {0, 3, 60})
                    for (int seed = 1; seed <= 25; seed++) {
                        setgamernd(seed);
                        com[c].path[9] = static_cast<uint8_t>(holy);
                        corpses(NEXT) = static_cast<int16_t>(bodies);
                        corpses2(NEXT) = 0;
                        com[c].hostorder = ho_defend;
                        clearscores();
                        ai_reanimate(N);
                        if (com[c].hostorder != ho_defend) (sea ? atsea : onland).insert(com[c].hostorder);
                    }
        }
        for (int o : {ho_reanimgravelings, ho_reanimhollowmen, ho_reanimate})
            EXPECT_EQ(atsea.count(o), 0u) << s.name << " order " << o;
        for (int o : s.atsea) EXPECT_EQ(atsea.count(o), 1u) << s.name << " order " << o;
    }
    // On land the same priests dig up bodies.
    for (int o : {ho_reanimgravelings, ho_reanimhollowmen, ho_reanimate})
        EXPECT_EQ(onland.count(o), 1u) << "on land, order " << o;
}

TEST_F(AiRoles, ATempleBuilderLeavesAProvinceWithATemple)
{
    const int c = priest(CAP, 1);
    unit[com[c].unr].flags |= ded_templer;
    // The neighbour gets the capital's fort but no temple, which makes it the place to walk to
    // once the capital has one.
    land[NEXT].fortnr = land[CAP].fortnr;
    land[NEXT].temple = 0;
    struct row {
        const char *name;
        int temple;  // the capital's temple
        int gold;
        int order;
        int where;   // the move's target
        bool paid;
    };
    const row rows[] = {
        {"a temple here: walk, however rich", 1, 100000, ho_move, NEXT, false},
        {"no temple: build it", 0, 100000, ho_buildtemple, 0, true},
        {"no temple and no gold: later", 0, 0, ho_defend, 0, false},
    };
    for (const row &r : rows) {
        land[CAP].temple = static_cast<uint8_t>(r.temple);
        kingdom[N].gold = r.gold;
        com[c].hostorder = ho_defend;
        com[c].orderarg[0] = 0;
        clearscores();
        // Read before the call, while gold, temple and orders are as the routine will find them.
        // The paid row must end at 100000 less this cost.
        const int cost = templecost(N, CAP);
        ai_dedtemple(N);
        EXPECT_EQ(com[c].hostorder, r.order) << r.name;
        if (r.order == ho_move) {
            EXPECT_EQ(com[c].orderarg[0], r.where) << r.name;
        }
        EXPECT_EQ(kingdom[N].gold, r.paid ? r.gold - cost : r.gold) << r.name;
    }
}

// A seed whose first draws(100) are all below 10.
int luckyseed(int draws)
{
    // There is no upper bound; at one chance in ten per draw, two lucky draws take about a hundred
    // seeds. After a miss the rest are not drawn, which is harmless because the next seed restarts
    // the generator.
    for (int seed = 1;; seed++) {
        setgamernd(seed);
        bool ok = true;
        for (int i = 0; i < draws; i++) ok = ok && rndn(100) < 10;
        if (ok) {
            // Rewinds the generator, since the check itself has used up the lucky draws.
            setgamernd(seed);
            return seed;
        }
    }
}

TEST_F(AiRoles, AstralThenDeathInOneTurn)
{
    natattr(204, 1);
    natattr(205, 1);
    int32_t *g = kingdom[N].gems;
    const int32_t before[10] = {150, 30, 200, 90, 10, 20, 50, 60, 300, 0};
    for (int p = 0; p < 10; p++) g[p] = before[p];
    // One lucky draw for each of the two exchanges.
    luckyseed(2);
    ai_gemexchange(N);
    // Astral: Fire 100, Earth 40 and Glamour 10 cut, half of each gained:
    // 10 + 50 + 20 + 5 = 85. Death: every store cut to 25 again, Astral's
    // 60 for 30 and the rest for a quarter: 20 + 6 + 1 + 43 + 6 + 30 + 6 + 6.
    const int32_t after[10] = {25, 25, 25, 25, 25, 118, 25, 25, 300, 0};
    // Water shows the difference between the steps: Astral leaves its 200 alone, then Death takes
    // 175 of it for 43, a quarter rounded down. Path 8 keeps its 300 through both.
    for (int p = 0; p < 10; p++) EXPECT_EQ(g[p], after[p]) << "path " << p;
}

TEST_F(AiRoles, ADeathStoreOf150StopsTheExchange)
{
    natattr(205, 1);
    int32_t *g = kingdom[N].gems;
    struct row {
        int death, fire, air;
        int wantdeath, wantfire, wantair;
    };
    // The limit is looked at before each store is cut. From 149, Fire still goes, 75 for 18, and
    // lifts Death to 167; that is past 150, so Air keeps its 100.
    const row rows[] = {
        {150, 100, 100, 150, 100, 100},
        {149, 100, 100, 149 + 75 / 4, 25, 100},
    };
    for (const row &r : rows) {
        for (int p = 0; p < 10; p++) g[p] = 0;
        g[5] = r.death, g[0] = r.fire, g[1] = r.air;
        luckyseed(1);
        ai_gemexchange(N);
        EXPECT_EQ(g[5], r.wantdeath) << r.death;
        EXPECT_EQ(g[0], r.wantfire) << r.death;
        EXPECT_EQ(g[1], r.wantair) << r.death;
    }
}

TEST_F(AiRoles, OnlyTradingNationsDrawForTheExchange)
{
    kingdom[N].gems[0] = 500;
    // Kept to compare the generator's index: a nation without the attributes must not draw, as one
    // extra draw would shift all later random numbers.
    const gamerndstate before = gamernd;
    ai_gemexchange(N);
    EXPECT_EQ(gamernd.i, before.i);
    EXPECT_EQ(kingdom[N].gems[0], 500);
    natattr(205, 1);
    ai_gemexchange(N);
    // The index wraps at 500, so the step is taken modulo: from 499 to 0 gives 0 - 499 + 500 = 1.
    EXPECT_EQ((gamernd.i - before.i + 500) % 500, 1);
}

}  // namespace
