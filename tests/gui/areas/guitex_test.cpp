// The GUI texture table: loading once, eviction when full, freeing, two
// names of one hash, the flush, and the theme folder's names.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "media/image/imgfile.h"
#include "runtime/checksum.h"
#include "runtime/log.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Checks the table that keeps GUI pictures as textures, looked up by file name. The fixture points
// gl at a function table of its own that records every texture deletion, and flushes the table at
// both ends so that entry numbers start at 0. Tests write small pictures into a scratch folder,
// load them with mttload or mtt, and then read guitex, htt and the recorded deletions. The last
// two tests check the names that InitGUI sets from a theme folder.
std::vector<unsigned> deleted;
// Lives outside the fixture because gl points at it for the whole test, until TearDown puts glnone
// back.
glfns watching;

struct GuiTex : testing::Test {
    scratchdir dir;
    char fonts[3][GUINAMELEN] = {};
    void SetUp() override
    {
        std::memcpy(fonts, guifont, sizeof fonts);
        // Copied afresh for each test, so a hook that one test adds, such as teximage, is gone in
        // the next.
        watching = glnone;
        watching.deletetexture = [](unsigned t) { deleted.push_back(t); };
        gl = &watching;
        FlushGUI();
        // What earlier tests left loaded goes in the flush above: each test
        // watches only its own deletions.
        deleted.clear();
        resetboxstyle();
    }
    void TearDown() override
    {
        FlushGUI();
        gl = &glnone;
        resetboxstyle();
        // A theme folder names the fonts too: this test's folder is gone
        // once it ends.
        guifolder[0] = 0;
        std::memcpy(guifont, fonts, sizeof fonts);
    }
    // Writes a picture in one flat tone and returns its full path, the name the table looks it up
    // by. Only its size and name matter to the tests.
    std::string picture(const std::string &name, int w = 4, int h = 2)
    {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
        const std::string p = dir / name;
        savetga32(px.data(), w, h, p.c_str(), 0);
        return p;
    }
};

TEST_F(GuiTex, TwoLookupsOfOneFileLoadOnce)
{
    const std::string p = picture("plate.tga", 8, 4);
    const int a = mttload(p.c_str(), 0, 0);
    ASSERT_EQ(a, 0);
    EXPECT_NE(guitex[a].tex, 0u);
    EXPECT_EQ(guitex[a].texw, 8);
    EXPECT_EQ(guitex[a].texh, 4);
    const unsigned tex = guitex[a].tex;
    // The use stamp has to grow on a hit as well as on a load, since eviction picks the entry with
    // the lowest one.
    const uint32_t used = guitex[a].lastuse;
    EXPECT_EQ(mttload(p.c_str(), 0, 0), a);
    EXPECT_EQ(guitex[a].tex, tex) << "not loaded again";
    EXPECT_GT(guitex[a].lastuse, used);
    // htt is the highest entry in use, so 0 means that the two lookups share a single entry.
    EXPECT_EQ(htt, 0);
    EXPECT_EQ(findtex(p.c_str()), a);
    EXPECT_EQ(findtex((dir / "other.tga").c_str()), -1);
}

TEST_F(GuiTex, ALargePictureIsHalvedToTheLimitAndKeepsItsSize)
{
    // Static, so that the lambda can reach them without a capture.
    static int upw, uph;
    watching.teximage = [](int level, int, int w, int h, unsigned, unsigned, const void *) {
        // Only the base level counts; smaller levels uploaded after it would overwrite the size.
        if (level == 0) upw = w, uph = h;
    };
    // With a limit of 16 the picture is halved twice: 64 x 32, 32 x 16, 16 x 8.
    const int e = mtt(picture("wide.tga", 64, 32).c_str(), 0, 0, 4, 16);
    ASSERT_GE(e, 0);
    EXPECT_EQ(upw, 16);
    EXPECT_EQ(uph, 8);
    EXPECT_EQ(guitex[e].texw, 64) << "the size of the picture as loaded";
    EXPECT_EQ(guitex[e].texh, 32);
}

TEST_F(GuiTex, AMissingFileOrAnEmptyNameGivesNoEntry)
{
    EXPECT_EQ(mttload("", 0, 0), -1);
    EXPECT_EQ(mttload((dir / "nowhere.tga").c_str(), 0, 0), -1);
    // A name without a file takes up no entry at all, unlike the unreadable file below.
    EXPECT_EQ(htt, -1);
    // A file the loader cannot read keeps its entry without texture, so it
    // is not tried again.
    const std::string junk = dir.put("junk.tga", "not a picture");
    const int e = mttload(junk.c_str(), 0, 0);
    ASSERT_GE(e, 0);
    EXPECT_EQ(guitex[e].tex, 0u);
    EXPECT_EQ(guitex[e].texw, 0);
    EXPECT_EQ(mttload(junk.c_str(), 0, 0), e);
}

TEST_F(GuiTex, AMissingPictureIsSaidOncePerName)
{
    const int level = debuglevel, tofile = logtofile;
    // The message must reach the console for the capture to see it. Both settings are put back
    // before the checks.
    debuglevel = 1, logtofile = 0;
    const std::string a = dir / "gone.tga", b = dir / "away.tga";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The two names take turns, so remembering only the last missing name would not be enough to
    // pass.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(mttload(a.c_str(), 0, 0), -1);
        EXPECT_EQ(mttload(b.c_str(), 0, 0), -1);
    }
    // Both streams are joined, so the test does not depend on which one the log writes to.
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    debuglevel = level, logtofile = tofile;
    auto count = [&](const std::string &line) {
        int n = 0;
        for (size_t p = said.find(line); p != std::string::npos; p = said.find(line, p + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("*** mtt: '" + a + "' not found"), 1) << said;
    EXPECT_EQ(count("*** mtt: '" + b + "' not found"), 1) << said;
}

TEST_F(GuiTex, AFullTableEvictsTheLeastRecentlyUsedEntry)
{
    // Every entry in use, the least recently used in the middle.
    for (int i = 0; i < MAXGUITEX; i++) {
        // Entries are written straight into the table instead of loading a file for each. Name and
        // hash have to agree, because findtex is asked for some of these names below.
        guitexentry &e = guitex[i];
        // The texture number gives away the entry: 1000 + 4321 is the one expected among the
        // deletions.
        e.tex = 1000 + i, e.texw = e.texh = 1;
        e.name = "entry" + std::to_string(i);
        e.namehash = strhash(e.name.c_str());
        // Entry 4321 has stamp 1 and the others have 100 or more, so there is exactly one right
        // choice.
        e.lastuse = i == 4321 ? 1 : 100 + i;
    }
    htt = MAXGUITEX - 1;
    // The counter continues above the highest stamp given out, 100 + MAXGUITEX - 1, as it would
    // after real lookups.
    ttuse = 100 + MAXGUITEX;
    const std::string p = picture("new.tga");
    const int e = mttload(p.c_str(), 0, 0);
    EXPECT_EQ(e, 4321);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], 1000u + 4321) << "the evicted entry's texture is deleted";
    EXPECT_EQ(findtex("entry4321"), -1);
    EXPECT_EQ(findtex("entry4322"), 4322);
    EXPECT_EQ(htt, MAXGUITEX - 1);
}

TEST_F(GuiTex, FreeingTheTopEntryLowersTheHighestAndAFreedMiddleEntryIsReused)
{
    const int a = mttload(picture("a.tga").c_str(), 0, 0);
    const int b = mttload(picture("b.tga").c_str(), 0, 0);
    const int c = mttload(picture("c.tga").c_str(), 0, 0);
    ASSERT_EQ(c, 2);
    // Entry 2 above it is still in use, so freeing the middle one cannot lower htt yet.
    freetemptex(b);
    EXPECT_EQ(htt, 2);
    const unsigned ctex = guitex[c].tex;
    freetemptex(c);
    EXPECT_EQ(htt, 0) << "past the freed middle entry too";
    EXPECT_EQ(deleted.back(), ctex);
    // The lowest freed entry is taken again, so the new picture lands in slot 1.
    EXPECT_EQ(mttload(picture("d.tga").c_str(), 0, 0), 1);
    // A failed load answers -1, and that value can be handed on here.
    freetemptex(-1);
    freetexname((dir / "a.tga").c_str());
    EXPECT_EQ(findtex((dir / "a.tga").c_str()), -1);
    (void)a;
}

TEST_F(GuiTex, TwoNamesWithOneHashAreTwoEntries)
{
    // Two picture names of the folder whose hashes meet: four letters from
    // 64 vary until two names share a hash.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    // Maps each hash to the first name found with it.
    std::unordered_map<uint32_t, std::string> seen;
    std::string first, second;
    // The hash covers the whole path, so the search has to run on names inside this test's own
    // folder and cannot use a fixed pair.
    std::string n = dir.path + "/xxxx";
    const size_t at = n.size() - 4;
    // Up to four million names are tried. With 32-bit hashes that spread evenly, a shared one is
    // expected after some tens of thousands.
    for (int i = 0; i < (1 << 22) && second.empty(); i++) {
        // Each letter takes six bits of i, lowest first: 65 is 1 + 64 and gives "bbaa". Different
        // values of i therefore never give the same name.
        for (int k = 0; k < 4; k++) n[at + k] = letters[(i >> (6 * k)) & 63];
        // emplace leaves an existing entry alone, so on a clash it->second is still the earlier
        // name.
        const auto [it, fresh] = seen.emplace(strhash(n.c_str()), n.substr(at));
        if (!fresh) first = it->second, second = n.substr(at);
    }
    ASSERT_FALSE(second.empty()) << "no two names of one hash found";
    // Different sizes show which of the two files an entry was loaded from.
    const std::string p1 = picture(first, 2, 2);
    const std::string p2 = picture(second, 4, 4);
    ASSERT_EQ(strhash(p1.c_str()), strhash(p2.c_str()));
    const int a = mttload(p1.c_str(), 0, 0), b = mttload(p2.c_str(), 0, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(guitex[a].texw, 2);
    EXPECT_EQ(guitex[b].texw, 4);
    EXPECT_EQ(mttload(p1.c_str(), 0, 0), a);
    EXPECT_EQ(mttload(p2.c_str(), 0, 0), b);
}

TEST_F(GuiTex, FlushDropsEveryTextureAndTheNextLookupLoadsAgain)
{
    const std::string p = picture("bar.tga");
    const int e = mttload(p.c_str(), 0, 0);
    const unsigned tex = guitex[e].tex;
    // Set by hand and not held in guitex, to show that the flush deletes the bar textures too,
    // here ahead of the table's own.
    guibartex[1] = 77;
    FlushGUI();
    EXPECT_EQ(htt, -1);
    EXPECT_EQ(guibartex[1], 0u);
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0], 77u);
    EXPECT_EQ(deleted[1], tex);
    const int again = mttload(p.c_str(), 0, 0);
    EXPECT_EQ(again, 0);
    EXPECT_NE(guitex[again].tex, tex) << "a fresh texture";
}

TEST_F(GuiTex, FlushOnAnEmptyTableChangesNothing)
{
    // The fixture has already flushed, so anything recorded from here on would come from the
    // second flush.
    deleted.clear();
    FlushGUI();
    EXPECT_EQ(htt, -1);
    EXPECT_TRUE(deleted.empty());
}

TEST_F(GuiTex, TheThemeFolderNamesEveryImageAndFont)
{
    InitGUI(VRN_BUILD_DATA);
    const std::string d = VRN_BUILD_DATA;
    EXPECT_EQ(guitheme, 1);
    EXPECT_EQ(std::string(boxstyle.frame), d + "/guiborder.tga");
    EXPECT_EQ(std::string(boxstyle.title), d + "/guititle.tga");
    EXPECT_EQ(std::string(boxstyle.sub[9]), d + "/guiborder9.tga");
    EXPECT_EQ(std::string(boxstyle.sub[10]), d + "/guiborder10.tga");
    // The theme's file name has an underscore, unlike the default guibardark.tga that
    // resetboxstyle sets.
    EXPECT_EQ(std::string(boxstyle.bardark), d + "/guibar_dark.tga");
    EXPECT_EQ(std::string(guifont[2]), d + "/guifont_texty.ttf");
    EXPECT_EQ(guifontpath(1), d + "/guifont_fancy.ttf");
    // Every image the theme names is there.
    const char *names[] = {boxstyle.frame, boxstyle.tooltipframe, boxstyle.title, boxstyle.sub[1], boxstyle.sub[2],
                           boxstyle.sub[3], boxstyle.sub[5], boxstyle.sub[9], boxstyle.sub[10], boxstyle.bar,
                           boxstyle.sbar, boxstyle.bardark, boxstyle.hbar};
    // mttload answers -1 for a missing file, so the message names the picture that is not there.
    for (const char *n : names) EXPECT_GE(mttload(n, 0, 0), 0) << n;
    // Loading pictures must not take up any gui areas.
    EXPECT_EQ(areahigh, -1);
}

TEST_F(GuiTex, AThemeWithoutTheChoiceBarFramesFallsBack)
{
    // The scratch folder is empty, so neither choice bar frame is found. The fallback names are
    // still set with the folder in front, although those files do not exist either.
    InitGUI(dir.path.c_str());
    EXPECT_EQ(guitheme, 0);
    EXPECT_EQ(std::string(boxstyle.sub[9]), dir / "guiborder4.tga");
    EXPECT_EQ(std::string(boxstyle.sub[10]), dir / "guiborder2.tga");
}

}  // namespace
