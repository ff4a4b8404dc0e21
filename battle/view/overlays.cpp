/*
 * Gathers what the battle overlays need into one shared viewcopy and paints it over the ground
 * with immediate-mode GL. sceneview_copy walks the battlefield and stores the occupied squares,
 * their damage dots, the glowing units and the flags; the drawing functions then take the battle's
 * state from that copy and not from the battlefield. Bars are queued one by one through
 * sceneview_bar and outlive a copy, so only sceneview_clear empties them. Ground height, nation
 * colours and the bvscene switches are still read live at drawing time.
 */
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/view/batscene.h"
#include "battle/view/sceneview.h"
#include "media/gl/glstate.h"
#include "media/gl/texture.h"
#include "media/sprite/sprdraw.h"
#include "media/text/print.h"
#include "battle/batfont.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/view/bvstate.h"
#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey k_glow = static_cast<ukey>(655);

// One square of the copy: who holds it and its damage dots.
struct sqview {
    int16_t x, y;
    int16_t owner;     // owner of the first unit (not an object), -1 none
    int16_t comowner;  // owner of the first commander, -1 none
    // The square's dots are the run dots[dot0] to dots[dot0 + ndots - 1] of the copy.
    int32_t dot0, ndots;
};

constexpr int MAXSQVIEW = BFMAX * BFMAX;
constexpr int MAXDOTS = 200000;
constexpr int MAXGLOW = 20000;
constexpr int MAXBARS = 20000;

// Occupied squares lie packed in sq, and sqindex leads from a position back to its entry, so the
// two must change together. The large arrays have no initial values: the counts and the two valid
// flags tell how much of them may be read.
struct viewcopy {
    int w = 0, h = 0;
    float ox = -1, oz = -1;
    int nsq = 0;
    sqview sq[MAXSQVIEW];
    int32_t sqindex[BFMAX][BFMAX];  // -1 none
    int ndots = 0;
    damagedot dots[MAXDOTS];
    int flagsvalid = 0;
    int32_t flags[BFMAX][BFMAX];
    int cloudsvalid = 0;
    int32_t cloud[BFMAX][BFMAX];
    int nglow = 0;
    glowrec glow[MAXGLOW];
    int nbars = 0;
    float bars[MAXBARS][4];
};

viewcopy &vc()
{
    // Built on the first call and kept for the whole run. The index has to start at -1, since 0 is
    // the place of a real square.
    static viewcopy *c = [] {
        auto *p = new viewcopy;
        for (auto &row : p->sqindex)
            for (int32_t &i : row) i = -1;
        return p;
    }();
    return *c;
}

int maxcount(int a, int b) { return a > b ? a : b; }

// The dots of one unit under its slot.
int unitdots(int unr, float sx, float sz, damagedot *out, int cap)
{
    const unitrec &u = unit[unr];
    int fat = u.fatigue, poi = u.poison;
    const int maxhp = getmaxhp(unr), hp = u.hp, falsed = u.falsedamage;
    // A rider and its mount show the worse of the two.
    const int other = u.master == -2 ? groupmount(unr) : (u.master >= 0 ? u.master : -1);
    // Rounds up, so the least loss already shows a dot: with 40 hit points, 1 to 8 lost give one
    // fifth and 9 give (45 + 39) / 40 = 2. A whole of zero or less gives none.
    auto fifths = [](int part, int whole) { return whole > 0 ? (part * 5 + whole - 1) / whole : 0; };
    int red = fifths(std::max(0, maxhp - hp), maxhp);
    int purple = fifths(std::max(0, falsed), maxhp);
    // A dead partner adds nothing; otherwise each of the four values is raised to the partner's if
    // that is worse.
    if (other >= 0 && other < MAXUNITS && unit[other].hp > 0) {
        const int omax = getmaxhp(other);
        red = maxcount(red, fifths(std::max(0, omax - unit[other].hp), omax));
        purple = maxcount(purple, fifths(std::max(0, int(unit[other].falsedamage)), omax));
        fat = maxcount(fat, unit[other].fatigue);
        poi = maxcount(poi, unit[other].poison);
    }
    red = std::clamp(red, 0, 5);
    purple = std::clamp(purple, 0, 5);
    // Fatigue rounds down and poison rounds up: 19 fatigue shows nothing and 20 one dot, while 1
    // poison shows one dot and 6 show two. Both stop at five.
    const int blue = std::clamp(fat / 20, 0, 5);
    const int green = std::clamp((poi + 4) / 5, 0, 5);
    // The rows start from the widest of the red, blue and green rows.
    const int widest = maxcount(red, maxcount(blue, green));
    if (red + purple + blue + green == 0) return 0;
    // Centres the widest row on the unit: with three dots the first lies 0.05 left of sx, the
    // second on it and the third 0.05 right.
    const float left = sx - (widest - 1) * 0.025f;
    int n = 0;
    auto row = [&](int count, int colour, int r, int from) {
        for (int i = 0; i < count && n < cap; i++)
            out[n++] = {left + (from + i) * 0.05f, sz + 0.07f + r * 0.05f, colour};
    };
    row(red, 0, 0, 0);
    // Purple goes on in the red row, starting after the last red dot. It is not counted in widest,
    // so it runs out to the right.
    row(purple, 1, 0, red);
    row(blue, 2, 1, 0);
    row(green, 3, 2, 0);
    return n;
}

}  // namespace

int squaredots(int x, int y, damagedot *out, int cap)
{
    if (!onfield(x, y)) return 0;
    int n = 0, k = 0;
    while (k < BFSQUNITS && battlefield.unit[x][y][k] != -1) k++;
    // k counts the dead and the objects too, so a unit's place in the square follows from its slot
    // and not from how many are still alive.
    for (int i = 0; i < k; i++) {
        const int unr = battlefield.unit[x][y][i];
        if (unr < 0 || unit[unr].hp <= 0 || unit[unr].owner == OBJECTNATION) continue;
        // The default 16 is the middle of a square 32 steps wide: -0.5 + 16 / 32 = 0, which is the
        // square's own centre.
        int dx = 16, dy = 16;
        unitplacement(k, i, &dx, &dy);
        const float sx = bforiginx + x - 0.5f + dx / 32.0f, sz = bforiginy + y - 0.5f + dy / 32.0f;
        // Each unit writes behind the dots of the one before and gets only the room left, so out
        // never receives more than cap.
        n += unitdots(unr, sx, sz, out + n, cap - n);
    }
    return n;
}

void sceneview_clear()
{
    viewcopy &c = vc();
    // Only the listed squares can hold an index, so undoing those is enough. It must happen before
    // nsq is zeroed, or old indices would stay behind.
    for (int i = 0; i < c.nsq; i++) c.sqindex[c.sq[i].x][c.sq[i].y] = -1;
    c.nsq = c.ndots = c.nglow = c.nbars = 0;
    c.flagsvalid = c.cloudsvalid = 0;
}

void sceneview_bar(float x, float y, float z, float h)
{
    viewcopy &c = vc();
    // A bar beyond the table's end is dropped.
    if (c.nbars >= MAXBARS) return;
    float *b = c.bars[c.nbars++];
    b[0] = x, b[1] = y, b[2] = z, b[3] = h;
}

void sceneview_copy()
{
    viewcopy &c = vc();
    // Bars queued before this call belong to the new picture, so their count is carried over.
    const int bars = c.nbars;
    for (int i = 0; i < c.nsq; i++) c.sqindex[c.sq[i].x][c.sq[i].y] = -1;
    c.nsq = c.ndots = c.nglow = 0;
    c.nbars = bars;
    c.w = battlefield.width;
    c.h = battlefield.height;
    c.ox = bforiginx;
    c.oz = bforiginy;
    // Dots are gathered only when they are switched on and the square marks are shown as well;
    // otherwise each square keeps ndots at 0.
    const bool dots = bvscene.damagedots && (bvsw.marks || bvsw.markkey);
    for (int y = 0; y < c.h; y++) {
        for (int x = 0; x < c.w; x++) {
            if (battlefield.unit[x][y][0] == -1) continue;
            sqview s = {int16_t(x), int16_t(y), -1, -1, c.ndots, 0};
            for (int k = 0; k < BFSQUNITS; k++) {
                const int unr = battlefield.unit[x][y][k];
                // A square's slots are filled from the front, so the first -1 ends the list.
                if (unr == -1) break;
                if (unr < 0 || unit[unr].hp <= 0) continue;
                const unitrec &u = unit[unr];
                if (s.owner < 0 && u.owner != OBJECTNATION) s.owner = u.owner;
                // Unlike owner, this does not pass over objects: the first living unit with a
                // commander number decides.
                if (s.comowner < 0 && u.cnr >= 0) s.comowner = u.owner;
                if (u.mnr > 0 && u.mnr < monstercap) {
                    const int g = monattr(u.mnr, k_glow);
                    if (g > 0 && c.nglow < MAXGLOW) {
                        const int size = monster[u.mnr].size;
                        float gx = 0, gy = 0, gz = 0;
                        unitpos3d(unr, &gx, &gy, &gz);
                        const bool fixed = g >= 1 && g <= 3;
                        // Kinds 1 to 3 shine at full measure, others at a quarter. A unit of size
                        // 4 gets strength 8 and height 0.6 with kind 2, but 2 and 0.15 with kind
                        // 5.
                        c.glow[c.nglow++] = {gx, gy, gz, 2.0f * size * (fixed ? 1 : 0.25f),
                                             0.15f * size * (fixed ? 1 : 0.25f), g};
                    }
                }
            }
            if (dots) {
                s.ndots = squaredots(x, y, c.dots + c.ndots, MAXDOTS - c.ndots);
                c.ndots += s.ndots;
            }
            if (c.nsq < MAXSQVIEW) {
                c.sqindex[x][y] = c.nsq;
                c.sq[c.nsq++] = s;
            }
        }
    }
    // Every overlay stands on the squares' elevation; the block view also
    // shows the other flags.
    c.flagsvalid = 1;
    // Flags are taken for the whole field, empty squares included, since the outline, the blocks
    // and the clouds may fall on squares without units.
    for (int x = 0; x < c.w; x++)
        for (int y = 0; y < c.h; y++) c.flags[x][y] = getsqflags(x, y);
    // Clouds are copied only while their switch is on; the flag keeps drawcloudsquares from
    // reading an older field's values.
    c.cloudsvalid = bvsw.clouds;
    if (c.cloudsvalid)
        for (int x = 0; x < c.w; x++)
            for (int y = 0; y < c.h; y++) c.cloud[x][y] = battlefield.cloud[x][y];
}

int sceneview_glows(const glowrec **out)
{
    *out = vc().glow;
    // The pointer handed out leads into the shared copy, so the next sceneview_copy or
    // sceneview_clear changes what it shows.
    return vc().nglow;
}

// ---- drawing ----

namespace {

float elevof(int x, int y)
{
    const viewcopy &c = vc();
    // The masked bits serve as the height directly, without a shift.
    if (c.flagsvalid) return static_cast<float>(c.flags[x][y] & SQF_ELEVATION);
    return 0;
}

// Four quads over the square, 0.45 around its centre, on the ground.
void squarequads(int x, int y, float size, float lift)
{
    const viewcopy &c = vc();
    const float cx = c.ox + x, cz = c.oz + y;
    const float e = elevof(x, y) + lift;
    auto pt = [&](float px, float pz) { glVertex3f(px, getheight(px, pz) + e, pz); };
    glBegin(GL_QUADS);
    // Split in four so that the patch bends with the ground at nine points. With size 0.45 it
    // spans 0.9 of a square, leaving a gap of 0.1 to its neighbour.
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) {
            const float x0 = cx - size + i * size, z0 = cz - size + j * size;
            pt(x0, z0);
            pt(x0 + size, z0);
            pt(x0 + size, z0 + size);
            pt(x0, z0 + size);
        }
    glEnd();
}

void teamcolour(int owner, float *rgb)
{
    // Grey stands for an owner outside the nation table.
    rgb[0] = rgb[1] = rgb[2] = 0.5f;
    if (owner < 0 || owner >= MAXNATIONS) return;
    for (int i = 0; i < 3; i++) rgb[i] = std::clamp(nation[owner].colours[i], 0.0f, 1.0f);
}

// The two sides' colours, pushed apart when both are players and alike.
void sidecolours(float left[3], float right[3])
{
    teamcolour(leftplayer, left);
    teamcolour(rightplayer, right);
    if (leftplayer < FIRSTPLAYABLE) return;
    float d[3], s = 0;
    for (int i = 0; i < 3; i++) d[i] = right[i] - left[i], s += std::fabs(d[i]);
    // Equal colours give no difference to work with, so 0.05 a channel is assumed: t becomes 0.2 /
    // 0.15, about 1.33, and left rises by 0.067 while right falls by as much.
    if (s == 0) {
        s = 0.15f;
        d[0] = d[1] = d[2] = 0.05f;
    }
    if (rightplayer < FIRSTPLAYABLE) return;
    const float t = s >= 0.49f ? 0 : 0.2f / std::max(s, 0.05f);
    for (int i = 0; i < 3; i++) {
        left[i] = std::clamp(left[i] + t * d[i], 0.0f, 1.0f);
        right[i] = std::clamp(right[i] - t * d[i], 0.0f, 1.0f);
    }
}

// Indexed by the role number in the square's flags; drawblocks skips role 0 and writes "other"
// above 10.
constexpr const char *rolelabels[] = {"",       "assassin", "target", "second", "third",  "guard",
                                      "bdygrd", "common",   "actor7", "actor8", "actor9"};

// Colours square (x, y), with the damage dots of its units when they are on.
void drawsquare(int x, int y, float r, float g, float b, float a)
{
    const viewcopy &c = vc();
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    setrendermode(0, 22);
    glColor4f(r, g, b, a);
    squarequads(x, y, 0.45f, 0.04f);
    const int i = c.sqindex[x][y];
    // The GL colour outlives the call, so it is set back to white on both ways out.
    if (!bvscene.damagedots || i < 0 || c.sq[i].ndots == 0) {
        glColor4f(1, 1, 1, 1);
        return;
    }
    // In the order of the colour numbers given by unitdots: red, purple, blue, green.
    static constexpr float dotcol[4][4] = {
        {0.85f, 0.15f, 0.15f, 0.9f}, {0.85f, 0.55f, 0.85f, 0.9f}, {0.15f, 0.15f, 0.95f, 0.9f}, {0.15f, 0.85f, 0.15f, 0.9f}};
    for (int k = 0; k < c.sq[i].ndots; k++) {
        const damagedot &d = c.dots[c.sq[i].dot0 + k];
        const float *col = dotcol[d.colour & 3];
        glColor4f(col[0], col[1], col[2], col[3]);
        // Dots float 0.05 above the square's level, a little over the 0.04 of the coloured patch,
        // so the two do not share a plane.
        d3dgs(0, 62, 4, d.x, getheight(d.x, d.z) + elevof(x, y) + 0.05f, d.z, 0.05f, 0.05f);
    }
    glColor4f(1, 1, 1, 1);
}

// 1 squares with any unit by its owner; 2 squares with a commander.
void drawteamsquares(int mode)
{
    const viewcopy &c = vc();
    float left[3], right[3];
    sidecolours(left, right);
    const bool pale = leftplayer >= FIRSTPLAYABLE && left[0] >= 0.85f && left[1] >= 0.85f && left[2] >= 0.85f;
    for (int i = 0; i < c.nsq; i++) {
        const sqview &s = c.sq[i];
        const int owner = mode == 2 ? s.comowner : s.owner;
        if (owner < 0) continue;
        float col[3];
        if (owner == leftplayer)
            std::copy(left, left + 3, col);
        else if (owner == rightplayer)
            std::copy(right, right + 3, col);
        else
            teamcolour(owner, col);
        // Beside a nearly white left side, owners below FIRSTPLAYABLE are darkened to half, so
        // their squares are not taken for that side's.
        if (pale && owner < FIRSTPLAYABLE)
            for (float &v : col) v *= 0.5f;
        drawsquare(s.x, s.y, col[0], col[1], col[2], 0.5f);
    }
}

// The field keeps no running square timers, so the developer's squares
// show nothing beyond the unit bars.
void debugsquares()
{
    const viewcopy &c = vc();
    if (!bvscene.debugunits) return;
    setrendermode(0, 22);
    glColor4f(1, 1, 0, 0.8f);
    glBegin(GL_QUADS);
    // Each bar is an upright quad 0.1 wide, standing on its y and as tall as its fourth value.
    for (int i = 0; i < c.nbars; i++) {
        const float *b = c.bars[i];
        glVertex3f(b[0] - 0.05f, b[1], b[2]);
        glVertex3f(b[0] + 0.05f, b[1], b[2]);
        glVertex3f(b[0] + 0.05f, b[1] + b[3], b[2]);
        glVertex3f(b[0] - 0.05f, b[1] + b[3], b[2]);
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
}

}  // namespace

// The square under the mouse.
void drawsquareoutline()
{
    const viewcopy &c = vc();
    const int x = bvscene.hoverx, y = bvscene.hovery;
    // Covers both the -1 that means no square and a position outside the copied field.
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    setrendermode(0, 22);
    glColor4f(1, 1, 1, 0.36f);
    const float cx = c.ox + x, cz = c.oz + y, e = elevof(x, y) + 0.04f;
    auto pt = [&](float px, float pz) { glVertex3f(px, getheight(px, pz) + e, pz); };
    glBegin(GL_LINE_LOOP);
    pt(cx - 0.45f, cz - 0.45f);
    pt(cx + 0.45f, cz - 0.45f);
    pt(cx + 0.45f, cz + 0.45f);
    pt(cx - 0.45f, cz + 0.45f);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

// The square flags: elevation, blocked and escape squares, and the scene
// roles by name.
void drawblocks()
{
    const viewcopy &c = vc();
    if (!c.flagsvalid) return;
    setrendermode(0, 22);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            const int32_t f = c.flags[x][y];
            // The flags do not exclude each other: a square with several is painted once for each,
            // in this order.
            if (f & SQF_ELEVATION) glColor4f(0.9f, 0.2f, 0.9f, 0.75f), squarequads(x, y, 0.45f, 0.04f);
            if (f & SQF_BLOCKED) glColor4f(0.9f, 0.2f, 0.2f, 0.75f), squarequads(x, y, 0.45f, 0.04f);
            if (f & SQF_ESCAPE) glColor4f(0.2f, 0.9f, 0.2f, 0.5f), squarequads(x, y, 0.45f, 0.04f);
        }
    if (!batfontpath[0]) return;
    // Labels wait for a second pass, so that no square is painted after them.
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            const int role = (c.flags[x][y] & SQF_ROLE) >> SQF_ROLESHIFT;
            if (role == 0) continue;
            const char *label = role <= 10 ? rolelabels[role] : "other";
            const float cx = c.ox + x, cz = c.oz + y;
            printtext3d(batfontpath, cx, getheight(cx, cz) + elevof(x, y) + 0.1f, cz, 0.3f, 0, 1, 1, 1, 1, label);
        }
    glColor4f(1, 1, 1, 1);
}

void drawsquaremarks(int kind)
{
    drawteamsquares(kind);
    debugsquares();
}

// Squares under a cloud, grey by the cloud's strength.
void drawcloudsquares()
{
    const viewcopy &c = vc();
    if (!c.cloudsvalid) return;
    setrendermode(0, 22);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            const int32_t w = c.cloud[x][y];
            if (w == 0) continue;
            int strongest = 0;
            // The word packs ten strengths of three bits each. For 42 the first field is 2 and the
            // second 5, so 5 wins and the alpha is 0.5; the most possible is 7, or 0.7.
            for (int k = 0; k < 10; k++) strongest = std::max(strongest, (w >> (3 * k)) & 7);
            glColor4f(0.7f, 0.7f, 0.7f, 0.1f * strongest);
            squarequads(x, y, 0.45f, 0.04f);
        }
    glColor4f(1, 1, 1, 1);
}
