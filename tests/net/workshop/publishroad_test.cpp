// The publishing road as the player meets it, under the recording mode: a
// map folder with its banner and "vrn6ws.txt" (Visibility "public") is
// published from a small screen, the change notes typed into their box, the
// upload's frames shown, the completion box closed; the item lands in the
// stand-in store and "vrn6ws_pfid" holds its id. A second publish updates
// the same item. The record is compared with its golden text.
#include "tests/gui/dialogs/recfixture.h"

#include "map/edit/editpic.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "media/image/imgfile.h"
#include "net/workshop/workshop.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "screens/mapedit/mapeditor.h"
#include "tests/plugin/storerig.h"
#include "world/game/prefs.h"
#include "world/provinces/land.h"
#include "tests/map/edit/editfx.h"

namespace {

using namespace wstest;

std::string roadfolder;
std::vector<int> roadresults;

void publishscreen()
{
    const int vis = wsvisibility(roadfolder.c_str());
    roadresults.push_back(vis);
    roadresults.push_back(publishitem(roadfolder.c_str(), "Ridge", "Two valleys and a pass", vis));
}

struct PublishRecord : DialogRecord {
    storerig store;
    char oldconf[folderlen];
    void SetUp() override
    {
        DialogRecord::SetUp();
        unloadwsbridge();
        std::memcpy(oldconf, confpath, sizeof oldconf);
        fs::create_directories(store.dir / "conf");
        std::snprintf(confpath, sizeof confpath, "%s", (store.dir / "conf").c_str());
        const fs::path f = store.dir / "maps" / "ridge";
        fs::create_directories(f);
        writeall(f / "ridge.map", "a ridge and two valleys\n");
        writeall(f / "banner.png", "a banner of forty bytes, give or take it");
        writeall(f / "vrn6ws.txt", "Visibility \"public\"\n");
        roadfolder = f.string();
        roadresults.clear();
    }
    void TearDown() override
    {
        unloadwsbridge();
        std::memcpy(confpath, oldconf, sizeof oldconf);
        DialogRecord::TearDown();
    }
};

// Types the notes, presses Ok, lets the upload's frames pass and closes the
// completion box.
std::string roadscript(const char *notes, int frames)
{
    std::string s = std::string("-\ntype ") + notes + "\nclick 398 250\n";
    for (int i = 0; i < frames; i++) s += "-\n";
    return s + "key return\n-\n";
}

TEST_F(PublishRecord, APublicMapIsUploadedAndASecondPublishUpdatesIt)
{
    ASSERT_TRUE(store.start({"--steps", "3"}));
    ASSERT_EQ(loadwsbridgeat(builddir().c_str()), 1);
    ASSERT_EQ(startsteam(), 1);
    const std::string got = recordscreen(publishscreen, roadscript("Rivers redrawn", 9).c_str());
    expectrecord("workshop_publish.txt", got);
    ASSERT_EQ(roadresults, (std::vector<int>{2, 1}));
    const std::string pfid = readall(fs::path(roadfolder) / "vrn6ws_pfid");
    ASSERT_EQ(pfid.size(), 8u);
    EXPECT_EQ(pfid, std::string("\x01\x86\x3b\xa1\x01\0\0\0", 8));
    EXPECT_EQ(store.meta(7000000001, "visibility"), "public");
    EXPECT_EQ(store.meta(7000000001, "note"), "Rivers redrawn");
    EXPECT_EQ(store.meta(7000000001, "title"), "Ridge");
    EXPECT_TRUE(fs::exists(store.root / "items" / "7000000001" / "content" / "ridge.map"));

    roadresults.clear();
    recordscreen(publishscreen, roadscript("Pass widened", 9).c_str());
    EXPECT_EQ(roadresults, (std::vector<int>{2, 1}));
    EXPECT_EQ(readall(fs::path(roadfolder) / "vrn6ws_pfid"), pfid);
    EXPECT_EQ(store.itemcount(), 1);
    EXPECT_EQ(store.meta(7000000001, "note"), "Pass widened");
    EXPECT_EQ(store.meta(7000000001, "updates"), "2");
}

// The map editor's upload: a map folder the editor's door checks is handed
// to the workshop with the map's title, the province counts and the
// visibility its text names ("Friends"), and lands in the store so.
std::string editorfile;
int editorresult = -99;
void editorupload()
{
    editorresult = publishchosenmap(editorfile.c_str());
}

TEST_F(PublishRecord, TheMapEditorsUploadReachesTheStoreWithItsVisibility)
{
    ASSERT_TRUE(store.start({"--steps", "3"}));
    ASSERT_EQ(loadwsbridgeat(builddir().c_str()), 1);
    ASSERT_EQ(startsteam(), 1);
    char keptmaps[folderlen];
    std::memcpy(keptmaps, localmappath, sizeof keptmaps);
    const fs::path maps = store.dir / "maps", f = maps / "isles";
    fs::create_directories(f);
    std::snprintf(localmappath, sizeof localmappath, "%s", maps.c_str());
    // Three white markers on a green picture.
    std::vector<uint8_t> px(40 * 20 * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 30, px[i + 1] = 140, px[i + 2] = 40, px[i + 3] = 255;
    for (auto [x, y] : {std::pair{5, 5}, {20, 10}, {34, 15}})
        for (int c = 0; c < 3; c++) px[(static_cast<size_t>(y) * 40 + x) * 4 + c] = 255;
    ASSERT_EQ(savetga(px.data(), 40, 20, (f / "isles.tga").c_str()), 1);
    writeall(f / "isles.map",
             "#vrn2title Three Isles\n#imagefile isles.tga\n#mapsize 40 20\n#terrain 1 0\n#terrain 2 4\n"
             "#terrain 3 0\n#description \"Three isles\"\n");
    writeall(f / "banner.png", "a banner of forty bytes, give or take it");
    writeall(f / "vrn6ws.txt", "Visibility=\"Friends\"\n");
    editorfile = (f / "isles.map").string();
    editorresult = -99;
    const std::string rec = recordscreen(editorupload, roadscript("First upload", 9).c_str());
    EXPECT_EQ(editorresult, 1) << rec.substr(0, 3000);
    EXPECT_EQ(store.meta(7000000001, "visibility"), "friends");
    EXPECT_EQ(store.meta(7000000001, "title"), "Three Isles");
    EXPECT_EQ(store.meta(7000000001, "note"), "First upload");
    EXPECT_NE(store.meta(7000000001, "description").find("provinces: 2 land and 1 sea"), std::string::npos)
        << store.meta(7000000001, "description");
    EXPECT_TRUE(fs::exists(store.root / "items" / "7000000001" / "content" / "isles.tga"));
    EXPECT_TRUE(fs::exists(f / "vrn6ws_pfid"));
    editfx::forgeteditedmap();
    std::memcpy(localmappath, keptmaps, sizeof keptmaps);
}

}  // namespace
