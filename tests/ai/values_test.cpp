// The values the computer players weigh units, armies and provinces by, and
// the tests of which commanders they may use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ai/provinces/provquery.h"
#include "ai/values/values.h"
#include "battle/setup/provdef.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "magic/summon.h"
#include "tests/ai/aifx.h"
#include "units/unitfx.h"
#include "world/units/affliction.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/nation.h"
#include "world/units/mountgroup.h"

namespace {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];
constexpr int TROOP = 3512;

// Seats rider r on mount m, as the recruiting of a mounted troop does.
void mount(int r, int m)
{
    unit[r].master = -2;
    unit[r].flags2 |= uint64_t{1} << 47;
    unit[m].master = r;
    unit[m].flags2 |= uint64_t{1} << 48;
    unit[r].mount[0] = m;
    unit[r].mount[1] = -1;
}

class AiValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        world6(3);
    }
    // The nation's pretender and another of its commanders.
    int god() const { return kingdom[N].god; }
    int captain() const
    {
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].owner == N && c != god()) return c;
        return -1;
    }
};

// The god magic score weighs the paths the pretender was designed with: a
// path it lacks (level 0 in the design) adds nothing, so gods of different
// magic score differently and a god without magic scores 0.
TEST_F(AiValues, GodMagicScoreCountsOnlyThePathsTheGodHas)
{
    struct row {
        const char *what;
        std::array<int, 10> levels;
        int score;
    };
    const row rows[] = {
        {"no magic", {}, 0},
        {"one path of level 1", {1}, 3},
        {"fire 3, death 2", {3, 0, 0, 0, 0, 2}, 6},
        {"level 7 is still 3", {0, 7}, 3},
        {"level 8 and up count 6", {9, 0, 8}, 12},
        {"blood and holy are not weighed", {0, 0, 0, 0, 0, 0, 0, 0, 4, 5}, 0},
        {"every weighed path", {1, 1, 1, 1, 1, 1, 1, 1}, 24},
    };
    const int g = god();
    ASSERT_GE(g, 0);
    for (const row &r : rows) {
        for (int p = 0; p < 10; p++) com[g].path[p] = static_cast<int8_t>(r.levels[p]);
        storedesignmagic(N);
        EXPECT_EQ(godmagicscore(N), r.score) << r.what;
    }
}

TEST_F(AiValues, UnitValueNeverBelowFive)
{
    const int u = unitof(TROOP, N, CAP);
    EXPECT_GT(unitstr(u), 5);
    for (int hp : {0, -5}) {
        unit[u].hp = static_cast<int16_t>(hp);
        EXPECT_GE(unitstr(u), 5) << hp;
    }
    EXPECT_EQ(unitstr(-1), 0);
}

TEST_F(AiValues, RiderCountsHalfItsMount)
{
    const int r = unitof(TROOP, N, CAP);
    const int m = unitof(TROOP, N, CAP);
    unit[m].hp = 40;
    mount(r, m);
    ASSERT_EQ(ridermount(r), m);
    EXPECT_EQ(unitstrmount(r), unitstr(r) + unitstr(m) / 2);
    EXPECT_EQ(unitstrmount(m), unitstr(m)) << "a mount rides nothing";
}

TEST_F(AiValues, CommanderCountsOnlyHisSquadsInHisProvince)
{
    const int c = captain();
    const int cu = com[c].unr;
    for (int k = 0; k < COMSQUADS; k++) com[c].squad[k] = -1;
    const int alone = comstr(c);
    EXPECT_EQ(alone, unitstrmount(cu));
    const int key = N * 19000 + 77;
    com[c].squad[2] = key;
    const int a = unitof(TROOP, N, unit[cu].lnr);
    const int b = unitof(TROOP, N, unit[cu].lnr);
    const int away = unitof(TROOP, N, unit[cu].lnr == CAP ? CAP + 1 : CAP);
    const int other = unitof(TROOP, N, unit[cu].lnr);
    unit[a].squad = unit[b].squad = unit[away].squad = key;
    unit[other].squad = key + 1;
    EXPECT_EQ(comstr(c), alone + unitstrmount(a) + unitstrmount(b));
    EXPECT_EQ(comstr(-1), 0);
}

TEST_F(AiValues, DefenceUsesTheSecondTierFromTwenty)
{
    const int p = CAP;
    deflist l1{}, l2{};
    whatPD(p, l1, l2, nullptr);
    auto tier = [](const deflist &l, int d, bool second) {
        int s = 0;
        for (int i = 0; i < 10; i++) {
            if (l.mult[i] <= 0 || l.unit[i] <= 0) continue;
            const int v = summonstr(getsummonmnr(1, -1, -1, l.unit[i], nullptr));
            s += second ? v * (d * l.mult[i] - 19) / 10 : v * l.mult[i] * d / 10;
        }
        return s;
    };
    land[p].pd = 0;
    EXPECT_EQ(pdstr(p), 0);
    land[p].pd = 19;
    EXPECT_EQ(pdstr(p), tier(l1, 19, false));
    land[p].pd = 20;
    EXPECT_EQ(pdstr(p), tier(l1, 20, false) + tier(l2, 20, true));
    EXPECT_EQ(pdstrength(p), pdstr(p));
}

TEST_F(AiValues, ArmyOrdersRefuseFortBuildersAndAHeldBackGod)
{
    const int c = captain();
    EXPECT_EQ(aicanuse(c), 1);
    com[c].hostorder = ho_buildfort;
    EXPECT_EQ(aicanuse(c), 0);
    com[c].hostorder = ho_defend;
    EXPECT_EQ(aicanuse(-1), 0);

    const int g = god();
    // A strong god with the research to fight is usable ...
    unit[com[g].unr].hp = 300;
    for (int k = 0; k < 10; k++) {
        const int u = unitof(TROOP, N, unit[com[g].unr].lnr);
        unit[u].squad = N * 19000 + 5;
    }
    com[g].squad[0] = N * 19000 + 5;
    spellstuff[N].reslevel[2] = 3;
    ASSERT_GE(comstr(g), 100);
    EXPECT_EQ(aicanuse(g), 1);
    // ... unless the nation holds its god back.
    nationrec &r = nation[N];
    int i = 0;
    while (r.attrkey[i] != 0) i++;
    r.attrkey[i] = 269;
    r.attrval[i] = 1;
    r.attrkey[i + 1] = 0;
    EXPECT_EQ(aicanuse(g), 0);
    r.attrkey[i] = 0;
    spellstuff[N].reslevel[2] = 0;
    EXPECT_EQ(aicanuse(g), 0) << "without the research";
}

TEST_F(AiValues, BattleGemsAreToppedUpAndTakenBack)
{
    const int c = captain();
    const int p = unit[com[c].unr].lnr;
    land[p].lab = 1;
    com[c].path[0] = 2;
    kingdom[N].gems[0] = 0;
    com[c].gems[0] = 10;
    const int e = gm(c, 0);
    ASSERT_GT(e, 0);
    aigivegems(c, 1);
    EXPECT_EQ(com[c].gems[0], e);
    EXPECT_EQ(kingdom[N].gems[0], 10 - e);
    kingdom[N].gems[0] = 40;
    aigivegems(c, 2);
    EXPECT_EQ(com[c].gems[0], 2 * e);
    EXPECT_EQ(kingdom[N].gems[0], 40 - e);
    // Away from a laboratory nothing moves.
    land[p].lab = 0;
    aigivegems(c, 5);
    EXPECT_EQ(com[c].gems[0], 2 * e);
}

// An army's strength summed under the weighing hold: troops of two kinds,
// most alike and some apart by their hit points, experience, an
// affliction, fatigue, an effect they hold or the mount they ride, in three
// squads of a commander and loose in his province. Each sum is the same
// with every unit weighed anew (-1), kept (0) and both compared (1); the
// alike troops are weighed once.
class AiArmyWeights : public AiValues {
protected:
    static constexpr int OTHER = 3513;
    struct sums {
        std::vector<int> v;
        int64_t hits, misses;
        bool operator==(const sums &o) const { return v == o.v; }
    };
    int c = -1, lnr = -1;
    void army()
    {
        c = captain();
        ASSERT_GE(c, 0);
        const int cu = com[c].unr;
        lnr = unit[cu].lnr;
        for (int k = 0; k < COMSQUADS; k++) com[c].squad[k] = -1;
        const int keys[3] = {N * 19000 + 11, N * 19000 + 12, N * 19000 + 13};
        for (int k = 0; k < 3; k++) com[c].squad[k] = keys[k];
        for (int i = 0; i < 60; i++) {
            const int u = unitof(i % 4 == 3 ? OTHER : TROOP, N, lnr);
            ASSERT_GE(u, 0);
            unit[u].squad = i < 50 ? keys[i % 3] : -1;
            switch (i % 10) {
            case 1: unit[u].hp = static_cast<int16_t>(std::max(1, unit[u].hp / 2)); break;
            case 4: unit[u].xp = 80; break;
            case 6: unit[u].affl |= afflmask(af_diseased); break;
            case 7: unit[u].fatigue = 40; break;
            case 8: addunitfx(u, static_cast<ukey>(254), 3, fx_add); break;
            default: break;
            }
        }
        // A rider on a mount of its own.
        const int r = unitof(TROOP, N, lnr), m = unitof(TROOP, N, lnr);
        unit[r].squad = keys[0];
        mount(r, m);
    }
    sums weigh(int mode)
    {
        strkeepmode = mode;
        strkeptmisses = 0;
        const int64_t before = strkepthits;
        sums s{{comstr(c), armystrength(N, lnr), landstr(N, lnr), landstrseen(lnr)}, 0, 0};
        s.hits = strkepthits - before;
        s.misses = strkeptmisses;
        strkeepmode = 0;
        return s;
    }
    void TearDown() override { strkeepmode = 0; }
};

TEST_F(AiArmyWeights, AlikeTroopsWeighedOnceSumAsEachWeighedAnew)
{
    army();
    const sums plain = weigh(-1), kept = weigh(0), checked = weigh(1);
    EXPECT_EQ(kept.v, plain.v);
    EXPECT_EQ(checked.v, plain.v);
    EXPECT_EQ(plain.hits, 0);
    EXPECT_EQ(checked.misses, 0) << "a kept weight differs from the unit weighed anew";
    // Sixty troops of two kinds, three squads and loose, in a few dozen
    // looks over four sums of about sixty each: many are answered.
    EXPECT_GE(kept.hits, 80);
    EXPECT_GT(plain.v[0], 0);
}

// Under the hold a troop weighs as its own record reads: hurt, it weighs
// less than its unhurt twin weighed just before, and healed again the same.
TEST_F(AiArmyWeights, AKeptWeightFollowsTheUnitsHitPoints)
{
    const int a = unitof(TROOP, N, CAP), b = unitof(TROOP, N, CAP);
    const int whole = unitstr(a);
    const int16_t full = unit[b].hp;
    const unitstrhold hold;
    EXPECT_EQ(unitstr(a), whole);
    unit[b].hp = static_cast<int16_t>(full / 3);
    const int hurt = unitstr(b);
    EXPECT_LT(hurt, whole);
    unit[b].hp = full;
    EXPECT_EQ(unitstr(b), whole);
}

}  // namespace
