/*
 * Binds keys to the battle viewer's ids and carries out those ids that only change state.
 * bvregisterkeys chooses the key set by mode and debug level, and bvaction turns one id into a
 * flipped view switch or a store into the battle run's atomics. Pause is held twice, as batpause
 * for the battle and as bvsw.frozen for the view, and every function here that sets one sets the
 * other with it. The pause stack lets dialogs nest inside each other.
 */
#include "screens/battleview/bvkeys.h"

#include <mutex>

#include "battle/engine/batrun.h"
#include "battle/setup/atmosphere.h"
#include "battle/view/batscene.h"
#include "battle/view/viewtoggles.h"
#include "gui/areas/areas.h"
#include "gui/frame/glstart.h"
#include "gui/input/events.h"
#include "runtime/log.h"
#include "scene3d/particles/particle.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/camera.h"
#include "world/battle/batlog.h"
#include "world/battle/battlefield.h"

namespace {

constexpr int PAUSEDEPTH = 16;
int pausestack[PAUSEDEPTH];
// Counts every open pair, also those beyond the 16 stored, so saves and restores still match when
// nesting runs deeper than the array.
int pausedepth = 0;
// Ground drawing preference while edit mode draws the height field itself.
int keptrenderpath = -2;

struct keyrow {
    int id;
    int key;
};

// Keys of the view in both modes.
constexpr keyrow COMMONKEYS[] = {
    {bv_grid, 'g'},        {bv_quit, 'q'},       {bv_pause, 'p'},    {bv_pause, ' '},     {bv_visblock, 'B'},
    {bv_freemove, 'F'},    {bv_terrain, 'w'},    {bv_skip, 'n'},     {bv_menu, 'm'},      {bv_help, '?'},
    {bv_slow, 'z'},        {bv_standard, 's'},   {bv_fast, 'f'},     {bv_teams, 'c'},     {bv_overview, key_f1},
    {bv_dots, 'd'},        {bv_round, 'r'},      {bv_weather, key_f1 + 1},
};
// The log and speed keys that the edit set replaces.
constexpr keyrow VIEWKEYS[] = {
    {bv_log1, '1'}, {bv_log2, '2'},       {bv_log3, '3'},       {bv_log4, '4'},
    {bv_turbo, 't'}, {bv_logolder, '-'}, {bv_lognewer, '+'}, {bv_slowest, 'x'},
};
// t, x, + and - mean something else in VIEWKEYS, so the two sets must not be bound together.
constexpr keyrow EDITKEYS[] = {
    {ed_tile, 't'},  {ed_menu, 'x'},  {ed_raise, '+'},        {ed_lower, '-'},
    {ed_mon, 'y'},   {ed_clear, key_delete}, {ed_block, 'b'}, {ed_escape, 'e'},
};

void toggle(int &v) { v = !v; }

}  // namespace

void bvregisterkeys(int edit, int debug)
{
    for (const keyrow &k : COMMONKEYS) addshortcut(k.id, k.key);
    if (edit) {
        for (const keyrow &k : EDITKEYS) addshortcut(k.id, k.key);
        // Digits 0 to 9 give ids 50 to 59, which end just below ed_load at 60.
        for (int d = 0; d < 10; d++) addshortcut(ed_role0 + d, '0' + d);
        addshortcut2(ed_load, 'l');
        addshortcut2(ed_save, 's');
    } else {
        for (const keyrow &k : VIEWKEYS) addshortcut(k.id, k.key);
    }
    addshortcut2(bv_coords, 'c');
    if (debug >= 1) {
        addshortcut2(bv_unitmarks, 'd');
        addshortcut2(bv_edit, 'e');
        addshortcut2(bv_addunits, 'u');
        addshortcut2(bv_blast, 'x');
        addshortcut2(bv_sides, 'i');
    }
}

void bvspeedkey(int speed)
{
    batspeed.store(batspeed.load() == speed ? 100 : speed);
    batpause.store(0);
    bvsw.frozen = 0;
}

void bvskipround()
{
    // A speed of 2000 or more is not saved, so the value kept by an earlier skip stays.
    if (batspeed.load() < 2000) batskipspeed.store(batspeed.load());
    int round;
    {
        std::lock_guard<std::mutex> hold(batmutex);
        round = batround;
    }
    // In round 5 with no target, next is 6 and wins over 1. A second press gives 7, since 6 + 1 is
    // more than 6. A target left behind by the battle loses to next.
    const int next = round + 1;
    const int further = batskipround.load() + 1;
    batskipround.store(further > next ? further : next);
}

void batviewquit()
{
    batview_open = 0;
    batspeed.store(10000);
    // Stored before the pause is lifted, so a battle thread that sees this release also sees the
    // quit.
    batquit.store(1);
    batpause.store(0);
    bvsw.frozen = 0;
}

void batview_pausesave()
{
    if (pausedepth < PAUSEDEPTH) pausestack[pausedepth] = batpause.load();
    pausedepth++;
    batpause.store(1);
    bvsw.frozen = 1;
}

void batview_pauserestore()
{
    if (pausedepth <= 0) return;
    // Popped before the quit check, so the pairs stay balanced when the dialog left the battle.
    pausedepth--;
    // A level past the array has no stored value and comes back as paused.
    const int was = pausedepth < PAUSEDEPTH ? pausestack[pausedepth] : 1;
    // A dialog that left the battle keeps it running out.
    if (batquit.load()) return;
    batpause.store(was);
    bvsw.frozen = was;
}

void batview_pausereset() { pausedepth = 0; }

int bvaction(int id)
{
    switch (id) {
    case bv_grid: toggle(bvsw.grid); return 1;
    case bv_quit: batviewquit(); return 1;
    case bv_pause:
        batpause.store(!batpause.load());
        bvsw.frozen = batpause.load();
        return 1;
    case bv_visblock:
        resetparticles();
        toggle(bvsw.visblock);
        dbg("bgd3d_visblock %d\n", bvsw.visblock);
        return 1;
    case bv_freemove:
        // Swaps 0 and 2, leaves 1 as it is and turns anything above 2 into 0.
        bvsw.freemove = 2 - bvsw.freemove < 0 ? 0 : 2 - bvsw.freemove;
        camera.yaw = 0;
        dbg("bgd3d_freemove %d\n", bvsw.freemove);
        return 1;
    case bv_terrain:
        toggle(bvsw.scenery);
        // The grid becomes the opposite of the scenery, whatever bv_grid had set before.
        bvsw.grid = !bvsw.scenery;
        return 1;
    case bv_skip: bvskipround(); return 1;
    // Stores 0, not 1: batloglevel reads both as level 1, but drawbatlog draws its shade only from
    // 1 up.
    case bv_log1: batlogshow.store(0); return 1;
    case bv_log2: batlogshow.store(2); return 1;
    case bv_log3: batlogshow.store(3); return 1;
    case bv_log4: batlogshow.store(4); return 1;
    case bv_slow: bvspeedkey(50); return 1;
    case bv_standard: bvspeedkey(100); return 1;
    case bv_fast: bvspeedkey(250); return 1;
    case bv_turbo: bvspeedkey(500); return 1;
    case bv_slowest: bvspeedkey(25); return 1;
    case bv_logolder: batlogscroll.store(batlogscroll.load() + 1); return 1;
    case bv_lognewer: batlogscroll.store(batlogscroll.load() > 0 ? batlogscroll.load() - 1 : 0); return 1;
    case bv_teams: toggle(bvsw.marks); return 1;
    case bv_coords: toggle(bvview.debugcoords); return 1;
    case bv_unitmarks: toggle(bvscene.debugunits); return 1;
    case bv_dots: toggle(bvscene.damagedots); return 1;
    case bv_round: toggle(bvview.showround); return 1;
    case bv_edit:
        if (!editmode) {
            keptrenderpath = glstart.renderpath;
            glstart.renderpath = 1;
            bvsw.visblock = 1;
            editmode = 1;
        } else {
            // -2 means no preference is kept. Only the render path is put back; visblock goes to 0
            // whatever it was when edit mode began.
            if (keptrenderpath != -2) glstart.renderpath = keptrenderpath;
            keptrenderpath = -2;
            bvsw.visblock = 0;
            editmode = 0;
        }
        return 1;
    default: return 0;
    }
}
