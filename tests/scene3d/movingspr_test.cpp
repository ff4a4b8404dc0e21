/*
 * Drives the table ms of moving sprites, through which shots, area hits, spells and explosions
 * fly, land, linger and are freed. The fixture replaces the fxcalls hooks with stubs, so a landing
 * ends up in arrivals, stamped with curtick, instead of hurting units. scriptedbattle plays a
 * seeded battle, hidden or shown, and keeps its checksums, table contents, arrivals and generator
 * state, so that two runs can be compared tick by tick. Other tests launch single entries and step
 * them by hand. The closing test needs no battle: it checks when mshold really takes mslock.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "world/tables/spell.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"
#include "runtime/exit.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"
#include "world/units/unitweapons.h"

namespace {

// What a stub blast saw: the battle tick, the square and what landed.
struct arrival {
    int tick, x, y, weapon, spell, who;
    bool operator==(const arrival &) const = default;
};

// Filled by the stub blasts in landing order. That order is part of what the repeat tests compare,
// so the same landings in another order count as a difference.
std::vector<arrival> arrivals;
int curtick = 0;
bool chainmissiles = false;

// Rows of the weapon and spell tables that the tests take over. SetUp gives the spells and the
// arrow their looks and attributes; the bolt gets attributes only in the sound test.
constexpr int wpn_arrow = 7;
constexpr int wpn_bolt = 9;
constexpr int spl_fireball = 5;
constexpr int spl_beam = 6;
constexpr int spl_straight = 11;
constexpr int spl_side = 12;
constexpr int spl_farside = 13;
constexpr int spl_fast = 14;

void recmissile(int unit, int weapon, int x, int y, int64_t, int64_t)
{
    // The landing is recorded before the chained launch, so the arrow stands in the list ahead of
    // whatever it sets off. The chained missile is a bolt, which launches nothing itself, so a
    // chain ends after one link.
    arrivals.push_back({curtick, x, y, weapon, 0, unit});
    // Some arrows split on landing: an arrival that launches a missile, as a
    // real blast may, drawing from the game generator.
    if (chainmissiles && weapon == wpn_arrow)
        addmw(x, y, rndn(20), rndn(20), 1, 100, 4, -1, 0, unit, wpn_bolt, 0, 1, 2, 0, 0);
}

void recspell(int commander, int spell, int, int x, int y)
{
    // Weapon 0 marks a spell landing, just as recmissile writes spell 0. The last field holds the
    // commander here, but the unit for a missile.
    arrivals.push_back({curtick, x, y, 0, spell, commander});
}

// Unit u stands on square (u, u % 5).
void standat(int unit, int *x, int *y)
{
    *x = unit;
    *y = unit % 5;
}

int around(int, int x, int y, int, int, int, int16_t *xs, int16_t *ys, int cap)
{
    // Gives the squares x - 1, x and x + 1 of one row, at most cap of them, and ignores the
    // radius. Nothing is clipped to the field: x = 0 yields -1 as well.
    int n = 0;
    for (int d = -1; d <= 1 && n < cap; d++) {
        xs[n] = (int16_t)(x + d);
        ys[n] = (int16_t)y;
        n++;
    }
    return n;
}

std::vector<std::pair<int, int>> sounds;
// Volume and delay are packed into one number as volume * 100 + delay, so volume 100 with delay 10
// is stored as 10010. This stays unambiguous while delays are below 100.
void recsound(int sound, int volume, int, int delay) { sounds.push_back({sound, volume * 100 + delay}); }
int volume100(int, int) { return 100; }

class MovingSprites : public testing::Test {
protected:
    void SetUp() override
    {
        // The exit tests need the program to end by itself with code 1, so this is set before
        // anything can fail.
        nocrashbox = 1;
        seamfix(5);
        // The hooks are reset first and the stubs put in afterwards; the other way round the reset
        // would undo them.
        resetfxcalls();
        fxcalls.missileblastsquare = recmissile;
        fxcalls.spellblastsquare = recspell;
        fxcalls.getbatpos = standat;
        fxcalls.addblasts = around;
        arrivals.clear();
        sounds.clear();
        curtick = 0;
        chainmissiles = false;
        battleshown = 0;
        battlefield.width = 20;
        battlefield.height = 20;
        clearcellgrid(BFMAX, BFMAX);
        // Units 0 to 9 exist and highestunit is 9, which makes 10 the first unit number that
        // addmvspl has to refuse. Owners go round 0, 1, 2.
        for (int u = 0; u < 10; u++) {
            clearunit(u);
            unit[u].owner = (int16_t)(u % 3);
            unit[u].cnr = -1;
        }
        highestunit = 9;
        // The spells start with the same flight sprite; the lines after the loop then set apart
        // those that fly differently. They must stay after it, since clearspell runs inside the
        // loop.
        for (int s : {spl_fireball, spl_beam, spl_straight, spl_side, spl_farside, spl_fast}) {
            clearspell(s);
            spell[s].flightspr[0] = 10073;
            spell[s].flightspr[1] = 1;
        }
        setspellattr(spl_beam, static_cast<ukey>(739), 1);
        spell[spl_beam].flightspr[0] = 10219;
        setspellattr(spl_straight, static_cast<ukey>(937), 1);
        setspellattr(spl_side, static_cast<ukey>(720), 1);
        setspellattr(spl_farside, static_cast<ukey>(720), 2);
        setspellattr(spl_fast, static_cast<ukey>(302), 4);
        weapon[wpn_arrow].explspr[0] = 10102;
        weapon[wpn_arrow].explspr[1] = 3;
        clearms();
        clearbattlespr();
        // A fixed start for tests that do not seed the generator themselves; scriptedbattle seeds
        // again.
        setgamernd(1234);
    }
    void TearDown() override
    {
        battleshown = 0;
        clearms();
        clear3dsprites();
        resetparticles();
        resetfxcalls();
        seamunfix();
        highestunit = -1;
    }
};

// Every battle field of the table, without the drawing fields.
std::vector<int64_t> battlefields()
{
    // hms leads the list, so two tables of different height differ at once. The loop runs up to
    // and including hms, and with hms at -1 the list is that one number. A new field that matters
    // to the battle has to be added here to be compared; lastdrawn is left out because drawing may
    // change it.
    std::vector<int64_t> v{hms};
    for (int m = 0; m <= hms; m++) {
        for (int64_t f : {(int64_t)ms.fromx[m], (int64_t)ms.fromy[m], (int64_t)ms.tox[m],
                          (int64_t)ms.toy[m], (int64_t)ms.ofsx[m], (int64_t)ms.ofsy[m],
                          (int64_t)ms.path[m], (int64_t)ms.spr[m], (int64_t)ms.explspr[m],
                          (int64_t)ms.linger[m], (int64_t)ms.weapon[m], (int64_t)ms.spell[m],
                          (int64_t)ms.unit[m], (int64_t)ms.spellarg[m], (int64_t)ms.owner[m],
                          (int64_t)ms.tick[m], (int64_t)ms.speed[m], ms.spec1[m], ms.spec2[m]})
            v.push_back(f);
    }
    return v;
}

// What one run leaves behind. Checksums and tables hold one entry per tick, so a mismatch can be
// traced to the tick where two runs part.
struct battlerun {
    std::vector<int> checksums;
    std::vector<std::vector<int64_t>> tables;
    std::vector<arrival> arrivals;
    gamerndstate rnd;
    int livemisses = 0;  // ticks where the count of entries in use was off
};

// A scripted battle: shots, area hits, spells and explosions launched from
// the game generator, two passes of the moving sprites per tick. A shown run
// also draws every tick and shakes the field with look-only explosions.
battlerun scriptedbattle(int seed, bool shown)
{
    // Generator, table and arrivals start afresh, so a second run in the same test does not depend
    // on what the first left behind.
    setgamernd(seed);
    clearms();
    arrivals.clear();
    chainmissiles = true;
    battleshown = shown;
    battlerun run;
    for (curtick = 0; curtick < 300; curtick++) {
        if (rndn(3) == 0) {
            const int u = rndn(10);
            // The compiler chooses the order in which these arguments draw from the generator. Two
            // runs share this code and so agree, but no expected value should be worked out by
            // hand from the seed.
            addmw(rndn(20), rndn(20), rndn(20), rndn(20), rndn(4), 100, 4, -1, rndn(3), u,
                  rndn(2) ? wpn_arrow : wpn_bolt, 0, u % 3, 1 + rndn(3), rndn(4), rndn(4));
        }
        if (rndn(9) == 0)
            addweaponms(rndn(20), rndn(20), rndn(10), wpn_arrow, 0, 1, 1 + rndn(3));
        if (rndn(5) == 0) {
            const int spells[] = {spl_fireball, spl_beam, spl_straight, spl_side, spl_fast};
            addmvspl(rndn(10), spells[rndn(5)], rndn(50), rndn(20), rndn(20), rndn(3));
        }
        if (rndn(7) == 0)
            squareexpl(rndn(20), rndn(20), 5, 1 + rndn(3));
        tickallspr(2);
        // Drawing comes after the tick's steps and must neither draw from the game generator nor
        // alter a battle field. The sprite list is emptied each time because nothing here displays
        // it, and it would otherwise keep growing.
        if (shown) {
            drawallms(16, 1, 1);
            clear3dsprites();
            // True at ticks 10, 60, 110, 160, 210 and 260, so look-only explosions overlap with
            // real launches several times in a run.
            if (curtick % 50 == 10)
                battleflash(-2);
        }
        run.checksums.push_back(mschecksum());
        run.tables.push_back(battlefields());
        // Counts the entries in use afresh, those with a tick of 0 or more, and compares the
        // result with the running count mslive. Only entries up to hms are looked at, so look-only
        // entries at the top end must not be in mslive.
        int live = 0;
        for (int m = 0; m <= hms; m++)
            live += ms.tick[m] >= 0;
        run.livemisses += live != mslive;
    }
    run.arrivals = arrivals;
    run.rnd = gamernd;
    battleshown = 0;
    return run;
}

}  // namespace

TEST_F(MovingSprites, SameSeedSameTableChecksumAndArrivals)
{
    const battlerun a = scriptedbattle(77, false);
    const battlerun b = scriptedbattle(77, false);
    // Guards against an empty comparison: two battles in which next to nothing lands would agree
    // too easily.
    ASSERT_GT(a.arrivals.size(), 100u);
    EXPECT_EQ(a.arrivals, b.arrivals);
    ASSERT_EQ(a.checksums.size(), b.checksums.size());
    for (size_t t = 0; t < a.checksums.size(); t++) {
        // ASSERT stops at the first tick that differs; later ticks would differ as a consequence
        // and only bury the cause.
        ASSERT_EQ(a.checksums[t], b.checksums[t]) << "tick " << t;
        ASSERT_EQ(a.tables[t], b.tables[t]) << "tick " << t;
    }
    const battlerun c = scriptedbattle(78, false);
    EXPECT_NE(a.checksums, c.checksums);
}

TEST_F(MovingSprites, AWatchedBattleRepeatsTheHostedOne)
{
    const battlerun hosted = scriptedbattle(31, false);
    const battlerun watched = scriptedbattle(31, true);
    EXPECT_EQ(hosted.arrivals, watched.arrivals);
    EXPECT_EQ(hosted.checksums, watched.checksums);
    EXPECT_EQ(hosted.tables, watched.tables);
    // The generator must end in the same state, not just give the same battle. One extra draw made
    // for the look in the last tick would show up here and nowhere else.
    EXPECT_EQ(std::memcmp(&hosted.rnd, &watched.rnd, sizeof hosted.rnd), 0);
}

// The count of entries in use, by which the upkeep passes over a table
// with none, follows every launch, arrival, linger and free, watched or not.
TEST_F(MovingSprites, EntriesInUseAreCountedThroughEveryBattle)
{
    for (int seed = 100; seed < 108; seed++) {
        SCOPED_TRACE(seed);
        const battlerun hosted = scriptedbattle(seed, false);
        const battlerun watched = scriptedbattle(seed, true);
        // Makes sure that entries were landed and freed in numbers, since a miscount can only
        // arise where entries change state.
        EXPECT_GT(hosted.arrivals.size(), 100u);
        EXPECT_EQ(hosted.livemisses, 0);
        EXPECT_EQ(watched.livemisses, 0);
        EXPECT_EQ(watched.checksums, hosted.checksums);
    }
    clearms();
    EXPECT_EQ(mslive, 0);
}

TEST_F(MovingSprites, InvisibleOnTheSpotArrivesOnTheFirstStep)
{
    // Start and target are the same square and the sprite is -1, so there is nothing to fly or
    // show: the entry begins at ms_arrived and the first step lands and frees it.
    const int m = addmw(4, 4, 4, 4, 0, -1, 0, -1, 0, 3, wpn_arrow, 0, 0, 1, 0, 0);
    ASSERT_GE(m, 0);
    EXPECT_EQ(ms.tick[m], ms_arrived);
    tickspr(m, 1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0], (arrival{0, 4, 4, wpn_arrow, 0, 3}));
    EXPECT_EQ(ms.tick[m], ms_free);
}

TEST_F(MovingSprites, SpeedStepsPerTickAndFlightLength)
{
    struct row {
        int speed, distance, ticksteps;
    };
    // Two passes at speed 3 make 6 steps. Speeds 0 and -4 give 2, the same as speed 1, so a
    // missile with a bad speed still moves and cannot hang in the air.
    const row rows[] = {{3, 5, 6}, {1, 5, 2}, {0, 2, 2}, {-4, 2, 2}};
    for (const row &r : rows) {
        clearms();
        arrivals.clear();
        // addms takes no weapon, so one is written into the entry afterwards.
        const int m = addms(0, 0, r.distance, 0, 0, 100, 4, -1, 0, r.speed);
        ms.weapon[m] = wpn_bolt;
        tickallspr(2);
        EXPECT_EQ(ms.tick[m], r.ticksteps) << r.speed;
        clearms();
        const int k = addmw(0, 0, r.distance, 0, 0, 100, 4, -1, 0, 1, wpn_bolt, 0, 0, 1, 0, 0);
        int steps = 0;
        // The limit of 1000 ends the loop if the missile never lands. The longest flight here, 5
        // squares, needs 32 * 5 + 1 = 161 steps.
        while (arrivals.empty() && steps < 1000) {
            tickspr(k, 1);
            steps++;
        }
        // Progress is in 1/32 squares and must pass the whole flight.
        EXPECT_EQ(steps, 32 * r.distance + 1) << r.distance;
    }
}

TEST_F(MovingSprites, LingerTimes)
{
    // With a linger of 0 the landing step frees the entry at once, although it has an explosion
    // sprite.
    const int a = addms(2, 2, 2, 2, 0, -1, 0, 5, 0, 1);
    ms.weapon[a] = wpn_bolt;
    tickspr(a, 1);
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(ms.tick[a], ms_free);

    const int b = addms(3, 3, 3, 3, 0, -1, 0, 5, 5, 1);
    ms.weapon[b] = wpn_bolt;
    tickspr(b, 1);
    EXPECT_EQ(arrivals.size(), 2u);
    // A linger of 5 lasts 100 steps after the landing step, 20 steps for each unit: 99 steps leave
    // the entry in use and the next one frees it. The blast must not come a second time, so
    // arrivals stays at 2.
    for (int step = 1; step < 100; step++) {
        tickspr(b, 1);
        ASSERT_GT(ms.tick[b], ms_arrived) << step;
    }
    tickspr(b, 1);
    EXPECT_EQ(ms.tick[b], ms_free);
    EXPECT_EQ(arrivals.size(), 2u);
}

TEST_F(MovingSprites, SpellPaths)
{
    struct row {
        int spell;
        int fromx, fromy, path, spr, speed;
    };
    // The caster, unit 2, stands on square (2, 2); the target is (8, 6).
    const row rows[] = {
        {spl_fireball, 2, 2, 1, 10073, 1},  {spl_straight, 2, 2, 0, 10073, 1},
        {spl_side, 23, 6, 2, 10073, 1},     {spl_farside, 33, 6, 3, 10073, 1},
        {spl_beam, 2, 2, 0, -1, 100},       {spl_fast, 2, 2, 1, 10073, 4},
    };
    for (const row &r : rows) {
        clearms();
        const int m = addmvspl(2, r.spell, 17, 8, 6, 1);
        ASSERT_GE(m, 0);
        EXPECT_EQ(ms.fromx[m], r.fromx) << r.spell;
        EXPECT_EQ(ms.fromy[m], r.fromy) << r.spell;
        EXPECT_EQ(ms.path[m], r.path) << r.spell;
        EXPECT_EQ(ms.spr[m], r.spr) << r.spell;
        EXPECT_EQ(ms.speed[m], r.speed) << r.spell;
        EXPECT_EQ(ms.spellarg[m], 17);
        EXPECT_EQ(ms.tick[m], r.spr < 0 ? ms_arrived : 0);
        EXPECT_EQ(hms, m);
    }
    // The instant beam lands in the first pass.
    arrivals.clear();
    clearms();
    addmvspl(2, spl_beam, 0, 8, 6, 1);
    tickallspr(1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].spell, spl_beam);
}

TEST_F(MovingSprites, EverySpellRowIsAccepted)
{
    // Both ends of the accepted range and the neighbours of 5000. Row 8000, the first one past the
    // end, is refused in the next test.
    for (int s : {0, 4999, 5001, 7999}) {
        clearms();
        EXPECT_GE(addmvspl(1, s, 0, 3, 3, 0), 0) << s;
    }
}

TEST_F(MovingSprites, BadCasterOrSpellEndsTheProgram)
{
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program and
    // the table here stays as it was.
    EXPECT_EXIT(addmvspl(-1, spl_fireball, 0, 1, 1, 0), testing::ExitedWithCode(1),
                "addmvspl: bad unr");
    EXPECT_EXIT(addmvspl(10, spl_fireball, 0, 1, 1, 0), testing::ExitedWithCode(1),
                "addmvspl: bad unr");
    EXPECT_EXIT(addmvspl(1, 8000, 0, 1, 1, 0), testing::ExitedWithCode(1), "addmvspl: bad spellnr");
    EXPECT_EXIT(tickspr(15000, 1), testing::ExitedWithCode(1), "tickspr: bad ms");
}

TEST_F(MovingSprites, FullTableLogsAndRefuses)
{
    // Entries are handed out from 0 upwards without gaps, so i is also the expected index. Speed
    // and sprite do not matter, as nothing is stepped.
    for (int i = 0; i < MAXMS; i++)
        ASSERT_EQ(addms(1, 1, 9, 9, 0, 100, 1, -1, 0, 1), i);
    const int saved = debuglevel;
    // The log line is expected on standard output at this level. The old level is put back after
    // the loop because it is global and SetUp does not set it.
    debuglevel = 1;
    struct row {
        int (*make)();
        const char *line;
    };
    const row rows[] = {
        {[] { return addms(1, 1, 2, 2, 0, 100, 1, -1, 0, 1); }, "*** addms: out of spr"},
        {[] { return addmw(1, 1, 2, 2, 0, 100, 1, -1, 0, 1, 7, 0, 0, 1, 0, 0); },
         "*** addmw: out of spr"},
        {[] { return addmvspl(1, 5, 0, 2, 2, 0); }, "*** addmspell: out of spr"},
    };
    for (const row &r : rows) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(r.make(), -1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(r.line), std::string::npos) << out;
    }
    debuglevel = saved;
    // A refused launch must leave the top of the table where it was.
    EXPECT_EQ(hms, MAXMS - 1);
}

TEST_F(MovingSprites, AreaHitHopsIntoEverySquare)
{
    // The stub around turns the centre x = 5 into squares 4, 5 and 6, one entry each, and the
    // return value is the last index. Each entry starts one square to the left of its target,
    // hence fromx 3 + m against tox 4 + m.
    const int last = addweaponms(5, 7, 4, wpn_arrow, 3, 1, 3);
    ASSERT_EQ(last, 2);
    for (int m = 0; m <= 2; m++) {
        EXPECT_EQ(ms.tox[m], 4 + m);
        EXPECT_EQ(ms.fromx[m], 3 + m);
        EXPECT_EQ(ms.spr[m], 10156);
        EXPECT_EQ(ms.explspr[m], 10102);
        EXPECT_EQ(ms.linger[m], 3);
        EXPECT_EQ(ms.owner[m], 1);
        EXPECT_EQ(ms.spell[m], -1);
    }
    clearms();
    // With 1 as the last argument there is no hop: a single entry without a sprite, which has
    // already arrived.
    const int one = addweaponms(5, 7, 4, wpn_arrow, 3, 1, 1);
    EXPECT_EQ(ms.spr[one], -1);
    EXPECT_EQ(ms.tick[one], ms_arrived);
    EXPECT_EQ(addweaponms(-1, 7, 4, wpn_arrow, 0, 0, 1), -1);
    EXPECT_EQ(addweaponms(5, 7, 4, -1, 0, 0, 1), -1);
}

TEST_F(MovingSprites, ImpactSoundsAfterTheBlast)
{
    fxcalls.batsound = recsound;
    fxcalls.bv_soundvol = volume100;
    setweaponattr(wpn_bolt, static_cast<ukey>(721), 31);
    setweaponattr(wpn_bolt, static_cast<ukey>(723), 33);
    const int m = addmw(1, 1, 1, 1, 0, -1, 0, -1, 0, 2, wpn_bolt, 0, 0, 1, 0, 0);
    tickspr(m, 1);
    // In the packed form of recsound the first sound has volume 100 and delay 10, the second
    // volume 10 and delay 20. Their order counts too.
    const std::vector<std::pair<int, int>> want = {{31, 100 * 100 + 10}, {33, 10 * 100 + 20}};
    EXPECT_EQ(sounds, want);
    // SetUp does not clear the bolt's attributes, so they are put back to 0 here or later tests
    // would hear these sounds.
    setweaponattr(wpn_bolt, static_cast<ukey>(721), 0);
    setweaponattr(wpn_bolt, static_cast<ukey>(723), 0);
}

TEST_F(MovingSprites, LookOnlyRainStaysOutOfTheBattle)
{
    const int m = addmw(0, 0, 10, 0, 0, 100, 4, -1, 0, 1, wpn_bolt, 0, 0, 1, 0, 0);
    ASSERT_EQ(m, 0);
    const int before = mschecksum();
    // Copied before the flash so that the whole generator state can be compared afterwards.
    const gamerndstate r0 = gamernd;
    battleshown = 1;
    battleflash(-2);
    EXPECT_GE(camshake, 1500);
    // Look-only entries are taken from the top of the table downwards and tracked by lms, while
    // battle entries grow up from 0 under hms. Keeping the two apart lets the next real missile
    // get index 1 whether or not anyone watches.
    EXPECT_LT(lms, MAXMS);
    EXPECT_EQ(hms, 0);
    EXPECT_EQ(mschecksum(), before);
    EXPECT_EQ(std::memcmp(&r0, &gamernd, sizeof r0), 0);
    // The next missile takes the entry it would have taken unwatched.
    EXPECT_EQ(addmw(1, 1, 2, 2, 0, 100, 4, -1, 0, 1, wpn_bolt, 0, 0, 1, 0, 0), 1);
    for (int t = 0; t < 60; t++)
        tickallspr(2);
    // After 120 steps the look-only entries have run out, and lms is back at MAXMS, its value when
    // there are none.
    EXPECT_EQ(lms, MAXMS);
    battleshown = 0;
}

TEST_F(MovingSprites, ExplosionOnAUnitSitsAtItsPlaceInTheSquare)
{
    // The stub makes the place depend on both the number of units and the index. Unit 3 is second
    // of two in its square, so n = 2 and i = 1 give dx = 16 and dy = 8; the entry stores them less
    // 16, as 0 and -8.
    fxcalls.placement = [](int n, int i, int *dx, int *dy) {
        *dx = 8 * (i + 1);
        *dy = 4 * n;
    };
    battlefield.unit[3][3][0] = 7;
    battlefield.unit[3][3][1] = 3;
    battlefield.unit[3][3][2] = -1;
    addmissileunit(3, 5, 2);
    ASSERT_EQ(hms, 0);
    EXPECT_EQ(ms.ofsx[0], 16 - 16);
    EXPECT_EQ(ms.ofsy[0], 8 - 16);
    // Neither a last argument of 0 nor a sprite of -1 adds an entry, so hms stays at 0.
    addmissileunit(3, 5, 0);
    addmissileunit(3, -1, 2);
    EXPECT_EQ(hms, 0);
    battlefield.unit[3][3][0] = -1;
}

// A mod's look beyond the effect table, in flight and after landing, puffs
// nothing and says so in the log; the missile still lands.
TEST_F(MovingSprites, ALookBeyondTheEffectTableIsSkippedWithALogLine)
{
    battleshown = 1;
    const int saved = debuglevel;
    debuglevel = 1;
    const int m = addms(0, 0, 3, 0, 0, 10000 + 620, 1, 10000 + 777, 2, 1);
    ASSERT_GE(m, 0);
    testing::internal::CaptureStdout();
    // Three squares take 97 steps, so at two steps a tick the missile lands in the 49th tick, well
    // before the limit of 200. Drawing follows the ticks inside the loop, so the landing look is
    // drawn once before the condition ends it.
    for (int t = 0; t < 200 && ms.tick[m] >= 0 && ms.tick[m] <= ms_arrived; t++) {
        tickallspr(2);
        drawallms(20, 1, 1);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = saved;
    EXPECT_GT(ms.tick[m], ms_arrived);
    // The log gives the look without the 10000 added at the launch.
    EXPECT_NE(out.find("drawvisfx: bad vf 620"), std::string::npos) << out;
    EXPECT_NE(out.find("drawvisfx: bad vf 777"), std::string::npos) << out;
    EXPECT_EQ(liveparticles(), 0);
}

TEST_F(MovingSprites, DrawingTouchesOnlyTheDrawingFields)
{
    battleshown = 1;
    clear3dsprites();
    // Six squares need 193 steps and a linger of 5 lasts 100, so after the 60 steps below one
    // entry is still flying and the other still fading.
    const int fly = addmw(0, 0, 6, 0, 1, 100, 4, -1, 0, 1, wpn_bolt, 0, 0, 1, 0, 1);
    const int fade = addms(2, 2, 2, 2, 0, -1, 0, 1040, 5, 1);
    for (int t = 0; t < 30; t++)
        tickallspr(2);
    ASSERT_GT(ms.tick[fade], ms_arrived);
    const std::vector<int64_t> before = battlefields();
    const int crc = mschecksum();
    drawallms(16, 1, 1);
    EXPECT_EQ(battlefields(), before);
    EXPECT_EQ(mschecksum(), crc);
    EXPECT_EQ(ms.lastdrawn[fly], ms.tick[fly]);
    // The flying arrow as a mirrored sprite, then the fading explosion; the
    // fade does not carry over to sprites added later.
    ASSERT_EQ(hspr3d, 1);
    EXPECT_EQ(spr3dlist[0].number, 100);
    EXPECT_LT(spr3dlist[0].width, 0);
    // The explosion moves on one picture every 20 steps: at ms_arrived + 59 it would show 40 + 58
    // / 20 = 42.
    EXPECT_EQ(spr3dlist[1].number, 40 + (ms.tick[fade] - ms_arrived - 1) / 20);
    EXPECT_EQ(spr3dlist[1].variant, 14);
    EXPECT_LT(spr3dlist[1].a, 1);
    add3dsprite(3, 1, 4, 0, 0, 0, 1, 1);
    EXPECT_FLOAT_EQ(spr3dlist[2].a, 1);
    // The flaming-arrow trail puffed along the flight.
    EXPECT_GT(liveparticles(), 0);
}

namespace {

// True when another thread may take mslock now.
bool lockfree()
{
    // The try is made from a second thread, because the holding thread itself could not tell:
    // asking again for a lock it owns says nothing about others. The join comes before got is
    // read, so there is no race on it.
    bool got = false;
    std::thread t([&got] {
        got = mslock.try_lock();
        if (got) mslock.unlock();
    });
    t.join();
    return got;
}

}  // namespace

// A battle run on one thread takes no lock for its moving sprites; once a
// battle thread runs beside the drawing, every writer holds the lock, and
// a writer's arrival may launch the next missile under the same hold.
TEST(MovingSpriteLock, TakenOnlyWhereABattleThreadShares)
{
    // The flag is global and this test has no fixture, so the old value is put back at the end. It
    // is changed only between scopes, while no mshold lives, so that taking and letting go see the
    // same value.
    const bool was = msshared.load();
    msshared = false;
    {
        mshold hold;
        EXPECT_TRUE(lockfree()) << "no battle thread: nothing to hold";
    }
    msshared = true;
    {
        mshold hold;
        EXPECT_FALSE(lockfree()) << "a battle thread beside the drawing: held";
        // A second hold on the same thread must go through rather than wait for itself, as happens
        // when a landing launches a missile.
        mshold again;
        EXPECT_FALSE(lockfree());
    }
    EXPECT_TRUE(lockfree()) << "let go at the end of the scope";
    msshared = was;
}
