#include "world/units/batroster.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "runtime/exit.h"
#include "world/armies/squad.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/communion.h"
#include "world/units/roommemo.h"
#include "world/units/speedmemo.h"
#include "world/units/unitflags.h"

int rosteralways = 0;
int rosterpays = 0;
int rostercheck = 0;
int rostermisses = 0;
int rosterkept = 0;
uint32_t rosterserial = 0;

namespace {

constexpr std::array<int, 5> steps = {32, 188, 256, 375, 750};

bool on = false;
int land = -1;
std::vector<int32_t> units;                // in unit order
std::vector<uint8_t> member;               // member[u]: u is on the roster
std::vector<int32_t> outkeys;              // squad keys held outside, sorted
std::array<std::vector<std::vector<int32_t>>, steps.size()> strides;  // per step, per rest
// Per squad key, every roster unit that held it since the roster was taken,
// in unit order; the last list asked for kept at hand.
std::unordered_map<int32_t, std::vector<int32_t>> squadlists;
int lastkey = -1;
const std::vector<int32_t> *lastlist = nullptr;

// Living units asleep or stunned: the battle's tick may wake any of them,
// wherever they stand. Fright is forgotten by every unit, living or not,
// at each morale test.
constexpr uint64_t wakebits = ufbit(uf3_asleep) | ufbit(53);
constexpr uint64_t fright = ufbit(52);

// A unit the battle's walks could act on: in the province, or anywhere
// holding battle state (a square, a cloud, a mount group or a list of
// members, a condition the tick lifts).
bool actable(const unitrec &u)
{
    return u.lnr == land || u.batx != -1 || u.baty != -1 || u.clouds != 0 || u.master != -1 || u.mount[0] >= 0 ||
           (u.affl & fright) != 0 || (u.hp > 0 && (u.affl & wakebits) != 0);
}

int stepindex(int step)
{
    for (size_t i = 0; i < steps.size(); i++)
        if (steps[i] == step) return static_cast<int>(i);
    return -1;
}

void insertsorted(std::vector<int32_t> &v, int32_t u)
{
    const auto at = std::lower_bound(v.begin(), v.end(), u);
    if (at == v.end() || *at != u) v.insert(at, u);
}

// A few looks at a small sorted list against one look per table row.
void weigh()
{
    rosterpays = on && rosteralways >= 0 &&
                 (rosteralways > 0 || static_cast<int64_t>(units.size()) * 8 < static_cast<int64_t>(highestunit) + 1);
}

void listsquad(int u)
{
    const int key = unit[u].squad;
    if (key < 0) return;
    std::vector<int32_t> &v = squadlists[key];
    if (v.empty() || v.back() < u)
        v.push_back(u);
    else
        insertsorted(v, u);
}

void add(int u)
{
    if (member[u]) return;
    member[u] = 1;
    insertsorted(units, u);
    for (size_t i = 0; i < steps.size(); i++) insertsorted(strides[i][u % steps[i]], u);
    listsquad(u);
}

}  // namespace

void rosterstart(int lnr)
{
    rosterstop();
    if (lnr < 0) return;
    land = lnr;
    rosterserial++;
    // Every slot reads 0: the last stop cleared the marks it had set.
    if (member.size() != size_t(MAXUNITS)) member.assign(MAXUNITS, 0);
    for (size_t i = 0; i < steps.size(); i++) strides[i].assign(steps[i], {});
    const int top = std::min(highestunit, MAXUNITS - 1);
    for (int u = 0; u <= top; u++) {
        const unitrec &r = unit[u];
        if (actable(r))
            add(u);
        else if (r.squad != -1)
            outkeys.push_back(r.squad);
    }
    std::sort(outkeys.begin(), outkeys.end());
    outkeys.erase(std::unique(outkeys.begin(), outkeys.end()), outkeys.end());
    on = true;
    rosterkept = 1;
    weigh();
    // The battle's memos of attribute answers, speed terms, the types' room
    // and the kinds they bind to live as long as the roster.
    attrmemostart();
    apmemostart();
    roomtypestart();
    slavetypestart();
    // The plain road the tests hold the kept ones against walks the
    // commanders for squad keys too.
    if (rosteralways >= 0) squadindexstart();
}

void rosterstop()
{
    attrmemostop();
    apmemostop();
    roomtypestop();
    slavetypestop();
    squadindexstop();
    on = false;
    rosterkept = 0;
    rosterpays = 0;
    land = -1;
    // Only the roster's units were marked: clearing their marks leaves the
    // whole table at 0 for the next battle, which need not write it again.
    for (const int32_t u : units) member[size_t(u)] = 0;
    units.clear();
    outkeys.clear();
    squadlists.clear();
    lastkey = -1;
    lastlist = nullptr;
    for (auto &s : strides) s.clear();
}

void rosternote(int unr)
{
    if (!on || unr < 0 || unr >= MAXUNITS) return;
    add(unr);
    weigh();
}

void rostersquad(int unr)
{
    heldsquadnote(unr);
    if (!on || unr < 0 || unr >= MAXUNITS) return;
    const int key = unit[unr].squad;
    if (key < 0) return;
    if (member[unr]) {
        listsquad(unr);
    } else {
        insertsorted(outkeys, key);
    }
}


int squadlistnext(int key, int after)
{
    if (key != lastkey || lastlist == nullptr) {
        const auto at = squadlists.find(key);
        if (at == squadlists.end()) return -1;
        lastkey = key;
        lastlist = &at->second;
    }
    const std::vector<int32_t> &v = *lastlist;
    // Walks go up one member at a time: the first member above `after`
    // mostly lies at the front.
    auto at = v.begin();
    while (at != v.end() && *at <= after && at - v.begin() < 8) ++at;
    if (at != v.end() && *at <= after) at = std::upper_bound(at, v.end(), after);
    return at == v.end() ? -1 : *at;
}

int rosterprovince() { return on ? land : -1; }

bool rosterhas(int unr) { return on && unr >= 0 && unr < MAXUNITS && size_t(unr) < member.size() && member[size_t(unr)]; }

bool squadoutside(int key) { return !on || std::binary_search(outkeys.begin(), outkeys.end(), key); }

const int32_t *rosterfirst() { return units.data(); }
const int32_t *rosterlast() { return units.data() + units.size(); }

int rosternext(int after)
{
    // Walks go up one unit at a time: the answer mostly follows the last
    // one given (on this thread), which is checked before it is trusted.
    thread_local size_t hint = 0;
    const size_t n = units.size();
    size_t i = hint;
    if (i < n && units[i] <= after && (i + 1 == n || units[i + 1] > after))
        i++;
    else
        i = size_t(std::upper_bound(units.begin(), units.end(), after) - units.begin());
    hint = i;
    return i < n ? units[i] : -1;
}

int rosterstride(int step, int rest, int after)
{
    const int i = stepindex(step);
    fatalif(i < 0 || rest < 0 || rest >= step, "rosterstride: bad step");
    const std::vector<int32_t> &v = strides[static_cast<size_t>(i)][static_cast<size_t>(rest)];
    // As for the roster's own walk: the answer mostly follows the last one.
    thread_local const std::vector<int32_t> *lastv = nullptr;
    thread_local size_t hint = 0;
    const size_t n = v.size();
    size_t at = hint;
    if (lastv == &v && at < n && v[at] <= after && (at + 1 == n || v[at + 1] > after))
        at++;
    else
        at = size_t(std::upper_bound(v.begin(), v.end(), after) - v.begin());
    lastv = &v;
    hint = at;
    return at < n ? v[at] : -1;
}

void rosterverify()
{
    if (!on) return;
    const int top = std::min(highestunit, MAXUNITS - 1);
    for (int u = 0; u <= top; u++) {
        if (member[u]) continue;
        const unitrec &r = unit[u];
        if (actable(r) || (r.squad != -1 && !squadoutside(r.squad))) rostermisses++;
    }
    // Every roster unit holding a key stands in its squad's list.
    for (const int32_t u : units) {
        const int key = unit[u].squad;
        if (key < 0) continue;
        const auto at = squadlists.find(key);
        if (at == squadlists.end() || !std::binary_search(at->second.begin(), at->second.end(), u)) rostermisses++;
    }
    // Every key a commander or a roster unit holds finds its commander in
    // the squad index as by the walk.
    rostermisses += squadindexverify(units.data(), static_cast<int>(units.size()));
}
