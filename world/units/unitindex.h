// Units by place: the units standing in a province (or a special place)
// without walking the whole unit table.
//
// provunits(lnr) gives the unit numbers whose place is lnr, in unit-table
// order, exactly the units a walk 0..highestunit testing unit[u].lnr == lnr
// would meet, dead or alive.
//
// The index is kept up to date unit by unit: every writer of a unit's place
// (setulnr, newunit, clearunit, the kill and removal paths, the loaders)
// says so with unitplaced(u), or with unitsmoved() after changing many
// units at once. Outside a hold every question first checks the whole
// table against the index (one pass over the places, no rebuild), so a
// writer that forgot to say so is never seen there. Inside a hold (the
// host step's phases, a battle search) the index is trusted as it stands
// and a question costs only its own province; unitindexfaults() is the
// whole-world check that the trust was kept.
#pragma once

#include <cstdint>
#include <vector>

constexpr int IDXLOWPLACE = -32;  // the lowest special place indexed

// A copy of one place's units, safe to walk while units move.
struct unitlist {
    std::vector<int32_t> units;
    auto begin() const { return units.begin(); }
    auto end() const { return units.end(); }
    int size() const { return static_cast<int>(units.size()); }
};

// The units whose place is lnr (IDXLOWPLACE..1989), in table order.
unitlist provunits(int lnr);

// The same without a copy, for a pure question: the view is good only
// until the next unit changes place, is born or removed.
struct unitview {
    const int32_t *first = nullptr, *last = nullptr;
    const int32_t *begin() const { return first; }
    const int32_t *end() const { return last; }
    int size() const { return static_cast<int>(last - first); }
};
unitview provunitsnow(int lnr);

// The walk of a question about the units standing in place lnr: the units
// by place when the index keeps lnr, else the whole table 0..highestunit;
// the caller still tests each unit's place. Good, like a view, only while
// no unit changes place, is born or removed.
unitview unitswalk(int lnr);
// The next unit above `after` (-1 to begin) of a walk over the units
// standing in place lnr, -1 at the end: while a hold trusts the index, the
// next unit the index files there as it stands at this step; else the next
// unit of the table, whose place the caller tests. A unit born, killed or
// moved during the walk is met (or passed) as the walk of the table would.
int placenext(int lnr, int after);
// The whole table 0..highestunit read as a list of unit numbers.
unitview unittable();
// 1: unitswalk always gives the whole table (the plain road, for the tests
// that hold both roads equal).
extern int unitswalkplain;

// Unit unr's place may have changed, or it was born or removed: the index
// files it anew. Cheap; safe to call for a unit that did not move.
void unitplaced(int unr);

// Many units changed place at once: the next question checks the whole
// table again.
void unitsmoved();

// Trusts the index between questions. Holds nest; the outermost one starts
// by checking the whole table once.
struct unitindexhold {
    unitindexhold();
    ~unitindexhold();
    unitindexhold(const unitindexhold &) = delete;
    unitindexhold &operator=(const unitindexhold &) = delete;
};

// 1 while a hold is in force.
int unitindexheld();

// The whole-world check: how many units the index files under another
// place than the table gives (or lists broken), counted only while the
// index is trusted (inside a hold, with no unitsmoved() pending); 0 means
// every trusted answer is what a walk of the table would give.
int unitindexfaults();

// How many whole-table passes (builds and checks) the index has made, for
// tests and benchmarks.
int unitindexbuilds();
