// Turning every mod off gives back exactly the game's own tables: two mods
// that reach every table the game ships (rows the game authors among them)
// are switched on through the enabled list and off again, and the tables
// are then byte for byte what a fresh read of the game's data gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "events/evtlookup.h"
#include "world/tables/merctempl.h"
#include "mods/core/builtindata.h"
#include "mods/core/modbackup.h"
#include "mods/core/modenable.h"
#include "mods/genconst.h"
#include "mods/modlist.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "startup/config.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/econconst.h"
#include "world/game/settings.h"
#include "world/nations/bless.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/event.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"
#include "world/tables/armor.h"
#include "world/units/monpath.h"
#include "media/sound/samples.h"

namespace {

const char *const everytable =
    "#modname \"Every Table\"\n"
    "#selectmonster 994\n#name \"Tame Eater\"\n#hp 1\n#end\n"
    "#newmonster\n#name \"Modded Beast\"\n#hp 17\n#end\n"
    "#selectweapon 1\n#dmg 9\n#end\n"
    "#newweapon\n#name \"Modded Club\"\n#end\n"
    "#selectarmor 19\n#prot 30\n#end\n"
    "#selectspell 553\n#name \"Modded Gamble\"\n#end\n"
    "#newspell\n#name \"Modded Bolt\"\n#end\n"
    "#selectitem 1\n#name \"Modded Ring\"\n#end\n"
    "#newitem\n#name \"Modded Charm\"\n#end\n"
    "#selectsite 112\n#name \"Modded Seal\"\n#end\n"
    "#newsite\n#name \"Modded Spring\"\n#end\n"
    "#selectnation 6\n#name \"Moddedland\"\n#end\n"
    "#newnation\n#name \"Newland\"\n#end\n"
    "#selectpoptype 25\n#clearrec\n#end\n"
    "#clearmercs\n#newmerc\n#name \"Modded Band\"\n#end\n"
    "#selectnametype 101\n#addname \"Moddo\"\n#end\n"
    "#selectbless 4\n#name \"Modded Edge\"\n#end\n"
    "#selectsound 20\n#smpmode 5\n#end\n"
    "#clearallevents\n#newevent\n#msg \"Modded.\"\n#rarity 5\n#end\n"
    "#poppergold 50\n";
const char *const later =
    "#modname \"Later\"\n"
    "#selectmonster 994\n#hp 2\n#end\n"
    "#poppergold 70\n";

template <typename T>
std::vector<char> bytes(const T *p, size_t n)
{
    return std::vector<char>(reinterpret_cast<const char *>(p), reinterpret_cast<const char *>(p) + n);
}

// The tables of plain rows a mod may change, each as its bytes.
std::vector<std::vector<char>> rowtables()
{
    return {bytes(merctempl, sizeof merctempl), bytes(weapon, sizeof weapon),
            bytes(armor, sizeof armor),         bytes(monster, sizeof monster),
            bytes(monpathlist, sizeof monpathlist), bytes(spell, sizeof spell),
            bytes(bless.data(), sizeof bless),  bytes(item, sizeof item),
            bytes(site, sizeof site),           bytes(event, sizeof event),
            bytes(sound, sizeof sound)};
}

struct ModsOff : ::testing::Test {
    scratchdir d;
    void SetUp() override
    {
        nocrashbox = 1;
        debuglevel = 0;
        settings.nomods = 0;
        std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
        prefs.workshoppath[0] = 0;
        mkdirs((d / "mods/every").c_str());
        mkdirs((d / "mods/later").c_str());
        d.put("mods/every/every.zqm", everytable);
        d.put("mods/later/later.zqm", later);
        restoremoddata();
        loadbuiltindata();
        clearenabledmods();
        forgetexecutedmods();
        maybeexecutemods();  // no mod: the game's own tables
    }
    void TearDown() override
    {
        clearenabledmods();
        maybeexecutemods();
        modpath[0] = 0;
    }
};

TEST_F(ModsOff, TurningEveryModOffRestoresExactlyTheGameTables)
{
    const uint32_t shipped = modtablechecksum();
    modtablesnapshot();
    const std::string eater = monster[994].name, gamble = spell[553].name, seal = site[112].name,
                      land6 = nation[6].name, band = merctempl[0].name, ring = item[1].name;
    const int eaterhp = monster[994].hp, hurricane = eventbyid(7), monend = monendrow();
    ASSERT_GT(hurricane, 0);

    enablemod("every.zqm", "every");
    enablemod("later.zqm", "later");
    maybeexecutemods();
    EXPECT_NE(modtablechecksum(), shipped);
    EXPECT_EQ(modtablesmatch(), 0);
    EXPECT_STREQ(monster[994].name, "Tame Eater");
    EXPECT_EQ(monster[994].hp, 2);  // the later mod wins
    EXPECT_STREQ(spell[553].name, "Modded Gamble");
    EXPECT_STREQ(site[112].name, "Modded Seal");
    EXPECT_STREQ(nation[6].name, "Moddedland");
    EXPECT_STREQ(merctempl[0].name, "Modded Band");
    EXPECT_STREQ(item[1].name, "Modded Ring");
    EXPECT_LT(eventbyid(7), 0) << "every event was cleared";
    EXPECT_EQ(poppergold, 70);

    clearenabledmods();
    maybeexecutemods();
    EXPECT_EQ(modtablechecksum(), shipped);
    EXPECT_EQ(modtablesmatch(), 1);
    EXPECT_EQ(monster[994].name, eater);
    EXPECT_EQ(monster[994].hp, eaterhp);
    EXPECT_EQ(spell[553].name, gamble);
    EXPECT_EQ(site[112].name, seal);
    EXPECT_EQ(nation[6].name, land6);
    EXPECT_EQ(merctempl[0].name, band);
    EXPECT_EQ(item[1].name, ring);
    EXPECT_EQ(eventbyid(7), hurricane);
    EXPECT_EQ(monendrow(), monend);
    EXPECT_EQ(poppergold, 100);
    for (int t = 0; t < static_cast<int>(modtab::count); t++) EXPECT_FALSE(modhascopy(static_cast<modtab>(t))) << t;

    // And what is left is what the game's data gives when read afresh
    // (the tables of rows only: name lists and texts hold the addresses of
    // their strings, which a new read allocates anew).
    const std::vector<std::vector<char>> kept = rowtables();
    restoremoddata();
    loadbuiltindata();
    const std::vector<std::vector<char>> fresh = rowtables();
    for (size_t t = 0; t < kept.size(); t++) EXPECT_TRUE(kept[t] == fresh[t]) << "table " << t;
}

}  // namespace
