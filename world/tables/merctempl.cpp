/*
 * Holds the mercenary table and keeps it terminated by an end row.
 */
#include "world/tables/merctempl.h"

#include <cstring>

merctemplrec merctempl[MERCTEMPLS];

namespace {
// Static initialisation puts the end row in before main runs.
const int merc_ready = (resetmerctempls(), 1);
}

void resetmerctempls()
{
    std::memset(merctempl, 0, sizeof merctempl);
    std::strcpy(merctempl[0].name, "end");
    merctempl[0].level = merclevel_end;
}

int countmerctempls()
{
    int n = 0;
    while (n < MERCTEMPLS && merctempl[n].level != merclevel_end) n++;
    return n;
}
