#include "world/units/batroster.h"

#include <algorithm>
#include <array>
#include <vector>

#include "runtime/exit.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

int rosteralways = 0;
int rosterpays = 0;
int rostercheck = 0;
int rostermisses = 0;

namespace {

constexpr std::array<int, 5> steps = {32, 188, 256, 375, 750};

bool on = false;
int land = -1;
std::vector<int32_t> units;                // in unit order
std::vector<uint8_t> member;               // member[u]: u is on the roster
std::vector<int32_t> outkeys;              // squad keys held outside, sorted
std::array<std::vector<std::vector<int32_t>>, steps.size()> strides;  // per step, per rest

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

void add(int u)
{
    if (member[u]) return;
    member[u] = 1;
    insertsorted(units, u);
    for (size_t i = 0; i < steps.size(); i++) insertsorted(strides[i][u % steps[i]], u);
}

}  // namespace

void rosterstart(int lnr)
{
    rosterstop();
    if (lnr < 0) return;
    land = lnr;
    member.assign(MAXUNITS, 0);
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
    weigh();
}

void rosterstop()
{
    on = false;
    rosterpays = 0;
    land = -1;
    units.clear();
    outkeys.clear();
    member.clear();
    for (auto &s : strides) s.clear();
}

void rosternote(int unr)
{
    if (!on || unr < 0 || unr >= MAXUNITS) return;
    add(unr);
    weigh();
}

int rosterprovince() { return on ? land : -1; }

bool squadoutside(int key) { return !on || std::binary_search(outkeys.begin(), outkeys.end(), key); }

const int32_t *rosterfirst() { return units.data(); }
const int32_t *rosterlast() { return units.data() + units.size(); }

int rosternext(int after)
{
    const auto at = std::upper_bound(units.begin(), units.end(), after);
    return at == units.end() ? -1 : *at;
}

int rosterstride(int step, int rest, int after)
{
    const int i = stepindex(step);
    fatalif(i < 0 || rest < 0 || rest >= step, "rosterstride: bad step");
    const std::vector<int32_t> &v = strides[static_cast<size_t>(i)][static_cast<size_t>(rest)];
    const auto at = std::upper_bound(v.begin(), v.end(), after);
    return at == v.end() ? -1 : *at;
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
}
