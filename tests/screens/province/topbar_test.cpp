// The top bar's elements: every screen's button with its code and help
// text, the gems that are shown, the plane icons, and a bar that answers
// nothing when it is only shown.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "gui/areas/areas.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "runtime/folders.h"
#include "screens/province/topbar.h"
#include "tests/orders/ofx.h"
#include "world/provinces/plane.h"

using namespace ofx;

namespace {

class TopBar : public OrderWorld {
protected:
    int keephigh = 0;
    planerec keep0{}, keep1{};
    void SetUp() override
    {
        OrderWorld::SetUp();
        // Texts measured by the recording mode's fixed metric.
        startrecording("-\n", 800, 600, nullptr);
        keephigh = highestplane, keep0 = plane[0], keep1 = plane[1];
        plane[0].first = 1, plane[0].last = 5;
        clearareas();
        cleartooltips();
        for (int &g : kingdom[nat_a].gems) g = 0;
        for (int &g : topbargems) g = 0;
    }
    void TearDown() override
    {
        stoprecording();
        clearareas();
        cleartooltips();
        highestplane = keephigh, plane[0] = keep0, plane[1] = keep1;
        for (int &g : topbargems) g = 0;
        clearworld(1);
    }
    // The codes of the bar's areas and the help text of each.
    static std::set<int> codes()
    {
        std::set<int> s;
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].id != 0 && guiareas[i].id != ID_TIPONLY) s.insert(guiareas[i].id);
        return s;
    }
    static std::string tipof(int id)
    {
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].id == id && guiareas[i].tip >= 0) return tooltiptable[guiareas[i].tip];
        return "";
    }
};

TEST_F(TopBar, EveryScreenHasItsButtonAndHelp)
{
    kingdom[nat_a].gems[2] = 5;   // water in store
    topbargems[8] = 3;             // blood slaves coming in
    drawtopbar(nat_a, 120, 30, 1);
    const std::set<int> want = {1, 2, 4, 5, 6, 7, 8, 44, 46, 47, 92, 93, 94, 96, 452, 458, 982, 983, 984, 993, 994, 999};
    EXPECT_EQ(codes(), want) << "gems without stock or income and plane icons of a one-plane world stay out";
    EXPECT_EQ(tipof(2), "(t) Army Setup");
    EXPECT_EQ(tipof(994), "(Esc) Options");
    EXPECT_EQ(tipof(999), "(e) End Turn");
    EXPECT_EQ(tipof(984),
              "The gold income per month for the entire nation (minus the total upkeep cost per month).");
    EXPECT_EQ(tipof(458), "Blood Slaves: 0 (+3 per month). Shift-click to pool blood slaves from all commanders in "
                          "current province.");
}

TEST_F(TopBar, OnlyShownItAnswersNothing)
{
    highestplane = 1;
    plane[1].first = plane[1].last = 6;
    kingdom[nat_a].gems[0] = 2;
    drawtopbar(nat_a, 120, 30, 0);
    EXPECT_TRUE(codes().empty());
}

TEST_F(TopBar, PlaneIconsForTheKnownPlanes)
{
    highestplane = 1;
    plane[1].first = plane[1].last = 6;
    std::snprintf(plane[1].name, sizeof plane[1].name, "Underdeep");
    land[6].knows[nat_a] = 0;
    drawtopbar(nat_a, 0, 0, 1);
    EXPECT_EQ(codes().count(410), 1u);
    EXPECT_EQ(codes().count(411), 0u) << "nothing of it is known";
    clearareas();
    land[6].knows[nat_a] = 1;
    drawtopbar(nat_a, 0, 0, 1);
    EXPECT_EQ(tipof(411), "(2) Underdeep");
}

// The bar's background and pictures come from the data folder; a folder
// without them leaves plain tiles that answer the same codes.
TEST_F(TopBar, PicturesFromTheDataFolderOrPlainTiles)
{
    char keptdata[sizeof datapath];
    std::memcpy(keptdata, datapath, sizeof keptdata);
    struct row {
        const char *folder;
        bool pictures;
    };
    std::set<int> first;
    for (const row &r : {row{VRN_BUILD_DATA, true}, row{"/nonexistent-data", false}}) {
        SCOPED_TRACE(r.folder);
        std::snprintf(datapath, sizeof datapath, "%s", r.folder);
        clearareas();
        cleartooltips();
        kingdom[nat_a].gems[2] = 5;
        drawtopbar(nat_a, 120, 30, 1);
        int pictures = 0;
        for (int i = 0; i <= areahigh; i++) pictures += guiareas[i].type == area_texpart;
        // The background, the season, sixteen screens, the end of the turn
        // and the gem.
        EXPECT_EQ(pictures, r.pictures ? 20 : 0);
        if (first.empty())
            first = codes();
        else
            EXPECT_EQ(codes(), first);
        EXPECT_EQ(tipof(999), "(e) End Turn");
    }
    std::memcpy(datapath, keptdata, sizeof datapath);
}

}  // namespace
