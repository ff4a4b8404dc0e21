#include "screens/orders/shortcuts.h"

#include "gui/areas/areas.h"
#include "runtime/log.h"
#include "screens/orders/ordermenu.h"
#include "screens/tokens/gemgather.h"
#include "world/armies/armyval.h"
#include "world/orders/comsel.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int portraitbase = 600000, orderbase = 100000;
constexpr int gatherslaves = 98;
constexpr int bloodpath = 8;

// A commander of the nation the screen may give orders to: his unit lives
// and stands in a province. Codes of a token drawn before a sub-screen
// changed the world may name anyone.
bool actionable(int cnr, int nation)
{
    if (cnr < 0 || cnr >= MAXCOMS || cnr > highestcom) return false;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0 || unit[u].lnr >= MAXLAND) return false;
    return unit[u].owner == nation;
}

// The commander whose token is under the pointer, -1 none.
int tokenunderpointer()
{
    const int id = gethoverid();
    if (id >= portraitbase && id < portraitbase + MAXCOMS) return id - portraitbase;
    if (id >= orderbase && id < orderbase + MAXCOMS) return id - orderbase;
    return -1;
}

void giveone(int code, int cnr)
{
    if (code == gatherslaves) gathergems(cnr, bloodpath);
    else changeoneorder(cnr, code - 100);
}

}  // namespace

void ordershortcut(int code, int nation)
{
    if (code != gatherslaves && (code < 100 || code > 299)) return;
    if (comsel[0] < 0) {
        const int c = tokenunderpointer();
        dbg("ordershortcut %d b%d butt%d\n", code, guistep.hoverarea, gethoverid());
        if (actionable(c, nation)) giveone(code, c);
        return;
    }
    // A copy: giving an order may open a menu that changes the selection.
    int sel[MAXCOMSEL];
    int count = 0;
    for (int i = 0; i < MAXCOMSEL && comsel[i] >= 0; i++) sel[count++] = comsel[i];
    for (int i = 0; i < count; i++)
        if (actionable(sel[i], nation) && comnation(sel[i]) == nation) giveone(code, sel[i]);
}

void ordermenukey(int nation)
{
    const int c = comsel[0] >= 0 ? comsel[0] : tokenunderpointer();
    if (actionable(c, nation)) changeorder(c);
}

void orderline(int cnr, int nation)
{
    if (actionable(cnr, nation)) changeorder(cnr);
}
