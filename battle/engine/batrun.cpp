// The battle run: preparing a battle, setting it up, and driving it tick by
// tick to a winner, on the battle thread or in line.
#include "battle/engine/batrun.h"
#include <cstdio>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

#include "battle/batsound.h"
#include "battle/combat/death.h"
#include "battle/combat/farkill.h"
#include "battle/engine/batmove.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/sqgen.h"
#include "battle/engine/bfobjects.h"
#include "world/battle/bfquery.h"
#include "battle/engine/dispatch.h"
#include "battle/engine/periodic.h"
#include "battle/engine/roundfx.h"
#include "world/battle/rout.h"
#include "battle/field/clouds.h"
#include "battle/field/enchbattle.h"
#include "battle/field/fire.h"
#include "battle/orders/batorders.h"
#include "battle/orders/sqlevels.h"
#include "battle/setup/aftermath.h"
#include "battle/setup/atmosphere.h"
#include "units/batitems.h"
#include "battle/setup/batprep.h"
#include "battle/setup/batstart.h"
#include "battle/setup/bground.h"
#include "battle/setup/deploy.h"
#include "battle/setup/preorders.h"
#include "battle/setup/provdef.h"
#include "battle/units/batops.h"
#include "world/battle/batlog.h"
#include "battle/view/bvrun.h"
#include "battle/view/encmap.h"
#include "battle/engine/battlecount.h"
#include "scene3d/progress.h"
#include "battle/magic/autospells.h"
#include "battle/magic/communion.h"
#include "battle/magic/blastlist.h"
#include "battle/magic/chains.h"
#include "magic/items/ench.h"
#include "world/magic/enchquery.h"
#include "magic/spells/spellbook.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "runtime/rng.h"
#include "runtime/threads.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "runtime/folders.h"
#include "world/units/sidegen.h"

std::atomic<int> batsimgo{0};
std::atomic<int> batsimbusy{0};
std::atomic<int> batsimresult{-1};
std::atomic<int> batsimstarted{0};
std::mutex batmutex;

int batstrict = 0;
int tickorderplain = 0;
int tickordermisses = 0;
int64_t tickordersquareskept = 0;
int64_t tickidlewakes = 0;
int64_t tickrestbreaks = 0;
int testbatspeed = 0;
int endcond = 0;

namespace {

// Rotating arguments of the bonus-spell step (all units and the time-slow
// caster) and the time-slow caster's own countdown.
int bonusarg = 0;
int slowarg = 0;
int slowcount = 0;

constexpr int ench_timeslow = 104;
constexpr int ench_inferno = 6;
constexpr int ench_kokytos = 9;

int64_t nowms()
{
    // A watched battle under the test clock runs in the frames' simulated
    // time, as the view it is watched in does.
    if (testclockon()) return testclocknow();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepms(int ms)
{
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool startswith(const char *s, const char *p) { return std::strncmp(s, p, std::strlen(p)) == 0; }

bool terrbit(int lnr, int bit) { return (landmap[lnr].terrain >> bit) & 1; }

// Units of a side (or every other unit) standing on the field, collected in
// the row order the tick visits them: the defenders left to right, the
// rest right to left, so neither side always moves first on a row.
//
// The field has thousands of squares and a battle holds units on a few
// hundred of them: only the squares in use are visited, in the same order.
// The units of one square that the pass takes, added to the list; false
// when the list is full.
template <bool others>
inline bool collectsquare(const int32_t *sq, int right, int *list, int &n)
{
    for (const int32_t *e = sq; e != sq + BFSQUNITS; e++) {
        const int u = *e;
        // -1 ends the square, -2 is a freed place; a number out of range is
        // passed over like a freed place.
        if (static_cast<unsigned>(u) >= static_cast<unsigned>(MAXUNITS)) {
            if (u == -1) return true;
            continue;
        }
        // The side first: it shares a cache line with what the tick reads
        // next, the group link does not.
        const unitrec &r = unit[u];
        if ((r.owner == right) == others || r.master >= 0) continue;
        if (n >= 15000) return false;
        list[n++] = u;
    }
    return true;
}

int collectside(int *list, int defenders)
{
    const int w = battlefield.width, h = std::min<int>(battlefield.height, BFMAX);
    // Kept in locals: every store into the list could otherwise be taken
    // for a write to these and make each square read them again.
    const int right = rightplayer;
    const bool others = defenders == 0;
    int n = 0;
    for (int y = 0; y < h; y++) {
        int k = 0;
        const uint8_t *cols = fieldsquares(y, &k);
        const int32_t *row = battlefield.unit[0][y];
        constexpr int colstride = BFMAX * BFSQUNITS;
        if (others) {
            for (int j = k - 1; j >= 0; j--) {
                const int x = cols[j];
                if (x < w && !collectsquare<true>(row + x * colstride, right, list, n)) return n;
            }
        } else {
            for (int j = 0; j < k; j++) {
                const int x = cols[j];
                if (x < w && !collectsquare<false>(row + x * colstride, right, list, n)) return n;
            }
        }
    }
    return n;
}

int ticklist[15000];

// The units of one side standing on the squares, in the order collectside
// gives them (defenders: ascending columns); kept while no square changes,
// no unit changes owner or group link (unitsidegen) and the defenders are
// the same nation.
//
// The order is kept row by row, each row's stretch in place in one list:
// where squares changed, only the rows the field marks as changed are
// walked again and their stretches put in over the old ones, the rest of
// the list moved up or down where a count moved. A change of owners, links
// or the whole field has every row walked again. The order is remade only
// at the start of a side's pass, so the pass may walk it as it stands.
constexpr int FIELDORDERMAX = 30000;
struct fieldorder {
    bool valid = false;
    uint32_t gen = 0;
    uint32_t allgen = 0;   // fieldallgen when the order was made
    uint32_t sidegen = 0;  // unitsidegen when the order was made
    int right = -1;        // the defenders then
    int w = 0, h = 0;
    int n = 0;
    // Some unit of the order may lead a mount group: set when a row walked
    // holds one, cleared only when every row is walked anew (a new leader
    // changes unitsidegen, which has every row walked).
    bool leaders = false;
    // Rows changed since the order was last made, taken from the field's
    // marks for this order.
    uint64_t dirty[FIELDROWWORDS] = {};
    // Per row: where its stretch starts in the list and how long it is.
    int rowstart[BFMAX] = {};
    int rowcount[BFMAX] = {};
    int list[FIELDORDERMAX];
    // Per row, the squares in use its stretch was last taken from (the
    // columns ascending, as the field lists them), how many units each
    // gave and each square's count of changes then. A changed row whose
    // squares in use are the same takes again, unwalked, the units of
    // every square whose count has not moved since. A row with no record
    // (-1) is walked whole; every row of an order not kept so (sqkept).
    bool sqkept = false;
    int16_t sqk[BFMAX] = {};
    uint8_t sqcol[BFMAX][BFMAX];
    uint16_t sqcnt[BFMAX][BFMAX];
    uint32_t sqgen[BFMAX][BFMAX];
    // The order less its resting units (restorder), row by row like the
    // order, each unit's place in its row's stretch of the order beside
    // it. The rows marked are made again from their stretches of the
    // order, the whole of it when it is not valid, an object was given a
    // wait or the table's top came down since it was made. Passes left
    // before it is looked at again when it left out too few to pay.
    int restpoor = 0;
    bool restvalid = false;
    uint32_t restgen = 0;  // objectwaitgen when it was made
    int resthu = 0;        // highestunit then
    uint64_t restrows[FIELDROWWORDS] = {};
    int nact = 0;
    int actstart[BFMAX] = {};
    int actcount[BFMAX] = {};
    int act[FIELDORDERMAX];
    int actoff[FIELDORDERMAX];
};
fieldorder orders[2];  // [0] the others' order, [1] the defenders'

// The field's marks of changed rows, each handed to its order.
void takefieldrows()
{
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < FIELDROWWORDS; i++) {
            orders[s].dirty[i] |= fieldrowsdirty[s][i];
            fieldrowsdirty[s][i] = 0;
        }
}

// Each unit's part in the orders, as ordersquare reads it from the
// record, kept per unit number while no owner or link changed
// (unitsidegen) and the defenders are the same: remaking a row then reads
// these few dense bytes, not two lines of each record on the row. A mark
// is the era it was read in, shifted up by 3, and ORDTAKE1 (the
// defenders' order takes the unit), ORDTAKE0 (the others' order takes it)
// and ORDLEADS (its link is not -1). A mark of another era is read anew.
constexpr uint32_t ORDTAKE1 = 1, ORDTAKE0 = 2, ORDLEADS = 4;
uint32_t ordmark[MAXUNITS];
uint32_t ordera = 0;
uint32_t orderasidegen = 0;
int orderaright = -1;

// The era of the marks brought up to the owners and links as they stand.
void markera()
{
    if (ordera != 0 && orderasidegen == unitsidegen && orderaright == rightplayer) return;
    orderasidegen = unitsidegen;
    orderaright = rightplayer;
    if (++ordera >= (uint32_t{1} << 29)) {
        std::memset(ordmark, 0, sizeof ordmark);
        ordera = 1;
    }
}

// Unit u's mark of era `era` read from its record, and kept; seldom
// called, kept out of line.
[[gnu::noinline]] uint32_t markunit(int u, int right, uint32_t era)
{
    const unitrec &r = unit[u];
    uint32_t t = 0;
    if (r.master < 0) t = (r.owner == right ? ORDTAKE1 : ORDTAKE0) | (r.master != -1 ? ORDLEADS : 0);
    ordmark[u] = (era << 3) | t;
    return t;
}

// The side's unit numbers of one square in slot order, picked as
// collectsquare picks them, put at p... and p moved past them; false when
// the order is full. The marks of the units taken are ORed into seen.
template <bool others>
inline bool ordersquare(const int32_t *sq, int right, uint32_t era, int *&p, int *end, uint32_t &seen)
{
    constexpr uint32_t take = others ? ORDTAKE0 : ORDTAKE1;
    const uint32_t want = (era << 3) | take;
    for (const int32_t *e = sq; e != sq + BFSQUNITS; e++) {
        const int u = *e;
        if (static_cast<unsigned>(u) >= static_cast<unsigned>(MAXUNITS)) {
            if (u == -1) return true;
            continue;
        }
        // Differs from the mark wanted in no bit but the leader's: taken;
        // in no bit of the era: not taken.
        uint32_t d = ordmark[u] ^ want;
        if (d & ~ORDLEADS) {
            if (d < 8) continue;
            d = markunit(u, right, era);
            if (!(d & take)) continue;
        }
        if (p == end) return false;
        seen |= d;
        *p++ = u;
    }
    return true;
}

// The side's units of row y in the pass's order, added to to[n...]; false
// when the order is full. A link other than -1 among them (a leader) sets
// links to -2.
inline bool orderrow(int y, int defenders, int right, int w, int *to, int &n, int32_t &links)
{
    constexpr int colstride = BFMAX * BFSQUNITS;
    int k = 0;
    const uint8_t *cols = fieldsquares(y, &k);
    const int32_t *row = battlefield.unit[0][y];
    const uint32_t era = ordera;
    int *p = to + n;
    int *const end = to + FIELDORDERMAX;
    uint32_t seen = 0;
    if (defenders) {
        for (int j = 0; j < k; j++) {
            const int x = cols[j];
            if (x < w && !ordersquare<false>(row + x * colstride, right, era, p, end, seen)) return false;
        }
    } else {
        for (int j = k - 1; j >= 0; j--) {
            const int x = cols[j];
            if (x < w && !ordersquare<true>(row + x * colstride, right, era, p, end, seen)) return false;
        }
    }
    n = static_cast<int>(p - to);
    if (seen & ORDLEADS) links = -2;
    return true;
}

// The same for a row kept on record square by square. With old, the
// row's stretch as last taken, and the row's record: a square in use then
// and now whose count of changes has not moved since gives its units from
// the old stretch without its slots being walked. Its units and their
// marks are those it gave then, as the order is made from its last only
// while no owner, link or the whole field changed; a leader among them
// was seen then. The record is brought up to the squares as they stand.
template <bool others>
[[gnu::noinline]] bool keptrow(fieldorder &o, int y, int right, int w, const int *old, int *to, int &n, int32_t &links)
{
    constexpr int colstride = BFMAX * BFSQUNITS;
    int k = 0;
    const uint8_t *cols = fieldsquares(y, &k);
    const int32_t *row = battlefield.unit[0][y];
    const fieldsqrec *const sqs = &fieldsq[0][y];
    const uint32_t era = ordera;
    int *p = to + n;
    int *const end = to + FIELDORDERMAX;
    uint32_t seen = 0;
    uint16_t *const cnt = o.sqcnt[y];
    uint32_t *const gen = o.sqgen[y];
    if (old != nullptr && o.sqk[y] == k && std::memcmp(o.sqcol[y], cols, static_cast<size_t>(k)) == 0) {
        // The units of the squares unchanged since, in a run up to the
        // next square changed, copied from the old stretch at once.
        const int *from = old;
        int run = 0, walked = 0;
        for (int i = 0; i < k; i++) {
            const int j = others ? k - 1 - i : i;
            const int x = cols[j];
            const uint32_t g = sqs[x * BFMAX].gen;
            const int was = cnt[j];
            if (g == gen[j]) {
                run += was;
                continue;
            }
            if (end - p < run) return false;
            std::memcpy(p, from, sizeof(int) * static_cast<size_t>(run));
            p += run;
            from += run + was;
            run = 0;
            gen[j] = g;
            int *const q = p;
            if (x < w && !ordersquare<others>(row + x * colstride, right, era, p, end, seen)) return false;
            cnt[j] = static_cast<uint16_t>(p - q);
            walked++;
        }
        if (end - p < run) return false;
        std::memcpy(p, from, sizeof(int) * static_cast<size_t>(run));
        p += run;
        tickordersquareskept += k - walked;
    } else if (old != nullptr && o.sqk[y] >= 0) {
        // Squares came into use or went out of it: the old squares and
        // the new are gone through side by side in the order walked, the
        // units of each old one no longer in use passed over in the old
        // stretch.
        const uint8_t *const oc = o.sqcol[y];
        const int ok = o.sqk[y];
        static uint16_t nc[BFMAX];
        static uint32_t ng[BFMAX];
        int at = 0, run = 0, skip = 0, oi = 0, walked = 0;
        for (int i = 0; i < k; i++) {
            const int j = others ? k - 1 - i : i;
            const int x = cols[j];
            const uint32_t g = sqs[x * BFMAX].gen;
            ng[j] = g;
            int was = 0;
            bool same = false;
            for (; oi < ok; oi++) {
                const int oj = others ? ok - 1 - oi : oi;
                const int ox = oc[oj];
                if (ox == x) {
                    was = cnt[oj];
                    same = gen[oj] == g;
                    oi++;
                    break;
                }
                if (others ? ox < x : ox > x) break;
                skip += cnt[oj];
            }
            if (same && skip == 0) {
                run += was;
                nc[j] = static_cast<uint16_t>(was);
                continue;
            }
            // The run so far copied, the old units passed over.
            if (end - p < run) return false;
            std::memcpy(p, old + at, sizeof(int) * static_cast<size_t>(run));
            p += run;
            at += run + skip;
            run = skip = 0;
            if (same) {
                run = was;
                nc[j] = static_cast<uint16_t>(was);
                continue;
            }
            at += was;
            int *const q = p;
            if (x < w && !ordersquare<others>(row + x * colstride, right, era, p, end, seen)) return false;
            nc[j] = static_cast<uint16_t>(p - q);
            walked++;
        }
        if (end - p < run) return false;
        std::memcpy(p, old + at, sizeof(int) * static_cast<size_t>(run));
        p += run;
        std::memcpy(cnt, nc, sizeof(uint16_t) * static_cast<size_t>(k));
        std::memcpy(gen, ng, sizeof(uint32_t) * static_cast<size_t>(k));
        std::memcpy(o.sqcol[y], cols, static_cast<size_t>(k));
        o.sqk[y] = static_cast<int16_t>(k);
        tickordersquareskept += k - walked;
    } else {
        for (int i = 0; i < k; i++) {
            const int j = others ? k - 1 - i : i;
            const int x = cols[j];
            gen[j] = sqs[x * BFMAX].gen;
            int *const q = p;
            if (x < w && !ordersquare<others>(row + x * colstride, right, era, p, end, seen)) return false;
            cnt[j] = static_cast<uint16_t>(p - q);
        }
        std::memcpy(o.sqcol[y], cols, static_cast<size_t>(k));
        o.sqk[y] = static_cast<int16_t>(k);
    }
    n = static_cast<int>(p - to);
    if (seen & ORDLEADS) links = -2;
    return true;
}

// The rows of an order of fewer units, rows of fewer squares in use and
// rows of fewer than one and a half units of the order a square are
// walked whole, with no record kept: the record costs more than it saves
// there.
constexpr int ORDERUNITSKEPT = 300;
constexpr int ROWSQUARESKEPT = 8;

// Row y of the order taken as orderrow takes it, with its record.
inline bool takerow(fieldorder &o, int y, int defenders, int right, int w, const int *old, int *to, int &n,
                    int32_t &links)
{
    int k = 0;
    fieldsquares(y, &k);
    if (k < ROWSQUARESKEPT || 2 * o.rowcount[y] < 3 * k) {
        o.sqk[y] = -1;
        return orderrow(y, defenders, right, w, to, n, links);
    }
    return defenders ? keptrow<false>(o, y, right, w, old, to, n, links)
                     : keptrow<true>(o, y, right, w, old, to, n, links);
}

// The kept order still answers: no square, owner or link changed.
inline bool current(const fieldorder &o, int w, int h)
{
    return o.valid && o.gen == fieldgen && o.sidegen == unitsidegen && o.right == rightplayer && o.w == w && o.h == h;
}

// Every row walked anew.
bool wholeorder(fieldorder &o, int defenders, int w, int h)
{
    const int right = rightplayer;
    int n = 0;
    int32_t links = -1;
    for (int y = 0; y < h; y++) {
        const int start = n;
        if (!orderrow(y, defenders, right, w, o.list, n, links)) return false;
        o.rowstart[y] = start;
        o.rowcount[y] = n - start;
    }
    o.n = n;
    o.sqkept = n >= ORDERUNITSKEPT;
    std::fill(std::begin(o.sqk), std::end(o.sqk), int16_t{-1});
    o.leaders = links != -1;
    return true;
}

// The changed rows walked again, each stretch put in over its old one.
bool changedrows(fieldorder &o, int defenders, int w, int h)
{
    static int stretch[FIELDORDERMAX];
    const int right = rightplayer;
    for (int i = 0; i < FIELDROWWORDS; i++) {
        for (uint64_t m = o.dirty[i]; m != 0; m &= m - 1) {
            const int y = i * 64 + std::countr_zero(m);
            if (y >= h) return true;
            int c = 0;
            int32_t links = -1;
            if (!o.sqkept) {
                if (!orderrow(y, defenders, right, w, stretch, c, links)) return false;
            } else {
                const int *const was = tickorderplain == 4 ? nullptr : o.list + o.rowstart[y];
                if (!takerow(o, y, defenders, right, w, was, stretch, c, links)) return false;
            }
            if (links != -1) o.leaders = true;
            o.restrows[i] |= uint64_t{1} << (y & 63);
            const int start = o.rowstart[y], old = o.rowcount[y];
            if (c != old) {
                if (o.n - old + c > FIELDORDERMAX) return false;
                const int tail = o.n - start - old;
                if (tail > 0)
                    std::memmove(o.list + start + c, o.list + start + old, sizeof(int) * static_cast<size_t>(tail));
                const int d = c - old;
                for (int z = y + 1; z < h; z++) o.rowstart[z] += d;
                o.n += d;
                o.rowcount[y] = c;
            }
            if (c > 0) std::memcpy(o.list + start, stretch, sizeof(int) * static_cast<size_t>(c));
        }
    }
    return true;
}

// The side's order for one direction; false when it does not fit (then the
// plain collection serves). Rows the field did not mark as changed keep
// their stretches while no owner, link or the whole field changed.
bool buildorder(fieldorder &o, int defenders, int w, int h)
{
    takefieldrows();
    markera();
    const bool fromlast = o.valid && o.allgen == fieldallgen && o.sidegen == unitsidegen && o.right == rightplayer &&
                          o.w == w && o.h == h;
    o.valid = false;
    if (!fromlast) o.restvalid = false, o.restpoor = 0;
    const bool ok = fromlast ? changedrows(o, defenders, w, h) : wholeorder(o, defenders, w, h);
    std::memset(o.dirty, 0, sizeof o.dirty);
    if (!ok) {
        o.restvalid = false;
        return false;
    }
    o.valid = true;
    o.gen = fieldgen;
    o.allgen = fieldallgen;
    o.sidegen = unitsidegen;
    o.right = rightplayer;
    o.w = w;
    o.h = h;
    return true;
}

// The side's units from the kept order: what collectside answers, without
// walking the squares while none changed.
int collectkept(int *list, int defenders)
{
    const int w = battlefield.width, h = std::min<int>(battlefield.height, BFMAX);
    fieldorder &o = orders[defenders ? 1 : 0];
    if (!current(o, w, h) && !buildorder(o, defenders, w, h)) return collectside(list, defenders);
    const int n = std::min(o.n, 15000);
    std::memcpy(list, o.list, sizeof(int) * static_cast<size_t>(n));
    return n;
}

int collectfor(int *list, int defenders)
{
    if (tickorderplain == 1) return collectside(list, defenders);
    const int n = collectkept(list, defenders);
    if (tickorderplain == 2) {
        static int plain[15000];
        const int m = collectside(plain, defenders);
        if (m != n || std::memcmp(plain, list, sizeof(int) * static_cast<size_t>(n)) != 0) {
            tickordermisses++;
            dbg("kept tick order differs (side %d, %d against %d units, tick %d)\n", defenders, n, m, batticks);
            std::memcpy(list, plain, sizeof(int) * static_cast<size_t>(m));
            return m;
        }
    }
    return n;
}

// Who holds the field, as tickorderplain says to read it.
int holder()
{
    if (tickorderplain == 1) return fieldowner();
    const int w = fieldownerinuse();
    if (tickorderplain == 2) {
        const int plain = fieldowner();
        if (plain != w) {
            tickordermisses++;
            dbg("field owner from the squares in use differs (%d against %d, tick %d)\n", w, plain, batticks);
            return plain;
        }
    }
    return w;
}

// A unit of the order whose turn does nothing while it stays so: a field
// object (its wake only counts its waits down) with no wait to count down.
// It stays so until it is given a wait (objectwaitgen), changes owner
// (unitsidegen) or the table's top comes down below it.
inline bool resting(int u, const unitrec &r)
{
    return r.owner == OBJECTNATION && batdelay(r) == 0 && firedelay(r) == 0 && u <= highestunit;
}

// Row y's units of the order less its resting ones, added to act[0...]
// with their places in the row's stretch in off[0...]; how many.
int restof(const fieldorder &o, int y, int *act, int *off)
{
    const int *row = o.list + o.rowstart[y];
    const int k = o.rowcount[y];
    int c = 0;
    for (int j = 0; j < k; j++) {
        const int u = row[j];
        if (resting(u, unit[u])) continue;
        act[c] = u;
        off[c++] = j;
    }
    return c;
}

// The order less its resting units, brought up to the order as it stands.
void restorder(fieldorder &o, int h)
{
    if (!o.restvalid || o.restgen != objectwaitgen || highestunit < o.resthu) {
        int n = 0;
        for (int y = 0; y < h; y++) {
            o.actstart[y] = n;
            o.actcount[y] = restof(o, y, o.act + n, o.actoff + n);
            n += o.actcount[y];
        }
        o.nact = n;
    } else {
        static int stretch[FIELDORDERMAX], offs[FIELDORDERMAX];
        for (int i = 0; i < FIELDROWWORDS; i++)
            for (uint64_t m = o.restrows[i]; m != 0; m &= m - 1) {
                const int y = i * 64 + std::countr_zero(m);
                if (y >= h) break;
                const int c = restof(o, y, stretch, offs);
                const int start = o.actstart[y], old = o.actcount[y];
                if (c != old) {
                    const int tail = o.nact - start - old;
                    if (tail > 0) {
                        const size_t bytes = sizeof(int) * static_cast<size_t>(tail);
                        std::memmove(o.act + start + c, o.act + start + old, bytes);
                        std::memmove(o.actoff + start + c, o.actoff + start + old, bytes);
                    }
                    const int d = c - old;
                    for (int z = y + 1; z < h; z++) o.actstart[z] += d;
                    o.nact += d;
                    o.actcount[y] = c;
                }
                std::memcpy(o.act + start, stretch, sizeof(int) * static_cast<size_t>(c));
                std::memcpy(o.actoff + start, offs, sizeof(int) * static_cast<size_t>(c));
            }
    }
    std::memset(o.restrows, 0, sizeof o.restrows);
    o.restvalid = true;
    o.restgen = objectwaitgen;
    o.resthu = highestunit;
}

// The place in the order of unit j of the order less its resting units.
int orderplace(const fieldorder &o, int j, int h)
{
    for (int y = 0; y < h; y++)
        if (j >= o.actstart[y] && j < o.actstart[y] + o.actcount[y]) return o.rowstart[y] + o.actoff[j];
    fatal("orderplace: unit %d of %d not in a row", j, o.nact);
    return o.n;
}

// The rows of the order being passed: a field object whose waits run out
// in passing has its row marked there, to be left out from the next pass.
uint64_t *restmarks = nullptr;

// The countdown of a living unit through a pass of a >= 0 ticks, as
// tickwaits counts it with the ticks known not to be negative: false, with
// nothing done, when its wait ends or it leads a mount group.
inline bool waitsthrough(unitrec &r, int a)
{
    const int d = batdelay(r);
    if (d <= a || r.master == -2) return false;
    setbatdelay(r, d - a);
    if (const int f = firedelay(r); f != 0) setfiredelay(r, f > a ? f - a : 0);
    return true;
}

// The tick of every unit of the list in turn. A unit dead by its turn does
// nothing then: it is passed over here without the call.
void tickall(const int *list, int n, int a)
{
    if (a >= 0) {
        for (int i = 0; i < n; i++) {
            const int u = list[i];
            unitrec &r = unit[u];
            if (r.hp > 0 && !waitsthrough(r, a)) tickunit_wake(u, a);
        }
    } else {
        for (int i = 0; i < n; i++) {
            unitrec &r = unit[list[i]];
            if (r.hp > 0 && !tickwaits(r, a)) tickunit_wake(list[i], a);
        }
    }
}

// The wake of a unit not leading a mount group whose wait d ends in a pass
// of a >= 0 ticks, when the unit never acts: its waits counted down as
// tickunit_wake counts them, and true. False, with nothing done, when the
// unit may act. Field objects come here every pass, their waits at 0. Kept
// out of line: the countdown loop stays lean.
[[gnu::noinline]] bool idlewake(unitrec &r, int d, int a)
{
    if (!actsnever(static_cast<int>(&r - unit.data()), r)) return false;
    if (const int f = firedelay(r); d != 0 || f != 0) {
        lowerbatdelay(r, std::max(0, d - a));
        lowerfiredelay(r, std::max(0, f - a));
        if (f <= a && restmarks != nullptr && r.baty >= 0 && r.baty < BFMAX)
            restmarks[r.baty >> 6] |= uint64_t{1} << (r.baty & 63);
    }
    tickidlewakes++;
    return true;
}

// The countdown of the units list[i..n) through a pass of a >= 0 ticks, as
// tickall counts them, up to the first living unit whose wait ends or that
// leads a mount group: its place, n when every one waits on. A unit whose
// wait ends but that never acts (a field object) is counted down here as
// its wake would count it. Without leaders the list is known to hold no
// leader and the link is not looked at.
template <bool leaders>
inline int waitrun(const int *list, int i, int n, int a)
{
    const int *p = list + i;
    const int *const e = list + n;
    for (; p < e; p++) {
        unitrec &r = unit[*p];
        if (r.hp <= 0) continue;
        const int d = batdelay(r);
        if (d <= a || (leaders && r.master == -2)) {
            if ((leaders && r.master == -2) || !idlewake(r, d, a)) break;
            continue;
        }
        lowerbatdelay(r, d - a);
        if (const int f = firedelay(r); f != 0) lowerfiredelay(r, f > a ? f - a : 0);
    }
    return static_cast<int>(p - list);
}

// The pass of the order's first n units as tickside takes it, from the
// whole order, each unit the order less its resting units leaves out looked
// at in its turn: one that is not resting then, while no wake gave an
// object a wait, changed an owner or link or brought the table's top down,
// is counted in tickordermisses. Every stretch of the order less its
// resting units is looked up in the order too.
void checkedpass(const fieldorder &o, int n, int a, int h, bool leaders)
{
    static uint8_t kept[FIELDORDERMAX];
    std::memset(kept, 0, sizeof kept);
    int at = 0;
    for (int y = 0; y < h; y++) {
        if (o.actstart[y] != at) tickordermisses++;
        for (int j = o.actstart[y]; j < o.actstart[y] + o.actcount[y]; j++) {
            const int p = o.rowstart[y] + o.actoff[j];
            if (o.actoff[j] < 0 || o.actoff[j] >= o.rowcount[y] || o.list[p] != o.act[j]) {
                tickordermisses++;
                continue;
            }
            kept[p] = 1;
        }
        at += o.actcount[y];
    }
    if (at != o.nact) tickordermisses++;
    const uint32_t links = unitsidegen, waits = objectwaitgen;
    const int top = highestunit;
    bool changed = false;
    for (int p = 0; p < n; p++) {
        const int u = o.list[p];
        if (!changed && !kept[p] && unit[u].hp > 0 && !resting(u, unit[u])) {
            tickordermisses++;
            dbg("a unit left out of the pass is not resting (unit %d, tick %d)\n", u, batticks);
        }
        if ((leaders ? waitrun<true>(o.list, p, p + 1, a) : waitrun<false>(o.list, p, p + 1, a)) > p) continue;
        tickunit_wake(u, a);
        if (unitsidegen != links) leaders = true;
        if (!changed && (unitsidegen != links || objectwaitgen != waits || highestunit < top)) {
            changed = true;
            tickrestbreaks++;
        }
    }
}

// The start of a pass from the order less its resting units: the place in
// the order to go on from, n when the pass is done. It goes on from the
// start when too few are left out to pay, from after the unit woken when a
// turn gave an object a wait, changed an owner or a link or brought the
// table's top down.
[[gnu::noinline]] int restpass(fieldorder &o, int n, int a, int h, bool leaders)
{
    restmarks = o.restrows;
    if (o.n > n) return 0;
    restorder(o, h);
    if (tickorderplain == 3) {
        // Looked at every pass.
        o.restpoor = 0;
        checkedpass(o, n, a, h, leaders);
        return n;
    }
    const int m = o.nact;
    if (n - m < 16) {
        o.restpoor = 2048;
        return 0;
    }
    o.restpoor = 0;
    const int *act = o.act;
    const uint32_t links = unitsidegen, waits = objectwaitgen;
    const int top = highestunit;
    tickidlewakes += n - m;
    for (int j = 0;; j++) {
        j = leaders ? waitrun<true>(act, j, m, a) : waitrun<false>(act, j, m, a);
        if (j >= m) return n;
        tickunit_wake(act[j], a);
        if (unitsidegen != links) leaders = true;
        if (unitsidegen != links || objectwaitgen != waits || highestunit < top) {
            const int i = orderplace(o, j, h) + 1;
            // The resting units from here on are passed in the walk.
            tickidlewakes -= (n - i) - (m - j - 1);
            tickrestbreaks++;
            return i;
        }
    }
}

// One side's pass of the tick: every unit of the side on the field, in the
// order collectfor gives, counted down or woken. The order is not remade
// before the next pass: the first to wake may change owners, group links
// and squares, and the rest of the pass is still taken from the order as
// it stood, as the whole list would have been. A turn that changes a group
// link may make a leader of a unit further on: from there every unit's
// link is looked at.
//
// Resting units (field objects with no wait to count down) are left out
// of the pass while no turn gives an object a wait, changes an owner or a
// link or brings the table's top down; from such a turn on the rest of the
// pass is taken from the whole order.
void tickside(int defenders, int a)
{
    const int w = battlefield.width, h = std::min<int>(battlefield.height, BFMAX);
    fieldorder &o = orders[defenders ? 1 : 0];
    if (static_cast<unsigned>(tickorderplain - 1) < 2u || (!current(o, w, h) && !buildorder(o, defenders, w, h))) {
        const int k = collectfor(ticklist, defenders);
        tickall(ticklist, k, a);
        return;
    }
    constexpr int listmax = static_cast<int>(sizeof ticklist / sizeof ticklist[0]);
    const int n = std::min(o.n, listmax);
    const int *list = o.list;
    // With negative ticks every living unit wakes.
    if (a < 0) {
        tickall(list, n, a);
        return;
    }
    bool leaders = o.leaders;
    const uint32_t links = unitsidegen;
    int i = 0;
    // Too few left out to pay for keeping the order less its resting
    // units: it is looked at again after 2048 passes, or when the order is
    // made anew.
    if (--o.restpoor < 0) {
        i = restpass(o, n, a, h, leaders);
        if (i >= n) return;
        if (unitsidegen != links) leaders = true;
    }
    for (;;) {
        i = leaders ? waitrun<true>(list, i, n, a) : waitrun<false>(list, i, n, a);
        if (i >= n) return;
        tickunit_wake(list[i++], a);
        if (unitsidegen != links) leaders = true;
    }
}

void checksumat(int k)
{
    const int32_t c = unitchecksum();
    uint32_t &stored = battlefield.crctab[k];
    if (stored == 0) {
        stored = static_cast<uint32_t>(c);
        dbg("Saving checksum %d (%d) (batround %d, ticks %d)\n", k, c, batround, batticks);
    } else if (stored == static_cast<uint32_t>(c)) {
        dbg("This battle looks just like I have foreseen (round %d,%d)\n", batround, k);
    } else {
        mess("*** Warning: Battle inconsistency (round %d) (calc %d, loaded %d)\n", k, c,
             static_cast<int32_t>(stored));
        if (debuglevel >= 1)
            batlog(-1, -1, 1, "Battle inconsistency, round %d (calc %d, loaded %d)", k, c,
                   static_cast<int32_t>(stored));
        if (batstrict) fatal("battle incon (round %d)", k);
    }
}

// The tick's step for every unit numbered rest, rest + step, ... up to the
// table's top, as the top stands at each unit. On a large world only the
// battle's roster is visited: the step does nothing for any other unit.
template <class F>
void steps(int step, int rest, F f)
{
    if (!rosterwalks()) {
        for (int u = rest; u <= highestunit && u < MAXUNITS; u += step) f(u);
        return;
    }
    for (int u = rosterstride(step, rest, -1); u >= 0 && u <= highestunit; u = rosterstride(step, rest, u)) f(u);
}

// Cloud decay over 1/128 of the field per call.
void decayclouds(int n)
{
    // How likely a cloud holds this time, by the weather; asked only once
    // a square with a cloud is found, as most of the field has none.
    int h = -1;
    auto holds = [&h] {
        const bool fog = batfogon != 0;
        if (batland >= 0 && weatherstorm(batland))
            h = 35;
        else if (battlefield.rain > 0 || battlefield.snow > 0)
            h = fog ? 70 : 53;
        else
            h = fog ? 77 : 70;
        return h;
    };
    // Most columns hold no cloud at all: such a column is passed over in
    // one look, as its squares would be one by one.
    static const int32_t noclouds[BFMAX] = {};
    const bool lookwhole = battlefield.height > 0 && battlefield.height <= BFMAX;
    const size_t column = lookwhole ? sizeof(int32_t) * static_cast<size_t>(battlefield.height) : 0;
    for (int x = n % 64; x < battlefield.width; x += 64) {
        if (lookwhole && std::memcmp(battlefield.cloud[x], noclouds, column) == 0) continue;
        for (int y = (n / 64) % 2; y < battlefield.height; y += 2) {
            if (battlefield.cloud[x][y] == 0 || rndn(100) < (h >= 0 ? h : holds())) continue;
            thinclouds(x, y);
        }
    }
}

void farkillstep_(int a)
{
    if (farkilldelay > 0) farkilldelay -= a;
    if (farkilldelay > 0 || !farkillbattle) return;
    for (; farkillidx <= highfarkillrit && farkillidx < MAXFKR; farkillidx++) {
        int32_t *e = fkr[farkillidx];
        const int cnr = e[0];
        if (e[1] <= 0 || e[2] != batland || cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 ||
            unit[com[cnr].unr].owner != leftplayer)
            continue;
        const int t = efkr(cnr, com[cnr].orderarg[0]);
        if (t > 0) {
            farkilldelay = t;
            return;
        }
        dbg("farkillrit %d/%d finished\n", farkillidx, highfarkillrit);
        farkilldelay = 4000;
        e[1] = 0;
        farkillstep = 0;
        farkillidx++;
        return;
    }
}

// The battle thread's run, and the caller's wait or in-line drive.
int runthreaded(int shown, int inter)
{
    if (!batsimstarted.load(std::memory_order_acquire)) {
        batsimstarted.store(1, std::memory_order_release);
        // From here on the drawing and the battle thread share the
        // moving sprites.
        msshared.store(true, std::memory_order_release);
        if (!createthread(batsimthread, nullptr)) fatal("createthread: battle thread");
    }
    batsimresult.store(-1, std::memory_order_relaxed);
    batsimgo.store(1, std::memory_order_release);
    for (;;) {
        if (shown) {
            batviewframe();
        } else {
            int round;
            {
                std::lock_guard<std::mutex> hold(batmutex);
                round = batround;
            }
            char caption[64];
            std::snprintf(caption, sizeof caption, "Resolving battle (round %d)", round);
            showprogress(caption);
            sleepms(bv_speedms());
        }
        const int w = batsimresult.load(std::memory_order_acquire);
        if (w != -1) return w;
        if (inter && batquit.load()) {
            batsimgo.store(0, std::memory_order_release);
            return -1;
        }
    }
}

int runinline(int shown)
{
    int64_t budget = 0;
    int64_t last = nowms();
    for (;;) {
        if (!shown) {
            budget = 10000;
        } else {
            batviewframe();
            const int64_t now = nowms();
            int64_t ms = now - last;
            last = now;
            if (ms < 0) ms = 0;
            if (ms > 500) ms = 500;
            if (!batpause.load()) budget += std::max<int64_t>(1, ms * batspeed.load() / 100);
        }
        while (budget >= 10) {
            const int w = TickBattle(10);
            budget -= 10;
            if (w != -1) {
                dbg("_____ the winner is %d _____\n", w);
                return w;
            }
        }
    }
}

}  // namespace

void initbtl(int lnr, int defender, int attacker, int castlemode, int laststanddef, int laststandatt,
             int spec)
{
    rosterstop();
    ibu();
    clearbattlespr();
    fatalif(lnr > 1989, "initbtl: bad lnr");
    if (debuglevel >= 1)
        dbg("initbattle lnr%d speclnr%d castlemode%d fort%d landowner%d highfarkillrit %d (check=%d)\n", lnr,
            spec, castlemode, lnr >= 0 ? land[lnr].fortnr : -1, lnr >= 0 ? land[lnr].owner : -1, highfarkillrit,
            unitchecksum());
    batround = batticks = enchstep = 0;
    leftdead = rightdead = 0;
    armyrouted = -1;
    batviewrnd = rndn(100);
    batphase = rndn(1000);
    laststand_att = laststandatt;
    laststand_def = laststanddef;
    batland = lnr;
    speclnr = spec;
    rightplayer = defender;
    leftplayer = attacker;
    batview_open = 0;
    leftavenger = rightavenger = 0;
    spawnsa = spawnsb = 0;
    farkillidx = 0;
    farkillstep = 0;
    clearbatsounds();
    clearms();
    resetbattlemagic();
    firehi = -1;
    batskipround = 0;
    std::memset(mages, 0, sizeof mages);
    teamhpmax[0] = teamhpmax[1] = 0;
    batlog_reset();
    batfoundtext[0] = 0;
    batfinder = -1;
    hshapechg = -1;
    clearsquadcache();
    clearblockcache();
    clearbatpathcache();

    initbg(castlemode, spec);
    dbg("mid initbattle\n");
    bbc();
    if (lnr >= 0 && land[lnr].owner >= 0) {
        if (land[lnr].owner == defender && castlemode != 1 && castlemode != 5) autodef(lnr, spec);
        if (land[lnr].fortowner == defender && (castlemode == 1 || castlemode == 5)) ccd(lnr);
    }
    if (castlemode == 4) antisneakdef(lnr, spec);
    if (batmapenc[0] != 0) {
        // The scene map lies in the data folder, as when its ground was laid.
        char path[folderlen + sizeof batmapenc + 2];
        std::snprintf(path, sizeof path, "%s/%s", datapath, batmapenc);
        loadencmap(path, 1);
        cetu(defender, attacker);
    }
    tmpgems(lnr);
    dbg("afterdef initbattle\n");
    bbc();
    battlecount(attacker, lnr, 0, 0, 2);
    battlecount(defender, lnr, 2, 0, 2);
    battlecount(defender, lnr, 4, 3, -1);

    int onfield = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.lnr == batland && r.master < 0 && r.batx >= 0) onfield++;
    }
    const int speed = testbatspeed ? testbatspeed : (onfield >= 1000 ? 50 : 100);
    batspeed = speed;
    batskipspeed = speed;
    if (debuglevel >= 1) {
        dbg("initbattle END lnr%d (check=%d) size %dx%d\n", lnr, unitchecksum(), battlefield.width,
            battlefield.height);
        bbc();
    }
}

int dobatl2(int defender, int attacker, int, int noview, int inter, int spec)
{
    const int shown = noview == 0;
    dbg("dobatl2: %d vs %d, hu %d, hc %d, endcond %d, bgsize %dx%d, inter %d, speclnr %d, activeplane %d\n",
        attacker, defender, highestunit, highestcom, endcond, battlefield.width, battlefield.height, inter, spec, 0);
    fatalif(defender < 0 || attacker < 0, "dobatl2");
    bbc();
    batinter = inter;
    batwinner = -1;
    batquit = 0;
    batview_open = shown;
    clearbattlespr();
    leftdead = rightdead = 0;
    armyrouted = -1;
    battlefield.mapname[0] = 0;
    battlefield.cave = battlefield.noweather = 0;

    // From here on the battle's walks may take its roster.
    rosterstart(batland);
    for (int side : {defender, attacker})
        if (side < 5 || (side < MAXNATIONS && kingdom[side].controller == 3)) cispellbook(side, batland);
    clearoverkill();
    calcoverkills(defender, attacker);

    if (!shown) showprogress("Init battle");
    pushgamernd();
    int plant = 0, colorize = 0;
    const char *mapname = batmapname(&plant, &colorize);
    loadbatmap(mapname, shown, colorize);
    if (!shown) showprogress("Init battle");
    if (batcastle > 0 || (batland >= 0 && land[batland].fortnr <= 0)) createfirewalls(defender);
    lightfires();
    popgamernd();

    dbg("before bfterrain deployment\n");
    if (batmapenc[0] == 0) deploybfterrain();
    bbc();
    dbg("before battle deployment\n");
    bbc();

    batview_open = 0;
    if (farkillbattle)
        setupsquadsatease(batland, defender, attacker, batcastle > 0);
    else
        setupbtl(batland, defender, attacker);
    batstartsum(defender);
    batstartsum(attacker);
    if (!shown) showprogress("Init battle");
    createsquadsizes();

    const int sides[2] = {defender, attacker};
    teamhpmax[0] = teamhpmax[1] = 0;
    for (int i = 0; i < 2; i++) {
        int r = 0;
        const int t = teamhp(sides[i], &r);
        teamhpmax[i] = (t - r) + std::min(r, t - r);
    }
    batview_open = shown;
    po(defender);
    po(attacker);

    if (batland >= 0) {
        const char *name = land[batland].name;
        const int cold = getscale(batland, sc_cold);
        if (startswith(name, "Inferno") || (terrbit(batland, 34) && cold <= 0))
            newench(ench_inferno, batland, -1, 0);
        else if (startswith(name, "Kokytos") || (terrbit(batland, 34) && cold > 0))
            newench(ench_kokytos, batland, -1, 0);
        udb(batland);
    }
    autocommunions(attacker);
    autocommunions(defender);

    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != batland || r.batx < 0) continue;
        if (r.cnr >= 0) {
            const int d = rndn(1000);
            if (d > batdelay(r)) setbatdelay(r, d);
        } else if (batdelay(r) == 0) {
            const int d = rndn(1000);
            if (r.squad != -1)
                for (int v = 0; v <= highestunit && v < MAXUNITS; v++) {
                    unitrec &s = unit[v];
                    if (s.squad == r.squad && s.hp > 0 && d > batdelay(s)) setbatdelay(s, d);
                }
        }
    }

    if (shown) {
        pushgamernd();
        const int go = getreadymessage(defender, attacker, spec, farkillbattle);
        popgamernd();
        if (go == 0) {
            batview_open = batpause = 0;
            batspeed = 100;
            cleanupbattle();
            return -1;
        }
        if (go == 2) batpause = 1;
    }

    dbg("battle setup completed\n");
    bbc();
    {
        const int32_t c = unitchecksum();
        uint32_t &stored = battlefield.crctab[0];
        if (stored == 0) {
            stored = static_cast<uint32_t>(c);
            dbg("Saving checksum for setup (%d)\n", c);
        } else if (stored == static_cast<uint32_t>(c)) {
            dbg("This battle looks just like I have foreseen (round 0)\n");
        } else {
            mess("*** Warning: Battle inconsistency (round 0) (calc %d, loaded %d)\n", c, static_cast<int32_t>(stored));
            if (debuglevel >= 1)
                batlog(-1, -1, 1, "Battle inconsistency, round 0 (calc %d, loaded %d)", c,
                       static_cast<int32_t>(stored));
        }
    }

    if (!shown) batspeed = 10000;
    batlog(-1, -1, 1, "Battle starting in %s", batland >= 0 ? land[batland].name : "");
    sidestartfx(attacker);
    sidestartfx(defender);

    int w;
    if (settings.nothread)
        w = runinline(shown);
    else
        w = runthreaded(shown, inter);
    // The thread may still be finishing its last call after an interrupted
    // battle; the aftermath must not touch the state until it is idle.
    waitforbatsimexit();
    battleaftermath();
    cleanupbattle();
    return w;
}

int TickBattle(int a)
{
    std::lock_guard<std::mutex> hold(batmutex);
    if (debuglevel > 2) dbg("TickBattle %d +%d (bcs %d)\n", batticks, a, unitchecksum());
    bugcheck(batticks < 0, "neg batticks (%d %d %d %d)", batticks, a, batround, batland);
    if (batticks == 0) {
        checkround = -1;
        afterbatticks = -9999;
        afterbatslow = 0;
        batover = 0;
        farkilldelay = 500;
        lastround = -1;
        bonusarg = slowarg = slowcount = 0;
        rebuildfieldsquares();
        rosterstart(batland);
    }
    if (rostercheck > 0 && (batticks / 10) % rostercheck == 0) rosterverify();
    batticks += a;
    const int n = batticks / 10;
    batround = batticks / 7500;
    tickallspr(2);
    if (batround != lastround) {
        newbatround(batround);
        lastround = batround;
    }

    timeslowcaster = -1;
    const int slow = findench(ench_timeslow, batland, -1);
    if (slow >= 0) {
        const int c = ench[slow].caster;
        if (c < 0 || c >= MAXUNITS || unit[c].hp <= 0 || unit[c].lnr != batland) {
            ench[slow].enchnr = 0;
        } else {
            timeslowcaster = c;
            if (batdelay(unit[c]) > 0) setbatdelay(unit[c], std::max(0, batdelay(unit[c]) - 9 * a));
        }
    }

    if (!batover) {
        // Squares left empty cost a look each until dropped; dropping them
        // now and then is enough.
        if (n % 16 == 0) dropemptysquares();
        tickside(1, a);
        if (!batover) tickside(0, a);
    }
    if (n % 16 == 0) agecorpses(16 * a);
    farkillstep_(a);

    const int r = n % 750;
    if (r == 0 || r == 375) countfield();
    if (r == 1) holyavenger(leftplayer);
    if (r == 2) holyavenger(rightplayer);
    if (r == 3) countmages();
    // Both round steps pass over a free slot or a fallen unit: on a large
    // world, where the tables keep the slots of the units parked for the
    // battle, nearly every slot the walk meets is such a one.
    for (int u = r; u <= highestunit && u < MAXUNITS; u += 750) {
        if (unit[u].hp <= 0) continue;
        unitround(u);
        if (unit[u].hp > 0) roundeffects(u, afterbatticks < 0);
    }
    steps(375, n % 375, [](int u) { unitmelee3750(u, afterbatticks < 0); });
    steps(256, n % 256, trackmove);
    const int b = (n + batphase) % 188;
    if (b == 0) bonusarg = (bonusarg + 1) % 4;
    if (afterbatticks < 0)
        steps(188, b, [](int u) {
            const unitrec &s = unit[u];
            if (u == timeslowcaster || s.hp <= 0 || s.lnr != batland || s.batx < 0) return;
            autospells(u, bonusarg);
        });
    if (timeslowcaster >= 0 && unit[timeslowcaster].hp > 0 && ++slowcount >= 19) {
        slowcount = 0;
        autospells(timeslowcaster, slowarg);
        slowarg = (slowarg + 1) % 4;
    }
    // The regular step does nothing for a free slot or a fallen unit.
    steps(32, n % 32, [](int u) {
        if (unit[u].hp > 0) unitregular(u);
    });

    if (n % 8 == 0) expirebatench();
    if (n % 32 == 0) udbtick(batland);
    if (!batover) enchbattle(n % 32);
    decayclouds(n);
    // Bouncing bolts: a quarter of the list each call, 40 ticks at a time.
    for (int i = n % 4; i <= hbounce; i += 4) bounceblast(i, 40);
    lowerhbounce();

    if (!batover) {
        if ((n + 25) % 128 == 0) {
            removeobsoleteorders(leftplayer);
            ensuregoodorders(leftplayer);
        }
        if ((n + 60) % 128 == 0) {
            removeobsoleteorders(rightplayer);
            ensuregoodorders(rightplayer);
        }
    }
    if (!batover && r == 35) morale(leftplayer);
    if (!batover && r == 55) morale(rightplayer);
    // The whole field is checked at set-up and in the debug runs; the
    // regular check looks at the squares in use.
    if (debuglevel >= 2)
        bbc();
    else if (n % 64 == 0)
        bbcinuse();

    const int k = batticks / 1000;
    if (!batover && k > checkround && k >= 1 && k <= 999) {
        checkround = k;
        checksumat(k);
    }

    if (afterbatticks > 0) {
        afterbatticks -= a;
        if (afterbatslow > 0) {
            afterbatslow -= a;
            if (afterbatslow > 0) return -1;
        }
        if (batspeed.load() < 3000) batspeed = 3000;
        return -1;
    }
    if (batwinner != -1) {
        dbg("afterbattime finished, winner %d\n", batwinner);
        return batwinner;
    }
    if (afterbatticks == -9999 && n % 8 == 0) {
        const int w = holder();
        if (w != -1 && farkilldelay <= 0) {
            batwinner = w;
            afterbatticks = 150000;
            afterbatslow = farkillbattle ? 7500 : 2500;
            batover = 1;
            dbg("battle winner %d, afterbatticks %d\n", batwinner, afterbatticks);
        }
    }
    return -1;
}

int batsimthread(void *)
{
    for (;;) {
        batsimbusy.store(0, std::memory_order_release);
        while (!batsimgo.load()) sleepms(10);
        batsimbusy.store(1);
        // The caller may have taken the run back between the two lines above;
        // it waits for busy 0 only after clearing go, so looking again here
        // keeps the thread from ticking a battle the caller already left.
        if (!batsimgo.load()) continue;
        int64_t budget = 0;
        int w = -1;
        int64_t last = nowms();
        for (;;) {
            const int64_t now = nowms();
            int64_t d = now - last;
            last = now;
            if (d < 0) d = 0;
            if (d > 1000) d = 1000;
            int s;
            if (batround < batskipround.load()) {
                s = 2000;
                batspeed = 2000;
            } else {
                s = batspeed.load();
                if (batskipround.load() > 0) {
                    if (batskipspeed.load() >= 0) s = batskipspeed.load();
                    batskipspeed = -1;
                    batskipround = 0;
                    batspeed = s;
                }
            }
            if (batland >= 0 && findench(ench_timeslow, batland, -1) >= 0) s = std::max(1, s / 10);
            if (d > 0) budget = std::min<int64_t>(500, budget + std::max<int64_t>(1, d * s / 100));
            if (s >= 10000) budget = 10000;
            if (batpause.load()) {
                sleepms(20);
                budget = 0;
            } else if (budget >= 10) {
                w = TickBattle(10);
                budget -= 10;
            } else {
                sleepms(static_cast<int>(10 - budget));
            }
            if (!batsimgo.load(std::memory_order_acquire)) {
                dbg("batsimthread interrupted\n");
                if (w == -1) break;
            } else if (w == -1) {
                continue;
            }
            dbg("_____ the winner is %d _____\n", w);
            break;
        }
        batsimresult.store(w, std::memory_order_release);
        batsimgo.store(0, std::memory_order_release);
    }
    return 0;
}

void waitforbatsimexit()
{
    dbg("waitforbatsimexit\n");
    while (batsimbusy.load(std::memory_order_acquire)) sleepms(2);
}
