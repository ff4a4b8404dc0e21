// The developer's test screens: a site's terrain box, the flags of every
// nation, the nation browser, the pad test, the sound list, the unit list's
// row drawer and the heat grid's brightness.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gui/box/builders.h"
#include "gui/draw/guidraw.h"
#include "gui/draw/immediate.h"
#include "gui/record/record.h"
#include "gui/window/pads.h"
#include "media/sound/samples.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "screens/debug/listdraw.h"
#include "screens/debug/testscreens.h"
#include "screens/dialogs/monbuttons.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "gui/layout/layout.h"

namespace testscreenstest {

struct DevScreens : testing::Test {
    void SetUp() override
    {
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
    }
    void TearDown() override { screenrecstop(); }
};

int shown = 1;

// Every land bit at once reads "anyland", then the water bits follow.
TEST_F(DevScreens, ASiteBoxNamesItsTerrain)
{
    const siterec kept = site[shown];
    std::strcpy(site[shown].name, "Fixture Spring");
    site[shown].loc = 0x1f | (1 << 6) | (1 << 7) | (1 << 5) | (1 << 17);
    const std::string got = recordscreen([] { featlistbox(shown); }, "-\nkey esc\n");
    site[shown] = kept;
    const size_t any = got.find("text'anyland'"), sea = got.find("text'sea'"), shallow = got.find("text'shallow'");
    ASSERT_NE(any, std::string::npos) << got.substr(0, 2000);
    ASSERT_NE(sea, std::string::npos);
    ASSERT_NE(shallow, std::string::npos);
    EXPECT_LT(any, sea);
    EXPECT_LT(sea, shallow);
    EXPECT_EQ(got.find("text'plain'"), std::string::npos);
    EXPECT_NE(got.find("Fixture Spring"), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(DevScreens, TheFlagsOfEveryNation)
{
    builtindata data;
    const std::string got = recordscreen(flagbrowser, "-\nclickon Exit\n");
    EXPECT_NE(got.find("tip'5 "), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(DevScreens, TheSoundListLeavesOutPlaceholders)
{
    soundrec kept[3] = {sound[0], sound[1], sound[2]};
    std::strcpy(sound[0].name, "xxx");
    std::strcpy(sound[1].name, "...");
    std::strcpy(sound[2].name, "horn.wav");
    const std::string got = recordscreen(soundtest, "-\nkey return\n");
    for (int i = 0; i < 3; i++) sound[i] = kept[i];
    EXPECT_NE(got.find("'2  horn.wav'"), std::string::npos);
    EXPECT_EQ(got.find("'0  xxx'"), std::string::npos);
    EXPECT_EQ(got.find("'1  ...'"), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

// Two nations and an empty row between them: forms of dominion 4 come
// before those of 1 whatever their order in the list, a removed form (a
// negative entry) and a form of no starting dominion are not shown.
struct NationRows : DevScreens {
    std::unique_ptr<std::array<nationrec, MAXNATIONS>> kept = std::make_unique<std::array<nationrec, MAXNATIONS>>(nation);
    void SetUp() override
    {
        DevScreens::SetUp();
        const char *names[] = {"", "Low Bear", "Fen Spirit", "Crowned Toad", "Old Worm", "Lantern"};
        const int doms[] = {0, 4, 1, 0, 4, 2};
        for (int m = 1; m <= 5; m++) {
            clearmon(m);
            setmonname(m, names[m]);
            monster[m].spr = m;
            if (doms[m]) setmonattr(m, ukey::startdom, doms[m]);
        }
        setmonend(6);
        for (int n = 0; n < 4; n++) nation[n] = nationrec{};
        std::strcpy(nation[0].name, "Independents");
        std::strcpy(nation[0].epithet, "Free Folk");
        nation[1].rowstate = NATROW_EMPTY;
        std::strcpy(nation[2].name, "Ashgard");
        std::strcpy(nation[2].epithet, "Kingdom of Cinders");
        nation[2].attrkey[0] = static_cast<int32_t>(nkey::sacredmon), nation[2].attrval[0] = 5;
        const int gods[] = {2, 1, -4, 3, 5, 4, 0};
        std::copy(std::begin(gods), std::end(gods), nation[2].god);
        nation[3].rowstate = NATROW_END;
    }
    void TearDown() override
    {
        nation = *kept;
        resetmonsters();
        DevScreens::TearDown();
    }
};

TEST_F(NationRows, EveryNationWithItsForms)
{
    const std::string got = recordscreen(nationbrowser, "-\nkey esc\n");
    expectrecord("debug_nations.txt", got);
    const size_t low = got.find("id 100001 "), worm = got.find("id 100004 "), fen = got.find("id 100002 ");
    ASSERT_NE(low, std::string::npos);
    ASSERT_NE(fen, std::string::npos);
    EXPECT_LT(low, worm);
    EXPECT_LT(worm, fen) << "dominion 4 before dominion 1";
    EXPECT_EQ(got.find("id 100003 "), std::string::npos) << "a form without a starting dominion";
    EXPECT_NE(got.find("id 100005 "), std::string::npos) << "the sacred type";
    EXPECT_EQ(got.find("text'1  "), std::string::npos) << "the empty row";
}

// A click on a creature opens its statistics box over the browser; Escape
// closes the box, a second Escape the browser.
TEST_F(NationRows, ACreatureOpensItsStatistics)
{
    const std::string got = recordscreen(nationbrowser, "-\nclickid 100004\n-\nkey esc\n-\nkey esc\n");
    EXPECT_NE(got.find("title'Old Worm"), std::string::npos) << got.substr(0, 3000);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

// The pads' seam: one controller with every axis at its number x 1000 and
// the odd buttons down.
constexpr padcallsrec fixturepads = {
    [] { return 0; },
    [] { return 1; },
    [](int) { return 1; },
    [](int) -> void * { return reinterpret_cast<void *>(0x10); },
    [](int) -> void * { return nullptr; },
    [](void *) -> const char * { return "Test Pad"; },
    [](int) -> const char * { return "Stick"; },
    [](void *, int axis) { return axis * 1000; },
    [](void *, int) { return 0; },
    [](void *, int b) { return b & 1; },
    [](void *, int) { return 0; },
    [](void *, int *a, int *b, int *c) { *a = 6, *b = 24, *c = 0; return 0; },
    [](const char *const *) {},
};

TEST_F(DevScreens, ThePadTestShowsWhatThePadReports)
{
    padcalls = fixturepads;
    pads = padtablerec{};
    pads.count = 1;
    pads.pad[0].controller = reinterpret_cast<void *>(0x10);
    const std::string got = recordscreen(joytest, "-\n-\nkey esc\n");
    resetpadcalls();
    pads = padtablerec{};
    expectrecord("debug_joytest.txt", got);
    EXPECT_NE(got.find("text'0: Test Pad'"), std::string::npos);
    EXPECT_NE(got.find("text'axis5: 5000'"), std::string::npos) << "the raw reading, before the pad wakes";
    EXPECT_NE(got.find("text'button 20-23: 0 1 0 1'"), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

// A row of the unit list drawn from its box: its count and its text; a row
// with no count shows no number.
TEST_F(DevScreens, TheUnitListDrawsItsRows)
{
    clearmon(1);
    setmonname(1, "Low Bear");
    monster[1].spr = 1;
    // Texts measured and drawn without fonts, as with no window.
    InitPrint();
    settextmetric(textmetric::fixed);
    clearbox();
    clearmonbuttons();
    ASSERT_GE(boxmonbutton(100, 1, 7, 0, 40, "", "Vanguard"), 0);
    ASSERT_GE(boxmonbutton(101, 1, 0, 0, 40, ""), 0);
    showbox(-1, -1);
    std::string trace;
    guidrawtrace = &trace;
    drawguiareas();
    guidrawtrace = nullptr;
    const std::string rows = trace;
    trace.clear();
    guidrawtrace = &trace;
    unitrowdraw(0, 0, 40, 40, 2);
    unitrowdraw(0, 0, 40, 40, -1);
    guidrawtrace = nullptr;
    clearmonbuttons();
    clearbox();
    settextmetric(textmetric::fonts);
    resetmonsters();
    EXPECT_NE(rows.find("'Vanguard'"), std::string::npos) << rows;
    EXPECT_NE(rows.find("'7'"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("'0'"), std::string::npos) << rows;
    EXPECT_EQ(trace, "") << "rows the list does not hold";
}

TEST(HeatGrid, BrightnessOfACell)
{
    EXPECT_FLOAT_EQ(heatbrightness(0), 0.0f);
    EXPECT_FLOAT_EQ(heatbrightness(1), 0.505f);
    EXPECT_FLOAT_EQ(heatbrightness(100), 1.0f);
}

}  // namespace testscreenstest
