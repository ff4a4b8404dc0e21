// The province-name commands of the built-in data.
#include <gtest/gtest.h>

#include <string>

#include "mods/core/builtindata.h"
#include "mods/parsers/parsers.h"
#include "tests/mods/parsers/modrun.h"
#include "world/provinces/landnamedata.h"

namespace {

// The lists are global and these tests overwrite them, so the built-in data is loaded once before
// the first test and again after each one.
class BuiltinProvnames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadbuiltindata(); }
    void TearDown() override { loadbuiltindata(); }
};

TEST_F(BuiltinProvnames, EachListIsReplacedInOrder)
{
    loadbuiltintext("#provnames 3\n#provname \"Old Wood\"\n#provname \"Briar # Hollow\"\n#end\n"
                    "#provnames 9\n#provname \"Deepdark\"\n#end\n",
                    "provnames");
    // Exactly two names: what the built-in data had in list 3 is dropped, not added to.
    ASSERT_EQ(landnamedatacount(3), 2);
    EXPECT_STREQ(landnamedataword(3, 0), "Old Wood");
    // A '#' inside a name is part of the name, not a command.
    EXPECT_STREQ(landnamedataword(3, 1), "Briar # Hollow");
    // An index equal to the count gives an empty string, so callers need no null check there.
    EXPECT_STREQ(landnamedataword(3, 2), "");
    EXPECT_EQ(landnamedatacount(9), 1);
    // Lists the text does not name keep what they held.
    EXPECT_GT(landnamedatacount(0), 200);
}

TEST_F(BuiltinProvnames, ModsNeverReachTheCommands)
{
    const int before = landnamedatacount(0);
    // Held as a string, since a pointer into the list would show the new name after an overwrite
    // and the comparison would still pass.
    const std::string first = landnamedataword(0, 0);
    // runmod does not raise modbuiltin, so the parser sees this text as a mod's and must leave
    // list 0 alone.
    runmod(parsebuiltinprovnames, "#provnames 0\n#provname \"Usurped\"\n#end\n");
    EXPECT_EQ(landnamedatacount(0), before);
    EXPECT_EQ(first, landnamedataword(0, 0));
}

TEST_F(BuiltinProvnames, BadListsStopWithTheirReason)
{
    // List 9 is accepted above while 10 and -1 are refused. The long name has 37 characters, two
    // over the limit, and "end" is refused because that word closes a list.
    const struct {
        const char *text, *message;
    } rows[] = {
        {"#provnames 10\n#end\n", "Bad #provnames command"},
        {"#provnames -1\n#end\n", "Bad #provnames command"},
        {"#provname \"Stray\"\n", "#provname outside a #provnames list"},
        {"#provnames 1\n#provname\n#end\n", "Bad #provname command, no name"},
        {"#provnames 1\n#provname \"This Name Is Far Too Long For A Field\"\n#end\n", "at most 35 characters"},
        {"#provnames 1\n#provname \"end\"\n#end\n", "closes a list"},
        {"#provnames 1\n#provname \"Open\"\n", "is not ended"},
        {"#provnames 1\n#provnames 2\n#end\n", "You must end province-name list 1"},
    };
    for (const auto &r : rows)
        EXPECT_EXIT(loadbuiltintext(r.text, "bad provnames"), ::testing::ExitedWithCode(1), r.message) << r.text;
}

TEST_F(BuiltinProvnames, AListFillsToItsCapacity)
{
    // The text is left without its #end, so that it can be closed for the first load and then
    // continued with one more name for the second.
    std::string text = "#provnames 5\n";
    for (int i = 0; i < LANDNAMEDATACAP; i++) text += "#provname \"Fen " + std::to_string(i) + "\"\n";
    loadbuiltintext((text + "#end\n").c_str(), "full");
    EXPECT_EQ(landnamedatacount(5), LANDNAMEDATACAP);
    text += "#provname \"One Fen Too Many\"\n#end\n";
    // The limit is written out as 400 in the expected message, so a change of LANDNAMEDATACAP has
    // to be made here too.
    EXPECT_EXIT(loadbuiltintext(text.c_str(), "overfull"), ::testing::ExitedWithCode(1),
                "Too many province names in list 5 \\(400\\)");
}

}  // namespace
