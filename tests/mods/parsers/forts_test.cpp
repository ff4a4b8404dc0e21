// The fort commands of the game's own data and the fort and blessing
// descriptions: what they write, what a broken data text says, and that a
// mod using them changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mods/core/builtindata.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/parsers/parsers.h"
#include "world/nations/bless.h"
#include "world/tables/dscr.h"
#include "runtime/exit.h"
#include "tests/mods/parsers/modrun.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"

namespace {

// Runs the fort commands over a text read as built-in data.
void runbuiltin(const std::string &text)
{
    // The flag is up only while the parser runs. ModsNeverReachThem calls the same parser with it
    // down and expects no change, so a flag left up here would spoil that test.
    modbuiltin = 1;
    runmod(parsebuiltinforts, text);
    modbuiltin = 0;
}

// A key that is not found and an entry that is null both give "", so no string is built from a
// null pointer and a missing description shows up as a plain mismatch.
std::string dscrof(const char *key)
{
    const int i = finddscr(nullptr, key);
    return i >= 0 && dscrtab[i] ? dscrtab[i] : "";
}

// Each test starts from the built-in forts and puts them back afterwards, since the commands write
// straight into the global fort and description tables.
class FortCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        setbuiltinforts();
    }
    void TearDown() override
    {
        modbuiltin = 0;
        setbuiltinforts();
        // Fort and blessing texts live in the description table, not in the fort rows. Without
        // this, "fort Mud Ring" would outlast its test and ModsNeverReachThem would find it.
        resetdscrs();
    }
};

// Row 1 sets a value with nearly every command and has a description over two lines. Row 3 skips
// row 2, takes a negative #recbonus and uses the two flag commands that have no value.
const char *const twoforts =
    "#newfort 1\n#name \"Mud Ring\"\n#spr 4\n#size 1\n#buildtime 2\n#cost 120\n#compoints 2\n"
    "#recbonus 10\n#admin 5\n#walldef 40\n#supplies 90\n#guardfactor 15\n#upgrade 3\n#terrain 6\n"
    "#descr \"Earth piled\nin a ring.\"\n#end\n"
    "#newfort 3\n#name \"Ice Tooth\"\n#size 3\n#cost 700\n#recbonus -20\n#climate\n#battlebonus\n#end\n"
    "#blessdescr 3 \"Flames part around the blessed.\"\n";

TEST_F(FortCommands, DataTextWritesRowsAndDescriptions)
{
    // This goes through the loader of built-in text, so the test does not raise modbuiltin itself
    // as runbuiltin does.
    loadbuiltintext(twoforts, "fort fixture");
    const fortrec &a = fort[1];
    EXPECT_STREQ(fortname(1), "Mud Ring");
    // The values stand in the order of the commands in row 1 of the text, and got must list the
    // fields in that same order. #size lands in fval1 and #supplies in supplystore.
    const int want[] = {4, 1, 2, 120, 2, 10, 5, 40, 90, 15, 3};
    const int got[] = {a.spr,    a.fval1,       a.buildtime,   a.cost,  a.compoints, a.recbonus,
                       a.admin,  a.walldef,     a.supplystore, a.guardfactor, a.upgrade};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; i++) EXPECT_EQ(got[i], want[i]) << "field " << i;
    // The number of #terrain goes into the flags as a bit mask: 6 is bits 2 and 4.
    EXPECT_EQ(a.fortflags, 6u);
    // Row 3 has no #terrain, so exactly the two bits of its flag commands may be set.
    EXPECT_EQ(fort[3].fortflags, fortf_climate | fortf_battlebonus);
    EXPECT_EQ(fort[3].recbonus, -20);
    EXPECT_EQ(fort[3].fval1, 3);
    // Row 2 was never written: an empty row between, the end right behind
    // the last one.
    EXPECT_STREQ(fortname(2), "");
    EXPECT_STREQ(fortname(4), "end");
    EXPECT_STREQ(fortname(5), "");
    // The key is "fort " and the fort's name, which is why a #descr ahead of the #name is refused
    // in BrokenDataTextsStop.
    EXPECT_EQ(dscrof("fort Mud Ring"), "Earth piled\nin a ring.");
    EXPECT_EQ(dscrof(("bless " + std::string(bless[3].name)).c_str()), "Flames part around the blessed.");
}

// A term's description is found by the term's name, its text over lines.
TEST_F(FortCommands, TermDescriptionsAreFoundByTheirNames)
{
    // The second command has several blanks between its two strings, and the #blessdescr at the
    // end shows that reading goes on at the right place after a text over two lines.
    runbuiltin("#termdescr \"Province Defence\" \"Guards of the\nprovince.\"\n"
               "#termdescr \"Quiet\"   \"Nothing stirs.\"\n#blessdescr 3 \"Flames part.\"\n");
    EXPECT_EQ(dscrof("Province Defence"), "Guards of the\nprovince.");
    EXPECT_EQ(dscrof("province defence"), "Guards of the\nprovince.") << "case is ignored";
    EXPECT_EQ(dscrof("Quiet"), "Nothing stirs.");
    EXPECT_EQ(dscrof(("bless " + std::string(bless[3].name)).c_str()), "Flames part.") << "the next command is read";
}

TEST_F(FortCommands, ARowIsEmptiedBeforeItIsWritten)
{
    // The second block gives nothing but a name, so a cost of 300 or a battlebonus bit still there
    // would come from the first block.
    runbuiltin("#newfort 2\n#name \"First\"\n#cost 300\n#battlebonus\n#end\n"
               "#newfort 2\n#name \"Second\"\n#end\n");
    EXPECT_STREQ(fort[2].name, "Second");
    EXPECT_EQ(fort[2].cost, 0);
    EXPECT_EQ(fort[2].fortflags, 0u);
    // A name longer than the table holds is cut, never spilled.
    runbuiltin("#newfort 2\n#name \"" + std::string(60, 'W') + "\"\n#end\n");
    // Of the 60 letters 35 are kept, which leaves room for the closing zero.
    EXPECT_EQ(std::strlen(fort[2].name), 35u);
}

TEST_F(FortCommands, BrokenDataTextsStop)
{
    // The rows below hold bare pointers, so this string needs a name of its own to live until the
    // loop is done.
    const std::string longterm = "#termdescr \"" + std::string(300, 'k') + "\" \"x\"\n";
    // msg is a regular expression looked for in the error output, hence the escaped brackets. The
    // text is also printed when a row fails.
    struct row {
        const char *text, *msg;
    } rows[] = {
        {"#newfort 49\n#name \"A\"\n#end\n", "Bad #newfort command \\[49\\]"},
        {"#newfort -1\n#end\n", "Bad #newfort command"},
        {"#newfort\n#end\n", "Bad #newfort command"},
        {"#newfort 2\n#name \"A\"\n", "no #end for fort 2"},
        {"#newfort 2\n#cost 50\n#end\n", "fort 2 has no #name"},
        {"#newfort 2\n#name \"\"\n#end\n", "#name, empty fort name"},
        {"#newfort 2\n#name \"A\"\n#cost 9999\n#end\n", "bad #cost for fort 2 \\[9999\\]"},
        {"#newfort 2\n#name \"A\"\n#size 4\n#end\n", "bad #size for fort 2"},
        {"#newfort 2\n#name \"A\"\n#upgrade 49\n#end\n", "bad #upgrade for fort 2"},
        {"#newfort 2\n#name \"A\"\n#terrain 524288\n#end\n", "bad #terrain for fort 2"},
        {"#newfort 2\n#name \"A\"\n#cost\n#end\n", "bad #cost for fort 2"},
        {"#newfort 2\n#descr \"x\"\n#end\n", "#descr before the #name of fort 2"},
        {"#newfort 2\n#name \"A\"\n#descr \"never closed\n#end\n", "bad #descr for fort"},
        {"#newfort 2\n#name \"A\"\n#newfort 3\n", "You must end the fort"},
        {"#newfort 2\n#name \"A\"\n#selectmonster 3\n", "You must end the fort"},
        {"#blessdescr 120 \"x\"\n", "Bad #blessdescr command \\[120"},
        {"#blessdescr \"x\"\n", "Bad #blessdescr command"},
        {"#blessdescr 4\n", "bad #descr for blessing"},
        {"#termdescr\n", "Bad #termdescr command"},
        {"#termdescr \"\" \"x\"\n", "Bad #termdescr command"},
        {"#termdescr \"never closed\n", "Bad #termdescr command"},
        {longterm.c_str(), "Bad #termdescr command"},
        {"#termdescr \"Alone\"\n", "bad #descr for term"},
        {"#newfort 2\n#name \"A\"\n#termdescr \"B\" \"x\"\n", "You must end the fort"},
    };
    // Each text runs in a child process that must end with exit code 1. What it wrote before
    // stopping is lost with the child, so the rows do not affect one another.
    for (const row &r : rows) EXPECT_EXIT(runbuiltin(r.text), ::testing::ExitedWithCode(1), r.msg) << r.text;
}

TEST_F(FortCommands, ModsNeverReachThem)
{
    // Taken before the mod is read, to be compared with the tables after all parsers have run.
    const uint32_t tables = modtablechecksum();
    // A copy by value; a reference would follow a change to row 0 and the comparison below would
    // pass regardless.
    const fortrec before = fort[0];
    const std::string mod = std::string(twoforts) + "#newfort 0\n#name \"Mine\"\n#end\n";
    // A mod goes through every parser the way the executor runs it: the
    // fort commands are words no parser knows, passed over without a word.
    modsource src;
    modloadtext(mod.data(), static_cast<int>(mod.size()), "forts.zqm", src);
    runallparsers(src);
    // The fort parser is also called by hand with modbuiltin down, so the refusal has to come from
    // the parser itself and not just from its absence in a list.
    parsebuiltinforts(src);
    modrelease(src);
    EXPECT_STREQ(fortname(0), "Unfortified Province");
    EXPECT_EQ(fort[0].compoints, before.compoints);
    // The built-in table has row 0 as its only fort, so the end name stays in row 1, where the mod
    // tried to write "Mud Ring".
    EXPECT_STREQ(fortname(1), "end");
    EXPECT_EQ(finddscr(nullptr, "fort Mud Ring"), -1);
    EXPECT_EQ(modtablechecksum(), tables);
    // TearDown resets only forts and descriptions, so whatever else runallparsers touched is put
    // back here.
    restoremoddata();
}

}  // namespace
