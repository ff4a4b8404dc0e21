#include "world/units/unitindex.h"

#include <algorithm>
#include <array>
#include <climits>

#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int PLACES = MAXLAND - IDXLOWPLACE;
constexpr int16_t NOWHERE = INT16_MIN;  // a unit filed under no place

std::array<std::vector<int32_t>, PLACES> lists;  // unit numbers per place, rising
std::array<int16_t, MAXUNITS> filed;             // the place each unit is filed under
int filedtop = -1;  // units 0..filedtop are filed; those above are nowhere
bool built = false;
bool stale = true;  // some unit may have moved unseen: check the table first
int holds = 0;
int passes = 0;

int slot(int lnr) { return lnr - IDXLOWPLACE; }

bool indexed(int lnr) { return lnr >= IDXLOWPLACE && lnr < MAXLAND; }

int top() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }

// The place the table gives unit u, as the index files it.
int16_t placeof(int u)
{
    if (u > highestunit) return NOWHERE;
    const int l = unit[u].lnr;
    return indexed(l) ? static_cast<int16_t>(l) : NOWHERE;
}

void rebuild()
{
    for (auto &v : lists) v.clear();
    const int t = top();
    for (int u = 0; u <= t; u++) {
        const int16_t p = placeof(u);
        filed[u] = p;
        if (p != NOWHERE) lists[slot(p)].push_back(u);
    }
    filedtop = t;
    built = true;
    stale = false;
    passes++;
}

// Refiles unit u (within 0..filedtop) under place p; false when the lists
// had lost it.
bool refile(int u, int16_t p)
{
    bool whole = true;
    const int16_t old = filed[u];
    if (old != NOWHERE) {
        auto &v = lists[slot(old)];
        const auto it = std::lower_bound(v.begin(), v.end(), u);
        if (it != v.end() && *it == u) v.erase(it);
        else whole = false;
    }
    if (p != NOWHERE) {
        auto &v = lists[slot(p)];
        if (v.empty() || v.back() < u) v.push_back(u);
        else v.insert(std::lower_bound(v.begin(), v.end(), u), u);
    }
    filed[u] = p;
    return whole;
}

// Follows highestunit: units past the old top are filed, units past the
// new one leave.
void settop()
{
    const int t = top();
    if (t == filedtop) return;
    for (int u = filedtop + 1; u <= t; u++) filed[u] = NOWHERE;
    const int lo = std::min(filedtop, t) + 1, hi = std::max(filedtop, t);
    filedtop = std::max(filedtop, t);
    bool whole = true;
    for (int u = lo; u <= hi; u++) {
        const int16_t p = placeof(u);
        if (filed[u] != p) whole = refile(u, p) && whole;
    }
    filedtop = t;
    if (!whole) rebuild();
}

// Checks every unit against the table and refiles the few that moved
// unseen; many at once (a load, a reset) are filed anew.
void sync()
{
    if (!built) {
        rebuild();
        return;
    }
    const int t = top();
    for (int u = filedtop + 1; u <= t; u++) filed[u] = NOWHERE;
    const int hi = std::max(filedtop, t);
    filedtop = hi;
    const int limit = 64 + hi / 16;
    int moved = 0;
    for (int u = 0; u <= hi; u++) {
        const int16_t p = placeof(u);
        if (filed[u] == p) continue;
        if (++moved > limit || !refile(u, p)) {
            rebuild();
            return;
        }
    }
    filedtop = t;
    stale = false;
    passes++;
}

}  // namespace

unitview provunitsnow(int lnr)
{
    fatalif(!indexed(lnr), "provunits: bad lnr");
    if (holds == 0 || stale || !built) sync();
    else settop();
    const auto &v = lists[slot(lnr)];
    return unitview{v.data(), v.data() + v.size()};
}

unitlist provunits(int lnr)
{
    const unitview v = provunitsnow(lnr);
    return unitlist{std::vector<int32_t>(v.first, v.last)};
}

void unitplaced(int unr)
{
    // While a pass is due it will find the unit anyway.
    if (!built || stale || unr < 0 || unr >= MAXUNITS || unr > filedtop) return;
    const int16_t p = placeof(unr);
    if (filed[unr] != p && !refile(unr, p)) built = false;
}

void unitsmoved() { stale = true; }

unitindexhold::unitindexhold()
{
    if (holds++ == 0) stale = true;
}

unitindexhold::~unitindexhold() { holds--; }

int unitindexheld() { return holds > 0 ? 1 : 0; }

int unitindexfaults()
{
    if (!built || stale || holds == 0) return 0;
    int faults = 0;
    const int t = std::min(top(), filedtop);
    for (int u = 0; u <= t; u++)
        if (filed[u] != placeof(u)) faults++;
    long listed = 0, placed = 0;
    for (int u = 0; u <= filedtop; u++)
        if (filed[u] != NOWHERE) placed++;
    for (int s = 0; s < PLACES; s++) {
        const auto &v = lists[s];
        listed += static_cast<long>(v.size());
        for (size_t i = 0; i < v.size(); i++) {
            const int u = v[i];
            if (u < 0 || u > filedtop || filed[u] != s + IDXLOWPLACE || (i > 0 && v[i - 1] >= u)) faults++;
        }
    }
    if (listed != placed) faults++;
    return faults;
}

int unitindexbuilds() { return passes; }
