// Description commands of monsters and items: a mod's texts land behind the
// built-in ones, each under its own key, whatever the texts say.
#include <gtest/gtest.h>

#include <string>

#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/parsers/parsers.h"
#include "runtime/exit.h"
#include "world/tables/dscr.h"
#include "tests/mods/entity/entityfixture.h"

namespace {

class EntityDescr : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        shipentitytables();
    }
    void TearDown() override { clearentitytables(); }
};

std::string descrof(const char *key)
{
    const int at = finddscr(nullptr, key);
    return at > 0 && dscrtab[at] ? dscrtab[at] : "(none)";
}

// Texts that read like keys or like the table's end are only texts: they
// neither take another row's description nor end the table.
TEST_F(EntityDescr, TextsThatLookLikeKeysStayTexts)
{
    runparser(parsemodmonsters,
              "#selectmonster 1\n#descr \"::mon2\"\n#end\n"
              "#selectmonster 3\n#descr \":end\"\n#end\n"
              "#selectmonster 2\n#descr \"Second.\"\n#end\n"
              "#selectmonster 4\n#descr \"Fourth.\"\n#end\n"
              "#selectmonster 1\n#descr \"::mon2\"\n#end\n");
    runparser(parsemoditems, "#selectitem 1\n#descr \"::mon4\"\n#end\n#selectitem 2\n#descr \":end\"\n#end\n");
    EXPECT_EQ(descrof("mon1"), "::mon2");
    EXPECT_EQ(descrof("mon2"), "Second.");
    EXPECT_EQ(descrof("mon3"), ":end");
    EXPECT_EQ(descrof("mon4"), "Fourth.");
    EXPECT_EQ(descrof("item1"), "::mon4");
    EXPECT_EQ(descrof("item2"), ":end");
    // A later mod's text for the same key replaces the text and nothing else.
    runparser(parsemodmonsters, "#selectmonster 2\n#descr \"Second, again.\"\n#end\n");
    EXPECT_EQ(descrof("mon2"), "Second, again.");
    EXPECT_EQ(descrof("mon1"), "::mon2");
    EXPECT_EQ(descrof("mon4"), "Fourth.");
    restoremoddata();
    EXPECT_EQ(descrof("mon2"), "(none)");
}

}  // namespace
