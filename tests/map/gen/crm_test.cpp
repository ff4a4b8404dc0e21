// CRM: the generator thread with a stand-in for the window's waiting box,
// and the caller's own thread, make the same files.
#include "genfx.h"

#include <atomic>
#include <chrono>
#include <thread>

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
    const madefiles here = makewith(a, 1);
    EXPECT_EQ(mapgenstarted(), 0) << "--nothread never starts the generator thread";
    crmwaitframe = countframe;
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
