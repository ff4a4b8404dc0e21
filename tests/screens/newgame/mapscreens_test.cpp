// The map pickers of the Game Settings screen as a player meets them in the
// recording mode: the map list sorted by its columns, a map without
// provinces that cannot be taken, a picked map becoming the game's loaded
// map (and a badly named one refused), and the two layout pickers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../map/mapfx.h"
#include "gui/record/record.h"
#include "map/list/maplist.h"
#include "map/reader/mapfile.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/gisetrules.h"
#include "runtime/rng.h"
#include "screens/newgame/mapscreens.h"
#include "screens/newgame/newgame.h"
#include "tests/builtindata.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace mapscreenstest {

int answer = 0;
char file[MAPTEXTLEN], picture[MAPTEXTLEN], folder[MAPTEXTLEN];

struct MapScreens : mapfx::mapfolders {
    progsettings kept{};
    void SetUp() override
    {
        kept = settings;
        mapfolders::SetUp();
        screenrecstart();
        answer = -9;
        file[0] = picture[0] = folder[0] = 0;
    }
    void TearDown() override
    {
        screenrecstop();
        mapfolders::TearDown();
        settings = kept;
        gslayout = gscavelayout = GS_NOLAYOUT;
        highestmapfile = -1;
    }
    // A map of provs provinces in a row, the first sea ones by sea.
    void map(const std::string &stem, const std::string &title, int provs, int sea)
    {
        std::string t = "#vrn2title " + title + "\n#imagefile " + stem + ".tga\n";
        for (int p = 1; p < provs; p++) t += "#neighbour " + std::to_string(p) + " " + std::to_string(p + 1) + "\n";
        for (int p = 1; p <= sea; p++) t += "#terrain " + std::to_string(p) + " 4\n";
        put(stem, stem + ".map", t);
    }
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
    highestmapfile = 3;
    for (int k = 0; k < 4; k++) {
        maplist[k] = mapfilerec{};
        std::snprintf(maplist[k].title, sizeof maplist[k].title, "%s", maps[k].title);
        maplist[k].provs = int16_t(maps[k].provs);
        maplist[k].seaprovs = int16_t(maps[k].sea);
    }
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
    put("empty", "empty.map", "#vrn2title Empty Plan\n#imagefile empty.tga\n");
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
    f = rec.find("frame ", click1);
    EXPECT_LT(at(rec, f, "Amber Vale"), at(rec, f, "Cold Shore"));
    EXPECT_LT(at(rec, f, "Cold Shore"), at(rec, f, "Broken Isles"));
    const size_t click2 = rec.find("result 11", click1 + 1);
    ASSERT_NE(click2, std::string::npos);
    f = rec.find("frame ", click2);
    EXPECT_LT(at(rec, f, "Broken Isles"), at(rec, f, "Cold Shore"));
    EXPECT_LT(at(rec, f, "Cold Shore"), at(rec, f, "Amber Vale"));
    EXPECT_NE(rec.find("tip'This map has no provinces yet and cannot be played on.'"), std::string::npos);

    recordscreen([] { answer = choosemap(file, picture, folder); }, "-\nclickon Empty Plan\n-\nkey esc\n");
    EXPECT_EQ(answer, 0) << "a map without provinces cannot be taken";
    EXPECT_STREQ(file, "");
}

TEST_F(MapScreens, LoadedMapOfGameSettingsTakesAPlainNameRefusesAnOther)
{
    builtindata data;
    map("amber", "Amber Vale", 6, 0);
    put("odd", "odd-map.map", "#vrn2title Odd Map\n#imagefile odd.tga\n#neighbour 1 2\n");
    gameinfo.era = 2;
    setgameinfo(GI_MANYHUMANS, 4);
    settings.randmap = 15;
    std::string rec = recordscreen([] { answer = choosegameinfoscreen(3); },
                                   "-\nclickon Geography\n-\nclickon Loaded map\n-\n-\nclickon Amber Vale\n-\n-\n"
                                   "key return\n");
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(settings.mapfile, "amber.map");
    EXPECT_EQ(settings.randmap, 0);
    EXPECT_NE(rec.find("text'Loaded map (amber.map)'"), std::string::npos);

    settings.mapfile[0] = 0;
    settings.randmap = 15;
    rec = recordscreen([] { answer = choosegameinfoscreen(3); },
                       "-\nclickon Geography\n-\nclickon Loaded map\n-\n-\nclickon Odd Map\n-\n-\nkey return\n-\n-\n"
                       "key return\n");
    EXPECT_NE(rec.find("text'Error: Map filename mustn\\'t contain spaces or other special characters'"),
              std::string::npos);
    EXPECT_STREQ(settings.mapfile, "");
    EXPECT_EQ(settings.randmap, 15) << "the medium random map";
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
    const row rows[] = {
        {0, "-\nclickon Circle World\n", 1, "Random Map Layout"},
        {0, "-\nclickon Forbidden\n", 7, "Random Map Layout"},
        {0, "-\nkey return\n", -1, "Random Map Layout"},
        {1, "-\nclickon Two Caves\n", 4, "Random Cave Layout"},
        {1, "-\nkey esc\n", -1, "Random Cave Layout"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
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
                 "-\nclickon Geography\n-\nclickon Layout: Standard\n-\nclickon Two Seas\n-\nkey return\n");
    EXPECT_EQ(gslayout, 4);
    recordscreen([] { answer = choosegameinfoscreen(3); },
                 "-\nclickon Geography\n-\nclickon Layout: Two Seas\n-\nkey esc\n-\nkey return\n");
    EXPECT_EQ(gslayout, 4);
    clearworld(1);
}

}  // namespace mapscreenstest
