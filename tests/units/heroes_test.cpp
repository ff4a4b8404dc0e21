// Heroes, promotion and fame: which heroic abilities a commander may draw,
// a unit changed into another type with its mount and wounds, and the fame
// score of the hall of fame.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "units/heroes.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace {

constexpr int NAT = 5;
constexpr int MAN = 1;
constexpr int GIANT = 2;   // size 6
constexpr int KNIGHT = 3;  // rides HORSE
constexpr int HORSE = 4;
constexpr int LORD = 5;    // hp 30, no mount
constexpr int WOUNDED = 6; // hp 20
// The four flag bits that tie a unit to a rider or mount group. The promotion test masks flags2
// with them, so one comparison with 0 shows that none of the four outlives the loss of the mount.
constexpr uint64_t RIDERBITS =
    ufbit(uf2_rider) | ufbit(uf2_mount) | ufbit(uf2_squadskip49) | ufbit(uf2_squadskip50);

// Each test starts from a cleared world with six monster types numbered 1 to 6, and creates its
// own units. Types differ from MAN in a single property where they can, so a changed result points
// to that property.
class Heroes : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        debuglevel = 0;
        // The world and the monster table are emptied before types are added; clearing them
        // afterwards would wipe the types defined below.
        clearworld(1);
        resetmonsters();
        // The base stats are copied for the other types and then changed in one field: size for
        // GIANT, hp for LORD and WOUNDED.
        monstats s;
        s.hp = 10;
        fxcommon::basemon(MAN, "Captain", s, 0);
        monstats g = s;
        g.size = 6;
        fxcommon::basemon(GIANT, "Giant", g, 0);
        fxcommon::basemon(KNIGHT, "Knight", s, 0);
        // This attribute is what makes KNIGHT a rider: it names the type of the mount, which
        // promotion into KNIGHT has to supply.
        addmonattr(KNIGHT, ukey::mountmnr, HORSE);
        fxcommon::basemon(HORSE, "Horse", s, 0);
        monstats l = s;
        l.hp = 30;
        fxcommon::basemon(LORD, "Lord", l, 0);
        monstats w = s;
        w.hp = 20;
        fxcommon::basemon(WOUNDED, "Sergeant", w, 0);
        // The end is one past the last type, while lastmonster is the last type itself, so the two
        // differ by one.
        setmonend(WOUNDED + 1);
        lastmonster = WOUNDED;
        // The value -1 means no pretender. Several tests use commander 0, and a god of 0 would
        // name that commander and turn its fame score into -1.
        kingdom[NAT].god = -1;
    }
    // Puts a unit of type mnr with its table hit points into slot unr and makes it commander cnr.
    // The type must be defined already, since hp is read from the monster table. Returns cnr so
    // that a test can name the commander in one line.
    static int comat(int cnr, int unr, int mnr)
    {
        fxcommon::baseunit(unr, mnr, monster[mnr].hp, 1, NAT);
        fxcommon::unlinkunit(unit[unr]);
        fxcommon::basecom(cnr, unr);
        return cnr;
    }
    // Every code choosehero gives the commander over many seeds.
    static std::set<int> drawn(int cnr)
    {
        std::set<int> codes;
        // The set drops duplicates, so only the number of different codes matters. With about
        // seven rare draws in a hundred, 600 seeds give around 42 of them, enough for an allowed
        // rare code to turn up.
        for (int seed = 1; seed <= 600; seed++) {
            setgamernd(seed);
            codes.insert(choosehero(cnr));
        }
        return codes;
    }
};

TEST_F(Heroes, AbilitiesAreDrawnOnlyWhereTheyFit)
{
    const int plain = comat(0, 10, MAN);
    std::set<int> codes = drawn(plain);
    EXPECT_FALSE(codes.count(103)) << "Adept Research Ability without paths";
    EXPECT_FALSE(codes.count(108)) << "Fast Casting Ability without paths";
    EXPECT_TRUE(codes.count(105)) << "Unsurpassed Daftness for one who has no magic";
    EXPECT_TRUE(codes.count(112)) << "Giant Blood for a man";
    // Seven in a hundred come from the rare band.
    int rare = 0;
    for (int seed = 1; seed <= 2000; seed++) {
        setgamernd(seed);
        // The comparison counts as 0 or 1, so this adds up the draws with a code of 100 or more.
        rare += choosehero(plain) >= 100;
    }
    // The tolerance lets 100 to 180 rare draws out of 2000 pass; the expected number is 140.
    EXPECT_NEAR(rare / 2000.0, 0.07, 0.02);

    const int mage = comat(1, 11, MAN);
    // A single magic path is the only thing that sets this commander apart from the plain one,
    // which shares its type.
    com[mage].path[0] = 2;
    codes = drawn(mage);
    EXPECT_FALSE(codes.count(105)) << "Unsurpassed Daftness for a mage";
    // One of the two magic abilities is enough, so the check does not depend on both being drawn.
    EXPECT_TRUE(codes.count(103) || codes.count(108));

    const int giant = comat(2, 12, GIANT);
    codes = drawn(giant);
    EXPECT_FALSE(codes.count(112)) << "Giant Blood for a giant";
}

TEST_F(Heroes, TheAbilityIsStoredWithItsValue)
{
    const int c = comat(0, 10, MAN);
    setgamernd(3);
    const int code = choosehero(c);
    // The stored code is compared with the returned one, so the test holds whatever ability seed 3
    // happens to draw.
    EXPECT_EQ(com[c].heroability, code);
    EXPECT_EQ(com[c].heroabilityval, 100);
}

TEST_F(Heroes, AbilityNames)
{
    // Valid codes form two bands, 1 to 12 and 100 to 113. The unknown rows sit just outside the
    // edges of both bands, where an off-by-one lookup would show.
    const struct {
        int code;
        const char *name;
    } rows[] = {
        {1, "Enormous Strength"},     {2, "Heroic Battle Prowess"},   {3, "Lightning Reflexes"},
        {4, "Iron Will"},             {5, "Valor"},                   {6, "Unbreakable Skin"},
        {7, "Heroic Toughness"},      {8, "Heroic Quickness"},        {9, "Heroic Precision"},
        {10, "Heroic Endurance"},     {11, "Unequaled Obesity"},      {12, "Extraordinary Agility"},
        {100, "Awesome Presence"},    {101, "Battle Bellow"},         {102, "Command of the Undead"},
        {103, "Adept Research Ability"}, {104, "Third Eye"},          {105, "Unsurpassed Daftness"},
        {106, "Unsurpassed Cruelty"}, {107, "Soul Butchering Ability"}, {108, "Fast Casting Ability"},
        {109, "Troll Blood"},         {110, "Legendary Berserker"},   {111, "Unsurpassed Luck"},
        {112, "Giant Blood"},         {113, "Jinn Blood"},
        {0, "Unknown Ability"},       {13, "Unknown Ability"},        {99, "Unknown Ability"},
        {114, "Unknown Ability"},     {-1, "Unknown Ability"},
    };
    for (const auto &r : rows)
        EXPECT_STREQ(heroabilityname(r.code), r.name) << r.code;
}

TEST_F(Heroes, PromotingARiderIntoATypeWithoutMountKillsTheMount)
{
    fxcommon::baseunit(10, KNIGHT, 10, 1, NAT);
    fxcommon::unlinkunit(unit[10]);
    fxcommon::baseunit(11, HORSE, 10, 1, NAT);
    fxcommon::unlinkunit(unit[11]);
    fxcommon::mkgroup(10, {11});
    // One of the RIDERBITS is set by hand, so the check for cleared bits has at least this one to
    // clear.
    unit[10].flags2 |= ufbit(uf2_squadskip49);
    promote(10, MAN);
    EXPECT_EQ(unit[10].mnr, MAN);
    // The mount is expected to be dead, which is hp at or below 0; whether its record is freed is
    // left open.
    EXPECT_LE(unit[11].hp, 0);
    EXPECT_EQ(unit[10].flags2 & RIDERBITS, 0u);
    EXPECT_EQ(unit[10].master, -1);
}

TEST_F(Heroes, PromotingIntoARiderGivesItsMount)
{
    fxcommon::baseunit(10, MAN, 10, 1, NAT);
    fxcommon::unlinkunit(unit[10]);
    promote(10, KNIGHT);
    // A master of -2 marks the leader of a mount group, while -1 marks a unit in no group.
    EXPECT_EQ(unit[10].master, -2);
    const int m = mountgroupmbr(10, 1);
    // The member number is used as an index on the next line, so the test must stop here if no
    // mount was made.
    ASSERT_GE(m, 0);
    EXPECT_EQ(unit[m].mnr, HORSE);
}

TEST_F(Heroes, PromotionKeepsHalfTheWounds)
{
    fxcommon::baseunit(10, WOUNDED, 10, 1, NAT);
    fxcommon::unlinkunit(unit[10]);
    ASSERT_EQ(getmaxhp(10), 20);
    promote(10, LORD);
    // The unit has 10 of 20 hit points, so 10 wounds. Half of them, 5, are carried over to the new
    // maximum of 30, which gives 25.
    EXPECT_EQ(unit[10].hp, 25);
    // A type below 1 changes nothing.
    promote(10, 0);
    EXPECT_EQ(unit[10].mnr, LORD);
}

TEST_F(Heroes, FameScores)
{
    const int c = comat(0, 10, MAN);
    unit[10].xp = 50;
    unit[10].kills = 12;
    unit[10].meleekills = 3;
    com[c].deaths = 2;
    // Kills are divided as integers: 50 + 2 + 2 * (3 + 8) = 74.
    EXPECT_EQ(hofscore(c), 50 + 12 / 5 + 2 * (3 + 4 * 2));
    // The nation's pretender never enters the hall of fame.
    kingdom[NAT].god = static_cast<int16_t>(c);
    EXPECT_EQ(hofscore(c), -1);
    // The pretender is taken back first, so that the next -1 can come only from the god flag on
    // the unit.
    kingdom[NAT].god = -1;
    unit[10].flags2 |= ufbit(uf2_god);
    EXPECT_EQ(hofscore(c), -1);
    // Numbers below 0 and above highestcom give -1 as well, the same answer as for a god.
    EXPECT_EQ(hofscore(-1), -1);
    EXPECT_EQ(hofscore(highestcom + 1), -1);
}

TEST_F(Heroes, MixHash)
{
    // The first four checks set one argument and leave the rest 0, which pins the share of that
    // argument alone. The last one sets two, and gives 0 where their plain sum would be 1000.
    EXPECT_EQ(mixhash(1, 0, 0, 0), 1);
    EXPECT_EQ(mixhash(0, 129, 0, 0), 2);
    EXPECT_EQ(mixhash(0, 0, 128, 0), 2);
    EXPECT_EQ(mixhash(0, 0, 0, 3), 12);
    EXPECT_EQ(mixhash(999, 1, 0, 0), 0);
}

}  // namespace
