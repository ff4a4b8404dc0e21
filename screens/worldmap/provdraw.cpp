/*
 * Draws one province as gui areas and particles: flag, fort, armies, icons, name and magic
 * effects, or the editor's marks. drawprov is the way in: it finds the screen point, drops
 * provinces out of sight, gathers what the viewer may know into one context record and runs the
 * game or the editor view for each wrap copy. The views test that record's knowledge bits and the
 * map filters as they go, so a new picture needs such tests too. Armies pass through dnab, which
 * turns a head count and the two commonest unit types into rows of figures.
 */
#include "screens/worldmap/provdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/particles/particle.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/orders/infolevel.h"
#include "world/provinces/fort.h"
#include "world/provinces/income.h"
#include "world/provinces/landname.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

// Filled by the screens before they draw and read here; pickprovince, for one, sets the reachable
// marks and clears them when it ends.
provdrawinput provinput;

namespace {

// The map's screen runs y downwards; the gui areas' upwards.
float up(float y) { return mapv.sh - y; }

bool tb(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }

const char *shownname(int lnr, uint32_t k) { return (k & il_secondname) ? land[lnr].name2 : land[lnr].name; }

bool validnation(int n) { return n >= 0 && n < MAXNATIONS; }

const char *nationname(int n) { return validnation(n) ? nation[n].name : "?"; }

// What drawprov works out once per province and frame.
struct provctx {
    int viewer, lnr, selected;
    // The bits of infolevel for this viewer and province; they decide what may be shown at all,
    // while filters holds what the player wishes to see.
    uint32_t k;
    int filters;
    bool visible, box, disguised, besieged, reachable;
    // Signed dominion strength: its size is the number of candles, its sign picks their sprite. 0
    // when the viewer does not know the scales.
    int dom;
    // r follows the zoom exactly and sets distances; u is the size of pictures and shrinks more
    // slowly, so that they stay readable.
    float r, u;
};

void tip(int slot, const char *text)
{
    // The slot is tested but not handed on, so this must come directly after the area the text
    // belongs to. A negative slot means there is no area to label.
    if (slot >= 0 && settings.mappopups) areatooltip(text);
}

// A flag of sheet 8, drawn plain plus glow, pulsing, or plain.
void flag(const provctx &c, int sprite, float x, float y, float size, bool always)
{
    // An area's y is its lower edge, so its height is taken off to put the top edge at y.
    const float yu = up(y) - size;
    if (c.reachable && !c.selected) {
        spritebutton(0, 8, sprite, 4, x, yu, size, size);
        spritebuttoncol(0, 8, sprite, 24, x, yu, size, size, 1, 1, 1, 0.5f);
    } else if (c.selected) {
        // A province neither reachable nor selected gets its flag just when always is set; that is
        // how one whose owner is unseen shows a flag in a choice and otherwise none.
        spritebuttonpulse(0, 8, sprite, 4, x, yu, size, size, 1);
    } else if (always) {
        spritebutton(0, 8, sprite, 4, x, yu, size, size);
    }
}

void incomebox(const provctx &c, float x0, float y0)
{
    const int l = c.lnr, v = c.viewer;
    int res = 0, rec = 0, inc = 0, darkres = 0, darkrec = 0;
    if (c.k & il_income) {
        const int resources = land[l].fortowner == v ? gr(l, v) : gbr(l, v);
        // One symbol stands for 40 resources, rounded to the nearest: 100 gives 120 / 40 = 3.
        // Recruitment rounds likewise by 50, while income is cut down, so 79 shows one symbol.
        // Each row ends at 10.
        res = std::min((resources + 20) / 40, 10);
        rec = std::min((grp(l) + 25) / 50, 10);
        inc = std::min(gbi(l) / 40, 10);
        if (sameteam(v, land[l].fortowner)) {
            // The amounts the province can still give this turn; the world
            // keeps no record of what its recruiting already took, so none
            // is taken off.
            darkres = std::max(0, (rq(l) + 20) / 40);
            darkrec = std::max(0, (queuerecpoints(l) + 25) / 50);
        }
    }
    if (!inc && !res && !c.dom) return;
    const float a = 1.3f * c.u, s = 0.075f * a;
    const float bx = x0 - 1.2f * a, by = y0 + 0.05f * c.r;
    colorarea(0, bx, up(by), 0.87f * a, 1.05f * a, 0, 0, 0, 0.3f);
    framearea(bx, up(by), 0.87f * a, 1.05f * a, 0.02f * a, 0.6f, 0.6f, 0.6f, 0.6f);
    const float base = y0 + 0.15f * c.r;
    if (c.k & il_known) {
        const char *n = shownname(l, c.k);
        // The shadow goes first, shifted by a hundredth of the box size, so that the name made
        // after it lies on top.
        textbutton(0, x0 - 1.18f * a + 0.01f * a, up(base + a) + 0.01f * a, 0.2f * a, mapv.labelshadow[0],
                   mapv.labelshadow[1], mapv.labelshadow[2], mapv.labelshadow[3], "%s", n);
        textbutton(0, x0 - 1.18f * a, up(base + a), 0.2f * a, maptextcol[0], maptextcol[1], maptextcol[2], 1, "%s", n);
    }
    int shown = 0;
    // Slots are read from the last to the first and just the sites this nation has found are
    // shown, five at most. shown also gives the place in the row, so skipped slots leave no holes.
    // The nation number is checked before it indexes siteknown.
    for (int slot = LANDSITES - 1; slot >= 0 && shown < 5; slot--) {
        const int st = land[l].sites[slot];
        if (st <= 0 || st >= MAXSITES || !validnation(v) || !land[l].siteknown[v][slot]) continue;
        const int sl = spritebutton(0, 36, sitesprite(st), 4, x0 - 1.18f * a + 0.17f * a * shown,
                                    up(base + 0.8f * a) - 0.15f * a, 0.15f * a, 0.15f * a);
        tip(sl, site[st].name);
        shown++;
    }
    for (int i = 0; i < std::abs(c.dom); i++)
        spritebuttonmid(0, 27, c.dom > 0 ? 194 : 191, 4, x0 - 1.1f * a + i * s, up(base + 0.65f * a), 0.4f * a,
                        0.4f * a);
    for (int i = 0; i < inc; i++)
        spritebuttonmid(0, 27, 224, 4, x0 - 1.1f * a + i * s, up(base + 0.4f * a), 0.2f * a, 0.2f * a);
    for (int i = 0; i < res; i++) {
        // The first darkres symbols of the row are the dark ones: res 5 and darkres 2 give two
        // dark and three plain. The recruitment row works the same way with darkrec.
        if (i < darkres)
            spritebuttonmidcol(0, 27, 138, 14, x0 - 1.1f * a + i * s, up(base + 0.2f * a), 0.2f * a, 0.2f * a, 0.3f,
                               0.3f, 0.3f, 1);
        else
            spritebuttonmid(0, 27, 138, 4, x0 - 1.1f * a + i * s, up(base + 0.2f * a), 0.2f * a, 0.2f * a);
    }
    for (int i = 0; i < rec; i++) {
        if (i < darkrec)
            spritebuttonmidcol(0, 27, 162, 14, x0 - 1.1f * a + i * s, up(base), 0.2f * a, 0.2f * a, 0.3f, 0.3f, 0.3f, 1);
        else
            spritebuttonmid(0, 27, 162, 4, x0 - 1.1f * a + i * s, up(base), 0.2f * a, 0.2f * a);
    }
}

// Gateway icons at the province's gate point: the destinations the viewer
// knows, clickable, or one grey icon for an unknown way.
void gateways(const provctx &c, float dx, float dy)
{
    const int l = c.lnr;
    int d1 = -1, d2 = -1;
    const int n = gatenbrs(l, &d1, &d2);
    if (n < 1) return;
    float gx, gy;
    L2S(-l, &gx, &gy);
    // The gate point comes from L2S without a wrap offset, so the shift of this copy is added
    // here.
    gx += dx, gy += dy;
    const float s = 0.8f * c.u;
    // Centres the icons on the gate point. Two icons of 0.8 u start at gx - 0.8 u and end at gx +
    // 0.8 u; a single one starts at gx - 0.4 u.
    float x = gx - (std::min(n, 2) - 1) * 0.4f * c.u - s / 2;
    char t[200];
    if (gatevisible(c.viewer, l)) {
        for (int i = 0; i < 2; i++) {
            const int d = i == 0 ? d1 : d2;
            if (d < 1) break;
            const int p = land2plane(d);
            const int under = p >= 0 && (plane[p].pflags & pf_underground);
            // The id tells the province and which of its two ways was clicked; pickprovince takes
            // 10000 off to get the province back. The grey icon below has id 0 because its
            // destination must not be given away.
            const int sl = spritebutton(l + (i == 0 ? 10000 : 20000), 28, under ? 73 : 47, 4, x, up(gy) - s, s, s);
            std::snprintf(t, sizeof t, "Gateway to %s", landname(d, c.viewer, 1));
            tip(sl, t);
            x += s;
        }
    } else {
        const int sl = spritebuttoncol(0, 28, 47, 4, x, up(gy) - s, s, s, 0.5f, 0.5f, 0.5f, 0.5f);
        tip(sl, "Gateway to another plane (unknown destination)");
    }
}

// Declared ahead because gameview calls it; the body stands in the second unnamed namespace, which
// is the same one within a source file.
void effects(const provctx &c, float x0, float y0);

void gameview(const provctx &c, float x0, float y0, float dx, float dy)
{
    const int l = c.lnr, v = c.viewer;
    const landrec &L = land[l];
    const float u = c.u, r = c.r;
    if (c.box && c.visible) incomebox(c, x0, y0);
    float shift = 0;
    const int vp = L.lval3 & 7;
    if (c.visible && (c.k & il_known) && (c.filters & mf_events) && vp) {
        int spr = 249;
        const char *t = "Victory Point";
        // With victory 6 the province shows a throne instead. The claimed sprite needs both a
        // claim and a site of rarity 10 or more that this viewer has found here; to others the
        // throne looks unclaimed, so the claim is not betrayed.
        if (gameinfo.victory == 6) {
            bool claimedseen = false;
            if (L.claimed > 0 && validnation(v))
                for (int s = 0; s < LANDSITES; s++) {
                    const int st = L.sites[s];
                    if (st > 0 && st < MAXSITES && L.siteknown[v][s] && site[st].rarity >= 10) claimedseen = true;
                }
            spr = claimedseen ? 301 : 300;
            t = "Throne of Ascension";
        }
        tip(spritebuttontop(0, 27, spr, 4, x0 + 0.7f * u, up(y0 + 0.04f * u), 0.8f * u, 0.8f * u), t);
        // Moves the temple and laboratory to the right, clear of the victory icon.
        shift = 0.5f * u;
    }
    if (c.visible && (c.k & il_known) && (c.filters & mf_events) && tb(l, tb_gateway)) gateways(c, dx, dy);
    if (c.visible && (c.k & il_sees) && (c.filters & mf_sites) && !c.disguised && (L.temple > 0 || L.lab > 0)) {
        const float h = 0.45f * u;
        float x = x0 + 0.45f * u + shift;
        const float y = y0 + 0.1f * u - 0.1f * h;
        if (L.temple > 0) {
            // The backing is 1.1 times the icon and starts 0.05 h before it, which leaves an equal
            // rim of 0.05 h on each side.
            tip(spritebutton(0, 28, 59, 4, x - 0.05f * h, up(y - 0.05f * h) - 1.1f * h, 1.1f * h, 1.1f * h), "Temple");
            int t = nationdefattr(L.fortowner, static_cast<nkey>(138));
            if (t < 1) t = 0;
            spritebutton(0, 5, t, 4, x, up(y) - h, h, h);
            // Advances just when a temple was drawn, so a lone laboratory takes the first place.
            x += 1.15f * h;
        }
        if (L.lab > 0 && (c.k & il_sites)) {
            tip(spritebutton(0, 28, 59, 4, x - 0.05f * h, up(y - 0.05f * h) - 1.1f * h, 1.1f * h, 1.1f * h),
                "Laboratory");
            spritebutton(0, 27, 97, 4, x, up(y) - h, h, h);
        }
    }
    // Left out when the income box is on, since the box has a candle row of its own. The candles
    // are 0.125 u wide but set 0.1 u apart, so neighbours overlap a little.
    if (c.visible && (c.filters & mf_candles) && c.dom && !c.box)
        for (int i = 0; i < std::abs(c.dom); i++)
            spritebutton(0, 27, c.dom > 0 ? 194 : 191, 4, x0 - 0.55f * u - 0.1f * u * i, up(y0 + 0.1f * u) - 0.5f * u,
                         0.125f * u, 0.5f * u);
    if (c.visible && (c.filters & mf_sites) && (c.k & il_known) && !c.box && !c.disguised && validnation(v)) {
        int m = 0;
        for (int s = LANDSITES - 1; s >= 0; s--) {
            const int st = L.sites[s];
            if (st <= 0 || st >= MAXSITES || !L.siteknown[v][s]) continue;
            const float x = x0 - 0.75f * u - 0.36f * u * m, y = y0 + 0.04f * u;
            tip(spritebutton(0, 28, 59, 4, x - 0.015f * u, up(y - 0.015f * u) - 0.33f * u, 0.33f * u, 0.33f * u),
                site[st].name);
            // The icon covers most of its backing, so both carry the site's name and the popup
            // does not vanish at the rim.
            tip(spritebutton(0, 36, sitesprite(st), 4, x, up(y) - 0.3f * u, 0.3f * u, 0.3f * u), site[st].name);
            m++;
        }
    }
    if (c.visible && (c.filters & mf_events) && !c.box) {
        bool first = false;
        if ((L.lval3 & 0x100) && (c.k & il_supplies)) {
            tip(spritebuttontop(0, 27, 256, 4, x0 + 0.25f * u, up(y0 + 0.75f * u), 0.7f * u, 0.7f * u),
                "Story Event location");
            first = true;
        }
        // When both story marks apply, this one moves half a u to the right of the first.
        if ((L.lval3 & 0x80) && sameteam(v, L.owner))
            tip(spritebuttonpx(0, 27, 306, 4, x0 + 0.25f * u + (first ? 0.5f * u : 0), up(y0 + 0.85f * u), 0.6f * u,
                               0.6f * u, 25),
                "Story Event location");
    }
    particlelayerarea();
    if (c.visible && (c.filters & mf_flags)) {
        // In a siege the main flag is that of the fort's owner, and the owner of the land, who
        // besieges it, gets a second flag further down. Owners from 500 up count as nobody. The
        // sheet is shifted by one, so nobody (-1) is sprite 0 and nation 0 is sprite 1.
        int F = c.disguised ? 0 : c.besieged ? L.fortowner : L.owner;
        if (F >= 500) F = -1;
        const float s = 1.75f * u, x = x0 - 0.875f * u, y = y0 + 0.05f * u;
        if (c.k & il_sees) {
            flag(c, F + 1, x, y, s, true);
        } else {
            flag(c, 1, x, y, s, false);
        }
        if (settings.mappopups && (c.k & il_sees) && (c.k & il_known)) {
            char t[300];
            t[0] = 0;
            if (c.besieged && !c.disguised) {
                if (F == v)
                    std::snprintf(t, sizeof t, "%s, besieged by %s", shownname(l, c.k), nationname(L.owner));
                else if (F >= 0 && validnation(L.owner))
                    std::snprintf(t, sizeof t, "%s. %s is being besieged by %s", shownname(l, c.k), nationname(F),
                                  nationname(L.owner));
            } else if (F == v) {
                std::snprintf(t, sizeof t, "%s", shownname(l, c.k));
            } else if (F >= 0) {
                std::snprintf(t, sizeof t, "%s, owned by %s", shownname(l, c.k), nationname(F));
            }
            // The text stays empty for a province without an owner, and then no popup area is
            // made.
            if (t[0]) clickarealow(0, x, up(y) - s, s, s), areatooltip(t);
        }
    }
    if (c.visible && (c.k & il_sees) && (c.filters & mf_forts) && !c.disguised) {
        if (L.fortnr > 0 && L.fortnr < MAXFORTS) {
            spritebuttonpx(0, 27, fort[L.fortnr].spr, 4, x0, up(y0), 1.15f * u, 1.15f * u, 128);
        } else if (L.fortnr == 0 && L.fortowner == v && L.fortbuild > 0 && L.fortbuild < MAXFORTS) {
            // A fort still being built is shown to the fort's owner alone. It is drawn with the
            // standing fort's picture and then dimmed in the area's own record, which needs a
            // valid slot.
            const int sl = spritebuttonpx(0, 27, fort[L.fortbuild].spr, 14, x0, up(y0), 1.15f * u, 1.15f * u, 128);
            if (sl >= 0) {
                guiareas[sl].rgba[0] = guiareas[sl].rgba[1] = 0.7f;
                guiareas[sl].rgba[3] = 0.5f;
            }
        }
    }
    if (c.besieged && c.visible && !c.disguised && (c.k & il_sees) && (c.filters & mf_flags)) {
        const int o = L.owner >= 0 && L.owner < 500 ? L.owner : -1;
        // Set 0.25 u to the left of the main flag and 0.15 u above it, so that both can be seen.
        flag(c, o + 1, x0 - 1.125f * u, y0 - 0.1f * u, 1.75f * u, true);
    }
    if (c.visible && (c.filters & mf_events)) {
        effects(c, x0, y0);
        if (L.lval3 & 0x8) spritebuttontop(0, 27, 13, 4, x0, up(y0), 1.2f * u, 1.2f * u);
        if (L.lval3 & 0x40) spritebuttontop(0, 27, 248, 4, x0, up(y0), 1.2f * u, 1.2f * u);
    }
    // The scout mark is left out where the viewer owns the land or the fort. Allied scouts show
    // just when the player's setting asks for them.
    if (c.visible && (c.filters & mf_events) &&
        ((c.k & il_scouts) || ((c.k & il_allyscouts) && settings.showscouts)) && v != L.owner && v != L.fortowner)
        spritebuttoncol(0, 27, 226, 4, x0 - 0.2f * u, up(y0 + 0.1f * u) - 0.4f * u, 0.4f * u, 0.4f * u, 1, 1, 1, 1);
    const float t = 0.5f * u * (tb(l, tb_large) ? 1.15f : tb(l, tb_small) ? 0.85f : 1);
    if ((c.k & il_known) && (c.filters & mf_names) && !c.box && !(gameinfo.gameflags & 4)) {
        // A name is much wider than the flag, so it has its own test instead of c.visible: it is
        // kept while its point lies within 15 letter heights of either side of the screen.
        if (x0 >= -15 * t && x0 <= mapv.sw + 15 * t && y0 >= -(0.8f * r + t) && y0 <= mapv.sh) {
            const float y = y0 + 0.8f * r;
            const char *n = shownname(l, c.k);
            textbuttoncent(0, x0 + 0.03f * t, up(y) + 0.03f * t, t, mapv.labelshadow[0], mapv.labelshadow[1],
                           mapv.labelshadow[2], mapv.labelshadow[3], "%s", n);
            // A negative first component means that the map sets no text colour; white is used
            // then.
            const bool set = maptextcol[0] >= 0;
            textbuttoncent(0, x0, up(y), t, set ? maptextcol[0] : 1, set ? maptextcol[1] : 1,
                           set ? maptextcol[2] : 1, 1, "%s", n);
        }
    }
    if (provinput.showtravel && (c.k & il_known)) {
        const int tt = provinput.travelturns[l];
        const float ts = 0.4f * u;
        if (tt >= 1 && tt <= 99 && x0 >= -15 * ts && x0 <= mapv.sw + 15 * ts && y0 >= -(1.2f * r + ts) &&
            y0 <= mapv.sh) {
            if (maptextcol[0] >= 0)
                textbuttoncent(0, x0 + 0.6f * r, up(y0 + 0.54f * r), ts, maptextcol[0], maptextcol[1], maptextcol[2],
                               1, "%d", tt);
            else
                textbuttoncent(0, x0 + 0.6f * r, up(y0 + 0.54f * r), ts, -1, -1, -1, 1, "%d", tt);
        }
    }
    if (c.visible && (c.filters & mf_armies)) {
        int n = landarmysize(l);
        if (n >= 1) {
            // Only the number of figures shrinks here; dnab counts the unit types again by itself.
            if (settings.fastgrx) n = isqrtup(n);
            dnab(x0, y0, v, l, 1.25f * u, n);
        }
    }
}

// The editor's terrain marks, in the order the editor lists them.
struct editormark {
    int group;
    int bit, orbit;   // shown when bit is set (orbit: the first alternative)
    int icon, othericon;
};

// The counterpart of gameview for the map editor: it reads the terrain bits directly and uses the
// first name, with no test of its own for what a nation knows. The marks wanted are collected
// first, because their number must be known to centre the row.
void editorview(const provctx &c, float x0, float y0)
{
    const int l = c.lnr;
    const float u = c.u, r = c.r;
    const float t = 0.5f * u * (tb(l, tb_large) ? 1.15f : tb(l, tb_small) ? 0.85f : 1);
    if (c.filters & mf_flags) {
        const float s = 1.75f * u;
        if (c.selected)
            spritebuttonpulse(0, 8, 0, 4, x0 - 0.875f * u, up(y0) - s, s, s, 1);
        else
            spritebutton(0, 8, 0, 4, x0 - 0.875f * u, up(y0) - s, s, s);
    }
    if ((c.filters & mf_names) && x0 >= -15 * t && x0 <= mapv.sw + 15 * t && y0 >= -(0.8f * r + t) &&
        y0 <= mapv.sh) {
        const char *n = land[l].name;
        const float w = textwidth(t, n);
        if (maptextcol[0] >= 0)
            textbutton(0, x0 - w / 2, up(y0 + 0.8f * r), t, maptextcol[0], maptextcol[1], maptextcol[2], 1, "%s", n);
        else
            textbutton2(0, x0 - w / 2, up(y0 + 0.8f * r), t, "%s", n);
    }
    const int g = provinput.editorgroups;
    struct mark {
        int icon;     // -1: the team start number
    };
    mark marks[24];
    int n = 0;
    // Nothing checks the end of marks. The conditions below can add at most 18 at once, as
    // alternatives exclude each other; more than six new ones would need a longer array.
    auto add = [&](int icon) { marks[n++] = {icon}; };
    if (g & ed_terrain) {
        if (tb(l, tb_deepsea)) add(190);
        else if (tb(l, tb_sea)) add(189);
        // Forest and highlands have a separate icon under water, so the pair is tested before the
        // single bit. In the same way deep sea takes the place of sea, and cave that of mountains.
        if (tb(l, tb_sea) && tb(l, tb_forest)) add(276);
        else if (tb(l, tb_forest)) add(184);
        if (tb(l, tb_swamp)) add(185);
        if (tb(l, tb_cave)) add(228);
        else if (tb(l, tb_mountains)) add(186);
        if (tb(l, tb_sea) && tb(l, tb_highlands)) add(277);
        else if (tb(l, tb_highlands)) add(272);
        if (tb(l, tb_waste)) add(187);
        if (tb(l, tb_farm)) add(188);
        if (tb(l, tb_freshwater)) add(266);
    }
    if ((g & ed_thrones) && tb(l, tb_throne)) add(263);
    if ((g & ed_thrones) && tb(l, tb_nothrone)) add(279);
    if ((g & ed_terrain) && tb(l, tb_small)) add(265);
    if ((g & ed_terrain) && tb(l, tb_large)) add(264);
    if ((g & ed_starts) && tb(l, tb_goodstart)) add(261);
    if ((g & ed_starts) && tb(l, tb_nostart)) add(262);
    if ((g & ed_starts) && landmap[l].teamstart >= 0) add(-1);
    if ((g & ed_manysites) && tb(l, tb_warmer)) add(3);
    if ((g & ed_manysites) && tb(l, tb_colder)) add(4);
    if ((g & ed_manysites) && tb(l, tb_manysites)) add(110);
    if (n == 0) return;
    const float s = 0.5f * u;
    for (int i = 0; i < n; i++) {
        // The centres lie 0.55 r apart around x0: three marks stand at -0.55 r, 0 and +0.55 r. The
        // 0.25 u taken off turns a centre into a left edge.
        const float x = x0 - (n - 1) * 0.275f * r - 0.25f * u + i * 0.55f * r;
        const float ytop = y0 - 0.25f * u;
        colorarea(0, x, up(ytop) - s, s, s, 0, 0, 0, 0.5f);
        if (marks[i].icon >= 0)
            spritebuttonmid(0, 27, marks[i].icon, 4, x + s / 2, up(ytop) - s / 2, s, s);
        else
            textbuttoncent(0, x + s / 2, up(ytop) - s, s, 1, 0, 0, 1, "%d", landmap[l].teamstart + 1);
    }
}

}  // namespace

// Counts the living units that stand in the province and have no master. provmaintypes applies the
// same three tests, and the two must agree, or dnab would be given a head count that does not fit
// its types.
int landarmysize(int lnr)
{
    if (lnr < 1 || lnr >= MAXLAND) return 0;
    int n = 0;
    for (const int u : unitswalk(lnr))
        if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].master < 0) n++;
    return n;
}

// Finds the commonest and second commonest unit type with their numbers. Returns 0 when no unit
// counts; with a single type t2 stays -1 and n2 0, which the caller has to handle. The four
// pointers are written without a test.
int provmaintypes(int lnr, int *t1, int *n1, int *t2, int *n2)
{
    *t1 = *t2 = -1, *n1 = *n2 = 0;
    if (lnr < 1 || lnr >= MAXLAND) return 0;
    // A few types stand in one province; a small list counts them.
    int type[64], count[64], k = 0;
    for (const int u : unitswalk(lnr)) {
        const unitrec &m = unit[u];
        if (m.hp <= 0 || m.lnr != lnr || m.master >= 0) continue;
        int i = 0;
        while (i < k && type[i] != m.mnr) i++;
        if (i == k) {
            // With 64 types on the list, units of further types are passed over, while those of
            // listed types still count.
            if (k == 64) continue;
            type[k] = m.mnr, count[k] = 0, k++;
        }
        count[i]++;
    }
    for (int i = 0; i < k; i++) {
        // The old leader moves to second place before it is overwritten. Counts 5, 9, 7 give first
        // 5, then 9 with 5 behind it, then 9 with 7. On a tie the type met first stays ahead.
        if (count[i] > *n1) *t2 = *t1, *n2 = *n1, *t1 = type[i], *n1 = count[i];
        else if (count[i] > *n2) *t2 = type[i], *n2 = count[i];
    }
    return k > 0;
}

// Draws an army as rows of figures around x, y. The count sets how many figures stand there, while
// the types and their shares come from provmaintypes. Points well off the screen are turned away
// before the units are walked.
void dnab(float x, float y, int viewer, int lnr, float e, int count)
{
    if (x < -100 || x > mapv.sw + 100 || y < -50 || y > mapv.sh + 50 || lnr < 1 || count < 1) return;
    int t1, n1, t2, n2;
    if (!provmaintypes(lnr, &t1, &n1, &t2, &n2)) return;
    fatalif(t1 > 19999 || t2 > 19999, "dnab: bad mnr");
    if (t2 < 0) t2 = t1, n2 = n1;
    // One figure stands for eight units, with at least 1 and at most 120 figures: 130 units give
    // 16.
    const int l = std::clamp(count / 8, 1, 120);
    const int q = l / 10;
    // Larger armies get longer rows, up to 10. If the division would leave a single figure over,
    // the row is made one longer: 6 figures stand as one row of 6, not as 5 and 1.
    int m = q + 5 + (l % (q + 5) == 1 ? 1 : 0);
    m = std::min({m, l, 10});
    const int R = (l + m - 1) / m;
    // Rows are rounded up: 16 figures in rows of 6 need (16 + 5) / 6 = 3 rows, and g = 18 - 16 = 2
    // places stay free in row R - 1.
    const int g = m * R - l;
    int s2 = 0;
    // The second type gets figures by its share once it has 8 units and there is more than one
    // row: 40 beside 90 give 40 / 130 * 16, cut to 4. The cap l - m keeps a full row's worth for
    // the main type.
    if (R > 1 && n2 >= 8 && t2 != t1) s2 = std::min(static_cast<int>(static_cast<float>(n2) / (n1 + n2) * l), l - m);
    const float uu = e * 0.125f;
    float o = -(m - 1) * uu / 2;
    for (int i = R - 1; i >= 0; i--) {
        const float ry = y - ((R - 1) * e * 0.1f + e) * 0.6f + e * 0.25f + i * e * 0.1f;
        // A row is of one type throughout. In the example row 2 has 4 places and uses up the
        // second type's 4 figures; then 0 is below half a row, 3, and the other rows show the main
        // type.
        const bool second = (i == R - 1 && s2 > 0) || s2 >= m / 2;
        const int type = second ? t2 : t1;
        const float bright = std::max(0.55f, 1 - i * 0.1f);
        float px = x + o;
        int drawn = 0;
        for (int p = 0; p < m; p++) {
            if (i == R - 1 && p < g) {
                // A free place moves on by half a figure, which centres the shorter row: two free
                // places shift it by one whole figure.
                px += uu / 2;
                continue;
            }
            const int spr = type >= 0 && type < monstercap ? monster[type].spr : -1;
            // A type without a picture (an unused row) stands as nothing.
            if (spr < 0) {
                px += uu;
                continue;
            }
            const float sz = e;  // the type's own draw size is 0 for every built-in type
            spritebuttonmidcol(0, 33, spr, 4, px, up(ry), sz, sz, bright, bright, bright, 1);
            px += uu;
            drawn++;
        }
        if (second) s2 -= drawn;
        // Shifts alternate rows sideways by a tenth of e, so that the figures do not stand in
        // straight columns.
        o += (i & 1) ? e * 0.1f : -e * 0.1f;
    }
    if (settings.mappopups) {
        const int msg = sctmsg(viewer, lnr);
        if (msg >= 0) {
            // Made just when there is a report to point to, as sctmsg gives a negative number
            // otherwise.
            clickarealow(0, x - 20, up(y), 40, e);
            areatooltipf("Scouting report %d", msg);
        }
    }
}

// Draws one province with its wrap copies. A negative number ends the program, while a number past
// the table or a province without a place on the map (x below 0) is passed over quietly.
void drawprov(int viewer, int lnr, int mode, int selected)
{
    fatalif(lnr < 0, "flag: bad lnr");
    if (lnr >= MAXLAND || landmap[lnr].x < 0) return;
    const float W = static_cast<float>(mappicw()), H = static_cast<float>(mappich()), z = mapv.zoom;
    const int wrap = planewrap();
    auto copies = [&](int bit, float size, int screen) {
        if (!(wrap & bit)) return 0;
        // Copies needed on each side of the middle one, more as the picture gets smaller. A
        // picture 1000 wide on a screen of 1000 gets 3 at zoom 0.2 (4 * 200 is below 1000), 2 at
        // zoom 0.3 and 1 at zoom 1.
        if (4 * size * z < screen) return 3;
        if (screen > 2 * size * z) return 2;
        return 1;
    };
    const int nh = copies(1, W, mapv.sw), nv = copies(2, H, mapv.sh);
    float x, y;
    L2S(lnr, &x, &y);
    const float pz = mapv.planezoom > 0 ? mapv.planezoom : 1;
    // Without wrap copies one point decides, so a province far outside leaves before the dearer
    // lookups below. The margin is wide because names reach far beyond the province's point.
    if (nh == 0 && nv == 0) {
        const float m = 300 * z / pz;
        if (x < -m || x > mapv.sw + m || y < -m || y > mapv.sh + m) return;
    }
    provctx c{};
    c.viewer = viewer, c.lnr = lnr, c.selected = selected;
    c.r = 36 * z / pz;
    // Both formulas give 10 at r = 10, so pictures do not jump in size there; below it they shrink
    // half as fast, r = 4 giving u = 7.
    c.u = c.r < 10 ? 0.5f * c.r + 5 : c.r;
    auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    bool hv = false, vv = false;
    // Asks whether the point itself or its copy one picture to either side is on the screen. The
    // answer is shared by the copies drawn below.
    for (int i = (wrap & 1) ? -1 : 0; i <= ((wrap & 1) ? 1 : 0); i++)
        hv = hv || within(x + i * W * z, -1.1f * c.u, mapv.sw + 1.1f * c.u);
    for (int i = (wrap & 2) ? -1 : 0; i <= ((wrap & 2) ? 1 : 0); i++)
        vv = vv || within(y + i * H * z, -1.2f * c.u, mapv.sh + 1.2f * c.u);
    c.visible = hv && vv;
    c.k = infolevel(lnr, viewer);
    c.dom = (c.k & il_scales) ? land[lnr].domstr * (fd(viewer, lnr) < 0 ? -1 : 1) : 0;
    // kingdom is indexed by nation, so a viewer who is none gets no filters, and the pictures that
    // depend on them stay away.
    c.filters = validnation(viewer) ? kingdom[viewer].kint1 : 0;
    if (mode == provview_editor) c.filters = mapfilterword;
    c.box = (c.filters & mf_incomebox) != 0;
    c.disguised = (c.k & il_secondname) != 0;
    // Besides the other name, this hides the fort, temple, laboratory and enchantments and
    // replaces the owner's flag by sprite 1, the one used for an unseen owner. Otherwise those
    // pictures would contradict the name.
    c.besieged = land[lnr].fortowner != land[lnr].owner && land[lnr].fortnr > 0;
    c.reachable = provinput.reachable[lnr] > 0;
    for (int j = -nv; j <= nv; j++)
        for (int i = -nh; i <= nh; i++) {
            const float dx = i * W * z, dy = j * H * z;
            if (mode == provview_editor) {
                // Gateways need dx and dy apart, because their icons hang on the gate point and
                // not on x, y.
                if (c.visible && tb(lnr, tb_gateway) && (c.k & il_known) && (c.filters & mf_events)) gateways(c, dx, dy);
                if (c.visible) editorview(c, x + dx, y + dy);
            } else {
                gameview(c, x + dx, y + dy, dx, dy);
            }
        }
}

namespace {

// Shows enchantments on the province. Nine kinds have a picture or particles of their own and
// appear to anyone who knows the land; for the rest there is one common icon, and that depends on
// whose enchantment it is.
void effects(const provctx &c, float x0, float y0)
{
    const int l = c.lnr;
    if (!c.visible || !(c.k & il_known) || c.disguised || findench(-1, l, -1) < 0) return;
    int A = findench(-1, l, c.viewer);
    // The viewer's own enchantment is looked for first, then one under owner -2. If neither exists
    // and no listed kind is present, nothing is drawn, so other nations' unlisted enchantments
    // stay unseen.
    if (A < 0) A = findench(-1, l, -2);
    constexpr int listed[] = {17, 46, 33, 54, 47, 87, 133, 116, 48};
    bool has[200] = {};
    bool any = false;
    // The numbers index has, so a kind of 200 or more would need a larger array.
    for (int e : listed)
        if (findench(e, l, -1) >= 0) has[e] = any = true;
    if (A < 0 && !any) return;
    const float s = 0.6f * c.u;
    const float jx = (frand() - 0.5f) * 0.1f * s, jy = frand() * 0.3f * s;
    // The spirals below make up to 300 particles at a time, so they wait for the effect clock; the
    // effects before them add a few in each frame.
    const bool tick = effectclock.fire != 0;
    // Particles live in the gui's space, y upwards: offsets turn over.
    const float X = x0, Y = up(y0);
    auto rnd2 = [](float x, float y, float v, float g, float size, float fade, int kind, float r, float gg, float b,
                   float a) { newparticle2drnd(x, y, v, g, size, fade, kind, r, gg, b, a); };
    if (has[17])
        for (int i = 0; i < 4; i++) {
            rnd2(X + jx, Y - jy - 0.1f * s, 0.2f * s, -0.5f * s, 0.2f * s, 0.2f, 160, 0.9f, 0.6f, 0.3f, 0.1f);
            // With four rounds at 25 percent this adds one dark particle per frame on average,
            // beside the four bright ones.
            if (rnd(100) < 25) rnd2(X + jx, Y - jy - 0.1f * s, 0.3f * s, -0.4f * s, 0.25f * s, 0.15f, 161, 0.1f, 0.1f, 0.1f, 0.01f);
        }
    if (has[46]) {
        spritebuttontop(0, 27, 296, 4, x0, Y, 1.5f * s, 1.5f * s);
        if (rnd(100) < 10) rnd2(X + 10 * jx, Y - 7.5f * jy, 0.2f * s, -0.01f * s, 0.2f * s, 0.3f, 160, 1, 1, 0.8f, 0.01f);
    }
    if (has[48]) {
        for (int i = 0; i < 5; i++) {
            newparticle2d(X + 0.5f * jx, Y - 2 * s, (frand() - 0.5f) * s, (2 * frand() + 4.25f) * s, 4 * s, 0.2f * s, 0.4f,
                          129, 0.5f, 0.1f, 0.01f, 1);
            newparticle2d(X + 0.5f * jx, Y - 2 * s, (frand() - 0.5f) * s, (1.5f * frand() + 5.5f) * s, 4 * s, 0.1f * s,
                          0.35f, 129, 0.15f, 0.1f, 0.01f, 1);
        }
        if (rnd(100) < 50)
            newparticle2d(X + 0.5f * jx, Y - 2 * s, 0.1f * (frand() - 0.5f) * s, 0.5f * frand() * s, -0.2f * s, 0.2f * s,
                          0.1f, 129, 0.01f, 0.01f, 0.01f, 0.5f);
    }
    // The starting angle makes one turn in 1024 ticks, so the spirals seem to rotate although each
    // is laid out afresh.
    const float a0 = static_cast<float>(ticks() % 1024) / 1024.0f * 6.2831855f;
    if (tick && (has[33] || has[133]))
        for (int pass = 0; pass < 2; pass++) {
            if (!(pass == 0 ? has[33] : has[133])) continue;
            float ang = a0, amp = 0.08f * s, yy = y0 + 0.3f * s, al = 1;
            for (int i = 0; i < 300; i++) {
                // Over 300 steps the angle advances by 30, nearly five turns, while the spiral
                // widens to about 14 s and its opacity falls from 1 to 0.1.
                ang += 0.1f, amp += 8 * s * 0.0058333f, yy += 8 * s / 300, al -= 0.003f;
                if (pass == 0)
                    rnd2(X + std::sin(ang) * amp, up(yy), 0.01f, 0.5f * s, 0.1f * s, 1, 129, 0.1f, 0, 0.1f, al);
                else
                    rnd2(X + std::sin(ang) * amp, up(yy), 0.01f, 0.5f * s, 0.1f * s, 0.5f, 129, 1, 1, 1, al);
            }
        }
    if (tick && has[54]) {
        float ang = a0, amp = 0.12f * s, yy = y0 + s, al = 1;
        for (int i = 0; i < 200; i++) {
            yy += 0.06f * s, amp += 0.006f * s, al -= 0.0045f;
            if (rnd(100) < 50) {
                ang += 0.5f * frand();
                // The steps before this point still move the angle, width and opacity on, but show
                // nothing: at 0.06 s a step the first particle can come at step 17, when the
                // spiral is already a little open.
                if (yy >= y0 + 2 * s)
                    rnd2(X + std::sin(ang) * amp, up(yy), 0.01f, s, 0.1f * s, 0.5f, 128, 0.6f, 0.35f, 0.99f, al);
            }
        }
    }
    if (tick && has[47]) {
        float ang = a0, amp = 2 * s, yy = y0, al = 1;
        for (int i = 0; i < 20; i++) {
            // This one closes: in 20 steps its width goes from 2 s down to 0.
            ang += 0.1f, yy -= 0.02f * s, amp -= 0.1f * s, al -= 0.045f;
            rnd2(X + std::sin(ang) * amp, up(yy), 0.01f, 0.1f * s, 0.1f * s, 0.2f, 128, 0.3f, 0.35f, 0.99f, al);
        }
    }
    if (tick && has[87]) {
        float ang = a0, amp = 0.05f * s, yy = y0 + 0.3f * s, al = 1;
        for (int i = 0; i < 250; i++) {
            yy += 0.02f * s, ang += 0.1f, amp += 0.025f * s, al -= 0.0036f;
            // The first 2 s of the path stay empty, which at 0.02 s a step is about 100 steps; by
            // then the width is about 2.5 s and the opacity 0.64.
            if (yy >= y0 + 2.3f * s)
                rnd2(X + std::sin(ang) * amp, up(yy), 0.01f, 0.5f * s, 0.1f * s, 0.25f, 129, 0.5f, 0, 0.05f, al);
        }
    }
    if (tick && has[116])
        for (int pass = 0; pass < 2; pass++) {
            // Two spirals of different colour share the loop. The second grows more slowly and
            // takes its angle from 512 ticks, so it turns twice as fast.
            const float grow = pass == 0 ? 0.14f : 0.06f;
            float ang = pass == 0 ? a0 : static_cast<float>(ticks() % 512) / 512.0f * 6.2831855f;
            float amp = grow * s, yy = y0 + s, al = 1;
            for (int i = 0; i < 100; i++) {
                yy += grow * s, amp += grow * 0.1f * s, al -= 0.009f;
                if (rnd(100) < 50) {
                    ang += 0.5f * frand();
                    if (yy >= y0 + 2 * s) {
                        if (pass == 0)
                            rnd2(X + std::sin(ang) * amp, up(yy), 0.01f, s, 0.1f * s, 0.5f, 128, 0.3f, 0.3f, 0.9f, al);
                        else
                            rnd2(X + std::sin(ang) * amp, up(yy), 0.01f, s, 0.1f * s, 0.5f, 128, 0.9f, 0.3f, 0.3f, al);
                    }
                }
            }
        }
    // The common icon stands in just when no listed kind has shown itself, so the two are not
    // drawn over each other.
    if (!any && A >= 0) spritebuttontop(0, 27, 110, 4, x0, Y, s, s);
}

}  // namespace
