// Each entity parser over its fixture mod: the rows it changes, dumped and
// compared with the expected dump beside the mod; and the restore that
// gives the shipped tables back after all of them ran.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "media/sprreplace.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/parsers/parsers.h"
#include "world/tables/dscr.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "tests/mods/entity/entityfixture.h"
#include "world/nations/names.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

namespace {

class FixtureMods : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        settings.textonly = 1;
        shipentitytables();
    }
    void TearDown() override
    {
        clearentitytables();
        settings.textonly = 0;
    }
};

// Compares with the expected dump; a mismatch leaves the actual dump in the
// working folder for review.
void expectdump(const std::string &name, const std::string &got)
{
    const std::string want = parserfixture(name);
    if (got != want) std::ofstream(name + ".actual") << got;
    ASSERT_FALSE(want.empty()) << "missing fixture " << name;
    EXPECT_EQ(got, want) << name;
}

TEST_F(FixtureMods, WeaponsMatchTheirDump)
{
    runparser(parsemodweapons, parserfixture("weapons.zqm"));
    expectdump("weapons.dump", dumpweapons({7, 15, 600, 601, 602, 603, 604, 605, 800, 3999}));
}

TEST_F(FixtureMods, ArmorsMatchTheirDump)
{
    runparser(parsemodarmors, parserfixture("armors.zqm"));
    expectdump("armors.dump", dumparmors({2, 250, 293, 300, 301, 302, 400, 1999}));
}

TEST_F(FixtureMods, MonstersMatchTheirDump)
{
    runparser(parsemodmonsters, parserfixture("monsters.zqm"));
    expectdump("monsters.dump", dumpmonsters({1, 2, 3, 4, 6, 7, 12, 5000, 5001, 5002}));
    // The '#' inside the description began a command of its own.
    EXPECT_EQ(monster[5001].mr, 15);
    EXPECT_GT(finddscr(nullptr, ":mon5001"), 0);
}

TEST_F(FixtureMods, ItemsMatchTheirDump)
{
    runparser(parsemoditems, parserfixture("items.zqm"));
    expectdump("items.dump", dumpitems({0, 1, 2, 500, 501, 502, 1999}));
    EXPECT_EQ(item[501].mainlevel, 3);  // from inside the description
}

// Every byte of what the parsers change, as one blob per table.
struct snapshot {
    std::vector<char> bytes;
    void add(const void *p, size_t n)
    {
        const char *c = static_cast<const char *>(p);
        bytes.insert(bytes.end(), c, c + n);
    }
};

snapshot takesnapshot()
{
    snapshot s;
    s.add(weapon, sizeof weapon);
    s.add(armor, sizeof armor);
    s.add(monster, sizeof monster);
    s.add(monpathlist, sizeof monpathlist);
    s.add(item, sizeof item);
    s.add(fixedname, sizeof fixedname);
    s.add(&lastmonspr, sizeof lastmonspr);
    s.add(&lastitemspr, sizeof lastitemspr);
    return s;
}

TEST_F(FixtureMods, RestoreGivesTheShippedBytesBack)
{
    const snapshot before = takesnapshot();
    const int descrs = finddscr(nullptr, ":mon5001");
    const int last = lastmonster;
    // Twice, as switching mods runs them again after a restore.
    for (int round = 0; round < 2; round++) {
        runparser(parsemodweapons, parserfixture("weapons.zqm"));
        runparser(parsemodarmors, parserfixture("armors.zqm"));
        runparser(parsemodmonsters, parserfixture("monsters.zqm"));
        runparser(parsemoditems, parserfixture("items.zqm"));
        EXPECT_NE(takesnapshot().bytes, before.bytes);
        restoremoddata();
        const snapshot after = takesnapshot();
        ASSERT_EQ(after.bytes.size(), before.bytes.size());
        EXPECT_EQ(std::memcmp(after.bytes.data(), before.bytes.data(), before.bytes.size()), 0) << "round " << round;
        EXPECT_EQ(finddscr(nullptr, ":mon5001"), descrs);
        EXPECT_EQ(lastmonster, last) << "walks over monster types end at the shipped rows again";
    }
}

}  // namespace
