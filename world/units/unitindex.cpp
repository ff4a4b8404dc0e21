#include "world/units/unitindex.h"

#include <array>

#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int PLACES = MAXLAND - IDXLOWPLACE;

std::array<int32_t, MAXUNITS> order;       // unit numbers grouped by place, table order within
std::array<int32_t, PLACES + 1> start;     // order[start[p]..start[p+1]) stand in place p
std::array<int32_t, PLACES> next;          // filling position per place while building
int holds = 0;
bool fresh = false;
int builtfor = -2;                         // highestunit when built
int builds = 0;

int slot(int lnr) { return lnr - IDXLOWPLACE; }

bool indexed(int lnr) { return lnr >= IDXLOWPLACE && lnr < MAXLAND; }

// A counting sort on place: stable, so each place keeps table order.
void build()
{
    start.fill(0);
    const int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = 0; u <= top; u++)
        if (indexed(unit[u].lnr)) start[slot(unit[u].lnr) + 1]++;
    for (int p = 0; p < PLACES; p++) start[p + 1] += start[p];
    for (int p = 0; p < PLACES; p++) next[p] = start[p];
    for (int u = 0; u <= top; u++)
        if (indexed(unit[u].lnr)) order[next[slot(unit[u].lnr)]++] = u;
    builtfor = highestunit;
    fresh = true;
    builds++;
}

}  // namespace

unitlist provunits(int lnr)
{
    fatalif(!indexed(lnr), "provunits: bad lnr");
    if (holds == 0 || !fresh || builtfor != highestunit) build();
    const int p = slot(lnr);
    return unitlist{order.data() + start[p], order.data() + start[p + 1]};
}

void unitsmoved() { fresh = false; }

unitindexhold::unitindexhold()
{
    if (holds++ == 0) fresh = false;
}

unitindexhold::~unitindexhold() { holds--; }

int unitindexbuilds() { return builds; }
