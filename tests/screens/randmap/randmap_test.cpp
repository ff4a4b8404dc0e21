// The Random Map Creator: its box and settings, making and saving a map,
// the names a map may be saved under, the blueprint entries, and a bunch of
// maps made by stand-in children that record the words they were given.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gui/record/record.h"
#include "map/gen/crm.h"
#include "map/gen/islands.h"
#include "map/gen/rmstate.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/view/mapview.h"
#include "media/image/imgfile.h"
#include "media/sprite/sprstore.h"
#include "runtime/log.h"
#include "runtime/boxmsg.h"
#include "runtime/checksum.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/tempfiles.h"
#include "screens/dialogs/progress.h"
#include "screens/randmap/randmap.h"
#include "screens/randmap/rmfiles.h"
#include "tests/gui/golden.h"
#include "tests/runtime/scratchdir.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/progress.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "tests/runtime/ourchildren.h"

namespace randmaptest {

std::string lastframe(const std::string &rec)
{
    const size_t at = rec.rfind("\nframe ");
    return at == std::string::npos ? rec : rec.substr(at);
}

bool shows(const std::string &frame, const std::string &text)
{
    return frame.find("text'" + text) != std::string::npos;
}

// The first frame of the record that shows the text, empty when none.
std::string framewith(const std::string &rec, const std::string &text)
{
    size_t at = rec.find("text'" + text);
    if (at == std::string::npos) return "";
    size_t start = rec.rfind("\nframe ", at);
    if (start == std::string::npos) start = 0;
    const size_t end = rec.find("\nframe ", at);
    return rec.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The last frame of the record that shows the text, empty when none.
std::string lastframewith(const std::string &rec, const std::string &text)
{
    const size_t at = rec.rfind("text'" + text);
    if (at == std::string::npos) return "";
    size_t start = rec.rfind("\nframe ", at);
    if (start == std::string::npos) start = 0;
    const size_t end = rec.find("\nframe ", at);
    return rec.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The screen under a script that leaves it at the end, so that it frees
// what it holds.
std::string rmc(const std::string &script)
{
    return recordscreen(RMC, (script + "key esc\n").c_str());
}

// Frames without input while a map is made: its progress box takes one
// frame at each step it shows.
std::string making()
{
    std::string s;
    for (int i = 0; i < 600; i++) s += "-\n";
    return s;
}

// Every message the box door was asked to show.
std::vector<std::string> messages;
int keepmessage(const char *text, int)
{
    messages.emplace_back(text);
    return 1;
}

// A private local map folder and configuration folder with the game's
// settings fresh, small maps made on the caller's thread.
struct Creator : testing::Test {
    scratchdir d;
    std::string maps, conf;
    char keptmaps[folderlen], keptconf[folderlen], keptdata[folderlen], keptexe[2500];
    int keptbunch = prevbunch;
    int keptislands = rmextraislands;
    int (*keptcpus)() = bunchcpus;
    mapviewrec keptview = mapv;
    int keptwrap[2] = {rm.hwrap, rm.vwrap};
    // The generator's record and noise, which the title view's ground
    // draws from too.
    rmstaterec keptrm = rm;
    std::vector<float> keptnoise{rmnoise, rmnoise + RMNOISELEN};
    std::vector<int64_t> keptcursors{rmnoisecur, rmnoisecur + RMNOISECURSORS};
    void SetUp() override
    {
        std::memcpy(keptmaps, localmappath, sizeof keptmaps);
        std::memcpy(keptconf, confpath, sizeof keptconf);
        std::memcpy(keptdata, datapath, sizeof keptdata);
        std::memcpy(keptexe, exepath, sizeof keptexe);
        maps = d / "maps";
        conf = d / "conf";
        mkdirs(maps.c_str());
        mkdirs(conf.c_str());
        mystrcpy(localmappath, maps.c_str(), sizeof localmappath);
        mystrcpy(confpath, conf.c_str(), sizeof confpath);
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
        resetsettings();
        settings.nothread = 1;
        settings.quiet = 1;
        settings.mapwidth = 512;
        settings.mapheight = 384;
        settings.mapprov = 15;
        seamfix(4321);
        setgamernd(4321);
        rmextraislands = 0;
        prevbunch = 0;
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        messages.clear();
        // The progress box draws by the clock it last drew at.
        resetprogressrec();
    }
    void TearDown() override
    {
        screenrecstop();
        resetprogressrec();
        freermbuffers();
        FlushBigMapCache();
        clearlands(1);
        clearplanes();
        seamunfix();
        resetsettings();
        std::memcpy(localmappath, keptmaps, sizeof keptmaps);
        std::memcpy(confpath, keptconf, sizeof keptconf);
        std::memcpy(datapath, keptdata, sizeof keptdata);
        std::memcpy(exepath, keptexe, sizeof keptexe);
        prevbunch = keptbunch;
        rmextraislands = keptislands;
        bunchcpus = keptcpus;
        mapv = keptview;
        rm = keptrm;
        // Its buffers went above: no size without them.
        rm.w = rm.h = 0;
        rm.loadedrecipe[0] = 0;
        rm.hwrap = keptwrap[0];
        rm.vwrap = keptwrap[1];
        std::copy(keptnoise.begin(), keptnoise.end(), rmnoise);
        std::copy(keptcursors.begin(), keptcursors.end(), rmnoisecur);
    }
    std::string mapfile(const std::string &name, const char *ext) const
    {
        return maps + "/" + name + "/" + name + ext;
    }
};

// ---- the box and its numbers ----

TEST_F(Creator, TheBoxAsItOpens)
{
    const std::string got = recordscreen(RMC, "-\nkey esc\n");
    expectrecord("randmap_creator.txt", got);
    const std::string first = framewith(got, "Random Map Creator");
    EXPECT_TRUE(shows(first, "Set map width (512 pixels)"));
    EXPECT_FALSE(shows(first, "Save map")) << "nothing to save before a map is made";
    EXPECT_FALSE(shows(first, "Create a bunch")) << "no bunch without a bunch size";
}

TEST_F(Creator, StartValuesWithoutAMapSize)
{
    settings.mapwidth = -1;
    settings.mapheight = 2000;
    settings.mapbunch = 3;
    const std::string last = lastframe(rmc("-\n"));
    EXPECT_TRUE(shows(last, "Set map width (3072 pixels)"));
    EXPECT_TRUE(shows(last, "Set map height (2048 pixels)"));
    EXPECT_TRUE(shows(last, "Create a bunch of random maps"));
}

// Each size key (the digits 1 to 6) sets both sides at once.
TEST_F(Creator, SizePresetsChangeBothSides)
{
    const struct {
        const char *key;
        const char *w, *h;
    } rows[] = {{"49", "1536", "1024"}, {"50", "2048", "1536"}, {"51", "2560", "1536"},
                {"52", "3072", "2048"}, {"53", "3584", "2560"}, {"54", "4608", "3072"}};
    for (const auto &r : rows) {
        const std::string last = lastframe(rmc(std::string("-\nkey ") + r.key + "\n-\n"));
        EXPECT_TRUE(shows(last, std::string("Set map width (") + r.w + " pixels)")) << r.key;
        EXPECT_TRUE(shows(last, std::string("Set map height (") + r.h + " pixels)")) << r.key;
    }
}

// A typed number replaces the setting only inside its range; a cancelled
// prompt keeps it.
TEST_F(Creator, TypedNumbersOnlyInsideTheirRange)
{
    const struct {
        const char *entry, *typed, *shown;
    } rows[] = {
        {"Set map width", "499", "Set map width (512 pixels)"},
        {"Set map width", "500", "Set map width (500 pixels)"},
        {"Set map width", "7500", "Set map width (7500 pixels)"},
        {"Set map height", "7501", "Set map height (384 pixels)"},
        {"Set number of provinces", "1985", "Set number of provinces (1985)"},
        {"Set number of provinces", "1986", "Set number of provinces (15)"},
        {"Set number of provinces", "9", "Set number of provinces (15)"},
        {"Set sea area percentage", "101", "Set sea area percentage (45%)"},
        {"Set river occurrence", "1000", "Set river occurrence (1000)"},
        {"Set size of sea provinces", "9", "Set size of sea provinces (350)"},
        {"Set ruggedness", "0", "Set ruggedness (0)"},
    };
    for (const auto &r : rows) {
        const std::string script =
            std::string("-\nclickon ") + r.entry + "\n-\ntype " + r.typed + "\nkey return\n-\n";
        const std::string last = lastframe(rmc(script));
        EXPECT_TRUE(shows(last, r.shown)) << r.entry << " " << r.typed;
    }
    const std::string cancelled =
        lastframe(rmc("-\nclickon Set number of provinces\n-\ntype 20\nkey esc\n-\n"));
    EXPECT_TRUE(shows(cancelled, "Set number of provinces (15)"));
}

TEST_F(Creator, ThePromptNamesTheLargestProvinceCount)
{
    const std::string got = rmc("-\nclickon Set number of provinces\n-\nkey esc\n");
    EXPECT_NE(got.find("Number of Provinces (10-1985)"), std::string::npos);
}

// ---- the blueprint entries ----

// A blueprint file named on the command line is shown; switching its use
// off hides it and dims its entries, switching on shows the same pixels
// again without the file being read a second time.
TEST_F(Creator, BlueprintOffHidesAndDimsButKeepsThePixels)
{
    std::vector<uint8_t> px(64 * 32 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 3] = 255;
    const std::string bp = d / "bp.tga";
    ASSERT_EQ(savetga(px.data(), 64, 32, bp.c_str()), 1);
    mystrcpy(settings.blueprint, bp.c_str(), sizeof settings.blueprint);
    const std::string got = rmc("-\nclickon Use blueprint\n-\nclickon Use blueprint\n-\n");
    // Frames: 1 shown, 2 the click, 3 off, 4 the click, 5 on again.
    std::vector<std::string> frames;
    for (size_t at = got.find("frame "); at != std::string::npos;) {
        const size_t next = got.find("\nframe ", at + 1);
        frames.push_back(got.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next == std::string::npos ? next : next + 1;
    }
    ASSERT_GE(frames.size(), 5u);
    auto hasimage = [](const std::string &f) { return f.find("id 30 type") != std::string::npos; };
    auto clickable = [](const std::string &f, const std::string &t) {
        const size_t at = f.find("text'" + t);
        if (at == std::string::npos) return false;
        const size_t id = f.find("| id ", at);
        return id != std::string::npos && std::atoi(f.c_str() + id + 5) > 0;
    };
    EXPECT_TRUE(hasimage(frames[0]));
    EXPECT_TRUE(clickable(frames[0], "Edit Blueprint"));
    EXPECT_FALSE(hasimage(frames[2]));
    EXPECT_FALSE(clickable(frames[2], "Edit Blueprint"));
    EXPECT_TRUE(shows(frames[2], "Edit Blueprint")) << "dimmed, not gone";
    EXPECT_TRUE(hasimage(frames.back()));
}

// ---- making and saving ----

// Frames of the generator thread's waiting box.
int waitframes = 0;
void countwait(const char *caption)
{
    waitframes++;
    progresswaitframe(caption);
}

TEST_F(Creator, SaveIsOfferedOnceAMapIsMade)
{
    waitframes = 0;
    crmwaitframe = countwait;
    const std::string got = rmc("-\nkey c\n" + making());
    crmwaitframe = progresswaitframe;
    EXPECT_FALSE(shows(framewith(got, "Random Map Creator"), "Save map"));
    EXPECT_TRUE(shows(lastframe(got), "Save map"));
    EXPECT_TRUE(fileexists((maps + "/tmp_randommap.zmp").c_str()));
    EXPECT_EQ(waitframes, 0) << "--nothread never asks the generator thread";
    EXPECT_GE(highestland, 10);
}

// The map made by the generator thread while the screen shows its waiting
// box: a size key and Escape pressed meanwhile reach no entry of the
// creator's box, and the screen is still there, with the map made with the
// numbers it had, when the thread is done.
TEST_F(Creator, KeysWhileTheThreadMakesTheMapReachNoEntry)
{
    settings.nothread = 0;
    settings.mapwidth = 1536;
    settings.mapheight = 1024;
    settings.mapprov = 60;
    waitframes = 0;
    // Each waiting frame lets the thread's real time run (the recording
    // runs on the test clock), so the script's frames outlast the making.
    crmwaitframe = [](const char *caption) {
        countwait(caption);
        usleep(20000);
    };
    const std::string got = rmc("-\nkey c\nkey 53\n-\nkey esc\n-\n" + making());
    crmwaitframe = progresswaitframe;
    EXPECT_GT(waitframes, 4) << "the keys fell on the waiting box";
    const std::string last = lastframe(got);
    EXPECT_TRUE(shows(last, "Save map"));
    EXPECT_TRUE(shows(last, "Set map width (1536 pixels)")) << "the size key was not taken";
    EXPECT_TRUE(shows(last, "Set number of provinces (60)"));
    EXPECT_TRUE(fileexists((maps + "/tmp_randommap.zmp").c_str()));
    EXPECT_GE(highestland, 50);
}

// The blueprint switched on with no image makes the map as if it were off.
TEST_F(Creator, BlueprintOnWithoutAnImageMakesAMapWithoutOne)
{
    const std::string got = rmc("-\nclickon Use blueprint\n-\nkey c\n" + making());
    EXPECT_TRUE(shows(lastframe(got), "Save map"));
    EXPECT_TRUE(fileexists((maps + "/tmp_randommap.zmp").c_str()));
}

// Saving twice under one name writes both files again.
TEST_F(Creator, SavingTwiceOverwritesBothFiles)
{
    const std::string clear = "key end\n" + [] {
        std::string s;
        for (int i = 0; i < 11; i++) s += "key backspace\n";
        return s;
    }();
    const std::string save = "-\nclickon Save map\n-\n" + clear + "type my isle\nkey return\n-\n";
    debuglevel = 1;
    rmc("-\nkey c\n" + making() + save);
    const std::string map = mapfile("my_isle", ".map"), zmp = mapfile("my_isle", ".zmp");
    ASSERT_TRUE(fileexists(map.c_str()));
    ASSERT_TRUE(fileexists(zmp.c_str()));
    EXPECT_NE(scratchdir::get(map).find("#vrn2title my_isle\n"), std::string::npos);
    EXPECT_EQ(scratchdir::get(zmp), scratchdir::get(maps + "/tmp_randommap.zmp"));
    savefilestr(map.c_str(), "old\n");
    savefilestr(zmp.c_str(), "old\n");
    rmc("-\nkey c\n" + making() + save);
    EXPECT_NE(scratchdir::get(map).find("#vrn2title my_isle\n"), std::string::npos);
    EXPECT_EQ(scratchdir::get(zmp), scratchdir::get(maps + "/tmp_randommap.zmp"));
}

// Names typed for saving: cleaned by the file-name rule, refused when they
// would hide the folder or leave the map folder, cut to the field.
TEST_F(Creator, SaveNamesAreCleanedOrRefused)
{
    const struct {
        std::string typed;
        int ok;
        std::string name;
    } rows[] = {
        {"../x", 0, ""},
        {".hidden", 0, ""},
        {"", 0, ""},
        {"a:b?*", 1, "a_b__"},
        {"my map", 1, "my_map"},
        {"x/../../y", 1, "x_.._.._y"},
        {std::string(300, 'n'), 1, std::string(63, 'n')},
    };
    for (const auto &r : rows) {
        char name[64];
        mystrcpy(name, r.typed.c_str(), sizeof name);
        EXPECT_EQ(rmsavename(name, sizeof name), r.ok) << r.typed;
        if (r.ok) EXPECT_EQ(std::string(name), r.name) << r.typed;
    }
    // Nothing is written outside the local map folder for any of them.
    savefilestr((maps + "/" + RMCTMPNAME + ".zmp").c_str(), "recipe\n");
    for (const auto &r : rows)
        if (!r.ok) EXPECT_EQ(rmcsavemap(r.typed.c_str()), 0) << r.typed;
    EXPECT_FALSE(fileexists((d / "x").c_str()));
    EXPECT_FALSE(fileexists((maps + "/.hidden").c_str()));
}

TEST_F(Creator, AFolderThatCannotBeMadeIsToldAndNothingWritten)
{
    boxmsghook = keepmessage;
    savefilestr((maps + "/" + RMCTMPNAME + ".zmp").c_str(), "recipe\n");
    savefilestr((maps + "/blocked").c_str(), "a file where the folder goes\n");
    EXPECT_EQ(rmcsavemap("blocked"), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Failed to created directory: '" + maps + "/blocked'");
}

// ---- bunches ----

// The children's files of bunch 41 as a finished child leaves them.
void finishchild(int bunch, int i)
{
    mkdirs((std::string(localmappath) + "/" + bunchmapname(bunch, i)).c_str());
    const std::string n = bunchmapname(bunch, i);
    savefilestr(bunchfile(bunch, i, ".zmp").c_str(), "recipe\n");
    savefilestr(bunchfile(bunch, i, ".tga").c_str(), "preview\n");
    savefilestr(bunchfile(bunch, i, ".map").c_str(),
                ("#vrn2title " + n + "\n#imagefile " + n + ".zmp\n-- " + n + " made\n").c_str());
}

TEST_F(Creator, AChildsMapIsSavedUnderTheChosenName)
{
    finishchild(41, 3);
    EXPECT_EQ(bunchsave(41, 3, "island"), 1);
    EXPECT_EQ(scratchdir::get(mapfile("island", ".map")), "#vrn2title island\n#imagefile island.zmp\n-- island made\n");
    EXPECT_EQ(scratchdir::get(mapfile("island", ".zmp")), "recipe\n");
}

TEST_F(Creator, BunchSaveNamesAndFailedCopies)
{
    boxmsghook = keepmessage;
    finishchild(41, 0);
    EXPECT_EQ(bunchsave(41, 0, "../x"), 0);
    EXPECT_EQ(bunchsave(41, 0, ".hidden"), 0);
    EXPECT_EQ(bunchsave(41, 0, ""), 0);
    EXPECT_FALSE(fileexists((d / "x").c_str()));
    EXPECT_EQ(bunchsave(41, 0, "a:b?*"), 1);
    EXPECT_TRUE(fileexists(mapfile("a_b__", ".map").c_str()));
    // A long name is cut to the 25 characters the prompt takes.
    EXPECT_EQ(bunchsave(41, 0, std::string(300, 'n').c_str()), 1);
    EXPECT_NE(scratchdir::get(mapfile(std::string(25, 'n'), ".map")).find("#vrn2title " + std::string(25, 'n') + "\n"),
              std::string::npos);
    EXPECT_TRUE(messages.empty());
    // A missing map or recipe is told, and the program goes on.
    EXPECT_EQ(bunchsave(41, 7, "gone"), -1);
    std::remove(bunchfile(41, 0, ".zmp").c_str());
    EXPECT_EQ(bunchsave(41, 0, "norecipe"), -1);
    EXPECT_EQ(messages, (std::vector<std::string>{"failed to copy map", "failed to copy zmp"}));
}

TEST_F(Creator, TheFinishedCountStopsAtTheFifthMissingMap)
{
    for (int i : {0, 2, 7, 8}) finishchild(9, i);
    std::remove(bunchfile(9, 2, ".zmp").c_str());
    std::vector<int> shown;
    // Missing 1, 3, 4, 5, 6: the count stops before 7.
    EXPECT_EQ(bunchdone(9, 10, nullptr), 2);
    EXPECT_EQ(bunchdone(9, 10, &shown), 1);
    EXPECT_EQ(shown, std::vector<int>{0});
}

TEST_F(Creator, CleanUpWritesTheKillFileOnlyWhileChildrenRun)
{
    finishchild(41, 0);
    bunchcleanup(41, 2, 0);
    EXPECT_FALSE(fileexists(bunchkillfile(41).c_str())) << "all finished: no kill file";
    EXPECT_FALSE(fileexists(bunchfile(41, 0, ".map").c_str()));
    EXPECT_FALSE(fileexists((maps + "/" + bunchmapname(41, 0)).c_str())) << "the emptied folder goes too";
    finishchild(41, 0);
    bunchcleanup(41, 2, 1);
    EXPECT_EQ(scratchdir::get(bunchkillfile(41)), "killrmb");
    EXPECT_FALSE(fileexists(bunchfile(41, 0, ".zmp").c_str()));
    EXPECT_EQ(prevbunch, 41);
    // A second bunch that leaves children running removes the first's.
    bunchcleanup(42, 2, 1);
    EXPECT_FALSE(fileexists(bunchkillfile(41).c_str()));
    EXPECT_TRUE(fileexists(bunchkillfile(42).c_str()));
    // The program's end removes the last one.
    deletetempfiles();
    EXPECT_FALSE(fileexists(bunchkillfile(42).c_str()));
}

TEST_F(Creator, ChildWords)
{
    const std::vector<std::string> want = {
        "-T",        "--quiet",    "--makemap",  "__rmb41_3", "--mapsize", "100",       "2048",       "--mapprov",
        "150",       "--hills",    "150",        "--seasize", "350",       "--rugedness", "70",       "--seapart",
        "45",        "--mountpart", "20",        "--riverpart", "100",     "--tgapreview", "--killnbr", "41",
        "--vwrap",   "--nohwrap"};
    EXPECT_EQ(bunchwords(41, 3, 60, 2048, 150, 70, 0.45f, 0.2f, 100, 0, 1, 150, 3.5f), want);
    const std::vector<std::string> plain = bunchwords(41, 3, 600, 400, 150, 70, 0.45f, 0.2f, 100, 1, 0, 150, 3.5f);
    EXPECT_EQ(plain.back(), "41") << "no wrap words for the usual wrap";
}

// The bunch run from the screen with a stand-in program in place of ours,
// found on the search path: it writes the words it got, and makes the map
// files of its child when asked to.
struct Bunch : Creator {
    std::string bin, record, keptpath;
    void SetUp() override
    {
        Creator::SetUp();
        bin = d / "bin";
        record = d / "words.txt";
        mkdirs(bin.c_str());
        const std::string script =
            "#!/bin/sh\n"
            "{ printf '%s\\n' \"$0\"; for w in \"$@\"; do printf '%s\\n' \"$w\"; done; echo end; } >> '" + record +
            "'\n"
            "n=$4\n"
            "i=${n##*_}\n"
            "b=${n#__rmb}\n"
            "b=${b%_*}\n"
            // Asked to stay at work: a child still writing its map (in its
            // private folder, as the real one does) until the bunch's kill
            // file tells it to stop.
            "if [ -f \"" + d.path + "/working_$i\" ]; then\n"
            "  mkdir -p \"$STANDIN_MAPS/$n/.making\"\n"
            "  echo '#vrn2title' > \"$STANDIN_MAPS/$n/.making/$n.map\"\n"
            "  k=0\n"
            "  while [ ! -f \"$STANDIN_CONF/.killvrn6_$b\" ] && [ $k -lt 1000 ]; do sleep 0.01; k=$((k+1)); done\n"
            "  [ -f \"$STANDIN_CONF/.killvrn6_$b\" ] && echo \"stopped $i\" >> '" + d.path + "/stopped'\n"
            "  exit 0\n"
            "fi\n"
            "[ -f '" + d.path + "/finish' ] || [ -f \"" + d.path + "/finish_$i\" ] || exit 3\n"
            "mkdir -p \"$STANDIN_MAPS/$n\"\n"
            "echo recipe > \"$STANDIN_MAPS/$n/$n.zmp\"\n"
            "echo \"#vrn2title $n\" > \"$STANDIN_MAPS/$n/$n.map\"\n";
        const std::string p = d.put("bin/vrn6standin", script);
        chmod(p.c_str(), 0755);
        const char *path = std::getenv("PATH");
        keptpath = path ? path : "";
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
        setenv("STANDIN_MAPS", maps.c_str(), 1);
        setenv("STANDIN_CONF", conf.c_str(), 1);
        mystrcpy(exepath, "vrn6standin", sizeof exepath);
        // Eight processors; each pass lets the children's real time run a
        // little, as the test clock of the recording does not.
        bunchcpus = [] {
            usleep(2000);
            return 8;
        };
        settings.mapbunch = 2;
    }
    void TearDown() override
    {
        setenv("PATH", keptpath.c_str(), 1);
        unsetenv("STANDIN_MAPS");
        unsetenv("STANDIN_CONF");
        Creator::TearDown();
    }
    // The argument vectors written so far, after each has ended.
    std::vector<std::vector<std::string>> children(size_t want)
    {
        std::vector<std::vector<std::string>> out;
        for (int tries = 0; tries < 500; tries++) {
            out.clear();
            std::vector<std::string> cur;
            std::ifstream f(record);
            for (std::string line; std::getline(f, line);) {
                if (line == "end") {
                    out.push_back(cur);
                    cur.clear();
                } else {
                    cur.push_back(line);
                }
            }
            if (out.size() >= want) break;
            mysleep(10);
        }
        return out;
    }
    // The bunch's entries left in the local map folder.
    int rmbentries() const
    {
        int n = 0;
        if (DIR *dir = opendir(maps.c_str())) {
            while (dirent *e = readdir(dir)) n += !std::strncmp(e->d_name, "__rmb", 5);
            closedir(dir);
        }
        return n;
    }
    std::vector<std::string> killfiles() const
    {
        std::vector<std::string> out;
        if (DIR *dir = opendir(conf.c_str())) {
            while (dirent *e = readdir(dir))
                if (!std::strncmp(e->d_name, ".killvrn6_", 10)) out.emplace_back(e->d_name);
            closedir(dir);
        }
        return out;
    }
};

// Two maps on eight processors: two children, each given the words of its
// map as separate words, no shell between; Cancel while they run writes
// the kill file.
TEST_F(Bunch, TwoMapsOnEightProcessorsStartTwoChildren)
{
    std::string script = "-\nkey b\n";
    for (int i = 0; i < 60; i++) script += "-\n";
    script += "key esc\n";
    recordscreen(RMC, script.c_str());
    const auto got = children(2);
    ASSERT_EQ(got.size(), 2u);
    mysleep(100);
    EXPECT_EQ(children(3).size(), 2u) << "no third child";
    for (size_t c = 0; c < got.size(); c++) {
        const std::vector<std::string> &w = got[c];
        ASSERT_GE(w.size(), 5u);
        EXPECT_EQ(w[0], bin + "/vrn6standin") << "found on the search path";
        EXPECT_EQ(w[1], "-T");
        EXPECT_EQ(w[3], "--makemap");
        EXPECT_EQ(w[4].substr(w[4].size() - 2), "_" + std::to_string(c));
        for (const std::string &s : w) {
            EXPECT_NE(s, "&");
            EXPECT_NE(s, "sh");
            EXPECT_NE(s, "-c");
            EXPECT_EQ(s.find('"'), std::string::npos) << s;
        }
    }
    // Neither child made its map: both were running at Cancel.
    const auto kills = killfiles();
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(scratchdir::get(conf + "/" + kills[0]), "killrmb");
    EXPECT_TRUE(ourchildren().empty()) << "no child of ours is left, not even a zombie";
}

// Children that finish leave maps the bunch shows; Cancel after all are
// done writes no kill file and removes their files.
TEST_F(Bunch, CancelAfterAllFinishedWritesNoKillFile)
{
    savefilestr((d / "finish").c_str(), "1\n");
    std::string script = "-\nkey b\n";
    for (int i = 0; i < 3000; i++) script += "-\n";
    script += "key esc\n";
    const std::string got = recordscreen(RMC, script.c_str());
    EXPECT_EQ(children(2).size(), 2u);
    EXPECT_TRUE(killfiles().empty());
    EXPECT_EQ(rmbentries(), 0) << "the finished maps were removed";
    EXPECT_TRUE(ourchildren().empty()) << "no child of ours is left, not even a zombie";
}

// Child 0 finishes, child 1 is still writing when Cancel is pressed: the
// bunch counts and shows only the finished map, Cancel writes the kill
// file, which stops the working child, and the finished map's files are
// removed; no process of ours is left behind.
TEST_F(Bunch, CancelWhileAChildWritesWritesTheKillFileAndRemovesFinishedMaps)
{
    savefilestr((d / "finish_0").c_str(), "1\n");
    savefilestr((d / "working_1").c_str(), "1\n");
    std::string script = "-\nkey b\n";
    for (int i = 0; i < 1500; i++) script += "-\n";
    script += "key esc\n";
    const std::string got = recordscreen(RMC, script.c_str());
    const std::string last = lastframewith(got, "Working on ");
    EXPECT_TRUE(shows(last, "Working on 1 maps, 1/2 completed")) << last.substr(0, 400);
    EXPECT_NE(last.find("id 1000 type"), std::string::npos) << "child 0's preview";
    EXPECT_EQ(last.find("id 1001 type"), std::string::npos) << "no preview of a map still being written";
    const auto kills = killfiles();
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(scratchdir::get(conf + "/" + kills[0]), "killrmb");
    EXPECT_EQ(prevbunch, std::atoi(kills[0].c_str() + 10));
    std::string stopped;
    for (int tries = 0; tries < 500 && stopped.empty(); tries++) {
        stopped = scratchdir::get(d / "stopped");
        if (stopped.empty()) mysleep(10);
    }
    EXPECT_EQ(stopped, "stopped 1\n") << "the working child saw the kill file";
    mysleep(50);
    EXPECT_EQ(rmbentries(), 0) << "the finished map and the stopped child's folder were removed";
    EXPECT_TRUE(ourchildren().empty()) << "no child of ours is left, not even a zombie";
}

}  // namespace randmaptest
