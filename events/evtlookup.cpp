/*
 * Answers event queries by linear scans over the event table. The by-number lookups check the
 * number, then walk that row's key/value pairs through nth; the two searches go through rows from
 * 0, stop at the evtrare_end row or MAXEVENTS, and return the first match.
 */
#include "events/evtlookup.h"

#include <cstring>

#include "world/game/calendar.h"
#include "world/tables/event.h"
#include "runtime/log.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int eff_id = 40;

bool lookable(int evt) { return evt > 0 && evt < MAXEVENTS; }

template <int N>
const int64_t *nth(const int64_t (&pairs)[N][2], int key, int n)
{
    // A zero key ends the list. n drops only when the key matches, so n = 1 passes over the first
    // match and returns the second.
    for (int i = 0; i < N && pairs[i][0] != 0; i++)
        if (static_cast<int32_t>(pairs[i][0]) == key && n-- == 0) return &pairs[i][1];
    return nullptr;
}

}  // namespace

int64_t evteffn(int evt, int key, int64_t def, int n)
{
    if (!lookable(evt) || n < 0) return def;
    const int64_t *v = nth(event[evt].eff, key, n);
    return v ? *v : def;
}

int evtreqn(int evt, int key, int def, int n)
{
    if (!lookable(evt) || n < 0) return def;
    const int64_t *v = nth(event[evt].req, key, n);
    return v ? static_cast<int32_t>(*v) : def;
}

int evteffhas(int evt, int key, int64_t value)
{
    if (!lookable(evt)) return 0;
    // Terminates because nth returns null once n reaches the number of pairs with this key.
    for (int n = 0;; n++) {
        const int64_t *v = nth(event[evt].eff, key, n);
        if (!v) return 0;
        if (*v == value) return 1;
    }
}

int eventbytext(const char *text)
{
    if (!text) return -1;
    const size_t n = std::strlen(text);
    for (int e = 0; e < MAXEVENTS && event[e].rarity != evtrare_end; e++)
        if (std::strncmp(event[e].text, text, n) == 0) return e;
    return -1;
}

int eventbyid(int64_t id)
{
    for (int e = 0; e < MAXEVENTS && event[e].rarity != evtrare_end; e++)
        for (int i = 0; i < EVTEFFS && event[e].eff[i][0] != 0; i++)
            if (static_cast<int32_t>(event[e].eff[i][0]) == eff_id && event[e].eff[i][1] == id) return e;
    return -1;
}
