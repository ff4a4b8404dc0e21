// Enchantments and dispels cast from the commander: the might of a new
// global enchantment against the Decree and a rival, the months of a
// province enchantment, dispels that weaken, and the great disruption.
#include "tests/host/rituals/ritfix.h"

#include "magic/items/ench.h"
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/rituals/farkill.h"
#include "magic/rituals/ritrules.h"
#include "world/magic/enchquery.h"
#include "world/tables/worldrecs.h"

using namespace ritfix;

namespace {

// Builds small rituals by effect code, casts them from one commander and reads the enchantment
// records, messages and sendings they leave. In a global enchantment's record, known holds its
// might, enchval the spell that made it and power the months it lasts. Contests of might are
// decided by dice, so those tests first look for a seed whose rolls give the wanted case, then set
// that seed again right before the cast. This works as long as contestdice draws in the same order
// as the game.
constexpr int s_glob = s_first, s_prov = s_first + 1, s_dis = s_first + 2;
constexpr int ench_x = 88, ench_decree = 126;

class Enchant : public Ritual {
protected:
    void SetUp() override
    {
        Ritual::SetUp();
        kingdom[CASTNAT].god = static_cast<int16_t>(caster);
        com[caster].path[0] = 1;  // exactly at the spells' level
    }
    // Defines the ritual and returns its number, so the call can stand inside cast. The same spell
    // slot is rewritten each time, and damage carries the number of the enchantment to create.
    int global(int enchnr)
    {
        ritual(s_glob, "Fixture Global", 10081);
        spell[s_glob].damage = enchnr;
        return s_glob;
    }
    // An enchantment of the enemy over the whole world.
    int enemyench(int enchnr, int might)
    {
        const int enemy = commander(ENEMY, 4);
        const int e = newench(enchnr, -1, com[enemy].unr, 1000);
        ench[e].known = static_cast<int16_t>(might);
        // The old enchantment names a spell slot of its own, so rewriting s_glob later does not
        // change the name the messages give it.
        ench[e].enchval = static_cast<int16_t>(s_dis + 5);
        ritual(s_dis + 5, "Fixture Old Enchantment", 10081);
        return e;
    }
    // The two sums of 2d6 a contest draws after the horror-mark number.
    static std::pair<int, int> contestdice(int seed)
    {
        setgamernd(seed);
        // The result is thrown away: the draw just moves the generator past the number the game
        // takes first. Without it both sums would be off.
        rndn(100);
        const int a = drnsum(6, 2);
        const int b = drnsum(6, 2);
        return {a, b};
    }
};

TEST_F(Enchant, AtTheSpellsLevelWithoutExtraGemsTheMightIsOne)
{
    // The computed might is 0, yet the record below holds 1: that is the least a new global
    // enchantment is stored with.
    EXPECT_EQ(enchmight(caster, global(ench_x), 0), 0);
    cast(s_glob, 1);
    const int e = findench(ench_x, -1, -1);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].known, 1);
    EXPECT_EQ(ench[e].enchval, s_glob);
    EXPECT_EQ(ench[e].power, 1000);
    EXPECT_EQ(said(CASTNAT, "The global enchantment was cast successfully. "), 1);
    EXPECT_EQ(said(ENEMY, "A dire portent.\n\n"), 1);
}

TEST_F(Enchant, UnderTheDecreeAMightBelowZeroIsNeverCreated)
{
    enemyench(ench_decree, 4);  // takes 2 from every enemy
    // The caster's might of 0 less the Decree's 2 is -2, so nothing is created.
    cast(global(ench_x), 1);
    EXPECT_EQ(findench(ench_x, -1, -1), -1);
    EXPECT_EQ(said(CASTNAT, "overpowered by the arcane decree"), 1);
    // A rival of the same number changes nothing: the Decree is asked first.
    const int rival = enemyench(ench_x, 1);
    cast(global(ench_x), 1);
    EXPECT_EQ(findench(ench_x, -1, -1), rival);
    // said counts over both casts, so 2 means that the second one was also turned down by the
    // Decree and not by the rival.
    EXPECT_EQ(said(CASTNAT, "overpowered by the arcane decree"), 2);
}

TEST_F(Enchant, ARivalWithAnEqualRollKeepsItsPlace)
{
    int seed = 1;
    std::pair<int, int> d;
    for (; seed < 1000; seed++) {
        d = contestdice(seed);
        // The first sum is the caster's and the second the rival's; it must be larger so that the
        // rival's might comes out at 1 or more.
        if (d.first > d.second) break;
    }
    ASSERT_LT(seed, 1000);
    // With rolls of 8 and 5 the rival gets might 3: the caster has 0 + 8, the rival 3 + 5, and on
    // a tie the old enchantment stays.
    const int rival = enemyench(ench_x, d.first - d.second);  // 0 + a == might + b
    // The search has moved the generator on, so the seed is set again, after the rival is made and
    // just before the cast.
    setgamernd(seed);
    cast(global(ench_x), 1);
    EXPECT_EQ(findench(ench_x, -1, -1), rival);
    EXPECT_EQ(said(CASTNAT, "overpowered by the existing global enchantment"), 1);
}

TEST_F(Enchant, AWeakerRivalIsOverthrownAndHearsOfIt)
{
    int seed = 1;
    std::pair<int, int> d;
    for (; seed < 1000; seed++) {
        d = contestdice(seed);
        // One more than in the test above, since the rival's might is lowered by 1 and must still
        // be at least 1.
        if (d.first > d.second + 1) break;
    }
    ASSERT_LT(seed, 1000);
    // With rolls of 9 and 5 the rival gets might 3, and 0 + 9 beats 3 + 5 by one.
    const int rival = enemyench(ench_x, d.first - d.second - 1);
    setgamernd(seed);
    cast(global(ench_x), 1);
    // The new enchantment may take over the freed record, so number and nation are checked
    // together instead of expecting an empty record.
    EXPECT_EQ(ench[rival].enchnr == ench_x && ench[rival].castnation == ENEMY, false);
    const int e = findench(ench_x, -1, -1);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].castnation, CASTNAT);
    EXPECT_EQ(said(ENEMY, "Your global enchantment was dispelled when another global enchantment was created. "), 1);
    EXPECT_EQ(said(CASTNAT, "overpowered the previously existing Fixture Old Enchantment"), 1);
}

TEST_F(Enchant, AFullWorldWithFewerRecordsThanTheDrawHasNoRival)
{
    gameinfo.globslots = 3;
    // Three records count toward the limit, but only one has might.
    const int a = newench(70, -9, -2, 5);
    const int b = newench(71, -9, -2, 5);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const int strong = enemyench(72, 50);
    for (int seed = 1; seed <= 20; seed++) {
        setgamernd(seed);
        // Each seed casts a different number, 89 to 108, so no cast meets an enchantment of its
        // own number.
        cast(global(ench_x + seed), 1);
    }
    // Two dice give the caster 12 at best, while might 50 with the lowest roll is already 52.
    EXPECT_EQ(ench[strong].enchnr, 72);  // never overthrown by a might of 1
    int made = 0;
    for (int seed = 1; seed <= 20; seed++) made += findench(ench_x + seed, -1, -1) >= 0;
    EXPECT_GT(made, 0);  // every draw past the one record casts freely
}

TEST_F(Enchant, TheKindlyOnesAndTheArmadaStartTheirWords)
{
    cast(global(80), 1);
    int e = findench(80, -1, -1);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].eint[0], 1);
    EXPECT_EQ(ench[e].eint[1], 1);
    EXPECT_EQ(ench[e].eint[2], 1);
    cast(global(43), 1);
    e = findench(43, -1, -1);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].eint[0], -200);
    for (int i = 1; i < 5; i++) EXPECT_EQ(ench[e].eint[i], 1) << i;
}

TEST_F(Enchant, BoundToTheCastersProvinceAndRevealedToAll)
{
    ritual(s_glob, "Fixture Vortex", 10081, {{751, 1}, {761, 1}, {717, 1}});
    spell[s_glob].damage = 87;
    // Cleared first, so that the bit found below must come from the cast.
    land[HOME].knows[ENEMY] = 0;
    cast(s_glob, 1);
    const int e = findench(87, HOME, -1);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].ench18, HOME);
    EXPECT_EQ(land[HOME].knows[ENEMY] & 1, 1);
}

TEST_F(Enchant, AProvinceEnchantmentLastsByItsGems)
{
    // The rows fit two months plus perextra for each gem past the first, or one month each where
    // perextra is 0: 4 gems at 4 give 2 + 3 * 4 = 14, and 3 gems at 0 give 2 + 2 = 4.
    struct row {
        int gems, perextra, turns;
    } rows[] = {{1, 0, 2}, {4, 4, 14}, {3, 0, 4}};
    for (const row &x : rows) {
        // The rows use the same number and province, so an old record left in place could be found
        // instead of the new one.
        for (auto &e : ench) e.enchnr = 0;
        ritual(s_prov, "Fixture Province Ench", 10082, {{709, x.perextra}});
        spell[s_prov].damage = ench_x;
        order(3);
        cast(s_prov, x.gems);
        const int e = findench(ench_x, 3, -1);
        ASSERT_GE(e, 0);
        EXPECT_EQ(ench[e].power, x.turns) << x.gems << " " << x.perextra;
    }
}

TEST_F(Enchant, AShortAndALastingProvinceEnchantment)
{
    ritual(s_prov, "Fixture Short", 10083);
    spell[s_prov].damage = ench_x;
    order(2);
    cast(s_prov, 5);
    ritual(s_prov + 1, "Fixture Lasting", 10084);
    spell[s_prov + 1].damage = ench_x + 1;
    cast(s_prov + 1, 5);
    // Gems do not count for these two effects: 5 gems would give 6 months by the rule of the test
    // above, but here the length is fixed at 1 or 900.
    EXPECT_EQ(ench[findench(ench_x, 2, -1)].power, 1);
    EXPECT_EQ(ench[findench(ench_x + 1, 2, -1)].power, 900);
}

TEST_F(Enchant, AFailedDisenchantmentWeakensByHalfThePower)
{
    ritual(s_dis, "Fixture Disenchant", 10152);
    for (int might : {5, 3}) {
        int seed = 1;
        for (; seed < 1000; seed++) {
            const auto d = contestdice(seed);
            // Keeps a seed where the dispel fails. Here the first sum goes to the enchantment and
            // the second to the dispeller, the other way round from a contest between two global
            // enchantments.
            if (!(might + d.first < 7 + d.second)) break;
        }
        ASSERT_LT(seed, 1000);
        const int e = enemyench(ench_x + might, might);
        com[caster].orderarg[2] = e;
        setgamernd(seed);
        cast(s_dis, 8);  // 7 extra gems at the spell's level: power 7
        EXPECT_EQ(ench[e].enchnr, ench_x + might);
        // Half of power 7 is 3 in whole numbers: 5 - 3 leaves 2, while 3 - 3 would be 0 and is
        // held at 1.
        EXPECT_EQ(ench[e].known, might == 5 ? 2 : 1);
    }
    EXPECT_EQ(said(ENEMY, "Someone tried to dispel the global enchantment but failed, however"), 2);
}

TEST_F(Enchant, ADispelOfAnImmuneEnchantmentHasNoEffect)
{
    ritual(s_dis, "Fixture Dispel", 10030);
    const int e = enemyench(ench_x, 1);
    // The immunity is set on the spell that made the enchantment, not on its record, so enchval
    // has to name that spell.
    setspellattr(ench[e].enchval, static_cast<ukey>(798), 2);
    com[caster].orderarg[2] = e;
    // 99 extra gems against a might of 1, so a lack of power cannot be the reason for the failure.
    cast(s_dis, 100);
    EXPECT_EQ(ench[e].enchnr, ench_x);
    EXPECT_EQ(said(CASTNAT, "The dispel has no effect."), 1);
    com[caster].orderarg[2] = 399;  // a record not in use
    cast(s_dis, 100);
    // Still 1 from the first cast: a dispel aimed at an unused record adds no such line.
    EXPECT_EQ(said(CASTNAT, "The dispel"), 1);
}

TEST_F(Enchant, TheGreatDisruptionSendsEighteenOrNineteen)
{
    ritual(s_dis, "Fixture Disruption", 10157);
    const int minor = newench(ench_x, 3, com[commander(ENEMY, 3)].unr, 5);
    ench[minor].enchval = s_dis;
    clearsendings();
    cast(s_dis, 1);  // no extra gems: never 175 or more
    ASSERT_EQ(highsending, 0);
    EXPECT_EQ(sendings[0].code, 18);
    EXPECT_EQ(sendings[0].lnr, HOME);
    EXPECT_EQ(ench[minor].enchnr, 0);
    EXPECT_EQ(said(CASTNAT, "1 minor enchantments were dispelled."), 1);
    // Emptied so that the second cast's sending also lands at index 0.
    clearsendings();
    cast(s_dis, 225);  // 224 extra gems beat every draw
    ASSERT_EQ(highsending, 0);
    EXPECT_EQ(sendings[0].code, 19);
}

TEST_F(Enchant, MeasuringTellsTheMightWithinTwo)
{
    ritual(s_dis, "Fixture Measure", 10156);
    const int e = enemyench(ench_x, 20);
    com[caster].orderarg[2] = e;
    cast(s_dis, 1);
    const int m = ritualmsg();
    ASSERT_GE(m, 0);
    int about = -1;
    const char *p = std::strstr(msg[m].text, "equals about ");
    // Checked before the scan, which would otherwise read from a null pointer. If no number
    // follows, about stays -1 and fails the lower bound.
    ASSERT_NE(p, nullptr);
    std::sscanf(p, "equals about %d", &about);
    EXPECT_GE(about, 18);
    EXPECT_LE(about, 22);
    // The record keeps the exact might, while the message may be off by up to two.
    EXPECT_EQ(ench[e].ench16, 20);  // a computer caster remembers it
}

TEST_F(Enchant, TheAllSeeingEyesEndAndBlindTheirCaster)
{
    ritual(s_dis, "Fixture Blinding", 10022);
    const int seer = commander(ENEMY, 5);
    // Tied to the seer's unit, which is how the ritual can find whom to blind.
    const int e = newench(15, -1, com[seer].unr, 1000);
    cast(s_dis, 1);
    EXPECT_EQ(ench[e].enchnr, 0);
    EXPECT_EQ(ench[e].castnation, -1);
    // Bit 12 is set on the seer's unit, not on the unit of the commander who cast the ritual.
    EXPECT_NE(unit[com[seer].unr].affl & (uint64_t{1} << 12), 0u);
    EXPECT_EQ(said(ENEMY, "The allseeing eyes are now lost."), 1);
}

}  // namespace
