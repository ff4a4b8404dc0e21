// Movement on the battlefield.
#include "battle/engine/batmove.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "battle/combat/melee.h"
#include "battle/combat/morale.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/engine/roundfx.h"
#include "battle/field/fire.h"
#include "battle/orders/sqlevels.h"
#include "units/batitems.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "world/battle/sqflags.h"
#include "battle/magic/communion.h"
#include "battle/magic/hitunit.h"
#include "world/magic/enchquery.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitindex.h"

namespace {

constexpr int PATHCACHE = 2048;

// One remembered first step of a path: source, target, step. 0xFF bytes
// (every field -1) mark an empty entry.
struct pathentry {
    int16_t sx, sy, tx, ty;
    int8_t dx, dy;
};
static_assert(sizeof(pathentry) == 10, "path cache entries are 10 bytes");

pathentry *pathcache = nullptr;

int sign(int v) { return (v > 0) - (v < 0); }

int rnd3() { return rndn(3) - 1; }

int addfatigue(unitrec &r, int f) { return r.fatigue = static_cast<int16_t>(std::min(200, r.fatigue + f)); }

// The first real unit of the square is not a friend; with force any real
// unit there counts.
bool hostilesquare(int u, int x, int y, int force)
{
    const int first = squnit(x, y, 0);
    if (first < 0) return false;
    if (force) return true;
    return !sameteam(unit[first].owner, unit[u].owner);
}

// What a unit's tries of one march read of the unit itself: its size and
// formation value (see sqroom), whether it can act and how much it
// tramples, and the answer of each step it tried that only looked. A try
// that only looks changes none of it; a try that goes further than looking
// empties it all.
struct march {
    sqroom room;
    int unr = -1;  // the unit whose act state and trampling size are kept
    int act = 0;
    int tsize = 0;
    int able = -1;  // a unit found able to act (act state 0) before its tries
    // By step (dx + 1) * 3 + dy + 1: what a try that only looked answered,
    // 0 not tried. The same step tried again finds the field as it was.
    int8_t looked[9] = {};
    int looker = -1;  // the unit whose tries looked holds
};

// The march's place for the step (dx, dy), -1 for a step longer than one
// square.
int lookslot(int dx, int dy) { return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 ? (dx + 1) * 3 + dy + 1 : -1; }

int trystepfresh(int u, int dx, int dy, int force, march &m);

// A try of a step this march already tried, and found it could not take
// without changing anything, is answered as it was then: nothing of the
// field, the unit or the squares around has changed since. With roommode
// at -1 every try looks afresh; at 1 a repeated try looks again too, and a
// different answer counts in roommisses.
int trystep(int u, int dx, int dy, int force, march &m)
{
    const int k = lookslot(dx, dy);
    if (k >= 0 && m.looker == u && m.looked[k] != 0 && roommode >= 0) {
        const int kept = m.looked[k];
        marchrepeats++;
        if (roommode > 0) {
            roomhits++;
            if (trystepfresh(u, dx, dy, force, m) != kept) roommisses++;
        }
        return kept;
    }
    return trystepfresh(u, dx, dy, force, m);
}

// One step of u by (dx, dy), lending what earlier tries of the same march
// read of the unit.
int trystepfresh(int u, int dx, int dy, int force, march &m)
{
    fatalif(u < 0 || u >= MAXUNITS, "move: bad unr");
    // A try that stops while only looking keeps its answer for the step.
    const int k = lookslot(dx, dy);
    auto looked = [&m, k, u](int res) {
        if (k >= 0) {
            if (m.looker != u) std::memset(m.looked, 0, sizeof m.looked);
            m.looker = u;
            m.looked[k] = static_cast<int8_t>(res);
        }
        return res;
    };
    unitrec &r = unit[u];
    const int x = r.batx, y = r.baty;
    if ((dx == 0 && dy == 0) || !onfield(x, y) || !onfield(x + dx, y + dy)) return looked(-1);
    if (batdelay(r) > 0) return looked(-3);
    if (r.fatigue > 99) return looked(-4);
    if (m.unr != u) {
        m.unr = u;
        m.act = m.able == u ? 0 : actstate(u);
        m.tsize = m.act == 0 ? tramplesize(u) : 0;
    }
    if (m.act != 0) return looked(-6);
    const int nx = x + dx, ny = y + dy;
    const bool hostile = hostilesquare(u, nx, ny, force);
    const int tsize = m.tsize;
    sqroom &room = m.room;
    if (!hostile && sqexcess(u, nx, ny, tsize > 0, &room) != 0) return looked(-2);
    // From here on the step changes the field: nothing read before it is
    // lent to a later try.
    const sqroom read = room;
    m = march{};
    if (dx > 0) r.facing = 0;
    if (dx < 0) r.facing = 1;
    if (!hostile) {
        // Leaving its own square changes nothing of the one ahead: what the
        // room check read there holds until room is made in it.
        unsquare(u);
        const bool sized = read.unr == u, whole = sized && read.x == nx && read.y == ny;
        const int made = makespaceinsquare(sized ? read.own : getmountedsize(u), x, y, nx, ny, u,
                                           tsize > 0 ? 0 : 1, whole ? read.used : -1);
        const int res = made == 0 ? deploy1(u, nx, ny, read) : deploy1(u, nx, ny);
        if (res == 1) {
            const int sd = stepdelay(u);
            int add = (dx != 0 && dy != 0) ? sd * 3 / 2 : sd;
            if (made > 0) add += sd;
            setbatdelay(r, std::min(32000, batdelay(r) + add));
            if ((r.affl >> 5) & 1) addfatigue(r, dn(4));
            burnunit(u);
            if (batticks < 2000 && r.marchdx == 0 && r.marchdy == 0 && r.movedx == 0 && r.movedy == 0) {
                const int s = std::max(100, sd), h = s / 2;
                r.marchdx = static_cast<int8_t>((h + 3750 * dx) / s);
                r.marchdy = static_cast<int8_t>((h + 1875 * dy) / s);
                r.movedx = static_cast<int8_t>((h + 2500 * dx) / s);
                r.movedy = static_cast<int8_t>((h + 1250 * dy) / s);
            }
            return 1;
        }
        if (tsize <= 0) dbg("*** move of %s %d,%d -> %d,%d failed %d\n", unitdesc(u), x, y, nx, ny, res);
        deploy_nf(u, x, y);
        if (!(res == -2 || (res == -3 && force))) return -2;
    }
    if (tsize > 0 && cantrample(u, nx, ny) && awetrample(u, nx, ny)) {
        if (debuglevel >= 1) dbg("%s trample trample\n", unitdesc(u));
        trample(u, nx, ny);
        return 2;
    }
    groupmelee(u, nx, ny);
    return 2;
}

}  // namespace

int64_t marchrepeats = 0;

int move(int u, int dx, int dy, int force)
{
    march m;
    return trystep(u, dx, dy, force, m);
}

int oneautomove(int u, int tx, int ty, int force)
{
    fatalif(u < 0 || u >= MAXUNITS, "oneautomove: bad unr");
    unitrec &r = unit[u];
    fatalif(r.hp <= 0, "oneautomove: dead cannot move");
    if (r.lnr != batland) mess("*** dead cannot move '%s'\n", unitdesc(u));
    // As actstatemounted: the state of the mount it rides, else its own.
    const int rm = ridermount(u);
    if (actstate(rm >= 0 ? rm : u) != 0 || isimmobile(u) || !onfield(r.batx, r.baty) ||
        (r.cnr < 0 && iscommunionslave(u, -1)))
        return 0;
    tx = std::clamp(tx, 0, battlefield.width - 1);
    ty = std::clamp(ty, 0, battlefield.height - 1);
    const int x = r.batx, y = r.baty;
    const int sx = sign(tx - x), sy = sign(ty - y);
    const int xd = std::abs(tx - x);
    const int dy2 = (y + xd / 3 < ty) ? 1 : (ty < y - xd / 3 ? -1 : 0);
    // What the tries read of the unit, kept from try to try. A unit that
    // rides nothing was just found able to act, and nothing before its
    // first step changes that.
    march room;
    if (rm < 0) room.able = u;

    // The unit's battle choice is looked up last, only when the rest holds.
    if ((r.order == 2 || r.order == 12) && r.ordstage == 0 && batround <= 9 && sx != 0 && xd >= 3 &&
        ubp(u) == 9) {
        const int res = trystep(u, sx, 0, force, room);
        if (debuglevel >= 2) dbg2("outflank order for %s dx %d = %d (delay %d/%d)\n", unitdesc(u), sx, res, batdelay(r), 0);
        if (res > 0) return 1;
    }
    if (r.order == 15 && r.ordstage == 0 && batround < 5) {
        if (debuglevel >= 2) dbg2("advance order for %s\n", unitdesc(u));
        if (sx != 0 && xd > 2 && trystep(u, sx, 0, force, room) > 0) return 1;
    }
    if (r.ordstage == 0) {
        if (trystep(u, sx, dy2, force, room) > 0) return 1;
        if (trystep(u, sx, sy, force, room) > 0) return 1;
        if (sx != 0 && sy != 0) {
            if (trystep(u, sx, 0, force, room) > 0) return 1;
            if (trystep(u, 0, sy, force, room) > 0) return 1;
            if (trystep(u, sx, -sy, force, room) > 0) return 1;
        } else if (sx != 0) {
            if (trystep(u, sx, rnd3(), force, room) > 0) return 1;
        } else if (sy != 0) {
            if (trystep(u, rnd3(), sy, force, room) > 0) return 1;
        }
        if (rndn(100) < 10) {
            const int a = rnd3();
            if (trystep(u, a, rnd3(), force, room) > 0) return 1;
        }
        if (!(onfield(x + sx, y + sy) && squareblocked(x + sx, y + sy))) return 0;
    }
    dbg2("pathfinding required for unr %d from %d %d to %d %d\n", u, x, y, tx, ty);
    int px = 0, py = 0;
    const int found = fbp(u, tx, ty, &px, &py);
    dbg2("findbattlepath ret %d (%d %d)\n", found, px, py);
    if (!found) return 0;
    r.ordstage = 1;
    const int res = trystep(u, px, py, force, room);
    if (res != -2) return res > 0 ? 1 : 0;
    if (debuglevel >= 2) dbg2("path blocked for %s, move around\n", unitdesc(u));
    const int k = rndn(100);
    int mx, my;
    if (k < 50) {
        mx = rnd3();
        my = rnd3();
    } else if (k < 75) {
        mx = rnd3();
        my = sign(tx - x);
    } else {
        mx = sign(tx - x);
        my = rnd3();
    }
    return trystep(u, mx, my, force, room) > 0 ? 1 : 0;
}

int fbp(int u, int tx, int ty, int *sx, int *sy)
{
    fatalif(u < 0 || u >= MAXUNITS, "fbp: bad unr");
    *sx = *sy = 0;
    const int x = unit[u].batx, y = unit[u].baty;
    if (!onfield(x, y) || !onfield(tx, ty)) return 0;
    if (!pathcache) {
        pathcache = static_cast<pathentry *>(mymalloc(static_cast<long long>(sizeof(pathentry)) * PATHCACHE));
        std::memset(pathcache, 0xFF, sizeof(pathentry) * PATHCACHE);
    }
    pathentry &e = pathcache[(ty * 334 + tx * 77 + y * 11 + x) & 2047];
    if (e.sx == x && e.sy == y && e.tx == tx && e.ty == ty) {
        *sx = e.dx;
        *sy = e.dy;
        return 1;
    }
    clearpathgrid();
    setpathcost(tx, ty, 0);
    int passes = 0;
    while (pathcost(x, y) < 0) {
        passes++;
        if (pathrelax() == 0) break;
    }
    if (pathcost(x, y) < 0) {
        dbg2("findpath srcfail %d,%d (paths %d) dstcost %d\n", x, y, passes, pathcost(tx, ty));
        return 0;
    }
    int best = -1, bx = 0, by = 0;
    for (int ax = x - 1; ax <= x + 1; ax++)
        for (int ay = y - 1; ay <= y + 1; ay++) {
            if (!onfield(ax, ay)) continue;
            const int c = pathcost(ax, ay);
            if (c >= 0 && (best < 0 || c < best)) {
                best = c;
                bx = ax - x;
                by = ay - y;
            }
        }
    if (best < 0) {
        dbg2("findpath bestfail %d\n", best);
        return 0;
    }
    e = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(tx), static_cast<int16_t>(ty),
         static_cast<int8_t>(bx), static_cast<int8_t>(by)};
    *sx = bx;
    *sy = by;
    return 1;
}

void clearbatpathcache()
{
    dbg("clearbatpathcache\n");
    if (pathcache) myfree(pathcache);
    pathcache = nullptr;
}

int flyto(int u, int x, int y)
{
    if (x < 0 || y < 0 || u < 0 || u >= MAXUNITS) return 0;
    unitrec &r = unit[u];
    const int ox = r.batx, oy = r.baty;
    const int d = std::abs(x - ox) + std::abs(y - oy);
    unsquare(u);
    const int mid = battlefield.width / 2;
    if (ox < mid && mid < x) {
        const int e = findench(73, batland, -1);
        if (e >= 0) {
            const int c = ench[e].caster;
            const int cn = c >= 0 && c < MAXUNITS ? unit[c].owner : ench[e].castnation;
            if (!sameteam(cn, r.owner)) {
                if (!((r.affl >> 38) & 1)) hitunit_s(-1, u, 5, 2, 96, 1, 0, -1);
                r.affl |= (uint64_t{1} << 9) | (uint64_t{1} << 38);
            }
        }
    }
    deploy_nf(u, x, y);
    const bool wet = (battlefield.rain > 0 || battlefield.snow > 0) && unitattr(u, ukey(174), 1) <= 0 &&
                     unitattr(u, ukey(175), 1) <= 0;
    addfatigue(r, getenc(u, 0) * std::min(d, 20) / (wet ? 10 : 20));
    if ((r.affl >> 5) & 1) addfatigue(r, dnsum(6, 2));
    return 1;
}

int retreatunit(int u, int keepitems, int place)
{
    const int kept = lostitemhi;
    for (int i = 0; i < 10; i++) {
        const int m = mountgroupmbr(u, i);
        if (m < 0 || m >= MAXUNITS) break;
        // A hundred rounds' lasting conditions at once; once a round finds
        // nothing to do, neither do the rest.
        for (int k = 0; k < 100 && roundeffects(m, 0); k++) {
        }
        settleundying(m);
        unsquare(m);
        unit[m].lnr = static_cast<int16_t>(place);
        unitplaced(m);
        vfx_unlink(m);
        lostcommunion(m);
        if (debuglevel >= 1) dbg("retreatunit member: %s (unr%d)\n", unitdesc(m), m);
    }
    if (!keepitems) lostitemhi = static_cast<int16_t>(kept);
    return lostitemhi;
}
