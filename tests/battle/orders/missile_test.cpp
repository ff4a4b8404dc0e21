// Where a missile lands by the shooter's precision, the reloading counter
// of slow weapons, storms, defenders that never run dry, and a longer
// weapon turning a blow aside.
#include "tests/battle/combat/combatfix.h"

#include <algorithm>

#include "world/battle/bfquery.h"
#include "battle/orders/missile.h"
#include "battle/magic/chains.h"
#include "scene3d/battlefx/movingspr.h"
#include "magic/items/ench.h"
#include "world/battle/batdelay.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/mountgroup.h"

using namespace combatfix;

namespace {

constexpr int mon_archer = 210;
constexpr int w_bow = 30;      // range 20, one missile, hits at once
constexpr int w_slowbow = 31;  // fires every second round
constexpr int w_spear = 32;    // length 3
constexpr int w_dagger = 33;   // length 0

class Missile : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        battlefield.width = 60;
        battlefield.height = 20;
        mkweapon(w_bow, "Bow", 20, 1);
        mkweapon(w_slowbow, "Crossbow", 20, -2);
        weapon[w_slowbow].ammo = 15;
        mkweapon(w_spear, "Spear", 0, 1);
        weapon[w_spear].len = 3;
        weapon[w_spear].att = 5;
        mkweapon(w_dagger, "Dagger", 0, 1);
        weapon[w_dagger].len = 0;
        mkmon(mon_archer, "Archer", 20);
    }
    static void mkweapon(int w, const char *name, int range, int nratt)
    {
        clearweapon(w);
        setweapname(w, name);
        weapon[w].dmg = 5;
        weapon[w].range = static_cast<int16_t>(range);
        weapon[w].nratt = static_cast<int16_t>(nratt);
        weapon[w].flyspr[0] = -1;
        weapon[w].explspr[0] = -1;
        weapon[w].effect = 2;
        weapon[w].flags |= wf_pierce;
    }
};

// The draws of one landing, done by hand: the reduction roll, then per try
// the step count and the walks on x and on y.
struct landing {
    int dx, dy;
};

// Precision 75 and above never deviates and draws nothing.
TEST_F(Missile, HighPrecisionLandsOnTheAimSquare)
{
    for (int prec : {75, 90, 200}) {
        setgamernd(9);
        const int before = rndnpeek(1000000);
        int x = -1, y = -1;
        EXPECT_EQ(hitwhere(prec, 0, 5, 40, 9, 50, &x, &y), -1);
        EXPECT_EQ(x, 40);
        EXPECT_EQ(y, 9);
        EXPECT_EQ(rndnpeek(1000000), before) << prec;
    }
}

// Precision 40 without a reduction becomes 70 and lands exactly at every
// distance up to 33; the unit standing there is the one hit.
TEST_F(Missile, Precision40LandsExactlyUpTo33)
{
    const int v = mk(5, mon_man, RIGHT, 33, 5);
    for (int d : {2, 10, 20, 33}) {
        SCOPED_TRACE(d);
        seedwhere([] { return rndn(100) >= 6; });
        int x = -1, y = -1;
        const int hit = hitwhere(40, 0, 5, d, 5, 40, &x, &y);
        EXPECT_EQ(x, d);
        EXPECT_EQ(y, 5);
        EXPECT_EQ(hit, d == 33 ? v : -1);
    }
}

// Precision 10 stays 10: no deviation up to distance 3; at distance 20 each
// try walks (rndn(10) + 25) / 10 steps on each axis, x first.
TEST_F(Missile, LowPrecisionWalksTheDrawnSteps)
{
    struct row {
        int dist, seed;
    };
    for (const row &c : {row{3, 5}, row{20, 5}, row{20, 77}, row{20, 1234}}) {
        SCOPED_TRACE(c.dist);
        SCOPED_TRACE(c.seed);
        setgamernd(c.seed);
        int p = 10;
        const int r = rndn(100);
        if (r < 2) p /= 3;
        else if (r < 6) p /= 2;
        landing want{0, 0};
        int steps = 0;
        if (c.dist > p / 2 - 2) {
            steps = (rndn(p) + 5 * c.dist / 4) / p;
            for (int i = 0; i < steps; i++) want.dx += rndn(3) - 1;
            for (int i = 0; i < steps; i++) want.dy += rndn(3) - 1;
        }
        if (c.dist == 20 && p == 10) {
            EXPECT_GE(steps, 2);
            EXPECT_LE(steps, 3);
        }
        setgamernd(c.seed);
        int x = -1, y = -1;
        hitwhere(10, 0, 10, c.dist, 10, 60, &x, &y);
        EXPECT_EQ(x, c.dist + want.dx);
        EXPECT_EQ(y, 10 + want.dy);
        if (c.dist == 3 && p == 10) {
            EXPECT_EQ(want.dx + want.dy, 0);
        }
    }
}

TEST_F(Missile, LandingSquareStaysOnTheField)
{
    int x = 0, y = 0;
    EXPECT_EQ(hitwhere(90, -1, 5, 10, 5, 20, &x, &y), -1) << "shooter off the field";
    EXPECT_EQ(hitwhere(90, 3, 5, -4, 50, 20, &x, &y), -1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, battlefield.height - 1);
    EXPECT_EQ(hitwhere(90, 3, 5, 400, 3, 20, &x, &y), -1);
    EXPECT_EQ(x, battlefield.width - 1);
}

// A crossbow (nratt -2) with 5 shots: 35 on firing, 34 once the shot is
// spent; the next round it only drops to 4; the round after it fires again
// and ends at 33.
TEST_F(Missile, SlowWeaponCounterSequence)
{
    addmonweapon(mon_archer, w_slowbow);
    const int a = mk(1, mon_archer, LEFT, 2, 5);
    const int t = mk(2, mon_giant, RIGHT, 12, 5);
    unit[a].ammo[0] = 5;
    const int want[] = {34, 4, 33, 3, 32};
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE(round);
        setbatdelay(unit[a], 0);
        EXPECT_GT(shootforreal(a, t, 100), 0) << "a skipping round still counts as fired";
        EXPECT_EQ(unit[a].ammo[0], want[round]);
        EXPECT_EQ(batdelay(unit[a]), 7500);
    }
}

// In a storm about half the shots are lost, and each lost one still costs
// its arrow.
TEST_F(Missile, StormLosesTheShotButSpendsTheArrow)
{
    addmonweapon(mon_archer, w_bow);
    weapon[w_bow].ammo = 12;
    const int a = mk(1, mon_archer, LEFT, 2, 5);
    mk(2, mon_giant, RIGHT, 12, 5);
    ASSERT_GE(newench(1, LAND, -2, 1000), 0);
    int lost = 0, landed = 0;
    for (int seed = 1; seed <= 40; seed++) {
        unit[a].ammo[0] = 10;
        setgamernd(seed);
        const int r = fireweapon(a, 0, 12, 5);
        EXPECT_EQ(unit[a].ammo[0], 9) << seed;
        (r == 0 ? lost : landed)++;
    }
    EXPECT_GT(lost, 5);
    EXPECT_GT(landed, 5);
}

// A province defender on raised ground never runs out; anyone else spends.
TEST_F(Missile, ProvinceDefenderOnRaisedGroundKeepsItsShots)
{
    addmonweapon(mon_archer, w_bow);
    weapon[w_bow].ammo = 12;
    struct row {
        int kind;
        int32_t sqf;
        int left;
    };
    for (const row &c : {row{3, 0x1, 10}, row{3, 0, 9}, row{0, 0x1, 9}}) {
        SCOPED_TRACE(c.kind * 100 + c.sqf);
        const int a = mk(1, mon_archer, RIGHT, 20, 5);
        unit[a].batstate = static_cast<uint8_t>(c.kind);
        setsqflags(20, 5, c.sqf);
        unit[a].ammo[0] = 10;
        for (int i = 0; i < 3; i++) fireweapon(a, 0, 10, 5);
        EXPECT_EQ(unit[a].ammo[0], c.left == 10 ? 10 : 7);
        battlefield.unit[20][5][0] = -1;
        setsqflags(20, 5, 0);
    }
}

// Range 8 at distance 3: shoot does not aim (below 4), shootforreal fires.
TEST_F(Missile, CloseTargetFiredAtButNotAimedAt)
{
    addmonweapon(mon_archer, w_bow);
    weapon[w_bow].range = 8;
    const int a = mk(1, mon_archer, LEFT, 2, 5);
    const int t = mk(2, mon_giant, RIGHT, 5, 5);
    unit[a].ammo[0] = 10;
    EXPECT_EQ(shoot(a, t), 0);
    EXPECT_EQ(unit[a].actionstate, 0);
    EXPECT_GT(shootforreal(a, t, 40), 0);
    EXPECT_EQ(batdelay(unit[a]), 40 * 75);
    EXPECT_EQ(unit[a].ammo[0], 9);
}

// Aiming: the aim factor falls with the range class and sets the delay.
TEST_F(Missile, AimFactorByRange)
{
    addmonweapon(mon_archer, w_bow);
    struct row {
        int range, aim;
    };
    for (const row &c : {row{10, 5}, row{15, 10}, row{20, 15}, row{30, 25}}) {
        SCOPED_TRACE(c.range);
        weapon[w_bow].range = static_cast<int16_t>(c.range);
        const int a = mk(1, mon_archer, LEFT, 2, 5);
        const int t = mk(2, mon_giant, RIGHT, 8, 5);
        unit[a].ammo[0] = 10;
        EXPECT_EQ(shoot(a, t), 1);
        EXPECT_EQ(unit[a].actionstate, -9);
        EXPECT_EQ(unit[a].preptarget, t);
        EXPECT_EQ(unit[a].prepparam, c.aim);
        EXPECT_EQ(batdelay(unit[a]), c.aim * 75);
        battlefield.unit[2][5][0] = battlefield.unit[8][5][0] = -1;
    }
}

// repel: 0 when the defender's weapon is not longer; 1 repelled (the
// defender is harassed); 2 when morale carries the blow through but the
// spear still hurts the attacker.
TEST_F(Missile, RepelOutcomes)
{
    constexpr int mon_pikeman = 211, mon_brawler = 212;
    mkmon(mon_pikeman, "Pikeman", 20);
    addmonweapon(mon_pikeman, w_spear);
    mkmon(mon_brawler, "Brawler", 2000);
    addmonweapon(mon_brawler, w_dagger);
    const int a = mk(1, mon_brawler, LEFT, 5, 5);
    const int d = mk(2, mon_pikeman, RIGHT, 6, 5);

    // Not longer: nothing happens, only the attacker's roll is drawn.
    weapon[w_spear].len = 0;
    setgamernd(3);
    drnsum(6, 2);
    const int after = rndnpeek(1000000);
    setgamernd(3);
    EXPECT_EQ(repel(a, 0, d), 0);
    EXPECT_EQ(rndnpeek(1000000), after);
    weapon[w_spear].len = 3;

    bool seen[3] = {false, false, false};
    for (int seed = 1; seed <= 400; seed++) {
        unit[a].hp = 2000;
        unit[d].harassment = 0;
        batlog_reset();
        setgamernd(seed);
        const int r = repel(a, 0, d);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 2);
        seen[std::clamp(r, 0, 2)] = true;
        EXPECT_EQ(unit[d].harassment, r == 1 ? 100 : 0) << seed;
        EXPECT_EQ(logged("attacker damaged by repel"), r == 2) << seed;
        if (r == 2) {
            EXPECT_LT(unit[a].hp, 2000) << seed;
        }
        // The same seed repeats the same outcome.
        unit[a].hp = 2000;
        unit[d].harassment = 0;
        setgamernd(seed);
        EXPECT_EQ(repel(a, 0, d), r) << seed;
    }
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
    EXPECT_TRUE(seen[2]);

    // A retreating defender repels nothing.
    unit[d].order = 3;
    setgamernd(1);
    EXPECT_EQ(repel(a, 0, d), 0);
}

// A target that stands still is aimed at directly at any distance, with no
// draw; a moving one is led by its movement, two draws.
TEST_F(Missile, LeadingAMovingTarget)
{
    const int a = mk(1, mon_archer, LEFT, 2, 5);
    const int t = mk(2, mon_man, RIGHT, 40, 5);
    int x = 0, y = 0;
    setgamernd(4);
    const int before = rndnpeek(1000000);
    EXPECT_EQ(antic(a, t, 2, &x, &y), 1);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(rndnpeek(1000000), before);

    unit[t].movedx = -2;
    unit[t].marchdx = -3;
    setgamernd(4);
    EXPECT_EQ(antic(a, t, 2, &x, &y), 1);
    EXPECT_LT(x, 40) << "led toward where it walks";
    EXPECT_EQ(y, 5);
    setgamernd(4);
    rndn(15000);
    rndn(15000);
    EXPECT_EQ(rndnpeek(1000000), [&] {
        setgamernd(4);
        antic(a, t, 2, &x, &y);
        return rndnpeek(1000000);
    }());
    // Too close to lead: 1.49 squares or less.
    const int n = mk(3, mon_man, RIGHT, 3, 5);
    unit[n].movedx = -2;
    EXPECT_EQ(antic(a, n, 2, &x, &y), 1);
    EXPECT_EQ(x, 3);
}

// The draws from one state of the generator to another, by stepping a copy.
int drawsbetween(gamerndstate from, gamerndstate to)
{
    const gamerndstate keep = gamernd;
    int n = 0;
    gamernd = from;
    while (n < 1000 && !(gamernd.i == to.i && gamernd.s == to.s && gamernd.x == to.x)) {
        rndn(2);
        n++;
    }
    gamernd = keep;
    return n;
}

// A horse archer (a rider with attribute 1056 on his mount) shoots from the
// saddle: the shot's share goes to the fire delay, and the rider may move
// again after at most a thousand ticks.
TEST_F(Missile, HorseArcherShootsAndRidesOn)
{
    constexpr int mon_horse = 211;
    mkmon(mon_horse, "Horse", 20, 3);
    addmonweapon(mon_archer, w_bow);
    setmonattr(mon_archer, static_cast<ukey>(1056), 1);
    const int a = mk(1, mon_archer, LEFT, 2, 5);
    const int h = mk(3, mon_horse, LEFT);
    unit[a].master = -2;
    unit[a].flags2 |= uint64_t{1} << 47;
    unit[h].master = a;
    unit[h].flags2 |= uint64_t{1} << 48;
    unit[a].mount[0] = h;
    unit[a].mount[1] = -1;
    const int t = mk(2, mon_giant, RIGHT, 12, 5);
    unit[a].ammo[0] = 10;
    ASSERT_EQ(ridermount(a), h);
    EXPECT_GT(shootforreal(a, t, 60), 0);
    EXPECT_EQ(firedelay(unit[a]), 60 * 75);
    EXPECT_LE(batdelay(unit[a]), 1000);
    EXPECT_EQ(batdelay(unit[a]), std::min(1000, stepdelay(a)));
    // The same archer on foot waits out the whole share.
    unit[a].master = -1;
    setfiredelay(unit[a], 0);
    EXPECT_GT(shootforreal(a, t, 60), 0);
    EXPECT_EQ(batdelay(unit[a]), 60 * 75);
    EXPECT_EQ(firedelay(unit[a]), 0);
}

// Every slot leads a moving target before it is asked whether it can fire,
// as when aiming: a flying weapon with an empty quiver ahead of the bow costs
// the two draws of its lead.
TEST_F(Missile, EmptySlotStillLeadsAMovingTarget)
{
    constexpr int w_flybow = 34;
    mkweapon(w_flybow, "Longbow", 20, 1);
    weapon[w_flybow].flyspr[0] = 1;
    weapon[w_flybow].att = 90;  // lands where aimed: no draws of its own
    int draws[2] = {0, 0};
    for (int empty = 0; empty < 2; empty++) {
        SCOPED_TRACE(empty);
        clearmonweapons(mon_archer);
        if (empty) addmonweapon(mon_archer, w_flybow);
        addmonweapon(mon_archer, w_flybow);
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 10; y++) battlefield.unit[x][y][0] = -1;
        clearms();
        const int a = mk(1, mon_archer, LEFT, 2, 5);
        const int t = mk(2, mon_giant, RIGHT, 16, 5);
        unit[t].movedx = -2;
        unit[t].marchdx = -3;
        unit[a].ammo[0] = static_cast<uint8_t>(empty ? 0 : 10);
        unit[a].ammo[1] = 10;
        setgamernd(17);
        const gamerndstate before = gamernd;
        EXPECT_EQ(shootforreal(a, t, 100), 1);
        draws[empty] = drawsbetween(before, gamernd);
    }
    EXPECT_GT(draws[0], 2);
    EXPECT_EQ(draws[1], draws[0] + 2);
}

// An archer whose bow shows an arrow in flight: the shot leaves one moving
// entry with the arrow's look and nobody hurt; the arrow flies some ticks
// with the giant whole, and only its arrival wounds him. Shot again from
// the same state, every tick of the flight and the wound come out the same.
TEST_F(Missile, ArrowWithAFlightLookWoundsOnlyOnArrival)
{
    constexpr int w_arrowbow = 35, arrowlook = 24;
    mkweapon(w_arrowbow, "Short Bow", 30, 1);
    weapon[w_arrowbow].dmg = 12;
    weapon[w_arrowbow].att = 90;  // lands where aimed
    weapon[w_arrowbow].flyspr[0] = arrowlook;
    weapon[w_arrowbow].flyspr[1] = 1;
    setblastcalls();
    auto shot = [&](std::string *trace) {
        clearmonweapons(mon_archer);
        addmonweapon(mon_archer, w_arrowbow);
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 10; y++) battlefield.unit[x][y][0] = -1;
        clearms();
        const int a = mk(1, mon_archer, LEFT, 2, 5);
        const int t = mk(2, mon_giant, RIGHT, 14, 5);
        unit[a].ammo[0] = 10;
        const int hp = unit[t].hp;
        setgamernd(23);
        const gamerndstate start = gamernd;
        ASSERT_EQ(shootforreal(a, t, 100), 1);
        int m = -1;
        for (int i = 0; i <= hms; i++)
            if (ms.tick[i] >= 0 && ms.weapon[i] == w_arrowbow) {
                EXPECT_EQ(m, -1) << "one arrow";
                m = i;
            }
        ASSERT_GE(m, 0) << "the arrow flies as a moving entry";
        EXPECT_EQ(ms.spr[m], arrowlook);
        EXPECT_EQ(ms.unit[m], a);
        EXPECT_EQ(ms.tick[m], 0);
        EXPECT_EQ(unit[t].hp, hp) << "nothing is hurt as the arrow leaves";
        int flying = 0;
        for (int step = 0; step < 5000 && ms.tick[m] >= 0 && ms.tick[m] < ms_arrived; step++) {
            EXPECT_EQ(unit[t].hp, hp) << "in flight at step " << step;
            flying++;
            *trace += std::to_string(ms.tick[m]) + "," + std::to_string(mschecksum()) + ";";
            tickallspr(1);
        }
        EXPECT_GT(flying, 32 * 5) << "at least five squares of flight";
        EXPECT_LT(unit[t].hp, hp) << "the arrow wounds on arrival";
        EXPECT_EQ(ms.tick[m], ms_free) << "no landing look: the entry is freed";
        *trace += "hp " + std::to_string(unit[t].hp) + " draws " + std::to_string(drawsbetween(start, gamernd));
    };
    std::string first, again;
    shot(&first);
    shot(&again);
    EXPECT_EQ(first, again);
    clearms();
}

}  // namespace
