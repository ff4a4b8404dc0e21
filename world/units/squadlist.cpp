#include "world/units/squadlist.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "world/units/unit.h"

int squadlistsheld = 0;
int squadlistsplain = 0;

namespace {

int holds = 0;
bool built = false;
int builds = 0;
// Per key, every unit that held it since the lists were taken, in unit
// order; the list last asked for and where its last answer stood are kept
// at hand, since a walk asks for one member after another.
std::unordered_map<int32_t, std::vector<int32_t>> lists;
int32_t lastkey = -1;
const std::vector<int32_t> *lastlist = nullptr;
size_t lastpos = 0;

int top() { return std::min(highestunit, MAXUNITS - 1); }

void forget()
{
    lists.clear();
    built = false;
    lastkey = -1;
    lastlist = nullptr;
    lastpos = 0;
}

void build()
{
    forget();
    const int t = top();
    for (int u = 0; u <= t; u++) {
        const int32_t key = unit[u].squad;
        if (key >= 0) lists[key].push_back(u);
    }
    built = true;
    builds++;
}

}  // namespace

squadlisthold::squadlisthold()
{
    if (holds++ == 0) forget();
    squadlistsheld = 1;
}

squadlisthold::~squadlisthold()
{
    if (--holds > 0) return;
    forget();
    squadlistsheld = 0;
}

int heldsquadnext(int key, int after)
{
    if (!built) build();
    if (key != lastkey) {
        const auto at = lists.find(key);
        lastkey = key;
        lastlist = at == lists.end() ? nullptr : &at->second;
        lastpos = 0;
    }
    if (lastlist == nullptr) return -1;
    const std::vector<int32_t> &v = *lastlist;
    size_t i;
    if (lastpos < v.size() && v[lastpos] == after)
        i = lastpos + 1;
    else
        i = static_cast<size_t>(std::upper_bound(v.begin(), v.end(), after) - v.begin());
    lastpos = i;
    return i < v.size() ? v[i] : -1;
}

void heldsquadnote(int unr)
{
    if (!built || unr < 0 || unr >= MAXUNITS) return;
    const int32_t key = unit[unr].squad;
    if (key < 0) return;
    std::vector<int32_t> &v = lists[key];
    if (v.empty() || v.back() < unr) {
        v.push_back(unr);
    } else {
        const auto at = std::lower_bound(v.begin(), v.end(), unr);
        if (*at != unr) v.insert(at, unr);
    }
    if (key == lastkey) lastlist = &v;
}

int squadlistfaults()
{
    if (!built) return 0;
    // A unit holds one key and stands on each list at most once: every
    // holder is listed when the holders found on their key's list are as
    // many as the table's.
    const int t = top();
    int holders = 0, listed = 0;
    for (int u = 0; u <= t; u++) holders += unit[u].squad >= 0;
    for (const auto &[key, v] : lists)
        for (const int32_t u : v) listed += u <= t && unit[u].squad == key;
    const int faults = holders - listed;
    if (faults > 0) forget();
    return faults;
}

int squadlistbuilds() { return builds; }
