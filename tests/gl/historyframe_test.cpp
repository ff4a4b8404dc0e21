// A frame of the history replay drawn with a real GL context: the world
// map's small world at the second of three recorded months, paused, with
// the holders' flags and names, a throne and a fort, the slain of a battle
// and the overlay of that month painted by the replay's worker, compared
// with the reference "history-frame" in tests/fixtures/screens/.
// VRN_REMAKE_SCREENS=1 writes the reference.
#include "tests/gl/worldmapworld.h"

#include "gui/record/record.h"
#include "screens/history/history.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"

namespace worldmapshots {

TEST_F(WorldMapShots, AFrameOfTheHistory)
{
    const int keepthread = settings.nothread;
    settings.nothread = 0;
    clearendstats();
    for (int t = 0; t < 3; t++)
        for (int l = 1; l <= 12; l++) endstats.landval[0][t][l] = static_cast<int16_t>(l <= 4 + 2 * t ? VIEWER : RIVAL);
    endstats.landbyte[1][1][3] = hm_throne | 2;  // an unclaimed throne beside a fort
    endstats.landbyte[1][1][7] = 1;
    endstats.landval[2][1][6] = 240;  // the slain of a battle
    endstats.turns = 2;
    mapv.cx = 200, mapv.cy = 120, mapv.zoom = 0.9f, mapv.planezoom = 1;
    mapv.loaded = 1, mapv.request = 1;
    const std::string p = testing::TempDir() + "history-frame.png";
    std::remove(p.c_str());
    // Paused at once, then the bar's middle: the second month.
    std::string script = "key p\n-\n";
    script += "clickid 2\n";
    for (int i = 0; i < 20; i++) script += "-\n";
    script += "shot " + p + "\n-\nkey esc\n";
    std::string err;
    ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
    playhistory();
    stopscriptinput();
    mapv.loaded = 0;
    matchesreference("history-frame", p);
    EXPECT_EQ(overlaymode, overlay_none);
    settings.nothread = keepthread;
    clearendstats();
}

}  // namespace worldmapshots
