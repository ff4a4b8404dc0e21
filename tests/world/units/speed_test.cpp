// Combat speed, map move and mount groups of fixture units.
#include <gtest/gtest.h>

#include <functional>

#include "world/battle/batvalues.h"
#include "world/battle/sqflags.h"
#include "tests/world/fixture_combat.h"
#include "runtime/rng.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/speed.h"
#include "world/units/speedmemo.h"
#include "world/units/unitarmor.h"
#include "world/units/unitweapons.h"

using namespace cfx;

namespace {

// Checks the speed, map move, mount group and strike answers of units by setting up a small world
// in global tables and comparing each answer with a number worked out beforehand. Types sit in
// monster, single units in unit, and provinces in land and landmap, so changing a type changes its
// units too. Most tests take the rows of a table in turn, calling SetUp again, making a unit and
// then applying the row's change. The memo tests also compare an answer from kept terms with a
// fresh walk. The last test checks that bad unit and type numbers end the program with the right
// message.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

using Speed = CombatFixture;

TEST_F(Speed, CombatSpeedSteps)
{
    // Each row gives the action points expected from a base of 12. Mail takes 3 (12 to 9), but
    // only 1 from a naga and none from a mounted type. Limping, freezing and the sea halve the
    // base to 6, swamp leaves three quarters (9), quickening doubles it to 24 and swift 50 adds
    // half (18). The crippled row is quickened as well and still gets 2, the same floor that lifts
    // a type with 1 point.
    struct { const char *name; std::function<void(int)> setup; int ap; } rows[] = {
        {"plain", [](int) {}, 12},
        {"in mail", [](int) { addmonarmor(mon_soldier, arm_mail); }, 9},
        {"naga in mail", [](int) { addmonarmor(mon_soldier, arm_mail); monster[mon_soldier].shape = shape_naga; }, 11},
        {"mounted in mail", [](int) { addmonarmor(mon_soldier, arm_mail); monster[mon_soldier].flags |= mf_mounted; }, 12},
        {"limping", [](int u) { unit[u].affl = bit(18); }, 6},
        {"frozen", [](int u) { unit[u].affl = bit(28); }, 6},
        {"quickened", [](int u) { unit[u].flags = bit(18); }, 24},
        {"swift", [](int) { setmonattr(mon_soldier, ukey::swift, 50); }, 18},
        {"crippled, whatever else", [](int u) { unit[u].affl = bit(24); unit[u].flags = bit(18); }, 2},
        {"never below 2", [](int) { monster[mon_soldier].ap = 1; }, 2},
        {"in the sea", [](int u) { unit[u].lnr = prov_sea; }, 6},
        {"in a swamp", [](int u) { unit[u].lnr = prov_land; landmap[prov_land].terrain = tmask(tb_swamp); }, 9},
    };
    for (auto &r : rows) {
        // The framework has already called SetUp once; calling it for each row keeps one row's
        // mail, shape or flags on the shared type out of the next row's answer.
        SetUp();
        int u = mkunit(1, mon_soldier);
        r.setup(u);
        EXPECT_EQ(getmaxap(u), r.ap) << r.name;
    }
}

// Swiftness and the province powers that a step's speed reads together,
// from each source a unit may have them.
TEST_F(Speed, CombatSpeedTakesSwiftnessAndPowersFromEverySource)
{
    // Swiftness works as a percentage and province powers as points. Dominion strength 4 moves the
    // base of 12 by 8 either way, to 20 or to 4, and darkness with darkpower 3 adds 3, giving 15.
    // The last row fixes the order: points go in before the percentage, so (12 + 3) x 1.5 = 22.5
    // is cut to 22, where the other order would give 21.
    struct {
        const char *name;
        std::function<void(int)> setup;
        int ap;
    } rows[] = {
        {"plain, at home", [](int) {}, 12},
        {"swift by its mark", [](int u) { unit[u].flags2 = bit(2); }, 18},
        {"swift by an effect", [](int u) {
             // An effect slot holds the key's number from keynr, not the ukey itself, with the
             // amount at the same index in effval. Here 100 percent doubles 12 to 24.
             unit[u].effkey[0] = static_cast<int16_t>(keynr(ukey::swift));
             unit[u].effval[0] = 100;
         }, 24},
        {"a commander swift by his type", [](int u) {
             // The type's swiftness must count once for a commander: 18, the same as for a plain
             // troop of this type, and not 50 percent a second time.
             setmonattr(mon_soldier, ukey::swift, 50);
             mkcom(0, u);
         }, 18},
        {"drawing power from its own dominion", [](int) {
             setmonattr(mon_soldier, ukey::dompower, 1);
             land[prov_land].domnation = 5;
             land[prov_land].domstr = 4;
         }, 20},
        {"weakened by another's dominion", [](int) {
             setmonattr(mon_soldier, ukey::dompower, 1);
             // Unit 1 belongs to kingdom 5, so a dominion of nation 6 is foreign and the same
             // strength 4 that would add 8 now takes 8 away.
             land[prov_land].domnation = 6;
             land[prov_land].domstr = 4;
         }, 4},
        {"a commander in his dominion", [](int u) {
             setmonattr(mon_soldier, ukey::dompower, 1);
             land[prov_land].domnation = 5;
             land[prov_land].domstr = 4;
             mkcom(0, u);
         }, 20},
        {"drawing power from the dark", [](int) {
             setmonattr(mon_soldier, ukey::darkpower, 3);
             landmap[prov_land].terrain = tmask(tb_cave);
         }, 15},
        {"swift and in the dark", [](int u) {
             setmonattr(mon_soldier, ukey::darkpower, 3);
             landmap[prov_land].terrain = tmask(tb_cave);
             unit[u].flags2 = bit(2);
         }, 22},
    };
    for (auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        // Dominion is held by a nation while a unit is owned by a kingdom. Giving kingdom 5 the
        // nation number 5 makes domnation 5 the unit's own.
        kingdom[5].nationnr = 5;
        int u = mkunit(1, mon_soldier, prov_land);
        r.setup(u);
        EXPECT_EQ(getmaxap(u), r.ap);
    }
    // The last row leaves the province a cave, and earlier rows write its dominion, so both are
    // put back by hand before other tests use the province.
    landmap[prov_land].terrain = 0;
    land[prov_land].domnation = -1;
}

TEST_F(Speed, BasicMapMove)
{
    // A commander gains 2 and a slave loses 2: 26 becomes 28 or 24 for the flier, and 14 becomes
    // 16 on foot. Large moves go to the nearest five, 43 to 45 and 41 to 40, while 14 stays as it
    // is. A move of 0 or less gives 0, even for a commander, so the bonus cannot set an immobile
    // type moving.
    struct { int mapmove; uint64_t flags; int slave, commander, move; } rows[] = {
        {3, mf_flying, 0, 0, 26}, {3, mf_flying, 0, 1, 28}, {3, mf_flying, 1, 0, 24}, {1, 0, 0, 0, 8},
        {14, 0, 0, 0, 14}, {14, 0, 0, 1, 16}, {43, 0, 0, 0, 45}, {41, 0, 0, 0, 40}, {0, 0, 0, 0, 0},
        {-3, 0, 0, 1, 0}, {120, 0, 0, 1, 120},
    };
    for (auto r : rows) {
        SetUp();
        monster[mon_soldier].mapmove = static_cast<int16_t>(r.mapmove);
        monster[mon_soldier].flags = r.flags;
        if (r.slave)
            setmonattr(mon_soldier, ukey::slave, 1);
        int u = mkunit(1, mon_soldier);
        if (r.commander)
            mkcom(0, u);
        EXPECT_EQ(getbasicmapmove(u), r.move) << r.mapmove << " " << r.commander;
    }
}

TEST_F(Speed, MapMoveAndArmour)
{
    // The steps build on one another, since the armour, encumbrance and attributes set here stay
    // in force to the end of the test.
    int u = mkunit(1, mon_soldier);
    EXPECT_EQ(getmapmove(u), 14);
    addmonarmor(mon_soldier, arm_mail);  // enc 3: penalty 6
    EXPECT_EQ(gmmap(u), 6);
    EXPECT_EQ(getmapmove(u), 8);
    // The type's own encumbrance is part of the penalty: with it at 0 the mail costs 3 instead of
    // 6.
    monster[mon_soldier].enc = 0;
    EXPECT_EQ(gmmap(u), 3);
    // The attribute lifts the armour penalty entirely, so the move is back at 14 although the mail
    // is still worn; mapspeed 4 then brings it to 18.
    setmonattr(mon_soldier, ukey::nomovepen, 1);
    EXPECT_EQ(getmapmove(u), 14);
    setmonattr(mon_soldier, ukey::mapspeed, 4);
    EXPECT_EQ(getmapmove(u), 18);
    // From here the base is 16, the commander's 2 included. Afflictions cut that base before
    // mapspeed is added: crippled gives 16 / 4 + 4 = 8, limping 16 - 4 + 4 = 16. Adding mapspeed
    // first would give a crippled unit only 5.
    mkcom(0, u);
    unit[u].affl = bit(24);
    EXPECT_EQ(getmapmove(u), (16 / 4) + 4);
    unit[u].affl = bit(18);
    EXPECT_EQ(getmapmove(u), 16 - 4 + 4);
    EXPECT_EQ(flymapmove(u), 0);
}

// The battle's memo of a troop's own speed terms: asked again while nothing
// of the troop has changed, the answer comes from the kept terms; whatever
// changes the troop, or the province and dominion it stands in, shows in the
// next answer just as the whole walk gives it.
TEST_F(Speed, KeptSpeedTermsAnswerAsTheWalk)
{
    // The type is set in before because it must stay fixed while a battle runs; change touches
    // only units and the province, which may alter at any moment. Several rows change the province
    // alone, so a memo that watched only the unit's own record would give a stale answer there.
    struct {
        const char *name;
        std::function<void(int)> before;  // the type, set before the battle
        std::function<void(int)> change;  // during the battle
        int ap;                           // 0: whatever the walk says
    } rows[] = {
        {"nothing happens", [](int) {}, [](int) {}, 12},
        {"it starts limping", [](int) {}, [](int u) { unit[u].affl = bit(18); }, 6},
        {"it is frozen", [](int) {}, [](int u) { unit[u].affl = bit(28); }, 6},
        {"it is quickened", [](int) {}, [](int u) { unit[u].flags = bit(18); }, 24},
        {"it is marked swift", [](int) {}, [](int u) { unit[u].flags2 = bit(2); }, 18},
        {"swiftness is laid on it", [](int) {}, [](int u) {
             unit[u].effkey[0] = static_cast<int16_t>(keynr(ukey::swift));
             unit[u].effval[0] = 100;
         }, 24},
        {"it is made a swift commander", [](int) { setmonattr(mon_soldier, ukey::swift, 50); },
         [](int u) { mkcom(0, u); }, 18},
        {"it ages", [](int) {}, [](int u) { unit[u].age = 3000; }, 0},
        {"it wades into the sea", [](int) {}, [](int u) { unit[u].lnr = prov_sea; }, 6},
        {"its province turns to swamp", [](int) {}, [](int) { landmap[prov_land].terrain = tmask(tb_swamp); }, 9},
        {"its nation's dominion grows", [](int) { setmonattr(mon_soldier, ukey::dompower, 1); },
         [](int) {
             land[prov_land].domnation = 5;
             land[prov_land].domstr = 4;
         }, 20},
        {"the province falls dark", [](int) { setmonattr(mon_soldier, ukey::darkpower, 3); },
         [](int) { landmap[prov_land].terrain = tmask(tb_cave); }, 15},
        {"its province falls into turmoil", [](int) {}, [](int) { land[prov_land].unrest = 75; }, 12},
        {"its province falls into turmoil, and it draws on chaos", [](int) { setmonattr(mon_soldier, ukey::chaospower, 1); },
         [](int) { land[prov_land].unrest = 75; }, 17},
        {"it draws on chaos and is made a commander", [](int) { setmonattr(mon_soldier, ukey::chaospower, 1); },
         [](int u) {
             land[prov_land].unrest = 75;
             mkcom(0, u);
         }, 17},
        {"it becomes another's mount", [](int) {}, [](int u) { unit[u].master = mkunit(2, mon_soldier, prov_land); }, 12},
        {"it dies", [](int) {}, [](int u) { unit[u].hp = 0; }, 0},
    };
    // Mode -1 makes getmaxap do the whole walk, and the old mode is put back so that the memo
    // under test carries on as before.
    auto plain = [](int u) {
        const int mode = apmemomode;
        apmemomode = -1;
        const int v = getmaxap(u);
        apmemomode = mode;
        return v;
    };
    for (auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        land[prov_land].unrest = 0;
        kingdom[5].nationnr = 5;
        const int u = mkunit(1, mon_soldier, prov_land);
        r.before(u);
        apmemomode = 0;
        // The memo has to be started after the row's type is set and before the first ask, which
        // fills it.
        apmemostart();
        const int first = getmaxap(u);
        EXPECT_EQ(first, plain(u));
        // The counter is read after the first ask and the plain walk, so that the next ask alone
        // accounts for the one hit expected.
        const int64_t hits = apmemohits;
        EXPECT_EQ(getmaxap(u), first);
        EXPECT_EQ(apmemohits, hits + 1) << "the second ask takes the kept terms";
        r.change(u);
        const int after = getmaxap(u);
        EXPECT_EQ(after, plain(u));
        // Ageing and death name no number of their own; for them agreement with the walk is the
        // whole check.
        if (r.ap > 0) {
            EXPECT_EQ(after, r.ap);
        }
        EXPECT_EQ(getmaxap(u), after) << "and again from whatever is kept now";
        apmemostop();
    }
    // The turmoil rows leave unrest at 75, which would add 5 points to any type drawing on chaos
    // (12 to 17).
    land[prov_land].unrest = 0;
}

// Terms are kept only while a battle is under way, and each battle starts
// afresh: the types may change between battles.
TEST_F(Speed, EachBattleKeepsItsOwnSpeedTerms)
{
    const int u = mkunit(1, mon_soldier, prov_land);
    apmemostart();
    EXPECT_EQ(getmaxap(u), 12);
    apmemostop();
    // The hit counter runs on from battle to battle, so only its growth from this point means
    // anything.
    const int64_t hits = apmemohits;
    monster[mon_soldier].ap = 8;
    EXPECT_EQ(getmaxap(u), 8);
    EXPECT_EQ(getmaxap(u), 8);
    EXPECT_EQ(apmemohits, hits) << "nothing is kept between battles";
    monster[mon_soldier].ap = 10;
    // The first ask in the new battle must walk again, giving 10 and not the first battle's 12;
    // only the second ask is a hit, hence hits + 1.
    apmemostart();
    EXPECT_EQ(getmaxap(u), 10);
    EXPECT_EQ(getmaxap(u), 10);
    EXPECT_EQ(apmemohits, hits + 1);
    apmemostop();
}

TEST_F(Speed, GroupsGoAtTheirSlowestMount)
{
    // The rider's own move is 14, the horse's 20 and the beast's is set to 14, so the group's 14
    // could come from either rider or beast until the beast falls.
    int rider = mkunit(1, mon_soldier);
    int fast = mkunit(2, mon_horse);
    int slow = mkunit(3, mon_beast);
    monster[mon_beast].mapmove = 14;
    monster[mon_beast].ap = 8;
    EXPECT_EQ(getmountedmapmove(rider), 14);
    mkgroup(rider, {fast, slow});
    EXPECT_EQ(getmapmove(fast), 20);
    EXPECT_EQ(getmountedmapmove(rider), 14);
    EXPECT_EQ(getmountedmapmove(fast), 14);
    EXPECT_EQ(getmountedmaxap(rider), 8);
    unit[slow].hp = 0;  // a fallen mount no longer holds the group back
    // The answer of 20 exceeds the rider's own 14: while he has a living mount, his own move does
    // not hold the group back.
    EXPECT_EQ(getmountedmapmove(rider), 20);
    // A master number beyond the unit table does not stop the program here; the move drops to 1.
    unit[fast].master = 700000;
    EXPECT_EQ(getmountedmapmove(fast), 1);
}

TEST_F(Speed, GroupMembers)
{
    // A unit with no group acts as a group of one: it is its own member 0, has no next member and
    // takes every blow itself.
    int alone = mkunit(4, mon_soldier);
    EXPECT_EQ(mountgroupmbr(alone, 0), alone);
    EXPECT_EQ(mountgroupmbr(alone, 1), -1);
    EXPECT_EQ(mountgroupmbr(-1, 0), -1);
    EXPECT_EQ(nextgroupmbr(alone), -1);
    EXPECT_EQ(randgroupmbr(alone, 3), alone);

    int rider = mkunit(1, mon_soldier);
    int h1 = mkunit(2, mon_horse);
    int h2 = mkunit(3, mon_horse);
    mkgroup(rider, {h1, h2});
    // Asked from any member, the list starts with the rider and goes on through the mounts in
    // order, with -1 for every place past the end.
    int want[] = {rider, h1, h2, -1, -1, -1};
    for (int n = 0; n < 6; n++)
        EXPECT_EQ(mountgroupmbr(h2, n), want[n]) << n;
    EXPECT_EQ(nextgroupmbr(rider), h1);
    EXPECT_EQ(nextgroupmbr(h1), h2);
    EXPECT_EQ(nextgroupmbr(h2), -1);
    EXPECT_EQ(ridermount(rider), h1);
    EXPECT_EQ(ridermount(h1), -1);
    EXPECT_EQ(groupmount(rider), h1);
    EXPECT_EQ(groupriders(h1), 1);
    EXPECT_EQ(samegroup(h1, rider), 1);
    EXPECT_EQ(samegroup(alone, rider), 0);
    // Sharing a group takes a real group, so a lone unit is not in the same group even as itself.
    EXPECT_EQ(samegroup(alone, alone), 0);
    EXPECT_EQ((ismount(h1)), 1);
    EXPECT_EQ((isrider(rider)), 1);
    EXPECT_EQ((ismounted(rider)), 1);
    EXPECT_EQ((ismounted(h1)), 0);

    // Either call may start from any member, mount or rider, and writes to the whole group; the
    // lone unit's squad stays -1.
    setgrouphome(h1, prov_land);
    setgroupsquad(rider, 77);
    for (int m : {rider, h1, h2}) {
        EXPECT_EQ(unit[m].homelnr, prov_land);
        EXPECT_EQ(unit[m].squad, 77);
    }
    EXPECT_EQ(unit[alone].squad, -1);
    unit[alone].squad = 77;
    EXPECT_EQ(squadcount(77), 2);  // the group counts once
    EXPECT_EQ(squadgroupsum(77), 6 + 2);
    // A squad key of -1 means no squad, so the answer is -1 and not a count of the units without
    // one.
    EXPECT_EQ(squadcount(-1), -1);
}

// The blow's draws, replayed by hand: first the size draw when the mount
// towers over its rider, then the mount chance, then the member.
int expectedstrike(int seed, int chance, int sizediff, int rider, int mount)
{
    setgamernd(seed);
    // The size draw is taken only when the difference is above 2, and the test order keeps it so:
    // a draw too many would shift every later number away from randgroupmbr's. A difference of 3
    // succeeds on 1 of 4 values, 4 or more on 2 of 4. Chance 11 is above anything rndn(10) gives,
    // so the mount is struck for certain.
    if (sizediff > 2 && rndn(4) < std::min(sizediff - 2, 2))
        chance = 11;
    return rndn(10) < chance ? mount : rider;
}

TEST_F(Speed, BlowsStrikeRiderOrMountBySizeAndReach)
{
    int rider = mkunit(1, mon_soldier);
    int horse = mkunit(2, mon_horse);  // size 3
    mkgroup(rider, {horse});
    struct { int reach, mountsize, chance; } rows[] = {
        {3, 3, 3},     // a lance against a size 3 mount
        {999, 3, 5},   // no reach given
        {1, 3, 10},    // 5 or more strikes the mount always
        {6, 3, 1},
        {3, 6, 10},
        {5, 6, 4},     // size difference 4: the mount may shield its rider entirely
    };
    for (auto r : rows) {
        // The size belongs to the type, so the horse already in the group changes with it. The
        // rider is size 2, which makes a size 6 mount a difference of 4.
        monster[mon_horse].size = static_cast<int16_t>(r.mountsize);
        int hits = 0;
        for (int seed = 1; seed <= 30; seed++) {
            int want = expectedstrike(seed, r.chance, r.mountsize - 2, rider, horse);
            // The same seed is set again because working out the expected member has used up draws
            // from the one shared generator.
            setgamernd(seed);
            int got = randgroupmbr(rider, r.reach);
            EXPECT_EQ(got, want) << "reach " << r.reach << " seed " << seed;
            hits += got == horse;
        }
        // A chance of 10 in 10 leaves nothing to luck, so all 30 seeds must hit the mount.
        if (r.chance >= 10) {
            EXPECT_EQ(hits, 30);
        }
    }
}

TEST_F(Speed, BattleSquareTerrainLengthensRanges)
{
    monster[mon_soldier].str = 14;
    addmonweapon(mon_soldier, wpn_javelin);
    int u = mkunit(1, mon_soldier, prov_land);
    unit[u].batx = 3;
    unit[u].baty = 4;
    battlefield.width = battlefield.height = 10;
    // The square's flags count only once batland names the unit's province: until then the terrain
    // reads 0 and the range stays 7, afterwards it reads 1 and the range is 8. Flag 8 on the same
    // square gives no such terrain.
    setsqflags(3, 4, 2);
    EXPECT_EQ(unitsqterr(u), 0);
    EXPECT_EQ(weaponrange(u, 0), 7);
    batland = prov_land;
    EXPECT_EQ(unitsqterr(u), 1);
    EXPECT_EQ(weaponrange(u, 0), 8);
    setsqflags(3, 4, 8);
    EXPECT_EQ(unitsqterr(u), 0);
    // The square flags and field size are globals outside the unit tables, so the test clears them
    // itself.
    setsqflags(3, 4, 0);
    battlefield.width = battlefield.height = 0;
}

TEST_F(Speed, BattleAttributeTotals)
{
    setmonattr(mon_soldier, ukey::berserk, 2);
    setmonattr(mon_horse, ukey::berserk, 5);
    mkunit(1, mon_soldier, prov_land);
    mkunit(2, mon_horse, prov_land);
    mkunit(3, mon_horse, prov_sea);
    // The horse in the province goes to another owner, so the last check can tell sides apart.
    // Unit 3 stands in the sea and must not count in any total.
    unit[2].owner = 6;
    EXPECT_EQ(battleattrtotal(-1, ukey::berserk, 1), 0);
    batland = prov_land;
    // Owner -1 takes both sides. With a last argument of 1 the values add up, 2 + 5 = 7; with 0
    // the answer is the larger one, 5. Asking for owner 5 leaves only the soldier's 2.
    EXPECT_EQ(battleattrtotal(-1, ukey::berserk, 1), 7);
    EXPECT_EQ(battleattrtotal(-1, ukey::berserk, 0), 5);
    EXPECT_EQ(battleattrtotal(5, ukey::berserk, 1), 2);
}

TEST(SpeedDeath, BadNumbersStop)
{
    nocrashbox = 1;
    // MAXUNITS is the first number past the table. Each call runs in a child process of the death
    // test, so a row's clearworld and broken type number never reach this process. No fixture
    // stands behind this test, which is why rows that need a unit build their own world. The text
    // is matched as a pattern against what the child prints, and mountflymapmove stops under the
    // name canflymounted.
    struct { const char *msg; std::function<void()> call; } rows[] = {
        {"getmaxap: bad unr", [] { getmaxap(MAXUNITS); }},
        {"getmountedmaxap: bad unr", [] { getmountedmaxap(MAXUNITS); }},
        {"getbasicmapmove: bad unr", [] { getbasicmapmove(MAXUNITS); }},
        {"getmapmove: bad unr", [] { getmapmove(MAXUNITS); }},
        {"getmountedmapmove: bad unr", [] { getmountedmapmove(MAXUNITS); }},
        {"canflymounted: bad unr", [] { mountflymapmove(MAXUNITS); }},
        {"getmaxap: bad m", [] { clearworld(0); mkunit(1, 0); unit[1].mnr = -1; getmaxap(1); }},
        {"gmw: bad m", [] { clearworld(0); mkunit(1, 0); unit[1].mnr = 20000; gmw(1, 0); }},
        {"getarmor: bad unr", [] { clearworld(0); getarmor(MAXUNITS, 0, nullptr, nullptr); }},
        {"getnatprot: bad unr", [] { getnatprot(MAXUNITS, 0); }},
        {"getprot: bad unr", [] { getprot(MAXUNITS, 0); }},
        {"hasshld: bad unr 600000", [] { hasshld(MAXUNITS); }},
        {"getshldprt: bad unr", [] { getshldprt(MAXUNITS, nullptr); }},
    };
    for (auto &r : rows)
        EXPECT_EXIT(r.call(), testing::ExitedWithCode(1), r.msg) << r.msg;
}

}  // namespace
