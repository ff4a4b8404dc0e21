#include "world/landname.h"

#include <cstdio>

#include "world/land.h"

namespace {
constexpr int ringsize = 8;
char ring[ringsize][100];
int ringpos = 0;
}  // namespace

// What each nation has seen of a province comes with the map knowledge;
// until then every province counts as known by its first name.
const char *landname(int lnr, int, int plain)
{
    if (lnr < 0 || lnr >= MAXLAND) return "no land";
    char *buf = ring[ringpos];
    ringpos = (ringpos + 1) % ringsize;
    if (plain)
        std::snprintf(buf, sizeof ring[0], "%.35s", land[lnr].name);
    else
        std::snprintf(buf, sizeof ring[0], "%.35s (%d)", land[lnr].name, lnr);
    return buf;
}

const char *landdebugname(int lnr)
{
    static char dring[ringsize][100];
    static int dpos = 0;
    char *buf = dring[dpos];
    dpos = (dpos + 1) % ringsize;
    if (lnr < 0 || lnr > highestland || lnr >= MAXLAND)
        std::snprintf(buf, sizeof dring[0], "??? (lnr %d)", lnr);
    else
        std::snprintf(buf, sizeof dring[0], "%.35s (lnr %d)", land[lnr].name, lnr);
    return buf;
}
