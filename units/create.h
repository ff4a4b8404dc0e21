// Unit creation: every creature in the world is one `unit` record. newunit
// takes a free record (or the one a unique type already has), fills it from
// the monster type and returns its number; the wrappers add the co-riders
// and mounts the type brings and put units into squads. Recruitment,
// rituals, events, game creation, the host step and battles create units
// only through these.
#pragma once

#include <cstdint>

// Set by the new-game pipeline while it runs: records are appended without
// a search for free ones and without the stale-link check.
extern int creatinggame;
// Non-zero while a sample unit or commander is made only to show its
// statistics: fixed values replace the rolls and nothing is given away.
extern int16_t statpreview;

// Creation modes.
constexpr int cm_normal = 0;
constexpr int cm_preview = 1;
constexpr int cm_combody = 2;  // the body of a commander: newcom ages it

// The new unit, -1 when the table is full ("newunit: bad mnr %d" above
// 19999).
int newunit(int mnr, int nation, int lnr, int mode);
int newunit2(int mnr, int nation, int lnr, int mode);
int newunitd(int mnr, int nation, int lnr);
// Creates the co-riders and mounts the unit's type brings and links them
// to it; the last mount created, -1 when the type has none.
int newunitgroup(int unr, int mode);
void setgroupowner(int unr, int nation);
// count units of a summon code, with their groups, into a squad (-1 none).
int newunits(int code, int nation, int count, int lnr, int squad);
// count units into the squad of the commander who leads it.
int newunits_comlimit(int code, int nation, int count, int lnr, int squad);
void fullammo(int unr);
// 1 when newunit may take the record.
// The places where the dead and the absent wait (to reform, return or be
// reborn): a unit there keeps its slot.
bool waitingplace(int lnr);
int unitreusable(int unr);
// The ageing of the years a new unit starts above its maximum age: only the
// afflictions and wounds of those years remain.
void agepastmax(int unr, int mode);
