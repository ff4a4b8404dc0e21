/*
 * Lays out the army set-up pictures as gui areas, most of them clickable through a code made of a
 * base plus an index. The squad row sizes each unit with unitpicsize, overlays drawunitmarks and
 * ends in the morale label, reading zoom, selection and hover from pks. Both placement callbacks
 * go through drawplacement, which gets squad rectangles from placementsquad and scales deployment
 * positions to the picture. drawunitmarks and drawpathicons return the width they used, so a
 * caller can continue the row behind them.
 */
#include "screens/armysetup/armydraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "gui/input/events.h"
#include "orders/batorders.h"
#include "runtime/exit.h"
#include "screens/armysetup/armysetup.h"
#include "screens/armysetup/bsel.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/tables/monster.h"
#include "world/units/batroster.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

namespace {

constexpr int C_UNIT = 200000000;
constexpr int C_MORALE = 70000000;
// The script code is base + commander * 10 + entry, so an entry number of 10 or more would run
// into the next commander's codes.
constexpr int C_SCRIPT = 90000000;
constexpr int C_COMLINE = 700000;
constexpr int FILE_MONSTERS = 33;
constexpr int FILE_MARKS = 10;   // the unit statistics box's condition marks
constexpr int FILE_ICONS = 27;   // the path marks
constexpr int MARK_DISEASE = 277, MARK_WOUND = 0;
constexpr int MARK_SHIELD = 278, MARK_BROKENSHIELD = 279, MARK_ARMOUR = 280, MARK_BROKENARMOUR = 281;
constexpr int MARK_CURSE = 282, MARK_SCARS = 283;
constexpr int ICON_PATH = 98;    // + path
constexpr ukey drawsizekey = static_cast<ukey>(371);
constexpr ukey scarsouls = static_cast<ukey>(1092);
// The field is 27 cells wide with its centre at 13.5; deployment positions are offsets from that
// centre.
constexpr int CELLS = 27;

bool hascom(int cnr)
{
    // Checks both the commander number and the unit number he holds, because callers index com and
    // then unit with them.
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
}

int unitsprite(int unr)
{
    const int shape = getshapeform(unr);
    return shape >= 0 && shape < monstercap ? monster[shape].spr : -1;
}

// Whether a unit of the squad may be picked now: nothing is selected, or
// the selection is of this squad.
bool pickable(int key)
{
    return pks.selcount < 0 || pks.selsquad == -2 || pks.selsquad == key;
}

// A commander of the army the screen (or picture) shows.
bool inarmy(int c, int lnr, int dest, int nation)
{
    // Must come first, as the next line indexes unit with com[c].unr.
    if (!hascom(c)) return false;
    const unitrec &u = unit[com[c].unr];
    if (u.hp <= 0 || u.owner != nation || u.master >= 0) return false;
    return pknfilter(c, lnr, dest, 0, pks.tele) != 0;
}

// The size points the little field draws a squad by: Skirmish counts twice.
void placementsquad(int c, int s, float cell, float *rw, float *rh)
{
    const comrec &m = com[c];
    int pts = squadsizesum(m.squad[s]);
    // A bodyguard squad's rectangle also has room for the commander and his mount.
    if (m.batorder[s] == bo_guardcom) pts += getmountedsize(m.unr);
    switch (m.squadflag[s]) {
    // A squad of 12 points is 2 cells wide in line, 4 in sparse line and 1 in double line, each
    // one cell deep.
    case fm_line: *rw = pts * cell / 6; *rh = cell; break;
    case fm_sparseline: *rw = pts * cell / 3; *rh = cell; break;
    case fm_doubleline: *rw = pts * cell / 12; *rh = cell; break;
    default: {
        // The box is the smallest square of j cells a side with 6 * j * j at least p + 5. For 10
        // points that is 15, so j is 2; in skirmish p is 20, which asks for 25, so j is 3.
        const int p = m.squadflag[s] == fm_skirmish ? 2 * pts : pts;
        int j = 1;
        while (j * j * 6 < p + 5) j++;
        *rw = *rh = j * cell;
        break;
    }
    }
}

}  // namespace

// Touching the clip edge counts as inside: with clipy 100, a row from 80 to 100 is still drawn.
int outsideclip(float y, float h) { return y + h < clipy || y > clipy + cliph ? 1 : 0; }

float unitpicsize(int unr, float base)
{
    const int mnr = unit[unr].mnr;
    // A drawing size of 100 halves the base and -50 doubles it. Values of -100 or less would make
    // the divisor zero or negative, so they leave the base as it is, as does a monster number
    // outside the table.
    const int d = mnr >= 0 && mnr < monstercap ? monattr(mnr, drawsizekey) : 0;
    // Large creatures are drawn larger in their own sprites: the row keeps
    // every unit near one height.
    return d == 0 || d <= -100 ? base : base * 100.0f / (d + 100);
}

void drawsquadtoken(int squad, float x, float y, float w, float h, int state, int code)
{
    if (state == 1) colorarea(0, x, y, w, h, 0.35f, 0.55f, 0.25f, 0.85f);
    else colorarea(0, x, y, w, h, 0.12f, 0.12f, 0.14f, 0.75f);
    int t1 = -1, n1 = 0, t2 = -1, n2 = 0, t3 = -1, n3 = 0;
    // Of the types sqc fills in, just t1 is used, for the pictures. If it is no valid monster
    // number, the card stays a bare background.
    const int n = sqc(-1, 1, squad, &t1, &n1, &t2, &n2, &t3, &n3);
    if (t1 < 0 || t1 >= monstercap) return;
    const float ts = std::max(8.0f, h * 0.12f);
    textbutton(0, x + 2, y + h - ts - 1, ts, 1, 1, 1, 1, "%d units", n);
    // A squad without a commander or slot simply gets no order line.
    const int c = squad2com(squad);
    const int s = c >= 0 ? comsquadslot(c, squad) : -1;
    if (s >= 0) {
        char buf[200];
        batordertext(com[c].batorder[s], com[c].battarget[s], buf, sizeof buf);
        textbutton(0, x + 2, y + 1, ts * 0.9f, 0.9f, 0.9f, 1, 1, "%s", cuttextsize(buf, w - 4, ts * 0.9f));
    }
    // The same scaling as unitpicsize, repeated here because the card knows a monster type and not
    // a unit.
    const int d = monattr(t1, drawsizekey);
    const float ps = std::min(w * 0.4f, h * 0.6f) * (d > -100 && d != 0 ? 100.0f / (d + 100) : 1.0f);
    for (float at : {0.3f, 0.5f, 0.7f}) spritebuttonmid(code, FILE_MONSTERS, monster[t1].spr, 4, x + w * at, y + h * 0.5f, ps, ps);
    if (state == 2) colorarea(0, x, y, w, h, 1, 1, 1, 0.2f);
}

float drawunitmarks(int unr, float x, float y, float size)
{
    if (!input.keystate[key_tab] || unr < 0 || unr >= MAXUNITS) return 0;
    // The rider and his mount wear their wounds together.
    int afflictions = 0;
    uint64_t words = 0;
    const unitrec &r = unit[unr];
    auto add = [&](int u) {
        afflictions += nbrafflictions(u);
        words |= getunitflags3(u);
    };
    add(unr);
    // The mount list is read only for a unit whose master is -2, and it ends at the first slot
    // without a valid unit number.
    if (r.master == -2)
        for (int k = 0; k < MOUNTSLOTS && r.mount[k] >= 0 && r.mount[k] < MAXUNITS; k++) add(r.mount[k]);
    float at = x;
    // The help text is attached right after the mark's own area is added, so no other area may
    // come between the two calls.
    auto mark = [&](int nr, const char *tip) {
        const int s = spritebutton(0, FILE_MARKS, nr, 4, at, y, size, size);
        if (s >= 0 && tip) areatooltip(tip);
        at += size;
    };
    char tip[500];
    afflictiontext(unr, tip, sizeof tip);
    // One mark is drawn per affliction, at most 20, and all share one help text. Three afflictions
    // with flag bit 0 set give one disease mark and two wound marks.
    for (int i = 0; i < afflictions && i < 20; i++) mark(i == 0 && (words & 1) ? MARK_DISEASE : MARK_WOUND, tip);
    // Broken takes precedence over damaged, so shield and armour show one mark each at most.
    if (words & ufbit(48)) mark(MARK_BROKENSHIELD, "Broken shield");
    else if (words & ufbit(47)) mark(MARK_SHIELD, "Damaged shield");
    if (words & ufbit(44)) mark(MARK_BROKENARMOUR, "Broken armor");
    else if (words & ufbit(43)) mark(MARK_ARMOUR, "Damaged armor");
    if (words & ufbit(1)) mark(MARK_CURSE, "Cursed");
    // Scar souls are read from the unit itself, not added up with its mounts. The number is capped
    // at 999 and given the room of one mark.
    const int64_t scars = getunitfx(unr, scarsouls);
    if (scars >= 1) {
        mark(MARK_SCARS, nullptr);
        textbutton(0, at, y, size, 1, 1, 1, 1, "%d", static_cast<int>(std::min<int64_t>(scars, 999)));
        at += size;
    }
    return at - x;
}

void drawsquadcb(float x, float y, float w, float h, int value)
{
    // Value 35 is commander 2, slot 3. The commander is checked before the clip test, so a bad
    // value ends the program even for a row scrolled out of sight.
    const int cnr = value / 16, slot = value % 16;
    fatalif(cnr < 0 || cnr >= MAXCOMS, "drawsquadcb: bad cnr");
    if (outsideclip(y, h)) return;
    if (!hascom(cnr) || slot < 0 || slot >= COMSQUADS) return;
    const comrec &c = com[cnr];
    const int key = c.squad[slot];
    if (key < 0) return;
    const bool open = pickable(key);
    // Leaves 4 units of the zoomed row height as a margin: at zoom 1 a row 39 high gives pictures
    // of 35.
    const float base = 35 * std::max(0.4f, pks.zoom) * h / (35 * std::max(0.4f, pks.zoom) + 4);
    // The morale label keeps its room at the right end.
    const float ts = std::min(15.0f, h * 0.6f);
    const float labelw = textwidth(ts, "+00 morale") + 6;
    float at = x;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) {
        const unitrec &r = unit[u];
        // Filters the walk again: the dead and units with a master get no picture of their own.
        if (r.squad != key || r.hp <= 0 || r.master >= 0) continue;
        const bool on = unitselindex(u) >= 0;
        float s = unitpicsize(u, base);
        if (on) s *= 1.15f;
        // Units that would run into the label's room are left out of the row.
        if (at + s > x + w - labelw) break;
        const int spr = unitsprite(u);
        if (on) colorarea(0, at, y, s, h, 0.9f, 0.9f, 0.4f, 0.35f);
        if (spr >= 0) {
            const float l = open ? 1.0f : 0.55f;
            spritebuttonmidcol(C_UNIT + u, FILE_MONSTERS, spr, 4, at + s / 2, y + h / 2, s, s, l, l, l, 1);
        } else {
            // A unit without a sprite keeps its click area, so it can still be picked.
            clickarea(C_UNIT + u, at, y, s, h);
        }
        // The width is ignored because the marks lie over the picture instead of moving the row
        // on.
        drawunitmarks(u, at, y, std::max(5.0f, s * 0.35f));
        // Advancing by 0.8 of the size lets neighbouring pictures overlap by a fifth.
        at += s * 0.8f;
    }
    // The label follows the last picture closely in a short row and stops at its reserved room in
    // a full one.
    at = std::min(at + 4, x + w - labelw);
    if (c.batorder[slot] == bo_guardcom) {
        const int a = textbutton(C_MORALE + key, at, y + (h - ts) / 2, ts, 1, 1, 1, 1, "bodyguards");
        if (a >= 0)
            areatooltip("A bodyguard squad is not affected by squad morale bonuses, nor does it affect the morale "
                        "bonus of other squads.");
        return;
    }
    const int m = squadmorale(key);
    // Positive values need their plus sign written out, while %d prints the minus itself.
    const int a = m == 0  ? textbutton(C_MORALE + key, at, y + (h - ts) / 2, ts, 1, 1, 1, 1, "+0 morale")
                  : m > 0 ? textbutton(C_MORALE + key, at, y + (h - ts) / 2, ts, 1, 1, 1, 1, "+%d morale", m)
                          : textbutton(C_MORALE + key, at, y + (h - ts) / 2, ts, 1, 1, 1, 1, "%d morale", m);
    // The reasons are worked out only for the label under the pointer.
    if (a >= 0 && pks.hovered == C_MORALE + key) {
        char why[300];
        squadmoraletext(key, why, sizeof why);
        areatooltipf("Squad Morale Bonus: %s", why);
    }
}

void drawcomorders(int cnr, float x, float y, float w, float h)
{
    if (!hascom(cnr)) return;
    const comrec &c = com[cnr];
    const float ts = std::min(15.0f, h);
    float at = x;
    const float end = x + w;
    char buf[200];
    int n = 0;
    while (n < SCRIPTLEN && c.squadval[n] != bs_empty) n++;
    for (int k = 0; k < n && at < end; k++) {
        const int r = batscripttext(cnr, k, buf, sizeof buf);
        // Result 1 gives white text, 0 a reddish one and anything else grey.
        const float g = r == 1 ? 1.0f : 0.5f;
        const char *shown = cuttextsize(buf, end - at, ts);
        textbutton(C_SCRIPT + cnr * 10 + k, at, y, ts, r == 0 ? 1.0f : g, g, g, 1, "%s", shown);
        at += textwidth(ts, shown);
    }
    batordertext(c.comorder, c.comtarget, buf, sizeof buf);
    if (at < end) {
        // The prompt appears only when there is neither order text nor script; a script with an
        // empty order text leaves this blank.
        const char *shown = cuttextsize(buf[0] || n > 0 ? buf : "<set battle orders>", end - at, ts);
        const float tw = textwidth(ts, shown);
        textbutton(C_COMLINE + cnr, at, y, ts, 1, 1, 1, 1, "%s", shown);
        // An empty order still answers the click, over a small strip.
        if (tw < 8) clickarea(C_COMLINE + cnr, at, y, 8, ts);
        // Moves on by at least the 8 of the click strip, so the gems mark does not cover it.
        at += std::max(tw, 8.0f);
    }
    if (conservativegems(cnr) && at + ts <= end) {
        colorarea(0, at + ts * 0.25f, y + ts * 0.25f, ts * 0.5f, ts * 0.5f, 0.5f, 0.9f, 1, 1);
        clickarea(C_COMLINE + cnr, at, y, ts, ts);
        areatooltip("Conservative usage of magic gems");
    }
}

void drawplacement(int code, float x, float y, float w, float h, int lnr, int dest, int nation, int hcom, int hsquad,
                   int grid)
{
    const float cell = w / CELLS;
    const float mid = CELLS / 2.0f;
    const float top = y + h;
    colorarea(0, x, y, w, h, 0.15f, 0.25f, 0.1f, 1);
    if (grid)
        for (int g = -10; g <= 10; g += 5) colorarea(0, x + (mid + g) * cell, y, 1, h, 0.3f, 0.4f, 0.2f, 1);
    // Highlighted rectangles are collected here and framed after the loops, so that squads added
    // later do not cover their outlines. Past six, a rectangle gets no frame.
    struct outline {
        float x, y, w, h;
    } lit[6];
    int nlit = 0;
    auto rect = [&](float cx, float cy, float rw, float rh, float r, float g, float b, float a, bool on) {
        rw = std::max(rw, 1.0f);
        rh = std::max(rh, 1.0f);
        // Positions count from the field's centre, with cy growing downwards from the top. At a
        // cell of 10, position (5, 0) is centred 185 right of x and 135 below the top.
        const float rx = x + (mid + cx) * cell - rw / 2, ry = top - (mid + cy) * cell - rh / 2;
        colorarea(0, rx, ry, rw, rh, r, g, b, a);
        if (on && nlit < 6) lit[nlit++] = {rx, ry, rw, rh};
    };
    auto one = [&](int c) {
        const comrec &m = com[c];
        // Empty slots are skipped before the comparison with hsquad, so passing -1 highlights no
        // squad.
        for (int s = 0; s < COMSQUADS; s++) {
            if (m.squad[s] < 0) continue;
            float rw = 1, rh = 1, r = 1, g = 1, b = 1, a = 1;
            placementsquad(c, s, cell, &rw, &rh);
            squadordercolor(c, s, &r, &g, &b, &a);
            rect(m.squadx[s], m.squady[s], rw, rh, r, g, b, a, m.squad[s] == hsquad);
        }
        float r = 1, g = 1, b = 1, a = 1;
        comordercolor(c, &r, &g, &b, &a);
        // 1350 is 27 cells of 50, so a mounted size of 0 gives a square one cell wide and 10 gives
        // two cells.
        const float side = (getmountedsize(m.unr) * 5 + 50) / 1350.0f * w;
        rect(m.comx, m.comy, side, side, r, g, b, a, c == hcom);
    };
    // The Army Setup screen has its army listed already.
    if (nation == pks.nation && lnr == pks.lnr && dest == pks.dest) {
        for (int i = 0; i < pks.ncoms; i++) one(pks.coms[i]);
    } else {
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
            if (inarmy(c, lnr, dest, nation)) one(c);
    }
    for (int i = 0; i < nlit; i++) framearea(lit[i].x, lit[i].y, lit[i].w, lit[i].h, 1, 1, 1, 1, 1);
    if (code > 0) clickarea(code, x, y, w, h);
}

void drawsquadplacementcb(float x, float y, float w, float h, int value)
{
    // Only a squad that has a commander and a slot is shown.
    const int c = squad2com(value);
    if (c < 0 || comsquadslot(c, value) < 0) return;
    drawplacement(0, x, y, w, h, pks.lnr, pks.dest, pks.nation, -1, value, 1);
}

void drawcomplacementcb(float x, float y, float w, float h, int value)
{
    drawplacement(0, x, y, w, h, pks.lnr, pks.dest, pks.nation, value, -1, 1);
}

float drawpathicons(int cnr, float x, float y, float size)
{
    if (!hascom(cnr)) return 0;
    float at = x;
    // Paths without a level take no room and each path stops at 20 marks: levels 2, 0 and 1 give
    // three marks in a row.
    for (int p = 0; p < NPATHS; p++)
        for (int l = 0; l < gm(cnr, p) && l < 20; l++) {
            spritebutton(0, FILE_ICONS, ICON_PATH + p, 4, at, y, size, size);
            at += size;
        }
    return at - x;
}
