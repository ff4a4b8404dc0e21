/*
 * Keeps a nation's list of chosen blessings in its dominion record and weighs it against what the
 * design can afford. Adding, finding, counting and removing work on the filled slots from 0 to
 * nbless - 1, which these routines keep without gaps, and they act only on nations from
 * FIRSTPLAYABLE to MAXNATIONS - 1. mblp gives the points earned by path levels and blesscost the
 * points the list uses, so a caller compares the two. The scale and nation tests are separate
 * questions; addblessing asks none of them.
 */
#include "newgame/pretender/blesslist.h"

#include <algorithm>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/armyval.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/units/unit.h"

namespace {

constexpr int blesspaths = 9;  // Fire .. Blood; Holy gives no bless points
constexpr nkey nk_blessbonus = static_cast<nkey>(329);
constexpr int nk_pathblessbonus = 330;  // Fire .. Blood: 330 .. 338
constexpr nkey nk_disbless = static_cast<nkey>(671);

bool haslist(int nation)
{
    return nation >= FIRSTPLAYABLE && nation < MAXNATIONS;
}

int listlen(const dominionrec &d)
{
    // nbless is read through this clamp, so a count below 0 or above MAXBLESS cannot lead a loop
    // outside blesses.
    return std::clamp(d.nbless, 0, MAXBLESS);
}

}  // namespace

int addblessing(int nation, int b)
{
    if (nation < 0 || b < 0 || !haslist(nation)) return -1;
    dominionrec &d = dominion[nation];
    const int n = listlen(d);
    dbg2("addblessing: %d %d %d/%d\n", nation, b, n - 1, MAXBLESS);
    if (n >= MAXBLESS) return -1;
    d.blesses[n] = b;
    d.nbless = n + 1;
    return n;
}

int hasb(int nation, int b)
{
    if (!haslist(nation)) return -1;
    const dominionrec &d = dominion[nation];
    for (int i = 0; i < listlen(d); i++) {
        fatalif(d.blesses[i] < 0, "hasb");
        if (d.blesses[i] == b) return i;
    }
    return -1;
}

int cntb(int nation, int b)
{
    if (!haslist(nation)) return 0;
    const dominionrec &d = dominion[nation];
    int n = 0;
    for (int i = 0; i < listlen(d); i++) {
        fatalif(d.blesses[i] < 0, "cntb");
        if (d.blesses[i] == b) n++;
    }
    return n;
}

int removebless(int nation, int b)
{
    const int slot = hasb(nation, b);
    if (slot < 0) return 0;
    dominionrec &d = dominion[nation];
    const int n = listlen(d);
    // Order is kept: with 7, 9, 4 listed and 9 removed, 4 moves to slot 1, slot 2 is zeroed and
    // nbless becomes 2.
    for (int i = slot; i + 1 < n; i++) d.blesses[i] = d.blesses[i + 1];
    d.blesses[n - 1] = 0;
    d.nbless = n - 1;
    return 1;
}

int mblp(int nation, int cnr, int path)
{
    if (cnr >= MAXCOMS) cnr = -1;
    if (nation < 0 && cnr >= 0) nation = comnation(cnr);
    if (nation < 0 && cnr < 0) return 0;
    fatalif(nation >= MAXNATIONS, "mblp: bad p");
    if (path < -1 || path >= blesspaths) return 0;
    int total = 0;
    for (int p = 0; p < blesspaths; p++) {
        if (path != -1 && p != path) continue;
        int level = 0;
        if (cnr >= 0)
            level = com[cnr].path[p];
        else if (nation >= 0)
            level = kingdom[nation].pathbyte[p];
        // A path without a level earns nothing, so the nation's bonus in it is lost too; level 3
        // with a bonus of 1 earns 3 - 1 + 1 = 3 points.
        if (level <= 0) continue;
        const int bonus = nation >= 0 ? nationdefattr(nation, static_cast<nkey>(nk_pathblessbonus + p)) : 0;
        const int points = level - 1 + bonus;
        if (points >= 1) total += points;
    }
    if (path == -1 && nation >= 0) total += nationdefattr(nation, nk_blessbonus);
    return std::max(0, total);
}

int blesscost(int nation, int path)
{
    if (!haslist(nation)) return 0;
    const dominionrec &d = dominion[nation];
    int cost = 0;
    for (int i = 0; i < listlen(d); i++) {
        const int b = d.blesses[i];
        if (b < 0 || b >= MAXBLESSTYPES) continue;
        const blessrec &r = bless[b];
        if (path == -1 || r.path0 == path) cost += r.cost0;
        if (path == -1 || r.path1 == path) cost += r.cost1;
    }
    return cost;
}

int blessscales(int nation, int b)
{
    if (b < 0 || b >= MAXBLESSTYPES || nation < 0 || nation >= MAXNATIONS) return 0;
    const blessrec &r = bless[b];
    const dominionrec &d = dominion[nation];
    // A requirement code of 0 to 5 wants that scale at level or more, and 6 to 11 wants scale code
    // - 6 at minus level or less: code 8 with level 2 needs scale 2 at -2 or lower. The first
    // negative code ends the list.
    for (int k = 0; k < BLESSDOMREQS && r.domreq[k][0] >= 0; k++) {
        const int code = r.domreq[k][0], level = r.domreq[k][1];
        dbg2("  blessscales %d %d\n", code, level);
        if (code < 6 && d.scale[code] < level) return 0;
        if (code >= 6 && code < 12 && d.scale[code - 6] > -level) return 0;
    }
    dbg2("blessscales ok p%d, %s\n", nation, r.name);
    return 1;
}

int allblessscales(int nation)
{
    if (!haslist(nation)) return 1;
    const dominionrec &d = dominion[nation];
    for (int i = 0; i < listlen(d); i++) {
        if (d.blesses[i] < 0) return 0;
        if (!blessscales(nation, d.blesses[i])) return 0;
    }
    return 1;
}

int blessforbidden(int nation, int b)
{
    if (b < 0) return 1;
    return nationdefhasattr(nation, nk_disbless, b);
}
