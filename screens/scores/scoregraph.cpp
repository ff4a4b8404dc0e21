/*
 * Draws each nation's recorded values as a line over the turns and runs the screen around that
 * drawing. viewscoregraphs rebuilds its box every frame, and the box calls drawscoregraph back
 * with only a rectangle and the viewer, so the chosen category, hidden nations and hover travel
 * through the shared gs. drawscoregraph asks scoregraphtop for the scale and scoregraphorder for
 * the nations, highest first, and graphline relies on that order to stack the names downwards.
 * What a viewer may see is cut off by drawnto in all three, so scale, order and lines agree on the
 * last visible row.
 */
#include "screens/scores/scores.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/dialogs/textpages.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/thronevals.h"
#include "world/tables/worldrecs.h"

namespace {

// Indexed by category, like the floors in scoregraphtop. Ascension Points must stay last, because
// categories() hides it by shortening the count by one.
constexpr const char *CATNAMES[STATVALUES] = {"Provinces", "Forts",    "Income",    "Gem inc.",        "Blood inc.",
                                              "Research",  "Dominion", "Army Size", "Ascension Points"};
constexpr int gf_nonationinfo = 1 << 0;
constexpr int VICTORY_PROVINCES = 3, VICTORY_RESEARCH = 4, VICTORY_DOMINION = 2, VICTORY_ASCENSION = 6;

// The ranges must not overlap: tabs take 10 to 18, and everything from 1000 up is read as a flag.
enum : int {
    SG_NEXT = 1,
    SG_HELP = 4,
    SG_TAB = 10,     // + category
    SG_EXIT = 999,
    SG_FLAG = 1000,  // + nation
};

// What the screen keeps between openings.
struct graphscreen {
    // 1 draws the nation's line, 0 hides it. It starts as all zeros and is filled with ones at the
    // first opening.
    std::array<uint8_t, STATNATIONS> shown{};
    bool opened = false;
    int category = sc_provinces;
    // The nation whose flag the pointer is on, -1 none.
    int hover = -1;
    // Extra brightness for a newly hovered line; it starts at 0.5 and runs down to 0 in half a
    // second.
    float fade = 0;
};
graphscreen gs;

int categories() { return gameinfo.victory == VICTORY_ASCENSION ? STATVALUES : STATVALUES - 1; }

// The last row of the nation's graph the viewer may see; -1 none.
int drawnto(int viewer, int n, int category)
{
    if (viewer < 0) return endstats.turns;
    return getgraphknow(viewer, n, category);
}

// The cell is read as unsigned 16 bits, so a pattern that would be -25536 as a signed short counts
// as 40000.
int val(int category, int row, int n) { return int(uint16_t(endstats.natval[category][row][n])); }

bool leftout(int n, int category)
{
    return (category == sc_dominion || category == sc_ascension) && isdisciple(n);
}

// The nation's colour, lifted until it shows on the dark graph.
void graphcolour(int n, float out[3])
{
    const float *c = nation[n].colours;
    out[0] = c[0], out[1] = c[1], out[2] = c[2];
    // Green weighs most in the brightness test. A grey of 0.2 scores 0.18, then 0.198 after one
    // pass and about 0.218 after the second, where it stops. The 0.01 minimum lets a zero channel
    // grow at all, and ten passes are the limit.
    for (int k = 0; k < 10 && (out[0] + out[2]) * 0.2f + out[1] * 0.5f < 0.2f; k++)
        for (int i = 0; i < 3; i++) out[i] = std::min(1.0f, std::max(out[i], 0.01f) * 1.1f);
}

// The nations whose flags the row shows: in the game, and with hidden
// nation information only the viewer's team.
bool flagged(int viewer, int n)
{
    if (!nationingame(n)) return false;
    if ((gameinfo.gameflags & gf_nonationinfo) && viewer >= 0) return n == viewer || sameteam(n, viewer);
    return true;
}

// Draws one line and its name. namey carries the height of the previous name in and this one's
// out, so calls must go from the highest last value to the lowest.
void graphline(int viewer, int n, int category, float x, float y, float w, float h, int top, float *namey,
              const float col[4])
{
    const int last = drawnto(viewer, n, category);
    if (last < 0) return;
    // At least two columns, or a game with a single recorded row would divide by zero in step. The
    // 50 units taken off the width leave room for the names.
    const int turns = std::max<int>(endstats.turns + 1, 2);
    const float step = (w - 50) / (turns - 1);
    // Long games are thinned to keep the number of segments down: 450 turns give a stride of 2, so
    // only even rows are drawn.
    const int stride = std::max(1, turns / 200);
    float px = x, py = y + val(category, 0, n) * h / top;
    for (int t = stride; t <= last; t += stride) {
        const float nx = x + t * step, ny = y + val(category, t, n) * h / top;
        drawlinecol(px, py, nx, ny, col[0], col[1], col[2], col[3]);
        px = nx, py = ny;
    }
    // With y upwards, a name sits at its line's end or 7 below the previous name, whichever is
    // lower. After a name at 100, a line ending at 98 gets its name at 93, and one ending at 60
    // keeps 60.
    const float ny = std::min(py, *namey - 7);
    drawtext(px + 5, ny, 8, nation[n].name, col[0], col[1], col[2], col[3]);
    *namey = ny;
}

}  // namespace

int scoregraphtop(int viewer, int category)
{
    fatalif(category < 0 || category >= STATVALUES, "scoregraphtop: bad category");
    int top = 0;
    for (int n = 5; n < STATNATIONS; n++) {
        if (!nationingame(n)) continue;
        // An unknown nation gives -1 here, so the row loop does not run for it.
        const int last = std::min<int>(drawnto(viewer, n, category), STATTURNS - 1);
        for (int t = 0; t <= last; t++) {
            const int v = val(category, t, n);
            // For a real viewer, huge blood values do not stretch the scale; a 16-bit -1, for
            // instance, reads as 65535 through val and would flatten the other lines.
            if (category == sc_blood && viewer >= 0 && v >= 35000) continue;
            top = std::max(top, v);
        }
    }
    constexpr int floors[STATVALUES] = {10, 10, 10, 10, 50, 0, 100, 100, 0};
    // The floor keeps small values from filling the height: with 3 provinces as the highest value
    // the scale still runs to 10.
    top = std::max(top, floors[category]);
    const int v = gameinfo.victory, target = gameinfo.victoryval;
    if ((category == sc_provinces && v == VICTORY_PROVINCES) || (category == sc_research && v == VICTORY_RESEARCH) ||
        (category == sc_dominion && v == VICTORY_DOMINION) || (category == sc_ascension && v == VICTORY_ASCENSION))
        top = std::max(top, target);
    else if (category == sc_ascension)
        top = std::max(top, nationthrones(-2));
    // graphline divides by this, and a category with floor 0 can have nothing but zeros.
    return std::max(top, 1);
}

int scoregraphorder(int viewer, int category, int *order)
{
    fatalif(category < 0 || category >= STATVALUES, "scoregraphorder: bad category");
    int n = 0;
    // Runs parallel to order: entry i holds the last visible value of nation order[i].
    static int lastval[STATNATIONS];
    for (int j = 5; j < STATNATIONS; j++) {
        if (!nationingame(j)) {
            if (kingdom[j].controller != 0) dbg("no realp %d\n", j);
            continue;
        }
        if (leftout(j, category)) continue;
        const int last = drawnto(viewer, j, category);
        if (last < 0) continue;
        order[n] = j;
        lastval[n] = val(category, std::min(last, STATTURNS - 1), j);
        n++;
    }
    // An exchange sort that passes only a strictly smaller value: equal
    // values keep the nations' order.
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 1; i < n; i++)
            if (lastval[i - 1] < lastval[i]) {
                // Both arrays swap together, or values and nations would part. Nations 5, 6, 7
                // with values 5, 9, 9 come out as 6, 7, 5.
                std::swap(lastval[i - 1], lastval[i]);
                std::swap(order[i - 1], order[i]);
                moved = true;
            }
    }
    return n;
}

void drawscoregraph(float x, float y, float w, float h, int viewer)
{
    const int category = std::clamp(gs.category, 0, STATVALUES - 1);
    for (int i = 0; i < 10; i++) {
        // Ten bands, each a black lower half and a grey upper half, give the eye a scale in steps
        // of a twentieth.
        const float by = y + i * h / 10;
        drawrectcol(x, by + h / 20, w - 50, h / 20, 0.05f, 0.05f, 0.05f, 0.8f);
        drawrectcol(x, by, w - 50, h / 20, 0, 0, 0, 0.8f);
    }
    if (endstats.turns < 0) return;
    const int top = scoregraphtop(viewer, category);
    static int order[STATNATIONS];
    const int n = scoregraphorder(viewer, category, order);
    // Starts 7 above the top edge, so the first name may stand as high as the edge itself.
    float namey = y + h + 7;
    int ontop = -1;
    for (int i = 0; i < n; i++) {
        const int j = order[i];
        if (!gs.shown[j]) continue;
        float c[4] = {0, 0, 0, 1};
        graphcolour(j, c);
        graphline(viewer, j, category, x, y, w, h, top, &namey, c);
        // The hovered nation, or the viewer's own when none is hovered, is drawn a second time
        // after the loop so that no other line covers it.
        if (j == (gs.hover >= 0 ? gs.hover : viewer)) ontop = j;
    }
    if (ontop < 0) return;
    float c[4] = {0, 0, 0, 1};
    graphcolour(ontop, c);
    if (ontop == gs.hover) {
        // Brightness swings between 0.5 and 1.3 of the colour, once every 2048 ticks.
        const float pulse = std::cos(2 * 3.14159265f * (ticks() % 2048) / 2048.0f) * 0.4f + 0.9f;
        for (int i = 0; i < 3; i++) c[i] = c[i] * pulse + gs.fade;
    }
    // A fresh start height places this name by its own line's end, not below the names already
    // drawn.
    float again = y + h + 7;
    graphline(viewer, ontop, category, x, y, w, h, top, &again, c);
}

void viewscoregraphs(int viewer)
{
    fatalif(viewer < -1 || viewer >= STATNATIONS, "viewscoregraphs: bad viewer");
    if (!gs.opened) {
        gs.shown.fill(1);
        gs.opened = true;
    }
    // The category is kept between openings, and the Ascension Points tab may be gone in the game
    // now shown.
    if (gs.category >= categories()) gs.category = sc_provinces;
    for (;;) {
        clearbox();
        int count = 0;
        for (int n = 0; n < STATNATIONS; n++) count += flagged(viewer, n);
        const float width = virtw - 50.0f;
        boxtitle("%s", "Scoregraphs");
        setboxwidth(width);
        SBS(count < 30 ? 2.2f : count < 50 ? 1.7f : 1.2f);
        setnewlinemode(0);
        // Flags stand 26 apart until they no longer fit: with a width of 974, 50 flags get about
        // 19.5 each.
        const float step = std::min(width / std::max(count, 1), 26.0f);
        int k = 0;
        for (int n = 0; n < STATNATIONS; n++) {
            if (!flagged(viewer, n)) continue;
            boxtab(k++ * step);
            if (gs.shown[n])
                boxspritecol(SG_FLAG + n, 8, n + 1, 4, 1.25f, 1.25f, 1.25f, 1);
            else
                boxspritecol(SG_FLAG + n, 8, n + 1, 4, 1, 1, 1, 0.25f);
            boxtooltip("%s, show/hide graph", nation[n].name);
        }
        setnewlinemode(1);
        boxline();
        SBS(0.8f);
        setnewlinemode(0);
        for (int c = 0; c < categories(); c++) {
            boxtab(c * 75.0f);
            if (c == gs.category)
                boxtext(SG_TAB + c, "%s", CATNAMES[c]);
            else
                boxtext_texty(SG_TAB + c, "%s", CATNAMES[c]);
        }
        setnewlinemode(1);
        boxline();
        SBS(1);
        const float keep = boxtextsize();
        // The large text size applies only around the graph item; it is put back before the Exit
        // row is added.
        settextsize(std::max(100.0f, virth - 260.0f));
        boxcallback2(0, width, viewer, drawscoregraph);
        settextsize(keep);
        boxcontrol(9);
        boxtext(SG_EXIT, "Exit");
        addshortcut(SG_NEXT, key_tab);
        addshortcut(SG_NEXT, 'n');
        addshortcut(SG_HELP, '?');
        const char keys[] = "pfigrdav";
        for (int c = 0; c < 8; c++) addshortcut(SG_TAB + c, keys[c]);
        addshortcut(SG_EXIT, key_esc);
        addshortcut(SG_EXIT, key_f1 + 1);
        addshortcut(SG_EXIT, key_return);
        showbox(-1, -1);
        const int r = modechange(0, 0);

        // Ids below the flags turn negative here, which clears the hover.
        const int h = gethoverid() - SG_FLAG;
        if (h >= 0 && h <= 999) {
            if (h != gs.hover) gs.fade = 0.5f;
            else gs.fade = std::max(0.0f, gs.fade - framestate.frametime / 1000.0f);
            gs.hover = h < STATNATIONS ? h : -1;
        } else {
            gs.hover = -1;
            gs.fade = 0;
        }
        if (r == SG_EXIT) break;
        if (r == SG_HELP) textpages(16);
        if (r == SG_NEXT) {
            const int cats = categories();
            const bool back = input.keystate[key_lshift] || input.keystate[key_rshift];
            // Going back adds cats - 1 instead of subtracting 1, so the remainder never goes
            // negative: with 8 categories, 0 goes to 7.
            gs.category = (gs.category + (back ? cats - 1 : 1)) % cats;
        }
        if (r >= SG_TAB && r < SG_TAB + categories()) gs.category = r - SG_TAB;
        if (r >= SG_FLAG) {
            fatalif(r >= SG_FLAG + 500, "dsg1000");
            gs.shown[r - SG_FLAG] ^= 1;
        }
    }
    clearbox();
}
