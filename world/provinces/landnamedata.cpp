/*
 * Keeps the names in fixed tables with a count per list; adding fills slots in order and reading
 * stops at the count, so the count alone decides which names exist.
 */
#include "world/provinces/landnamedata.h"

#include <cstring>

namespace {

char names[LANDNAMEDATALISTS][LANDNAMEDATACAP][LANDNAMEDATALEN];
int counts[LANDNAMEDATALISTS];

bool badlist(int k) { return k < 0 || k >= LANDNAMEDATALISTS; }

}  // namespace

void clearlandnamedata(int k)
{
    if (badlist(k)) return;
    std::memset(names[k], 0, sizeof names[k]);
    counts[k] = 0;
}

int addlandnamedata(int k, const char *name)
{
    // Storing "end" would cut the list short for a reader that stops at that word.
    if (badlist(k) || !name || !name[0] || std::strcmp(name, "end") == 0) return 0;
    if (counts[k] >= LANDNAMEDATACAP) return 0;
    char *dest = names[k][counts[k]];
    std::strncpy(dest, name, LANDNAMEDATALEN - 1);
    dest[LANDNAMEDATALEN - 1] = 0;
    counts[k]++;
    return 1;
}

int landnamedatacount(int k) { return badlist(k) ? 0 : counts[k]; }

const char *landnamedataword(int k, int i)
{
    if (badlist(k) || i < 0 || i >= counts[k]) return "";
    return names[k][i];
}
