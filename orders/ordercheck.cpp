/*
 * Goes through a nation's commanders and the recruitment queues of provinces whose fort it owns,
 * and corrects in place whatever falls outside the permitted values. For each commander the battle
 * set-up is repaired first, then his host order is judged by its code and arguments and replaced
 * by Defend if one is bad. Queue entries are compared with the price worked out here and removed
 * when the gold does not fit. Refused orders and entries are counted together; battle set-up
 * repairs are logged but not counted.
 */
#include "orders/ordercheck.h"

#include <cstring>

#include "magic/rituals/wishparse.h"
#include "orders/batorders.h"
#include "orders/batpos.h"
#include "orders/squadcheck.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

namespace {

// These limits are inclusive: the highest number accepted, not a table size.
constexpr int lastprovince = 1989;
constexpr int lastspell = 7999;
constexpr int lastitem = 1999;
constexpr int lastnation = 499;
constexpr int lastfort = 49;
constexpr int lastslot = 11;
constexpr int lastpath = 8;
constexpr int lastyield = 100;
constexpr int lastmonster = 19999;
constexpr int wisheffect = 10034;

bool within(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// A destination: a province, or 0 / -1 for none.
bool destination(int v)
{
    return v == 0 || v == -1 || within(v, 1, lastprovince);
}

bool moveorder(int k)
{
    return k == ho_move || k == ho_hide || k == ho_movepatrol || k == ho_raid ||
           k == ho_sneakattack;
}

// The field of the order that no honest order carries, or null.
const char *badfield(int k, const int *a, int gembound)
{
    // An order code without a name of its own is refused before its arguments are looked at.
    if (std::strcmp(hostordername(k), "Unknown order") == 0) return "code";
    // True for a bad amount: negative, or more than the nation could have set aside.
    auto amount = [gembound](int v) { return v < 0 || v > gembound; };
    if (moveorder(k)) {
        if (!destination(a[0])) return "destination";
        if (!destination(a[1])) return "second destination";
    }
    switch (k) {
    case ho_empower:
        if (!within(a[0], 0, lastpath)) return "path";
        break;
    case ho_ritual:
    case ho_monthlyritual:
        // Must come before the wish test below, which uses the number as an index into the spell
        // table.
        if (!within(a[0], 1, lastspell)) return "spell";
        if (amount(a[1])) return "gems paid";
        // A wish carries its kind where other rituals name their target.
        if (spell[a[0]].effect == wisheffect) {
            if (!within(a[2], wk_nothing, wk_uncurse)) return "wish";
        } else if (!destination(a[2])) {
            return "target";
        }
        // 0 means that no item is used.
        if (a[4] != 0 && !within(a[4], 1, lastitem)) return "laboratory item";
        break;
    case ho_forge:
    case ho_monthlyforge:
        if (!within(a[0], 1, lastitem)) return "item";
        if (amount(a[1])) return "gems paid";
        if (amount(a[2])) return "second gems paid";
        break;
    case ho_callgod:
        if (!within(a[0], 0, lastnation)) return "nation";
        break;
    case ho_dispel:
        if (amount(a[1])) return "pearls paid";
        break;
    case ho_buildfort:
        if (!within(a[0], 1, lastfort)) return "fort type";
        break;
    case ho_entersite:
        if (!within(a[0], 0, lastslot)) return "site slot";
        if (!destination(a[1])) return "target";
        break;
    case ho_entergateway:
        if (!within(a[0], 0, lastslot)) return "gateway slot";
        if (!destination(a[1])) return "exit";
        break;
    case ho_pearls:
    case ho_carcasses:
        // Both limits apply: with a gembound of 40, a yield of 41 is refused although it is below
        // 100.
        if (!within(a[0], 0, lastyield) || amount(a[0])) return "yield";
        break;
    default:
        break;
    }
    return nullptr;
}

// The gold an entry of type m may hold: its price here, or the half-price
// mark of an entry that took a partial unit.
bool honestentry(int m, int gold, int commander, int lnr)
{
    // The type is checked first because the price lookup needs a real monster number.
    if (!within(m, 1, lastmonster) || m >= monstercap) return false;
    const int price = gmcfull(m, commander, lnr);
    if (gold > price) return false;
    // The half price is rounded up: at a price of 15 a unit entry may hold down to -8, while -9 is
    // refused. A commander entry may not be negative at all.
    if (gold < 0 && (commander || -gold > (price + 1) / 2)) return false;
    return true;
}

// Drops the queue's entries whose gold does not fit their type and closes
// up behind them; the number dropped.
template <std::size_t N>
int checkqueue(int16_t (&q)[N], int16_t (&val)[N], int16_t &count, int commander, int nation, int lnr)
{
    constexpr int len = static_cast<int>(N);
    // The count comes from the file too, and the loop below trusts it as the limit for its
    // indexes.
    if (count < 0) count = 0;
    if (count > len) count = len;
    int refused = 0;
    for (int i = 0; i < count;) {
        if (honestentry(q[i], val[i], commander, lnr)) {
            i++;
            continue;
        }
        mess("*** order check: nation %d province %d %s queue %d type %d gold %d refused\n", nation, lnr,
             commander ? "commander" : "unit", i, q[i], val[i]);
        // After the shift the next entry stands at i, so i is not advanced; otherwise the entry
        // behind a dropped one would escape the check.
        for (int k = i; k < len - 1; k++) {
            q[k] = q[k + 1];
            val[k] = val[k + 1];
        }
        q[len - 1] = -1;
        val[len - 1] = 0;
        count--;
        refused++;
    }
    return refused;
}

// Commander and unit queues have their own price rules, so each is checked with its own flag, and
// the two numbers dropped are added.
int checkqueues(int nation, int lnr)
{
    landrec &l = land[lnr];
    return checkqueue(l.comq, l.comqval, l.ncomq, 1, nation, lnr) +
           checkqueue(l.unitq, l.unitqval, l.nunitq, 0, nation, lnr);
}

}  // namespace

namespace {

// The battle set-up of a commander as the file gave it, to tell whether the
// check changed any of it.
struct batsetup {
    int16_t script[COMSQUADS];
    int8_t x[COMSQUADS], y[COMSQUADS];
    uint8_t order[COMSQUADS], target[COMSQUADS], formation[COMSQUADS];
    int8_t comx, comy;
    uint8_t comorder, comtarget;
    // Compares member by member, so a field added here takes part in the comparison once takesetup
    // fills it.
    bool operator==(const batsetup &) const = default;
};

batsetup takesetup(const comrec &c)
{
    batsetup b{};
    for (int s = 0; s < COMSQUADS; s++) {
        b.script[s] = c.squadval[s];
        b.x[s] = c.squadx[s];
        b.y[s] = c.squady[s];
        b.order[s] = c.batorder[s];
        b.target[s] = c.battarget[s];
        b.formation[s] = c.squadflag[s];
    }
    b.comx = c.comx;
    b.comy = c.comy;
    b.comorder = c.comorder;
    b.comtarget = c.comtarget;
    return b;
}

// Values no battle knows become none; then the same checks as after every
// change on the army screens. 1 when anything changed.
int checkbatsetup(int cnr)
{
    comrec &c = com[cnr];
    // Taken before the first correction, since the answer depends on comparing the state before
    // and after.
    const batsetup before = takesetup(c);
    // Unknown codes are removed first, so that fixbattleorders and the later steps work on known
    // values.
    if (!batordervalid(c.comorder)) c.comorder = 0;
    if (!battargetvalid(c.comtarget)) c.comtarget = 0;
    for (int s = 0; s < COMSQUADS; s++) {
        if (!batscriptvalid(c.squadval[s])) c.squadval[s] = bs_empty;
        if (!batordervalid(c.batorder[s])) c.batorder[s] = 0;
        if (!battargetvalid(c.battarget[s])) c.battarget[s] = 0;
        if (c.squadflag[s] > fm_doubleline) c.squadflag[s] = fm_box;
    }
    fixbattleorders(cnr);
    fixsquadformations(cnr);
    // Positions come last because enfpos may turn an undisciplined squad's formation into
    // Skirmish, which must not be overwritten by the formation steps above. Such a change also
    // counts as a repair.
    enfpos(cnr, -1);
    for (int s = 0; s < COMSQUADS; s++) enfpos(cnr, s);
    return takesetup(c) == before ? 0 : 1;
}

}  // namespace

int checkorderfields(int nation, int gembound)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "checkorderfields: bad nation");
    int refused = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &cm = com[c];
        if (cm.unr < 0 || cm.unr >= MAXUNITS || unit[cm.unr].owner != nation) continue;
        if (checkbatsetup(c)) mess("*** order check: nation %d commander %d: battle set-up repaired\n", nation, c);
        const char *why = badfield(cm.hostorder, cm.orderarg, gembound);
        if (!why) continue;
        // Logged before the reset, so that the line shows the refused order and not Defend.
        mess("*** order check: nation %d commander %d order %d: bad %s\n", nation, c, cm.hostorder,
             why);
        cm.hostorder = ho_defend;
        // The arguments belonged to the refused order and must not be left behind for the new one.
        std::memset(cm.orderarg, 0, sizeof cm.orderarg);
        refused++;
    }
    // Provinces are numbered from 1. The fort's owner decides, not the province's, so a besieged
    // fort still has its queues checked.
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (land[l].fortowner == nation) refused += checkqueues(nation, l);
    return refused;
}
