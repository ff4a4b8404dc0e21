// The periodic steps of units in battle: harassment fading, petrification,
// auras, breaking free, the movement sample, and the round change with its
// texts and starvation.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "battle/engine/periodic.h"
#include "battle/engine/roundfx.h"
#include "battle/setup/atmosphere.h"
#include "world/battle/batlog.h"
#include "units/unitfx.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "world/battle/batdelay.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"
#include "world/units/batroster.h"
#include "world/units/combatval.h"
#include "world/units/unitattr.h"

using namespace bffix;

namespace {

constexpr ukey PETRIFIED = static_cast<ukey>(580);
constexpr ukey DEFQUARTER = static_cast<ukey>(578);

class Periodic : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(100, 50);
        batlog_reset();
        afterbatticks = -9999;
        // No fog and no list of the field's units from a battle before:
        // the clouds hold as in clear air and the steps walk the table.
        batfogon = 0;
        rosterstop();
        landmap[BFLAND].terrain = 0;
        // A province of no heat or cold: the auras' clouds read its scales.
        for (auto &sc : land[BFLAND].scalecache) sc = 0;
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        setgamernd(808);
    }
    static int lines(const char *text)
    {
        int n = 0;
        for (int i = 0; i <= batlog_last.load(); i++)
            if (std::strstr(batloglines[i].text, text)) n++;
        return n;
    }
    static int standing(int unr, int x, int y, int nation = 7)
    {
        put(mkunit(unr, MONSIZE + 2, nation), x, y);
        return unr;
    }
};

TEST_F(Periodic, HarassmentFadesByAFifthOfATenth)
{
    const std::pair<int, int> cases[] = {{1, 0}, {19, 18}, {20, 19}, {100, 95}, {25000, 23750}, {0, 0}};
    for (auto [before, after] : cases) {
        const int u = standing(1, 5, 5);
        unit[u].harassment = static_cast<int16_t>(before);
        unitregular(u);
        EXPECT_EQ(unit[u].harassment, after) << before;
        battlefield.unit[5][5][0] = -1;
    }
}

TEST_F(Periodic, PetrificationWearsOffInStepsOf32)
{
    const int u = standing(1, 5, 5);
    unit[u].hp = 1500;  // survives the stone breaking, so its effects are still there to fade
    setunitfx(u, PETRIFIED, 40);
    setunitfx(u, DEFQUARTER, 700);
    unitregular(u);
    EXPECT_EQ(getunitfx(u, PETRIFIED), 8);
    EXPECT_EQ(getunitfx(u, DEFQUARTER), 380);
    EXPECT_EQ(lines("is free from petrification"), 0);
    unitregular(u);
    EXPECT_EQ(getunitfx(u, PETRIFIED), 0);
    EXPECT_EQ(getunitfx(u, DEFQUARTER), 60);
    EXPECT_EQ(lines("is free from petrification"), 1);
    unit[u].hp = 30;  // whatever the stone's breaking did to it
    unitregular(u);
    EXPECT_EQ(getunitfx(u, DEFQUARTER), 0);
    EXPECT_EQ(lines("is free from petrification"), 1) << "freed once";
}

TEST_F(Periodic, NothingForTheDeadOrAnotherProvince)
{
    const int u = standing(1, 5, 5);
    unit[u].harassment = 100;
    unit[u].lnr = BFLAND + 1;
    unitregular(u);
    EXPECT_EQ(unit[u].harassment, 100);
    unit[u].lnr = BFLAND;
    unit[u].hp = 0;
    unitregular(u);
    EXPECT_EQ(unit[u].harassment, 100);
}

struct squares {
    std::set<std::pair<int, int>> seen;
    int calls = 0;
    bool repeated = false;
};
void record(int x, int y, void *ctx)
{
    squares &s = *static_cast<squares *>(ctx);
    s.calls++;
    if (!s.seen.insert({x, y}).second) s.repeated = true;
}

TEST_F(Periodic, AuraSquareCounts)
{
    const int u = standing(1, 50, 25);
    // Strength 30: the first square is certain, a second comes 6 times in 24.
    int seconds = 0;
    for (int t = 0; t < 480; t++) {
        squares s;
        const int n = aurasquares(u, 30, record, &s);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 2);
        ASSERT_EQ(n, s.calls);
        for (auto [x, y] : s.seen) {
            ASSERT_LE(std::abs(x - 50), 2);
            ASSERT_LE(std::abs(y - 25), 2);
        }
        seconds += n == 2;
    }
    EXPECT_GT(seconds, 80);
    EXPECT_LT(seconds, 160);

    // Below 10 the squares stay next to the unit.
    int none = 0;
    for (int t = 0; t < 240; t++) {
        squares s;
        const int n = aurasquares(u, 6, record, &s);
        for (auto [x, y] : s.seen) {
            ASSERT_LE(std::abs(x - 50), 1);
            ASSERT_LE(std::abs(y - 25), 1);
        }
        none += n == 0;
    }
    EXPECT_GT(none, 120) << "strength 6 strikes only one time in four";

    // Field-wide: width x height / 48 tries, each square at most once.
    squares wide;
    const int n = aurasquares(u, 700, record, &wide);
    EXPECT_LE(n, 100 * 50 / 48);
    EXPECT_GT(n, 90);
    EXPECT_FALSE(wide.repeated);
    squares fewer;
    EXPECT_LE(aurasquares(u, 664, record, &fewer), 100 * 50 / 96);

    batover = 1;
    squares after;
    EXPECT_EQ(aurasquares(u, 700, record, &after), 0) << "nothing once the battle is decided";
    batover = 0;
    unit[u].batx = -2;
    unit[u].baty = 3;
    EXPECT_EQ(aurasquares(u, 700, record, &after), 0) << "nothing from a carried unit";
}

TEST_F(Periodic, BreakingFreeNeedsStrength)
{
    struct freecase {
        int bit;
        int need;
    } cases[] = {{29, 22}, {50, 20}, {14, 23}, {6, 19}};
    for (const freecase &c : cases) {
        SCOPED_TRACE(c.bit);
        int freed = 0;
        for (int t = 0; t < 100; t++) {
            const int u = standing(1, 5, 5);
            unit[u].affl = uint64_t{1} << c.bit;
            const gamerndstate start = gamernd;
            const bool expect = drnsum(6, 2) + getstr(u) >= c.need;
            gamernd = start;
            unitround(u);
            battlefield.unit[5][5][0] = -1;
            ASSERT_EQ((unit[u].affl >> c.bit & 1) == 0, expect) << t;
            freed += expect;
        }
        EXPECT_GT(freed, 0);
    }
    // A type that blinks away slips all four holds at once, whatever its
    // strength and the dice.
    const int u = standing(1, 5, 5);
    monster[unit[u].mnr].flags |= mf_blink;
    unit[u].affl = (uint64_t{1} << 29) | (uint64_t{1} << 50) | (uint64_t{1} << 14) | (uint64_t{1} << 6);
    unitround(u);
    EXPECT_EQ(unit[u].affl & ((uint64_t{1} << 29) | (uint64_t{1} << 50) | (uint64_t{1} << 14) | (uint64_t{1} << 6)),
              0u);
    monster[unit[u].mnr].flags &= ~mf_blink;
}

TEST_F(Periodic, AGeasIsRefusedOnlyByAStrongWill)
{
    int refused = 0;
    for (int t = 0; t < 200; t++) {
        batlog_reset();
        const int u = standing(1, 5, 5);
        unit[u].affl = uint64_t{1} << 54;
        const gamerndstate start = gamernd;
        const int x = drnsum(6, 2);
        const int y = drnsum(6, 2);
        gamernd = start;
        const bool expect = getmorale(u) + x > 19 + y;
        unitround(u);
        battlefield.unit[5][5][0] = -1;
        ASSERT_EQ((unit[u].affl >> 54 & 1) == 0, expect) << t;
        ASSERT_EQ((unit[u].affl >> 1 & 1) != 0, expect) << "cursed instead";
        ASSERT_EQ(lines("refused the geas and got cursed instead"), expect ? 1 : 0);
        ASSERT_EQ(lines(expect ? "Morale check succeeded" : "Morale check failed"), 1);
        refused += expect;
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 200);
}

TEST_F(Periodic, TheMovementSample)
{
    const int u = standing(1, 10, 10);
    unit[u].prevx = -1;
    trackmove(u);
    EXPECT_EQ(unit[u].movedx, 0);
    EXPECT_EQ(unit[u].prevx, 10);
    unit[u].batx = 12;
    unit[u].baty = 9;
    trackmove(u);
    EXPECT_EQ(unit[u].movedx, 2);
    EXPECT_EQ(unit[u].movedy, -1);
    setbatdelay(unit[u], 6000);
    unit[u].marchdx = 3;
    trackmove(u);
    EXPECT_EQ(unit[u].movedx, 0);
    EXPECT_EQ(unit[u].marchdx, 0) << "a unit held long forgets its march";
}

TEST_F(Periodic, RoundTexts)
{
    struct roundcase {
        int round;
        bool night;
        const char *text;
        int count;
    } cases[] = {
        {149, false, "all attackers rout", 0},
        {150, false, "Nightfall, all attackers rout", 1},
        {150, true, "Daybreak, all attackers rout", 1},
        {169, false, "everyone rout", 0},
        {170, false, "Late Night, everyone rout", 1},
        {175, true, "Late Day, everyone rout", 1},
        {175, true, "Daybreak, all attackers rout", 1},
    };
    for (const roundcase &c : cases) {
        SCOPED_TRACE(c.round);
        batlog_reset();
        landmap[BFLAND].terrain = c.night ? uint64_t{1} << 24 : 0;
        newbatround(c.round);
        EXPECT_EQ(lines(c.text), c.count);
        EXPECT_EQ(battlefield.battletime, c.round);
    }
    batlog_reset();
    landmap[BFLAND].terrain = 0;
    newbatround(151);
    newbatround(152);
    EXPECT_EQ(lines("Nightfall, all attackers rout"), 2) << "repeated every round";
}

TEST_F(Periodic, TwilightDispelsTheBattlesOwnEnchantments)
{
    auto put_ench = [](int slot, int nr, int target, int val) {
        ench[slot] = enchrec{};
        ench[slot].enchnr = static_cast<int16_t>(nr);
        ench[slot].target = static_cast<int16_t>(target);
        ench[slot].enchval = static_cast<int16_t>(val);
        if (slot > highestench) highestench = slot;
    };
    put_ench(0, 21, BFLAND, 0);      // cast in the battle: ends
    put_ench(1, 22, BFLAND, 3);      // a ritual's: stays
    put_ench(2, 23, BFLAND + 1, 0);  // another province: stays
    newbatround(99);
    EXPECT_EQ(ench[0].enchnr, 21);
    newbatround(100);
    EXPECT_EQ(lines("Twilight falls, all temporary effects are dispelled"), 1);
    EXPECT_EQ(ench[0].enchnr, 0);
    EXPECT_EQ(ench[1].enchnr, 22);
    EXPECT_EQ(ench[2].enchnr, 23);
}

TEST_F(Periodic, StarvationEndsEveryoneOnTheField)
{
    const int a = standing(1, 5, 5, 7);
    const int b = standing(2, 20, 5, 8);
    const int away = mkunit(3, MONSIZE + 2, 7);  // in the province, not on the field
    for (int u : {a, b}) unit[u].hp = 12;
    newbatround(199);
    EXPECT_GT(unit[a].hp, 0);
    newbatround(200);
    EXPECT_LE(unit[a].hp, 0);
    EXPECT_LE(unit[b].hp, 0);
    EXPECT_GT(unit[away].hp, 0);
    EXPECT_EQ(lines("killed by starvation"), 2);

    SetUp();
    const int c = standing(1, 5, 5);
    batover = 1;
    newbatround(200);
    EXPECT_GT(unit[c].hp, 0) << "nothing once the battle is decided";
    batover = 0;
}

}  // namespace

namespace {

// FNV-1a over the clouds of the squares around (x, y), the hit points and
// clouds of the first units and the next draw: what a unit's regular step
// leaves behind.
uint32_t stepprint(int x, int y, int units)
{
    uint32_t h = 2166136261u;
    auto add = [&h](int64_t v) {
        for (int b = 0; b < 8; b++) {
            h ^= (static_cast<uint64_t>(v) >> (8 * b)) & 0xff;
            h *= 16777619u;
        }
    };
    for (int i = x - 3; i <= x + 3; i++)
        for (int j = y - 3; j <= y + 3; j++) add(battlefield.cloud[i][j]);
    for (int u = 0; u < units; u++) {
        add(unit[u].hp);
        add(unit[u].clouds);
        add(unit[u].moralemod);
    }
    add(rndn(1 << 30));
    return h;
}

struct kv {
    int key;
    int64_t value;
};

// A unit whose nature lays clouds and strikes with auras, among foes, over
// a few regular steps at a fixed seed: the clouds it lays, what its auras
// do to those around it and the draws they take come out as recorded.
TEST_F(Periodic, CloudsAndAurasOfTheRegularStepAsRecorded)
{
    constexpr int mon_aura = 40;
    const struct {
        const char *name;
        std::initializer_list<kv> type;
        bool afterbattle;
        uint32_t print;
        uint64_t flags2 = 0;  // the unit's second flag word
        uint64_t affl = 0;    // and its afflictions
    } rows[] = {
        {"nothing to lay or strike", {}, false, 3420479577u},
        {"poison cloud", {{106, 30}}, false, 2168238102u},
        {"heat and frost", {{316, 20}, {527, 6}, {220, 15}}, false, 2692474210u},
        {"an aura alone", {{326, 6}}, false, 1399509099u},
        {"cloud, then auras", {{106, 24}, {326, 5}, {183, 7}}, false, 1868689494u},
        {"disease, then an aura", {{172, 20}, {403, 3}}, false, 923361267u},
        {"auras of every row", {{403, 2}, {306, 3}, {1123, 2}, {326, 4}, {296, 3}, {183, 6}, {1089, 5}}, false, 389904384u},
        {"after the battle only auras", {{106, 30}, {326, 5}}, true, 1399509099u},
        {"strengths just short of striking", {{183, 4}, {1089, 4}, {403, -2}}, false, 3420479577u},
        {"an aura of the second flag word", {}, false, 1399509099u, uint64_t{1} << 11},
        {"an aura of an affliction", {{326, 3}}, false, 3845813274u, 0, uint64_t{1} << 3},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        sizemon(mon_aura, 2);
        for (const kv &p : r.type) setmonattr(mon_aura, static_cast<ukey>(p.key), p.value);
        put(mkunit(0, mon_aura, 7), 50, 25);
        unit[0].flags2 = r.flags2;
        unit[0].affl = r.affl;
        int n = 1;
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                if (dx != 0 || dy != 0) standing(n++, 50 + dx, 25 + dy, 8);
        if (r.afterbattle) afterbatticks = 100;
        for (int step = 0; step < 4; step++) unitregular(0);
        EXPECT_EQ(stepprint(50, 25, n), r.print);
        afterbatticks = -9999;
    }
}

}  // namespace

namespace {

// The fatigue steps read their keys in one walk, and the answers stand only
// while nothing but the fatigue has changed: a unit worn out past 200 that
// dies of it is asked again, and answers as a fallen unit does, exactly as
// on the road that asks each key where its step reads it.
TEST_F(Periodic, FatigueStepsAskAgainOnceTheWearinessHurt)
{
    struct after {
        unitrec u;
        gamerndstate rnd;
    };
    auto run = [&](int mode) {
        SetUp();
        const int u = standing(1, 5, 5);
        unit[u].hp = 1;
        unit[u].fatigue = 260;
        addunitfx(u, static_cast<ukey>(680), 5, fx_keepmax);  // rests 5 a round
        roundfxmode = mode;
        unitround(u);
        roundfxmode = 0;
        return after{unit[u], gamernd};
    };
    const after plain = run(-1);
    const after walked = run(0);
    EXPECT_LE(plain.u.hp, 0) << "worn to death";
    EXPECT_EQ(plain.u.fatigue, walked.u.fatigue);
    EXPECT_EQ(std::memcmp(&plain.u, &walked.u, sizeof(unitrec)), 0);
    EXPECT_EQ(plain.rnd.x, walked.rnd.x);
    EXPECT_EQ(plain.rnd.i, walked.rnd.i);
}

}  // namespace
