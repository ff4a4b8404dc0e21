// The epithet commands of the built-in data.
#include <gtest/gtest.h>

#include <string>

#include "mods/core/builtindata.h"
#include "mods/parsers/parsers.h"
#include "tests/mods/parsers/modrun.h"
#include "world/nations/epithet.h"

namespace {

// Loading built-in text changes the global epithet table, so setepitets() runs after each test to
// set the table up again for the next one.
class BuiltinEpithets : public ::testing::Test {
protected:
    void TearDown() override { setepitets(); }
};

TEST_F(BuiltinEpithets, DataReplacesTheTableRowByRow)
{
    // Behind the quoted text come pairs of requirement and value: row 0 reads as 1005 with 3, then
    // 4 with 7. The last row gives six pairs, the most a row takes.
    loadbuiltintext("#clearepithets\n"
                    "#addepithet \"# of the Long Night\" 1005 3 4 7\n"
                    "#addepithet \"the Voice of &\" 17 1\n"
                    "#addepithet \"the Plain\"\n"
                    "#addepithet \"!! Own Shadow\" 2 0 1000 1 1001 1 1002 1 1003 1 2105 2\n",
                    "epithets");
    ASSERT_EQ(epitetcount(), 4);
    EXPECT_STREQ(epitet[0].text, "# of the Long Night");
    EXPECT_EQ(epitet[0].kind[0], 1005);
    EXPECT_EQ(epitet[0].value[0], 3);
    EXPECT_EQ(epitet[0].kind[1], 4);
    EXPECT_EQ(epitet[0].value[1], 7);
    // A zero kind ends a row's requirements, here after two pairs.
    EXPECT_EQ(epitet[0].kind[2], 0);
    // The placeholder of the team leader's god survives the text cleaning.
    EXPECT_STREQ(epitet[1].text, "the Voice of $");
    EXPECT_EQ(epitet[2].kind[0], 0);
    EXPECT_EQ(epitet[3].kind[5], 2105);
    EXPECT_EQ(epitet[3].value[5], 2);
    EXPECT_STREQ(epitet[4].text, "end");
    EXPECT_EQ(epitetimp(0), 3);
}

TEST_F(BuiltinEpithets, ModsNeverReachTheCommands)
{
    const int before = epitetcount();
    // Copied into a string, because a pointer into the table would follow a change and compare
    // equal to itself.
    const std::string first = epitet[0].text;
    runmod(parsebuiltinepithets, "#clearepithets\n#addepithet \"the Usurper\"\n");
    EXPECT_EQ(epitetcount(), before);
    EXPECT_EQ(first, epitet[0].text);
}

TEST_F(BuiltinEpithets, TableFillsToItsEndRow)
{
    std::string text = "#clearepithets\n";
    // The last of the EPITETCAP rows belongs to the end row, so 999 epithets fit, numbered 0 to
    // 998.
    for (int i = 0; i < EPITETCAP - 1; i++) text += "#addepithet \"the " + std::to_string(i) + "th\"\n";
    loadbuiltintext(text.c_str(), "full");
    EXPECT_EQ(epitetcount(), EPITETCAP - 1);
    EXPECT_STREQ(epitet[EPITETCAP - 2].text, "the 998th");
    EXPECT_STREQ(epitet[EPITETCAP - 1].text, "end");
    // The text still opens with #clearepithets, so this load starts from an empty table and stops
    // at its thousandth #addepithet.
    text += "#addepithet \"one too many\"\n";
    EXPECT_EXIT(loadbuiltintext(text.c_str(), "overfull"), ::testing::ExitedWithCode(1), "Too many epithets \\(999\\)");
}

TEST_F(BuiltinEpithets, BadRowsStopTheDataWithTheirMessage)
{
    struct row {
        const char *text;
        const char *msg;
    };
    // Each message is matched as a regular expression anywhere in the error output, so a part of
    // it is enough. The last row gives seven pairs, one over the limit.
    const row rows[] = {
        {"#addepithet 1 2\n", "Bad #addepithet command, no text"},
        {"#addepithet \"the Lost\n", "Bad #addepithet command, unended text"},
        {"#addepithet \"the Lost\" 1\n", "a requirement without its value"},
        {"#addepithet \"the Lost\" 1 two\n", "not a number"},
        {"#addepithet \"the Lost\" 8 1\n", "unknown requirement 8"},
        {"#addepithet \"the Lost\" 2006 1\n", "unknown requirement 2006"},
        {"#addepithet \"the Lost\" 1 40000\n", "value out of range"},
        {"#addepithet \"the Lost\" 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n", "more than 6 requirements"},
    };
    for (const row &r : rows)
        EXPECT_EXIT(loadbuiltintext(r.text, "bad"), ::testing::ExitedWithCode(1), r.msg) << r.text;
}

}  // namespace
