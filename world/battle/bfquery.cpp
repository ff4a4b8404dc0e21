#include "world/battle/bfquery.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/nations/bless.h"
#include "world/units/combatval.h"
#include "world/units/roomvals.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// Slot entries of a square: -1 ends the list, -2 is a freed place inside it.
template <class Fn>
int firstinsquare(int x, int y, Fn want)
{
    if (!onfield(x, y)) return -1;
    for (int i = 0; i < BFSQUNITS; i++) {
        int u = battlefield.unit[x][y][i];
        if (u == -1) break;
        if (u < 0 || u >= MAXUNITS) continue;
        if (want(u)) return u;
    }
    return -1;
}

int negpart(int v) { return v < 0 ? -v : 0; }

// With roommode at 1: a bare troop's size and formation value, read from
// its record and type, asked of roomvalues too.
[[gnu::noinline, gnu::cold]] void checkroom(int o, int size, int ff)
{
    roomhits++;
    int s = 0, f = 0;
    roomvalues(o, &s, &f);
    if (s != size || f != ff) roommisses++;
}

// The size and formation value of unit o as roomvalues gives them. On
// the roads of roommode 0 and 1, with bare (its nation has no blessing), a
// bare troop is sized up here.
template <int Mode>
[[gnu::always_inline]] inline void sizeup(int o, const unitrec &u, bool bare, int *size, int *ff)
{
    if (Mode >= 0 && bare && troomvalues(u, size, ff)) {
        if (Mode > 0) checkroom(o, *size, *ff);
        return;
    }
    roomvalues(o, size, ff);
}

}  // namespace

int roommode = 0;
int64_t roommisses = 0;
int64_t roomhits = 0;

int sqother(int x, int y, int unr)
{
    return firstinsquare(x, y, [unr](int u) { return u != unr; });
}

int sqcom(int x, int y)
{
    int u = firstinsquare(x, y, [](int v) { return unit[v].owner != OBJECTNATION && unit[v].cnr >= 0; });
    return u >= 0 ? unit[u].cnr : -1;
}

int sqexcess(int unr, int x, int y, int strict) { return sqexcess(unr, x, y, strict, nullptr); }

namespace {

// sqexcess on the road of roommode Mode.
template <int Mode>
int excessby(int unr, int x, int y, int strict, sqroom *room)
{
    const bool sized = room && unr >= 0 && room->unr == unr;
    if (room) {
        const sqroom mover = *room;
        *room = sqroom{};
        if (sized) {
            room->unr = unr;
            room->own = mover.own;
            room->ownff = mover.ownff;
        }
    }
    if (unr < 0) return 100;
    fatalif(unr >= MAXUNITS, "sqexcess: bad unr");
    if (!onfield(x, y)) return 100;
    // An ethereal unit passes through walls only when they are not a real
    // fortification.
    if ((getsqflags(x, y) & SQF_BLOCKED) && !(isethereal(unr) && batfortbonus == 0)) return 50;
    const int side = unit[unr].owner;
    const bool blesses = nationblesses(side);
    // The mover's size and formation value, as getmountedsize and
    // getformationfighter give them: a bare troop of a nation without
    // blessings is sized up here, as roomvalues would.
    int own, ff;
    if (sized) {
        own = room->own;
        ff = room->ownff;
    } else {
        sizeup<Mode>(unr, unit[unr], !blesses, &own, &ff);
    }
    if (room) {
        room->unr = unr;
        room->own = own;
        room->ownff = ff;
    }
    int extra = negpart(ff);
    int minff = INT_MAX, occupants = 0, used = 0;
    bool real = false, self = false;
    // Whether the battlefield objects' owner blesses, asked at the first
    // object found: -1 not yet asked.
    int objblesses = -1;
    // With strict, an occupant smaller than this is not counted in extra.
    const int least = strict ? own - 2 : INT_MIN;
    const int32_t *sq = battlefield.unit[x][y];
    for (int i = 0; i < BFSQUNITS; i++) {
        const int o = sq[i];
        if (o == -1) break;
        if (static_cast<unsigned>(o) >= static_cast<unsigned>(MAXUNITS)) continue;
        if (o == unr) {
            self = true;
            continue;
        }
        const unitrec &ou = unit[o];
        const int oo = ou.owner;
        // Bare troops are sized up here, the side's and the objects', when
        // their nation has no blessing; the rest as roomvalues does it.
        bool bare;
        if (oo == side) {
            bare = !blesses;
        } else if (oo == OBJECTNATION) {
            if (objblesses < 0) objblesses = nationblesses(OBJECTNATION) ? 1 : 0;
            bare = objblesses == 0;
        } else {
            return 25;
        }
        real = real || oo != OBJECTNATION;
        int osize, off;
        sizeup<Mode>(o, ou, bare, &osize, &off);
        used += osize;
        minff = std::min(minff, off);
        occupants++;
        if (osize >= least) extra += osize + negpart(off);
    }
    // A unit listed on the square it is stepping into has the square read
    // without itself: the step must count it again.
    if (room && !self) {
        room->x = x;
        room->y = y;
        room->used = used;
        room->minff = occupants ? minff : 0;
        room->neg = occupants ? std::min(minff, 0) : 0;
        room->real = real;
    }
    // The square is on the field.
    int total = own + extra + CORPSEROOM * corpsesat(x, y);
    if (total <= SQUAREROOM) return 0;
    int cap = SQUAREROOM;
    if (ff >= 1) cap = SQUAREROOM + std::min(ff, occupants ? minff : ff);
    return total > cap ? total - cap : 0;
}

}  // namespace

int sqexcess(int unr, int x, int y, int strict, sqroom *room)
{
    if (roommode == 0) [[likely]]
        return excessby<0>(unr, x, y, strict, room);
    return roommode > 0 ? excessby<1>(unr, x, y, strict, room) : excessby<-1>(unr, x, y, strict, room);
}

int airborne(int unr)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "airborne: bad unr");
    const unitrec &u = unit[unr];
    if (u.actionstate != -2 && u.actionstate != -6 && u.actionstate != -7) return 0;
    if (batdelay(u) < 3400) return 2;
    if (batdelay(u) < 3500) return 1;
    return 0;
}

int stepdelay(int unr)
{
    if (unr < 0) return 10;
    fatalif(unr >= MAXUNITS, "stepdelay: bad unr");
    int ap = getmountedmaxap(unr);
    if (ap < 1) ap = 1;
    return std::max(10, 10000 / ap);
}

static_assert(BFCORPSES == 3, "agecorpses looks at three corpse slots at once");

void agecorpses(int ticks)
{
    // A column with no corpse slot in use, as most of the field is.
    static const int16_t nocorpses[BFMAX][BFCORPSES] = {};
    const int h = std::min<int>(battlefield.height, BFMAX);
    for (int x = 0; x < battlefield.width && x < BFMAX; x++) {
        // Most of the field holds no corpse: a column where none was laid
        // is passed over unread, and one found with only empty slots is
        // marked so until the next corpse falls there.
        if (!battlefield.corpsecol[x]) continue;
        const size_t bytes = static_cast<size_t>(std::max(h, 0)) * sizeof battlefield.corpse[x][0];
        if (std::memcmp(battlefield.corpse[x], nocorpses, bytes) == 0) {
            if (std::memcmp(battlefield.corpse[x], nocorpses, sizeof nocorpses) == 0) battlefield.corpsecol[x] = 0;
            continue;
        }
        for (int y = 0; y < h; y++) {
            int16_t *c = battlefield.corpse[x][y];
            if ((c[0] | c[1] | c[2]) == 0) continue;
            int n = 0;
            for (int k = 0; k < BFCORPSES; k++) {
                if (c[k] <= 0) continue;
                int t = c[k] - ticks;
                if (t > 0) c[n++] = static_cast<int16_t>(t);
            }
            for (int k = n; k < BFCORPSES; k++) c[k] = 0;
        }
    }
}

namespace {

// The checks of one unit on the square, each reporting what it finds.
[[gnu::noinline, gnu::cold]] void checkunit(int u, int x, int y)
{
    bugcheck(u > MAXUNITS - 1, "bg.unit %d at %d,%d", u, x, y);
    const unitrec &r = unit[u];
    if (r.batx != x || r.baty != y)
        fatal("bf inconsistency %s (%d,%d  %d,%d)", unitname(u), x, y, r.batx, r.baty);
    if (r.lnr != batland) dbg("lnr!=batland\n");
    if (r.cnr >= 0) {
        if (r.cnr > highestcom)
            fatal("bbc: unit %d -> com %d (highest %d)\n", u, r.cnr, highestcom);
        int back = com[r.cnr].unr;
        if (back != u)
            fatal("bbc: com inconsistency unr %d (%s) -> com %d -> unr %d (%s)\n", u,
                  unitname(u), r.cnr, back, back >= 0 && back < MAXUNITS ? unitname(back) : "-");
    }
    if (r.master == -2) {
        int m = r.mount[0];
        if (m >= 0 && m < MAXUNITS && unit[m].lnr != r.lnr)
            dbg("%s has mount in different land\n", unitname(u));
    }
}

// The checks of one square's slot list: a unit that passes them all is
// passed over at a glance, any other goes through them one by one.
void checksquare(int x, int y)
{
    const int32_t *sq = battlefield.unit[x][y];
    for (int i = 0; i < BFSQUNITS; i++) {
        const int u = sq[i];
        if (u == -1) break;
        if (u < 0) continue;
        if (u > MAXUNITS - 1) {
            checkunit(u, x, y);
            continue;
        }
        const unitrec &r = unit[u];
        bool sound = r.batx == x && r.baty == y && r.lnr == batland &&
                     (r.cnr < 0 || (r.cnr <= highestcom && com[r.cnr].unr == u));
        if (sound && r.master == -2) {
            const int m = r.mount[0];
            sound = !(m >= 0 && m < MAXUNITS && unit[m].lnr != r.lnr);
        }
        if (!sound) checkunit(u, x, y);
    }
}

}  // namespace

void bbc()
{
    // Nothing here changes the field's size.
    const int w = std::min<int>(battlefield.width, BFMAX), h = std::min<int>(battlefield.height, BFMAX);
    for (int x = 0; x < w; x++) {
        // Most squares are empty: their first slot ends the list. Four at a
        // time: -1 has every bit set, so the four first slots together give
        // -1 only when each square is empty.
        const int32_t(*col)[BFSQUNITS] = battlefield.unit[x];
        int y = 0;
        for (; y + 4 <= h; y += 4) {
            if ((col[y][0] & col[y + 1][0] & col[y + 2][0] & col[y + 3][0]) == -1) continue;
            for (int k = y; k < y + 4; k++)
                if (col[k][0] != -1) checksquare(x, k);
        }
        for (; y < h; y++)
            if (col[y][0] != -1) checksquare(x, y);
    }
}

void bbcinuse()
{
    const int w = std::min<int>(battlefield.width, BFMAX), h = std::min<int>(battlefield.height, BFMAX);
    for (int y = 0; y < h; y++) {
        int k = 0;
        const uint8_t *cols = fieldsquares(y, &k);
        for (int j = 0; j < k; j++) {
            const int x = cols[j];
            if (x < w && battlefield.unit[x][y][0] != -1) checksquare(x, y);
        }
    }
}
