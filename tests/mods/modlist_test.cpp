/*
 * Checks that enablemod() adds a mod to the parallel arrays modname and moddir, with hem as the
 * index of the last entry, so -1 means an empty list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "mods/modlist.h"

namespace {

TEST(Modlist, AppendsEachNameAndFolderPairOnce)
{
    hem = -1;
    enablemod("a.zqm", "./");
    enablemod("a.zqm", "sub/");  // same name, other folder: a different mod
    enablemod("a.zqm", "./");
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(modname[1], "a.zqm");
    EXPECT_STREQ(moddir[1], "sub/");
}

TEST(Modlist, StopsAtFiveHundredAndKeepsNamesTerminated)
{
    hem = -1;
    char name[32];
    // Names m0 to m499 fill the list; the five after them must leave hem at 499.
    for (int i = 0; i < maxmods + 5; i++) {
        std::snprintf(name, sizeof name, "m%d.zqm", i);
        enablemod(name, "./");
    }
    EXPECT_EQ(hem, maxmods - 1);
    EXPECT_STREQ(modname[maxmods - 1], "m499.zqm");

    hem = -1;
    char longname[300];
    std::memset(longname, 'x', sizeof longname - 1);
    longname[sizeof longname - 1] = 0;
    enablemod(longname, "./");
    EXPECT_EQ(std::strlen(modname[0]), static_cast<size_t>(modnamesize - 1));
    hem = -1;
}

}  // namespace
