// The map editor under the recording mode: its door and the refusals, the
// editor in both modes driven by the mouse and the keys, saving, and the
// screens it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/frame/frame.h"
#include "gui/frame/scenes.h"
#include "gui/record/record.h"
#include "map/border/borderimg.h"
#include "map/edit/editpic.h"
#include "map/edit/mapcheck.h"
#include "map/edit/provedit.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/image/imgfile.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/terrain/terrgrid.h"
#include "screens/mapedit/mapeditor.h"
#include "tests/gui/golden.h"
#include "tests/runtime/scratchdir.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/settings.h"
#include "world/provinces/border.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "tests/map/edit/editfx.h"

namespace mapedittest {

// The picture size and province count that islands() puts into its map. The text there repeats 700
// and 200 as literals, so a change here has to be made there as well.
constexpr int W = 700, H = 200, N = 6;

// The marks are written without a bounds check, so they have to lie inside w by h. The function
// returns void because ASSERT_EQ needs that, and a failed assertion leaves only this helper, not
// the test that called it.
void picture(const std::string &path, int w, int h, const std::vector<std::pair<int, int>> &marks)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Red stays within 40 to 89 and blue within 50 to 89, so no background pixel can be
            // mistaken for one of the pure white marks.
            p[0] = static_cast<uint8_t>(40 + x % 50);
            p[1] = 120;
            p[2] = static_cast<uint8_t>(50 + y % 40);
            p[3] = 255;
        }
    for (auto [x, y] : marks) {
        uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = p[1] = p[2] = 255;
    }
    ASSERT_EQ(savetga(px.data(), w, h, path.c_str()), 1);
}

std::vector<std::pair<int, int>> row6()
{
    std::vector<std::pair<int, int>> m;
    // k = 0 gives (100, 100) and k = 5 gives (600, 100), which keeps the marks 100 pixels apart
    // and inside the 700 wide picture.
    for (int k = 0; k < N; k++) m.push_back({100 + 100 * k, 100});
    return m;
}

// Looks only in a's own list, so a link held by just one of the two provinces needs a check of its
// own, such as asymmetriclink().
bool listed(int a, int b)
{
    // The list ends at its first entry that is not positive, or at MAXNBR when full. The index is
    // tested first so that a full list is not read past its end.
    for (int i = 0; i < MAXNBR && landmap[a].nbr[i] > 0; i++)
        if (landmap[a].nbr[i] == b) return true;
    return false;
}

// As a list ends at its first non-positive entry, the first slot alone tells whether it is empty.
bool nolinks(int l)
{
    return landmap[l].nbr[0] <= 0;
}

// The frame, result and mouse lines of a record, for failure messages.
std::string frameslines(const std::string &rec)
{
    std::string out;
    size_t from = 0;
    while (from < rec.size()) {
        size_t end = rec.find('\n', from);
        // A last line without a newline still counts: end becomes the size, and from then moves
        // past it and stops the loop.
        if (end == std::string::npos) end = rec.size();
        const std::string line = rec.substr(from, end - from);
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (line.rfind("frame ", 0) == 0 || line.rfind("result", 0) == 0 || line.rfind("screen", 0) == 0)
            out += line + "\n";
        from = end + 1;
    }
    return out;
}

// Gives n script lines that carry no input, to let frames pass between two actions.
std::string idle(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += "-\n";
    return s;
}

// The path of the map file under test. It is a global because the functions handed to recordscreen
// take no arguments, so a test has to set it before recording openedited or publishedited.
std::string edited;
void runeditor()
{
    mapeditor();
}
void runentry()
{
    errorcheckmap();
}
void openedited()
{
    editchosenmap(edited.c_str());
}
// The number of the plane whose saving is to fail, counted from 0. No plane has the number -1, so
// with that value all saves succeed.
int failplane = -1;
// Takes the place of the plane writer through editsaveplane. It writes nothing and only answers 1
// for success or -1 for failure.
int saveplane(const char *, int p)
{
    return p == failplane ? -1 : 1;
}

// The editor works on global state, so SetUp keeps what the tests change and TearDown puts it
// back. A test that changes another global has to restore it itself, as PublishingAFolder does
// with editpublish.
class MapEdit : public testing::Test {
protected:
    scratchdir d;
    std::string maps;
    char keptmaps[sizeof localmappath];
    char keptgame[sizeof settings.gamename];
    uint8_t keptdom[4];
    terrrec keptterr{};
    int keptfilters = 0;
    modestaterec keptmodes{};
    void SetUp() override
    {
        // This copies the record but not the grid its tile pointer refers to. TearDown needs that
        // pointer to tell whether a grid existed before the test.
        keptterr = terr;
        keptfilters = mapfilterword;
        keptmodes = modestate;
        screenrecstart();
        std::memcpy(keptdom, mapdomcol(), 4);
        // A fixed overlay colour keeps the records the same from run to run.
        // ColourPickerCancelLeavesTheColour also starts from it.
        static constexpr uint8_t lightyellow[4] = {255, 242, 160, 25};
        std::memcpy(mapdomcol(), lightyellow, 4);
        // A fixed seed makes whatever is drawn from the game's random numbers repeatable.
        setgamernd(21);
        std::memcpy(keptmaps, localmappath, sizeof keptmaps);
        std::memcpy(keptgame, settings.gamename, sizeof keptgame);
        maps = d / "maps";
        mkdirs(maps.c_str());
        // Points the local map folder at the scratch directory, so that the maps the tests write
        // are the ones found there.
        mystrcpy(localmappath, maps.c_str(), sizeof localmappath);
        mystrcpy(settings.gamename, "__mapeditor", sizeof settings.gamename);
        failplane = -1;
        editsaveplane = saveplane;
    }
    void TearDown() override
    {
        // The battle ground look makes a battlefield's terrain grid: the
        // tests after these find none when they found none.
        if (!keptterr.tile && terr.tile) {
            myfree(terr.tile);
            // Copying the kept record back also makes the tile pointer null again, so nothing
            // refers to the grid just freed.
            terr = keptterr;
        }
        mapfilterword = keptfilters;
        modestate = keptmodes;
        screenrecstop();
        std::memcpy(mapdomcol(), keptdom, 4);
        editsaveplane = nullptr;
        editfx::forgeteditedmap();
        std::memcpy(localmappath, keptmaps, sizeof keptmaps);
        std::memcpy(settings.gamename, keptgame, sizeof keptgame);
    }
    // Writes a one-plane map and returns the path of its text file. Folder and file name can be
    // chosen apart so that tests can make a pair the editor refuses, while the picture keeps the
    // name islands.tga.
    std::string islands(const std::string &folder = "islands", const std::string &name = "islands")
    {
        mkdirs((maps + "/" + folder).c_str());
        picture(maps + "/" + folder + "/islands.tga", W, H, row6());
        std::string text = "#vrn2title Six Isles\n#imagefile islands.tga\n#mapsize 700 200\n";
        // Province 3 gets a terrain different from the others. PublishingAFolder counts on all six
        // still being land.
        for (int l = 1; l <= N; l++) text += "#terrain " + std::to_string(l) + (l == 3 ? " 8\n" : " 0\n");
        // Only province 1 is named here, and MapFiltersOfTheEditor relies on that when it expects
        // the name once on the map.
        text += "#landname 1 \"Harrowmere\"\n";
        return d.put("maps/" + folder + "/" + name + ".map", text);
    }
    // Adds a second and a third plane, each 300 by 100 with two marks. The folder must already
    // have been made by islands(), and a map already loaded has to be loaded again to take the
    // planes in.
    void planes3()
    {
        for (int n = 2; n <= 3; n++) {
            const std::string stem = "islands_plane" + std::to_string(n);
            picture(maps + "/islands/" + stem + ".tga", 300, 100, {{50, 50}, {250, 50}});
            d.put("maps/islands/" + stem + ".map", "#imagefile " + stem + ".tga\n#mapsize 300 100\n");
        }
    }
    void load()
    {
        edited = islands();
        ASSERT_GT(loadeditmap(edited.c_str()), 0) << maperror;
    }
    // The virtual-screen point (y up) of a picture point, as the editor
    // places the map.
    static std::string at(float px, float py)
    {
        // Sets the global view to the whole map centred in an 800 by 600 window, so the result
        // holds only while the editor opens with the same zoom and centre.
        setmapview(0, 0, 800, 600, 800, 600);
        mapv.zoom = getautozoom(0);
        mapv.cx = W / 2.0f;
        mapv.cy = H / 2.0f;
        float sx = 0, sy = 0;
        M2S(px, py, &sx, &sy);
        // The script counts y upwards, so the screen y is turned over: 200 becomes 400. The casts
        // drop fractions.
        return std::to_string(static_cast<int>(sx)) + " " + std::to_string(static_cast<int>(600 - sy));
    }
    // Reads landmap, so a map has to be loaded first. Adding 0.5 aims at the middle of the
    // province's pixel rather than its corner.
    static std::string prov(int l) { return at(landmap[l].x + 0.5f, landmap[l].y + 0.5f); }
};

TEST_F(MapEdit, DoorBox)
{
    // Escape has to close the box by itself, as the script holds nothing more that could end the
    // screen.
    const std::string got = recordscreen(runentry, "-\nkey esc\n");
    expectrecord("mapedit_entry.txt", got);
    EXPECT_NE(got.find("tip'Varnholde 6 is not connected to steam'"), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
    EXPECT_EQ(settings.gamename, std::string("__mapeditor")) << "the game name is given back";
}

TEST_F(MapEdit, RefusalsEachWithOneBox)
{
    struct row {
        const char *folder, *name;
        const char *message;
    };
    // The first row has a blank in the file name, the second a folder named differently from its
    // file. The record writes an apostrophe with a backslash before it, hence the doubled escapes
    // in the messages.
    const row rows[] = {
        {"islands", "my map", "Map file names mustn\\'t contain any spaces or special characters"},
        {"archipelago", "islands", "Bad map. Map file is not inside folder with same name \\'islands\\'."},
    };
    for (const row &r : rows) {
        edited = islands(r.folder, r.name);
        highestland = -1;
        const std::string got = recordscreen(openedited, "-\nclickon Ok\n");
        EXPECT_NE(got.find(r.message), std::string::npos) << r.name << got.substr(0, 3000);
        EXPECT_NE(got.find("screen returned"), std::string::npos);
    }
    // The blank is refused before anything is read.
    edited = islands("islands", "my map");
    // Loading a map sets highestland, so a -1 still standing afterwards shows that no provinces
    // were read.
    highestland = -1;
    recordscreen(openedited, "-\nclickon Ok\n");
    EXPECT_EQ(highestland, -1);
}

TEST_F(MapEdit, SinglePlaneFileAsksFirst)
{
    // The name ending in _plane2 is what brings up the question, and the 2 in it is the plane
    // number the message quotes.
    edited = islands("islands", "islands_plane2");
    highestland = -1;
    const std::string got = recordscreen(openedited, "-\nclickon Cancel\n");
    EXPECT_NE(got.find("This will only load plane nbr 2 which is not advisable, are you sure?"), std::string::npos);
    EXPECT_EQ(highestland, -1) << "Cancel reads nothing";
}

TEST_F(MapEdit, NeighborsModeGolden)
{
    load();
    const std::string got = recordscreen(runeditor, "-\nclickon Exit\n");
    expectrecord("mapedit_neighbors.txt", got);
    // The editor opens with province 1 current. The dragging, key and pencil tests depend on this,
    // as they never choose province 1 themselves.
    EXPECT_NE(got.find("text'1  Harrowmere'"), std::string::npos);
    EXPECT_NE(got.find("'Mode: Neighbors'"), std::string::npos);
}

TEST_F(MapEdit, DraggingLinksAndCtrlDraggingUnlinks)
{
    load();
    // Without this check, links already present after loading would let the drag pass without
    // doing anything.
    for (int l = 1; l <= N; l++) ASSERT_TRUE(nolinks(l)) << l;
    // The pointer goes to province 2 before the button is held, so the drag begins on a province.
    // Each further move reaches one more, and all of them are to be linked to the current province
    // 1.
    std::string s = "-\nmove " + prov(2) + "\nhold 1\n";
    for (int l = 3; l <= N; l++) s += "move " + prov(l) + "\n";
    s += "release\n-\nclickon Exit\n";
    const std::string got = recordscreen(runeditor, s.c_str());
    for (int l = 2; l <= N; l++) EXPECT_TRUE(listed(1, l)) << l << "\n" << s << frameslines(got);
    // listed(1, l) sees only the side of province 1; this makes sure that the other provinces list
    // it in return.
    EXPECT_EQ(asymmetriclink(), 0);
    // The map is not loaded again, so this run begins with the five links the first one made.
    std::string u = "-\ndown ctrl\nmove " + prov(2) + "\nhold 1\n";
    for (int l = 3; l <= N; l++) u += "move " + prov(l) + "\n";
    u += "release\nup ctrl\n-\nclickon Exit\n";
    recordscreen(runeditor, u.c_str());
    for (int l = 2; l <= N; l++) EXPECT_FALSE(listed(1, l)) << l;
}

TEST_F(MapEdit, ShiftClicksCycleTheKindOfALink)
{
    load();
    addnborpair(1, 2);
    // Each run clicks once more from no kind.
    const int want[] = {36, 33, 2, 18, 4, 0};
    // Each pass first cycles the link back to 0, so it does not depend on the pass before. Pass k
    // then sends k + 1 clicks: k = 2 sends three and has to end at 2, while the sixth click comes
    // round to 0 again.
    for (int k = 0; k < 6; k++) {
        while (nbrflags(1, 2) != 0) cycleborder(1, 2);
        std::string one = "-\ndown shift\n";
        // Far enough apart not to make a double click.
        for (int j = 0; j <= k; j++) one += "click " + prov(2) + "\n" + idle(30);
        one += "up shift\n-\nclickon Exit\n";
        recordscreen(runeditor, one.c_str());
        EXPECT_EQ(nbrflags(1, 2), want[k]) << "after " << k + 1 << " clicks";
        // The kind is stored for both directions of a link, and the two have to stay equal.
        EXPECT_EQ(nbrflags(2, 1), want[k]);
    }
}

TEST_F(MapEdit, KeysOfTheNeighborsMode)
{
    load();
    planes3();
    // The first load came before the files of planes 2 and 3 were written, so the map is read
    // again.
    ASSERT_GT(loadeditmap(edited.c_str()), 0) << maperror;
    // Planes are counted from 0, so three of them give 2.
    ASSERT_EQ(highestplane, 2);
    // Fresh water is set beforehand so that the d key has something to clear.
    landmap[1].terrain = tmask(tb_freshwater);
    recordscreen(runeditor, "-\ndown ctrl\ntype 3\nup ctrl\n-\ntype d\n-\nclickon Exit\n");
    // The start stored is the digit less one: Ctrl+3 gives 2, and Ctrl+0 further down gives -1,
    // which means none.
    EXPECT_EQ(landmap[1].teamstart, 2);
    EXPECT_EQ(landmap[1].terrain, tmask(tb_sea) | tmask(tb_deepsea)) << "deep sea makes sea, fresh water goes";
    // Goes on from the state the last run left, with sea and deep sea both set, so one u has to
    // clear the two.
    recordscreen(runeditor, "-\ndown ctrl\ntype 0\nup ctrl\n-\ntype u\n-\nclickon Exit\n");
    EXPECT_EQ(landmap[1].teamstart, -1);
    EXPECT_EQ(landmap[1].terrain, 0u) << "sea off takes deep sea with it";
    const std::string got = recordscreen(runeditor, "-\ntype 5\n-\nclickon Exit\n");
    EXPECT_EQ(mapedit.viewed, 2) << "key 5 with three planes views the third\n" << frameslines(got);
}

TEST_F(MapEdit, SavingReportsAFailedPlane)
{
    load();
    planes3();
    ASSERT_GT(loadeditmap(edited.c_str()), 0) << maperror;
    struct row {
        int fail;
        const char *message;
        int saved;
    };
    // With three planes, 0 and 2 are the first and the last. Trying both catches a save that heeds
    // only one end: looking just at the last answer would miss a failure of plane 0.
    const row rows[] = {{-1, "Map save as \\'islands\\'", 1}, {0, "Failed to save map!", -1}, {2, "Failed to save map!", -1}};
    for (const row &r : rows) {
        failplane = r.fail;
        const std::string got = recordscreen(runeditor, "-\ndown ctrl\ntype s\nup ctrl\nclickon Ok\n-\nclickon Exit\n");
        EXPECT_NE(got.find(r.message), std::string::npos) << r.fail;
        EXPECT_EQ(mapedit.saved, r.saved) << r.fail;
    }
}

TEST_F(MapEdit, AreasModeGoldenAndAPencilOverTheWrap)
{
    load();
    // 2 is the vertical wraparound, which joins the top row to the bottom row.
    plane[0].wrap = 2;
    const int x = landmap[4].x;
    // Row 0 has to belong to province 4 beforehand, or finding province 1 there later would prove
    // nothing.
    ASSERT_EQ(getborderpix(0, x, 0), 4);
    const std::string got = recordscreen(runeditor, "-\nkey tab\n-\nclickon Exit\n");
    expectrecord("mapedit_areas.txt", got);
    EXPECT_NE(got.find("'Mode: Province Areas'"), std::string::npos);
    // Province 1 painted with the pencil at the bottom row of province 4's
    // column.
    const std::string s = "-\nkey tab\n-\nclick " + at(x + 0.5f, H - 0.5f) + "\n-\nclickon Exit\n";
    const std::string painted = recordscreen(runeditor, s.c_str());
    EXPECT_EQ(getborderpix(0, x, H - 1), 1) << frameslines(painted);
    // The click is on row 199, so across the seam row 0 is 1 away and row 3 is 4 away, both within
    // the radius of 5. Rows 10 and 188 are each 11 away and keep province 4.
    EXPECT_EQ(getborderpix(0, x, 0), 1) << "the top rows painted across the seam";
    EXPECT_EQ(getborderpix(0, x, 3), 1);
    EXPECT_EQ(getborderpix(0, x, 10), 4) << "a pencil of radius 5 goes no further";
    EXPECT_EQ(getborderpix(0, x, H - 12), 4);
}

// The part of a record from frame n up to the next frame.
std::string framepart(const std::string &rec, int n)
{
    // The space after the number keeps frame 1 from matching frame 10. A frame that is not in the
    // record gives an empty string, and the last frame runs to the end.
    const size_t from = rec.find("frame " + std::to_string(n) + " ");
    if (from == std::string::npos) return "";
    const size_t to = rec.find("frame " + std::to_string(n + 1) + " ", from);
    return rec.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

int count(const std::string &hay, const std::string &needle)
{
    int n = 0;
    // The search moves on by one character, so overlapping matches are counted too: "aa" is found
    // twice in "aaa".
    for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) n++;
    return n;
}

// The backgrounds the frame trace saw entered, in order.
std::string modesentered(const std::string &trace)
{
    // The 10 below is the length of "into mode ", and the rest of the line is the mode. Entering 8
    // and then 6 gives "8 6"; no entry at all gives an empty string.
    std::string seen;
    for (size_t p = trace.find("into mode "); p != std::string::npos; p = trace.find("into mode ", p + 1))
        seen += (seen.empty() ? "" : " ") + trace.substr(p + 10, trace.find('\n', p) - p - 10);
    return seen;
}

// R gives the current province a new name, ! opens the console; neither
// does the other's work.
TEST_F(MapEdit, RNamesAndBangOpensTheConsole)
{
    struct row {
        const char *what, *input;
        bool renamed, console;
    };
    const row rows[] = {
        {"R", "type R\n-\n", true, false},
        {"!", "type !\nawait Debug Console\nclickon Exit\n-\n", false, true},
        {"r, the road key, on no link", "type r\n-\n", false, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // Loaded anew for each row, so that a name given in one row does not carry over to the
        // next.
        load();
        mystrcpy(land[1].name, "Harrowmere", sizeof land[1].name);
        // The await line in the console row holds the script until the console shows, so that its
        // Exit is clicked before the editor's.
        const std::string got = recordscreen(runeditor, (std::string("-\n") + r.input + "clickon Exit\n").c_str());
        EXPECT_NE(got.find("screen returned"), std::string::npos) << frameslines(got);
        EXPECT_EQ(std::string(land[1].name) != "Harrowmere", r.renamed) << land[1].name;
        EXPECT_EQ(got.find("Debug Console (0)") != std::string::npos, r.console);
        EXPECT_EQ(got.find("Debug Console (-1)"), std::string::npos);
    }
}

// Saving, the help pages and the border picture open over the map dimmed;
// the prompts of the province line stand over the map as it is; back in
// the editor the map is plain again.
TEST_F(MapEdit, DialogsStandOverTheDimmedMap)
{
    struct row {
        const char *what, *input, *close;
        const char *modes;
    };
    // "8 6" means the background went to 8 when the dialog opened and back to 6 when it closed. An
    // empty string means the prompt left the background alone.
    const row rows[] = {
        {"Ctrl+S", "down ctrl\ntype s\nup ctrl\n", "clickon Ok\n", "8 6"},
        {"?", "type ?\n", "key esc\n", "8 6"},
        {"Ctrl+B", "key tab\n-\ndown ctrl\ntype b\nup ctrl\n", "key esc\n", "8 6"},
        {"g, a prompt", "type g\n", "key esc\n", ""},
        {"G, a prompt", "type G\n", "key esc\n", ""},
    };
    load();
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // Mode 6 is entered before the trace is cleared, so this entry is not counted among those
        // the editor makes.
        entermode(6);
        frametrace.clear();
        frametraceon = 1;
        const std::string got =
            recordscreen(runeditor, (std::string("-\n") + r.input + "-\n" + r.close + "-\n-\nclickon Exit\n").c_str());
        frametraceon = 0;
        EXPECT_NE(got.find("screen returned"), std::string::npos) << frameslines(got);
        EXPECT_EQ(modesentered(frametrace), r.modes);
    }
}

// On entry the map shows flags, names, gateways and neighbours whatever it
// showed before, 9 and Alt+3 take the names and the flags off, F11 takes
// the flags with the box and brings them back with it; on leaving the map
// shows what it showed before.
TEST_F(MapEdit, MapFiltersOfTheEditor)
{
    load();
    struct row {
        const char *what, *input;
        int names, flags;
        bool box;
    };
    // The last three numbers are how often the name is drawn on the map, how many flags are drawn,
    // and whether the province box shows. N flags means one for each province.
    const row rows[] = {
        {"on entry", "", 1, N, true},
        {"9", "type 9\n", 0, N, true},
        {"9 twice", "type 9\n-\ntype 9\n", 1, N, true},
        {"Alt+3", "down alt\ntype 3\nup alt\n", 1, 0, true},
        {"F11", "key f11\n", 1, 0, false},
        {"F11 twice", "key f11\n-\nkey f11\n", 1, N, true},
        {"Alt+3 then F11 twice", "down alt\ntype 3\nup alt\n-\nkey f11\n-\nkey f11\n", 1, N, true},
        {"Alt+3 in the Province Areas mode", "key tab\n-\ndown alt\ntype 3\nup alt\n", 1, N, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // A setting of its own for each row, so that the check at the end can tell whether the
        // editor gave it back.
        mapfilterword = 0x1;
        const std::string input = r.input;
        // With the box hidden there is no Exit button to click, so F11 brings it back first. Each
        // line takes one frame: for "type 9" the opening line is frame 1, the key frame 2, and the
        // frame examined is 3.
        const std::string script =
            "-\n" + input + "-\n" + (r.box ? "" : "key f11\n-\n") + "clickon Exit\n";
        const std::string got = recordscreen(runeditor, script.c_str());
        EXPECT_NE(got.find("screen returned"), std::string::npos) << frameslines(got);
        // The frame after the input's last line.
        const std::string f = framepart(got, 2 + static_cast<int>(std::count(input.begin(), input.end(), '\n')));
        ASSERT_FALSE(f.empty()) << frameslines(got);
        // The opening quote belongs to the search, so the box's own text'1  Harrowmere' is not
        // counted as a name on the map.
        EXPECT_EQ(count(f, "text'Harrowmere'"), r.names);
        EXPECT_EQ(count(f, "sprite 8 0 variant"), r.flags);
        EXPECT_EQ(f.find("text'1  Harrowmere'") != std::string::npos, r.box);
        EXPECT_EQ(mapfilterword, 0x1) << "the map's own filters are given back";
    }
}

// The highlight moves from province to province and follows the pencil;
// what it coloured is put back from the kept copy, so that on leaving the
// picture is as it was loaded.
TEST_F(MapEdit, HighlightsLeaveThePictureAsLoaded)
{
    load();
    ASSERT_EQ(LoadBigMap(), 1) << maperror;
    const bigmaprec &b = bigmap[0];
    ASSERT_NE(b.rgba, nullptr);
    // A copy of the pixels is needed, as highlighting writes into the picture's own buffer.
    const std::vector<uint8_t> loaded(b.rgba, b.rgba + static_cast<size_t>(b.width) * b.height * 4);
    struct row {
        const char *what;
        std::string input;
    };
    // A right click makes the province under it the current one, so the third row paints with
    // province 3 and not with 1.
    const row rows[] = {
        {"province 1 highlighted", "key tab\n-\n"},
        {"then province 3", "key tab\n-\nrclick " + prov(3) + "\n-\n"},
        {"then painted", "key tab\n-\nrclick " + prov(3) + "\n-\nclick " + at(landmap[3].x + 40.5f, 100.5f) + "\n-\n"},
        {"all coloured", "key tab\n-\nclickon Color all provinces\n-\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const std::string got = recordscreen(runeditor, ("-\n" + r.input + "-\nclickon Exit\n").c_str());
        EXPECT_NE(got.find("screen returned"), std::string::npos) << frameslines(got);
        ASSERT_NE(b.rgba, nullptr);
        int differ = 0;
        // Counts differing bytes, not pixels; one pixel can add up to four.
        for (size_t i = 0; i < loaded.size(); i++) differ += b.rgba[i] != loaded[i];
        EXPECT_EQ(differ, 0);
    }
    EXPECT_EQ(getborderpix(0, landmap[3].x + 40, 100), 3) << "the pencil painted";
}

TEST_F(MapEdit, SubScreenGoldens)
{
    load();
    // The lambda supplies the argument, since recordscreen calls its function without any.
    expectrecord("mapedit_advanced.txt", recordscreen([] { advancedmapcommands(1); }, "-\nkey esc\n"));
    expectrecord("mapedit_stats.txt", recordscreen(mapstats, "-\nkey esc\n"));
    expectrecord("mapedit_battleground.txt", recordscreen([] { battlegroundlook(1); }, "-\nkey esc\n"));
}

TEST_F(MapEdit, AdvancedCommandsOnThePlane)
{
    load();
    recordscreen([] { advancedmapcommands(1); }, "-\nclickon Horizontal wraparound\n-\nclickon Vertical wraparound\n-\nkey esc\n");
    // The two wraparounds are separate bits, 1 and 2, so with both switched on the value is 3.
    EXPECT_EQ(plane[0].wrap, 3);
    // Makes a link first, so that Remove neighbors has something to take away.
    addnborpair(1, 2);
    recordscreen([] { advancedmapcommands(1); }, "-\nclickon Remove neighbors\n-\nkey esc\n");
    EXPECT_FALSE(listed(1, 2));
}

TEST_F(MapEdit, ColourPickerCancelLeavesTheColour)
{
    load();
    uint8_t *dc = mapdomcol();
    // dc points at the live colour, so a copy is needed to notice a change to it.
    const uint8_t before[4] = {dc[0], dc[1], dc[2], dc[3]};
    // These are static so that the lambdas can use them without a capture. They are assigned on a
    // line of their own because a static initialiser would run only once.
    static int r, g, b, a;
    r = dc[0], g = dc[1], b = dc[2], a = dc[3];
    static int answer;
    const std::string got = recordscreen([] { answer = colourpicker("Dominion Overlay Color", &r, &g, &b, &a); },
                                         "-\nclickon Dark Yellow\n-\nclickon Cancel\n");
    expectrecord("mapedit_colourpicker.txt", got);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(std::memcmp(dc, before, 4), 0);
    EXPECT_EQ(r, before[0]);
    recordscreen([] { answer = colourpicker("Dominion Overlay Color", &r, &g, &b, &a); },
                 "-\nclickon Dark Yellow\n-\nclickon Ok\n");
    EXPECT_EQ(answer, 1);
    // Dark Yellow takes red from 255 to 250, so this shows that Ok hands the chosen colour back,
    // while the alpha remains 25.
    EXPECT_EQ(r, 250);
    EXPECT_EQ(a, 25);
}

std::string pubfolder, pubdescr;
// -9 is not a visibility the test expects, so finding it afterwards shows that recordpublish was
// not called.
int pubvis = -9;
// Takes the place of the workshop call through editpublish: it notes what it was handed and
// reports success with 1.
int recordpublish(const char *folder, const char *, const char *descr, int vis)
{
    pubfolder = folder;
    pubdescr = descr;
    pubvis = vis;
    return 1;
}
int published;
void publishedited()
{
    published = publishchosenmap(edited.c_str());
}

// A workshop folder: checked, then handed to the workshop with the
// visibility its text names.
TEST_F(MapEdit, PublishingAFolder)
{
    // The hook is put back on the last line of the test. The checks in between are EXPECTs, which
    // do not return early, so a failing one cannot leave the hook in place.
    auto *kept = editpublish;
    editpublish = recordpublish;
    edited = islands();
    pubvis = -9;
    const std::string refused = recordscreen(publishedited, "-\nclickon Ok\n");
    EXPECT_NE(refused.find("banner.png missing"), std::string::npos);
    EXPECT_EQ(pubvis, -9) << "nothing published";
    // Three bytes of text are enough here, as the check asks for the file and not for a readable
    // picture.
    d.put("maps/islands/banner.png", "png");
    d.put("maps/islands/vrn6ws.txt", "Visibility=\"Friends\"\n");
    d.put("maps/islands/vrn6ws_pfid", "12");
    recordscreen(publishedited, "-\n");
    EXPECT_EQ(published, 1);
    // The word Friends in the text file has to arrive as the number 1.
    EXPECT_EQ(pubvis, 1);
    EXPECT_EQ(pubfolder, maps + "/islands");
    // Only the beginning is compared: the province count and a blank line have to stand before
    // whatever else the description holds.
    EXPECT_EQ(pubdescr.rfind("provinces: 6 land and 0 sea\n\n", 0), 0u) << pubdescr;
    editpublish = kept;
}

}  // namespace mapedittest
