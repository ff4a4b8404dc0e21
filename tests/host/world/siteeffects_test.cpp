// What sites and dominions do to a province each month, key by key: unrest
// kept within its bounds, holy fire reported once, the population guard of
// forts, the rolls of the risen dead, spirits that need bodies and temple
// spirits that need turmoil.
#include "host/world/siteeffects.h"

#include <algorithm>
#include <vector>

#include "host/world/hordes.h"
#include "runtime/rng.h"
#include "tests/host/world/worldfix.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/terrain.h"
#include "world/units/affliction.h"
#include "world/units/unitindex.h"

using namespace wfix;

namespace {

// Calls dofeat with a nation, a province, a numeric key and a value, then reads the land, unit and
// message tables to see what that key did. Those tables and the dice are globals, so the cases set
// again the fields they depend on. Chance is pinned down by values of 0 and 100, by bounds over
// many draws, or by comparing the dice before and after. Two tests run a feat twice from one seed,
// with unitswalkplain set and then clear, and demand the same outcome.
class SiteEffects : public World {};

struct unrestcase {
    int unrest, value, expect;
};

// The value is taken away from the unrest and the result held to 0..500: 100 - (-50) gives 150,
// 480 - (-50) = 530 is cut to 500, and 10 - 30 = -20 becomes 0.
TEST_F(SiteEffects, UnrestKeyLowersOrRaisesWithinBounds)
{
    const unrestcase cases[] = {
        {100, 30, 70}, {100, -50, 150}, {10, 30, 0}, {480, -50, 500}, {0, -600, 500}, {500, 600, 0},
    };
    for (const auto &c : cases) {
        land[FIELD].unrest = int16_t(c.unrest);
        dofeat(NAT, FIELD, 19, c.value);
        EXPECT_EQ(land[FIELD].unrest, c.expect) << c.unrest << " " << c.value;
    }
}

TEST_F(SiteEffects, HolyFireTellsOnlyTheOwnerOfTheLastUnitHit)
{
    const int undead = 191, demon = 192, man = 20;
    mon(undead).flags = mf_undead;
    mon(demon).flags = mf_demon;
    mon(man).flags = 0;
    for (int key : {67, 68}) {
        wipeunits();
        unitat(0, undead, FIELD, NAT, 500);
        unitat(1, demon, FIELD, NAT, 500);
        unitat(2, man, FIELD, RIVAL, 500);
        unitat(3, undead, FIELD, RIVAL, 500);
        // The fire passes over this last man, so slot 3, RIVAL's undead, is the last unit hit. NAT
        // has units hit in slots 0 and 1 and still gets no message.
        unitat(4, man, FIELD, NAT, 500);
        dofeat(NAT, FIELD, key, 100);
        // Each key has its own text, so the message that key 67 leaves behind cannot count for key
        // 68.
        const char *text = key == 67 ? "killed by a holy force" : "struck by holy fire";
        EXPECT_EQ(messages(NAT, text), 0) << key;
        EXPECT_EQ(messages(RIVAL, text), 1) << key;
        // Nothing struck: no message at all.
        const int before = messages(RIVAL, text);
        dofeat(NAT, FIELD, key, 0);
        EXPECT_EQ(messages(RIVAL, text), before);
    }
}

// The unguarded toll in these rows is pop x dom x value / 1000, and half the dead become corpses:
// 1000 x 2 x 10 / 1000 = 20 dead, 10 corpses. With a fort, guardattr can cut the toll: at 60 only
// 10 of the 50 die, at 100 nobody does.
struct popcase {
    const char *name;
    int pop, dom, value, guardattr, fortnr;
    int pop_after, corpses_after;
};

TEST_F(SiteEffects, PopulationKilledStopsAtTheFortsGuard)
{
    const popcase cases[] = {
        {"no fort", 1000, 5, 100, 0, 0, 500, 250},
        {"small share", 1000, 2, 10, 0, 0, 980, 10},
        {"guard below the toll", 100, 5, 100, 10, 1, 50, 25},
        {"guard limits the toll", 100, 5, 100, 60, 1, 90, 5},
        {"guard above the population", 100, 5, 100, 100, 1, 100, 0},
        {"foreign dominion", 1000, 5, 100, 0, 0, 1000, 0},
    };
    for (const auto &c : cases) {
        landrec &l = land[FIELD];
        l.population = int16_t(c.pop);
        // The dominion's owner is picked by the row's name, so renaming the last row would turn it
        // into a case of NAT's own dominion.
        l.domnation = int16_t(std::string(c.name) == "foreign dominion" ? RIVAL : NAT);
        l.domstr = int8_t(c.dom);
        l.fortnr = uint8_t(c.fortnr);
        corpses(FIELD) = 0;
        natattr(NAT, 400, c.guardattr);
        dofeat(NAT, FIELD, 35, c.value);
        EXPECT_EQ(l.population, c.pop_after) << c.name;
        EXPECT_EQ(corpses(FIELD), c.corpses_after) << c.name;
    }
}

TEST_F(SiteEffects, TheDeadRiseFourTimesAtTheWeakestDominion)
{
    // Strength 1 without a temple: M = 3, and 3 x 150 / 100 = 4 rolls, every
    // one a ghoul with even chances.
    landrec &l = land[FIELD];
    l.domnation = NAT;
    l.domstr = 1;
    int most = 0, fewest = 99;
    for (int seed = 1; seed <= 80; seed++) {
        wipeunits();
        setgamernd(seed);
        dofeat(NAT, FIELD, 36, 1);
        const int n = count(198, FIELD);
        EXPECT_EQ(count(-1, FIELD), n);
        most = std::max(most, n);
        fewest = std::min(fewest, n);
    }
    // Four even rolls give none, or all four, once in 16 each, so 80 seeds should show both ends;
    // fixed seeds make the outcome repeat.
    EXPECT_EQ(most, 4);
    EXPECT_EQ(fewest, 0);
    // A rival's dominion raises nobody for NAT.
    wipeunits();
    land[FIELD].domnation = RIVAL;
    land[FIELD].domstr = 5;
    dofeat(NAT, FIELD, 36, 1);
    EXPECT_EQ(count(-1, FIELD), 0);
}

TEST_F(SiteEffects, SpiritsWithoutATempleNeedBodies)
{
    struct spiritcase {
        int dom, first, second;
    };
    const spiritcase cases[] = {{3, 0, 0}, {6, 0, 0}, {3, 1, 0}, {6, 2, 3}, {9, 50, 0}};
    for (const auto &c : cases) {
        wipeunits();
        land[FIELD].domnation = NAT;
        land[FIELD].domstr = int8_t(c.dom);
        corpses(FIELD) = int16_t(c.first);
        corpses2(FIELD) = int16_t(c.second);
        const int bodies = c.first + c.second;
        dofeat(NAT, FIELD, 287, 1);
        const int made = count(674, FIELD);
        EXPECT_EQ(count(-1, FIELD), made) << c.dom;
        // Each spirit uses up one body: from piles of 2 and 3, 4 spirits must leave 1 in all. Only
        // the sum is checked, not which pile pays first.
        EXPECT_EQ(corpses(FIELD) + corpses2(FIELD), bodies - made) << c.dom;
        if (bodies == 0) EXPECT_EQ(made, 0) << c.dom;
        else EXPECT_GT(made, 0) << c.dom;
    }
}

TEST_F(SiteEffects, TempleSpiritsNeedTurmoil)
{
    landrec &l = land[HOME];
    l.domnation = NAT;
    l.domstr = 5;
    l.temple = 1;
    for (int s : {-3, -4, -5}) {
        l.scale[0] = int8_t(s);
        const gamerndstate before = gamernd;
        dofeat(NAT, HOME, 357, 1);
        // Unmoved dice show that the feat stops before its first roll, which a mere lack of
        // spirits would not prove.
        EXPECT_TRUE(samerng(before)) << s;
        EXPECT_EQ(count(-1, HOME), 0) << s;
    }
    // Strong turmoil calls something sooner or later.
    l.scale[0] = 5;
    int made = 0;
    for (int i = 0; i < 10; i++) {
        dofeat(NAT, HOME, 357, 1);
        made = count(-1, HOME);
    }
    EXPECT_GT(made, 0);
    // Without the temple nothing comes.
    const int had = count(-1, HOME);
    // Turmoil stays at 5, so the missing temple alone must stop the feat; spirits from the loop
    // still stand, hence the comparison with had.
    l.temple = 0;
    dofeat(NAT, HOME, 357, 1);
    EXPECT_EQ(count(-1, HOME), had);
}

TEST_F(SiteEffects, ScalesHeldAndBadScalesRefused)
{
    landrec &l = land[FIELD];
    l.scale[3] = -5;
    // The value is the index of the scale, not its level: key 402 lifts scale 3 to at least 3, and
    // the two numbers only happen to agree. With key 401 below, value 1 brings scale 1 from 4 down
    // to -3.
    dofeat(NAT, FIELD, 402, 3);
    EXPECT_EQ(l.scale[3], 3);
    l.scale[3] = 5;
    dofeat(NAT, FIELD, 402, 3);
    EXPECT_EQ(l.scale[3], 5);
    l.scale[1] = 4;
    dofeat(NAT, FIELD, 401, 1);
    EXPECT_EQ(l.scale[1], -3);
    EXPECT_EXIT(dofeat(NAT, FIELD, 402, 6), testing::ExitedWithCode(1), "maxscale: bad scale");
    EXPECT_EXIT(dofeat(NAT, FIELD, 401, 6), testing::ExitedWithCode(1), "minscale: bad scale");
    EXPECT_EXIT(dofeat(NAT, MAXLAND, 19, 1), testing::ExitedWithCode(1), "dofeat: bad lnr");
}

TEST_F(SiteEffects, CertainAndImpossibleChancesOnUnits)
{
    struct fxcase {
        int key, value;
        uint64_t bit;
        bool expect;
    };
    const fxcase cases[] = {
        {21, 100, afflmask(af_diseased), true}, {21, 0, afflmask(af_diseased), false},
        {71, 100, afflmask(1), true},           {71, 0, afflmask(1), false},
    };
    mon(20).flags = 0;
    for (const auto &c : cases) {
        // Owners alternate, since these keys strike both sides alike. The zero cases need unitat
        // to hand out slots without the bit, because the case before each has just set it.
        for (int u = 0; u < 5; u++) unitat(u, 20, FIELD, u % 2 ? NAT : RIVAL);
        dofeat(NAT, FIELD, c.key, c.value);
        for (int u = 0; u < 5; u++) EXPECT_EQ((unit[u].affl & c.bit) != 0, c.expect) << c.key << " " << u;
    }
}

// The feats that strike units walk the province's units by place: over
// units of several provinces, dead ones among them, each feat leaves every
// unit and the game's dice as the walk of the whole table does.
TEST_F(SiteEffects, FeatsOnUnitsStrikeTheUnitsAsTheWalkOfTheTable)
{
    // What one run leaves behind. The dice belong to it, since an extra roll could leave the units
    // equal and still shift all later results.
    struct after {
        std::vector<uint64_t> affl;
        std::vector<int64_t> fx;
        gamerndstate dice;
        bool operator==(const after &) const = default;
    };
    const int places[] = {FIELD, HOME, FIELD, FAR, FIELD, FIELD, HOME};
    auto feat = [&places](int key, int plain) {
        wipeunits();
        for (int u = 0; u < 42; u++) {
            unitat(u, 20, places[u % 7], u % 2 ? NAT : RIVAL, u % 9 == 4 ? 0 : 10);
            unit[u].affl = u % 3 ? afflmask(af_diseased) : 0;
        }
        setgamernd(91);
        unitswalkplain = plain;
        {
            // The hold spans just the feat: taken once the units stand in place, released before
            // unitswalkplain is reset.
            const unitindexhold step;
            dofeat(NAT, FIELD, key, 50);
        }
        unitswalkplain = 0;
        after a{{}, {}, gamernd};
        for (int u = 0; u < 42; u++) {
            a.affl.push_back(unit[u].affl);
            a.fx.insert(a.fx.end(), unit[u].effval, unit[u].effval + UNITEFFECTS);
            a.fx.insert(a.fx.end(), unit[u].effkey, unit[u].effkey + UNITEFFECTS);
        }
        return a;
    };
    mon(20).flags = 0;
    setgamernd(91);
    const gamerndstate fresh = gamernd;
    const struct {
        const char *name;
        int key;
    } feats[] = {{"disease", 21}, {"horror marks", 24}, {"healing", 70}, {"curse", 71}, {"madness", 168}};
    for (const auto &f : feats) {
        SCOPED_TRACE(f.name);
        const after walked = feat(f.key, 1), placed = feat(f.key, 0);
        EXPECT_TRUE(placed == walked);
        // Both runs start from seed 91, as fresh does. Dice still equal to fresh would mean that
        // nothing was rolled, and equal runs would prove little.
        EXPECT_FALSE(walked.dice == fresh) << "dice were thrown";
    }
}

// Holy fire walks the province's units as they stand at each step: with
// fallen demons rising as swarms the fire passes over, units of other
// provinces and dead ones among them, every unit and the game's dice end
// as the walk of the whole table leaves them.
TEST_F(SiteEffects, HolyFireStrikesTheUnitsTheWalkOfTheTableStrikes)
{
    struct after {
        std::vector<int> hp, mnr, lnr;
        int top = 0;
        gamerndstate dice;
        bool operator==(const after &) const = default;
    };
    const int undead = 191, demon = 192, man = 20;
    mon(undead).flags = mf_undead;
    mon(demon).flags = mf_demon;
    mon(man).flags = 0;
    // Swarms are plain folk the fire passes over.
    mon(3007).flags = 0;
    mon(3012).flags = 0;
    setmonattr(demon, ukey(338), 3);
    const int places[] = {FIELD, HOME, FIELD, FAR, FIELD, FIELD, WILD};
    const int kinds[] = {undead, demon, man, demon, undead};
    auto fire = [&](int key, int plain) {
        wipeunits();
        // The cycles of 5 kinds and 7 places share no factor, so 40 units cover all 35 pairs. Hit
        // points of 1 to 4 let the fire kill; slots 4, 13, 22 and 31 start dead.
        for (int u = 0; u < 40; u++) unitat(u, kinds[u % 5], places[u % 7], u % 2 ? NAT : RIVAL, u % 9 == 4 ? 0 : 1 + u % 4);
        setgamernd(17);
        unitswalkplain = plain;
        {
            const unitindexhold step;
            dofeat(NAT, FIELD, key, 70);
        }
        unitswalkplain = 0;
        after a;
        a.top = highestunit;
        a.dice = gamernd;
        // Runs to highestunit and not to 40, because swarms may take new slots above the placed
        // units.
        for (int u = 0; u <= highestunit; u++) {
            a.hp.push_back(unit[u].hp);
            a.mnr.push_back(unit[u].mnr);
            a.lnr.push_back(unit[u].lnr);
        }
        return a;
    };
    for (int key : {67, 68}) {
        SCOPED_TRACE(key);
        const after walked = fire(key, 1), placed = fire(key, 0);
        EXPECT_TRUE(placed == walked);
        // Four units were placed dead, so more than four shows that the fire itself killed.
        EXPECT_GT(std::count_if(walked.hp.begin(), walked.hp.end(), [](int hp) { return hp <= 0; }), 4);
        if (key == 68) {
            EXPECT_GT(std::count(walked.mnr.begin(), walked.mnr.end(), 3007), 0) << "fallen demons rose as swarms";
        }
    }
    // The monster table is shared, so the attribute is cleared lest demons in later tests rise as
    // swarms.
    setmonattr(demon, ukey(338), 0);
}

TEST_F(SiteEffects, DominionUnrestGrowsByStrength)
{
    landrec &l = land[FIELD];
    l.domnation = NAT;
    l.domstr = 5;
    l.unrest = 100;
    dofeat(NAT, FIELD, 37, 10);  // (10 x 5 + 0..9) / 10 = 5
    EXPECT_EQ(l.unrest, 105);
    dofeat(NAT, FIELD, 37, -10);
    EXPECT_EQ(l.unrest, 100);
    l.domnation = RIVAL;
    dofeat(NAT, FIELD, 37, 10);
    EXPECT_EQ(l.unrest, 100);
}

TEST_F(SiteEffects, VoidCreatureByRoll)
{
    struct voidcase {
        int roll, mnr, most;
    };
    // Both ends are open: -3 gives the same as 5, and 40 the same as 21. One creature can come in
    // different numbers: up to 4 of 754 at roll 14, but one at 17.
    const voidcase cases[] = {{-3, 756, 6}, {5, 756, 6}, {6, 757, 4},  {7, 758, 3},  {8, 753, 3},
                              {9, 752, 5},  {10, 966, 4}, {11, 755, 4}, {12, 750, 3}, {13, 759, 2},
                              {14, 754, 4}, {15, 751, 1}, {16, 762, 1}, {17, 754, 1}, {18, 754, 1},
                              {19, 754, 1}, {20, 762, 1}, {21, 754, 2}, {40, 754, 2}};
    for (const auto &c : cases) {
        int hi = 0;
        for (int i = 0; i < 60; i++) {
            int n = 0;
            EXPECT_EQ(voidcreature(c.roll, &n), c.mnr) << c.roll;
            EXPECT_GE(n, 1);
            hi = std::max(hi, n);
        }
        // An exact match: the 60 draws must reach the highest number and not pass it.
        EXPECT_EQ(hi, c.most) << c.roll;
    }
}

}  // namespace
