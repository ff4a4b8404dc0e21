// The list of installed mods and where mod files are found.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mods/core/modfiles.h"
#include "runtime/checksum.h"
#include "runtime/fileops.h"
#include "startup/config.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "tests/runtime/scratchdir.h"

namespace {

// A mods folder with the cases the list must handle.
struct modsfolder {
    scratchdir d;
    modsfolder()
    {
        std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
        std::snprintf(prefs.workshoppath, sizeof prefs.workshoppath, "%s", (d / "ws").c_str());
        for (const char *f : {"mods/alpha", "mods/beta", "mods/gamma", "mods/.hidden", "ws/oldshop"})
            mkdirs((d / f).c_str());
        d.put("mods/alpha/zeta.zqm", "#modname \"Zeta\"\n#version 2.15\n#icon \"zeta.png\"\n");
        d.put("mods/alpha/LOUD.ZQM", "#modname \"Alpha\"\n#version 3\n");
        d.put("mods/alpha/.zqm", "#modname \"Nameless\"\n");
        d.put("mods/alpha/notes.txt", "#modname \"Not a mod\"\n");
        d.put("mods/beta/plain.zqm", "#selectmonster 5\n#modname \"Middle\" -- inside a block\n#end\n"
                                     "#description \"Two\nlines $here\"\n#icon \"../../etc/x.png\"\n");
        d.put("mods/beta/nameless.zqm", "#selectsound 3\n#end\n");
        d.put("mods/beta/empty.zqm", "");
        d.put("mods/gamma/zeta.zqm", "#modname \"Zeta\"\n");
        d.put("mods/.hidden/h.zqm", "#modname \"Hidden\"\n");
        d.put("mods/loose.zqm", "#modname \"Loose\"\n");
        d.put("ws/oldshop/shop.zqm", "#modname \"Shop\"\n");
    }
    ~modsfolder()
    {
        modpath[0] = 0;
        prefs.workshoppath[0] = 0;
    }
};

// Mods of thousands of header commands with few quotes, as a hostile
// download might be, read as the same commands in a plain mod would.
TEST(ModList, HostileHeaderCommandsReadAsPlainOnes)
{
    scratchdir d;
    std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
    prefs.workshoppath[0] = 0;
    settings.nomods = 0;
    mkdirs((d / "mods/h").c_str());
    std::string lines;
    for (int i = 0; i < 20000; i++) lines += "#description\n";
    // One quote at the end: a text never closed reads as empty.
    d.put("mods/h/a.zqm", "#modname \"A\"\n" + lines + "\"\n");
    // A long text after them: every command reads its first 1999 characters.
    d.put("mods/h/b.zqm", "#modname \"B\"\n" + lines + "\"" + std::string(2500, 'y') + "\"\n");
    // A later command with a text of its own wins.
    d.put("mods/h/c.zqm", "#modname \"C\"\n" + lines + "\"first\"\n" + lines + "#description \"last\"\n");
    // #version commands on one line: the last one counts.
    std::string versions;
    for (int i = 0; i < 20000; i++) versions += "#version 1.2 ";
    d.put("mods/h/d.zqm", "#modname \"D\"\n" + versions + "#version 7.8\n");
    GetModInfo();
    ASSERT_EQ(hmod, 3);
    EXPECT_STREQ(modinfo[0].description, "");
    EXPECT_EQ(std::string(modinfo[1].description), std::string(1999, 'y'));
    EXPECT_STREQ(modinfo[2].description, "last");
    EXPECT_EQ(modinfo[3].vermajor, 7);
    EXPECT_EQ(modinfo[3].verminor, 8);
    modpath[0] = 0;
}

TEST(ModList, ListsSortsAndReadsTheHeaderCommands)
{
    modsfolder f;
    settings.nomods = 0;
    GetModInfo();
    ASSERT_EQ(hmod, 4);
    // Sorted by mod name, byte-wise: "Alpha", "Middle", "Zeta" (twice), and
    // the nameless mod under its stand-in name ('b' sorts after 'Z').
    const char *want[] = {"Alpha", "Middle", "Zeta", "Zeta", "buggy mod 'nameless.zqm'"};
    for (int i = 0; i < 5; i++) EXPECT_STREQ(modinfo[i].modname, want[i]) << i;
    const int zeta = findmod("zeta.zqm", "alpha");
    ASSERT_GE(zeta, 0);
    EXPECT_EQ(modinfo[zeta].vermajor, 2);
    EXPECT_EQ(modinfo[zeta].verminor, 15);
    EXPECT_STREQ(modinfo[zeta].icon, "zeta.png");
    EXPECT_STREQ(modinfo[zeta].description, "This mod has no description");
    EXPECT_EQ(modinfo[zeta].crc, filechecksum("%s", (f.d / "mods/alpha/zeta.zqm").c_str()));
    const int loud = findmod("LOUD.ZQM", "alpha");
    ASSERT_GE(loud, 0);
    EXPECT_EQ(modinfo[loud].vermajor, 3);
    EXPECT_EQ(modinfo[loud].verminor, 0);
    const int plain = findmod("plain.zqm", "beta");
    ASSERT_GE(plain, 0);
    EXPECT_STREQ(modinfo[plain].description, "Two\nlines here");
    EXPECT_STREQ(modinfo[plain].icon, "");  // an icon outside the mod's folder is dropped
    EXPECT_EQ(modinfo[plain].vermajor, 0);
    EXPECT_EQ(findmod("empty.zqm", "beta"), -1);
    EXPECT_EQ(findmod("h.zqm", ".hidden"), -1);
    EXPECT_EQ(findmod("loose.zqm", "mods"), -1);
    EXPECT_EQ(findmod(".zqm", "alpha"), -1);
}

TEST(ModList, NoModsLeavesTheListAlone)
{
    modsfolder f;
    hmod = -1;
    settings.nomods = 1;
    GetModInfo();
    EXPECT_EQ(hmod, -1);
    char path[3000];
    // The files are still found on disk.
    EXPECT_EQ(modfilepath("zeta.zqm", "alpha", path, sizeof path), 1);
    settings.nomods = 0;
}

TEST(ModList, ModFilePathRefusesNamesThatLeaveTheModFolders)
{
    modsfolder f;
    f.d.put("secret.zqm", "#modname \"Secret\"\n");
    struct row {
        const char *file, *folder;
        int want;
        std::string path;
    };
    const row rows[] = {
        {"zeta.zqm", "alpha", 1, f.d / "mods/alpha/zeta.zqm"},
        {"zeta.zqm", "alpha/", 1, f.d / "mods/alpha/zeta.zqm"},
        {"loose.zqm", "./", 1, f.d / "mods/loose.zqm"},
        {"shop.zqm", "oldshop", 2, f.d / "ws/oldshop/shop.zqm"},  // the item is no longer listed
        {"empty.zqm", "beta", 0, ""},                              // an empty file is not installed
        {"gone.zqm", "alpha", 0, ""},
        {"secret.zqm", "..", 0, ""},
        {"../secret.zqm", "alpha", 0, ""},
        {"zeta.zqm", "../mods/alpha", 0, ""},
        {"zeta.zqm", "al\\pha", 0, ""},
        {"h.zqm", ".hidden", 0, ""},
        {"zeta.zqm", "~alpha", 0, ""},
        {"~zeta.zqm", "alpha", 0, ""},
        {".zqm", "alpha", 0, ""},
        {"zeta.zqm", "/etc", 0, ""},
    };
    for (const row &r : rows) {
        char out[3000];
        EXPECT_EQ(modfilepath(r.file, r.folder, out, sizeof out), r.want) << r.file << " in " << r.folder;
        EXPECT_EQ(std::string(out), r.path) << r.file << " in " << r.folder;
    }
}

}  // namespace
