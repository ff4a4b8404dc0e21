// The summons and boosters of the game's own spells and items: each
// element's summons grow alike with research, each summon of its own name
// brings its own creature, magic weapons differ with the level of the item,
// and every path has an item that boosts it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/tables/spellfind.h"
#include "tests/data/builtin.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/unitattr.h"

namespace {

constexpr int summoneffect = 1;

class GameSummons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

int summoned(const char *name)
{
    const int s = name2spell(name);
    EXPECT_GT(s, 0) << name;
    if (s <= 0) return 0;
    EXPECT_EQ(spell[s].effect, summoneffect) << name;
    return static_cast<int>(spell[s].damage);
}

int reslevel(const char *name) { return spell[name2spell(name)].reslevel; }

// The creature of a summon grows with the research it needs, the same way
// for every element: what one element gives at a level, another gives at
// about that level too.
TEST_F(GameSummons, ElementalLaddersGrowAlikeWithResearch)
{
    struct step {
        const char *spell;
        int minhp, maxhp;  // hit points of the creature
    };
    const step steps[] = {
        {"Summon Lesser Fire Elemental", 20, 30},  {"Summon Lesser Air Elemental", 20, 30},
        {"Summon Lesser Water Elemental", 20, 30}, {"Summon Lesser Earth Elemental", 20, 30},
        {"Summon Fire Elemental", 50, 60},         {"Summon Air Elemental", 50, 60},
        {"Summon Water Elemental", 50, 60},        {"Summon Earth Elemental", 50, 60},
        {"Summon Ice Elemental", 50, 80},          {"Summon Great Fire Elemental", 70, 110},
        {"Summon Great Air Elemental", 70, 110},   {"Summon Great Water Elemental", 70, 110},
        {"Summon Great Earth Elemental", 70, 110},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(s.spell);
        const int m = summoned(s.spell);
        ASSERT_GT(m, 0);
        EXPECT_GE(monster[m].hp, s.minhp) << monster[m].name;
        EXPECT_LE(monster[m].hp, s.maxhp) << monster[m].name;
    }
    // A later step of one ladder never brings less than an earlier one.
    for (const char *el : {"Fire", "Air", "Water", "Earth"}) {
        const std::string lesser = std::string("Summon Lesser ") + el + " Elemental";
        const std::string plain = std::string("Summon ") + el + " Elemental";
        const std::string great = std::string("Summon Great ") + el + " Elemental";
        EXPECT_LT(reslevel(lesser.c_str()), reslevel(plain.c_str()));
        EXPECT_LT(reslevel(plain.c_str()), reslevel(great.c_str()));
        EXPECT_LT(monster[summoned(lesser.c_str())].hp, monster[summoned(plain.c_str())].hp) << el;
        EXPECT_LT(monster[summoned(plain.c_str())].hp, monster[summoned(great.c_str())].hp) << el;
    }
}

TEST_F(GameSummons, TheFiendLordIsALordOfTheFiends)
{
    const int fiends = summoned("Summon Pit Fiends");
    const int lord = summoned("Summon Fiend Lord");
    ASSERT_GT(fiends, 0);
    ASSERT_GT(lord, 0);
    EXPECT_NE(lord, fiends);
    EXPECT_GT(monster[lord].hp, monster[fiends].hp);
    EXPECT_TRUE(monster[lord].flags & mf_demon);
    // One lord, not a pack.
    EXPECT_EQ(spell[name2spell("Summon Fiend Lord")].nbr, 1);
}

// Two magic weapon items share a weapon row only when they are the same
// kind of thing at the same level; a torch of the first level does not cut
// like a sword of the sun.
TEST_F(GameSummons, MagicWeaponsFitTheirItems)
{
    std::map<int, std::set<int>> levels;  // weapon row -> construction levels
    int weapons = 0;
    for (int i = 1; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++) {
        if (item[i].constlevel == itemlevel_free || item[i].weapon <= 0) continue;
        weapons++;
        levels[item[i].weapon].insert(item[i].constlevel);
    }
    EXPECT_GE(weapons, 25);
    for (const auto &[w, ls] : levels) EXPECT_EQ(ls.size(), 1u) << "weapon row " << w;
    const int torch = item[1].weapon, brand = item[4].weapon, sun = item[101].weapon;
    EXPECT_NE(torch, brand);
    EXPECT_NE(brand, sun);
    EXPECT_LT(weapon[torch].dmg, weapon[brand].dmg);
    EXPECT_LT(weapon[brand].dmg, weapon[sun].dmg);
}

// Every path a mage researches with has an item that boosts it alone.
TEST_F(GameSummons, EveryPathHasABooster)
{
    for (int path = 0; path <= 8; path++) {
        bool found = false;
        for (int i = 1; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
            if (item[i].constlevel != itemlevel_free && itemattr(i, static_cast<ukey>(10 + path)) > 0) found = true;
        EXPECT_TRUE(found) << "path " << path;
    }
}

}  // namespace
