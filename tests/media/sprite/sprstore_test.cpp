/*
 * Exercises the loading of sprite files by number, their labels, their sprites as RGBA pictures
 * and their freeing, against the files in the build's data folder. The fixture points the store at
 * that folder before a test runs. A test then loads a file outright with ctrsf or lets a call that
 * needs it, such as sprlabel or fetchspr, bring it in. What is loaded belongs to the whole
 * process, so the reload test frees its file before checking that it is gone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Every test of this binary reads sprites from the build's own data folder,
// where the build writes the program's placeholder sprite files.
struct SpriteStore : testing::Test {
    void SetUp() override { initsprites(VRN_BUILD_DATA); }
};

TEST_F(SpriteStore, TheBuildsDataFolderHoldsTheSpriteFilesTheProgramLooksFor)
{
    EXPECT_TRUE(fileexistsf("%s/monster.trs", VRN_BUILD_DATA));
    EXPECT_TRUE(fileexistsf("%s/flag.trs", VRN_BUILD_DATA));
    // sprfiledata answers null for a file that is not loaded, so both files are loaded before
    // their data is asked for.
    ctrsf(33);
    ctrsf(8);
    ASSERT_NE(sprfiledata(33), nullptr);
    ASSERT_NE(sprfiledata(8), nullptr);
    EXPECT_GT(sfs(sprfiledata(33)), 0);
    // Flags are written into in memory, so their pixels are raw.
    uint32_t raw = 0, packed = 0;
    int w = 0, h = 0, flags = 0;
    ASSERT_EQ(tcsentry(sprfiledata(8), 0, &w, &h, &flags, &raw, &packed), 1);
    EXPECT_NE(raw, 0u);
}

TEST_F(SpriteStore, FileNamesByNumber)
{
    EXPECT_STREQ(sprfilename(0), "guistuff.trs");
    EXPECT_STREQ(sprfilename(8), "flag.trs");
    EXPECT_STREQ(sprfilename(33), "monster.trs");
    EXPECT_STREQ(sprfilename(37), "rituals.trs");
    // The numbers end at 37. One outside gives an empty string, not null, while sprfiledata does
    // give null.
    EXPECT_STREQ(sprfilename(38), "");
    EXPECT_STREQ(sprfilename(-1), "");
    EXPECT_EQ(sprfiledata(38), nullptr);
}

TEST_F(SpriteStore, LabelsOfTheUnitFile)
{
    EXPECT_EQ(sprlabel(33, 0), 0);
    EXPECT_GE(sprlabel(33, 1), 0);
    EXPECT_EQ(sprlabel(33, 1000), -1);
    EXPECT_EQ(sprlabel(38, 1), -1);
}

TEST_F(SpriteStore, SpritesAsPictures)
{
    uint8_t *pix = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(Sprite2RGBA(33, 3, 0, &pix, &w, &h), 1);
    ASSERT_NE(pix, nullptr);
    const uint8_t *f = sprfiledata(33);
    EXPECT_EQ(w, tcswidth(f, 3));
    EXPECT_EQ(h, tcsheight(f, 3));
    std::string seen;
    for (int i = 0; i < w * h; i++) seen.push_back(pix[i * 4 + 3] ? '#' : '.');
    EXPECT_NE(seen.find('#'), std::string::npos);
    EXPECT_NE(seen.find('.'), std::string::npos);
    myfree(pix);
    struct row { int file, nr; };
    // Two numbers past the last file, a negative one and a sprite number out of range.
    for (const row &r : {row{38, 0}, row{33, 0x6000}, row{99, 1}, row{-1, 0}}) {
        // Starts as a non-null dummy, so the null check below proves that a failing call clears
        // it.
        pix = reinterpret_cast<uint8_t *>(1);
        EXPECT_EQ(Sprite2RGBA(r.file, r.nr, 0, &pix, &w, &h), 0) << r.file << " " << r.nr;
        EXPECT_EQ(pix, nullptr);
    }
}

TEST_F(SpriteStore, FreedFilesLoadAgainOnTheirNextUse)
{
    ctrsf(33);
    ASSERT_NE(sprfiledata(33), nullptr);
    freespritefile(33);
    EXPECT_EQ(sprfiledata(33), nullptr);
    EXPECT_GE(sprlabel(33, 1), 0) << "the labels load it";
    freespritefile(33);
    // A kept texture could answer fetchspr without the file being read, so it is dropped first.
    dropsprtextures(33, 0, 1);
    fetchspr(33, 0, 0);
    EXPECT_NE(sprfiledata(33), nullptr);
    ctrsf(-1);
}

using SpriteStoreDeath = SpriteStore;

TEST_F(SpriteStoreDeath, AMissingSpriteFileEndsTheProgramByName)
{
    EXPECT_EXIT(
        {
            initsprites("/nonexistent-folder");
            ctrsf(5);
        },
        testing::ExitedWithCode(1), "Sprite file 5 '/nonexistent-folder/build.trs' not found");
}

}  // namespace
