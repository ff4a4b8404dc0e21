/*
 * Holds the set of selected commanders and squads, and gives orders, moves and colours to them.
 * Removing an entry leaves a hole instead of shifting the rest, so loops run from 0 to bsel.count
 * and must pass over entries with both numbers at -1. bselarmy decides which commanders belong to
 * the screen by reading bsel.nation, lnr and dest, which have to be set before an area is added.
 * Changes go straight into the com records.
 */
#include "screens/armysetup/bsel.h"

#include <algorithm>

#include "orders/batorders.h"
#include "orders/batpos.h"
#include "orders/squadcheck.h"
#include "runtime/log.h"
#include "world/armies/armyval.h"
#include "world/armies/batorder.h"
#include "world/armies/squad.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// The count must start at -1, because 0 would mean that entry 0 is in use. Entries beyond the
// count are never read, so their zeros do no harm.
bselrec bsel = [] {
    bselrec b{};
    b.count = -1;
    b.nation = b.lnr = b.dest = -1;
    return b;
}();

namespace {

constexpr int ORD_PATROL = 3, ORD_BREAKSIEGE = 32, ORD_MOVEPATROL = 46;

// The commander number is checked before it indexes com, and the unit number before bselarmy uses
// it to index unit.
bool hascom(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
}

void setrgba(float *r, float *g, float *b, float *a, float rr, float gg, float bb, float aa)
{
    *r = rr;
    *g = gg;
    *b = bb;
    *a = aa;
}

}  // namespace

// Empties the selection only: nation, lnr and dest keep their values.
void clearbsel()
{
    for (bselentry &x : bsel.e) x = {-1, -1};
    bsel.count = -1;
}

// Both numbers must match, so a commander is looked up with squad -1 and a squad with cnr -1.
int bselindex(int cnr, int squad)
{
    for (int i = 0; i <= bsel.count; i++)
        if (bsel.e[i].cnr == cnr && bsel.e[i].squad == squad) return i;
    return -1;
}

int addbsel(int cnr, int squad)
{
    if (cnr < 0 && squad < 0) return -1;
    const int at = bselindex(cnr, squad);
    if (at >= 0) return at;
    for (int i = 0; i < BSELCAP; i++) {
        // Takes the first hole, or else the slot just past the count. With count 2 and entry 1
        // freed, the new pair goes into 1 and the count stays 2; without a hole it goes into 3 and
        // the count becomes 3.
        if (i <= bsel.count && (bsel.e[i].cnr >= 0 || bsel.e[i].squad >= 0)) continue;
        bsel.e[i] = {cnr, squad};
        bsel.count = std::max(bsel.count, i);
        return i;
    }
    return -1;
}

void removebsel(int cnr, int squad)
{
    const int at = bselindex(cnr, squad);
    if (at < 0) return;
    // Other entries keep their index. If entry 2 is already free and 3 is removed, the loop below
    // lowers the count from 3 to 1.
    bsel.e[at] = {-1, -1};
    while (bsel.count >= 0 && bsel.e[bsel.count].cnr < 0 && bsel.e[bsel.count].squad < 0) bsel.count--;
}

int bselarmy(int cnr)
{
    if (!hascom(cnr)) return 0;
    const unitrec &u = unit[com[cnr].unr];
    // The leading unit must be alive, belong to the screen's nation and have no master.
    if (u.hp <= 0 || u.owner != bsel.nation || u.master >= 0) return 0;
    if (bsel.dest >= 0) {
        // With a destination set, the army consists of those whose comdestination is that same
        // place.
        if (comdestination(cnr) != bsel.dest) return 0;
        const landrec &d = land[bsel.dest];
        // Over our own fort only the armies that guard it or break its siege.
        if (bsel.dest < MAXLAND && d.fortnr > 0 && d.fortowner == bsel.nation && d.owner == bsel.nation) {
            const int o = com[cnr].hostorder;
            if (o != ORD_PATROL && o != ORD_BREAKSIEGE && o != ORD_MOVEPATROL) return 0;
        }
    }
    if (bsel.lnr >= 0 && u.lnr != bsel.lnr) return 0;
    return 1;
}

// Commanders and squads are tested each by their own position, so a rectangle can take a squad
// without its commander. A pair that was already selected is counted too, since addbsel returns
// its index.
int bseladdarea(int x1, int y1, int x2, int y2)
{
    int added = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!bselarmy(c)) continue;
        const comrec &m = com[c];
        dbg("bseladdarea maybe %s at %d,%d\n", m.name, m.comx, m.comy);
        if (x1 <= m.comx && m.comx <= x2 && y1 <= m.comy && m.comy <= y2 && addbsel(c, -1) >= 0) added++;
        for (int s = 0; s < COMSQUADS; s++) {
            // Bodyguards stand with their commander, never on their own.
            if (m.squad[s] < 0 || m.batorder[s] == bo_guardcom) continue;
            if (x1 <= m.squadx[s] && m.squadx[s] <= x2 && y1 <= m.squady[s] && m.squady[s] <= y2 &&
                addbsel(-1, m.squad[s]) >= 0)
                added++;
        }
    }
    return added;
}

int bselall()
{
    // Positions are stored as int8_t values, so these bounds take in all of them.
    return bseladdarea(-999, -999, 999, 999);
}

void applybatordtosel(int value)
{
    for (int i = 0; i <= bsel.count; i++) {
        const bselentry x = bsel.e[i];
        if (x.squad >= 0) {
            // A squad that no longer has a commander is passed over.
            const int c = squad2com(x.squad);
            if (c < 0) continue;
            const int s = comsquadslot(c, x.squad);
            dbg("applybatordtosel %s si %d %d\n", com[c].name, s, value);
            setbatorder(c, s, value);
        } else if (x.cnr >= 0) {
            dbg("applybatordtosel %s %d\n", com[x.cnr].name, value);
            // Guarding and hold-and-attack are squad orders, so commanders in a mixed selection
            // ignore them while the squads obey.
            if (value < 0 || !hascom(x.cnr) || value == bo_guardcom || value == bo_holdattack) continue;
            comrec &m = com[x.cnr];
            if (value < BATTARGETVALUE) {
                if (!batordervalid(value)) continue;
                m.comorder = static_cast<uint8_t>(value);
                // A new main order starts without a target, and order 0 also wipes the whole
                // script.
                m.comtarget = 0;
                if (value == 0) std::fill(std::begin(m.squadval), std::end(m.squadval), int16_t(bs_empty));
            } else if (battargetvalid(value - BATTARGETVALUE)) {
                m.comtarget = static_cast<uint8_t>(value - BATTARGETVALUE);
            }
            fixbattleorders(x.cnr);
        }
    }
}

void movebsel(int dx, int dy)
{
    for (int i = 0; i <= bsel.count; i++) {
        const bselentry x = bsel.e[i];
        if (x.cnr >= 0 && hascom(x.cnr)) {
            comrec &m = com[x.cnr];
            // Each entry is limited on its own: a commander at 11 moved by 3 stops at 12. A group
            // pushed against the edge therefore loses its spacing.
            m.comx = static_cast<int8_t>(std::clamp(m.comx + dx, -12, 12));
            m.comy = static_cast<int8_t>(std::clamp(m.comy + dy, -12, 12));
        } else if (x.squad >= 0) {
            const int c = squad2com2(x.squad);
            const int s = c >= 0 ? comsquadslot(c, x.squad) : -1;
            if (s < 0) continue;
            // This wide limit keeps the sum within int8_t before the cast; enfpos then works on
            // the slot.
            com[c].squadx[s] = static_cast<int8_t>(std::clamp(com[c].squadx[s] + dx, -99, 99));
            com[c].squady[s] = static_cast<int8_t>(std::clamp(com[c].squady[s] + dy, -99, 99));
            enfpos(c, s);
        }
    }
}

// The first match wins, so a guarding squad gets the guard colour even if it is undisciplined, and
// a rear target hides the colour of a hold order.
void squadordercolor(int cnr, int slot, float *r, float *g, float *b, float *a)
{
    const comrec &m = com[cnr];
    const int o = m.batorder[slot];
    if (o == bo_guardcom) setrgba(r, g, b, a, 0.1f, 0.1f, 0.4f, 0.4f);
    else if (m.squad[slot] >= 0 && squadundisciplined(m.squad[slot])) setrgba(r, g, b, a, 1.0f, 0.3f, 0.3f, 0.6f);
    else if (m.battarget[slot] == bt_rear) setrgba(r, g, b, a, 0.2f, 0.8f, 0.8f, 0.6f);
    else if (o == bo_holdattack || o == bo_holdfire) setrgba(r, g, b, a, 0.4f, 0.4f, 0.8f, 0.6f);
    else if (o == bo_retreat) setrgba(r, g, b, a, 0.9f, 0.9f, 0.2f, 0.6f);
    else setrgba(r, g, b, a, 0.5f, 0.5f, 0.5f, 0.6f);
}

void comordercolor(int cnr, float *r, float *g, float *b, float *a)
{
    const comrec &m = com[cnr];
    const int o = m.comorder;
    // Lack of discipline comes before the order, so such a commander has the same colour whatever
    // he is told to do.
    if (unitattr(m.unr, ukey::undisciplined, 1) >= 1) setrgba(r, g, b, a, 1.0f, 0.3f, 0.3f, 0.7f);
    else if (o == bo_spells || o == bo_advancespells) setrgba(r, g, b, a, 0.8f, 0.2f, 0.8f, 0.6f);
    else if (o == bo_retreat) setrgba(r, g, b, a, 0.9f, 0.9f, 0.2f, 0.7f);
    else if (o == bo_attack || o == bo_flyattack) setrgba(r, g, b, a, 0.4f, 0.4f, 0.9f, 0.7f);
    else setrgba(r, g, b, a, 0.5f, 0.5f, 0.5f, 0.7f);
}
