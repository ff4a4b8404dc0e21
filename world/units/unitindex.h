// Units by place: the units standing in a province (or a special place)
// without walking the whole unit table.
//
// provunits(lnr) gives the unit numbers whose place is lnr, in unit-table
// order, exactly the units a walk 0..highestunit testing unit[u].lnr == lnr
// would meet. The index is a cache: outside a hold every question rebuilds
// it from the table, so it can never be stale. Inside a hold (a phase that
// asks about many provinces) it is built once and kept until unitsmoved()
// says a unit changed place, was born or died; setulnr and clearunit say it
// themselves, other writers of a unit's place inside a hold must.
#pragma once

#include <cstdint>

constexpr int IDXLOWPLACE = -32;  // the lowest special place indexed

struct unitlist {
    const int32_t *first = nullptr, *last = nullptr;
    const int32_t *begin() const { return first; }
    const int32_t *end() const { return last; }
    int size() const { return static_cast<int>(last - first); }
};

// The units whose place is lnr (IDXLOWPLACE..1989), in table order.
unitlist provunits(int lnr);

// A unit changed place, was created or removed: the index is stale.
void unitsmoved();

// Keeps the index between questions until unitsmoved(). Holds nest; the
// outermost one starts from a fresh build.
struct unitindexhold {
    unitindexhold();
    ~unitindexhold();
    unitindexhold(const unitindexhold &) = delete;
    unitindexhold &operator=(const unitindexhold &) = delete;
};

// How many times the index has been built (for tests and benchmarks).
int unitindexbuilds();
