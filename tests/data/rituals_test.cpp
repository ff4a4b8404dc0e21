// The game's own rituals: the enchantments they make, the battle spells the
// remote attacks strike with, their gem costs by level, and every ritual
// cast once by a caster of its level.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <set>
#include <string>

#include "units/create.h"
#include "events/evtlookup.h"
#include "host/rituals/farkill.h"
#include "mods/core/builtindata.h"
#include "tests/data/builtinritual.h"
#include "tests/host/rituals/ritfix.h"
#include "world/magic/enchquery.h"

namespace {

bool isritual(int s) { return spell[s].effect >= 10000 && spell[s].reslevel != spellres_free; }

int spellnamed(const std::string &name)
{
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++)
        if (name == spell[s].name) return s;
    return -1;
}

struct BuiltinRituals : ritfix::BuiltinRitual {};

TEST_F(BuiltinRituals, EnchantmentSpellsMakeTheNumbersTheRulesReadAndRemoteAttacksHaveTheirTwins)
{
    std::set<int> made;
    int rituals = 0;
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++) {
        if (!isritual(s)) continue;
        rituals++;
        const spellrec &r = spell[s];
        if (r.effect >= 10081 && r.effect <= 10084) made.insert(int(int32_t(r.damage)));
        if (r.effect == 10091) {
            const int twin = spellnamed(std::string("farkill: ") + r.name);
            ASSERT_GT(twin, 0) << r.name;
            EXPECT_LT(spell[twin].effect, 10000) << r.name;
            EXPECT_LT(std::strlen(spell[twin].name), 36u) << r.name;
        }
    }
    EXPECT_GE(rituals, 100);
    // The world enchantments, the domes, the scrying and the province
    // enchantments the rules act on.
    for (int n : {10,  14,  15,  16,  18,  19,  20,  24,  26,  28,  29,  30,  36,  37,  41,  42,  43,  44,  49,
                  50,  52,  53,  56,  57,  59,  60,  61,  62,  64,  66,  67,  68,  75,  79,  80,  87,  89,  90,
                  93,  99,  100, 101, 106, 111, 114, 116, 118, 119, 120, 121, 123, 124, 125, 126, 130, 131,
                  132, 133, 134, 135, 136, 137, 138})
        EXPECT_TRUE(made.count(n)) << "no spell makes enchantment " << n;
    EXPECT_GT(spellnamed("Ordeal by Fire"), 0);
    EXPECT_EQ(spell[spellnamed("Ordeal by Fire")].damage, 131);
    // The rituals the rules name.
    for (const char *name : {"Lichcraft", "Mind Hunt", "Vengeance of the Dead", "Augury"}) EXPECT_GT(spellnamed(name), 0) << name;
    EXPECT_EQ(spell[spellnamed("Mind Hunt")].effect, 10057);
    EXPECT_EQ(spell[spellnamed("Vengeance of the Dead")].effect, 10053);
    EXPECT_EQ(spell[spellnamed("Augury")].effect, 10048);
    // The Blood Vortex keeps its home province; the hurricanes of the gale
    // gate have their event row.
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++) {
        if (!isritual(s) || spell[s].effect != 10081) continue;
        if (spell[s].damage == 87) {
            EXPECT_EQ(spellattr(s, ukey(717)), 1);
        }
        if (spell[s].damage == 49) {
            EXPECT_GT(eventbyid(7), 0);
        }
    }
}

TEST_F(BuiltinRituals, GemCostsGrowWithLevelWithinSaneBands)
{
    int last = -1;
    for (int level = 0; level <= 9; level++) {
        int lo = 1 << 30, hi = 0, n = 0;
        for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++) {
            if (!isritual(s) || spell[s].school < 0 || spell[s].school > 6 || spell[s].reslevel != level) continue;
            const int gems = spell[s].fatigue / 100;
            lo = std::min(lo, gems);
            hi = std::max(hi, gems);
            n++;
            EXPECT_GE(gems, level + 3) << spell[s].name;
            EXPECT_LE(gems, 12 * level + 20) << spell[s].name;
        }
        if (n == 0) continue;
        EXPECT_GE(hi, last) << "level " << level;
        last = hi;
    }
}

// Each ritual once, cast by a mage strong in every path at an enemy
// province with a commander and soldiers in it.
TEST_F(BuiltinRituals, EveryRitualCastsWithoutAStop)
{
    std::vector<int> all;
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++)
        if (isritual(s) && spell[s].school >= 0 && spell[s].school <= 6) all.push_back(s);
    ASSERT_GE(all.size(), 100u);
    for (int s : all) {
        SetUp();
        for (int p = 0; p < NPATHS; p++) com[caster].path[p] = 9;
        // Each nation's god stands at home: the announcements of world
        // enchantments name them.
        kingdom[ritfix::CASTNAT].god = commander(ritfix::CASTNAT, ritfix::HOME);
        kingdom[ritfix::ENEMY].god = commander(ritfix::ENEMY, 3);
        const int victim = commander(ritfix::ENEMY, 2);
        for (int i = 0; i < 5; i++) newunitd(ritfix::mon_soldier, ritfix::ENEMY, 2);
        (void)victim;
        landmap[2].terrain |= uint64_t{1} << 5;  // a forest, for the rituals that need one
        order(2);
        const int before = highestunit;
        cast(s, spell[s].fatigue / 100);
        EXPECT_GE(ritualmsg(), 0) << spell[s].name;
        const int e = spell[s].effect;
        if (e == 10081) {
            EXPECT_GE(findench(int(spell[s].damage), -1, -1) >= 0 ||
                          findench(int(spell[s].damage), ritfix::HOME, -1) >= 0,
                      true)
                << spell[s].name;
        }
        if (e == 10082 || e == 10083 || e == 10084) {
            EXPECT_GE(findench(int(spell[s].damage), 2, -1), 0) << spell[s].name;
        }
        if (e == 10001 || e == 10021 || e == 10068) {
            EXPECT_GT(highestunit, before) << spell[s].name;
        }
        if (e == 10091) {
            EXPECT_GE(countfarkill(2), 1) << spell[s].name;
        }
    }
}

}  // namespace
