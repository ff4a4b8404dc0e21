#include "screens/turn/latercodes.h"

#include <cstdlib>

#include "screens/turn/turnmoves.h"
#include "screens/armysetup/armysetup.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/info.h"
#include "screens/scores/scores.h"
#include "screens/magic/gems.h"
#include "screens/messages/messages.h"
#include "screens/messages/pmsgscreen.h"
#include "screens/nations/nations.h"
#include "screens/orders/shortcuts.h"
#include "screens/overview/overview.h"
#include "screens/province/provdominfo.h"
#include "screens/province/provpanel.h"
#include "screens/homes/homes.h"
#include "screens/recruit/mercs.h"
#include "screens/recruit/recruit.h"
#include "screens/replays/replays.h"
#include "screens/magic/researchscreen.h"
#include "screens/treasury/treasury.h"
#include "screens/turn/mapfilters.h"
#include "screens/turn/turnstate.h"
#include "screens/info/ustatbox.h"
#include "screens/unitdump.h"
#include "gui/frame/scenes.h"
#include "runtime/boxmsg.h"
#include "scene3d/nebula/nebula.h"
#include "world/game/settings.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/natvalues.h"
#include "world/nations/kingdom.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/tables/dscr.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// A nation number past every nation: the nebula's plain grey.
constexpr int neutraltint = 600;

void dominionscreen(int) { provdominfo(tscreen.nation, tscreen.lnr, 0); }

void population(int)
{
    viewpopulation(tscreen.nation, tscreen.lnr);
    tscreen.figsdirty = 1;
}

void messages(int) { viewmsgs(tscreen.nation, tscreen.gamename); }

// A screen's answer that sends the player to a province (above 0) or to a
// commander (~commander).
void goanswer(int r)
{
    if (r > 0) gotoland = r;
    else if (r < 0) gotocom = -1 - r;
}

void topbarscreens(int code)
{
    const int n = tscreen.nation, l = tscreen.lnr;
    switch (code) {
    case 1:
        if (land[l].fortowner == n) buildarmy(l, n);
        tscreen.figsdirty = 1;
        break;
    case 2: pkn(n, l, firstsel(), -1, 0); break;
    case 3: goanswer(viewstatistics(n)); break;
    case 4: pmsgscreen(n); break;
    case 5: goanswer(viewnations(n)); break;
    case 6: viewscoregraphs(n); break;
    case 7: hof(n); break;
    case 8: viewpretenders(n); break;
    default: break;
    }
}

void armiesheading(int code) { pkn(tscreen.nation, code == 13 ? -1 : -2, firstsel(), tscreen.lnr, 0); }
void temples(int) { vt(tscreen.nation); }

void defence(int)
{
    buydef(tscreen.nation, tscreen.lnr);
    tscreen.figsdirty = 1;
}

// What province defence is, for the player who right-clicks its figure.
void defencetext(int) { boxmsg("%s", dscrtext(getdscrf("Province Defence"))); }

void scoutreport(int)
{
    const int m = sctmsg(tscreen.nation, tscreen.lnr);
    if (m >= 0 && m < MAXMSG) readmsg(tscreen.nation, tscreen.gamename, m);
}

void shortcutpage(int) { textpages(2); }
void research(int) { viewresearch(tscreen.nation); }

void enchantsanditems(int code)
{
    if (code == 46) {
        const int r = viewench(tscreen.nation);
        if (r > 0) gotoland = r;
        return;
    }
    viewmit(tscreen.nation, tscreen.lnr, -1);
    tscreen.figsdirty = 1;
}

void armysetupsel(int) { pkn(tscreen.nation, tscreen.lnr, firstsel(), -1, 1); }
void filterkey(int code) { togglefilter(code); }
void replays(int) { viewvcrs(tscreen.nation, tscreen.lnr, tscreen.replays, tscreen.gamename); }

void filtersandmercs(int code)
{
    if (code == 91) mapfilters(tscreen.nation);
    else hiremercs(tscreen.nation, tscreen.lnr);
}

void thronesreportschronicle(int code)
{
    const int n = tscreen.nation;
    if (code == 94) viewthrones(n);
    else if (code == 95) viewvcrreports(n, tscreen.lnr, tscreen.replays, tscreen.gamename);
    else viewchronicle(n, tscreen.lnr);
}

void ordershortcuts(int code)
{
    if (code == 99) ordermenukey(tscreen.nation);
    else ordershortcut(code, tscreen.nation);
    tscreen.figsdirty = 1;
}

void magicsite(int code)
{
    const int slot = std::abs(code) - 300;
    if (slot >= LANDSITES) return;
    const int s = land[tscreen.lnr].sites[slot];
    if (s > 0) featbox(s, tscreen.lnr);
}

void gems(int code)
{
    if (shiftheld()) PoolGems(tscreen.nation, tscreen.lnr, code - 450);
    else viewgems(tscreen.nation);
    tscreen.figsdirty = 1;
}

void overviews(int code)
{
    const int n = tscreen.nation;
    if (code == 982) viewgold(n);
    else if (code == 983) goanswer(viewmagicitems(n));
    else viewincome(n);
}

void fortbox(int)
{
    const int l = tscreen.lnr;
    if (land[l].fortnr > 0 && (infolevel(l, tscreen.nation) & 1)) castlebox(tscreen.nation, l, land[l].fortnr);
}

void nationvalue(int)
{
    if (debuglevel > 0) boxmsg("%d", kdvsimple(tscreen.nation));
}

void enchantment(int code) { enchbox(std::abs(code) - 30000); }

void orderlines(int code)
{
    orderline(code - 100000, tscreen.nation);
    tscreen.figsdirty = 1;
}

// A right click on a commander's token: his box, stepping through the
// nation's commanders of the province.
void statistics(int code)
{
    const int cnr = -code - 600000;
    if (cnr < 0 || cnr >= MAXCOMS) return;
    const int unr = nationcomunit(cnr, tscreen.nation);
    if (unr < 0) return;
    static int sel[201];
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS && n < 200; c++) {
        const int u = nationcomunit(c, tscreen.nation);
        if (u >= 0 && unit[u].lnr == unit[unr].lnr) sel[n++] = u;
    }
    sel[n] = -1;
    ustatbox(unr, sel, 1, stat_inplay);
    tscreen.figsdirty = 1;
}

}  // namespace

turncoderow turncodes[] = {
    {1, 8, topbarscreens},     // recruit, army setup, statistics, messages, overviews
    {13, 14, armiesheading},   // armies heading here, patrolling here
    {17, 17, temples},         // temple
    {-17, -17, temples},
    {19, 19, defence},         // province defence
    {-19, -19, defencetext},   // what province defence is
    {22, 22, scoutreport},     // scouting report
    {26, 26, shortcutpage},    // shortcut page
    {44, 44, research},        // research
    {46, 47, enchantsanditems},  // enchantments, item treasury
    {50, 50, armysetupsel},    // army setup of the selection
    {51, 59, filterkey},       // map filters
    {71, 71, replays},         // battle replays
    {79, 85, dominionscreen},
    {-85, -79, dominionscreen},
    {88, 88, filterkey},       // ritual arrows
    {91, 92, filtersandmercs}, // map filters screen, mercenaries
    {94, 96, thronesreportschronicle},  // thrones, battle reports, chronicle
    {98, 299, ordershortcuts}, // order shortcuts and the order menu
    {300, 349, magicsite},     // magic sites
    {-349, -300, magicsite},
    {402, 402, population},
    {450, 499, gems},          // gems
    {982, 984, overviews},     // treasury, item overview, income
    {989, 989, nationvalue},   // nation value
    {991, 991, fortbox},       // fort
    {-991, -991, fortbox},
    {993, 993, messages},
    {30000, 30999, enchantment},  // enchantments
    {-30999, -30000, enchantment},
    {100000, 199999, orderlines},  // order lines of the tokens
    {-699999, -600000, statistics},  // statistics of a commander
};
// The codes that give orders or change the map's filters open no screen;
// research and the treasures lie over the faded map; every other screen
// over the dimmed map.
turnbg turnbackground(int code)
{
    struct bgrow {
        int lo, hi;
        turnbg bg;
    };
    static constexpr bgrow rows[] = {
        {51, 59, turnbg::none},   {88, 88, turnbg::none},   {98, 98, turnbg::none},
        {100, 299, turnbg::none}, {44, 44, turnbg::faded},  {46, 47, turnbg::faded},
        {450, 499, turnbg::faded},
    };
    for (const bgrow &r : rows)
        if (code >= r.lo && code <= r.hi) return r.bg;
    return turnbg::dimmed;
}

const int turncodecount = static_cast<int>(sizeof turncodes / sizeof turncodes[0]);

int runturncode(int code)
{
    for (int i = 0; i < turncodecount; i++) {
        const turncoderow &r = turncodes[i];
        if (code < r.lo || code > r.hi) continue;
        if (!r.act) return 1;
        const turnbg bg = turnbackground(code);
        if (bg != turnbg::none) entermode(static_cast<int>(bg));
        // The nebula behind a faded map is no nation's while the screen is
        // up, and the player's again after it.
        const bool tint = bg == turnbg::faded && !settings.textonly;
        if (tint) setnebulacolor(neutraltint);
        r.act(code);
        if (tint) setnebulacolor(tscreen.nation);
        return 1;
    }
    return 0;
}
