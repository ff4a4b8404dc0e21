// The world map's picture with a real GL context, where a plane's kind turns
// a layer off: a plane marked for no overlay shows its ground whatever the
// overlay, and an underground cave plane takes no world-wide tint. Each case
// is checked against the same plane without its mark, where the layer shows.
#include <vector>

#include "gui/frame/glstart.h"
#include "tests/gl/readback.h"
#include "tests/gl/worldmapworld.h"
#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "screens/messages/messages.h"
#include "world/tables/spell.h"

namespace worldmapshots {

namespace {

constexpr int PW = 64, PH = 64;
constexpr int TINTSPELL = 700;  // a spell row of our own carrying the tint

// The middle of the window after drawing the active plane's map fitted to
// the screen.
std::vector<uint8_t> drawnmiddle()
{
    set2dview();
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
    const bigmaprec &b = bigmap[activeplane];
    drawworldmap(b.width / 2.0f, b.height / 2.0f, 1, 1, 1);
    return readback(scrw / 2 - PW / 2, scrh / 2 - PH / 2, PW, PH);
}

}  // namespace

TEST_F(WorldMapShots, APlanesKindTurnsItsLayerOff)
{
    struct row {
        const char *name;
        int plane, flags;  // the flags that turn the layer off
        bool overlay, tint;
    };
    const row rows[] = {
        {"no overlay on a plane marked for none", 2, pf_nooverlay, true, false},
        {"no tint on the cave plane", 1, pf_caveplane | pf_underground, false, true},
        {"no tint on an underground plane", 1, pf_underground, false, true},
    };
    for (int n = 19; n <= 22; n++) land[n].domnation = VIEWER, land[n].domstr = 3;
    const auto keepspell = spell[TINTSPELL];
    for (const row &r : rows) {
        activeplane = r.plane;
        const int keepflags = plane[r.plane].pflags;
        auto render = [&](int flags, bool layer) {
            plane[r.plane].pflags = flags;
            overlaymode = layer && r.overlay ? overlay_dominion : overlay_none;
            if (overlaymode != overlay_none) updatemapoverlay(VIEWER, 1, 1);
            ench[0] = enchrec{};
            highestench = -1;
            if (layer && r.tint) {
                setspellattr(TINTSPELL, static_cast<ukey>(769), 1);
                ench[0].enchnr = TINTSPELL, ench[0].enchval = TINTSPELL, ench[0].target = -1;
                ench[0].castnation = RIVAL, ench[0].known = 1;
                highestench = 0;
            }
            const std::vector<uint8_t> px = drawnmiddle();
            ench[0] = enchrec{};
            highestench = -1;
            spell[TINTSPELL] = keepspell;
            overlaymode = overlay_none;
            return px;
        };
        const std::vector<uint8_t> ground = render(r.flags, false);
        EXPECT_TRUE(render(r.flags, true) == ground) << r.name;
        // Without the mark the layer shows: the case above is not empty.
        EXPECT_FALSE(render(0, true) == ground) << r.name;
        plane[r.plane].pflags = keepflags;
        freeoverlay(-1);
    }
    activeplane = 0;
}

namespace {

void previewbox()
{
    clearbox();
    setboxwidth(200);
    setitemheight(boxcallback2(0, 150, 6, msgmappreview), 150);
    showbox(-1, -1);
}

}  // namespace

// A message's map preview: the province's part of the map in the square,
// the rim drawn over it at half opacity.
TEST_F(WorldMapShots, AMessagesMapPreviewWearsItsRim)
{
    mapv.loaded = 1, mapv.request = 1;
    previewbox();
    modepicture("msg-preview", 4);
    mapv.loaded = 0;
}

}  // namespace worldmapshots
