// The magic services the world rules read: enchantments in force by
// number, target and caster, the spells behind them, monster paths and the
// item table's rows.
#include <gtest/gtest.h>

#include "world/magic/enchquery.h"
#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "world/tables/spell.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int spl_frost = 1200, spl_gloom = 1201;
// Enchantment numbers no spell of the game's data lays: a suite before may
// have read it.
constexpr int en_frost = 9061, en_gloom = 9062, en_other = 9099;

class MagicData : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        mkspell(spl_frost, 10081, en_frost, {{ukey::spell762, 2}});
        mkspell(spl_gloom, 81, en_gloom, {{ukey::spell762, 3}, {ukey::spell766, -1}});
        for (int n : {3, 4, 5}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = int16_t(n);
        }
        kingdom[4].nationnr = 3;  // 4 is on 3's team
    }
    struct kv {
        ukey key;
        int64_t value;
    };
    void mkspell(int snr, int effect, int dmg, std::initializer_list<kv> attrs)
    {
        clearspell(snr);
        setspellname(snr, "Fixture spell");
        spell[snr].reslevel = 3;
        spell[snr].effect = effect;
        spell[snr].damage = dmg;
        for (kv a : attrs) setspellattr(snr, a.key, a.value);
    }
    int lay(int enchnr, int target, int nation)
    {
        int i = highestench + 1;
        ench[i] = enchrec{};
        ench[i].enchnr = int16_t(enchnr);
        ench[i].target = int16_t(target);
        ench[i].castnation = int16_t(nation);
        ench[i].known = target == -1 ? 1 : 0;
        ench[i].enchval = int16_t(ench2spell(enchnr));
        highestench = i;
        return i;
    }
};

TEST_F(MagicData, FindingEnchantments)
{
    int w = lay(en_frost, -1, 3);
    int p = lay(en_frost, 9, 5);
    int s = lay(en_gloom, -2, 4);
    struct row {
        const char *name;
        int enchnr, target, nation, expected;
    } rows[] = {
        {"world-wide, any caster", en_frost, -1, -1, w},
        {"on a province", en_frost, 9, -1, p},
        {"on a province, by its caster", en_frost, 9, 5, p},
        {"on a province, by another", en_frost, 9, 3, -1},
        {"any enchantment on the special target", -1, -2, -1, s},
        {"not cast", 99, -1, -1, -1},
        {"not on that province", en_gloom, 9, -1, -1},
    };
    for (const row &r : rows) EXPECT_EQ(findench(r.enchnr, r.target, r.nation), r.expected) << r.name;

    ench[w].enchnr = 0;  // ended
    EXPECT_EQ(findench(en_frost, -1, -1), -1);
    EXPECT_EQ(findench_ally(en_gloom, -2, 3), s) << "cast by a team mate";
    EXPECT_EQ(findench_ally(en_gloom, -2, 5), -1);
}

TEST_F(MagicData, OneCasterOrNone)
{
    lay(en_frost, 9, 3);
    int second = lay(en_frost, 9, 3);
    EXPECT_EQ(enchcaster(en_frost, 9, -1), 0);
    EXPECT_EQ(enchcaster(en_frost, 10, -1), -1);
    lay(en_frost, 9, 5);
    EXPECT_EQ(enchcaster(en_frost, 9, -1), -1) << "two nations";
    EXPECT_EQ(enchcaster(en_frost, 9, 3), 0);
    (void)second;
}

TEST_F(MagicData, SpellValuesOfEnchantments)
{
    EXPECT_EQ(ench2spell(en_frost), spl_frost);
    EXPECT_EQ(ench2spell(en_gloom), spl_gloom);
    EXPECT_EQ(ench2spell(0), 0);
    // A row rewritten in place is noticed, remembered or not.
    spell[spl_frost].damage = en_other;
    EXPECT_EQ(ench2spell(en_frost), 0);
    EXPECT_EQ(ench2spell(en_other), spl_frost);
    spell[spl_frost].damage = en_frost;
    EXPECT_EQ(ench2spell(en_frost), spl_frost);
    EXPECT_EQ(spellattr(spl_gloom, ukey::spell766), -1);
    EXPECT_EQ(spellattr(spl_gloom, ukey::spell767), 0);
    EXPECT_EQ(spellattr(-1, ukey::spell762), 0);

    lay(en_frost, 9, 3);
    lay(en_gloom, 9, 5);
    lay(en_frost, 9, 4);
    EXPECT_EQ(sumench(-1, 9, -1, ukey::spell762, 0), 2 + 3 + 2);
    EXPECT_EQ(sumench(-1, 9, -1, ukey::spell762, 1), 3);
    EXPECT_EQ(sumench(en_frost, 9, 3, ukey::spell762, 0), 2);
    EXPECT_EQ(sumench(-1, 10, -1, ukey::spell762, 0), 0);
}

// A spell holds 15 attribute pairs: a sixteenth key is refused, while a key
// it holds is still changed in place.
TEST_F(MagicData, SpellAttributeListHoldsFifteenPairs)
{
    constexpr int snr = 7990;
    clearspell(snr);
    for (int i = 0; i < 15; i++)
        ASSERT_EQ(setspellattr(snr, static_cast<ukey>(600 + i), i + 1), 1) << i;
    EXPECT_EQ(setspellattr(snr, static_cast<ukey>(700), 1), 0) << "a sixteenth pair";
    EXPECT_EQ(spellattr(snr, static_cast<ukey>(700)), 0);
    EXPECT_EQ(setspellattr(snr, static_cast<ukey>(614), 99), 1);
    EXPECT_EQ(spellattr(snr, static_cast<ukey>(614)), 99);
    clearspell(snr);
}

TEST_F(MagicData, MonsterPathLevels)
{
    resetmonpaths();
    addmonpath(40, 0, 2);     // Fire 2
    addmonpath(40, 9, 1);     // Holy 1
    addmonpath(40, 51, 1);    // a random elemental path
    addmonpath(40, 128 + (1 << 4) + (1 << 5), 150);  // a mask with 150 %
    addmonpath(40, 128 + 1, 60);
    addmonpath(41, 3, 4);
    struct row {
        int mnr, code, expected;
    } rows[] = {
        {40, 0, 2}, {40, 9, 1}, {40, 3, 0}, {41, 3, 4},
        {40, 53, 2 + 1 + 2},      // 150 + 60 = 210 % gives 2 more
        {40, 55, 2 + 1 + 1 + 2},  // with Holy
        {40, 57, 210},
        {41, 53, 4}, {42, 55, 0}, {-1, 0, 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(monpath(r.mnr, r.code), r.expected) << "type " << r.mnr << " code " << r.code;
    resetmonpaths();
}

// The levels of every type from one walk equal what monpath answers type by
// type: a type's first run of rows counts, its first row of the path wins.
TEST_F(MagicData, PathLevelsOfAllTypesMatchTheOneByOneAnswer)
{
    resetmonpaths();
    addmonpath(3, 0, 2);
    addmonpath(3, 9, 1);
    addmonpath(3, 9, 4);   // a second Holy row is never read
    addmonpath(5, 1, 1);
    addmonpath(7, 2, 1);
    addmonpath(8, 9, 3);
    addmonpath(7, 9, 2);   // a second run of type 7: not reached
    addmonpath(9, 9, 0);
    addmonpath(2, 9, 5);   // out of order
    addmonpath(40, 9, 6);  // beyond the types asked about
    addmonpath(11, 128 + 1, 60);
    addmonpath(11, 0, 1);
    constexpr int count = 20;
    for (int code : {9, 0, 53, 55, 57}) {
        int levels[count];
        monpathlevels(code, levels, count);
        for (int m = 0; m < count; m++) {
            resetmonpathcache();
            EXPECT_EQ(levels[m], monpath(m, code)) << "type " << m << " code " << code;
        }
    }
    int holy[count];
    monpathlevels(9, holy, count);
    EXPECT_EQ(holy[3], 1);
    EXPECT_EQ(holy[7], 0);
    EXPECT_EQ(holy[8], 3);
    EXPECT_EQ(holy[2], 5);
    resetmonpaths();
}

TEST_F(MagicData, ItemRowsAndLists)
{
    clearitem(70);
    for (int i = 0; i < itemattrcap; i++) EXPECT_EQ(additemattr(70, ukey::mr, i), 1);
    EXPECT_EQ(additemattr(70, ukey::mr, 99), 0) << "the list is full";
    EXPECT_EQ(setitemattr(70, ukey::mr, 5), 1) << "replacing needs no room";
    EXPECT_EQ(item[70].attr[0].value, 5);
    setitemend(71);
    EXPECT_TRUE(isitemend(71));
    EXPECT_FALSE(isitemend(70));
    setitemname(72, "A name far too long to be kept whole in the row");
    EXPECT_EQ(item[72].name[itemnamelen - 1], 0);
    EXPECT_EXIT(itemrow(MAXITEMS), testing::ExitedWithCode(1), "itemrow: bad inr");
    clearitem(70);
    clearitem(71);
    clearitem(72);
}

}  // namespace
