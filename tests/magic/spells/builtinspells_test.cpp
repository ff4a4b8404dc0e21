// The built-in spell table as the game ships it: battle spells in every
// school and level, the spells the rules look up by name with the role the
// rules expect of them, the creatures the summons name, and damage and
// fatigue that grow sensibly with the research level.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "mods/core/builtindata.h"
#include "world/tables/monster.h"

namespace {

class BuiltinSpells : public ::testing::Test {
protected:
    // From empty tables, as at program start: other suites leave fixture rows.
    static void SetUpTestSuite()
    {
        resetspells();
        resetmonsters();
        loadbuiltindata();
    }
    static void TearDownTestSuite()
    {
        resetspells();
        resetmonsters();
    }
};

constexpr int ritualeffects = 10000;

bool battlespell(int s)
{
    const spellrec &r = spell[s];
    return r.reslevel < spellres_free && r.effect > 0 && r.effect < ritualeffects && r.name[0];
}

// Effects whose damage value is hit points.
bool damageeffect(int eff)
{
    for (int e : {2, 24, 25, 32, 33, 36, 73, 96, 103, 104, 107, 109, 124})
        if (e == eff) return true;
    return false;
}

// A value of 1000 and more grows with the caster's path level; this is what
// a caster of just the required level gets.
int64_t atlevel(int64_t v, int level)
{
    while (v >= 1000) v = v - 1000 + level;
    return v;
}

bool hasflag(const spellrec &r, int bit) { return (r.sflags >> bit) & 1; }

TEST_F(BuiltinSpells, EverySchoolAndLevelHasBattleSpells)
{
    int count[7][10] = {};
    int perpath[9] = {};
    for (int s = 1; s < MAXSPELLS && !isspellend(s); s++) {
        if (!battlespell(s) || spell[s].path[0] < 0) continue;
        const spellrec &r = spell[s];
        if (r.school >= 0 && r.school <= 6 && r.reslevel <= 9) count[r.school][r.reslevel]++;
        if (r.path[0] <= 8 && r.school >= 0 && r.school <= 6) perpath[r.path[0]]++;
    }
    for (int school = 0; school <= 6; school++)
        for (int level = 0; level <= 9; level++)
            EXPECT_GE(count[school][level], 1) << "school " << school << " level " << level;
    // A mage of any path has real choices, not one spell per path.
    for (int path = 0; path <= 8; path++) EXPECT_GE(perpath[path], 12) << "path " << path;
}

TEST_F(BuiltinSpells, EveryPathsFirstSpellIsAnEarlyBattleSpell)
{
    // Every nation knows the first spell of each path from the start; the
    // battle AI never casts the rows below 150.
    for (int path = 0; path <= 8; path++) {
        int first = -1;
        for (int s = 1; s < MAXSPELLS && !isspellend(s) && first < 0; s++)
            if (spell[s].reslevel < spellres_free && spell[s].path[0] == path && spell[s].pathlevel[0] >= 1)
                first = s;
        SCOPED_TRACE(path);
        ASSERT_GE(first, 150);
        EXPECT_TRUE(battlespell(first));
        EXPECT_EQ(spell[first].reslevel, 0);
        EXPECT_EQ(spell[first].pathlevel[0], 1);
    }
}

enum role {
    bolt,      // strikes one square with damage
    area,      // strikes an area with an effect
    touch,     // range 1
    self,      // cast on the caster's own square
    summon,    // brings a creature
    bfench,    // a battlefield enchantment
    curse,     // an effect a strong will resists
    buff,      // a benefit on the caster's side
    any,       // exists, any battle role
    ritual,    // cast at home
};

struct namedrow {
    const char *name;
    role want;
};

// The spells the rules look up by name: the enchantment finder, the battle
// AI, battle starts, communions, items and the independent mages' books.
constexpr namedrow named[] = {
    {"Heat from Hell", bfench}, {"Darkness", bfench}, {"Vafur Flames", bfench}, {"Foul Vapors", bfench},
    {"Storm", bfench}, {"Communion Master", self}, {"Communion Slave", self}, {"Sabbath Master", self},
    {"Sabbath Slave", self}, {"Fire Cloud", area}, {"Soul Slay", curse}, {"Living Fire", summon},
    {"Iron Warriors", buff}, {"Blood Rain", area}, {"Enslave Mind", curse}, {"Thunder Strike", area},
    {"Gifts from Heaven", area}, {"Battle Fortune", buff}, {"Weapons of Sharpness", buff},
    {"Rigor Mortis", area}, {"Returning", self}, {"Mind Burn", curse}, {"Horror Mark", curse},
    {"Blink", self}, {"Body Ethereal", self}, {"Paralyze", curse}, {"Lightning Bolt", bolt},
    {"Shocking Grasp", touch}, {"Resist Lightning", buff}, {"Mistform", self}, {"Charge Body", self},
    {"Wind Guide", buff}, {"Orb Lightning", area}, {"Shock Wave", area}, {"Animate Skeleton", summon},
    {"Dust to Dust", area}, {"Hand of Dust", touch}, {"Raise Skeletons", summon}, {"Agony", area},
    {"Pain Transfer", self}, {"Summon Imp", summon}, {"Cold Resistance", buff}, {"Breath of Winter", self},
    {"Desiccation", area}, {"Resist Fire", buff}, {"Quickness", self}, {"Cold Blast", area},
    {"Fire Resistance", buff}, {"Fire Darts", bolt}, {"Burning Hands", area}, {"Fire Fend", buff},
    {"Flame Bolt", bolt}, {"Holy Pyre", area}, {"Fireball", area}, {"Cold Bolt", bolt},
    {"Summon Water Power", self}, {"Sailors' Death", area}, {"Water Strike", bolt}, {"Water Shield", self},
    {"Water Ward", buff}, {"Barkskin", self}, {"Heal", buff}, {"Strength of Giants", self}, {"Sleep", curse},
    {"Stellar Cascades", area}, {"Magic Duel", any}, {"Poison Touch", touch}, {"Sleep Cloud", curse},
    {"Poison Cloud", area}, {"Maggots", curse}, {"Resist Poison", buff}, {"Hand of Death", touch},
    {"Wither Bones", area}, {"Drain Life", bolt}, {"Soul Vortex", area}, {"Disintegrate", curse},
    {"Resist Magic", any}, {"Ironskin", self}, {"Curse", curse}, {"Raise Dead", summon},
    {"Ghost Grip", area}, {"Terror", area}, {"Cloud of Death", area}, {"Undead Horde", summon},
    {"Bane Fire", area}, {"Wind of Death", area}, {"Decay", curse}, {"Combustion", bolt},
    {"Stoneskin", self}, {"Leprosy", curse}, {"Panic", area}, {"Fire Blast", area}, {"Fire blast", area},
    {"Geyser", area}, {"Earth Meld", area}, {"Numbness", area}, {"Mass Protection", buff},
    {"Astral Shield", self}, {"Nether Bolt", bolt}, {"Magma Bolts", bolt}, {"Eagle Eyes", buff},
    {"Earth Grip", area}, {"Fire Shield", any}, {"Phantasmal Army", summon}, {"False Horror", summon},
    {"Phantasmal Warrior", summon}, {"Ghost Wolves", summon}, {"Mirror Image", self},
    {"Mists of Deception", bfench}, {"Blindness", curse}, {"Petrify", curse}, {"Tangle Vines", area},
    {"Blood Boil", area}, {"Summon Water Elemental", summon}, {"Summon Lesser Water Elemental", summon},
    {"Immolation", area}, {"Luck", buff}, {"Earthquake", area}, {"Fists of Iron", bolt},
    {"Shark Attack", summon}, {"Strength of Gaia", self}, {"Summon Earthpower", self}, {"Wild Growth", summon},
    {"Charm", curse}, {"Howl", summon}, {"Regeneration", buff}, {"Mass Regeneration", buff},
    {"Earth Might", buff}, {"False Fetters", area}, {"Phoenix Pyre", self}, {"Astral Fires", area},
    {"Vine Arrow", bolt}, {"Haste", buff}, {"Growing Fury", buff}, {"Phoenix Power", self}, {"Flare", area},
    {"Bonds of Fire", curse}, {"Ice Shield", self}, {"Slime", area}, {"Personal Luck", self},
    {"Star Fires", area}, {"Legions of Steel", buff}, {"Personal Regeneration", self}, {"Weakness", area},
    {"Leeching Touch", touch}, {"Scrying", ritual}, {"Pale Riders", ritual}, {"Claws of Kokytos", ritual},
    {"Horror Seed", ritual},
};

void expectrole(int s, role want)
{
    const spellrec &r = spell[s];
    switch (want) {
    case bolt:
        EXPECT_TRUE(damageeffect(r.effect) || r.effect == 66) << r.effect;
        EXPECT_EQ(r.aoe, 0);
        EXPECT_GT(r.range, 1);
        break;
    case area:
        EXPECT_TRUE(r.aoe >= 1) << "an area spell has an area";
        EXPECT_NE(r.effect, 81);
        break;
    case touch:
        EXPECT_EQ(r.range, 1);
        break;
    case self:
        EXPECT_EQ(r.range, 0);
        EXPECT_EQ(r.aoe, 0);
        break;
    case summon:
        EXPECT_TRUE(r.effect == 1 || r.effect == 21 || r.effect == 43) << r.effect;
        break;
    case bfench:
        EXPECT_EQ(r.effect, spelleff_battleench);
        EXPECT_EQ(ench2spell(static_cast<int>(r.damage)), s) << "the enchantment leads back to the spell";
        break;
    case curse:
        EXPECT_TRUE(hasflag(r, 12) || hasflag(r, 24) || hasflag(r, 44)) << "a strong will resists it";
        EXPECT_TRUE(r.range > 0 || r.aoe >= 660) << "aimed at the foe, or at the whole field";
        break;
    case buff:
        EXPECT_TRUE(r.effect == 10 || r.effect == 13) << r.effect;
        EXPECT_TRUE(hasflag(r, 22)) << "only the caster's own side";
        break;
    case any:
        EXPECT_TRUE(battlespell(s));
        break;
    case ritual:
        EXPECT_GE(r.effect, ritualeffects);
        EXPECT_EQ(r.school, -1) << "no nation researches it yet";
        break;
    }
    if (want != ritual) {
        EXPECT_TRUE(battlespell(s));
    }
}

TEST_F(BuiltinSpells, SpellsTheRulesNameExistWithTheirRoles)
{
    for (const namedrow &n : named) {
        SCOPED_TRACE(n.name);
        const int s = spellname2nbr(n.name);
        EXPECT_GT(s, 0) << "missing";
        if (s > 0) expectrole(s, n.want);
    }
    // No spell shares a name with another: a look-up by name finds one row.
    for (int s = 1; s < MAXSPELLS && !isspellend(s); s++)
        if (spell[s].reslevel < spellres_free) {
            EXPECT_EQ(spellname2nbr(spell[s].name), s) << spell[s].name;
        }
}

TEST_F(BuiltinSpells, RowsFoundByNumberAndTheHiddenYardstick)
{
    struct row {
        int nr;
        const char *name;
    };
    for (const row &r : {row{659, "Fireball"}, row{1183, "Pale Riders"}, row{1442, "Claws of Kokytos"},
                         row{1443, "Horror Seed"}, row{57, "Scrying"}})
        EXPECT_EQ(spellname2nbr(r.name), r.nr) << r.name;
    // The scrying spell is the one the scrying enchantment records.
    EXPECT_EQ(ench2spell(36), 57);
    // The battle AI weighs cold protection with a hidden cold area spell.
    const int yard = spellname2nbr("area10 cold dmg3");
    ASSERT_GT(yard, 0);
    EXPECT_LT(yard, 150);
    EXPECT_EQ(spell[yard].aoe, 10);
    EXPECT_EQ(spell[yard].damage, 3);
    EXPECT_EQ(spell[yard].effect, 2);
    EXPECT_TRUE(hasflag(spell[yard], 9));
    EXPECT_EQ(spell[yard].school, -1);
    EXPECT_LT(spell[yard].path[0], 0);
    // Rows 6 and 31 give two battlefield enchantments their look.
    for (int s : {6, 31}) {
        EXPECT_NE(spell[s].reslevel, spellres_free) << s;
        EXPECT_EQ(spell[s].school, -1) << s;
    }
}

TEST_F(BuiltinSpells, EverySummonNamesACreature)
{
    int summons = 0;
    for (int s = 1; s < MAXSPELLS && !isspellend(s); s++) {
        const spellrec &r = spell[s];
        if (!battlespell(s) || (r.effect != 1 && r.effect != 21 && r.effect != 43)) continue;
        summons++;
        SCOPED_TRACE(r.name);
        if (r.damage < 0) {
            // Summon codes that draw from a group: the long dead, the soulless
            // of the fallen, ghosts, lions, scorpions. Code -1 brings nothing.
            bool known = false;
            for (int64_t c : {-2, -3, -4, -18, -19, -23}) known = known || r.damage == c;
            EXPECT_TRUE(known) << r.damage;
            continue;
        }
        ASSERT_LT(r.damage, monendrow());
        const monrec &m = monster[r.damage];
        EXPECT_TRUE(m.name[0] && m.hp > 0) << "row " << r.damage;
    }
    EXPECT_GE(summons, 25);
    // The codes' own rows: 191 the plain long dead, 197 and 198 by name.
    EXPECT_STREQ(monster[191].name, "Longdead");
    EXPECT_STREQ(monster[197].name, "Soulless");
    EXPECT_STREQ(monster[198].name, "Ghoul");
    // The rows the group codes draw from, and the winter kin of the beasts.
    struct group {
        int first, count;
    };
    for (const group &g : {group{191, 6}, group{197, 2}, group{1715, 1}, group{1539, 3}, group{3363, 4},
                           group{2232, 2}, group{408, 6}, group{831, 6}})
        for (int m = g.first; m < g.first + g.count; m++) EXPECT_TRUE(monster[m].name[0] && monster[m].hp > 0) << m;
    for (int m = 192; m <= 196; m++) EXPECT_EQ(std::string(monster[m].name).rfind("Longdead", 0), 0u) << m;
    // The elemental ladders: eight sizes each, growing.
    for (int base : {3714, 3722, 3730, 3738, 3746})
        for (int k = 1; k < 8; k++) {
            EXPECT_NE(std::string(monster[base + k].name).find("Elemental"), std::string::npos) << base + k;
            EXPECT_GT(monster[base + k].hp, monster[base + k - 1].hp) << base + k;
        }
}

// The most damage and fatigue a battle spell of each research level may
// have; a level-0 dart must not outhit a level-9 storm. Touch spells hit
// harder because the caster must walk up to the foe.
struct band {
    int fatmin, fatmax, dmgmax, touchmax;
};
constexpr band bands[10] = {
    {5, 20, 12, 20}, {5, 25, 14, 23}, {8, 30, 16, 26}, {10, 40, 18, 29}, {15, 50, 20, 32},
    {20, 60, 22, 35}, {30, 80, 24, 38}, {40, 120, 26, 41}, {50, 200, 28, 44}, {100, 400, 30, 47},
};
constexpr int slay = 999;  // kills outright: only late, and only against a failed resistance

TEST_F(BuiltinSpells, DamageAndFatigueFitTheLevel)
{
    int checked = 0;
    for (int s = 150; s < MAXSPELLS && !isspellend(s); s++) {
        const spellrec &r = spell[s];
        if (!battlespell(s) || !damageeffect(r.effect) || r.school < 0 || r.school > 7) continue;
        SCOPED_TRACE(r.name);
        ASSERT_LE(r.reslevel, 9);
        const band &b = bands[r.reslevel];
        checked++;
        EXPECT_GE(r.fatigue, b.fatmin);
        EXPECT_LE(r.fatigue, b.fatmax);
        const int64_t d = atlevel(r.damage, r.pathlevel[0]);
        if (d == slay) {
            EXPECT_GE(r.reslevel, 5);
            EXPECT_TRUE(hasflag(r, 12) || hasflag(r, 44));
            continue;
        }
        EXPECT_GE(d, 3);
        EXPECT_LE(d, r.range <= 1 ? b.touchmax : b.dmgmax);
    }
    EXPECT_GE(checked, 60);
}

}  // namespace
