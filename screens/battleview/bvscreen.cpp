/*
 * Draws the battle view one frame at a time and turns ids, keys and mouse presses into actions.
 * batviewhooks hands the battle run three entry points; the frame hook copies the camera, builds
 * the scene and enters batviewscreen, which lays out the overlay, takes an id from modechange,
 * gives it to bvhandle and reads the mouse last. Unit lists, added units, blasts and overlay texts
 * are handled under batmutex, a std::mutex one thread can't lock twice, so it is released before a
 * window opens. The windows opened here run between batview_pausesave and batview_pauserestore.
 */
#include "screens/battleview/bvscreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <mutex>

#include "battle/batsound.h"
#include "battle/engine/batrun.h"
#include "battle/magic/blast.h"
#include "battle/setup/atmosphere.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "battle/view/encmap.h"
#include "battle/view/bvrun.h"
#include "battle/view/editfield.h"
#include "battle/view/viewtoggles.h"
#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/dialogs/prompts.h"
#include "runtime/boxmsg.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/scene/steer.h"
#include "runtime/busy.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/particles/particle.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/camera.h"
#include "scene3d/view/spr3d.h"
#include "screens/battleview/bvkeys.h"
#include "screens/battleview/bvlog.h"
#include "screens/battleview/bvmenu.h"
#include "screens/battleview/editor.h"
#include "screens/battleview/getready.h"
#include "screens/magic/spellcard.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "battle/view/batscene.h"
#include "screens/province/provdominfo.h"
#include "world/battle/battlefield.h"
#include "world/magic/enchquery.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/tables/namefind.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int HIDDENENCH = 708;  // spell attribute: 1 never shown, 2 shown only at castles
// Tick of the last batviewscreen frame, kept between calls so that a step's length spans them; -1
// makes the first step 0 ms long.
int lastframetick = -1;

// The real units of a square first, then its terrain objects: n of them.
int squarelist(int x, int y, int *out, int cap)
{
    int n = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < BFSQUNITS && n < cap; i++) {
            const int u = battlefield.unit[x][y][i];
            // An entry of -1 ends the square's list, while dead units and numbers outside the unit
            // table are merely passed over.
            if (u == -1) break;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
            // Pass 0 drops what OBJECTNATION owns and pass 1 drops the rest, so a square holding
            // object 7, unit 3 and unit 9 in that order gives 3, 9, 7.
            if ((unit[u].owner == OBJECTNATION) == (pass == 0)) continue;
            out[n++] = u;
        }
    return n;
}

// The statistics of what stands where the player clicked.
void clickunit(int cx, int cy)
{
    int list[BFSQUNITS * 2];
    int n = 0;
    {
        // The lock covers only the gathering of unit numbers and is free again before ustatbox
        // opens.
        std::lock_guard<std::mutex> hold(batmutex);
        n = squarelist(cx, cy, list, BFSQUNITS * 2);
        // Nothing there: a real unit of the squares around it.
        if (n == 0)
            for (int dx = -1; dx <= 1 && n == 0; dx++)
                for (int dy = -1; dy <= 1 && n == 0; dy++) {
                    const int x = cx + dx, y = cy + dy;
                    if (!onfield(x, y)) continue;
                    int around[BFSQUNITS * 2];
                    const int m = squarelist(x, y, around, BFSQUNITS * 2);
                    // Objects come last in a list, so an object in first place means the square
                    // holds no real unit and is passed over. The first square that passes fills
                    // list, and n above 0 then ends both loops.
                    if (m > 0 && unit[around[0]].owner != OBJECTNATION) n = squarelist(x, y, list, BFSQUNITS * 2);
                }
    }
    if (n == 0) return;
    batview_pausesave();
    // The box steps through the units of the square.
    int sel[BFSQUNITS * 2 + 1];
    const int m = n < BFSQUNITS * 2 ? n : BFSQUNITS * 2;
    for (int i = 0; i < m; i++) sel[i] = list[i];
    // The list ends with -1, which is why sel has room for one entry more than list.
    sel[m] = -1;
    ustatbox(list[0], sel, 0, stat_inplay);
    batview_pauserestore();
    // Keeps the same press from opening the box again in the next frame; mouse clears it once no
    // button is down.
    bvview.clickused = 1;
    stopcamdrift();
}

// Reads both teams' hit points under one lock so that they belong to the same moment, then shows
// them without it. With batland below 0 the darkness and weather lookups are skipped and print as
// 0.
void dev_sides()
{
    const int b = batland;
    int lpart = 0, rpart = 0, lhp = 0, rhp = 0;
    {
        std::lock_guard<std::mutex> hold(batmutex);
        lhp = teamhp(leftplayer, &lpart);
        rhp = teamhp(rightplayer, &rpart);
    }
    // The attackers fight from the left, and their strength is kept second.
    boxmsgc("Left side\nplayer %d, laststand %d\nteam_maxhp %d, teamhp %d (tmp %d)\n\nRight side\nplayer %d, laststand "
            "%d\nteam_maxhp %d, teamhp %d (tmp %d)\n\nProvince\nbatland %d, isdark %d, isfog %d, israin %d, issnow "
            "%d\nbatfarkill %d, assassination %d",
            leftplayer, laststand_att, teamhpmax[1], lhp, lpart, rightplayer, laststand_def, teamhpmax[0], rhp, rpart, b,
            b >= 0 ? darknesslevel(b) : 0, b >= 0 ? weatherfog(b) : 0, b >= 0 ? weatherrain(b) : 0,
            b >= 0 ? weathersnow(b) : 0, farkillbattle, batmapenc[0] ? 1 : 0);
}

// Asks for a monster and a count, then places that many temporary units on the cursor square for
// rightplayer. Both questions come before the lock, so the battle thread is not held up by an open
// prompt.
void dev_addunits(int cx, int cy)
{
    if (cx < 0) return;
    batview_pausesave();
    char name[64] = "";
    int mnr = -1;
    if (askstring("Which monster", name, sizeof name, 1)) {
        char *end = nullptr;
        const long v = std::strtol(name, &end, 10);
        // Text that is a number to its last character is taken as a monster number from 1 to
        // 19999, anything else as a name: "25" gives 25, "20000" gives -1 and "25x" goes to
        // findmonster.
        mnr = end != name && *end == 0 ? (v >= 1 && v <= 19999 ? static_cast<int>(v) : -1) : findmonster(name);
    }
    const int count = mnr > 0 ? askint(1, 1000, "How many") : 0;
    if (mnr > 0 && count >= 1) {
        std::lock_guard<std::mutex> hold(batmutex);
        for (int i = 0; i < count; i++) {
            const int u = newtempunit(mnr, cx, cy, rightplayer, -1, TEMP_SUMMONED);
            // A negative result is no unit and is left alone. Units in the right half get facing
            // 1; on a field 40 wide that starts at column 20.
            if (u >= 0 && unit[u].batx >= battlefield.width / 2) unit[u].facing = 1;
        }
    }
    batview_pauserestore();
    bvview.clickused = 1;
}

// Sets off one blast on the cursor square while the view is paused; the lock keeps the battle
// thread from working on the units meanwhile. Off the field it does nothing.
void dev_blast(int cx, int cy)
{
    if (cx < 0) return;
    batview_pausesave();
    {
        std::lock_guard<std::mutex> hold(batmutex);
        blastsquare(-1, cx, cy, 100, 9999, 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    }
    batview_pauserestore();
    bvview.clickused = 1;
}

// The camera glides while the middle button drags it.
void middledrag(float d)
{
    static float lastx = -1, lasty = -1;
    // The damping follows the length of the frame: 0.1 s keeps 1/1.5, about 67% of the speed, and
    // 0.02 s keeps 1/1.1, about 91%.
    const float slow = 1 / (5 * d + 1);
    bvview.camvel[0] *= slow;
    bvview.camvel[1] *= slow;
    const float mx = framestate.mousex, my = framestate.mousey;
    if (lastx >= 0 && (mx != lastx || my != lasty)) {
        bvview.camvel[0] += (mx - lastx) / 2;
        bvview.camvel[1] -= (my - lasty) / 2;
    }
    lastx = mx;
    lasty = my;
    movecamera(bvview.camvel[0] * d, 0, bvview.camvel[1] * d);
}

// Turns changes of the wheel's running count into a camera speed that is applied in each frame and
// dies away, so a turn of the wheel goes on as a glide.
void wheelstep(float d)
{
    const int w = framestate.wheel;
    // A lastwheel of -1 means that no count has been seen yet, and a jump of 10 or more is
    // ignored. Going from 4 to 6 adds 7 to the speed.
    if (bvview.lastwheel != -1 && w != bvview.lastwheel && std::abs(w - bvview.lastwheel) < 10)
        bvview.camvel[2] += 3.5f * (w - bvview.lastwheel);
    bvview.lastwheel = w;
    if (bvview.camvel[2] != 0) movecamera(0, bvview.camvel[2] * d, 0);
    bvview.camvel[2] /= 5 * d + 1;
}

// A press acts once: the branch that takes it sets clickused, directly or through clickunit, and
// only a frame with no button down clears it. Dragging with state 4 is exempt and runs every
// frame. The hover square also changes only while no button is down, so it stays put during a
// press.
void mouse(float d, int cx, int cy)
{
    const int b = framestate.buttons;
    const bool onfield = cx >= 0;
    if ((b == 1 || b == 2) && !editmode && !bvview.clickused && onfield) {
        clickunit(cx, cy);
    } else if (b == 1 && editmode && !bvview.clickused) {
        // This runs with the cursor off the field too, because a tile is laid by ground point;
        // editclick itself asks for a valid square before it places a monster.
        editclick(framestate.pickx, framestate.pickz, cx, cy);
        bvview.clickused = 1;
    } else if (b == 2 && editmode && !bvview.clickused) {
        // Picks up the tile under the pointer as the one to lay next. Adding 0.5 before the cut
        // rounds to the nearest point, so 12.6 becomes 13.
        const int t = getterraintile(static_cast<int>(framestate.pickx + 0.5f), static_cast<int>(framestate.pickz + 0.5f));
        if (t >= 0) choosetile(t);
        editchoice.mon = -1;
        bvview.clickused = 1;
    } else if (b == 4) {
        middledrag(d);
    } else if (b == 0) {
        bvview.clickused = 0;
        bvscene.hoverx = onfield ? cx : -1;
        bvscene.hovery = onfield ? cy : -1;
    }
}

void camreset_window()
{
    stopcamdrift();
    // The battle is over: its texts, lights and scene go with it.
    endbatscene();
    std::lock_guard<std::mutex> hold(batmutex);
    // The battle is over or runs unseen: nothing is on the screen.
    if (!batview_open) battleshown = 0;
    // The camera copy counts as unset from here until showbattle fills it again.
    bvcamsnap.valid = 0;
}

// The battle is on the screen, and the battle reads the camera's copy: both
// are written between two ticks, as the battle thread reads them there.
void showbattle()
{
    std::lock_guard<std::mutex> hold(batmutex);
    battleshown = 1;
    bvcamsnap = bvcamsnaprec{1, camera.x};
}

// The first call of the view for a watched battle, before the battle thread
// is handed the battle: from here on the battle reads the camera's copy.
int getready_open(int defender, int attacker, int spec, int farkill)
{
    showbattle();
    return getreadymessage_window(defender, attacker, spec, farkill);
}

}  // namespace

void batviewhooks()
{
    bvhooks.frame = batviewframe_window;
    bvhooks.camreset = camreset_window;
    bvhooks.getready = getready_open;
}

void batviewnohooks() { bvhooks = bvhookrec{nullptr, nullptr, nullptr}; }

// The order matters: the camera copy and the clock are set before batscene builds from them, and
// the 3D sprites may go only after batviewscreen has shown them. While the battle is paused
// batviewscreen does not return, so the scene stays as built unless the editor's refresh makes it
// again.
void batviewframe_window()
{
    if (!batview_open) return;
    showbattle();
    setanimclock(ticks());
    batscene();
    batviewscreen();
    clear3dsprites();
    batambient();
}

// Stacks its lines downwards, 15 apart, so each block starts below whatever was shown before it.
// batviewscreen calls it with batmutex held, so it must not take the lock itself.
void batviewinfo(int cx, int cy)
{
    const float x = virtw - 155.0f;
    float y = 45;
    char line[200];
    auto put = [&](const char *text) {
        textbutton(0, x, y, 13, 1, 1, 1, 1, "%s", text);
        y += 15;
    };
    if (editmode) {
        if (editchoice.tile >= 0) {
            std::snprintf(line, sizeof line, "editmode (%s)", terrkind(editchoice.tile).name);
            put(line);
        } else if (editchoice.mon > 0 && editchoice.mon < monstercap) {
            std::snprintf(line, sizeof line, "editmode (%.35s)", monster[editchoice.mon].name);
            put(line);
        } else {
            put("editmode (-)");
        }
    }
    if (bvview.debugcoords) {
        // The ground point is rounded as in mouse, and dividing by 8 gives the pair in brackets:
        // 100,43 prints as (12,5).
        const int wx = static_cast<int>(framestate.pickx + 0.5f), wy = static_cast<int>(framestate.pickz + 0.5f);
        std::snprintf(line, sizeof line, "batcoords: %d,%d", cx, cy);
        put(line);
        std::snprintf(line, sizeof line, "worldcoords: %d,%d (%d,%d)", wx, wy, wx / 8, wy / 8);
        put(line);
        std::snprintf(line, sizeof line, "tnr %d", getterraintile(wx, wy));
        put(line);
        std::snprintf(line, sizeof line, "camera %.1f %.1f %.1f (%.1f)", camera.x, camera.y, camera.z, camera.yaw);
        put(line);
        std::snprintf(line, sizeof line, "particles %d (%d)", partpool.count, MAXPART);
        put(line);
    }
    if (bvview.showround) {
        std::snprintf(line, sizeof line, "Combat round %d", batround);
        // The black copy is drawn first, one unit up and to the right, so the white text lies over
        // it and stays readable on a bright scene.
        const float rx = virtw - 145.0f, ry = y + 5;
        textbutton(0, rx + 1, ry - 1, 15, 0, 0, 0, 0.8f, "%s", line);
        textbutton(0, rx, ry, 15, 1, 1, 1, 1, "%s", line);
    }
}

void speedbuttons()
{
    const int sp = batspeed.load();
    const int paused = batpause.load();
    // Pause wins over the speed. 50, 100 and 250 must match exactly and 500 or more counts as
    // turbo; another speed, such as 150, gives -1 and lights no button.
    const int lit = paused ? 0 : sp == 50 ? 1 : sp == 100 ? 2 : sp == 250 ? 3 : sp >= 500 ? 4 : -1;
    static constexpr int IDS[5] = {bv_pause, bv_slow, bv_standard, bv_fast, bv_turbo};
    static constexpr const char *TIPS[5] = {"(space) Pause battle replay", "(z) Slow motion",
                                            "(s) Standard replay speed", "(f) Fast forward",
                                            "(t) Turbo fast forward"};
    float x = virtw - 150.0f;
    for (int i = 0; i < 5; i++) {
        const float c = i == lit ? 1 : 0.55f;
        if (spritebuttoncol(IDS[i], 0, 51 + i, 4, x, 30, 20, 20, c, c, c, 1) >= 0) areatooltip(TIPS[i]);
        x += 22;
    }
    // After the loop x is one step of 22 past the last button, so the menu button stands 25 to the
    // right of that one: at virtw - 37 against virtw - 62.
    if (spritebuttoncol(bv_menu, 0, 57, 4, x - 22 + 25, 30, 20, 20, 1, 1, 1, 1) >= 0) areatooltip("(m) Menu");
}

// Walks the enchantment table and sets the icons from right to left, 30 apart, starting at x 750.
// The caller holds batmutex, as the table belongs to the battle thread.
int effecticons()
{
    if (batland < 0) return 0;
    float x = 750;
    int shown = 0;
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        const enchrec &e = ench[static_cast<size_t>(i)];
        // A target of -1 passes for every province, so such an enchantment is shown wherever the
        // battle is fought.
        if (e.enchnr <= 0 || (e.target != batland && e.target != -1)) continue;
        const int snr = ench2spell(e.enchnr);
        if (snr <= 0 || snr >= MAXSPELLS) continue;
        const int64_t hidden = spellattr(snr, static_cast<ukey>(HIDDENENCH));
        if (hidden == 1 || (hidden == 2 && batcastle <= 0)) continue;
        const int path = spell[snr].path[0];
        // The id carries the spell number, which bvhandle takes out again to open the right card.
        const int s = spritebuttoncol(bv_spellcard + snr, 0, 208 + (path > 0 ? path : 0), 4, x, 530, 35, 35, 1, 1, 1,
                                      0.75f);
        // A caster outside the unit table has no name, and the tooltip then leaves it out or
        // prints "-" at the higher debug level.
        const char *caster = e.caster >= 0 && e.caster < MAXUNITS ? unitname(e.caster) : nullptr;
        if (s >= 0) {
            if (debuglevel >= 2)
                areatooltipf("%s (turnsleft %d, lasttick %d, cast by %s)", spell[snr].name, e.eint[0], e.eint[1],
                             caster ? caster : "-");
            else if (caster)
                areatooltipf("%s (cast by %s)", spell[snr].name, caster);
            else
                areatooltipf("%s", spell[snr].name);
        }
        x -= 30;
        shown++;
    }
    return shown;
}

// In edit mode the editor sees the id first, then bvaction, and the switch gets only what both
// leave. It must be called without batmutex, because several of the actions lock it themselves.
void bvhandle(int id, int cx, int cy)
{
    if (id <= 0) return;
    if (editmode && editaction(id, framestate.pickx, framestate.pickz, cx, cy)) return;
    if (bvaction(id)) return;
    switch (id) {
    case bv_menu: {
        batview_pausesave();
        const int r = batviewmenu();
        batview_pauserestore();
        if (r == 2) batviewquit();
        bvview.clickused = 1;
        break;
    }
    case bv_help:
        batview_pausesave();
        // The help pages are a home until the player's help lands.
        textpages(0);
        batview_pauserestore();
        break;
    case bv_overview:
        batview_pausesave();
        unitoverview();
        batview_pauserestore();
        break;
    case bv_weather:
        batview_pausesave();
        provdominfo(rightplayer, batland, 1);
        batview_pauserestore();
        break;
    case bv_sides:
        batview_pausesave();
        dev_sides();
        batview_pauserestore();
        break;
    case bv_addunits: dev_addunits(cx, cy); break;
    case bv_blast: dev_blast(cx, cy); break;
    default:
        // The lower bound is left out because effecticons makes no icon for spell 0; bv_spellcard
        // + 12 opens the card of spell 12.
        if (id > bv_spellcard && id < bv_spellcard + MAXSPELLS) {
            batview_pausesave();
            // The spell card is a home until the magic screens land.
            spellcard_all(id - bv_spellcard);
            batview_pauserestore();
            bvview.clickused = 1;
        }
        break;
    }
}

void batviewscreen()
{
    // The body runs at least once, giving a running battle one frame per call. During a pause the
    // loop keeps the screen answering while the caller waits.
    do {
        clearbox();
        bvregisterkeys(editmode, debuglevel);
        const int now = ticks();
        int ms = lastframetick < 0 ? 0 : now - lastframetick;
        lastframetick = now;
        if (ms < 0) ms = 0;
        // The step is held between 0 and 250 ms, so that the camera does not leap after a long
        // wait: 3000 ms in a window counts as 0.25 s.
        if (ms > 250) ms = 250;
        const float d = ms / 1000.0f;
        drawbatlog();
        int cx = -1, cy = -1;
        cursorsquare(framestate.pickx, framestate.pickz, &cx, &cy);
        {
            // The enchantments and the round are the battle thread's.
            std::lock_guard<std::mutex> hold(batmutex);
            effecticons();
            batviewinfo(cx, cy);
        }
        speedbuttons();
        bvsw.markkey = input.keystate[key_tab] ? 1 : 0;
        // Keys, buttons and texts have to be laid out before this call, which runs the frame and
        // returns the id picked.
        const int id = modechange(0, 1);
        // The window was closed: the battle is left, and the program ends
        // once the battle run has let go of it.
        if (quitpending()) {
            batviewquit();
            break;
        }
        // The id is handled before the mouse, so an action that sets clickused keeps the same
        // press from also acting on the field.
        bvhandle(id, cx, cy);
        mouse(d, cx, cy);
        wheelstep(d);
    } while (batpause.load() && batview_open);
    bvsw.frozen = 0;
}
