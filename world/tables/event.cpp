#include "world/tables/event.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "runtime/exit.h"

eventrec event[MAXEVENTS];

namespace {

// Until the built-in data fills it, the table is empty: its end mark first.
// The table is zero at load: only the end mark needs writing, so a process
// that never uses events never touches the 25 MB.
void markempty() { event[0].rarity = evtrare_end; }
const int emptyatstart = (markempty(), 0);

bool inside(int evt) { return evt >= 0 && evt < MAXEVENTS; }

int64_t firstvalue(const int64_t (*pairs)[2], int n, int key, int64_t def)
{
    for (int i = 0; i < n; i++) {
        if (pairs[i][0] == 0) break;
        if (static_cast<int32_t>(pairs[i][0]) == key) return pairs[i][1];
    }
    return def;
}

int append(int64_t (*pairs)[2], int n, int key, int64_t value)
{
    for (int i = 0; i < n; i++) {
        if (pairs[i][0] != 0) continue;
        pairs[i][0] = key;
        pairs[i][1] = value;
        return 1;
    }
    return 0;
}

}  // namespace

void resetevents()
{
    std::memset(event, 0, sizeof event);
    markempty();
}

bool isevtend(int evt)
{
    if (!inside(evt)) return true;
    return event[evt].rarity == evtrare_end;
}

int evtreq(int evt, int key, int def)
{
    if (!inside(evt)) return def;
    return static_cast<int32_t>(firstvalue(event[evt].req, EVTREQS, key, def));
}

int64_t evteff(int evt, int key, int64_t def)
{
    if (!inside(evt)) return def;
    return firstvalue(event[evt].eff, EVTEFFS, key, def);
}

int addevtreq(int evt, int key, int64_t value)
{
    fatalif(!inside(evt), "addevtreq: bad evt");
    return append(event[evt].req, EVTREQS, key, value);
}

int addevteff(int evt, int key, int64_t value)
{
    fatalif(!inside(evt), "addevteff: bad evt");
    return append(event[evt].eff, EVTEFFS, key, value);
}

namespace {

int rarityholds = 0;
bool raritylisted = false;
// Per rarity (offset by 128), its rows in table order.
std::array<std::vector<int16_t>, 256> rarityrows;

void listrarities()
{
    for (auto &v : rarityrows) v.clear();
    for (int e = 0; e < MAXEVENTS && event[e].rarity != evtrare_end; e++)
        rarityrows[size_t(event[e].rarity + 128)].push_back(int16_t(e));
    raritylisted = true;
}

}  // namespace

int eventlistmode = 0;

eventrarityhold::eventrarityhold() { rarityholds++; }

eventrarityhold::~eventrarityhold()
{
    // The table may be written again after the last hold.
    if (--rarityholds == 0) raritylisted = false;
}

int nextevtofrarity(int rarity, int after)
{
    if (after < -1) after = -1;
    if (rarityholds > 0 && eventlistmode >= 0) {
        if (rarity < -128 || rarity > 127) return -1;
        if (!raritylisted) listrarities();
        const std::vector<int16_t> &v = rarityrows[size_t(rarity + 128)];
        const auto at = std::upper_bound(v.begin(), v.end(), after);
        return at == v.end() ? -1 : *at;
    }
    for (int e = after + 1; e < MAXEVENTS && event[e].rarity != evtrare_end; e++)
        if (event[e].rarity == rarity) return e;
    return -1;
}
