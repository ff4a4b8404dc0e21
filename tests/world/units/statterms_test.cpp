// The small terms the information boxes show: area and cloud names, how a
// unit's encumbrance is made up, poison and underwater terms, the chain of
// secondary weapons and one armour piece's row of the weapons table.
#include <gtest/gtest.h>

#include <string>

#include "tests/world/fixture_combat.h"
#include "world/units/combatval.h"
#include "world/units/statterms.h"

using namespace cfx;

namespace {

// Checks the functions behind the information boxes against inputs with known results. The first
// cases pass plain numbers and need no world. The fixture cases write monster, armour, weapon and
// unit rows before they read a term back. The encumbrance case also ties the separate parts to
// getenc, so a breakdown that drifts from the total fails.
TEST(StatTerms, AreaText)
{
    struct { int area; const char *text; } rows[] = {
        {0, "0"}, {1, "1"}, {600, "600"}, {601, "entire battlefield"}, {1000, "entire battlefield"}};
    for (auto r : rows) EXPECT_STREQ(areatext(r.area), r.text) << r.area;
}

TEST(StatTerms, CloudNamesFollowTheirOrder)
{
    struct { int32_t word; const char *name; } rows[] = {
        {0, "???"},
        {0x8, "heat"},
        {0x8 | 0x1, "frost"},          // frost comes before heat
        {0x40000 | 0x200000, "death"}, // death before sleep
        {0x8000000, "leeching"},
        {0x2000000, "shimmering lights"},  // its level bit 2 alone
        {0x10, "heat"},
    };
    for (auto r : rows) EXPECT_STREQ(cloudname(r.word), r.name) << std::hex << r.word;
}

// The level is read from three bits starting at the kind's own: for kind 0x8, bits 0x8, 0x10 and
// 0x20 count 1, 2 and 4, so 0x8 | 0x20 gives 5. A level bit counts even with the kind bit clear.
// 0x40000000 lies three places above 0x8000000, outside the field.
TEST(StatTerms, CloudLevels)
{
    EXPECT_EQ(cloudkindlevel(0x8 | 0x20, 0x8), 5);
    EXPECT_EQ(cloudkindlevel(0x8 | 0x10 | 0x20, 0x8), 7);
    EXPECT_EQ(cloudkindlevel(0x8 | 0x10 | 0x20, 0x1), 0) << "heat's bits are not frost's";
    EXPECT_EQ(cloudkindlevel(0x4, 0x1), 4);
    EXPECT_EQ(cloudkindlevel(0x20000000, 0x8000000), 4);
    EXPECT_EQ(cloudkindlevel(0x40000000, 0x8000000), 0);
    EXPECT_EQ(cloudkindlevel(0, 0x40), 0);
}

class StatTermsUnits : public CombatFixture {};

TEST_F(StatTermsUnits, ArmourPieceRows)
{
    constexpr int A = 410;
    struct row {
        const char *what;
        std::initializer_list<prot> prots;
        int cond, head, body, shield, prt;
    };
    // Condition 1 leaves four fifths (10 gives 8), condition 2 half, rounded down (15 gives 7).
    // The body figure is (2 x body + arm + leg) / 4, and loc_whole adds to each location: 4 whole
    // and 10 body give (28 + 4 + 4) / 4 = 9. Head and body together give prt as a 20 to 80 mix,
    // but a lone helmet or shield shows its own value.
    const row rows[] = {
        {"damaged helmet of 10", {{loc_head, 10}}, 1, 8, 0, 0, 8},
        {"head 4 and body 10 weigh 20 to 80", {{loc_head, 4}, {loc_body, 10}}, 0, 4, 5, 0, 5},
        {"whole armour", {{loc_whole, 4}, {loc_body, 10}}, 0, 4, 9, 0, 8},
        {"broken shield", {{loc_shield, 15}}, 2, 0, 0, 7, 7},
        {"negative values", {{loc_head, -3}, {loc_body, -8}}, 0, -3, -4, 0, 0},
    };
    for (const row &r : rows) {
        mkarmor(A, armtype_body, 0, 0, r.prots);
        const armorpiece p = armorpiecevals(A, r.cond);
        EXPECT_EQ(p.head, r.head) << r.what;
        EXPECT_EQ(p.body, r.body) << r.what;
        EXPECT_EQ(p.shield, r.shield) << r.what;
        EXPECT_EQ(p.prt, r.prt) << r.what;
    }
    mkarmor(A, armtype_body, 0, 0, {{loc_head, 4}, {loc_body, 20}, {loc_arm, 0}});
    EXPECT_EQ(armorpiecevals(A, 0).prt, (20 * 4 + 80 * 10 + 50) / 100) << "head 4, body 10: 9";
    // A number on either side of the table gives zero protection.
    EXPECT_EQ(armorpiecevals(-1, 0).prt, 0);
    EXPECT_EQ(armorpiecevals(armorcap, 0).prt, 0);
}

TEST_F(StatTermsUnits, EncumbrancePartsAddUp)
{
    struct row {
        const char *what;
        bool rider;
        int xp;
    };
    const row rows[] = {{"on foot", false, 0}, {"a rider carries half", true, 0}, {"a veteran", false, 200}};
    for (const row &r : rows) {
        SetUp();
        monster[mon_soldier].weapon[0] = wpn_spear;
        monster[mon_soldier].weapon[1] = wpn_lance;
        monster[mon_soldier].armor[0] = arm_mail;
        monster[mon_soldier].armor[1] = arm_shield;
        const int u = cfx::mkunit(1, mon_soldier);
        unit[u].xp = static_cast<int16_t>(r.xp);
        if (r.rider) unit[u].flags2 |= uint64_t{1} << 47;
        // Experience of 200 takes one point off the total, a saving that none of the part
        // functions reports, so it is subtracted here.
        const int parts = monster[mon_soldier].enc + armorenc(u) + multiweaponenc(u) + riderburden(u) - (r.xp >= 200);
        EXPECT_EQ(parts, getenc(u, 0)) << r.what;
        EXPECT_GT(armorenc(u), 0) << r.what;
        EXPECT_GT(multiweaponenc(u), 0) << r.what;
    }
    EXPECT_EQ(armorenc(-1), 0);
}

TEST_F(StatTermsUnits, PoisonAndWater)
{
    const int u = cfx::mkunit(1, mon_soldier);
    EXPECT_EQ(poisonpenalty(u), 0);
    unit[u].poison = 4;  // 4 x 25 / 10
    EXPECT_EQ(poisonpenalty(u), 10);
    // 200 x 25 / 10 would be 500, so the cap decides.
    unit[u].poison = 200;
    EXPECT_EQ(poisonpenalty(u), 50) << "at most half";
    EXPECT_EQ(underwaterlevel(u), 0);
    monster[mon_soldier].flags |= mf_swimming;
    EXPECT_EQ(underwaterlevel(u), 1);
    // The swimming bit is still set, so the higher level has to win.
    monster[mon_soldier].flags |= mf_amphibian;
    EXPECT_EQ(underwaterlevel(u), 2);
    EXPECT_EQ(quicknessfactor(u), 100);
}

TEST_F(StatTermsUnits, WeaponChains)
{
    constexpr int W = 720;
    for (int i = 0; i < 4; i++) mkweapon(W + i, 0, 0, 0, 0, 0);
    weapon[W].secondary = W + 1;
    // A negative secondary is still a link: its absolute value names the next weapon.
    weapon[W + 1].secondary = -(W + 2);
    int out[weapchainmax + 1];
    ASSERT_EQ(weaponchain(W, out, weapchainmax + 1), 3);
    EXPECT_EQ(out[0], W);
    EXPECT_EQ(out[1], W + 1);
    EXPECT_EQ(out[2], W + 2);
    EXPECT_EQ(weaponchain(W, out, 2), 2) << "the caller's room bounds it";
    // A mod's loop stops where the battle stops following it.
    weapon[W + 2].secondary = W;
    EXPECT_EQ(weaponchain(W, out, weapchainmax + 1), weapchainmax + 1);
    // This room exceeds the limit, so the stop at weapchainmax + 1 entries comes from the function
    // and not from the caller.
    int big[weapchainmax + 20];
    EXPECT_EQ(weaponchain(W, big, weapchainmax + 20), weapchainmax + 1);
    // A number past the table ends the chain without reading it.
    weapon[W + 2].secondary = -5000;
    EXPECT_EQ(weaponchain(W, out, weapchainmax + 1), 3);
    EXPECT_EQ(weaponchain(0, out, 5), 0);
}

}  // namespace
