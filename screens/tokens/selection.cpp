/*
 * Keeps the selected commanders in comsel and the army numbers in com[].armynr, where 0 means no
 * army. The list has no stored length: entries stand packed from index 0 and the first negative
 * one ends it, so comsellast searches for the end and the selection functions build on it. A group
 * is selected by passing its members one by one to selectcom, which does the refusing.
 */
#include "screens/tokens/selection.h"

#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/nations/nationteams.h"
#include "world/orders/comsel.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

int tokencols = 1, tokenrows = 1;

namespace {

constexpr ukey uk_insane = static_cast<ukey>(310);  // the month's madness

// Guards only the upper bound; the callers deal with negative numbers themselves.
void checkcnr(int cnr, const char *what) { fatalif(cnr >= MAXCOMS, what); }

// The commander's unit when it is alive, else -1.
int liveunit(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
    return u;
}

}  // namespace

int comsellast()
{
    for (int i = 0; i < MAXCOMSEL; i++)
        if (comsel[i] < 0) return i - 1;
    // A full list has no room for the closing -1, so its end is known by the array's size.
    return MAXCOMSEL - 1;
}

int comselfull() { return comsellast() >= MAXCOMSEL - 1; }

int selindex(int cnr)
{
    if (cnr < 0) return -1;
    const int last = comsellast();
    for (int i = 0; i <= last; i++)
        if (comsel[i] == cnr) return i;
    return -1;
}

int selectcom(int cnr)
{
    checkcnr(cnr, "selectcom: bad cnr");
    const int u = liveunit(cnr);
    if (u < 0 || unit[u].master >= 0) return -1;
    const int i = selindex(cnr);
    // Comes before the madness test, so a commander already in the list still gets his index back.
    if (i >= 0) return i;
    if (getitemfx(cnr, uk_insane, 1) > 0) return -1;
    const int last = comsellast();
    if (last < MAXCOMSEL - 1) {
        comsel[last + 1] = cnr;
        // The old end mark was just overwritten; a new one follows unless the last place is now
        // taken.
        if (last + 2 < MAXCOMSEL) comsel[last + 2] = -1;
    }
    return -1;
}

void deselectcom(int cnr)
{
    const int i = selindex(cnr);
    if (i < 0) return;
    const int last = comsellast();
    // Closes the gap: taking 7 out of 4, 7, 9 leaves 4, 9, -1.
    for (int k = i; k < last; k++) comsel[k] = comsel[k + 1];
    comsel[last] = -1;
}

int selectarmygroup(int cnr)
{
    clearcomsel();
    checkcnr(cnr, "selectarmygroup: bad cnr");
    if (cnr < 0 || com[cnr].unr < 0) return -1;
    // Chosen first so that he heads the list; when the loop below meets him again, selectcom adds
    // no second entry.
    const int r = selectcom(cnr);
    const int u = com[cnr].unr;
    if (com[cnr].armynr == 0) {
        com[cnr].armynr = static_cast<int16_t>(getfreearmynr(unit[u].owner));
        return r;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int k = liveunit(c);
        if (k < 0 || com[c].armynr != com[cnr].armynr) continue;
        if (unit[k].owner != unit[u].owner || unit[k].master >= 0 || unit[k].lnr != unit[u].lnr) continue;
        selectcom(c);
    }
    return r;
}

void fixarmynrs()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        if (unit[u].lnr <= 0) {
            com[c].armynr = 0;
            continue;
        }
        if (com[c].armynr == 0) continue;
        // Only higher numbers are compared, so the lowest keeps the army: of commanders 3, 8 and
        // 12 in provinces 10, 11 and 10, only 8 loses the number.
        for (int k = c + 1; k <= highestcom && k < MAXCOMS; k++) {
            const int v = com[k].unr;
            if (v < 0 || v >= MAXUNITS || com[k].armynr != com[c].armynr) continue;
            if (unit[v].owner == unit[u].owner && unit[v].lnr != unit[u].lnr) com[k].armynr = 0;
        }
    }
}

void cleararmynr(int nation, int armynr, int lnr)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || com[c].armynr != armynr) continue;
        if (unit[u].owner == nation && unit[u].lnr != lnr) com[c].armynr = 0;
    }
}

int comonpage(int cnr, int first)
{
    checkcnr(cnr, "comonpage: bad cnr");
    if (cnr < 0 || com[cnr].unr < 0) return -1;
    const int u = com[cnr].unr;
    if (unit[u].lnr <= 0) return -1;
    if (highestcom < 0) return 1;
    int pos = 0;
    // The position is the count of lower-numbered live companions. With 4 columns, 3 rows and
    // first 12, positions 12 to 23 are on the page.
    for (int c = 0; c < cnr; c++) {
        const int k = com[c].unr;
        // A free unit slot (hit points 0) stands nowhere, whatever its old
        // province field says.
        if (k >= 0 && k < MAXUNITS && unit[k].hp > 0 && unit[k].lnr == unit[u].lnr && unit[k].owner == unit[u].owner)
            pos++;
    }
    return first <= pos && pos < first + tokencols * tokenrows ? 1 : 0;
}

int comidle(int cnr)
{
    checkcnr(cnr, "comidle: bad cnr");
    const int u = liveunit(cnr);
    if (u < 0 || unit[u].lnr < 0) return 0;
    const int p = unit[u].lnr;
    if (p >= MAXLAND) return 0;
    // Order codes other than 0 and 2 count as orders already given.
    switch (com[cnr].hostorder) {
    case 0:
        return sameteam(unit[u].owner, land[p].fortowner) || (landmap[p].terrain & tmask(tb_vast)) ? 1 : 0;
    case 2: return com[cnr].orderarg[0] <= 0 ? 1 : 0;
    default: return 0;
    }
}
