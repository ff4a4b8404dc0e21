#include "world/units/unitindex.h"

#include <algorithm>
#include <array>
#include <climits>

#include "runtime/exit.h"
#include "runtime/forever.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int PLACES = MAXLAND - IDXLOWPLACE;
constexpr int16_t NOWHERE = INT16_MIN;  // a unit filed under no place

// Unit numbers per place. A move appends and swaps out, so a list may be
// out of order until it is next asked for (dirty); then it is sorted.
forever<std::array<std::vector<int32_t>, PLACES>> keptlists;
auto &lists = keptlists.v;
std::array<bool, PLACES> dirty;
std::array<int16_t, MAXUNITS> filed;  // the place each unit is filed under
std::array<int32_t, MAXUNITS> pos;    // where in its place's list it stands
// Units 0..filedtop are filed by their place, also those above highestunit
// (a slot the table shrank past keeps its place, and a question leaves it
// out); units above filedtop are nowhere until highestunit reaches them.
int filedtop = -1;
int seentop = -1;  // highestunit at the last question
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
    const int l = unit[u].lnr;
    return indexed(l) ? static_cast<int16_t>(l) : NOWHERE;
}

void rebuild()
{
    for (auto &v : lists) v.clear();
    dirty.fill(false);
    const int t = top();
    for (int u = 0; u <= t; u++) {
        const int16_t p = placeof(u);
        filed[u] = p;
        if (p == NOWHERE) continue;
        auto &v = lists[slot(p)];
        pos[u] = static_cast<int32_t>(v.size());
        v.push_back(u);
    }
    filedtop = seentop = t;
    built = true;
    stale = false;
    passes++;
}

// Refiles unit u (within 0..filedtop) under place p; false when the lists
// had lost it. Both ends are constant work: the unit leaves by swapping
// with its list's last, and joins at the end.
bool refile(int u, int16_t p)
{
    bool whole = true;
    const int16_t old = filed[u];
    if (old != NOWHERE) {
        auto &v = lists[slot(old)];
        const int i = pos[u];
        if (i >= 0 && i < static_cast<int>(v.size()) && v[i] == u) {
            const int32_t last = v.back();
            if (last != u) {
                v[i] = last;
                pos[last] = i;
                dirty[slot(old)] = true;
            }
            v.pop_back();
        } else {
            whole = false;
        }
    }
    if (p != NOWHERE) {
        auto &v = lists[slot(p)];
        if (!v.empty() && v.back() > u) dirty[slot(p)] = true;
        pos[u] = static_cast<int32_t>(v.size());
        v.push_back(u);
    }
    filed[u] = p;
    return whole;
}

// Puts a list back in table order before it is read.
void tidy(int s)
{
    if (!dirty[s]) return;
    auto &v = lists[s];
    std::sort(v.begin(), v.end());
    for (size_t i = 0; i < v.size(); i++) pos[v[i]] = static_cast<int32_t>(i);
    dirty[s] = false;
}

// Follows highestunit: units it rose over since the last question are
// read from the table (a slot filled and then counted in, as a creator or
// a loader does), and the filed span grows with it.
void settop()
{
    const int t = top();
    if (t > seentop) {
        for (int u = filedtop + 1; u <= t; u++) filed[u] = NOWHERE;
        filedtop = std::max(filedtop, t);
        for (int u = seentop + 1; u <= t; u++) {
            const int16_t p = placeof(u);
            if (filed[u] != p && !refile(u, p)) built = false;
        }
    }
    seentop = t;
}

// Checks every unit against the table and refiles the few that moved
// unseen; many at once (a load, a reset) are filed anew.
void sync()
{
    if (!built) {
        rebuild();
        return;
    }
    settop();
    if (!built) {
        rebuild();
        return;
    }
    const int hi = filedtop;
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
    stale = false;
    passes++;
}

}  // namespace

unitview provunitsnow(int lnr)
{
    fatalif(!indexed(lnr), "provunits: bad lnr");
    if (holds == 0 || stale || !built) sync();
    else settop();
    if (!built) rebuild();
    tidy(slot(lnr));
    const auto &v = lists[slot(lnr)];
    // Slots past highestunit keep their places; the table's walk stops there.
    const int32_t *first = v.data(), *last = v.data() + v.size();
    if (last != first && last[-1] > highestunit) last = std::upper_bound(first, last, highestunit);
    return unitview{first, last};
}

unitlist provunits(int lnr)
{
    const unitview v = provunitsnow(lnr);
    return unitlist{std::vector<int32_t>(v.first, v.last)};
}

int unitswalkplain = 0;

unitview unittable()
{
    static std::vector<int32_t> all;
    if (all.empty()) {
        all.resize(MAXUNITS);
        for (int u = 0; u < MAXUNITS; u++) all[u] = u;
    }
    return unitview{all.data(), all.data() + std::max(0, top() + 1)};
}

unitview unitswalk(int lnr)
{
    if (!unitswalkplain && indexed(lnr)) return provunitsnow(lnr);
    return unittable();
}

int placenext(int lnr, int after)
{
    if (after < -1) after = -1;
    if (holds == 0 || unitswalkplain || !indexed(lnr)) {
        const int u = after + 1;
        return u <= top() ? u : -1;
    }
    const unitview v = provunitsnow(lnr);
    const int32_t *at = std::upper_bound(v.first, v.last, after);
    return at == v.last ? -1 : *at;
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
    // Slots past highestunit are read again once it rises over them.
    const int t = std::min({top(), seentop, filedtop});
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
            if (u < 0 || u > filedtop || filed[u] != s + IDXLOWPLACE || pos[u] != static_cast<int>(i) ||
                (!dirty[s] && i > 0 && v[i - 1] >= u))
                faults++;
        }
    }
    if (listed != placed) faults++;
    return faults;
}

int unitindexbuilds() { return passes; }
