/*
 * Builds a mods folder and a workshop folder in a scratch directory, points the two global paths
 * at them and checks findmodfile against a table of names and folders. A hit gives 1 for the mods
 * folder or 2 for the workshop folder and writes the full path; a miss gives 0 and an empty path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mods/modfind.h"
#include "runtime/fileops.h"
#include "startup/config.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"

namespace {

TEST(ModFind, FindsModsInTheirFoldersAndNothingOutside)
{
    scratchdir d;
    std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
    std::snprintf(prefs.workshoppath, sizeof prefs.workshoppath, "%s", (d / "ws").c_str());
    mkdirs((d / "mods/own").c_str());
    mkdirs((d / "ws/item7").c_str());
    d.put("mods/plain.vrnm", "x");
    d.put("mods/own/own.vrnm", "x");
    d.put("ws/item7/shop.vrnm", "x");
    // This file really exists beside the mods folder, so the rows that reach for it with ../ get 0
    // because they are refused, not because nothing is there.
    d.put("secret.vrnm", "x");

    struct row { const char *name, *folder; int want; std::string path; };
    const row rows[] = {
        {"plain.vrnm", "", 1, d / "mods/plain.vrnm"},
        {"plain.vrnm", "./", 1, d / "mods/./plain.vrnm"},
        {"own.vrnm", "own/", 1, d / "mods/own/own.vrnm"},
        {"own.vrnm", "own", 1, d / "mods/own/own.vrnm"},
        {"shop.vrnm", "item7/", 2, d / "ws/item7/shop.vrnm"},
        {"gone.vrnm", "", 0, ""},
        {"secret.vrnm", "../", 0, ""},        // a folder that leaves the mods folder
        {"../secret.vrnm", "", 0, ""},        // a name that does
        {"secret.vrnm", "/", 0, ""},          // an absolute folder
        {"", "", 0, ""},
    };
    for (const row &r : rows) {
        char out[folderlen + 200];
        EXPECT_EQ(findmodfile(r.name, r.folder, out, sizeof out), r.want) << r.name << " in " << r.folder;
        EXPECT_EQ(std::string(out), r.path) << r.name << " in " << r.folder;
    }
    // A path that does not fit the caller's buffer is not found.
    char small[8];
    EXPECT_EQ(findmodfile("plain.vrnm", "", small, sizeof small), 0);
    // Both paths are globals, so they must not go on pointing into this test's scratch folder.
    resetprefs();
    modpath[0] = 0;
}

}  // namespace
