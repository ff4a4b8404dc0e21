#include "screens/history/history.h"

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/areas/primitives.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/border/borderimg.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "map/view/labels.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "map/view/planeswitch.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/threads.h"
#include "screens/dialogs/textpages.h"
#include "screens/history/histwork.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/game/settings.h"
#include "world/messages/msglist.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

namespace {

// The hand-over between the replay and its worker: one request at a time,
// read and written only under the lock.
struct handover {
    mysem *work = nullptr;
    mysem *lock = nullptr;
    int requested = -1;
    int completed = -1;
    int outstanding = 0;  // main thread only: a request not yet taken back
    int started = 0;
};
handover ho;

int workerentry(void *)
{
    historyworker();
    return 0;
}

// The map's screen runs y downwards; the gui areas' upwards.
float up(float y) { return mapv.sh - y; }

bool tb(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }

// The owner the overlay paints for a month: the fort owner of the history.
int historyholder(int turn, int lnr)
{
    if (lnr < 0 || lnr >= STATLANDS) return 0;
    return landhistory(turn, lnr).holder;
}

int lastrow() { return std::max<int>(endstats.turns, 0); }

enum : int {
    H_EXIT = 1,
    H_BAR = 2,
    H_PAUSE = 3,
    H_HELP = 4,
    H_HIDE = 5,
    H_NAMES = 6,
    H_THRONES = 7,
    H_PLANE = 10,  // + plane 0..8
};

constexpr float BARWIDTH = 300;

// The parts of a province's marks, in the order one province draws them.
enum : int {
    mk_flag = 1,
    mk_name = 2,
    mk_throne = 4,
    mk_fort = 8,
    mk_all = 15,
};

// One province's marks of the kinds in parts at screen point (x0, y0) of a
// copy.
void markscopy(int lnr, const landhist &h, int mode, int parts, float x0, float y0, float D)
{
    const float s = 1.75f * D;
    const int holder = std::clamp(h.holder, 0, STATNATIONS - 1);
    if (parts & mk_flag) spritebutton(0, 8, holder + 1, 4, x0 - s / 2, up(y0) - s, s, s);
    if ((parts & mk_name) && (mode & hf_names) && x0 >= -15 * D && x0 <= mapv.sw + 15 * D && y0 >= -D &&
        y0 <= mapv.sh) {
        const float t = 0.5f * D * (tb(lnr, tb_large) ? 1.15f : tb(lnr, tb_small) ? 0.85f : 1);
        const char *n = land[lnr].name;
        const float w = textwidth(t, n);
        textbutton2(0, x0 - w / 2, up(y0 + 0.8f * D) - t, t, "%s", n);
    }
    if ((parts & mk_throne) && (mode & hf_thrones) && (h.marks & hm_throne)) {
        // An unclaimed throne glows.
        spritebutton(0, 27, 11, (h.marks & hm_claimed) ? 4 : 5, x0 + s / 2, up(y0) - D, D, D);
    }
    const int size = h.marks & hm_fortsize;
    if ((parts & mk_fort) && (mode & hf_forts) && size > 0) {
        const float f = 1.15f * D;
        spritebutton(0, 27, size >= 4 ? 17 : 13 + size, 4, x0 - s / 2 - f, up(y0) - f, f, f);
    }
}

// A province's marks of the kinds in parts; the slain label comes with the
// flags.
void provmarks(int turn, int lnr, int mode, int newturn, int parts)
{
    fatalif(lnr < 0, "flag: bad lnr");
    if (lnr >= MAXLAND || lnr >= STATLANDS || landmap[lnr].x < 0) return;
    const landhist h = landhistory(std::clamp(turn, 0, lastrow()), lnr);
    if (h.holder <= 4 && !(h.marks & hm_throne)) return;
    const float W = static_cast<float>(mappicw()), H = static_cast<float>(mappich()), z = mapv.zoom;
    const int wrap = planewrap();
    float x, y;
    L2S(lnr, &x, &y);
    const float pz = mapv.planezoom > 0 ? mapv.planezoom : 1;
    const float m = 300 * z / pz;
    const int nh = (wrap & 1) ? 1 : 0, nv = (wrap & 2) ? 1 : 0;
    if (nh == 0 && nv == 0 && (x < -m || x > mapv.sw + m || y < -m || y > mapv.sh + m)) return;
    if ((parts & mk_flag) && newturn && h.slain != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", h.slain);
        AddProvMapText(lnr, std::clamp(15.0f + h.slain / 10.0f, 15.0f, 75.0f), 0, 1, 0.2f, 0.2f, 1, 0.5f, text);
    }
    const float D = std::max(10.0f, 36 * z / pz);
    for (int j = -nv; j <= nv; j++)
        for (int i = -nh; i <= nh; i++) {
            const float cx = x + i * W * z, cy = y + j * H * z;
            if (cx < -m || cx > mapv.sw + m || cy < -m || cy > mapv.sh + m) continue;
            markscopy(lnr, h, mode, parts, cx, cy, D);
        }
}

}  // namespace

void flag(int turn, int lnr, int mode, int newturn) { provmarks(turn, lnr, mode, newturn, mk_all); }

void historyworker()
{
    for (;;) {
        semwait(ho.work);
        semwait(ho.lock);
        const int t = ho.requested;
        sempost(ho.lock);
        dbg("dowork %d\n", t);
        // No graphics call here: the main thread brings the texture up to
        // date when it takes the month back.
        updatemapoverlay(0, t, 0);
        semwait(ho.lock);
        ho.completed = t;
        sempost(ho.lock);
    }
}

int starthistoryworker()
{
    if (ho.started) return 1;
    ho.work = createsem(0);
    ho.lock = createsem(1);
    if (!ho.work || !ho.lock) return 0;
    if (!createthread(workerentry, nullptr)) return 0;
    ho.started = 1;
    return 1;
}

void askhistorymonth(int month)
{
    fatalif(!ho.started, "askhistorymonth: no worker");
    fatalif(ho.outstanding, "askhistorymonth: one month at a time");
    semwait(ho.lock);
    ho.requested = month;
    ho.completed = -1;
    sempost(ho.work);
    sempost(ho.lock);
    ho.outstanding = 1;
}

int takehistorymonth()
{
    if (!ho.outstanding) return -1;
    semwait(ho.lock);
    int done = -1;
    if (ho.completed >= 0) {
        done = ho.requested;
        ho.requested = ho.completed = -1;
    }
    sempost(ho.lock);
    if (done >= 0) ho.outstanding = 0;
    return done;
}

int waithistorymonth()
{
    if (!ho.outstanding) return -1;
    for (;;) {
        const int t = takehistorymonth();
        if (t >= 0) return t;
        mysleep(1);
    }
}

void playhistory()
{
    const int last = lastrow();
    const bool recorded = endstats.turns >= 0;
    dbg("playhistory %d\n", int(endstats.turns));
    const int shown = activeplane >= 0 && activeplane < MAXPLANES ? activeplane : 0;
    if (!bigmap[shown].border) maybeloadmapborder();
    if (!bigmap[shown].border) {
        // A map whose picture cannot be found has no provinces to paint.
        mess("playhistory: no map border of plane %d\n", shown);
        SetMainEventMode(8);
        return;
    }
    // The map's tiles stay as the world map made them: the replay draws the
    // same picture under its overlay. Only the overlay's texture goes; its
    // buffer (and the border caches that live with it) is painted anew as
    // a whole, whatever it showed before.
    freeoverlaytex(-1);
    for (bigmaprec &b : bigmap) b.ovmode = overlay_none;
    const historyownerfn keptowner = historyowner;
    historyowner = historyholder;
    overlaymode = overlay_history;
    updatemapoverlay(0, 0, 1);
    const bool threaded = !settings.nothread && starthistoryworker();

    int m = 0, e = 0, a = 0, prev = -1;
    bool pending = false, paused = false, boxon = true, names = true, thrones = true;
    int timer = 2000;
    for (;;) {
        clearbox();
        const int mode = (names ? hf_names : 0) | (thrones ? hf_thrones | hf_forts : 0);
        const int p = activeplane >= 0 && activeplane < MAXPLANES ? activeplane : 0;
        for (int l = std::max(plane[p].first, 0); l <= plane[p].last && l < STATLANDS; l++)
            flag(a, l, mode, a != prev);
        prev = a;
        // Hidden, the box is not built at all; its keys still work.
        if (boxon) {
            SBS(0.85f);
            boxcontrol(9);
            boxtext(0, "%s", datestr(m));
            SBS(1);
            boxprogress(H_BAR, BARWIDTH, recorded ? (m + 1.0f) / (last + 1.0f) : 0, 0.8f, 0.7f, 0.3f, 1);
            boxtext(H_EXIT, "Exit");
            showbox(-1, -25);
        }
        addshortcut(H_EXIT, key_esc);
        addshortcut(H_PAUSE, ' ');
        addshortcut(H_PAUSE, 'p');
        addshortcut(H_HELP, '?');
        addshortcut(H_HIDE, 'h');
        addshortcut(H_NAMES, 'n');
        addshortcut(H_THRONES, 'i');
        for (int k = 0; k < 9; k++) addshortcut(H_PLANE + k, '1' + k);
        const int r = modechange(0, 6);

        if (!paused) {
            timer -= framestate.frametime;
            if (timer < 1) {
                if (recorded && m < last) {
                    m++;
                    dbg("  turn -> %d\n", m);
                }
                timer = 1000;
            }
        }
        if (r == H_EXIT) break;
        if (r == H_PAUSE) paused = !paused;
        if (r == H_HELP) textpages(15);
        if (r == H_HIDE) boxon = !boxon;
        if (r == H_NAMES) names = !names;
        if (r == H_THRONES) thrones = !thrones;
        if (r == H_BAR) {
            float fx = 0;
            gethoverinfo(nullptr, &fx, nullptr);
            const float f = (fx * BARWIDTH - 5) / (BARWIDTH - 10);
            dbg("part %f\n", f);
            m = recorded ? std::clamp(static_cast<int>(last * f), 0, last) : 0;
        }
        if (r >= H_PLANE && r < H_PLANE + 9) {
            const int want = r - H_PLANE;
            if (want <= highestplane && want != activeplane) {
                // The worker paints the plane in view: it finishes first.
                if (pending) {
                    e = waithistorymonth();
                    pending = false;
                }
                sap(want);
                updatemapoverlay(0, e, 1);
            }
        }

        if (pending) {
            const int done = takehistorymonth();
            if (done >= 0) {
                dbg("turn %d completed\n", done);
                e = done;
                refreshoverlaytex(-1);
                a = m;
                pending = false;
            }
        } else if (m == e || e < 0) {
            a = m;
        } else if (!threaded) {
            updatemapoverlay(0, m, 0);
            refreshoverlaytex(-1);
            a = e = m;
        } else {
            dbg("adding new work: turn %d\n", m);
            askhistorymonth(m);
            pending = true;
            a = m;
        }
    }
    // Nothing of the replay is left painting once the screen is gone.
    if (pending) waithistorymonth();
    clearbox();
    freeoverlaytex(-1);
    // The buffers stay for the next replay or the dominion view, which
    // paint them anew as a whole; with no mode they are shown nowhere.
    for (bigmaprec &b : bigmap) b.ovmode = overlay_none;
    historyowner = keptowner;
    overlaymode = overlay_none;
    SetMainEventMode(8);
}
