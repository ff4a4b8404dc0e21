/*
 * Puts units on the squares of the battlefield. The placement routines for armies, mobs and scenes
 * choose a wanted square for each waiting unit, helpers search outwards from it, and every attempt
 * ends in deploy, which alone judges a square and writes the unit into it. A unit's batx carries
 * the state between them: -1 is waiting, -3 is carried by its mount group, 0 or more is a column
 * on the field. The field's size and square flags must be ready first, and the searches draw from
 * the game generator, so the order in which units are placed is part of the result.
 */
#include "battle/setup/deploy.h"

#include <algorithm>

#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/view/encmap.h"
#include "world/battle/sqflags.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

constexpr int BLOODSLAVE = 326;
constexpr int ORDER_GUARD = 8;

// The squad block of the last blockdeploy: later members of the same squad
// start from the block already grown instead of scanning it again.
struct {
    // -1 means nothing is kept; blockdeploy tests for a real squad first, so units without one
    // never match it.
    int squad = -1;
    int mask = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
} blockcache;

bool nobattleground() { return battlefield.width <= 0 || battlefield.height <= 0; }

int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Room already taken in a square, and the most negative formation value of
// its units (0 when none is negative).
void sqoccupancy(int x, int y, int *used, int *neg, int *minff)
{
    *used = 0;
    *neg = 0;
    *minff = 0;
    // Without this the minimum would start from 0, and a square holding only values 2 and 3 would
    // report 0 instead of 2.
    bool first = true;
    for (int i = 0; i < BFSQUNITS; i++) {
        int o = battlefield.unit[x][y][i];
        if (o == -1) break;
        // A negative entry other than -1 is a hole in the list, not its end, so units behind it
        // still count.
        if (o < 0 || o >= MAXUNITS) continue;
        int size, f;
        roomvalues(o, &size, &f);
        *used += size;
        if (f < *neg) *neg = f;
        *minff = first ? f : std::min(*minff, f);
        first = false;
    }
}

// A unit still waiting to be placed for its side.
bool waiting(int u, int nation, int lnr)
{
    const unitrec &r = unit[u];
    // Testing batx for exactly -1 leaves out both placed units and carried ones at -3, so the
    // placement loops can pass over the same unit twice without harm.
    return r.hp > 0 && r.lnr == lnr && r.owner == nation && r.batx == -1 && r.master < 0;
}

}  // namespace

// The kept block holds squares of one particular field. If it outlived the battle, a squad with
// the same number would start from the old block instead of from its own anchor.
void clearblockcache() { blockcache.squad = -1; }

int sqforbidden(int unr, int x, int y)
{
    if (!onfield(x, y)) return 1;
    if (!(getsqflags(x, y) & SQF_BLOCKED)) return 0;
    return (batfortbonus == 0 && isethereal(unr)) ? 0 : 1;
}

// Takes the rest of a mount group out of the waiting units once one member has a square. The
// others are those whose master is the group's member 0; they get -3 in both coordinates. Returns
// how many were marked, 0 for a unit with master -1.
int markgroupcarried(int unr)
{
    if (unr < 0 || unr >= MAXUNITS || unit[unr].master == -1) return 0;
    int lead = mountgroupmbr(unr, 0);
    if (lead < 0) return 0;
    int n = 0;
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        if (i == unr || unit[i].master != lead) continue;
        unit[i].batx = unit[i].baty = -3;
        n++;
    }
    return n;
}

int deploy(int unr, int x, int y, int withcorpses) { return deploy(unr, x, y, withcorpses, nullptr); }

// Returns 1 when placed, -1 for a bad unit, no field or no free slot, -2 for an enemy in the
// square, -3 for too little room and -4 for a forbidden square. Nothing is changed unless it
// returns 1, so callers may simply try the next square.
int deploy(int unr, int x, int y, int withcorpses, const sqroom *room)
{
    if (unr < 0) return -1;
    if (nobattleground()) {
        dbg("No battleground to deploy %s on\n", unitname(unr));
        return -1;
    }
    fatalif(unr > highestunit || unr >= MAXUNITS, "deploy: bad unr");
    fatalif(unit[unr].hp < 0, "deploying dead guy");
    // A position off the field is pulled to the nearest edge square, not refused, so the searches
    // may overshoot the border.
    x = clampi(x, 0, battlefield.width - 1);
    y = clampi(y, 0, battlefield.height - 1);
    if (x >= BFMAX || y >= BFMAX) return -1;
    // The room check that let the unit step here has sized up the square
    // already, and found no enemy in it.
    const bool known = room && room->unr == unr && room->x == x && room->y == y;
    const int me = unit[unr].owner;
    // With a known room occ is only a marker for occupied or empty, not a unit number; the owner
    // test below is skipped for that reason.
    int occ = known ? (room->real ? 0 : -1) : squnit(x, y, 0);
    if (!known && occ >= 0 && unit[occ].owner != me && unit[occ].owner != OBJECTNATION && me != OBJECTNATION)
        return -2;
    int cap = SQUAREROOM, used = 0, neg = 0;
    if (occ >= 0) {
        int minff, ff;
        if (known) {
            used = room->used;
            neg = room->neg;
            minff = room->minff;
            ff = room->ownff;
        } else {
            sqoccupancy(x, y, &used, &neg, &minff);
            ff = getformationfighter(unr);
        }
        // The bonus is limited by the weakest formation value present: a newcomer with 3 joining
        // units with 2 and 1 gains 1. A negative value, whether the newcomer's or an occupant's,
        // lowers the limit instead, and only the lowest one counts in neg.
        if (ff >= 1) cap = SQUAREROOM + std::min(ff, minff);
        if (ff < 0) neg = std::min(neg, ff);
        cap += neg;
    }
    if (withcorpses) used += CORPSEROOM * sqcorpses(x, y);
    // The used > 0 test lets a unit larger than a whole square stand alone in an empty one.
    // Corpses count as use, so they can bar such a unit.
    if (used > 0 && (known ? room->own : getmountedsize(unr)) + used > cap) return -3;
    if (sqforbidden(unr, x, y)) return -4;
    int32_t *sq = battlefield.unit[x][y];
    for (int i = 0; i < BFSQUNITS; i++) {
        // Takes the first hole (-2) or the end of the list (-1). Filling a hole leaves the end
        // where it was; filling the end must write a new -1 behind it, or readers would run on
        // into stale entries. The last slot needs none, since readers stop at BFSQUNITS.
        if (sq[i] != -1 && sq[i] != -2) continue;
        bool end = sq[i] == -1;
        sq[i] = unr;
        if (end && i < BFSQUNITS - 1) sq[i + 1] = -1;
        unit[unr].batx = x;
        unit[unr].baty = y;
        noteonfield(x, y, unit[unr]);
        markgroupcarried(unr);
        return 1;
    }
    return -1;
}

int deploy1(int unr, int x, int y) { return deploy(unr, x, y, 1, nullptr); }
int deploy1(int unr, int x, int y, const sqroom &room) { return deploy(unr, x, y, 1, &room); }

// Tries the wanted square, then wanders at random from it until deploy accepts a square on either
// half. Returns 1 or 0, and refuses units that are dead or not in batland. The number of draws
// depends on how many squares refuse.
int deploy_nf(int unr, int x, int y)
{
    if (unr < 0) return 0;
    if (nobattleground()) {
        dbg("deploy_nf: No battleground to deploy %s on\n", unitname(unr));
        return 0;
    }
    fatalif(unr >= MAXUNITS, "deploy_nf: bad unr");
    if (unit[unr].lnr != batland) {
        if (debuglevel >= 1) dbg("deploy_nf: %s is in the wrong province\n", unitdesc(unr));
        return 0;
    }
    if (unit[unr].hp <= 0) {
        if (debuglevel >= 1) dbg("deploy_nf: %s is dead\n", unitdesc(unr));
        return 0;
    }
    if (deploy(unr, x, y, 1) == 1) return 1;
    int px = x, py = y;
    for (int n = 1; n <= 100001; n++) {
        if (n <= 1001) {
            px += rndn(3) - 1;
            py += rndn(3) - 1;
        } else {
            px += rndn(5) - 2;
            py += rndn(5) - 2;
        }
        px = std::max(1, std::min(px, battlefield.width - 2));
        py = std::max(1, std::min(py, battlefield.height - 2));
        if (deploy(unr, px, py, 1) == 1) return 1;
        // The first twelve steps are four short walks of three from the wanted square, which keeps
        // the unit close if there is room; after that it drifts freely, and from step 1002 by up
        // to two squares at a time.
        if (n == 3 || n == 6 || n == 9 || n == 12) {
            px = x;
            py = y;
        }
    }
    dbg("*** failed to deploy '%s'\n", unitname(unr));
    return 0;
}

// The same kind of random walk as deploy_nf, but each try is first forced back to the side's own
// half. The middle column is open to both sides: with width 100 the right side keeps x at 50 or
// more, the left at 50 or less.
int deploy_side(int unr, int x, int y, int rightside)
{
    if (unr < 0) return 0;
    if (nobattleground()) {
        dbg("No battleground to deploy %s on\n", unitname(unr));
        return 0;
    }
    dbg2("deploy_side %d at %d %d (w%d h%d)\n", unr, x, y, battlefield.width, battlefield.height);
    const int sx = x, sy = y, mid = battlefield.width / 2;
    for (int tries = 1; tries <= 1000000; tries++) {
        x = clampi(x, 0, battlefield.width - 1);
        y = clampi(y, 0, battlefield.height - 1);
        x = rightside ? std::max(x, mid) : std::min(x, mid);
        if (deploy(unr, x, y, 1) > 0) return 1;
        if (tries == 3 || tries == 6 || tries == 9 || tries == 12) {
            x = sx;
            y = sy;
        }
        x += rndn(3) - 1;
        y += rndn(3) - 1;
    }
    // A side with no room left keeps this unit off the field; the battle
    // goes on without it.
    dbg("*** failed to deploy %s\n", unitname(unr));
    return 0;
}

namespace {

// Rows from the middle outwards: middle, middle, middle-1, middle+1, ...
int midrow(int i) { return battlefield.height / 2 + ((i & 1) ? i / 2 : -(i / 2)); }

}  // namespace

// Walks the rows from the middle outwards and each row from the left. The first pass takes only
// squares of elevation 2 or more, the second any raised square; with none free the unit goes near
// three quarters of the width.
void depw(int unr)
{
    dbg("deploy %s on castle wall\n", unitname(unr));
    if (nobattleground()) fatal("depw: bg area %dx%d", battlefield.width, battlefield.height);
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < battlefield.height; i++) {
            int y = midrow(i);
            for (int x = 0; x < battlefield.width; x++) {
                int lvl = getsqflags(x, y) & SQF_ELEVATION;
                if (pass == 0 ? lvl < 2 : lvl == 0) continue;
                if (deploy(unr, x, y, 1) == 1) return;
            }
        }
    deploy_nf(unr, battlefield.width * 3 / 4, battlefield.height / 2);
}

void depwfront(int unr)
{
    dbg("deploy %s infront of castle wall\n", unitname(unr));
    if (nobattleground()) fatal("depw: bg area %dx%d", battlefield.width, battlefield.height);
    if (battlefield.height > 4) {
        const int x = battlefield.width / 2 - 2;
        // Starting at 4 leaves the middle rows open: with height 50 midrow gives 23, 27, 22, 28
        // and so on, so rows 24 to 26 are not tried here.
        for (int i = 4; i < battlefield.height; i++) {
            int y = midrow(i);
            if (sqother(x, y, unr) >= 0) continue;
            if (deploy(unr, x, y, 1) == 1) return;
        }
    }
    deploy_nf(unr, battlefield.width * 3 / 4, battlefield.height / 2);
}

namespace {

// 0, +1, -1, +2, -2, ...
int nextswing(int v) { return v > 0 ? -v : -v + 1; }

}  // namespace

// Fills ranks that run along y and are length squares deep along x, away from the middle. For the
// right side at 76,25 with length 2 the order is 76,25 then 77,25, 76,26, 77,26, 76,24. A rowmask
// of 1 keeps to even rows. Each call starts again at the anchor and relies on deploy refusing the
// full squares.
int linedep(int unr, int x0, int y0, int rightside, int rowmask, int length)
{
    if (nobattleground()) {
        dbg("No battleground to deploy %s on\n", unitname(unr));
        return -1;
    }
    if (length < 1) length = 1;
    const int mid = battlefield.width / 2;
    int k = 0, dy = 0, dx = 0;
    for (int tries = 0; tries < 1000000; tries++) {
        int y = y0 + dy;
        int x = rightside ? x0 + k + dx : x0 - k - dx;
        bool half = rightside ? x >= mid : x <= mid;
        if (half && (y & rowmask) == 0 && deploy(unr, x, y, 1) == 1) return 1;
        if (++k >= length) {
            k = 0;
            dy = nextswing(dy);
            // When the rows are used up, the skipped rows are opened first, and only then does the
            // rank shift by columns, +1, -1, +2 and so on. A loose line thus closes up before it
            // spreads sideways.
            if (dy >= battlefield.height || -dy >= battlefield.height) {
                dy = 0;
                if (rowmask)
                    rowmask = 0;
                else
                    dx = nextswing(dx);
            }
        }
    }
    dbg("*** linedep: no space left for %s\n", unitname(unr));
    return -1;
}

// Searches a rectangle around the anchor, and after each failed scan widens it by one row or
// column in the order top, left, bottom, right. The last squad's grown rectangle is reused when
// squad and mask agree, which skips the smaller scans already known to be full. Returns 1 or -1.
int blockdeploy(int unr, int x0, int y0, int rightside, int mask)
{
    if (nobattleground()) {
        dbg("No battleground to deploy %s on\n", unitname(unr));
        return -1;
    }
    int left = x0, right = x0, top = y0, bottom = y0;
    const int squad = unit[unr].squad;
    if (squad != -1 && squad == blockcache.squad && mask == blockcache.mask) {
        left = blockcache.left;
        right = blockcache.right;
        top = blockcache.top;
        bottom = blockcache.bottom;
    }
    dbg2("blockdeploy: %s(%d) at %d,%d (%d,%d - %d,%d)\n", unitname(unr), unr, x0, y0, left, top, right, bottom);
    const int mid = battlefield.width / 2;
    // A block asked to start on the other half starts at its own edge.
    if (rightside)
        left = std::max(left, mid + 2);
    else
        right = std::min(right, mid - 2);
    for (int round = 0; round < 100; round++)
        for (int s = 0; s < 4; s++) {
            for (int y = top; y <= bottom; y++)
                for (int x = left; x <= right; x++) {
                    // Mask 0 admits every square; mask 1 only those where x + y is odd, which
                    // makes the checker pattern: 76,25 is used, 77,25 is not.
                    if (((x + y) & mask) != mask) continue;
                    if (deploy(unr, x, y, 1) != 1) continue;
                    // Only a block of at least seven rows is worth keeping, so a small squad does
                    // not push out the big one. Once a squad is kept, each later placement updates
                    // its block.
                    if (squad != -1 && (bottom - top > 5 || squad == blockcache.squad)) {
                        blockcache.squad = squad;
                        blockcache.mask = mask;
                        blockcache.left = left;
                        blockcache.right = right;
                        blockcache.top = top;
                        blockcache.bottom = bottom;
                    }
                    return 1;
                }
            if (s == 0) top--;
            if (s == 1) left--;
            if (s == 2) bottom++;
            if (s == 3) right++;
            if (rightside)
                left = std::max(left, mid + 2);
            else
                right = std::min(right, mid - 2);
        }
    dbg("blockdeploy failed for %s(%d)\n", unitname(unr), unr);
    return -1;
}

// Gathers the squares with the given role row by row, at most 1000, and picks one with a single
// draw. Returns how many were found; with none it sets both coordinates to -1, returns 0 and draws
// nothing.
int randomrolesquare(int role, int *x, int *y)
{
    static int sx[1000], sy[1000];
    int n = 0;
    for (int j = 0; j < battlefield.height && j < BFMAX && n < 1000; j++)
        for (int i = 0; i < battlefield.width && i < BFMAX && n < 1000; i++)
            if ((getsqflags(i, j) & SQF_ROLE) == (role << SQF_ROLESHIFT)) {
                sx[n] = i;
                sy[n] = j;
                n++;
            }
    if (n == 0) {
        *x = *y = -1;
        return 0;
    }
    int k = rndn(n);
    *x = sx[k];
    *y = sy[k];
    return n;
}

void autoplacement(int nation, int lnr, int rightside)
{
    // Small fields halve the ordered offsets, so on a 40 by 20 field an offset of 10 becomes 5.
    const int posdiv = (battlefield.height < 25 || battlefield.width < 50) ? 2 : 1;
    dbg2("auto placement player %d, posdiv %d\n", nation, posdiv);
    if (nobattleground()) fatal("zero area");
    const int sign = rightside ? -1 : 1;
    const int depx = rightside ? rightdepx : leftdepx;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || !waiting(u, nation, lnr)) continue;
        unit[u].facing = static_cast<uint8_t>(rightside);
        const int cx = com[c].comx, cy = com[c].comy;
        dbg("(castle) deploycom %s (cxpos %d)\n", unitname(u), cx);
        if (rightside && cx == POS_WALL) {
            dbg("deploycom %s on castle wall\n", unitname(u));
            depw(u);
            continue;
        }
        if (rightside && cx == POS_WALLFRONT) {
            dbg("deploycom %s infront of castle wall\n", unitname(u));
            depwfront(u);
            continue;
        }
        // The sign makes a positive comx point towards the middle for both sides: with width 100
        // and comx 10 the left side gets 34 and the right 66.
        int x = depx + sign * (cx / posdiv);
        int y = battlefield.height / 2 + cy / posdiv;
        dbg("deploycom %s at %d %d\n", unitname(u), x, y);
        deploy_side(u, x, y, rightside);
    }
    for (int u = placewalknext(lnr, -1); u >= 0; u = placewalknext(lnr, u)) {
        if (!waiting(u, nation, lnr)) continue;
        unitrec &r = unit[u];
        r.facing = static_cast<uint8_t>(rightside);
        const int s = r.squad;
        int c = s != -1 ? squad2com(s) : -1;
        int ox = 0, oy = 0, form = 0;
        if (c >= 0) {
            int j = 0;
            while (j < COMSQUADS && com[c].squad[j] != s) j++;
            // The squad must be listed with the commander squad2com names, since its offsets and
            // formation are read from that entry.
            fatalif(j >= COMSQUADS, "a.plcmnt: bad sqd wc");
            ox = com[c].squadx[j];
            oy = com[c].squady[j];
            form = com[c].squadflag[j];
        }
        int anchor = -1;
        // Looks for a squad mate with a lower number that already stands on the field. The first
        // of a squad finds none and takes the ordered position; the later ones gather around the
        // anchor in the squad's formation.
        if (s != -1)
            for (int a = squadwalknext(s, -1); a >= 0 && a < u; a = squadwalknext(s, a)) {
                const unitrec &ar = unit[a];
                if (ar.squad == s && ar.hp > 0 && ar.batx >= 0 && ar.master < 0) {
                    anchor = ar.batx == 0 ? -1 : a;
                    break;
                }
            }
        // These values name a place and are not offsets, so they must be caught before ox enters
        // any sum.
        if (ox == POS_WALL) {
            depw(u);
            continue;
        }
        if (ox == POS_WALLFRONT) {
            depwfront(u);
            continue;
        }
        if (anchor < 0) {
            int x = depx, y = battlefield.height / 2;
            // Such a unit starts from the ordered position of the commander it guards, not from
            // its squad's offset. Without a valid commander it keeps the plain deployment column
            // and middle row.
            if (r.mnr == BLOODSLAVE && r.order == ORDER_GUARD) {
                int t = r.ordtarget;
                int gc = t >= 0 && t < MAXUNITS ? unit[t].cnr : -1;
                if (gc >= 0) {
                    x += sign * (com[gc].comx / posdiv);
                    y += com[gc].comy / posdiv;
                }
            } else if (s != -1) {
                x += sign * (ox / posdiv);
                y += oy / posdiv;
            }
            dbg("deploy %s at %d %d (squad %d)\n", unitname(u), x, y, s);
            deploy_side(u, x, y, rightside);
            continue;
        }
        const int ax = unit[anchor].batx, ay = unit[anchor].baty;
        if (c < 0) {
            blockdeploy(u, ax, ay, rightside, 0);
            continue;
        }
        switch (form) {
        // Loose uses every second row one deep, line each row one deep, double each row two deep;
        // checker and the default grow a block.
        case form_loose: linedep(u, ax, ay, rightside, 1, 1); break;
        case form_line: linedep(u, ax, ay, rightside, 0, 1); break;
        case form_double: linedep(u, ax, ay, rightside, 0, 2); break;
        case form_checker: blockdeploy(u, ax, ay, rightside, 1); break;
        default: blockdeploy(u, ax, ay, rightside, 0); break;
        }
    }
}

// Scatters a side in clusters instead of ranks. Nine times in ten a unit that is not a stealthy
// commander joins a friend already placed: a commander another unstealthy commander, any other
// unit one of the same mnr. The first of a kind finds nobody, lands at a random spot and becomes
// the seed for those after it.
void mobplacement(int nation, int lnr, int incastle)
{
    dbg2("mobplacement player %d, lnr %d, incastle %d\n", nation, lnr, incastle);
    const int w = battlefield.width, h = battlefield.height;
    // The margin is three tenths of the shorter side: 100 by 50 gives 15, so y is drawn from 15 to
    // 34.
    const int g = std::min(w * 3 / 10, h * 3 / 10);
    static int pick[1000];
    for (int u = placewalknext(lnr, -1); u >= 0; u = placewalknext(lnr, u)) {
        if (!waiting(u, nation, lnr) || unit[u].batstate == 3) continue;
        dbg("mobplacement: %s\n", unitname(u));
        unit[u].facing = static_cast<uint8_t>(rndn(1));
        const bool iscom = unit[u].cnr >= 0;
        const bool sneaky = iscom && getstealth(u) > 0;
        bool placed = false;
        if (rndn(100) < 90 && !sneaky) {
            int n = 0;
            if (iscom) {
                for (int c = 0; c <= highestcom && c < MAXCOMS && n < 1000; c++) {
                    int cu = com[c].unr;
                    if (cu < 0 || cu >= MAXUNITS || cu == u) continue;
                    if (unit[cu].batx < 0 || unit[cu].owner != unit[u].owner || getstealth(cu) > 0) continue;
                    pick[n++] = cu;
                }
            } else {
                // Only a unit on the field counts, and the roster holds every
                // unit with a square.
                for (int o = battlewalknext(-1); o >= 0 && n < 1000; o = battlewalknext(o)) {
                    if (o == u || unit[o].batx < 0) continue;
                    if (unit[o].owner != unit[u].owner || unit[o].mnr != unit[u].mnr) continue;
                    pick[n++] = o;
                }
            }
            if (n > 0) {
                int m = pick[rndn(n)];
                int x = unit[m].batx + rndn(3) - 1;
                int y = unit[m].baty + rndn(3) - 1;
                // A friend in column 0 can give -1 here; the unit then takes a random spot
                // instead.
                if (x >= 0) {
                    deploy_nf(u, x, y);
                    placed = true;
                }
            }
        }
        if (placed) continue;
        int x = incastle ? w / 2 + g / 2 + rndn(w - g) : g + rndn(w - 2 * g);
        int y = g + rndn(h - 2 * g);
        deploy_nf(u, x, y);
    }
}

namespace {

constexpr int ROLE_ASSASSIN = 1;
constexpr int ROLE_TARGET = 2;
constexpr int ROLE_BODYGUARD = 6;

// A defender of a scene may be caught asleep.
void maybeasleep(int u, int chance)
{
    // Without this flag no draw is taken. The second draw is made only when the first passes, so
    // the number of draws varies with the outcome.
    if ((batmapencflags & 4) == 0) return;
    if (rndn(100) < chance && ismindless(u) < dn(10)) unit[u].affl |= uint64_t{1} << uf3_asleep;
}

}  // namespace

// Places a scene's units on the squares marked with their role. Commanders go first, so they
// choose before the crowd; the second loop takes whoever still waits. A unit with no matching role
// square is left at -1, off the field.
void scenedeploy(int attacker, int defender)
{
    int p = 0;
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u)) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != batland || r.owner != attacker || r.master >= 0) continue;
        // p ends as the highest such value among the attacker's living units, never below 0, and
        // raises the chance of sleep for the defenders.
        p = std::max(p, static_cast<int>(unitattr(u, static_cast<ukey>(461), 0)));
    }
    auto actor = [](int u, int a, int d) {
        const unitrec &r = unit[u];
        return r.hp > 0 && r.lnr == batland && (r.owner == a || r.owner == d) && r.batx == -1 && r.master < 0;
    };
    int x, y;
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u)) {
        if (!actor(u, attacker, defender)) continue;
        const bool att = unit[u].owner == attacker;
        unit[u].facing = att ? 1 : 0;
        if (unit[u].cnr >= 0) {
            if (randomrolesquare(att ? ROLE_ASSASSIN : ROLE_TARGET, &x, &y) > 0) deploy_nf(u, x, y);
        }
        // Rolled for each waiting defender, commander or not. With p at 0 the chance is 75 in 100;
        // from p = 5 it is 100 and only the mindless test can still prevent sleep.
        if (!att) maybeasleep(u, 5 * (p + 15));
    }
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u)) {
        if (!actor(u, attacker, defender)) continue;
        const bool att = unit[u].owner == attacker;
        int n = randomrolesquare(att ? ROLE_ASSASSIN : ROLE_BODYGUARD, &x, &y);
        // A scene without bodyguard squares puts the guards on the target's squares.
        if (!att && n == 0) n = randomrolesquare(ROLE_TARGET, &x, &y);
        if (n > 0) deploy_nf(u, x, y);
        // Each point of bodyguard takes off 10: with p at 1 the chance is 35 for a value of 0, 15
        // for 2, and nothing from 4 upwards.
        if (!att) maybeasleep(u, 10 * (p - static_cast<int>(unitattr(u, ukey::bodyguard, 0))) + 25);
    }
}
