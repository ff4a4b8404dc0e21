/*
 * Edits a nation's word of map layer bits by two routes, a dialog and single key codes. The dialog
 * unpacks the word into one on/off entry per table row, lets the box change those entries and
 * packs them into a new word on exit. The key route flips bits straight in the live word. Both
 * share tscreen.livefilter as the word in use and kingdom[].kint1 as the stored one.
 */
#include "screens/turn/mapfilters.h"

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/view/arrows.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/turn/turnstate.h"
#include "world/armies/armycache.h"
#include "world/nations/kingdom.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int exitid = 999;
constexpr int gf_disciples = 0x80;  // a game of teams with disciples
constexpr int gf_nonames = 0x4;     // the map never names provinces

constexpr int bit(int b) { return 1 << b; }

// The dialog's toggles in the order of the map's layers: the bits each
// controls (the first tells its state), its label, help text and click code.
struct filterrow {
    int bits;
    const char *label;
    const char *tip;
    int code;
};
constexpr filterrow filterrows[] = {
    {bit(2) | bit(8), "Flags and forts", "(ctrl + 1) Show/hide forts and province ownership flags on the map", 1},
    {bit(3) | bit(4), "Armies and movement arrows", "(ctrl + 2) Show/hide armies on the map", 2},
    {bit(0), "Dominion",
     "(ctrl + 3) Show/hide dominion overlay on the map. Friendly dominion colors provinces yellow and enemy "
     "dominion colors the provinces black.",
     3},
    {bit(7), "Income box", "(ctrl + 4) Show/hide box with province income values on the map", 4},
    {bit(6), "Thrones & events", "(ctrl + 5) Show/hide icons for thrones, enchantments, story events and more", 5},
    {bit(12), "Show my troops in allied provinces", "(ctrl + 6) Show/hide my troops when they are in allied provinces",
     6},
    {bit(13), "Show allied troops in my provinces",
     "(ctrl + 7) Show/hide my allied troops when they are in my provinces", 7},
    {bit(5), "Neighbors", "(ctrl + 8) Show/hide lines from all neighbors that connect to the selected province", 8},
    {bit(10), "Names", "(ctrl + 9) Show/hide province names on the map", 9},
    {bit(9), "Labs, temples and magic sites", "Show/hide icons for labs, temples and magic sites", 10},
    {bit(14), "Dominion candles",
     "Show/hide dominion candles on the map. Friendly dominion is shown as yellow candles, enemy dominion as black "
     "candles.",
     11},
    {bit(16), "Remote rituals", "(ctrl + 0) Show/hide lines for rituals that are cast at other provinces", 11},
    {bit(1), "Impassable Borders",
     "Show/hide impassable borders (impassable borders can be used by certain rituals and teleporting units)", 12},
};
constexpr int rowcount = static_cast<int>(sizeof filterrows / sizeof filterrows[0]);
static_assert(rowcount == MAPFILTERROWS);
// These index filterrows, so they must follow the table's order. The static_assert checks only the
// number of rows; a row moved without its name would put another toggle under the disciples or
// names condition.
enum rowname { r_flags, r_armies, r_dominion, r_income, r_events, r_mine, r_allied, r_nbrs, r_names, r_sites,
               r_candles, r_rituals, r_borders };

// Scans upwards from bit 0, so bit(2) | bit(8), which is 0x104, gives 4. An empty mask gives 0,
// which reads as off for every word.
int lowestbit(int bits)
{
    for (int b = 0; b < 32; b++)
        if (bits & bit(b)) return bit(b);
    return 0;
}

void toggle(int *on, int r)
{
    const filterrow &f = filterrows[r];
    // mapfilters acts on no toggle code itself, so a click can reach the word only through this
    // pointer into on.
    boxtoggle(f.code, &on[r], "%s", f.label);
    boxtooltip("%s", f.tip);
}

void heading(const char *text) { boxtextfancy(0, "%s", text); }

}  // namespace

void mapfilterstates(int word, int *on)
{
    // Only the lower bit of a pair counts. The word 0x100 shows "Flags and forts" as off and loses
    // bit 8 on exit, while 0x4 shows it as on and comes back as 0x104.
    for (int r = 0; r < rowcount; r++) on[r] = (word & lowestbit(filterrows[r].bits)) ? 1 : 0;
}

void mapfiltersbox(int *on)
{
    const bool disciples = gameinfo.gameflags & gf_disciples;
    const bool names = !(gameinfo.gameflags & gf_nonames);
    boxtitle("Map Filters");
    heading("Armies & Movement");
    toggle(on, r_flags);
    toggle(on, r_armies);
    // A toggle left out of the box keeps the state read from the word, so its layer bit survives
    // the packing on exit.
    if (disciples) {
        toggle(on, r_mine);
        toggle(on, r_allied);
    }
    heading("Misc");
    for (int r : {r_dominion, r_candles, r_income, r_events, r_nbrs, r_borders}) toggle(on, r);
    if (names) toggle(on, r_names);
    toggle(on, r_sites);
    toggle(on, r_rituals);
    boxline();
    boxtext(exitid, "Exit");
    addshortcut(exitid, key_esc);
    addshortcut(exitid, key_return);
    for (int k = 1; k <= 9; k++) addshortcut2(k, '0' + k);
    addshortcut2(11, '0');
    showbox(-1, -1);
}

void mapfilters(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "mapfilters: bad nation");
    // The live word can differ from the stored one after a toggle made with Tab held, so it is
    // preferred while the turn screen shows this nation.
    const int live = tscreen.nation == nation ? tscreen.livefilter : kingdom[nation].kint1;
    int on[rowcount];
    mapfilterstates(live, on);
    for (;;) {
        clearbox();
        mapfiltersbox(on);
        if (modechange(1, 0) == exitid) break;
    }
    clearbox();
    int word = 0;
    for (int r = 0; r < rowcount; r++)
        if (on[r]) word |= filterrows[r].bits;
    dbg("mapfilters %d: %x -> %x\n", nation, live, word);
    kingdom[nation].kint1 = word;
    // The live word belongs to tscreen.nation; a dialog for another nation changes only that
    // nation's stored word.
    if (tscreen.nation == nation) tscreen.livefilter = word;
    cachearmysizes(nation);
}

void togglefilter(int code)
{
    const int n = tscreen.nation;
    if (n < 0 || n >= MAXNATIONS) return;
    int w = tscreen.livefilter;
    // Moves two bits as one layer, led by a. With bits 2 and 8, 0x104 becomes 0 and 0 becomes
    // 0x104 again.
    auto pair = [&w](int a, int b) {
        if (w & bit(a)) w ^= bit(a) | bit(b);
        else w |= bit(a) | bit(b);
    };
    switch (code) {
    case 51: pair(2, 8); break;
    case 52:
        pair(3, 4);
        dirtyarrows();
        break;
    case 53: w ^= bit(0); break;
    case 54: w ^= bit(7); break;
    case 55: w ^= bit(6); break;
    case 56: w ^= bit(12); break;
    case 57: w ^= bit(13); break;
    case 58: w ^= bit(5); break;
    case 59: w ^= bit(10); break;
    case 88:
        dbg("ctrl-0 toggle rit arrow\n");
        w ^= bit(16);
        dirtyarrows();
        break;
    default: return;
    }
    tscreen.livefilter = w;
    if (!tscreen.tabheld) kingdom[n].kint1 = w;
    // Runs after the new live word is in place, and only for bits 12 and 13, the layers of troops
    // shared between allies.
    if (code == 56 || code == 57) cachearmysizes(n);
}
