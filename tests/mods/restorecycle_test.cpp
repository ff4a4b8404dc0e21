// Executing and restoring mods: the tables after every mod is disabled are
// byte for byte the built-in ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "world/tables/merctempl.h"
#include "media/sound/samples.h"
#include "mods/core/builtindata.h"
#include "mods/core/modbackup.h"
#include "mods/core/modenable.h"
#include "mods/core/modexec.h"
#include "mods/genconst.h"
#include "mods/modlist.h"
#include "world/nations/bless.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "startup/config.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "tests/runtime/scratchdir.h"
#include "world/nations/names.h"
#include "world/provinces/poptypes.h"
#include "world/tables/worldrecs.h"

namespace {

// List numbers in #selectnametype are 100 above the row in nametype, so 200 fills row 100. The mod
// reaches several separate tables as well as plain constants, so a restore has to undo both kinds.
const char *const modone =
    "#modname \"One\"\n"
    "#selectsound 20\n#smpmode 5\n#end\n"
    "#selectnametype 101\n#addname \"Brand\"\n#end\n"
    "#selectnametype 200\n#addname \"Fresh\"\n#end\n"
    "#selectbless 4\n#name \"Keen Edge\"\n#cost0 3\n#end\n"
    "#poppergold 50\n#deathdeath -30\n"
    "#selectpoptype 12\n#clearrec\n#addrecunit 0\n#defmult1 40\n#end\n"
    "#clearmercs\n#newmerc\n#name \"Grey Company\"\n#end\n";
// This mod overlaps the first in the name of blessing 4 and in poppergold, but leaves cost0 alone.
// The order of the two therefore shows in the first two values, while cost0 stays 3 either way.
const char *const modtwo =
    "#modname \"Two\"\n"
    "#selectbless 4\n#name \"Keener Edge\"\n#end\n"
    "#poppergold 70\n";

// Every test gets its own mods folder on disk with both mods installed but none enabled, and
// starts from executed built-in tables.
struct cyclefixture : ::testing::Test {
    scratchdir d;
    void SetUp() override
    {
        nocrashbox = 1;
        settings.nomods = 0;
        std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
        prefs.workshoppath[0] = 0;
        mkdirs((d / "mods/one").c_str());
        mkdirs((d / "mods/two").c_str());
        d.put("mods/one/one.zqm", modone);
        d.put("mods/two/two.zqm", modtwo);
        clearenabledmods();
        // maybeexecutemods does nothing when the list equals the one last executed. Forgetting
        // that list keeps the outcome of an earlier test from deciding whether the next call runs.
        forgetexecutedmods();
        maybeexecutemods();  // the built-in tables, no copy held
    }
    void TearDown() override
    {
        // The empty list must be executed, not only set, since clearing it leaves the tables as
        // the last mods made them.
        clearenabledmods();
        maybeexecutemods();
        modpath[0] = 0;
    }
};

TEST_F(cyclefixture, DisablingEveryModGivesBackTheBuiltInBytes)
{
    // Two independent measures of the same state: the checksum is kept here, while the snapshot is
    // held by the mod code and compared by modtablesmatch. Both must be taken before a mod is
    // enabled.
    const uint32_t builtin = modtablechecksum();
    modtablesnapshot();
    EXPECT_EQ(modtablesmatch(), 1);
    enablemod("one.zqm", "one");
    enablemod("two.zqm", "two");
    maybeexecutemods();
    EXPECT_NE(modtablechecksum(), builtin);
    EXPECT_EQ(modtablesmatch(), 0);
    EXPECT_STREQ(bless[4].name, "Keener Edge");  // the later mod wins
    // The second mod selects the same blessing without giving a cost, so the value of the first
    // survives: mods add up field by field.
    EXPECT_EQ(bless[4].cost0, 3);
    EXPECT_EQ(poppergold, 70);
    EXPECT_EQ(deathdeath, -30);
    EXPECT_EQ(sound[20].smpmode, 5);
    EXPECT_STREQ(nametype[100][0], "Fresh");
    EXPECT_EQ(poptype[12][0], 0);
    EXPECT_STREQ(merctempl[0].name, "Grey Company");

    const int runs = modexecutions();
    maybeexecutemods();  // same list: nothing runs again
    EXPECT_EQ(modexecutions(), runs);

    clearenabledmods();
    maybeexecutemods();
    EXPECT_EQ(modtablechecksum(), builtin);
    EXPECT_EQ(modtablesmatch(), 1);
    EXPECT_EQ(poppergold, 100);
    EXPECT_EQ(deathdeath, 20);
    // After the restore the tables hold no backup copies, which is how the code tells an untouched
    // table from a modded one.
    for (modtab t : {modtab::bless, modtab::sound, modtab::nametype, modtab::poptype, modtab::merctempl})
        EXPECT_FALSE(modhascopy(t));
}

// Switching a mod that reaches most tables on and off again and again: each
// switch on gives the same tables (names aside: the list holds their
// addresses, which change), each switch off the built-in bytes, and after
// the first round the copies go into the blocks already held.
TEST_F(cyclefixture, RepeatedSwitchesGiveTheSameTablesInTheSameBlocks)
{
    mkdirs((d / "mods/wide").c_str());
    d.put("mods/wide/wide.zqm",
          "#modname \"Wide\"\n"
          "#selectsound 20\n#smpmode 5\n#end\n"
          "#newweapon\n#name \"Round Blade\"\n#end\n"
          "#newarmor\n#name \"Round Mail\"\n#end\n"
          "#newmonster\n#name \"Round Beast\"\n#hp 17\n#end\n"
          "#selectbless 4\n#name \"Keen Edge\"\n#cost0 3\n#end\n"
          "#newsite\n#name \"Round Spring\"\n#end\n"
          "#newnation\n#name \"Roundland\"\n#end\n"
          "#newspell\n#name \"Round Bolt\"\n#end\n"
          "#newitem\n#name \"Round Ring\"\n#end\n"
          "#poppergold 50\n"
          "#selectpoptype 12\n#clearrec\n#addrecunit 0\n#end\n"
          "#newmerc\n#name \"Round Band\"\n#end\n"
          "#newevent\n#rarity 5\n#msg \"Round.\"\n#end\n");
    const uint32_t builtin = modtablechecksum();
    uint32_t withmods = 0;
    // The heap figure is taken at the end of the first round, because that round may still
    // allocate blocks that are kept for later ones.
    long long held = -1;
    for (int round = 0; round < 4; round++) {
        enablemod("wide.zqm", "wide");
        enablemod("one.zqm", "one");
        maybeexecutemods();
        EXPECT_STREQ(nametype[100][0], "Fresh");
        for (int t = 0; t < static_cast<int>(modtab::count); t++) {
            // A table that a mod touched must have a copy to restore from; one not touched may go
            // without. Name lists are left out of this check.
            if (static_cast<modtab>(t) != modtab::nametype) {
                EXPECT_TRUE(modhascopy(static_cast<modtab>(t)) || !modtouched(static_cast<modtab>(t)));
            }
        }
        // Going from two mods to one must also undo the dropped one. Fresh tables with only the
        // wide mod have to result, not a leftover of the previous run.
        clearenabledmods();
        enablemod("wide.zqm", "wide");
        maybeexecutemods();
        if (round == 0) withmods = modtablechecksum();
        EXPECT_EQ(modtablechecksum(), withmods) << "round " << round;
        EXPECT_STREQ(bless[4].name, "Keen Edge");
        EXPECT_EQ(poppergold, 50);
        EXPECT_TRUE(modhascopy(modtab::event));
        clearenabledmods();
        maybeexecutemods();
        EXPECT_EQ(modtablechecksum(), builtin) << "round " << round;
        EXPECT_FALSE(modhascopy(modtab::event));
        if (round == 0) held = heapinuse();
        // Equal use after every later round shows that switching mods does not pile up memory.
        EXPECT_EQ(heapinuse(), held) << "round " << round;
    }
}

TEST_F(cyclefixture, OrderAndFolderChangesExecuteAgain)
{
    enablemod("one.zqm", "one");
    enablemod("two.zqm", "two");
    maybeexecutemods();
    int runs = modexecutions();
    clearenabledmods();
    enablemod("two.zqm", "two");
    enablemod("one.zqm", "one");
    maybeexecutemods();
    // The same two mods in another order count as a different list, so exactly one more execution
    // is expected.
    EXPECT_EQ(modexecutions(), runs + 1);
    // Now the first mod runs last, so its "Keen Edge" and 50 replace "Keener Edge" and 70.
    EXPECT_STREQ(bless[4].name, "Keen Edge");
    EXPECT_EQ(poppergold, 50);

    // The same file name from another folder is another mod.
    mkdirs((d / "mods/three").c_str());
    // This file sets only poppergold. With the second mod before it, the value goes to 70 and then
    // to 33, which shows that the file came from the new folder.
    d.put("mods/three/one.zqm", "#poppergold 33\n");
    runs = modexecutions();
    clearenabledmods();
    enablemod("two.zqm", "two");
    enablemod("one.zqm", "three");
    maybeexecutemods();
    EXPECT_EQ(modexecutions(), runs + 1);
    EXPECT_EQ(poppergold, 33);
}

TEST_F(cyclefixture, TheGameListRoundTrip)
{
    enablemod("one.zqm", "one");
    enablemod("two.zqm", "two");
    // nmods and hem hold the index of the last mod, not a count: -1 means none and 1 means two.
    // Starting at -1 proves that EM2GI writes the value.
    gameinfo.nmods = -1;
    EM2GI();
    EXPECT_EQ(gameinfo.nmods, 1);
    EXPECT_STREQ(gameinfo.modname[1], "two.zqm");
    EXPECT_STREQ(gameinfo.modfolder[1], "two");
    clearenabledmods();
    EnableGameInfoMods();
    EXPECT_EQ(hem, 1);
    EXPECT_STREQ(modname[0], "one.zqm");
    // The enabled list was just made from the game's list, so the comparison must succeed.
    EXPECT_EQ(ConfirmGameInfoMods(), 1);
    // Only the name of entry 0 is emptied and nmods stays 1. The remaining mod moves up to slot 0,
    // so the enabled list has no gap.
    gameinfo.modname[0][0] = 0;  // an empty entry is skipped
    EnableGameInfoMods();
    EXPECT_EQ(hem, 0);
    EXPECT_STREQ(modname[0], "two.zqm");
    disablemod("two.zqm", "two");
    EXPECT_EQ(hem, -1);
    // An index far past the list must stop the program before it is used to read entries. Both
    // readers of the game list make this check.
    gameinfo.nmods = 500;
    EXPECT_EXIT(EnableGameInfoMods(), ::testing::ExitedWithCode(1), "EGIM: bad hghmod");
    EXPECT_EXIT(ConfirmGameInfoMods(), ::testing::ExitedWithCode(1), "CGIM: bad hghmod");
    gameinfo.nmods = -1;
}

TEST_F(cyclefixture, AMissingModStopsWithItsName)
{
    enablemod("gone.zqm", "one");
    EXPECT_EXIT(maybeexecutemods(), ::testing::ExitedWithCode(1), "Mod one/gone.zqm: the mod file is not installed");
    // An empty file is reported in the same way as a missing one. The first failure happened in a
    // child process, so the list still has to be cleared here before the second case.
    d.put("mods/one/one.zqm", "");
    clearenabledmods();
    enablemod("one.zqm", "one");
    EXPECT_EXIT(maybeexecutemods(), ::testing::ExitedWithCode(1), "Mod one/one.zqm: the mod file is not installed");
    clearenabledmods();
}

TEST(BuiltinData, LoadsCleanlyAndSelectsByNumber)
{
    // The program's own data: a broken text would end this test.
    loadbuiltindata();
    const uint32_t before = modtablechecksum();
    EXPECT_FALSE(modhascopy(modtab::bless));
    // A data text of its own: the tables it sets are what a restore gives back.
    loadbuiltintext("#selectnametype 166\n#clear\n#addname \"Datum\"\n#end\n"
                    "#selectbless 7\n#name \"Data Blessing\"\n#end\n", "fixture data");
    // List 166 is row 66, by the offset of 100.
    EXPECT_STREQ(nametype[66][0], "Datum");
    EXPECT_STREQ(bless[7].name, "Data Blessing");
    // Tables set by a data text count as built-in, so loading one leaves no mod copy behind.
    EXPECT_FALSE(modhascopy(modtab::nametype));
    const uint32_t withdata = modtablechecksum();
    EXPECT_NE(withdata, before);
    restoremoddata();
    // The restore goes back to the state after the data was loaded, not to the one before it.
    EXPECT_EQ(modtablechecksum(), withdata);
    // These changes are built-in now and restoremoddata would keep them, so the blessings are
    // reset directly.
    resetblesses();
    countbless();
    // The copies the data made stay the loader's: putting the compiled-in
    // lists back frees nothing.
    setnametypes();
}

}  // namespace
