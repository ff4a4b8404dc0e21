// The pretender-template commands of a mod.
#include <gtest/gtest.h>

#include <string>

#include "world/tables/spell.h"
#include "mods/parsers/parsers.h"
#include "world/tables/aitemplate.h"
#include "world/nations/bless.h"
#include "tests/mods/parsers/modrun.h"

namespace {

// Each test starts from restored mod data and a small spell table made by hand, so the numbers
// expected below can be worked out from the names in the mod text. TearDown restores again because
// the commands change global tables.
class ModTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        restoremoddata();
        resetblesses();
        resetspells();
        // Spell s is named "Spell s" and gets research level 1 for 1 to 29, so a lookup of "Spell
        // 7" must give 7. The end at 30 bounds the table for such searches.
        for (int s = 1; s < 30; s++) {
            clearspell(s);
            setspellname(s, "Spell " + std::to_string(s));
            spell[s].reslevel = 1;
        }
        setspellend(30);
    }
    void TearDown() override { restoremoddata(); }
    std::string blessname(int b) { return bless[static_cast<size_t>(b)].name; }
};

TEST_F(ModTemplates, FixtureModFillsEachListFromItsFirstSlot)
{
    std::string mod = fixturetext("templates.zqm");
    for (int k = 1; k <= 3; k++) {
        const std::string tag = "BLESS" + std::to_string(k);
        // The fixture text holds the tags BLESS1 to BLESS3, filled here with the current names of
        // those blessings. If a tag is missing, find gives npos and replace throws
        // std::out_of_range.
        mod.replace(mod.find(tag), tag.size(), blessname(k));
    }
    // haitemplate is the index of the last used row, not a count, so it must be read before the
    // run to know where the new rows begin.
    const int first = haitemplate + 1;
    runmod(parseaitemplates, mod);
    ASSERT_EQ(haitemplate, first + 1);
    const aitemplaterec &t = aitemplate[first];
    EXPECT_EQ(t.nation, 12);
    EXPECT_EQ(t.form, -1);  // a number is no monster name
    EXPECT_EQ(t.prison, 2);
    EXPECT_EQ(t.magic[8], 5);
    EXPECT_EQ(t.magic[0], 10);
    EXPECT_EQ(t.domstr, 10);
    EXPECT_EQ(t.scale[5], -5);
    EXPECT_EQ(t.bless[0], 1);
    EXPECT_EQ(t.bless[1], 2);
    EXPECT_EQ(t.bless[2], 3);
    EXPECT_EQ(t.bless[3], 0);
    EXPECT_EQ(t.researchgoal[0], 7);
    EXPECT_EQ(t.researchgoal[1], 8);
    EXPECT_EQ(t.researchgoal[2], 0);
    EXPECT_EQ(t.favrit[0], 9);
    EXPECT_EQ(t.favritschool[0], 255);  // no research condition
    EXPECT_EQ(t.favritlevel[0], 4);
    EXPECT_EQ(t.favrit[1], 10);
    EXPECT_EQ(t.favritschool[1], 6);
    EXPECT_EQ(aitemplate[first + 1].nation, 40);
    EXPECT_EQ(aitemplate[first + 1].bless[0], 0);
}

TEST_F(ModTemplates, FullListsAndAFullTableDropTheRest)
{
    std::string mod = "#newtemplate 5\n";
    // One line more than each list holds: 41 blessings for 40 slots, 21 spells for 20. With k at
    // 39 the name is that of blessing 40, which must land in the last slot.
    for (int k = 0; k < 41; k++) mod += "#bless \"" + blessname(1 + k % 50) + "\"\n";
    for (int k = 0; k < 21; k++) mod += "#researchgoal \"Spell " + std::to_string(1 + k) + "\"\n";
    for (int k = 0; k < 21; k++) mod += "#favrit 1 1 \"Spell " + std::to_string(1 + k) + "\"\n";
    mod += "#end\n";
    const int first = haitemplate + 1;
    runmod(parseaitemplates, mod);
    const aitemplaterec &t = aitemplate[first];
    EXPECT_EQ(t.bless[39], 40);
    EXPECT_EQ(t.researchgoal[19], 20);
    EXPECT_EQ(t.favrit[19], 20);

    std::string many;
    for (int k = 0; k < AITEMPLATES + 1; k++) many += "#newtemplate 7\n#domstr 3\n#end\n";
    runmod(parseaitemplates, many);
    // The surplus templates are dropped without an error, and the index stops at the last row.
    EXPECT_EQ(haitemplate, AITEMPLATES - 1);
    restoremoddata();
    EXPECT_EQ(haitemplate, aitemplatebase);
}

using ModTemplatesDeath = ModTemplates;

TEST_F(ModTemplatesDeath, FatalCommands)
{
    struct row {
        const char *mod, *msg;
    };
    const row rows[] = {
        {"#newtemplate 3\n", "Bad #newtemplate command \\[3\\]"},
        {"#newtemplate\n", "Bad #newtemplate command \\[\\]"},
        {"#newtemplate 6\n#prison\n", "bad prison for new template"},
        {"#newtemplate 6\n#domstr\n", "bad domstr for new template"},
        {"#newtemplate 6\n#scale\n", "bad scale for new template"},
        {"#newtemplate 6\n#magic\n", "bad magic for new template"},
        {"#newtemplate 6\n#favrit\n", "bad favrit"},
        {"#newtemplate 6\n#newtemplate 7\n", "You must end modding the template before using a #new"},
    };
    // EXPECT_EXIT runs the parser in a child process, so its exit neither ends the test nor
    // changes the tables here.
    for (const row &r : rows) EXPECT_EXIT(runmod(parseaitemplates, r.mod), ::testing::ExitedWithCode(1), r.msg) << r.mod;
}

}  // namespace
