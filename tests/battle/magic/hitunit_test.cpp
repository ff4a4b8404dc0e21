/*
 * Strikes fixture victims with the hit routines of battle magic and checks who is affected, by how
 * much, and what is left behind on the unit. Most tests make a fresh victim, seed the game dice
 * where a roll matters, call the hit and then read both the return value and the changed unit
 * field. The last two tests read the battle log instead, because the single rolls show only there.
 * Units, monster types, dice and log are globals shared by the tests, so a victim is rebuilt
 * before a strike that is to be judged alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "world/battle/batlog.h"
#include "battle/magic/hitunit.h"
#include "tests/battle/magic/hitfix.h"
#include "world/units/unitattr.h"

using namespace hitfix;

namespace {

// Effect 17 shifts morale and takes hold with 1; what stops it is the hit's
// own rules.
constexpr int SHIFT = 17;

// One strike: the victim's type and owner, the two flag words and the penetration handed to
// hitunit(), and whether the effect takes hold (1) or not (0). NATION_A is the caster's own side,
// so it makes the victim a friend.
struct immunityrow {
    const char *name;
    int mnr;
    int owner;
    uint64_t spec;
    uint64_t xspec;
    int penetration;
    int expect;
};

TEST_F(HitTest, ImmunitiesAndResistanceRollsDecideWhetherTheHitTakesHold)
{
    // Many flags get one row that refuses and one that lets through, so a rule that stops
    // everything fails too. A bit number means different things in the two words: bit 4 of spec
    // asks for magic beings, bit 4 of xspec for heat. Bits can also narrow each other: bit 3 alone
    // strikes the demon, bits 3 and 28 together spare him.
    const immunityrow rows[] = {
        {"plain hit", MON_MAN, NATION_B, 0, 0, 0, 1},
        {"sacred only, not sacred", MON_MAN, NATION_B, bit(15), 0, 0, 0},
        {"sacred only, sacred", MON_HOLY, NATION_B, bit(15), 0, 0, 1},
        {"undead immune", MON_UNDEAD, NATION_B, bit(19), 0, 0, 0},
        {"demons and undead only, living", MON_MAN, NATION_B, bit(3), 0, 0, 0},
        {"demons and undead only, demon", MON_DEMON, NATION_B, bit(3), 0, 0, 1},
        {"undead only spares demons", MON_DEMON, NATION_B, bit(3) | bit(28), 0, 0, 0},
        {"mind hit on the mindless", MON_MINDLESS, NATION_B, bit(17), 0, 0, 0},
        {"mind hit on a thinking victim", MON_MAN, NATION_B, bit(17), 0, 0, 1},
        {"friendly immune, friend", MON_MAN, NATION_A, bit(18), 0, 0, 0},
        {"friendly immune, enemy", MON_MAN, NATION_B, bit(18), 0, 0, 1},
        {"enemy immune, enemy", MON_MAN, NATION_B, bit(22), 0, 0, 0},
        {"enemy immune, friend", MON_MAN, NATION_A, bit(22), 0, 0, 1},
        {"flyers immune", MON_FLYER, NATION_B, bit(46), 0, 0, 0},
        {"inanimate immune", MON_STATUE, NATION_B, bit(29), 0, 0, 0},
        {"magic beings only", MON_MAN, NATION_B, bit(4), 0, 0, 0},
        {"animals only, man", MON_MAN, NATION_B, bit(48), 0, 0, 0},
        {"animals only, beast", MON_BEAST, NATION_B, bit(48), 0, 0, 1},
        {"animals immune, beast", MON_BEAST, NATION_B, bit(57), 0, 0, 0},
        {"water dwellers immune", MON_FISH, NATION_B, bit(16), 0, 0, 0},
        {"size resistance, size 6", MON_GIANT, NATION_B, bit(42), 0, 0, 0},
        {"size resistance, size 2 strength 10", MON_MAN, NATION_B, bit(42), 0, 0, 1},
        {"magic resistance 99 against base 11", MON_MAGE, NATION_B, bit(12), 0, 0, 0},
        {"magic resistance 99 against base 15", MON_MAGE, NATION_B, bit(44), 0, 0, 0},
        {"penetration 100 against magic resistance 10", MON_MAN, NATION_B, bit(12), 0, 100, 1},
        {"objects only, a soldier", MON_MAN, NATION_B, 0, bit(6), 0, 0},
        {"objects only, an object", MON_MAN, OBJECTNATION, 0, bit(6), 0, 1},
        {"heat only, no heat", MON_MAN, NATION_B, 0, bit(4), 0, 0},
    };
    for (const immunityrow &r : rows) {
        // A new victim starts with moralemod at 0, so the check below sees this strike alone.
        victim(r.mnr, r.owner);
        // Seeding per row keeps the rows independent: adding or moving one does not change the
        // dice of the others.
        setgamernd(4711);
        const int got = hitunit(ATT, VIC, -1, SHIFT, r.spec, r.xspec, r.penetration, -1, -1, 0);
        EXPECT_EQ(got, r.expect) << r.name;
        // A refused hit must also leave the unit untouched; -1 is the amount passed in above.
        EXPECT_EQ(unit[VIC].moralemod, r.expect ? -1 : 0) << r.name;
    }
}

struct resistrow {
    const char *name;
    int mnr;
    int effect;
    uint64_t spec;
    int less;  // how much less got through than against a plain victim
};

// The same seed gives the same dice, so the difference between a resisting
// victim and a plain one is what the resistance took off.
TEST_F(HitTest, ResistancesTakeTheirShareOffTheAmount)
{
    // In the first row 20 - 5 = 15, a tenth of 15 rounds down to 1, and 14 is 6 below 20. A
    // negative resistance adds, so the difference turns to -5. The same cold-resistant victim
    // loses 12 under effect 3 and 6 under effect 13.
    const resistrow rows[] = {
        {"fire resistance 5 against 20: 15, less a tenth of 15", MON_SALAMANDER, 13, bit(5), 6},
        {"fire resistance -5 raises 20 to 25", MON_TINDER, 13, bit(5), -5},
        {"cold resistance counts double against fatigue", MON_ICE, 3, bit(9), 12},
        {"cold resistance once against damage", MON_ICE, 13, bit(9), 6},
    };
    for (const resistrow &r : rows) {
        victim(MON_MAN, NATION_B);
        setgamernd(99);
        const int plain = hitunit(ATT, VIC, 20, r.effect, r.spec, 0, 0, -1, -1, 0);
        victim(r.mnr, NATION_B);
        setgamernd(99);
        const int resisted = hitunit(ATT, VIC, 20, r.effect, r.spec, 0, 0, -1, -1, 0);
        // A refused hit returns 0 and would make the difference the whole plain amount, which says
        // nothing about resistance.
        ASSERT_GT(resisted, 0) << r.name;
        EXPECT_EQ(plain - resisted, r.less) << r.name;
    }
}

// hitgroup() returns how many members the hit took hold on, here rider and horse. hitunit_s()
// strikes only the unit named, so the horse goes from -1 to -3 while the rider stays at -1.
TEST_F(HitTest, AGroupHitStrikesEveryMemberAndASingleHitOnlyOne)
{
    unit_(OTHER, MON_HORSE, NATION_B, 4, 3);
    victim(MON_MAN, NATION_B);
    fxcommon::mkgroup(VIC, {OTHER});
    EXPECT_EQ(hitgroup(ATT, VIC, -1, SHIFT, 0, 0, 0, -1, -1), 2);
    EXPECT_EQ(unit[VIC].moralemod, -1);
    EXPECT_EQ(unit[OTHER].moralemod, -1);
    EXPECT_EQ(hitunit_s(ATT, OTHER, -2, SHIFT, 0, 0, -1, -1), 1);
    EXPECT_EQ(unit[VIC].moralemod, -1);
    EXPECT_EQ(unit[OTHER].moralemod, -3);
    // Mounts only: the rider is spared, the horse is not.
    unit[VIC].moralemod = unit[OTHER].moralemod = 0;
    EXPECT_EQ(hitgroup(ATT, VIC, -1, SHIFT, bit(51), 0, 0, -1, -1), 1);
    EXPECT_EQ(unit[VIC].moralemod, 0);
    EXPECT_EQ(unit[OTHER].moralemod, -1);
}

// Each row spoils one condition and leaves the others good, so the refusal can come only from that
// one.
TEST_F(HitTest, VictimsThatAreGoneAreNotAffected)
{
    struct {
        const char *name;
        int hp, lnr, effect;
    } rows[] = {
        {"no hit points", 0, bffix::BFLAND, SHIFT},
        {"waiting to reform", 30, -6, SHIFT},
        {"waiting place of the dead", 30, -17, SHIFT},
        {"no effect", 30, bffix::BFLAND, 0},
    };
    for (const auto &r : rows) {
        victim(MON_MAN, NATION_B);
        unit[VIC].hp = int16_t(r.hp);
        unit[VIC].lnr = int16_t(r.lnr);
        // The dice state is copied before the hit, because a refusal that still rolled a die would
        // shift the later rolls of the battle.
        const auto before = gamernd;
        EXPECT_EQ(hitunit(ATT, VIC, -1, r.effect, 0, 0, 0, -1, -1, 0), 0) << r.name;
        EXPECT_EQ(unit[VIC].moralemod, 0) << r.name;
        EXPECT_EQ(gamernd.i, before.i) << r.name << ": no die is rolled";
    }
    // Victim -1 stands for nobody and quietly returns 0, whereas MAXUNITS ends the program.
    EXPECT_EQ(hitunit(ATT, -1, 10, 2, 0, 0, 0, -1, -1, 0), 0);
}

// EXPECT_EXIT runs the call in a child process, so the exit does not stop the test run. Victim and
// attacker are spoiled one at a time, and the message must name the bad one.
TEST_F(HitTest, BadUnitNumbersEndTheProgram)
{
    EXPECT_EXIT(hitunit(ATT, MAXUNITS, 10, 2, 0, 0, 0, -1, -1, 0), ::testing::ExitedWithCode(1), "hitunit: bad vic");
    EXPECT_EXIT(hitunit(MAXUNITS, VIC, 10, 2, 0, 0, 0, -1, -1, 0), ::testing::ExitedWithCode(1), "hitunit: bad unr");
}

// curspellvalue is a global set by the caller before the hit. If hitunit() left it standing, the
// value of one spell would carry over to the next hit.
TEST_F(HitTest, TheCallersSpellValueIsTakenOnceAndCleared)
{
    curspellvalue = 7;
    victim(MON_MAN, NATION_B);
    hitunit(ATT, VIC, -1, SHIFT, 0, 0, 0, -1, -1, 0);
    EXPECT_EQ(curspellvalue, 0);
}

// A mind blast against a unit with Mind Blank uses the blank up, whether it
// helped or not.
TEST_F(HitTest, MindBlankIsUsedUpByAMindHit)
{
    victim(MON_MAN, NATION_B);
    unit[VIC].flags |= bit(47);
    hitunit(ATT, VIC, -1, SHIFT, bit(17) | bit(12), 0, 100, -1, -1, 0);
    EXPECT_EQ(unit[VIC].flags & bit(47), 0u);
}

}  // namespace

namespace {

// The affliction of dreams (value 1024) meets the victim's undreaming on top
// of its magic resistance; the mindless do not dream at all.
TEST_F(HitTest, UndreamingAddsToMagicResistanceAgainstDreams)
{
    // For effect 11 the amount is a mask of afflictions: 1024 is bit 10 of affl, read back below.
    // Penetration 60 leaves the man's resistance of 10 next to no chance.
    victim(MON_MINDLESS, NATION_B);
    EXPECT_EQ(hitunit(ATT, VIC, 1024, 11, bit(12), 0, 60, -1, -1, 0), 0);
    EXPECT_EQ(unit[VIC].affl & 1024u, 0u);
    victim(MON_MAN, NATION_B);
    EXPECT_EQ(hitunit(ATT, VIC, 1024, 11, bit(12), 0, 60, -1, -1, 0), 1);
    EXPECT_NE(unit[VIC].affl & 1024u, 0u);
}

}  // namespace

namespace {

// The battle log lines from first on that begin with the text.
std::vector<std::string> loglines(int first, const char *start)
{
    std::vector<std::string> out;
    // batlog_last is itself a valid index, so the bound is inclusive. Comparing only the length of
    // start finds a line whatever numbers follow its opening words.
    for (int i = first; i <= batlog_last; i++)
        if (std::strncmp(batloglines[i].text, start, std::strlen(start)) == 0) out.push_back(batloglines[i].text);
    return out;
}

// A pierce-and-blunt weapon is a pierce weapon half of the time, and only
// then does protection lose 15 per cent; an armour-negating one never rolls
// an armour-defeating hit.
TEST_F(HitTest, DamageKindsAndArmourAgainstProtection)
{
    // Protection 20 keeps the cases apart: 20 for blunt and 17 for pierce, or 15 and 13 once a
    // quarter, rounded down, is cut off.
    monster[MON_GIANT].prot = 20;
    batlog_reset();
    for (int i = 0; i < 200; i++) {
        victim(MON_GIANT, NATION_B);
        hitunit(ATT, VIC, 10, 2, bit(38) | bit(39), 0, 0, -1, -1, 0);
    }
    int pierce = 0, blunt = 0, other = 0;
    for (const std::string &l : loglines(0, "Damage roll")) {
        int a, b, prot, roll;
        // Demanding four numbers makes a changed log wording fail here instead of leaving prot
        // unset.
        ASSERT_EQ(std::sscanf(l.c_str(), "Damage roll %d+%d vs prot roll of %d+%d", &a, &b, &prot, &roll), 4) << l;
        if (prot == 17 || prot == 13) pierce++;        // 20 less 15 per cent, maybe cut again
        else if (prot == 20 || prot == 15) blunt++;
        else other++;
    }
    EXPECT_EQ(other, 0);
    // An even chance gives about 100 of 200 to each kind; more than 60 allows for luck but catches
    // a one-sided choice.
    EXPECT_GT(pierce, 60);
    EXPECT_GT(blunt, 60);
    EXPECT_GT(loglines(0, "Armor defeating hit").size(), 0u);

    batlog_reset();
    for (int i = 0; i < 200; i++) {
        victim(MON_GIANT, NATION_B);
        hitunit(ATT, VIC, 10, 2, bit(7), 0, 0, -1, -1, 0);
    }
    EXPECT_EQ(loglines(0, "Armor defeating hit").size(), 0u);
}

// Whoever wins a magic-resistance roll, a tie goes to the penetration.
TEST_F(HitTest, APenetrationTotalEqualToTheDefenceGoesThrough)
{
    batlog_reset();
    // Many strikes are needed because the rule for equal totals is tested only if a tie comes up,
    // which the last check demands.
    for (int i = 0; i < 400; i++) {
        victim(MON_MAN, NATION_B);
        hitunit(ATT, VIC, -1, 17, bit(12), 0, 0, -1, -1, 0);
    }
    int ties = 0;
    const std::vector<std::string> lines = loglines(0, "Penetration roll");
    ASSERT_GT(lines.size(), 300u);
    for (const std::string &l : lines) {
        int a, b, c, d;
        ASSERT_EQ(std::sscanf(l.c_str(), "Penetration roll %d+%d vs magic resistance roll %d+%d", &a, &b, &c, &d), 4);
        const bool through = l.find("failed to resist") != std::string::npos;
        // Each side's total is a base plus a roll: 11+9 against 10+10 is a tie at 20 and must go
        // through.
        EXPECT_EQ(through, a + b >= c + d) << l;
        ties += a + b == c + d;
    }
    EXPECT_GT(ties, 0);
}

}  // namespace
