// The random event table: every event the game can produce is one row of
// message text, rarity class, requirements and effects, each a (key, value)
// pair. Scans stop at the first row of rarity 99 or after the last row.
#pragma once

#include <cstdint>

constexpr int MAXEVENTS = 13000;
constexpr int EVTTEXTLEN = 1400;
constexpr int EVTREQS = 12;
constexpr int EVTEFFS = 20;
constexpr int8_t evtrare_end = 99;   // closes the table
constexpr int8_t evtrare_free = 98;  // a row no event uses

struct eventrec {
    char text[EVTTEXTLEN];
    int8_t rarity;
    int64_t req[EVTREQS][2];  // (key, value); key 0 ends the list
    int64_t eff[EVTEFFS][2];
};
static_assert(sizeof(eventrec) == 1920, "event rows are 1920 bytes");

extern eventrec event[MAXEVENTS];

// Requirement keys the start-up check reads.
enum evreqkey : int {
    req_owncapital = 36,
    req_foundsite = 49,
    req_hiddensite = 50,
    req_site = 51,
    req_nearbysite = 52,
    req_unique = 57,
    req_code = 59,
    req_monster = 61,
    req_claimedthrone = 62,
    req_anycode = 67,
    req_nearbycode = 68,
    req_fornation = 69,
    req_story = 70,
    req_mnr = 97,
    req_month = 101,
    req_attrchance = 118,
    req_rare = 150,
    req_chaoschance = 154,
    req_targmnr = 220,
};

// Effect keys the start-up check reads.
enum eveffkey : int {
    eff_delay = 110,
    eff_delay25 = 111,
    eff_delay50 = 112,
    eff_delayskip = 137,
};

// Empties the table: no rows, the end mark in row 0.
void resetevents();
// 1 for a row at or past the end of the table.
bool isevtend(int evt);

// The first requirement (effect) value of the event with the key, or the
// default when the event has none or is outside the table. Only the low 32
// bits of a key count; requirement values are read as 32-bit numbers.
int evtreq(int evt, int key, int def);
int64_t evteff(int evt, int key, int64_t def);

// Fixture and data helpers: append a pair; 0 when the list is full.
int addevtreq(int evt, int key, int64_t value);
int addevteff(int evt, int key, int64_t value);

// While one is held, the event table is taken to stand as it is: the rows
// of each rarity are listed once, at the first ask, and a province's choice
// of an event visits the rows of its rarity instead of every row of the
// table. The month's event phases hold one (nothing they do writes an event
// row); the end of the last hold forgets the lists. eventlistmode -1 lists
// nothing (the plain road).
struct eventrarityhold {
    eventrarityhold();
    ~eventrarityhold();
    eventrarityhold(const eventrarityhold &) = delete;
    eventrarityhold &operator=(const eventrarityhold &) = delete;
};
extern int eventlistmode;
// The next row above `after` (-1 to begin) of the rarity, before the
// table's end mark; -1 when none is left.
int nextevtofrarity(int rarity, int after);
