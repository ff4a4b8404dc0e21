/*
 * Checks how effect numbers and rituals are classified, how long a battle spell takes to cast, and
 * how bonded units split damage. The game tables are global arrays, so a test fills the slots it
 * needs and then asks about them by number. The casting tests share a fixture that resets field,
 * enchantments and spells; the others set up their own state. Spells are filled from slot 1 up,
 * and number 0 asks about no spell.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "magic/casttime.h"
#include "world/tables/item.h"
#include "battle/magic/effectclass.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/units/unit.h"

namespace {

using spellfx::mkspell;

TEST(EffectClass, EffectsThatDealNoDamageAndEffectsThatDo)
{
    // A row may answer 0 to both questions, as 3, 142 and 151 do, so neither function is the
    // negation of the other. The pairs 499/500 and 699/700 pin the edges of a range.
    const struct {
        int effect;
        int nodamage, damage;
    } rows[] = {
        {2, 0, 1},   {3, 0, 0},   {4, 1, 0},   {10, 1, 0},  {11, 1, 0},  {24, 0, 1},  {25, 0, 1},
        {27, 1, 0},  {32, 0, 1},  {33, 0, 1},  {36, 0, 1},  {54, 1, 0},  {67, 1, 0},  {73, 0, 1},
        {81, 1, 0},  {96, 0, 1},  {101, 1, 0}, {103, 0, 1}, {104, 0, 1}, {107, 0, 1}, {108, 1, 0},
        {109, 0, 1}, {120, 1, 0}, {121, 1, 0}, {124, 0, 1}, {133, 1, 0}, {142, 0, 0}, {143, 1, 0},
        {150, 1, 0}, {151, 0, 0}, {165, 1, 0}, {166, 1, 0}, {499, 0, 0}, {500, 1, 0}, {699, 1, 0},
        {700, 0, 0},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(nodamageeffect(r.effect), r.nodamage) << r.effect;
        EXPECT_EQ(isdamageeffect(r.effect), r.damage) << r.effect;
    }
}

TEST(EffectClass, RitualKinds)
{
    spellfx::emptytable();
    // The kinds are not exclusive: 10136 is both hostile and a strike. Effect 30 counts as a world
    // ritual just as 10030 does.
    const struct {
        int effect;
        int hostile, strike, world;
    } rows[] = {
        {10038, 1, 0, 0}, {10040, 1, 0, 0}, {10091, 1, 0, 0}, {10136, 1, 1, 0}, {10053, 0, 1, 0},
        {10110, 0, 1, 0}, {10030, 0, 0, 1}, {10081, 0, 0, 1}, {10153, 0, 0, 1}, {10001, 0, 0, 0},
        {30, 0, 0, 1},
    };
    int snr = 1;
    for (const auto &r : rows) {
        mkspell(snr, {"Ritual", 0, 1, 0, 1, r.effect});
        EXPECT_EQ(ishostileritual(snr), r.hostile) << r.effect;
        EXPECT_EQ(isstrikeritual(snr), r.strike) << r.effect;
        EXPECT_EQ(isworldritual(snr), r.world) << r.effect;
        snr++;
    }
    // After 11 rows snr is 12, a free slot. Effect 10001 gave 0 for a world ritual above, so the 1
    // here comes from attribute 773.
    mkspell(snr, {"Wide", 0, 1, 0, 1, 10001, {{773, 1}}});
    EXPECT_EQ(isworldritual(snr), 1);
    EXPECT_EQ(isworldritual(0), 0);
}

class CastTime : public ::testing::Test {
protected:
    static constexpr int MAGE = 20;
    void SetUp() override
    {
        bffix::field(10, 10);
        // Enchantments are global and outlive a test, so one left by
        // ElementalMightSlowsElementalSpells would change later percentages.
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        spellfx::emptytable();
        fxcommon::basemon(50, "Caster", monstats{}, 0);
        bffix::mkunit(MAGE, 50, 3);
    }
    // A spell of path, school, fatigue, area and effect.
    static int sp(int snr, int path, int school, int fatigue, int aoe, int effect,
                  std::initializer_list<spellfx::kv> attrs = {})
    {
        // mkspell takes the school before the path, the reverse of this helper's order. Fatigue
        // and area are not among the values passed, so they are written afterwards.
        mkspell(snr, {"Spell", school, 1, path, 1, effect, attrs});
        spell[snr].fatigue = int16_t(fatigue);
        spell[snr].aoe = int16_t(aoe);
        return snr;
    }
};

TEST_F(CastTime, PercentageByCostAreaPathAndCaster)
{
    // The percentage starts at 100. A fatigue of 250 holds two full hundreds and adds 2 * 25,
    // giving 150. Quickness divides: 100 * 100 / (100 + 100) is 50, while -95 is held at -90 and
    // gives 100 * 100 / 10, or 1000.
    struct row {
        const char *name;
        int path, school, fatigue, aoe, effect;
        int fastcast, spellsinger;
        int pct;
    } rows[] = {
        {"plain", 0, 0, 10, 1, 2, 0, 0, 100},
        {"each full 100 fatigue adds a quarter", 0, 0, 250, 1, 2, 0, 0, 150},
        {"battle enchantment", 0, 0, 10, 1, 81, 0, 0, 175},
        {"wide area", 0, 0, 10, 666, 2, 0, 0, 125},
        {"costly blood spell", 8, 6, 100, 1, 2, 0, 0, 150},
        {"cheap evocation", 0, 2, 10, 1, 2, 0, 0, 75},
        {"quick caster halves the time", 0, 0, 10, 1, 2, 100, 0, 50},
        {"slowness counts at most -90", 0, 0, 10, 1, 2, -95, 0, 1000},
        {"spell singer", 0, 0, 10, 1, 2, 0, 1, 150},
        {"spell singer of a holy spell", 9, 7, 10, 1, 2, 0, 1, 100},
    };
    int snr = 1;
    for (const row &r : rows) {
        // Clearing drops the attributes of the row before; otherwise the -95 of the slowness row
        // would still slow the spell singer.
        clearmon(50);
        setmonname(50, "Caster");
        if (r.fastcast) setmonattr(50, static_cast<ukey>(613), r.fastcast);
        if (r.spellsinger) setmonattr(50, static_cast<ukey>(616), 1);
        sp(snr, r.path, r.school, r.fatigue, r.aoe, r.effect);
        int pct = 0;
        EXPECT_EQ(spellcasttime(MAGE, snr, &pct), r.pct * 75) << r.name;
        EXPECT_EQ(pct, r.pct) << r.name;
        snr++;
    }
    clearmon(50);
    setmonname(50, "Caster");
    // Attribute 787 sets the percentage outright: 40 * 75 is 3000.
    sp(snr, 0, 0, 10, 1, 2, {{787, 40}});
    EXPECT_EQ(spellcasttime(MAGE, snr, nullptr), 3000) << "a spell's own percentage";
    int pct = 0;
    EXPECT_EQ(spellcasttime(MAGE, 0, &pct), 7500);
    EXPECT_EQ(pct, 100);
}

TEST_F(CastTime, ElementalMightSlowsElementalSpells)
{
    fxcommon::worldench(123);
    EXPECT_EQ(spellcasttime(MAGE, sp(1, 1, 0, 10, 1, 2), nullptr), 200 * 75);
    EXPECT_EQ(spellcasttime(MAGE, sp(2, 5, 0, 10, 1, 2), nullptr), 100 * 75);
}

TEST_F(CastTime, ASpellFromAnItemAlwaysTakesOneRound)
{
    setmonattr(50, static_cast<ukey>(613), -50);
    // High fatigue, a wide area and a slow caster would all lengthen this casting, so the 7500
    // below must come from the item.
    const int snr = sp(1, 0, 0, 300, 666, 2);
    setspellname(snr, "Flame Wand Bolt");
    fxcommon::baseitem(40);
    std::strcpy(item[40].spell, "Flame Wand Bolt");
    fxcommon::basecom(0, MAGE);
    com[0].itemslot[0] = 40;
    EXPECT_EQ(hasitemspell(0, snr), 1);
    EXPECT_EQ(spellcasttime(MAGE, snr, nullptr), 7500);
    com[0].itemslot[0] = 0;
    EXPECT_EQ(hasitemspell(0, snr), 0);
    EXPECT_GT(spellcasttime(MAGE, snr, nullptr), 7500);
}

TEST(BloodBond, DamageIsSharedByTheBondedInRange)
{
    bffix::field(20, 20);
    fxcommon::basemon(51, "Bonded", monstats{}, 0);
    setmonattr(51, static_cast<ukey>(555), 1);
    fxcommon::basemon(52, "Plain", monstats{}, 0);
    // Units 6 and 7 stand next to the struck unit, so only nation and bond can rule them out.
    const struct {
        int unr, mnr, nation, x, y;
        bool shares;
    } units[] = {
        {1, 51, 4, 5, 5, false},   // the struck unit itself
        {2, 51, 4, 6, 5, true},
        {3, 51, 4, 5, 8, true},
        {4, 51, 4, 8, 5, true},    // at range 3 exactly
        {5, 51, 4, 9, 5, false},   // too far
        {6, 51, 7, 6, 6, false},   // another nation
        {7, 52, 4, 5, 6, false},   // no bond
    };
    for (const auto &u : units) {
        bffix::mkunit(u.unr, u.mnr, u.nation);
        unit[u.unr].hp = 20;
        unit[u.unr].batx = u.x;
        unit[u.unr].baty = u.y;
    }
    setgamernd(5);
    // Damage 10 is split over four, the struck unit and three partners, so each partner loses 2 or
    // 3. The call leaves the struck unit's own hit points alone.
    EXPECT_EQ(bloodbond(4, 1, 5, 5, 3, 10), 3);
    for (const auto &u : units) {
        const int lost = 20 - unit[u.unr].hp;
        if (u.shares)
            EXPECT_TRUE(lost == 2 || lost == 3) << u.unr << " lost " << lost;
        else
            EXPECT_EQ(lost, 0) << u.unr;
    }
    EXPECT_EQ(bloodbond(4, 1, 5, 5, 0, 10), 0);
    EXPECT_EQ(bloodbond(-1, 1, 5, 5, 3, 10), 0);
    EXPECT_EQ(bloodbond(4, 1, 5, 5, 3, 0), 0);
}

}  // namespace
