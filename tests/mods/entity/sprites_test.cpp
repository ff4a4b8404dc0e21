// The sprite commands of monsters and items: sprite numbers handed out,
// paths checked, and in text-only mode no image registered.
#include <gtest/gtest.h>

#include "world/tables/item.h"
#include "media/sprreplace.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/core/tableops.h"
#include "world/tables/dscr.h"
#include "mods/parsers/parsers.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "tests/mods/entity/entityfixture.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitattr.h"

namespace {

// Leaves settings.textonly to the tests, since whether images are registered depends on it; a test
// that needs a certain mode must set it before its first parser call. TearDown puts it back to 0.
class EntitySprites : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        shipentitytables();
    }
    void TearDown() override
    {
        clearentitytables();
        settings.textonly = 0;
    }
};

// Three pairs of sprite commands, shared by the text-only test and the one with images so that
// both can expect the same numbers, 301 to 306.
const char monsprites[] =
    "#newmonster 5000\n#name \"Rider\"\n#spr1 \"pics/a.tga\"\n#spr2 \"pics/b.tga\"\n"
    "#xspr1 \"pics/c.tga\"\n#xspr2 \"pics/d.tga\"\n"
    "#unmountedspr1 \"pics/e.tga\"\n#unmountedspr2 \"pics/f.tga\"\n#end\n";

TEST_F(EntitySprites, TextOnlyTakesNumbersAndLoadsNothing)
{
    settings.textonly = 1;
    runparser(parsemodmonsters, monsprites);
    EXPECT_EQ(monster[5000].spr, 301);            // the pair 301, 302
    EXPECT_EQ(lastmonspr, 306);                   // and the pairs 303 and 305
    // The first number of the unmounted pair is kept as an attribute of the monster; the second is
    // always one higher.
    EXPECT_EQ(monattr(5000, static_cast<ukey>(1135)), 305);
    EXPECT_EQ(replspritecount(), 0);
    // Item 1 is an existing row, yet it gets a new number, one above the shipped highest of 41.
    runparser(parsemoditems, "#selectitem 1\n#spr \"pics/sword.tga\"\n#end\n");
    EXPECT_EQ(item[1].spr, 42);
    EXPECT_EQ(replspritecount(), 0);
}

TEST_F(EntitySprites, WithImagesEachCommandRegistersItsSprites)
{
    settings.textonly = 0;
    runparser(parsemodmonsters, monsprites, "mods/riders");
    // The stored path is the folder given to runparser joined with the path in the command.
    // Monster sprites are looked up under 33 and item sprites under 2.
    const struct {
        int nr;
        const char *path;
    } want[] = {
        {301, "mods/riders/pics/a.tga"}, {302, "mods/riders/pics/b.tga"}, {303, "mods/riders/pics/c.tga"},
        {304, "mods/riders/pics/d.tga"}, {305, "mods/riders/pics/e.tga"}, {306, "mods/riders/pics/f.tga"},
    };
    for (const auto &w : want) {
        ASSERT_NE(replacedsprite(33, w.nr), nullptr) << w.nr;
        EXPECT_STREQ(replacedsprite(33, w.nr), w.path) << w.nr;
    }
    runparser(parsemoditems, "#selectitem 1\n#spr \"pics/sword.tga\"\n#end\n", "mods/riders");
    ASSERT_NE(replacedsprite(2, 42), nullptr);
    EXPECT_STREQ(replacedsprite(2, 42), "mods/riders/pics/sword.tga");
    restoremoddata();
    EXPECT_EQ(replacedsprite(33, 301), nullptr);
    EXPECT_EQ(replacedsprite(2, 42), nullptr);
}

// Two mods number their item sprites one after the other; after the
// restore the numbers start again from the shipped highest one.
TEST_F(EntitySprites, ItemSpritesAcrossModsAndRestore)
{
    settings.textonly = 1;
    runparser(parsemoditems, "#newitem\n#name \"A\"\n#spr \"a.tga\"\n#end\n");
    runparser(parsemoditems, "#newitem\n#name \"B\"\n#spr \"b.tga\"\n#end\n");
    EXPECT_EQ(item[500].spr, 42);
    EXPECT_EQ(item[501].spr, 43);
    // itemsprmax follows the highest number handed out, so the restore has to bring it back
    // together with lastitemspr.
    EXPECT_EQ(itemsprmax, 43);
    restoremoddata();
    EXPECT_EQ(lastitemspr, 41);
    EXPECT_EQ(itemsprmax, 41);
    // The restore also freed the item rows, so the search for a free row finds 500 again.
    runparser(parsemoditems, "#newitem\n#name \"C\"\n#spr \"c.tga\"\n#end\n");
    EXPECT_EQ(item[500].spr, 42);
}

// Built-in data loads no image even with graphics.
TEST_F(EntitySprites, BuiltInDataLoadsNoImage)
{
    // Graphics must be on here: in text-only mode the count would be 0 for any source and the
    // check would prove nothing.
    settings.textonly = 0;
    modsource src;
    const char text[] = "#selectmonster 3\n#spr1 \"pics/a.tga\"\n#end\n";
    modloadtext(text, sizeof text - 1, "builtin", src);
    // The mark has to be in place before the parser runs, which is why the source is loaded,
    // parsed and released by hand here.
    src.builtin = 1;
    parsemodmonsters(src);
    modrelease(src);
    EXPECT_EQ(replspritecount(), 0);
}

}  // namespace

namespace {

// copystats brings the source's description under the single-colon key;
// a descr of the copy itself stores under the double-colon key.
TEST_F(EntitySprites, CopystatsCarriesTheDescription)
{
    setdescr(":mon3", "Three arms, all busy.");
    keepbuiltintables();
    runparser(parsemodmonsters, "#newmonster 5000\n#copystats 3\n#end\n");
    const int at = finddscr(nullptr, "mon5000");
    // A failed lookup gives a negative number, so the test must stop here before using it as an
    // index into dscrtab.
    ASSERT_GT(at, 0);
    EXPECT_STREQ(dscrtab[at], "Three arms, all busy.");
    runparser(parsemodmonsters, "#selectmonster 5000\n#descr \"Its own words\"\n#end\n");
    const int own = finddscr(nullptr, ":mon5000");
    ASSERT_GT(own, 0);
    EXPECT_STREQ(dscrtab[own], "Its own words");
    restoremoddata();
    EXPECT_LT(finddscr(nullptr, "mon5000"), 0);
}

}  // namespace
