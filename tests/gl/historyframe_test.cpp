// A frame of the history replay drawn with a real GL context: the world
// map's small world at the second of three recorded months, paused, with
// the holders' flags and names, a throne and a fort, the slain of a battle
// and the overlay of that month painted by the replay's worker, compared
// with the reference "history-frame" in tests/fixtures/screens/.
// VRN_REMAKE_SCREENS=1 writes the reference.
#include "tests/gl/worldmapworld.h"

#include <GL/gl.h>

#include <vector>

#include "gui/record/record.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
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

namespace {

// Province 6 changes hands in month 2; province 7 is independent
// throughout, so the overlay holds see-through texels beside the change.
int monthowner(int t, int lnr)
{
    if (lnr == 7) return 3;
    if (lnr == 6) return t == 2 ? RIVAL : VIEWER;
    return lnr <= 6 ? VIEWER : RIVAL;
}

std::vector<uint16_t> readback(unsigned tex, int w, int h)
{
    std::vector<uint16_t> t(static_cast<size_t>(w) * h);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, t.data());
    return t;
}

// A texel that can show: opaque, or beside an opaque one that filtering
// mixes it with.
bool shows(const std::vector<uint16_t> &t, int w, int h, int x, int y)
{
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const int xx = x + dx, yy = y + dy;
            if (xx >= 0 && yy >= 0 && xx < w && yy < h && (t[static_cast<size_t>(yy) * w + xx] & 15)) return true;
        }
    return false;
}

}  // namespace

TEST_F(WorldMapShots, ANewMonthChangesTheOverlayTextureInPlace)
{
    ASSERT_TRUE(glhascontext());
    const historyownerfn keep = historyowner;
    historyowner = monthowner;
    overlaymode = overlay_history;
    updatemapoverlay(0, 1, 1);
    const unsigned tex = createoverlaytex();
    ASSERT_NE(tex, 0u);
    const bigmaprec &b = bigmap[0];
    const int w = b.overlayw, h = b.overlayh;
    const std::vector<uint16_t> before = readback(tex, w, h);
    updatemapoverlay(0, 2, 0);
    refreshoverlaytex(-1);
    EXPECT_EQ(b.overlaytex, tex) << "the same texture";
    const std::vector<uint16_t> got = readback(tex, w, h);
    EXPECT_FALSE(got == before);
    // The texture made anew from the month's overlay.
    freeoverlaytex(-1);
    const unsigned fresh = createoverlaytex();
    ASSERT_NE(fresh, 0u);
    const std::vector<uint16_t> want = readback(fresh, w, h);
    int differ = 0, opaque = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const size_t i = static_cast<size_t>(y) * w + x;
            opaque += (want[i] & 15) != 0;
            if (shows(want, w, h, x, y) && got[i] != want[i]) differ++;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(opaque, 0);
    EXPECT_LT(opaque, w * h) << "province 7 stays see-through";
    resetrenderstate();
    historyowner = keep;
}

// The overlay's 4444 texels go up in the order the driver keeps them; what
// the texture holds, read back red first, is the picture given, made
// whole and with a part replaced. Every texel opaque: nothing is bled.
TEST_F(WorldMapShots, A4444TextureHoldsThePicturesTexels)
{
    ASSERT_TRUE(glhascontext());
    constexpr int w = 40, h = 24;
    auto picture = [](int shift) {
        std::vector<uint16_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                px[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(
                    ((x + shift) % 16) << 12 | ((y * 3 + shift) % 16) << 8 | ((x * 5 + y) % 16) << 4 | (1 + (x + y) % 15));
        return px;
    };
    std::vector<uint16_t> px = picture(0), scratch = px;
    const unsigned tex = r4444tex(w, h, scratch.data(), 1, 1, 0, 1, 1, 0, 0);
    ASSERT_NE(tex, 0u);
    EXPECT_TRUE(readback(tex, w, h) == px);
    const std::vector<uint16_t> next = picture(9);
    for (int y = 5; y < 17; y++)
        for (int x = 8; x < 30; x++) px[static_cast<size_t>(y) * w + x] = next[static_cast<size_t>(y) * w + x];
    ASSERT_EQ(r4444update(tex, w, h, px.data(), 8, 5, 22, 12, 1, 0), 1);
    EXPECT_TRUE(readback(tex, w, h) == px);
    deletetex(tex);
    resetrenderstate();
}

}  // namespace worldmapshots
