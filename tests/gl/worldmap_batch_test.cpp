// The world map's icons and names drawn in runs from shared pages, with a
// real GL context: a sprite from its page looks as from its own texture at
// every size, whether magnified or shrunk through its mipmaps; and a close
// map full of marks draws in a few runs whose picture is the reference's;
// a frame of names never drawn before makes them all before it draws any.
#include <cstring>
#include <vector>

#include "gui/areas/buttons.h"
#include "gui/draw/guidraw.h"
#include "gui/frame/glstart.h"
#include "media/gl/glstate.h"
#include "media/gl/quadbatch.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprpage.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "tests/gl/worldmapworld.h"
#include "tests/gl/readback.h"

namespace worldmapshots {

namespace {

constexpr int PW = 96, PH = 96;

std::vector<uint8_t> grabcorner()
{
    return readback(0, 0, PW, PH);
}

void cleared()
{
    set2dview();
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
}

}  // namespace

TEST_F(WorldMapShots, ASpriteFromItsPageLooksAsFromItsOwnTexture)
{
    struct row {
        int file, nr;
        float size;  // screen pixels: above the sprite's own size magnifies, below shrinks
    };
    const row rows[] = {
        {27, 194, 64}, {27, 194, 23}, {27, 194, 7}, {28, 59, 48}, {28, 59, 11}, {8, 7, 80},
        {8, 7, 13},    {5, 0, 30},    {36, 1, 17},  {33, 20, 40}, {33, 20, 5},
    };
    const int keepw = sprvirtw, keeph = sprvirth;
    setspritevirtual(scrw, scrh);
    for (const row &r : rows) {
        cleared();
        dsa(r.file, r.nr, 4, 10, 10, r.size, r.size, 1, 1);
        const sprquad q = lastsprquad;
        const std::vector<uint8_t> paged = grabcorner();
        EXPECT_TRUE(issprpage(static_cast<unsigned>(q.texture))) << r.file << "#" << r.nr;
        // The same quad from the sprite's own texture.
        cleared();
        const unsigned own = sprtexture(r.file, r.nr, fetchspr(r.file, r.nr, 4));
        setrendermode(static_cast<int>(own), dsarendermode(4));
        glBegin(GL_QUADS);
        const float whole[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; i++) {
            glTexCoord2f(whole[i][0], whole[i][1]);
            glVertex3f(q.v[i][0], q.v[i][1], q.v[i][2]);
        }
        glEnd();
        const std::vector<uint8_t> alone = grabcorner();
        int worst = 0;
        for (size_t i = 0; i < alone.size(); i++) worst = std::max(worst, std::abs(alone[i] - paged[i]));
        EXPECT_LE(worst, 2) << r.file << "#" << r.nr << " at " << r.size;
    }
    setspritevirtual(keepw, keeph);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    resetrenderstate();
}

TEST_F(WorldMapShots, ACloseMapDrawsItsMarksInAFewRuns)
{
    kingdom[VIEWER].kint1 = mf_flags | mf_forts | mf_names | mf_events | mf_armies | mf_candles | mf_incomebox | 0x10;
    mapv.cx = 180, mapv.cy = 110, mapv.zoom = 1.6f, mapv.planezoom = 1;
    for (int u = 0; u < 80; u++) {
        unit[u] = unitrec{};
        unit[u].hp = 1, unit[u].lnr = 6, unit[u].owner = VIEWER, unit[u].master = -1, unit[u].mnr = 1;
        unit[u].cnr = -1;
    }
    highestunit = 79;
    unitsmoved();
    // Pages filled by the pictures of earlier tests would scatter the
    // map's icons over several: the runs are counted from empty pages.
    freesprpages();
    provinces();
    addarrow(arrow_move, 6, 7, 300, 0);
    drawmovearrows(20);
    const int areas = areahigh + 1;
    mapv.loaded = 1, mapv.request = 1;
    modechange(0, 6);  // makes the textures and puts them on the pages
    quadstats = quadcounts{};
    modechange(0, 6);
    mapv.loaded = 0;
    EXPECT_GT(areas, 150);
    // Marks of provinces off the screen are not drawn; those on it are.
    EXPECT_GT(guiareasculled, 0) << "the close map reaches past the screen";
    EXPECT_GE(quadstats.quads, (areas - guiareasculled) / 2);
    EXPECT_LE(quadstats.runs, 6) << quadstats.quads << " quads";
    // The names lie on the pages beside the icons.
    int paged = 0, names = 0;
    for (const textslot &s : textslots)
        if (s.text && std::strncmp(s.text, "Holm ", 5) == 0) names++, paged += s.page > 0;
    EXPECT_GT(names, 0);
    EXPECT_EQ(paged, names);
}

// A frame full of flags and of names the text cache has never seen, as the
// history replay's first frame is: the first name met makes the rest, so
// that making them ends the flags' runs twice, not once a name (each run
// ended made the software renderer finish what was drawn so far), and the
// frame draws what the next one draws.
TEST_F(WorldMapShots, NamesNeverDrawnBeforeAreMadeBeforeTheFrameDrawsAny)
{
    constexpr int MARKS = 240;
    const auto frame = [] {
        clearbox();
        for (int i = 0; i < MARKS; i++) {
            const float x = 8 + static_cast<float>(i % 12) * 66, y = 12 + static_cast<float>(i / 12) * 28;
            spritebutton(0, 8, 1 + i % 12, 4, x, y, 14, 14);
            textbutton2(0, x + 15, y, 10 + static_cast<float>(i % 3), "Fenmark %d", i);
        }
        quadstats = quadcounts{};
        modechange(0, 6);
        return quadstats;
    };
    // The flags are on their pages already; the names are not.
    freesprpages();
    frame();
    flushtextcache();
    const quadcounts first = frame();
    const quadcounts again = frame();
    EXPECT_EQ(first.quads, again.quads);
    EXPECT_GE(again.quads, 2 * MARKS);
    // Making them ends the flags' open runs twice (the first name, then
    // the rest), not once a name.
    EXPECT_LE(first.runs, again.runs + 2) << again.runs << " runs from the cache";
    int named = 0;
    for (const textslot &t : textslots) named += t.text && std::strncmp(t.text, "Fenmark ", 8) == 0 && t.page > 0;
    EXPECT_EQ(named, MARKS);
}

}  // namespace worldmapshots
