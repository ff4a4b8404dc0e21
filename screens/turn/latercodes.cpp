#include "screens/turn/latercodes.h"

#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "screens/province/provdominfo.h"
#include "screens/province/provpanel.h"
#include "screens/homes/homes.h"
#include "screens/turn/turnmoves.h"
#include "screens/turn/turnstate.h"
#include "world/units/unit.h"

namespace {

void dominion(int) { provdominfo(tscreen.nation, tscreen.lnr, 0); }

void population(int)
{
    viewpopulation(tscreen.nation, tscreen.lnr);
    tscreen.figsdirty = 1;
}

void messages(int) { viewmsgs(tscreen.nation, tscreen.gamename); }

void shortcuts(int) { textpages(2); }

// A right click on a commander's token: his box, stepping through the
// nation's commanders of the province.
void comstats(int code)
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
    {1, 8, nullptr},           // recruit, army setup, messages, overviews
    {13, 14, nullptr},         // armies heading here, patrolling here
    {17, 17, nullptr},         // temple
    {-17, -17, nullptr},
    {19, 19, nullptr},         // province defence
    {-19, -19, nullptr},
    {22, 22, nullptr},         // scouting report
    {26, 26, shortcuts},
    {44, 44, nullptr},         // research
    {46, 47, nullptr},         // enchantments, item treasury
    {50, 59, nullptr},         // army setup of the selection, map filters
    {71, 71, nullptr},         // battle replays
    {79, 85, dominion},
    {-85, -79, dominion},
    {88, 88, nullptr},         // ritual arrows
    {91, 92, nullptr},         // map filters screen, mercenaries
    {94, 96, nullptr},         // thrones, battle reports, chronicle
    {98, 299, nullptr},        // order shortcuts
    {300, 349, nullptr},       // magic sites
    {-349, -300, nullptr},
    {402, 402, population},
    {450, 499, nullptr},       // gems
    {982, 984, nullptr},       // treasury, item overview, income
    {989, 989, nullptr},       // nation value
    {991, 991, nullptr},       // fort
    {-991, -991, nullptr},
    {993, 993, messages},
    {30000, 30999, nullptr},   // enchantments
    {-30999, -30000, nullptr},
    {100000, 199999, nullptr}, // order lines of the tokens
    {-699999, -600000, comstats},
};
const int turncodecount = static_cast<int>(sizeof turncodes / sizeof turncodes[0]);

int runturncode(int code)
{
    for (int i = 0; i < turncodecount; i++) {
        const turncoderow &r = turncodes[i];
        if (code < r.lo || code > r.hi) continue;
        if (r.act) r.act(code);
        return 1;
    }
    return 0;
}
