/*
 * Formats province names into static ring buffers, so a caller can use up to eight results of one
 * function at once before the ninth call overwrites the first. Each function turns its own ring,
 * so debug names never push out names made by landname.
 */
#include "world/provinces/landname.h"

#include <cstdio>

#include "world/orders/infolevel.h"
#include "world/provinces/land.h"

namespace {
constexpr int ringsize = 8;
char ring[ringsize][100];
int ringpos = 0;
char dring[ringsize][100];
int dpos = 0;
}  // namespace

const char *landname(int lnr, int nation, int plain)
{
    if (lnr < 0 || lnr >= MAXLAND) return "no land";
    // Nation -1 skips the lookup and is treated as knowing the province.
    const uint32_t known = nation == -1 ? il_known : infolevel(lnr, nation);
    char *buf = ring[ringpos];
    ringpos = (ringpos + 1) % ringsize;
    const char *name;
    if ((known & il_known) && (known & il_secondname))
        name = land[lnr].name2;
    else if (known & il_known)
        name = land[lnr].name;
    else {
        // An unknown province never shows a bare "???": the number is what
        // the player can still tell it by.
        name = "???";
        plain = 0;
    }
    if (plain)
        std::snprintf(buf, sizeof ring[0], "%.35s", name);
    else
        std::snprintf(buf, sizeof ring[0], "%.35s (%d)", name, lnr);
    return buf;
}

const char *landdebugname(int lnr)
{
    char *buf = dring[dpos];
    dpos = (dpos + 1) % ringsize;
    // Slots past highestland exist in the array but hold no loaded province.
    if (lnr < 0 || lnr > highestland || lnr >= MAXLAND)
        std::snprintf(buf, sizeof dring[0], "??? (lnr %d)", lnr);
    else
        std::snprintf(buf, sizeof dring[0], "%.35s (lnr %d)", land[lnr].name, lnr);
    return buf;
}
