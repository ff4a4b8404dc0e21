// CRM: the generator thread with a stand-in for the window's waiting box,
// and the caller's own thread, make the same files.
#include "genfx.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/seam.h"
#include "screens/dialogs/progress.h"
#include "world/game/progress.h"

namespace {

using genfx::genfolders;

std::atomic<int> frames{0};

void countframe(const char *caption)
{
    char text[200];
    int pct = 0;
    progressread(text, sizeof text, &pct);
    EXPECT_STREQ(caption, "Generating Random Map");
    EXPECT_GE(pct, 0);
    EXPECT_LE(pct, 100);
    frames.fetch_add(1);
    mysleep(5);
}

struct madefiles {
    uint32_t map, zmp, tga;
    int highest;
};

madefiles makewith(const std::string &folder, int nothread)
{
    genfx::freshrun(777);
    settings.tgapreview = 1;
    settings.nothread = nothread;
    settings.textonly = nothread;
    CRM("Generating Random Map", "crm", folder.c_str(), 640, 480, 25, 0.3f, 0.45f, 0.2f, 1, 100, 1, 0, 150, 3.5f, "",
        0);
    createmapfile((folder + "/crm.map").c_str(), "crm", 0);
    return {genfx::filesum(folder + "/crm.map"), genfx::filesum(folder + "/crm.zmp"),
            genfx::filesum(folder + "/crm.tga"), highestland};
}

TEST_F(genfolders, GeneratorThreadMakesTheSameFilesAsTheCaller)
{
    const std::string a = mapdir("a"), b = mapdir("b");
    mkdirs(a.c_str());
    mkdirs(b.c_str());
    // The waiting box's frames tell whether the thread was asked: the
    // thread itself lives on once any test of this process started it.
    frames.store(0);
    crmwaitframe = countframe;
    const madefiles here = makewith(a, 1);
    EXPECT_EQ(frames.load(), 0) << "--nothread never asks the generator thread";
    const madefiles there = makewith(b, 0);
    crmwaitframe = [](const char *) { mysleep(10); };
    EXPECT_EQ(mapgenstarted(), 1);
    EXPECT_GT(frames.load(), 0) << "the caller showed its waiting box";
    EXPECT_EQ(here.highest, there.highest);
    EXPECT_EQ(here.map, there.map);
    EXPECT_EQ(here.zmp, there.zmp);
    EXPECT_EQ(here.tga, there.tga);
    // A second request reuses the thread.
    const madefiles again = makewith(b, 0);
    EXPECT_EQ(again.zmp, here.zmp);
    // The tests' clock moves only when the program naps. The thread left
    // idle after a map naps no more: the clock stands still however long it
    // waits (polling, it ran the clock past the int range in seconds).
    struct clockon {
        clockon() { testclockstart(1000); }
        ~clockon() { testclockstop(); }
    } on;
    const madefiles timed = makewith(b, 0);
    EXPECT_EQ(timed.zmp, here.zmp);
    const int after = testclocknow();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(testclocknow(), after);
}

// --nothread and the text-only mode each make the map on the caller's
// thread: the generator thread is not asked (no waiting frame is shown).
// Text-only makes the files the caller's thread makes; with the window's
// progress box the frames it draws take from the cosmetic generator, which
// the map takes from too, so only the map's being made is compared there.
TEST_F(genfolders, NoThreadAndTextOnlyEachMakeTheMapOnTheCallersThread)
{
    const std::string a = mapdir("plain");
    mkdirs(a.c_str());
    const madefiles want = makewith(a, 1);
    const struct {
        int nothread, textonly;
        bool same;
    } rows[] = {{1, 0, false}, {0, 1, true}, {1, 1, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "nothread " << r.nothread << " textonly " << r.textonly);
        const std::string f = mapdir("r" + std::to_string(r.nothread) + std::to_string(r.textonly));
        mkdirs(f.c_str());
        genfx::freshrun(777);
        settings.tgapreview = 1;
        settings.nothread = r.nothread;
        settings.textonly = r.textonly;
        frames.store(0);
        crmwaitframe = countframe;
        CRM("Generating Random Map", "crm", f.c_str(), 640, 480, 25, 0.3f, 0.45f, 0.2f, 1, 100, 1, 0, 150, 3.5f, "",
            0);
        crmwaitframe = [](const char *) { mysleep(10); };
        createmapfile((f + "/crm.map").c_str(), "crm", 0);
        EXPECT_EQ(frames.load(), 0) << "no waiting box: the generator thread was not asked";
        EXPECT_EQ(highestland, want.highest);
        EXPECT_TRUE(fileexists((f + "/crm.zmp").c_str()));
        if (r.same) {
            EXPECT_EQ(genfx::filesum(f + "/crm.map"), want.map);
            EXPECT_EQ(genfx::filesum(f + "/crm.zmp"), want.zmp);
        }
    }
    settings.textonly = 0;
}

// Between requests the generator thread sleeps on its signal: under the
// test clock it neither spins nor moves the clock.
TEST_F(genfolders, AnIdleGeneratorThreadLeavesTheTestClockAlone)
{
    const std::string b = mapdir("idle");
    mkdirs(b.c_str());
    makewith(b, 0);
    ASSERT_EQ(mapgenstarted(), 1);
    const int wason = testclockon(), was = testclocknow();
    testclockstart(5000);
    usleep(100000);
    EXPECT_EQ(testclocknow(), 5000);
    if (wason)
        testclockstart(was);
    else
        testclockstop();
}

TEST_F(genfolders, CrmWithoutProvincesStops)
{
    EXPECT_EXIT(CRM("x", "x", mapdir("x").c_str(), 640, 480, 0, 0.3f, 0.45f, 0.2f, 0, 100, 1, 0, 150, 3.5f, "", 0),
                testing::ExitedWithCode(1), "CRM: no provinces");
}

TEST_F(genfolders, MissingBlueprintMakesTheMapWithoutOne)
{
    const std::string f = mapdir("nb");
    mkdirs(f.c_str());
    CRM("Generating Random Map", "nb", f.c_str(), 512, 384, 12, 0.3f, 0.45f, 0.2f, 0, 100, 1, 0, 150, 3.5f,
        (d / "missing.tga").c_str(), 0);
    EXPECT_GE(highestland, 8);
    EXPECT_TRUE(fileexists((f + "/nb.zmp").c_str()));
}

TEST(ProgressBox, TextOnlyPrintsOnceASecondAndStoresForTheDrawer)
{
    resetsettings();
    settings.textonly = 1;
    settings.quiet = 0;
    testclockstart(1000);
    testing::internal::CaptureStdout();
    progressbox(1, "Random Map Generation", 140, "%s", "Rivers");
    progressbox(1, "Random Map Generation", 50, "%s", "Rivers");
    testclockadvance(1000);
    progressbox(1, "Random Map Generation", 60, "%s", "Rivers");
    progressbox(1, "Random Map Generation", -5, "%s", "Bridges");
    const std::string out = testing::internal::GetCapturedStdout();
    testclockstop();
    EXPECT_EQ(out, "Random Map Generation, Rivers [100]\nRandom Map Generation, Rivers [60]\n"
                   "Random Map Generation, Bridges [0]\n");
    char text[200];
    int pct = -1;
    progressbox(0, "t", 20, "%s", "Bridges");
    progressbox(0, "t", 33, "%s", "");
    progressread(text, sizeof text, &pct);
    EXPECT_STREQ(text, "Bridges") << "an empty text keeps the stored one";
    EXPECT_EQ(pct, 33);
    settings.quiet = 1;
    testing::internal::CaptureStdout();
    progressbox(1, "Random Map Generation", 1, "%s", "Quiet");
    progressrecordonly(1);
    settings.quiet = 0;
    progressbox(1, "Random Map Generation", 2, "%s", "Recorded");
    progressrecordonly(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    progressread(text, sizeof text, &pct);
    EXPECT_STREQ(text, "Recorded");
    resetsettings();
}

}  // namespace
