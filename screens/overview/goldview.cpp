// The Income Overview and the Gold Overview: where the nation's gold comes
// from, what it costs in upkeep, and where this month's gold is going.
#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "orders/recqueue.h"
#include "screens/overview/overview.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/nationteams.h"
#include "world/nations/natvalues.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/unitstrat.h"

namespace {

constexpr int EXITID = 1;
// The divisor is negative so that upkeep, summed as a positive number, shows as a loss: a sum of
// 45 shows as -3. The division drops the remainder, so 14 shows as 0.
constexpr int UPKEEPDIV = -15;  // upkeep is kept in fifteenths of a gold piece a month

// Newline mode is off between the two texts so that name and value share one line, and must be on
// again before the next row. The parity of row picks the bar's shade, so callers count their rows
// from 0.
void tablerow(int row, float indent, const char *text, int value)
{
    boxheadbar(row % 2 ? 2 : 1, 500);
    setnewlinemode(0);
    boxtab(indent);
    boxtextcut(0, 370, "%s", text);
    boxtab(400);
    boxtext(0, "%d", value);
    setnewlinemode(1);
}

void headrow(const char *text, int value)
{
    boxheadbar(0, 500);
    setnewlinemode(0);
    boxtext(0, "%s", text);
    boxtab(400);
    boxtext(0, "%d", value);
    setnewlinemode(1);
}

// Upkeep by monster type: the sum and the number of units of each.
struct upkeeps {
    int32_t sum[monstercap];
    int32_t count[monstercap];
    int total;
};
// Shared by sumupkeep, which fills it, and incomebox, which reads it; the figures hold until the
// next sumupkeep, for whichever nation that was.
upkeeps upkeep;

void sumupkeep(int nation)
{
    std::fill(std::begin(upkeep.sum), std::end(upkeep.sum), 0);
    std::fill(std::begin(upkeep.count), std::end(upkeep.count), 0);
    upkeep.total = 0;
    // The cost of a kind in a province, asked once for all its units there:
    // nothing changes during the walk.
    std::unordered_map<int64_t, int> costs;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // The monster number is checked here because it indexes both arrays below.
        if (r.hp <= 0 || r.owner != nation || r.mnr < 0 || r.mnr >= monstercap) continue;
        const int com = u2c(u) >= 0 ? 1 : 0;
        // The key packs monster, commander flag and province, the three things the cost is asked
        // for. Monster 5 as a commander in province 3 gives 11 << 16 | 3. The cast to 16 bits
        // keeps a negative province from spreading its sign bits over the upper part.
        const int64_t kind = (int64_t{r.mnr} * 2 + com) << 16 | static_cast<uint16_t>(r.lnr);
        auto c = costs.find(kind);
        if (c == costs.end()) c = costs.emplace(kind, gmcround(r.mnr, com, r.lnr)).first;
        // The upkeep itself is still worked out for each unit; only the cost it starts from is
        // shared.
        const int k = getupkeep_with(u, c->second);
        upkeep.total += k;
        upkeep.sum[r.mnr] += k;
        upkeep.count[r.mnr]++;
    }
}

void incomebox(int nation)
{
    // Nothing moves while the figures are read.
    const unitindexhold moved;
    const worldincomehold incomes;
    int provinces = 0, units = 0;
    getkinc(nation, &provinces, &units);
    // Has to run before the rows below, which read the totals it leaves in upkeep.
    sumupkeep(nation);
    clearbox();
    boxtitle("%s", "Income Overview");
    setboxwidth(500);
    boxcontrol(8);
    headrow("Income from Provinces", provinces);
    int row = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (land[l].fortowner == nation) tablerow(row++, 25, land[l].name, gi(l, nation));
    headrow("Income from Units", units);
    headrow("Upkeep Cost for Units", upkeep.total / UPKEEPDIV);
    // The stripes start afresh under the new heading.
    row = 0;
    for (int m = 0; m < monstercap; m++) {
        // Types without upkeep get no row. A type whose sum is 1 to 14 fifteenths still gets one,
        // showing 0.
        if (upkeep.sum[m] <= 0) continue;
        char plural[PLURALLEN], text[PLURALLEN + 20];
        std::snprintf(text, sizeof text, "%d  %s", upkeep.count[m], pluralname(upkeep.count[m], monster[m].name, plural));
        tablerow(row++, 25, text, upkeep.sum[m] / UPKEEPDIV);
    }
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
}

// Ids of the two lines of the Gold Overview that viewgold answers to; the other lines carry id 0.
enum : int { GO_COMS = 2, GO_UNITS = 3 };

void goldbox(int nation)
{
    int gems = 0, pd = 0, uque = 0, cque = 0, buildings = 0, messages = 0;
    kdv(nation, &gems, &pd, &uque, &cque, &buildings, &messages);
    clearbox();
    boxtitle("%s", "Gold Overview");
    setboxwidth(300);
    boxcontrol(8);
    struct goldline {
        const char *fmt;
        int value, id;
    };
    // Built anew on each call, so the values are those of the moment. Each format must take
    // exactly one int, as it is handed to snprintf with value alone.
    const goldline lines[7] = {
        {"Gold left in treasury: %d", kingdom[nation].gold, 0},
        {"Gold being spent on new commanders: %d", cque, GO_COMS},
        {"Gold being spent on new units: %d", uque, GO_UNITS},
        {"Gold being spent on mercenaries: %d", recmercs(nation, -1), 0},
        {"Gold being spent on new province defence: %d", pd, 0},
        {"Gold being spent on new buildings: %d", buildings, 0},
        {"Gold being sent in messages: %d", messages, 0},
    };
    int row = 0;
    for (const goldline &g : lines) {
        boxheadbar(row++ % 2 ? 2 : 1, 300);
        char text[120];
        std::snprintf(text, sizeof text, g.fmt, g.value);
        boxtext(g.id, "%s", text);
    }
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
}

}  // namespace

// The box is rebuilt after every answer until Exit is chosen, so the figures are read again each
// time round. A nation outside the table shows nothing.
void viewincome(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    for (;;) {
        incomebox(nation);
        const int r = modechange(1, 0);
        clearbox();
        if (r == EXITID) return;
    }
}

void viewgold(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    for (;;) {
        goldbox(nation);
        const int r = modechange(1, 0);
        clearbox();
        if (r == EXITID) return;
        // Either line, commanders or units, clears the whole queue of each province whose fort the
        // nation holds, once the player has confirmed. The loop then goes back to goldbox, which
        // reads the spending and the treasury again.
        if ((r == GO_COMS || r == GO_UNITS) && confirm("%s", "Are you sure you want to reset all recruitment?"))
            for (int l = 1; l <= highestland && l < MAXLAND; l++)
                if (land[l].fortowner == nation) clearrecqueue(l, 0);
    }
}
