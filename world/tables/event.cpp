#include "world/tables/event.h"

#include <cstring>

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
