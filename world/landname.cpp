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
