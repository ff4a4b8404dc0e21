// The map pickers of the Game Settings screen as a player meets them in the
// recording mode: the map list sorted by its columns, a map without
// provinces that cannot be taken, a picked map becoming the game's loaded
// map (and a badly named one refused), the two layout pickers, and the
// map's information box a right click opens, with its picture, its words
// and "Delete map".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../map/mapfx.h"
#include "map/picture/bigmap.h"
#include "runtime/fileops.h"
#include "gui/record/record.h"
#include "map/list/mapchoice.h"
#include "map/list/maplist.h"
#include "map/reader/mapfile.h"
#include "newgame/create/cng.h"
#include "newgame/create/cngasks.h"
#include "newgame/create/era.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/gisetrules.h"
#include "media/image/imgfile.h"
#include "runtime/heap.h"
#include "runtime/folders.h"
#include "runtime/rng.h"
#include "screens/newgame/mapscreens.h"
#include "screens/newgame/newgame.h"
#include "tests/builtindata.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace mapscreenstest {

// The recorded screens are lambdas without captures, so their results land in these globals. Some
// tests also use answer to pass an argument in: it is set before the recording, read by the lambda
// as a flag and then overwritten with the result.
int answer = 0;
char file[MAPTEXTLEN], picture[MAPTEXTLEN], folder[MAPTEXTLEN];

// Gives each test scratch map folders, a running recorder and the program's real data folder. The
// settings, the data path, the chosen layouts and the map list are globals shared with other
// tests, so TearDown resets them.
struct MapScreens : mapfx::mapfolders {
    progsettings kept{};
    std::string keptdatapath;
    void SetUp() override
    {
        // The whole settings record is copied before a test can change it, so TearDown need not
        // know which options a test touched.
        kept = settings;
        // The program's own data folder: the layout pictures are there.
        keptdatapath = datapath;
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
        mapfolders::SetUp();
        screenrecstart();
        // No test expects -9, so it shows that a screen has not answered.
        answer = -9;
        file[0] = picture[0] = folder[0] = 0;
    }
    void TearDown() override
    {
        screenrecstop();
        mapfolders::TearDown();
        settings = kept;
        // The layout pickers write these two globals through the Game Settings screen; without the
        // reset a later test would start with a layout already chosen.
        gslayout = gscavelayout = GS_NOLAYOUT;
        // The highest used index of maplist, so -1 makes the list empty.
        highestmapfile = -1;
        mystrcpy(datapath, keptdatapath.c_str(), sizeof datapath);
    }
    // A map of provs provinces in a row, the first sea ones by sea.
    void map(const std::string &stem, const std::string &title, int provs, int sea)
    {
        std::string t = "#vrn2title " + title + "\n#imagefile " + stem + ".tga\n";
        // The provinces come from the neighbour pairs: 6 provinces give 1-2, 2-3 and so on to 5-6,
        // and the highest number named is the count.
        for (int p = 1; p < provs; p++) t += "#neighbour " + std::to_string(p) + " " + std::to_string(p + 1) + "\n";
        // Terrain 4 marks a sea province. With provs 6 and sea 3, provinces 1 to 3 are sea and
        // three remain as land.
        for (int p = 1; p <= sea; p++) t += "#terrain " + std::to_string(p) + " 4\n";
        put(stem, stem + ".map", t);
    }
    // The same with its picture beside it.
    void pictured(const std::string &stem, const std::string &title, const std::string &extra = "")
    {
        std::string t = "#vrn2title " + title + "\n#imagefile " + stem + ".tga\n" + extra;
        // Always four provinces in a row, to match the four points in the picture below.
        for (int p = 1; p < 4; p++) t += "#neighbour " + std::to_string(p) + " " + std::to_string(p + 1) + "\n";
        put(stem, stem + ".map", t);
        // The picture lies in the map's own folder under the name its #imagefile line gives. Its
        // size of 60 by 40 is what later tests calculate with.
        mapfx::writepicture(mapdir(stem) + "/" + stem + ".tga", 60, 40, {{10, 10}, {30, 20}, {50, 30}, {20, 30}});
    }
    static bool has(const std::string &rec, const std::string &what) { return rec.find(what) != std::string::npos; }
    // Finds an item by its whole text, closing quote included, from a given place on. Comparing
    // two results from the same start tells which item is recorded first in a frame.
    static size_t at(const std::string &rec, size_t from, const std::string &text)
    {
        return rec.find("text'" + text + "'", from);
    }
};

TEST_F(MapScreens, SortedByEachColumnEqualMapsKeepTheirOrder)
{
    struct entry {
        const char *title;
        int provs, sea;
    };
    const entry maps[] = {{"Cold Shore", 6, 3}, {"Amber Vale", 6, 0}, {"Broken Isles", 8, 6}, {"Dune Sea", 5, 2}};
    // An index, not a count: four maps fill 0 to 3.
    highestmapfile = 3;
    for (int k = 0; k < 4; k++) {
        maplist[k] = mapfilerec{};
        std::snprintf(maplist[k].title, sizeof maplist[k].title, "%s", maps[k].title);
        maplist[k].provs = int16_t(maps[k].provs);
        maplist[k].seaprovs = int16_t(maps[k].sea);
    }
    // The key picks the column: 1 is the title, 2 land and 3 sea, with a minus sign for the
    // opposite order. Titles start from A, numbers from the largest. For key 2, land 3, 6, 2, 3
    // gives 1, 0, 3, 2; for key -2 it gives 2, 0, 3, 1. Cold (0) stays before Dune (3) both times,
    // so the opposite order is not simply the list read backwards.
    struct row {
        int key;
        std::vector<int> want;
    };
    // Land: Cold 3, Amber 6, Broken 2, Dune 3. Sea: 3, 0, 6, 2.
    const row rows[] = {
        {1, {1, 2, 0, 3}},  {-1, {3, 0, 2, 1}}, {2, {1, 0, 3, 2}},
        {-2, {2, 0, 3, 1}}, {3, {2, 0, 3, 1}},  {-3, {1, 3, 0, 2}},
    };
    for (const row &r : rows) {
        // Starts from the plain order for every row, because the order of equal maps is judged
        // against the order that went in.
        int order[4] = {0, 1, 2, 3};
        sortmaplist(order, 4, r.key);
        EXPECT_EQ(std::vector<int>(order, order + 4), r.want) << "key " << r.key;
    }
}

TEST_F(MapScreens, TheListSortsByItsColumnsAndTakesAMap)
{
    map("cold", "Cold Shore", 6, 3);
    map("amber", "Amber Vale", 6, 0);
    map("broken", "Broken Isles", 8, 6);
    // No neighbour lines, so this map has no provinces. It is listed but cannot be taken.
    put("empty", "empty.map", "#vrn2title Empty Plan\n#imagefile empty.tga\n");
    // Clicks the land column twice and then takes a map. The idle frames between the clicks give
    // the list time to be drawn in its new order.
    const std::string rec = recordscreen([] { answer = choosemap(file, picture, folder); },
                                         "-\nclickon Land provinces\n-\n-\nclickon Land provinces\n-\n-\nclickon Amber\n");
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(file, "amber.map");
    EXPECT_STREQ(picture, "amber.tga");
    EXPECT_STREQ(maptitle, "Amber Vale");
    // By title first; each click's order shows on the frame after it.
    size_t f = rec.find("frame 1 ");
    EXPECT_LT(at(rec, f, "Amber Vale"), at(rec, f, "Broken Isles"));
    EXPECT_LT(at(rec, f, "Broken Isles"), at(rec, f, "Cold Shore"));
    // Land provinces, the most first (Amber 6, Cold 3, Broken 2), then the
    // same column again turns the order round.
    const size_t click1 = rec.find("result 11");
    ASSERT_NE(click1, std::string::npos);
    // Moves on to the next frame, since the one that took the click had already been drawn in the
    // old order.
    f = rec.find("frame ", click1);
    EXPECT_LT(at(rec, f, "Amber Vale"), at(rec, f, "Cold Shore"));
    EXPECT_LT(at(rec, f, "Cold Shore"), at(rec, f, "Broken Isles"));
    // Starting one character past the first match finds the second click and not the same one
    // again.
    const size_t click2 = rec.find("result 11", click1 + 1);
    ASSERT_NE(click2, std::string::npos);
    f = rec.find("frame ", click2);
    EXPECT_LT(at(rec, f, "Broken Isles"), at(rec, f, "Cold Shore"));
    EXPECT_LT(at(rec, f, "Cold Shore"), at(rec, f, "Amber Vale"));
    EXPECT_NE(rec.find("tip'This map has no provinces yet and cannot be played on.'"), std::string::npos);

    recordscreen([] { answer = choosemap(file, picture, folder); }, "-\nclickon Empty Plan\n-\nkey esc\n");
    EXPECT_EQ(answer, 0) << "a map without provinces cannot be taken";
    // file still held "amber.map" from the first pick, so an empty name shows that the cancelled
    // choice clears it.
    EXPECT_STREQ(file, "");
}

TEST_F(MapScreens, LoadedMapOfGameSettingsTakesAPlainNameRefusesAnOther)
{
    builtindata data;
    map("amber", "Amber Vale", 6, 0);
    // The hyphen in the file name is what gets this map refused; its contents are a valid map of
    // two provinces.
    put("odd", "odd-map.map", "#vrn2title Odd Map\n#imagefile odd.tga\n#neighbour 1 2\n");
    gameinfo.era = 2;
    setgameinfo(GI_MANYHUMANS, 4);
    // Starts from a random map, so the change to 0 after loading a map can be seen: randmap and
    // mapfile are not both in force.
    settings.randmap = 15;
    std::string rec = recordscreen([] { answer = choosegameinfoscreen(3); },
                                   "-\nclickon Geography\n-\nclickon Loaded map\n-\n-\nclickon Amber Vale\n-\n-\n"
                                   "key return\n");
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(settings.mapfile, "amber.map");
    EXPECT_EQ(settings.randmap, 0);
    EXPECT_NE(rec.find("text'Loaded map (amber.map)'"), std::string::npos);

    // The first half left a loaded map behind. Both options go back to their start so that the
    // refusal can be seen to change neither.
    settings.mapfile[0] = 0;
    settings.randmap = 15;
    // Needs two return keys: the first closes the error message, the second leaves Game Settings.
    rec = recordscreen([] { answer = choosegameinfoscreen(3); },
                       "-\nclickon Geography\n-\nclickon Loaded map\n-\n-\nclickon Odd Map\n-\n-\nkey return\n-\n-\n"
                       "key return\n");
    EXPECT_NE(rec.find("text'Error: Map filename mustn\\'t contain spaces or other special characters'"),
              std::string::npos);
    EXPECT_STREQ(settings.mapfile, "");
    EXPECT_EQ(settings.randmap, 15) << "the medium random map";
    clearworld(1);
}

// The Geography tab shows the loaded map's picture under its line when the
// picture is in the map's folder, as wide as the tab allows and as high as
// its aspect makes it.
TEST_F(MapScreens, GameSettingsShowsTheLoadedMapsPicture)
{
    builtindata data;
    pictured("amber", "Amber Vale");
    // Its #imagefile line names a picture, but none is written, so the tab has nothing to show.
    map("bare", "Bare Hills", 6, 0);
    struct row {
        const char *script;
        const char *line;
        bool picture;
    };
    // Covers a map with its picture, a map whose picture is not there, and a random map, where the
    // loaded map's name in the brackets is empty.
    const row rows[] = {
        {"-\nclickon Geography\n-\nclickon Loaded map\n-\n-\nclickon Amber Vale\n-\n-\n", "Loaded map (amber.map)",
         true},
        {"-\nclickon Geography\n-\nclickon Loaded map\n-\n-\nclickon Bare Hills\n-\n-\n", "Loaded map (bare.map)",
         false},
        {"-\nclickon Geography\n-\nclickon Small random\n-\n-\n", "Loaded map ()", false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        gameinfo.era = 2;
        setgameinfo(GI_MANYHUMANS, 4);
        // The rows share one settings record, so the map loaded by the row before has to be
        // cleared first.
        settings.mapfile[0] = 0;
        settings.randmap = 15;
        const std::string rec = recordscreen([] { answer = choosegameinfoscreen(3); }, r.script);
        // The line is recorded anew with every frame; the last one shows the state after the
        // choice was made.
        const size_t at = rec.rfind(std::string("text'") + r.line + "'");
        ASSERT_NE(at, std::string::npos);
        const size_t next = rec.find("\nboxitem", at);
        ASSERT_NE(next, std::string::npos);
        // Cuts out the item recorded right after the line, which is where the picture would be.
        const std::string after = rec.substr(next + 1, rec.find('\n', next + 1) - next - 1);
        // The 60 by 40 picture drawn 300 wide becomes 300 * 40 / 60 = 200 high.
        EXPECT_EQ(has(after, "w300 h200 "), r.picture) << after;
    }
    clearworld(1);
}

TEST_F(MapScreens, LayoutPickers)
{
    struct row {
        int cave;
        const char *script;
        int want;
        const char *title;
    };
    // The buttons have ids of 1000 plus the layout number, so 1007 gives 7. Leaving by return or
    // escape gives -1, which is distinct from layout 0.
    const row rows[] = {
        {0, "-\nclickid 1001\n", 1, "Random Map Layout"},
        {0, "-\nclickid 1007\n", 7, "Random Map Layout"},
        {0, "-\nkey return\n", -1, "Random Map Layout"},
        {1, "-\nclickid 1004\n", 4, "Random Cave Layout"},
        {1, "-\nkey esc\n", -1, "Random Cave Layout"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        // Tells the lambda below which picker to open, and is then overwritten with that picker's
        // answer.
        answer = r.cave;
        const std::string rec =
            recordscreen([] { answer = answer ? choosecavelayout() : choosemaplayout(); }, r.script);
        EXPECT_EQ(answer, r.want);
        EXPECT_NE(rec.find(std::string("title'") + r.title + "'"), std::string::npos);
    }
    // The Game Settings line takes the picked layout; a cancelled pick keeps it.
    builtindata data;
    gameinfo.era = 2;
    setgameinfo(GI_MANYHUMANS, 4);
    recordscreen([] { answer = choosegameinfoscreen(3); },
                 "-\nclickon Geography\n-\nclickon Layout: Standard\n-\nclickid 1004\n-\nkey return\n");
    EXPECT_EQ(gslayout, 4);
    // Finds the line under its new name, which shows that the first pick was taken over into the
    // screen. Escape in the picker must then leave layout 4 in place.
    recordscreen([] { answer = choosegameinfoscreen(3); },
                 "-\nclickon Geography\n-\nclickon Layout: Two Seas\n-\nkey esc\n-\nkey return\n");
    EXPECT_EQ(gslayout, 4);
    clearworld(1);
}

// The last recorded line of the item with the id, "" when none.
std::string itemwithid(const std::string &rec, int id)
{
    // The bar before and the space after the number keep id 100 from matching 1002.
    const std::string key = "| id " + std::to_string(id) + " ";
    // Searching from the end gives the item as it was last drawn, after the script's clicks.
    const size_t at = rec.rfind(key);
    if (at == std::string::npos) return "";
    const size_t from = rec.rfind('\n', at), to = rec.find('\n', at);
    // Handles an item on the first or last line of the record, where there is no line break on
    // that side.
    return rec.substr(from == std::string::npos ? 0 : from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
}

// Every layout the screens offer shows its own picture from the program's
// data folder, named by its tooltip, and every layout with a blueprint has
// at least two to choose from, in the colours the generator reads.
TEST_F(MapScreens, EveryLayoutTheScreensOfferHasItsPicture)
{
    // Layouts below firstblueprint have a button picture but no blueprint: main layout 0, and cave
    // layouts 0 and 1.
    struct row {
        const char *stem;
        int count, firstblueprint;
        const char *(*name)(int);
        int (*picker)();
    };
    const row rows[] = {{"maplayout", 8, 1, layoutname, choosemaplayout},
                        {"cavelayout", 6, 2, cavelayoutname, choosecavelayout}};
    // Static, so that the lambda can read it without a capture and still be passed as a plain
    // function.
    static int (*picker)() = nullptr;
    for (const row &r : rows) {
        SCOPED_TRACE(r.stem);
        // The picker: a picture button for each, taken by a click on it.
        picker = r.picker;
        const std::string rec = recordscreen([] { answer = picker(); }, "-\nclickid 1003\n");
        EXPECT_EQ(answer, 3);
        for (int l = 0; l < r.count; l++) {
            SCOPED_TRACE(l);
            const std::string base = std::string(VRN_BUILD_DATA) + "/" + r.stem + std::to_string(l);
            int w = 0, h = 0;
            // loadimg hands over the pixel buffer, which must be given back with myfree; the size
            // stays in w and h afterwards.
            uint8_t *thumb = loadimg((base + ".tga").c_str(), &w, &h, 0);
            ASSERT_NE(thumb, nullptr);
            myfree(thumb);
            EXPECT_LE(w, 160);
            EXPECT_LE(h, 120);
            const std::string line = itemwithid(rec, 1000 + l);
            EXPECT_TRUE(has(line, " tex 1")) << line;
            EXPECT_TRUE(has(line, std::string("tip'") + r.name(l) + "'")) << line;
            // The button is a picture without a label, so its tooltip is the one place where the
            // layout's name appears.
            EXPECT_FALSE(has(line, "text'")) << line;
            if (l < r.firstblueprint) continue;
            int variants = 0;
            // The variants are numbered 0 to 9 and may have gaps; numbers without a file are
            // skipped, and at least two must be found.
            for (int v = 0; v < 10; v++) {
                const std::string bp = base + "-" + std::to_string(v) + ".tga";
                uint8_t *px = loadimg(bp.c_str(), &w, &h, 0);
                if (!px) continue;
                variants++;
                // Counts that can overlap: a dark grey pixel is both grey and water.
                long water = 0, grey = 0, greyedge = 0;
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++) {
                        const uint8_t *c = px + (static_cast<size_t>(y) * w + x) * 4;
                        const int R = c[0], G = c[1], B = c[2];
                        // Grey means that red and blue each lie within 15 of green. So 40, 40, 40
                        // is grey and water, 100, 100, 100 is grey but land, and 20, 60, 180 is
                        // water because blue is not below green.
                        if (std::abs(G - B) <= 15 && std::abs(G - R) <= 15) {
                            grey++;
                            // The outer tenth on each side: for a width of 160, columns 0 to 15
                            // and 144 to 159.
                            if (x < w / 10 || x >= w - w / 10) greyedge++;
                            if (G < 64) water++;
                        } else if (B >= G) {
                            water++;
                        }
                    }
                myfree(px);
                const long all = long(w) * h;
                // Water times 50 above the total means more than 2 percent of the pixels; the next
                // check keeps water below 98 percent. Whole numbers avoid any rounding.
                EXPECT_GT(water * 50, all) << bp << ": some water";
                EXPECT_LT(water * 50, all * 49) << bp << ": some land";
                // Main layouts 6 and 7 must contain grey, and the other blueprints must have none.
                const bool startsbarred = std::string(r.stem) == "maplayout" && (l == 6 || l == 7);
                EXPECT_EQ(grey > 0, startsbarred) << bp;
                if (std::string(r.stem) == "maplayout" && l == 6)
                    EXPECT_EQ(greyedge, 0) << bp << ": the west and east edges are open to starts";
            }
            EXPECT_GE(variants, 2);
        }
    }
}

// Map Settings shows the layouts as pictures too: the chosen one whole and
// larger, the others faded; a loaded map's layouts carry no names.
TEST_F(MapScreens, MapSettingsShowsTheLayoutPictures)
{
    // The hook through which the map choice opens this screen. It is global, so it is cleared
    // again at the end of the test.
    mapsettingsbox = mapsettingsscreen;
    std::string rec = recordscreen([] { answer = mapsettings(file, picture, folder); }, "-\nclickid 1005\n-\n-\n");
    // The main layouts have ids from 1000 and the cave layouts from 2000. Their lines are taken
    // from the last frame, after layout 5 was clicked.
    const std::string chosen = itemwithid(rec, 1005), other = itemwithid(rec, 1002), cave = itemwithid(rec, 2001);
    for (const std::string *line : {&chosen, &other, &cave}) EXPECT_TRUE(has(*line, " tex 1")) << *line;
    EXPECT_TRUE(has(chosen, "w64 ")) << chosen;
    EXPECT_TRUE(has(chosen, "rgba 1.00 1.00 1.00 1.00")) << chosen;
    EXPECT_TRUE(has(chosen, "tip'Twirling Sea'")) << chosen;
    // An unchosen layout is 48 wide instead of 64 and drawn at half opacity, the last of the four
    // colour values.
    EXPECT_TRUE(has(other, "w48 ")) << other;
    EXPECT_TRUE(has(other, "rgba 1.00 1.00 1.00 0.50")) << other;
    EXPECT_TRUE(has(cave, "rgba 1.00 1.00 1.00 1.00")) << "the random caves are chosen at the start: " << cave;
    mapsettingsbox = nullptr;
}

TEST_F(MapScreens, ARightClickShowsTheMapsBoxAndTheListComesBack)
{
    pictured("amber", "Amber Vale", "#description \"Four provinces of golden hills.\"\n");
    pictured("cold", "Cold Shore");
    // Fills maplist, so that the positions the two maps get can be looked up by file name instead
    // of being assumed.
    findmaps("", 0, 0);
    int amber = -1, cold = -1;
    for (int k = 0; k <= highestmapfile; k++) {
        if (std::strcmp(maplist[k].file, "amber.map") == 0) amber = k;
        if (std::strcmp(maplist[k].file, "cold.map") == 0) cold = k;
    }
    ASSERT_GE(amber, 0);
    ASSERT_GE(cold, 0);
    // List entries have ids of 1000 plus their index in maplist. The script looks at Amber and
    // closes its box by key, looks at Cold and closes it by button, and then takes Cold with a
    // normal click.
    const std::string script = "-\nrclickid " + std::to_string(1000 + amber) + "\n-\n-\nkey return\n-\n-\nrclickid " +
                               std::to_string(1000 + cold) + "\n-\n-\nclickon Ok\n-\n-\nclickon Cold Shore\n";
    const std::string rec = recordscreen([] { answer = choosemap(file, picture, folder); }, script.c_str());
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(file, "cold.map") << "the map taken is the one clicked, not the one looked at";
    EXPECT_TRUE(has(rec, "title'Amber Vale'"));
    EXPECT_TRUE(has(rec, "text'Four provinces of golden hills.'"));
    EXPECT_TRUE(has(rec, "title'Cold Shore'"));
    EXPECT_TRUE(has(rec, "text'No description available.'"));
    EXPECT_TRUE(has(rec, "text'Delete map'"));
    // The picture was read for the box: its size is the picture's.
    EXPECT_NE(std::string(bigmap[0].imagepath).find("cold/cold.tga"), std::string::npos)
        << "the second box shows the second map's picture";
    // These are the measures pictured() wrote, so they come from the file and not from the box's
    // layout on the screen.
    EXPECT_EQ(bigmap[0].width, 60);
    EXPECT_EQ(bigmap[0].height, 40);
    EXPECT_EQ(bigmap[0].outdated, 1) << "the world's own picture must be read again after the box";
    // Both boxes were left and the list shown again after each.
    const size_t box1 = rec.find("title'Amber Vale'");
    // The search starts at Amber's box, so the list's first appearance, before the right click,
    // does not count.
    const size_t back = rec.find("title'Choose Map'", box1);
    EXPECT_NE(back, std::string::npos);
    // Looking at a map must not remove it.
    EXPECT_TRUE(fileexists((mapdir("amber") + "/amber.map").c_str()));
}

TEST_F(MapScreens, TheMapsBoxAnswersByItsButtonsAndKeys)
{
    pictured("amber", "Amber Vale");
    struct row {
        int withcancel;
        const char *script;
        int want;
        bool cancelshown;
    };
    // Without a Cancel button every way out answers 1, escape included. With one, Cancel and
    // escape answer 0 and return still answers 1.
    const row rows[] = {
        {0, "-\nclickon Ok\n", 1, false},   {0, "-\nkey return\n", 1, false}, {0, "-\nkey esc\n", 1, false},
        {1, "-\nclickon Cancel\n", 0, true}, {1, "-\nkey esc\n", 0, true},    {1, "-\nkey return\n", 1, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        findmaps("", 0, 0);
        // Goes in as the argument that asks for a Cancel button and comes back as the box's
        // answer.
        answer = r.withcancel;
        const std::string rec =
            recordscreen([] { answer = mapinfo(answer, "amber.map", "amber.tga"); }, r.script);
        EXPECT_EQ(answer, r.want);
        EXPECT_EQ(has(rec, "text'Cancel'"), r.cancelshown);
        EXPECT_TRUE(fileexists((mapdir("amber") + "/amber.map").c_str()));
    }
}

TEST_F(MapScreens, DeleteMapRemovesItsFileAndPictureAfterTheQuestion)
{
    // The second map is there to show that deleting one leaves the other's file and its place in
    // the list alone.
    pictured("amber", "Amber Vale");
    pictured("cold", "Cold Shore");
    // A plane file and a note of the same map are not the map's own two
    // files and stay.
    put("amber", "amber_plane2.map", "#vrn2title Amber Below\n");
    put("amber", "notes.txt", "kept\n");
    findmaps("", 0, 0);
    int amber = -1;
    for (int k = 0; k <= highestmapfile; k++)
        if (std::strcmp(maplist[k].file, "amber.map") == 0) amber = k;
    ASSERT_GE(amber, 0);
    // Both scripts open the same box with this line, from the index found above.
    const std::string rc = "rclickid " + std::to_string(1000 + amber) + "\n";
    // The question refused: the box again, nothing gone.
    std::string rec = recordscreen([] { answer = choosemap(file, picture, folder); },
                                   ("-\n" + rc + "-\n-\nclickon Delete map\n-\n-\nclickon Cancel\n-\n-\n"
                                    "key return\n-\n-\nkey esc\n").c_str());
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(has(rec, "text'Delete Map?'"));
    EXPECT_TRUE(fileexists((mapdir("amber") + "/amber.map").c_str()));
    EXPECT_TRUE(fileexists((mapdir("amber") + "/amber.tga").c_str()));

    // Yes by its key: the two files go, the list no longer offers the map.
    rec = recordscreen([] { answer = choosemap(file, picture, folder); },
                       ("-\n" + rc + "-\n-\nkey d\n-\n-\nkey y\n-\n-\nkey esc\n").c_str());
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(fileexists((mapdir("amber") + "/amber.map").c_str()));
    EXPECT_FALSE(fileexists((mapdir("amber") + "/amber.tga").c_str()));
    EXPECT_TRUE(fileexists((mapdir("amber") + "/amber_plane2.map").c_str()));
    EXPECT_TRUE(fileexists((mapdir("amber") + "/notes.txt").c_str()));
    EXPECT_TRUE(fileexists((mapdir("cold") + "/cold.map").c_str()));
    // Earlier frames do show the deleted map, so the search is limited to what was recorded from
    // the last appearance of the list.
    const size_t lastlist = rec.rfind("title'Choose Map'");
    ASSERT_NE(lastlist, std::string::npos);
    EXPECT_EQ(rec.find("text'Amber Vale'", lastlist), std::string::npos) << "the deleted map is still listed";
    EXPECT_NE(rec.find("text'Cold Shore'", lastlist), std::string::npos);
}

TEST_F(MapScreens, TheMapsBoxDeletesNothingOutsideTheMapFolder)
{
    // A picture name that leads out of the map's folder is never joined to
    // it: the map's own file goes, the file beside the map folder stays.
    pictured("amber", "Amber Vale");
    d.put("outside.tga", "x");
    findmaps("", 0, 0);
    // From the map's folder, two steps up lead to outside.tga in the scratch folder, so joining
    // the names would reach a real file.
    std::string rec = recordscreen([] { answer = mapinfo(0, "amber.map", "../../outside.tga"); },
                                   "-\nclickon Delete map\n-\n-\nkey y\n");
    // A box whose map was deleted answers 0, the same as a cancelled one.
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(has(rec, "text'Delete Map?'"));
    EXPECT_FALSE(fileexists((mapdir("amber") + "/amber.map").c_str()));
    EXPECT_TRUE(fileexists((d / "outside.tga").c_str()));
    // The map's real picture stays as well, because the box was given another picture name and
    // does not go by the map's #imagefile line.
    EXPECT_TRUE(fileexists((mapdir("amber") + "/amber.tga").c_str()));

    // A map name that is no plain name finds no map and deletes nothing.
    d.put("outside.map", "#vrn2title Outside\n");
    findmaps("", 0, 0);
    // Here it is the map name that leads out of the folder. The same click and key as before are
    // sent, and both outside files must survive them.
    rec = recordscreen([] { answer = mapinfo(0, "../outside.map", "outside.tga"); },
                       "-\nclickon Delete map\n-\n-\nkey y\n");
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(fileexists((d / "outside.map").c_str()));
    EXPECT_TRUE(fileexists((d / "outside.tga").c_str()));
}

TEST_F(MapScreens, AWorkshopMapIsNotDeletedFromTheBox)
{
    mkdirs((d / "ws/item1").c_str());
    d.put("ws/item1/peaks.map", "#vrn2title Peaks\n#imagefile peaks.tga\n#neighbour 1 2\n");
    mapfx::writepicture(d / "ws/item1/peaks.tga", 40, 40, {{10, 10}, {30, 30}});
    // Empties the list first, so that the workshop map is the one entry in it.
    highestmapfile = -1;
    ASSERT_EQ(findmapsinfolder((d / "ws/item1").c_str(), 0, 1, 0), 1);
    // The key d would bring up the question for an ordinary map. Here it does nothing, and return
    // closes the box with 1.
    const std::string rec =
        recordscreen([] { answer = mapinfo(0, "peaks.map", "peaks.tga"); }, "-\nkey d\n-\n-\nkey return\n");
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(has(rec, "tip'This is a steam workshop map, unsubscribing from steam will delete it automatically.'"));
    EXPECT_FALSE(has(rec, "text'Delete Map?'"));
    EXPECT_TRUE(fileexists((d / "ws/item1/peaks.map").c_str()));
    EXPECT_TRUE(fileexists((d / "ws/item1/peaks.tga").c_str()));
}

// The "Map Settings" screen as game creation opens it: through the map
// choice's hook, driven by clicks and keys.
struct MapSettings : MapScreens {
    std::string data;
    std::string keptdata;
    void SetUp() override
    {
        // Read before the base SetUp points the path at the build's data, so this is the path from
        // before the test.
        keptdata = datapath;
        MapScreens::SetUp();
        mapsettingsbox = mapsettingsscreen;
        // Layout pictures: one variant of each is there.
        data = d / "data";
        mkdirs(data.c_str());
        // Layout 6 has none.
        for (int l = 1; l <= 7; l++)
            if (l != 6) d.put("data/maplayout" + std::to_string(l) + "-4.tga", "x");
        for (int l = 2; l <= 5; l++) d.put("data/cavelayout" + std::to_string(l) + "-6.tga", "x");
        mystrcpy(datapath, data.c_str(), sizeof datapath);
        // Comes after the base SetUp has saved the settings, so these values are undone together
        // with the rest.
        startvalues();
    }
    // The options as the screen finds them.
    static void startvalues()
    {
        settings.mapfile[0] = 0;
        settings.randmap = 0;
        settings.textonly = 0;
        settings.hwrap = settings.vwrap = 0;
        // Matches none of the button's steps, where 35 is few and 45 is medium, so a changed share
        // can be told from an untouched one.
        settings.seapart = 40;
        settings.riverpart = 0;
        // This and the cave options below start at values that Ok does not write in these tests,
        // so an option left alone is easy to tell from one written.
        settings.blueacc = 7;
        settings.caveblueacc = 7;
        settings.undercaves = 5;
        settings.cavepart = 11;
        // A made-up name that shows whether the option was touched: Ok replaces it with a file
        // name or an empty one, Cancel leaves it.
        mystrcpy(settings.blueprint, "kept", sizeof settings.blueprint);
        mystrcpy(settings.caveblueprint, "kept", sizeof settings.caveblueprint);
        // A fixed seed makes anything drawn from the game's random numbers the same in every run.
        setgamernd(1234);
    }
    void TearDown() override
    {
        // Cleared before the base goes down, so that later tests do not open this screen through
        // the hook.
        mapsettingsbox = nullptr;
        MapScreens::TearDown();
        // The scratch folder goes with the test: later tests must not look
        // for the program's data in it.
        mystrcpy(datapath, keptdata.c_str(), sizeof datapath);
    }
    static std::string wrapid(int id) { return "clickid " + std::to_string(id) + "\n"; }
};

TEST_F(MapSettings, EachChoiceIsWrittenOnOkAndCancelLeavesTheOptions)
{
    struct row {
        const char *what;
        std::string script;
        int want;
        int hwrap, vwrap, seapart, riverpart;
        const char *blueprint;  // the expected file name, "" none, "kept" untouched
        int blueacc;
        const char *caveblueprint;
        int undercaves, cavepart;
    };
    // The answers 5 to 8 stand for small, medium, large and enormous, and 0 for cancelled. Picking
    // a main layout also moves the odd water share of 40 to 45, and it stays there when layout 0
    // is chosen again. Layout 7 is the one with a blueacc of 2.
    const row rows[] = {
        {"escape", "-\nkey esc\n", 0, 0, 0, 40, 0, "kept", 7, "kept", 5, 11},
        {"cancel after changes", "-\nclickon Small\n-\nclickon East/West\n-\nclickon Cancel\n", 0, 0, 0, 40, 0, "kept",
         7, "kept", 5, 11},
        {"small", "-\nclickon Small\n-\nkey return\n", 5, 0, 0, 40, 0, "", 1, "", 1, 30},
        {"medium by default", "-\nclickon Ok\n", 6, 0, 0, 40, 0, "", 1, "", 1, 30},
        {"large with rivers and both wraps",
         "-\nclickon Large\n-\nclickon Enable Rivers\n-\nclickon East/West\n-\nclickon North/South\n-\nkey return\n", 7,
         1, 1, 40, 100, "", 1, "", 1, 30},
        {"enormous, one wrap", "-\nclickon Enormous\n-\nclickon North/South\n-\nkey return\n", 8, 0, 1, 40, 0, "", 1,
         "", 1, 30},
        {"odd water steps to medium", "-\nclickon Number of water\n-\nkey return\n", 6, 0, 0, 45, 0, "", 1, "", 1,
         30},
        {"main layout 3", "-\n" + wrapid(1003) + "-\nkey return\n", 6, 0, 0, 45, 0, "maplayout3-4.tga", 1, "", 1, 30},
        {"main layout 7 is followed closer", "-\n" + wrapid(1007) + "-\nkey return\n", 6, 0, 0, 45, 0,
         "maplayout7-4.tga", 2, "", 1, 30},
        {"a layout without pictures keeps the last name tried", "-\n" + wrapid(1006) + "-\nkey return\n", 6, 0, 0,
         45, 0, "maplayout6-", 1, "", 1, 30},
        {"layout picker by key", "-\nkey l\n-\nclickon Two Seas\n-\nkey return\n", 6, 0, 0, 45, 0,
         "maplayout4-4.tga", 1, "", 1, 30},
        {"layout picker cancelled", "-\nkey l\n-\nkey esc\n-\nkey return\n", 6, 0, 0, 40, 0, "", 1, "", 1, 30},
        {"back to layout 0 keeps the water", "-\n" + wrapid(1002) + "-\n" + wrapid(1000) + "-\nkey return\n", 6, 0, 0,
         45, 0, "", 1, "", 1, 30},
        {"no underground", "-\n" + wrapid(2000) + "-\nkey return\n", 6, 0, 0, 40, 0, "", 1, "", 0, 30},
        {"one cave", "-\n" + wrapid(2003) + "-\nkey return\n", 6, 0, 0, 40, 0, "", 1, "cavelayout3-6.tga", 1, 30},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The rows write to the same settings, so each has to start from the same values.
        startvalues();
        char f[MAPTEXTLEN] = "", p[MAPTEXTLEN] = "", fo[MAPTEXTLEN] = "";
        // The buffers are local to the row, but a lambda without captures cannot reach them.
        // Static pointers lead to them and are set anew for each row.
        static char *outs[3];
        outs[0] = f, outs[1] = p, outs[2] = fo;
        const std::string rec =
            recordscreen([] { answer = mapsettings(outs[0], outs[1], outs[2]); }, r.script.c_str());
        EXPECT_EQ(answer, r.want);
        EXPECT_TRUE(has(rec, "title'Map Settings'"));
        EXPECT_EQ(settings.hwrap, r.hwrap);
        EXPECT_EQ(settings.vwrap, r.vwrap);
        EXPECT_EQ(settings.seapart, r.seapart);
        EXPECT_EQ(settings.riverpart, r.riverpart);
        EXPECT_EQ(settings.blueacc, r.blueacc);
        EXPECT_EQ(settings.undercaves, r.undercaves);
        EXPECT_EQ(settings.cavepart, r.cavepart);
        const struct {
            const char *got, *want;
        } prints[] = {{settings.blueprint, r.blueprint}, {settings.caveblueprint, r.caveblueprint}};
        for (const auto &b : prints) {
            // The expected name has three forms: empty or "kept" is compared as it is, a name
            // ending in a dash is a beginning with any variant number after it, and others are
            // full names in the data folder.
            if (!b.want[0] || std::strcmp(b.want, "kept") == 0) {
                EXPECT_STREQ(b.got, b.want);
            } else if (b.want[std::strlen(b.want) - 1] == '-') {
                // The layout without pictures keeps a name that was tried, so the beginning must
                // fit while the file itself must not exist.
                EXPECT_EQ(std::string(b.got).rfind(data + "/" + b.want, 0), 0u) << b.got;
                EXPECT_FALSE(fileexists(b.got));
            } else {
                EXPECT_EQ(std::string(b.got), data + "/" + b.want);
                EXPECT_TRUE(fileexists(b.got));
            }
        }
        // A random map has no file, so the name handed back stays empty whatever size was chosen.
        EXPECT_STREQ(f, "");
    }
}

TEST_F(MapSettings, RiversOnStayAtTheirOwnShare)
{
    // Differs from the 100 that switching rivers on writes, so an overwritten share would show.
    settings.riverpart = 250;
    recordscreen([] { answer = mapsettings(file, picture, folder); }, "-\nkey return\n");
    EXPECT_EQ(answer, 6);
    EXPECT_EQ(settings.riverpart, 250);
    // The box starts out ticked because the share is above 0, so one click turns rivers off and
    // the 250 becomes 0.
    recordscreen([] { answer = mapsettings(file, picture, folder); }, "-\nclickon Enable Rivers\n-\nkey return\n");
    EXPECT_EQ(settings.riverpart, 0);
}

TEST_F(MapSettings, TheWaterButtonStepsFewMediumManyFew)
{
    // The share for few, so three clicks go through medium and many and back to 35.
    settings.seapart = 35;
    const std::string rec = recordscreen([] { answer = mapsettings(file, picture, folder); },
                                         "-\nclickon Number of water\n-\nclickon Number of water\n-\nclickon "
                                         "Number of water\n-\nkey return\n");
    EXPECT_EQ(answer, 6);
    EXPECT_EQ(settings.seapart, 35);
    const size_t few = rec.find("text'Number of water provinces: Few'");
    // Each search starts at the match before it, which checks the order of the steps as well as
    // their presence.
    const size_t medium = rec.find("text'Number of water provinces: Medium'", few);
    const size_t many = rec.find("text'Number of water provinces: Many'", medium);
    const size_t few2 = rec.find("text'Number of water provinces: Few'", many);
    EXPECT_NE(few, std::string::npos);
    EXPECT_NE(medium, std::string::npos);
    EXPECT_NE(many, std::string::npos);
    EXPECT_NE(few2, std::string::npos);

    // A share between two steps is shown as a percentage instead of a word.
    settings.seapart = 40;
    const std::string odd = recordscreen([] { answer = mapsettings(file, picture, folder); }, "-\nkey esc\n");
    EXPECT_TRUE(has(odd, "text'Number of water provinces: 40% sea'"));
    // A layout hides the button.
    const std::string hidden = recordscreen([] { answer = mapsettings(file, picture, folder); },
                                            "-\nclickid 1005\n-\n-\nkey esc\n");
    const size_t chosen = hidden.find("result 1005");
    ASSERT_NE(chosen, std::string::npos);
    // Looks at the record from the click on the layout onward, since the frames before it still
    // show the button with its normal text.
    EXPECT_TRUE(has(hidden.substr(chosen), "Number of water provinces: ..."));
    EXPECT_FALSE(has(hidden.substr(chosen), "text'Number of water provinces: Medium'"));
}

TEST_F(MapSettings, ALoadedMapIsChosenThroughTheMapList)
{
    // The #wraparound line sets wrapping in both directions, while the options start with none, so
    // the wraps checked below must come from the map.
    pictured("amber", "Amber Vale", "#wraparound\n");
    // After loading the map the script also clicks the rivers box and layout 3. Neither click may
    // have an effect, which the empty blueprint and the river share of 0 confirm.
    const std::string rec = recordscreen([] { answer = mapsettings(file, picture, folder); },
                                         "-\nclickon Loaded map\n-\n-\nclickon Amber Vale\n-\n-\nclickon Enable "
                                         "Rivers\n-\nclickid 1003\n-\nkey return\n");
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(file, "amber.map");
    EXPECT_STREQ(picture, "amber.tga");
    EXPECT_NE(std::string(folder).find("amber"), std::string::npos);
    EXPECT_STREQ(maptitle, "Amber Vale");
    EXPECT_TRUE(has(rec, "title'Choose Map'"));
    EXPECT_TRUE(has(rec, "text'Loaded map (amber.map)'"));
    EXPECT_EQ(settings.riverpart, 0) << "the rivers box is not clickable for a loaded map";
    EXPECT_EQ(settings.blueprint[0], 0) << "a loaded map takes no layout";
    EXPECT_EQ(settings.hwrap, 1) << "the map's own wrap";
    EXPECT_EQ(settings.vwrap, 1);

    // Through game creation's map choice the loaded map is taken.
    mapsettingsbox = mapsettingsscreen;
    // The same clicks one level up, where the map choice opens the screen through the hook and
    // passes on its answer and file name.
    recordscreen([] { answer = choosegamemap("", file, picture, folder); },
                 "-\nclickon Loaded map\n-\n-\nclickon Amber Vale\n-\n-\nkey return\n");
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(file, "amber.map");
}

TEST_F(MapSettings, GameCreationGetsTheSizesNameOrNothing)
{
    struct row {
        const char *script;
        int want;
        const char *file;
    };
    // A random map answers 2 and hands back a reserved name for its size instead of a file name.
    // Escape answers 0 with an empty name, even though file held a name from the row before.
    const row rows[] = {
        {"-\nclickon Small\n-\nkey return\n", 2, "__smallrandommap"},
        {"-\nclickon Enormous\n-\nkey return\n", 2, "__enormousrandommap"},
        {"-\nkey esc\n", 0, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        recordscreen([] { answer = choosegamemap("", file, picture, folder); }, r.script);
        EXPECT_EQ(answer, r.want);
        EXPECT_STREQ(file, r.file);
    }
    // Without the screen the choice is cancelled.
    mapsettingsbox = nullptr;
    // Called without the recorder, as no screen opens when the hook is empty.
    EXPECT_EQ(choosegamemap("", file, picture, folder), 0);
}

// A new game through its screens: cancelling the era goes back to the map
// choice, and cancelling that ends the new game with 0 and nothing written
// to the save folder.
TEST_F(MapSettings, CancellingTheEraGoesBackToTheMapAndNothingIsWritten)
{
    newgamescreensstart();
    settings.newgameera = 0;
    static char made[100];
    // A starting value that cng must replace: an empty name afterwards shows that it was cleared
    // and not just left alone.
    std::snprintf(made, sizeof made, "%s", "unset");
    const std::string rec =
        recordscreen([] { answer = cng(nullptr, 0, made); },
                     "-\nclickon Small\n-\nkey return\n-\n-\ntype erased\nkey return\n-\n-\nkey esc\n-\n-\nkey esc\n");
    // These hooks to the new game's screens are global; left set, they would open screens in later
    // tests.
    chooseeradoor = nullptr;
    askgamenamedoor = nullptr;
    newlordsdoor = nullptr;
    choosegameinfodoor = nullptr;
    designpretendersdoor = nullptr;
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(made[0], 0);
    const size_t era = rec.find("title'Select Era'");
    ASSERT_NE(era, std::string::npos) << "the era was asked";
    // The map screen was also shown before the era, so the search starts at the era's title to
    // find its return.
    EXPECT_NE(rec.find("title'Map Settings'", era), std::string::npos) << "its Cancel goes back to the map";
    EXPECT_EQ(rec.find("Choose Participants"), std::string::npos);
    std::vector<std::string> left;
    for (const auto &e : std::filesystem::directory_iterator(saves)) left.push_back(e.path().filename());
    // The name is read only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace mapscreenstest
