// The parts of the start-up data check, one per table, in the order the
// check runs them, and the small helpers they share.
#pragma once

#include <cstdint>

// The highest monster type in use: the row before the monster end mark.
int highestmon();
// 0, a type above the highest one in use, a tag below -99, or a positive
// type whose name begins with a full stop. Tags -1..-99 pass.
bool invalidmon(int64_t mnr);
// a..b inclusive, compared unsigned after subtracting a, so that a negative
// value also fails a range that starts at 0.
inline bool outside(int64_t v, int64_t a, int64_t b)
{
    return static_cast<uint64_t>(v - a) > static_cast<uint64_t>(b - a);
}

// A monster an event or site uses that has another shape is logged (these
// rows tend to surprise); evt or site is -1.
void suspiciousmon(int mnr, int evt, int site);
// Logs every province code that events require but no event sets.
void eventcodereport();

void checkfixedrows();
void checkfixedevents();
void checkmonsters();
void checkrescosts();
void checkevents();
void checkmonpaths();
void checksites();
void checkspells();
void checkitems();
void checknations();
void checknamelists();
