/*
 * Keeps a province's recruitment queues in step with the fort holder's gold: queueing charges the
 * price and stores it beside the entry, and removal pays that stored amount back. A negative unit
 * price marks a half-price entry, which has one back-home unit claimed by a flag on the unit
 * itself. The claim isn't tied to an entry, so removal releases a claimed unit that fits the type.
 * The rest keeps the province's key table, where a zero value marks a pair that can be reused, and
 * moves guard squads to their commander.
 */
#include "orders/recqueue.h"

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/recvals.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// Not a province number: homelnr tells which province such a unit belongs to.
constexpr int backhome = -20;  // the place of riders and mounts that came home
constexpr uint64_t f2_claimed = 1ull << 51;
constexpr ukey uk_mountmnr = static_cast<ukey>(1015);
constexpr int batorder_guard = 4;

int mounttype(int m)
{
    if (m < 0 || m >= monstercap) return 0;
    return monattr(m, uk_mountmnr);
}

bool athome(int u, int nation, int lnr)
{
    const unitrec &r = unit[u];
    return r.lnr == backhome && r.homelnr == lnr && r.owner == nation && r.hp > 0;
}

bool claimed(int u)
{
    return (unit[u].flags2 & f2_claimed) != 0;
}

// A back-home unit a recruit of base type b (mount base bt) can take.
bool partialfits(int u, int b, int bt)
{
    const int ub = basemonster(unit[u].mnr);
    return ub == b || (bt >= 0 && ub == bt);
}

void resetvals(landrec &l, const int (&which)[3])
{
    for (int k : which) l.recval[k] = 0;
}

int gold(int nation)
{
    return kingdom[nation].gold;
}

}  // namespace

// The entry goes in at the old count, and the price paid is stored with it because rfcq refunds
// that figure, not the price of the day.
int queuecommander(int lnr, int m)
{
    if (lnr < 0 || m < 0) return 0;
    fatalif(lnr >= MAXLAND, "queuecommander: bad lnr");
    landrec &l = land[lnr];
    const int fo = l.fortowner;
    if (fo != l.owner || fo < 0 || fo >= MAXNATIONS) return 0;
    const int cost = gmcfull(m, 1, lnr);
    if (gold(fo) < cost) return 0;
    if (l.ncomq >= COMQLEN || l.unrest >= 100) return 0;
    const int i = l.ncomq < 0 ? 0 : l.ncomq;
    kingdom[fo].gold -= cost;
    l.comq[i] = static_cast<int16_t>(m);
    l.comqval[i] = static_cast<int16_t>(cost);
    l.ncomq = static_cast<int16_t>(i + 1);
    return 1;
}

int queueunit(int lnr, int m)
{
    if (lnr < 0) return -1;
    fatalif(lnr >= MAXLAND, "queueunit: bad lnr");
    landrec &l = land[lnr];
    const int fo = l.fortowner;
    if (fo < 0 || m < 0) return -1;
    if (fo != l.owner) return 0;
    int cost = gmcfull(m, 0, lnr);
    // Counting uses the same test as claimpartial, so a count of 1 or more means the claim below
    // finds a unit. A price of 15 becomes 8, is charged as 8 and stored as -8.
    const bool half = countpartial(fo, lnr, m) >= 1;
    if (half) cost = (cost + 1) / 2;
    if (gold(fo) < cost || l.nunitq >= UNITQLEN) return -1;
    const int i = l.nunitq < 0 ? 0 : l.nunitq;
    kingdom[fo].gold -= cost;
    l.unitq[i] = static_cast<int16_t>(m);
    l.nunitq = static_cast<int16_t>(i + 1);
    l.unitqval[i] = static_cast<int16_t>(half ? -cost : cost);
    if (half) claimpartial(fo, lnr, m);
    return i;
}

void rfuq(int lnr, int e)
{
    if (lnr < 0 || e < 0) return;
    fatalif(lnr >= MAXLAND, "rfuq: bad lnr");
    fatalif(e > UNITQLEN - 1, "rcq");
    landrec &l = land[lnr];
    const int fo = l.fortowner;
    fatalif(fo < 0 || fo >= MAXNATIONS, "rfuq: bad fo");
    fatalif(e >= l.nunitq, "bad unitque");
    // Both are read before the shift overwrites the slot; the refund and the release below need
    // them.
    const int type = l.unitq[e], paid = l.unitqval[e];
    const int before = l.nunitq;
    kingdom[fo].gold += paid < 0 ? -paid : paid;
    // The whole tail moves up, not just the used part, so the freed last slot can be set to -1 and
    // price 0.
    for (int i = e; i < UNITQLEN - 1; i++) {
        l.unitq[i] = l.unitq[i + 1];
        l.unitqval[i] = l.unitqval[i + 1];
    }
    l.unitq[UNITQLEN - 1] = -1;
    l.unitqval[UNITQLEN - 1] = 0;
    l.nunitq = static_cast<int16_t>(before - 1);
    if (l.ncomq <= 0) resetvals(l, comqueuevals);
    // Carried progress belongs to the head of the queue: taking out entry 0 or the last one left
    // drops it, while removing a later entry keeps it.
    if (e == 0 || before < 2) resetvals(l, unitqueuevals);
    if (paid < 0 && type >= 0 && unclaimpartial(fo, lnr, type) < 0)
        mess("*** failed to remove buymark %s\n", type < monstercap ? monster[type].name : "?");
}

// Mirrors rfuq for commanders, with no claim to release. Here too an empty other queue loses its
// carried progress.
void rfcq(int lnr, int e)
{
    if (lnr < 0) return;
    fatalif(lnr >= MAXLAND, "rfcq: bad lnr");
    fatalif(e < 0 || e > COMQLEN - 1, "rcq");
    landrec &l = land[lnr];
    const int fo = l.fortowner;
    fatalif(fo < 0 || fo >= MAXNATIONS, "rfcq: bad fo");
    if (e >= l.ncomq) return;
    const int before = l.ncomq;
    kingdom[fo].gold += l.comqval[e];
    for (int i = e; i < COMQLEN - 1; i++) {
        l.comq[i] = l.comq[i + 1];
        l.comqval[i] = l.comqval[i + 1];
    }
    l.comq[COMQLEN - 1] = -1;
    l.comqval[COMQLEN - 1] = 0;
    l.ncomq = static_cast<int16_t>(before - 1);
    if (e == 0 || before < 2) resetvals(l, comqueuevals);
    if (l.nunitq <= 0) resetvals(l, unitqueuevals);
}

void clearrecqueue(int lnr, int flag)
{
    if (lnr < 0) return;
    fatalif(lnr >= MAXLAND, "clearrecqueue: bad lnr");
    landrec &l = land[lnr];
    // Without a fort holder nobody paid for the entries, so nothing goes
    // back; the queues are emptied all the same.
    if (l.fortowner >= 0 && l.fortowner < MAXNATIONS) {
        // Removing from the back avoids shifting entries that are about to go, and the counter
        // bounds the loop.
        for (int n = 0; l.ncomq > 0 && n < 1000; n++) rfcq(lnr, l.ncomq - 1);
        for (int n = 0; l.nunitq > 0 && n < 10000; n++) rfuq(lnr, l.nunitq - 1);
    }
    // Set outright as well, which covers the case without a fort holder, where the loops above
    // were skipped.
    l.ncomq = 0;
    l.nunitq = 0;
    for (int16_t &v : l.recval) v = 0;
    if (flag) recqueuehostval(lnr) = 0;
}

int countpartial(int nation, int lnr, int m)
{
    if (m < 0 || m >= monstercap) return 0;
    const int b = basemonster(m);
    const int t = monattr(b, uk_mountmnr);
    // A type whose base has no mount attribute can't be rebuilt from a returned half, so it never
    // gets the half price. A negative attribute passes but matches riders only.
    if (t == 0) return 0;
    const int bt = t > 0 && t < monstercap ? basemonster(t) : -1;
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (athome(u, nation, lnr) && !claimed(u) && partialfits(u, b, bt)) n++;
    return n;
}

// Takes the lowest-numbered unit that fits; the flag keeps countpartial from offering it to the
// next recruit.
int claimpartial(int nation, int lnr, int m)
{
    if (m < 0 || m >= monstercap) return -1;
    const int b = basemonster(m);
    const int t = monattr(b, uk_mountmnr);
    if (t == 0) return -1;
    const int bt = t > 0 && t < monstercap ? basemonster(t) : -1;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (athome(u, nation, lnr) && !claimed(u) && partialfits(u, b, bt)) {
            unit[u].flags2 |= f2_claimed;
            return u;
        }
    return -1;
}

int unclaimpartial(int nation, int lnr, int m)
{
    if (m < 0 || m >= monstercap) return -1;
    const int b = basemonster(m);
    const int t = monattr(b, uk_mountmnr);
    const int bt = t > 0 && t < monstercap ? basemonster(t) : -1;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // Unlike athome this doesn't ask for hit points, so the claim of a unit that has died
        // since can still be released.
        if (r.lnr == backhome && r.homelnr == lnr && r.owner == nation && claimed(u) &&
            partialfits(u, b, bt)) {
            unit[u].flags2 &= ~f2_claimed;
            return u;
        }
    }
    return -1;
}

int findbackhome(int nation, int lnr, int m, int sel)
{
    const int t = mounttype(m);
    if (t == 0) return -1;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!athome(u, nation, lnr)) continue;
        // Compares exact types, not base shapes as countpartial does, so the two can disagree
        // about a unit that has changed shape.
        if (unit[u].mnr != m && !(t > 0 && unit[u].mnr == t)) continue;
        if ((sel == 0 && claimed(u)) || (sel == 1 && !claimed(u))) continue;
        return u;
    }
    return -1;
}

int countbackhome(int nation, int lnr, int m)
{
    const int t = mounttype(m);
    if (t == 0) return 0;
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (athome(u, nation, lnr) && (unit[u].mnr == m || (t > 0 && unit[u].mnr == t))) n++;
    return n;
}

// Clears the flag without looking at the queues, so half-price entries still queued lose their
// claims; restorerecqueues calls it once the queues are empty.
void releasebackhome(int nation, int lnr)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.lnr == backhome && r.homelnr == lnr && r.owner == nation)
            unit[u].flags2 &= ~f2_claimed;
    }
}

int validnbr(int, int n)
{
    return n >= 0 ? 1 : 0;
}

// A missing key reads as 0, the same as a stored 0, so callers can't tell them apart.
int landkvget(int lnr, int key)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "landkvget: bad lnr");
    const landrec &l = land[lnr];
    for (int i = 0; i < LANDATTRS && l.landattrkey[i] != 0; i++)
        if (l.landattrkey[i] == key) return l.landattrval[i];
    return 0;
}

int landkvset(int lnr, int key, int value)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "landkvset: bad lnr");
    landrec &l = land[lnr];
    for (int i = 0; i < LANDATTRS && l.landattrkey[i] != 0; i++)
        if (l.landattrkey[i] == key) {
            l.landattrval[i] = value;
            return 1;
        }
    // Reached only when the key is absent, so no key is stored twice. The first free pair is
    // taken, either the end mark or one whose value is 0.
    for (int i = 0; i < LANDATTRS; i++) {
        if (l.landattrkey[i] == 0) {
            l.landattrkey[i] = static_cast<int16_t>(key);
            l.landattrval[i] = value;
            // Taking the end mark moves it one slot on: keys 5, 0 become 5, 7, 0. The last slot
            // has no room for a mark, and LANDATTRS bounds the scans instead.
            if (i < LANDATTRS - 1) l.landattrkey[i + 1] = 0;
            return 1;
        }
        if (l.landattrval[i] == 0) {
            l.landattrkey[i] = static_cast<int16_t>(key);
            l.landattrval[i] = value;
            return 1;
        }
    }
    return 0;
}

// An absent key starts from 0, and a sum of 0 leaves the pair open for reuse.
int landkvadd(int lnr, int key, int delta)
{
    return landkvset(lnr, key, landkvget(lnr, key) + delta);
}

// Keeps the key in place with value 0, because a key of 0 in the middle would cut off the pairs
// behind it.
int landkvclear(int lnr, int key)
{
    return landkvset(lnr, key, 0);
}

int fixguardcompos()
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &cm = com[c];
        if (cm.unr < 0 || cm.unr >= MAXUNITS || unit[cm.unr].hp <= 0) continue;
        for (int s = 0; s < COMSQUADS; s++) {
            if (cm.squad[s] < 0 || cm.batorder[s] != batorder_guard) continue;
            // A squad already in place is skipped whole, so its squadflag stays as it was and it
            // isn't counted.
            if (cm.squadx[s] == cm.comx && cm.squady[s] == cm.comy) continue;
            cm.squadx[s] = cm.comx;
            cm.squady[s] = cm.comy;
            cm.squadflag[s] = 0;
            n++;
        }
    }
    if (n > 0) dbg("fixguardcompos: %d guard pos fixed\n", n);
    return n;
}
