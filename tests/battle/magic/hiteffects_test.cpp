/*
 * Drives hitunit with one effect number after another and checks both its return value and what it
 * did to the units. The main test walks a table: it rebuilds the battle, adjusts the victim, seeds
 * the random numbers, strikes once and lets the row judge the outcome. The smaller tests cover
 * what a single row cannot show, such as comparing two victims, ending the program, or destroying
 * an item the victim wears. Units, commanders, items and enchantments are shared global tables, so
 * state must be rebuilt before each strike that depends on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "battle/magic/hitunit.h"
#include "world/tables/item.h"
#include "world/tables/armor.h"
#include "world/magic/enchquery.h"
#include "units/unitfx.h"
#include "tests/battle/magic/hitfix.h"
#include "world/units/unitattr.h"

using namespace hitfix;

namespace {

// No row expects a negative result, so -100 cannot be mistaken for an exact answer.
constexpr int ANY = -100;  // any result of 1 or more
ukey fx(int k) { return static_cast<ukey>(k); }
int64_t unitfx(int k) { return getunitfx(VIC, fx(k)); }

// The meaning of value depends on the effect: an amount for damage, a bit mask for 10, 11 and 23,
// a monster number for 54 and 165. An empty setup is skipped, but check is called for each row and
// must be set. It receives the result of the hit.
struct effectrow {
    const char *name;
    int effect;
    int64_t value;
    std::function<void()> setup;
    std::function<bool(int)> check;
    int expect;
};

// Units at 0 hit points or below are skipped, and highestunit is itself a valid index, hence the
// inclusive bound.
int countowned(int mnr, int nation)
{
    int n = 0;
    for (int i = 0; i <= highestunit; i++)
        if (unit[i].hp > 0 && unit[i].mnr == mnr && unit[i].owner == nation) n++;
    return n;
}

// One row for each effect number the hit knows; the victim is a fresh
// soldier of 30 hit points for every row.
TEST_F(HitTest, EveryEffectNumberDoesWhatItsNumberSays)
{
    // In the rows for 500 + k and 600 + k the value names the unit effect and k + 1 is the amount.
    // Effect 502 with value 7 brings 3 to unit effect 7: over 1 it becomes 3, under 9 it stays 9.
    // Effect 603 adds 4 to the 2 already there, giving 6. Several rows pin a limit instead:
    // weakness 9 stops at -5, and salt of 20 does at most 3 to a slug, whose vulnerability is 3.
    const effectrow rows[] = {
        {"damage", 2, 10, {}, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"fatigue", 3, 10, {}, [](int) { return true; }, ANY},
        {"size-scaled fatigue", 46, 10, {}, [](int) { return true; }, ANY},
        {"holy damage on the undead", 24, 10, [] { victim(MON_UNDEAD, NATION_B); },
         [](int) { return unit[VIC].hp < 30; }, ANY},
        {"holy fire on a demon", 25, 10, [] { victim(MON_DEMON, NATION_B); }, [](int) { return unit[VIC].hp < 30; },
         ANY},
        {"damage against the large", 32, 10, {}, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"damage against the small", 33, 10, {}, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"shattering damage", 36, 10, {}, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"magic damage", 73, 10, {}, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"damage to constructs", 96, 10, [] { victim(MON_STATUE, NATION_B); },
         [](int) { return unit[VIC].hp < 30; }, ANY},
        {"constructs-only damage on a man", 96, 10, {}, [](int) { return unit[VIC].hp == 30; }, 0},
        {"damage to illusions", 105, 10, [] { victim(MON_PHANTOM, NATION_B); },
         [](int) { return unit[VIC].hp < 30; }, ANY},
        {"illusion-only damage on a man", 105, 10, {}, [](int) { return unit[VIC].hp == 30; }, 0},
        {"demon bane", 107, 10, [] { victim(MON_DEMON, NATION_B); }, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"one point of damage", 109, 10, {}, [](int) { return unit[VIC].hp == 29; }, 1},
        {"undead bane", 124, 10, [] { victim(MON_UNDEAD, NATION_B); }, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"salt on a slug, capped by its vulnerability", 142, 20, [] { victim(MON_SLUG, NATION_B); },
         [](int r) { return r <= 3 && unit[VIC].hp == 30 - r; }, ANY},
        {"salt on a man", 142, 20, {}, [](int) { return unit[VIC].hp == 30; }, 0},
        {"a chilling blow deals one point", 151, 10, {}, [](int) { return unit[VIC].hp == 29; }, 1},
        {"a chilling blow shatters the chilled", 151, 10, [] { unit[VIC].affl |= bit(28); },
         [](int) { return unit[VIC].hp < 29; }, ANY},
        {"fear", 4, 3, {},
         [](int) {
             // Fear of 3 takes the morale shift from 0 to -3. The next row starts at -10, where
             // the shift stays put but the morale problems are still set to 1000, so the hit
             // answers 1 in both.
             return unit[VIC].moralemod == -3 && unit[VIC].moraleproblems == 1000 && (unit[VIC].affl & bit(52));
         },
         1},
        {"fear at the bottom of the morale shift", 4, 3, [] { unit[VIC].moralemod = -10; },
         [](int) { return unit[VIC].moralemod == -10 && unit[VIC].moraleproblems == 1000; }, 1},
        {"fear against fixed morale", 4, 3, [] { victim(MON_MINDLESS, NATION_B); },
         [](int) { return unit[VIC].moralemod == 0; }, 0},
        {"poison", 7, 10, {}, [](int r) { return unit[VIC].poison == r; }, ANY},
        {"one point of poison", 139, 10, {}, [](int) { return unit[VIC].poison == 1; }, 1},
        {"rest", 8, 10, [] { unit[VIC].fatigue = 100; }, [](int) { return unit[VIC].fatigue < 100; }, 1},
        {"benefits", 10, int64_t(bit(7)), {}, [](int) { return (unit[VIC].flags & bit(7)) != 0; }, 1},
        {"affliction", 11, int64_t(bit(12)), {}, [](int) { return (unit[VIC].affl & bit(12)) != 0; }, 1},
        {"healing", 13, 15, [] { unit[VIC].hp = 10; },
         [](int r) { return unit[VIC].hp == std::min(10 + r, 30); }, ANY},
        {"return home", 15, 0, {}, [](int) { return unit[VIC].lnr == -15 || unit[VIC].lnr == -11; }, 1},
        {"morale shift", 17, -4, {}, [](int) { return unit[VIC].moralemod == -4; }, 1},
        {"teleport", 20, 999, {}, [](int) { return true; }, 1},
        {"second flag word", 23, int64_t(bit(5)), {}, [](int) { return (unit[VIC].flags2 & bit(5)) != 0; }, 1},
        {"duel against a victim who is no mage", 27, 5, {}, [](int) { return unit[VIC].hp == 30; }, 1},
        {"enslave", 28, 999, {}, [](int) { return unit[VIC].owner == NATION_A; }, 1},
        {"charm", 29, 999, {}, [](int) { return unit[VIC].owner == NATION_A && unit[VIC].squad >= 0; }, 1},
        {"polymorph", 54, MON_BEAST, {}, [](int) { return unit[VIC].mnr == MON_BEAST; }, 1},
        {"polymorph into its own type", 54, MON_MAN, {}, [](int) { return unit[VIC].mnr == MON_MAN; }, 0},
        {"disease blow", 56, 10, {}, [](int) { return unit[VIC].hp < 30; }, 1},
        {"disease blow spares friends", 56, 10, [] { victim(MON_MAN, NATION_A); },
         [](int) { return unit[VIC].hp == 30; }, 0},
        {"paralysis", 66, 20, {}, [](int) { return unitfx(186) >= 1; }, 1},
        {"weakness", 67, 3, {}, [](int) { return unitfx(1058) == -3; }, 1},
        {"weakness stops at -5", 67, 9, {}, [](int) { return unitfx(1058) == -5; }, 1},
        {"life or death kills and still answers 0", 72, 100, {},
         [](int) { return unit[VIC].hp <= 0 && (unit[VIC].flags & (bit(7) | bit(8))) == (bit(7) | bit(8)); }, 0},
        {"raise the slain", 74, 999, {}, [](int) { return unit[VIC].hp <= 0; }, ANY},
        {"raise the slain by magic", 75, 999, {}, [](int) { return unit[VIC].hp <= 0; }, ANY},
        {"battle enchantment", 81, 50, {}, [](int) { return findench(50, bffix::BFLAND, -1) >= 0; }, 1},
        {"timed battle enchantment", 133, 51, {}, [](int) { return findench(51, bffix::BFLAND, -1) >= 0; }, 1},
        {"fright drops the morale shift no lower than -5", 97, 999, {},
         [](int) { return unit[VIC].moralemod == -5 && unit[VIC].moraleproblems == 1; }, 1},
        {"petrification", 99, 999, {}, [](int) { return unitfx(580) >= 2250 && unitfx(580) <= 4499; }, 1},
        {"ageing", 101, 5, {}, [](int) { return unit[VIC].age > 0; }, 1},
        {"drain", 103, 10, [] { unit[ATT].hp = 10; },
         [](int) { return unit[ATT].hp > 10 && unit[VIC].hp < 30; }, ANY},
        {"weapon drain", 104, 10, {}, [](int) { return unit[VIC].hp < 30; }, ANY},
        {"banishment", 108, -12, {}, [](int) { return unit[VIC].lnr == -12 && unit[VIC].squad == -1; }, 1},
        {"swallowing by a larger attacker", 120, 0, [] { unit[ATT].mnr = MON_GIANT; }, [](int) { return true; }, 1},
        {"no swallowing by a smaller attacker", 120, 0, {}, [](int) { return true; }, 0},
        {"holding by an attacker more than twice as large", 121, 0, [] { unit[ATT].mnr = MON_GIANT; },
         [](int) { return true; }, 1},
        {"no holding by an equal", 121, 0, {}, [](int) { return true; }, 0},
        {"swallowing away", 143, 0, [] { unit[ATT].mnr = MON_GIANT; }, [](int) { return true; }, 1},
        {"stun", 128, 999, {}, [](int) { return unitfx(578) >= 6500 && unitfx(578) <= 8499; }, 1},
        {"interrupt", 129, 10, {}, [](int) { return true; }, ANY},
        {"monster armour break", 138, 5, {}, [](int) { return true; }, 0},
        {"worn armour break marks every part without a location", 159, 30, {},
         [](int) { return (unit[VIC].affl & (bit(44) | bit(46) | bit(48))) == (bit(44) | bit(46) | bit(48)); }, 0},
        {"mirror images", 162, 20, {}, [](int) { return unitfx(1096) == 20; }, 1},
        {"object change on a soldier", 165, MON_BEAST, {}, [](int) { return unit[VIC].mnr == MON_MAN; }, 0},
        {"object change", 165, MON_BEAST, [] { unit[VIC].owner = OBJECTNATION; },
         [](int) { return unit[VIC].mnr == MON_BEAST && unit[VIC].owner == NATION_A && unit[VIC].batstate == 1; },
         1},
        {"object with its own new type", 166, MON_HORSE,
         [] {
             // Effect 165 leaves a soldier unchanged, so the victim must first belong to
             // OBJECTNATION. Its own unit effect 1138 then decides the new type: the row passes
             // MON_HORSE, yet the victim becomes MON_BEAST.
             unit[VIC].owner = OBJECTNATION;
             setunitfx(VIC, fx(1138), MON_BEAST);
         },
         [](int) { return unit[VIC].mnr == MON_BEAST; }, 1},
        {"unit effect 500 + k keeps the larger", 502, 7, [] { setunitfx(VIC, fx(7), 1); },
         [](int) { return unitfx(7) == 3; }, 1},
        {"unit effect 500 + k under a larger one", 502, 7, [] { setunitfx(VIC, fx(7), 9); },
         [](int) { return unitfx(7) == 9; }, 1},
        {"unit effect 600 + k adds", 603, 7, [] { setunitfx(VIC, fx(7), 2); }, [](int) { return unitfx(7) == 6; }, 1},
        {"secondary summon", 1, MON_BEAST, {}, [](int) { return countowned(MON_BEAST, NATION_A) == 1; }, 1},
        {"secondary summon of a missile", 43, MON_BEAST, {},
         [](int) { return countowned(MON_BEAST, NATION_A) == 1; }, 1},
        {"an effect number the hit does not know", 998, 10, {}, [](int) { return unit[VIC].hp == 30; }, 0},
    };
    for (const effectrow &r : rows) {
        // The framework runs SetUp once for the whole test, so it is called again for each row.
        // Without this, summoned units, battle enchantments and a changed attacker would carry
        // over; the summon rows, for example, expect exactly one beast.
        SetUp();
        victim(MON_MAN, NATION_B);
        // Runs after the plain victim is made, because many setups replace it with another type or
        // alter its fields.
        if (r.setup) r.setup();
        // Seeding last keeps the rolls of the hit independent of random numbers drawn while the
        // row was being prepared.
        setgamernd(31);
        const int got = hitunit(ATT, VIC, r.value, r.effect, 0, 0, 0, -1, -1, 0);
        if (r.expect == ANY)
            EXPECT_GE(got, 1) << r.name;
        else
            EXPECT_EQ(got, r.expect) << r.name;
        // Passing the result lets a row tie it to the state: healing from 10 must leave 10 + r hit
        // points, but no more than 30.
        EXPECT_TRUE(r.check(got)) << r.name << " (result " << got << ")";
    }
}

// An attacker of -1 means there is none. EXPECT_EXIT runs the hit in a child process, so the exit
// does not end the test program and changes made by the hit do not come back. The message is
// matched against what the child writes to standard error.
TEST_F(HitTest, EffectsThatNeedAnAttackerEndTheProgramWithoutOne)
{
    struct {
        int effect;
        const char *message;
    } rows[] = {
        {103, "drain without drainer"},
        {104, "weapondrain without drainer"},
        {28, "eff_enslave: no enslaver"},
        {29, "eff_charm: no enslaver"},
    };
    for (const auto &r : rows) {
        victim(MON_MAN, NATION_B);
        EXPECT_EXIT(hitunit(-1, VIC, 10, r.effect, 0, 0, 0, -1, -1, 0), ::testing::ExitedWithCode(1), r.message)
            << r.effect;
    }
    // A duel against a victim who is no mage simply returns 1, as the table above shows. The
    // victim therefore becomes commander 0 with a level in path 4, so that the missing attacker
    // matters.
    unit[VIC].cnr = 0;
    fxcommon::basecom(0, VIC);
    com[0].path[4] = 1;
    EXPECT_EXIT(hitunit(-1, VIC, 10, 27, 0, 0, 0, -1, -1, 0), ::testing::ExitedWithCode(1), "duel without dueler");
}

// Large victims feel a third of the fatigue per size point above 3.
TEST_F(HitTest, SizeScaledFatigueShrinksForLargeVictims)
{
    victim(MON_MAN, NATION_B);
    setgamernd(31);
    const int man = hitunit(ATT, VIC, 10, 46, 0, 0, 0, -1, -1, 0);
    victim(MON_GIANT, NATION_B);
    // The same seed gives both victims the same roll, so size is the only difference between the
    // two results.
    setgamernd(31);
    const int giant = hitunit(ATT, VIC, 10, 46, 0, 0, 0, -1, -1, 0);
    // Without this, two results of 0 would satisfy the comparison and prove nothing.
    ASSERT_GE(man, 1);
    // Integer division rounds down: if the man takes 9, the giant of size 6 takes 27 / 6, which is
    // 4.
    EXPECT_EQ(giant, man * 3 / 6);
}

TEST_F(HitTest, DrainingTheLifelessGivesNothingBack)
{
    victim(MON_STATUE, NATION_B);
    // Lowered hit points and raised fatigue leave room for a gain, so any life or rest given back
    // would show.
    unit[ATT].hp = 10;
    unit[ATT].fatigue = 50;
    const int r = hitunit(ATT, VIC, 40, 103, 0, 0, 0, -1, -1, 0);
    EXPECT_GE(r, 1);
    EXPECT_EQ(unit[ATT].hp, 10);
    EXPECT_EQ(unit[ATT].fatigue, 50);
    EXPECT_EQ(unit[VIC].hp, 30 - r);
    // The bound is 70 / 4, rounded down to 17, built from the value 40 and the victim's 30 hit
    // points. The victim keeps at least 13.
    EXPECT_LE(r, (40 + 30) / 4);
}

}  // namespace

namespace {

// Worn armour meets 10 + 2d6 against how firm its making left it: 10, and
// 2 more for each level of craft up to the fourth; how well it protects
// does not matter.
TEST_F(HitTest, ArmourBreakingBlowsDestroyWeakWornArmour)
{
    // Plain armour stands at 10 and the lowest blow is 10 + 2, so it breaks on any roll, with
    // protection 5 or 120. Level 6 counts as 4 and gives 10 + 2 * 4 = 18, which a low roll does
    // not overcome.
    const struct {
        const char *name;
        int prot, level;
        bool broken;
    } rows[] = {
        {"plain armour breaks", 5, 0, true},
        {"plain armour breaks however thick", 120, 0, true},
        {"fine armour holds against a weak roll", 5, 6, false},
    };
    for (const auto &r : rows) {
        victim(MON_MAN, NATION_B);
        armrec &a = armrow(30);
        // The record is reused by each row, so it is blanked before being filled.
        a = armrec{};
        std::strcpy(a.name, "Fixture mail");
        a.type = armtype_body;
        a.prot[0] = armprot{loc_body, int16_t(r.prot)};
        fxcommon::baseitem(41);
        // The craft level belongs to the item, not to the armour record. The hit reaches both
        // through the victim: commander 0 carries item 41, which points to armour 30.
        setitemtype(41, it_armor, r.level);
        item[41].armor = 30;
        fxcommon::basecom(0, VIC);
        com[0].itemslot[0] = 41;
        setgamernd(8);
        // The 2 names the struck location, where the table above passed -1 for none. The hit
        // answers 0 even when it destroys the armour, so the outcome has to be read from the item
        // slot.
        EXPECT_EQ(hitunit(ATT, VIC, 30, 159, 0, 0, 0, -1, 2, 0), 0) << r.name;
        EXPECT_EQ(com[0].itemslot[0] == 0, r.broken) << r.name;
        // The mark is expected in the row where the armour holds as well, so it does not tell
        // whether the item was lost.
        EXPECT_NE(unit[VIC].affl & bit(44), 0u) << r.name << ": the body's broken mark";
    }
}

}  // namespace
