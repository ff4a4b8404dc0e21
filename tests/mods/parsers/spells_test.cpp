// The spell commands of a mod.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/tables/spell.h"
#include "world/tables/spellfind.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/spellkeys.h"
#include "tests/mods/parsers/keyspots.h"
#include "tests/mods/parsers/modrun.h"
#include "world/nations/nation.h"

namespace {

// The row of the end mark, so the shipped spells are 1 to 199. It lies far below 1500, where new
// spells start.
constexpr int shippedend = 200;

void shippedspells()
{
    resetspells();
    for (int s = 1; s < shippedend; s++) {
        // Clearing comes first, as it would wipe the name and values set after it.
        clearspell(s);
        setspellname(s, "Spell " + std::to_string(s));
        // Both values depend on the row, so a copy shows which spell it came from: row 7 has level
        // 7 and school 7.
        spell[s].reslevel = static_cast<int16_t>(s % 10);
        spell[s].school = static_cast<int16_t>(s % 8);
    }
    setspellend(shippedend);
    // Spell 7 is the one that gets copied: two paths with different levels and an attribute, so
    // that each can be followed into the copy.
    spell[7].path[0] = 2;
    spell[7].path[1] = 3;
    spell[7].pathlevel[0] = 1;
    spell[7].pathlevel[1] = 2;
    setspellattr(7, 711, 5, 1);
}

// Besides the spells each test gets a nation table with one named nation, for the commands that
// give a nation by name.
class ModSpells : public ::testing::Test {
protected:
    void SetUp() override
    {
        restoremoddata();
        std::memset(nation.data(), 0, sizeof nation);
        std::snprintf(nation[13].name, sizeof nation[13].name, "Northmarch");
        nation[13].rowstate = 1;
        // Closes the nation table; the rows between 13 and 20 stay zero.
        nation[20].rowstate = NATROW_END;
        shippedspells();
        // Kept after both tables are laid, so a restore brings back these rows and not the ones of
        // an earlier test.
        keepbuiltintables();
    }
    void TearDown() override { restoremoddata(); }
};

// A key of 0 ends the list unless the array is full. Repeated keys are kept in their order.
std::vector<std::pair<int, int64_t>> attrs(int s)
{
    std::vector<std::pair<int, int64_t>> v;
    for (int i = 0; i < spellattrcap && spell[s].attrkey[i]; i++) v.push_back({spell[s].attrkey[i], spell[s].attrval[i]});
    return v;
}

TEST_F(ModSpells, FixtureModCopiesAndChangesANewSpell)
{
    // Row 0 is no spell of its own, and no command in the mod may write to it.
    const spellrec zero = spell[0];
    runmod(parsemodspells, fixturetext("spells.zqm"));
    EXPECT_EQ(std::memcmp(&zero, &spell[0], sizeof zero), 0);
    const spellrec &s = spell[1500];
    // The new row carries the name of the spell it was copied from, so the copy takes over the
    // name too.
    EXPECT_STREQ(s.name, "Spell 7");
    EXPECT_EQ(s.path[0], 2);
    // Spell 7 had path 3 at level 2 here. The mod takes the second path away, and the level goes
    // with it, while the first path stays as copied.
    EXPECT_EQ(s.path[1], -1);
    EXPECT_EQ(s.pathlevel[1], 0);
    // The attribute {711, 5} came with the copy and the mod's own follow it, with key 278 once for
    // each of two nations.
    EXPECT_EQ(attrs(1500), (std::vector<std::pair<int, int64_t>>{{711, 5}, {718, 379}, {278, 12}, {278, 13}}));
    EXPECT_EQ(s.reslevel, 253);
    EXPECT_EQ(s.school, 7 % 8);
    EXPECT_EQ(s.fatigue, 32000);
    EXPECT_EQ(s.prec, -20);
    EXPECT_EQ(s.nbr, 1);
    EXPECT_EQ(s.flightspr[0], 12);
    EXPECT_EQ(s.flightspr[1], 1);
    EXPECT_EQ(s.explspr[0], 30);
    EXPECT_EQ(s.explspr[1], 9);
    EXPECT_EQ(s.sound, 249);
    // The value does not fit in 32 bits, so both the reading and the field have to be 64 bits
    // wide.
    EXPECT_EQ(s.damage, 5000000000LL);
    // The end mark moves from row 200 to the last row and its old row becomes free, so that the
    // table reaches past 1500.
    EXPECT_EQ(spell[MAXSPELLS - 1].reslevel, spellres_end);
    EXPECT_EQ(spell[shippedend].reslevel, spellres_free);
}

TEST_F(ModSpells, NewSpellAfterClearAllStillStartsAtFifteenHundred)
{
    // The command frees the rows from 150 on and leaves 1 to 149 as they are. A new spell still
    // goes to 1500, not to the first free row.
    runmod(parsemodspells, "#clearallspells\n#newspell\n#name \"Fresh\"\n#end\n");
    EXPECT_STREQ(spell[1500].name, "Fresh");
    EXPECT_EQ(spell[150].reslevel, spellres_free);
    EXPECT_STREQ(spell[149].name, "Spell 149");
    // Row 1500 is taken, so the next new spell would get 1501; the freed rows below are not
    // offered.
    EXPECT_EQ(freespellnbr(), 1501);
    // Rows 150..1499 are free, reached only by number.
    runmod(parsemodspells, "#selectspell 160\n#name \"By number\"\n#end\n");
    EXPECT_STREQ(spell[160].name, "By number");
}

// A spell the mod gives no look of its own flies and bursts as the
// fireball, silently: a new one, and a shipped one cleared.
TEST_F(ModSpells, ASpellWithoutLooksFliesAndBurstsAsTheFireball)
{
    const struct {
        const char *mod;
        int row;
    } cases[] = {{"#newspell\n#name \"Plain\"\n#end\n", 1500},
                 {"#selectspell 7\n#clear\n#name \"Cleared\"\n#end\n", 7}};
    for (const auto &c : cases) {
        // A sound is put in beforehand, so that the 0 checked below has to come from the commands
        // and not from an empty row.
        spell[c.row].sound = 12;
        runmod(parsemodspells, c.mod);
        const spellrec &r = spell[c.row];
        EXPECT_EQ(r.flightspr[0], 10073) << c.mod;
        EXPECT_EQ(r.flightspr[1], 0) << c.mod;
        EXPECT_EQ(r.explspr[0], 10113) << c.mod;
        EXPECT_EQ(r.explspr[1], 0) << c.mod;
        EXPECT_EQ(r.sound, 0) << c.mod;
        EXPECT_EQ(r.range, 5025) << c.mod;
    }
}

TEST_F(ModSpells, RestoreGivesTheShippedTableBack)
{
    std::vector<char> before(reinterpret_cast<char *>(spell), reinterpret_cast<char *>(spell) + sizeof spell);
    runmod(parsemodspells, fixturetext("spells.zqm"));
    // The second run clears rows the first mod left alone, so the one restore has to bring back
    // more than the new spell.
    runmod(parsemodspells, "#clearallspells\n");
    restoremoddata();
    EXPECT_EQ(std::memcmp(before.data(), spell, sizeof spell), 0);
}

using ModSpellsDeath = ModSpells;

TEST_F(ModSpellsDeath, FatalCommands)
{
    struct row {
        const char *mod, *msg;
    };
    // A spell has to be closed: the text that stops after #name is refused at its end. Row 0
    // cannot be copied, and a sample path that climbs out with ".." is refused.
    const row rows[] = {
        {"#selectspell \"Nope\"\n", "name2spell: no spell called Nope!!"},
        {"#selectspell 8000\n", "bad selectspell \\[8000\\]"},
        {"#newspell\n#name \"x\"\n", "no #end for modded spell"},
        {"#newspell\n#name \"\"\n#end\n", "#name, empty spell name"},
        {"#newspell\n#copyspell 0\n#end\n", "bad copyspell \\[0\\]"},
        {"#newspell\n#nextspell 9000\n#end\n", "bad nextspell \\[9000\\]"},
        {"#newspell\n#descr\n#end\n", "bad descr for spell"},
        {"#newspell\n#details\n#end\n", "bad details for spell"},
        {"#newspell\n#restricted \"Nowhere\"\n#end\n", "bad #restricted for spell \\(restricted \"Nowhere\"\\)"},
        {"#newspell\n#sample \"../boom.wav\"\n#end\n", "#sample '../boom.wav', not a relative path"},
        {"#newspell\n#selectitem 3\n", "You must end modding the spell before using a #new"},
        {"#newspell\n#farsumcom \"Nobody\"\n#end\n", "Bad #farsumcom command, no monster called 'Nobody'"},
    };
    // Each row runs in a child process and starts again from the shipped spells.
    for (const row &r : rows) EXPECT_EXIT(runmod(parsemodspells, r.mod), ::testing::ExitedWithCode(1), r.msg) << r.mod;
}

TEST(SpellKeys, TableRowsAsTheCommandsList)
{
    ASSERT_EQ(NSPELLKEYS, 40);
    // Where both limits are equal just one value is possible: 1 for sethome, 500 for reqnoplant.
    // The monster keys go down to -100000, so negative numbers are allowed there.
    expectkeyspots(spellkeys, {
        {"sethome", 733, 1, 1, 0},        {"reqnoplant", 719, 500, 500, 0}, {"onlyfriendlydst", 738, 0, 1, 0},
        {"ainocast", 742, 0, 1, 0},       {"dispimmune", 798, 0, 2, 0},     {"aibadlvl", 735, 0, 10, 0},
        {"maxbounces", 617, 0, 100, 0},   {"strikesound", 721, 0, 249, 0},  {"casttime", 787, 1, 1000, 0},
        {"godpathspell", 750, -1, 7, 0},  {"aispellmod", 743, -100, 1000, 0}, {"nextingeo", 724, 0, 2147483647, 0},
        {"farsumcom", 790, -100000, 19999, 1}, {"notmnr", 744, -100000, 19999, 11},
        {"notfornation", 279, -1, 499, 16}, {"onlyatsite", 711, 0, 3999, 4},
    });
}

}  // namespace
