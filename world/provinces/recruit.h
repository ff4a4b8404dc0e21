// Who may recruit what, and where: the shared recruitment list of one
// province (the slist) and the nation-wide requirement mask of a type.
#pragma once

#include <array>
#include <cstdint>

#include "world/nations/kingdom.h"
#include "world/provinces/sites.h"

// Entries of a nation's or a population type's recruit list. A nation's list
// is split into sections by negative markers and ends at -1: units in a fort
// province first, then after -2 commanders there, -3 units without a fort,
// -4 commanders there, -5 units in a coastal fort, -6 commanders there. A
// population type's list holds units, then after -2 commanders.
constexpr int RECLISTLEN = 42;
extern int32_t natreclist[MAXNATIONS][RECLISTLEN];
extern int32_t popreclist[MAXPOPTYPES][RECLISTLEN];
// Empties every nation's and population type's recruit list.
void clearreclists();
// Takes the recruit lists of the nation definitions and population types
// (world/nations/nation.h, world/provinces/poptypes.h: the same layout) as
// the lists the recruitment rules read. The game data loader and the mod
// executor call it whenever they have changed the definitions.
void syncreclists();

// The one recruitment list of the process.
constexpr int SLISTCAP = 50;
extern int16_t slist[SLISTCAP];
extern int highestslist;  // -1 empty

// List modes.
enum slistmode : int {
    sl_units = 0,        // units recruitable now
    sl_unitsno = 2,      // units that fail a requirement
    sl_coms = 10,        // commanders recruitable now
    sl_comsai = 11,      // commanders as the computer players weigh them
    sl_comsno = 12,      // commanders that fail a requirement
};

// Recruitment mask bits of monreq.
constexpr uint32_t rq_startsite = 1u << 0;
constexpr uint32_t rq_nofort = 0xef8u;          // any land without a fort
constexpr uint32_t rq_coast = 1u << 8;
constexpr uint32_t rq_uwnofort = 0x7000u;       // underwater without a fort
constexpr uint32_t rq_fort = 0x3be0000u;        // any land with a fort
constexpr uint32_t rq_coastfort = 1u << 22;
constexpr uint32_t rq_uwfort = 0x1c000000u;     // underwater with a fort
constexpr uint32_t rq_notcapital = 1u << 29;

// Fills the slist for the province (emptied first unless keep is set).
void createslist(int lnr, int mode, int keep);
void createslist0(int lnr, int mode);
// Append one unit type, commander type, when it qualifies for the mode.
void slau(int lnr, int mnr, int mode);
void slac(int lnr, int mnr, int mode);
// Position of the type in the slist, else of the first entry with the same
// base form; -1 when none or for a type 0 or less.
int slistfind(int mnr);
int slistkey(int mnr, int commander);
// Stable ascending sort of slist[first..last] by key.
void slistsort(int first, int last, int commander);
// Appends one section of the nation's recruit list.
void slistaddsection(int nat, int marker, int mode, int lnr);
// 1 when a type recruitable in the province rides the type as its mount.
int slistmountfor(int mnr, int lnr, int coms, int units);
// 1 when the type is recruitable in the province.
int slisthas(int mnr, int lnr, int coms, int units);
// The province's terrain class 1..5 for the nations' terrain-class lists (0
// none); *choice (may be null) gets which of the class's two lists.
int terrainclass(int lnr, int *choice);
// The province's terrain kind 1..5 for its owner's terrain-specific fort
// defence (0 at sea, without a fort, at the owner's capital, or when the
// owner's nation has no defence of that kind); *variant (may be null) gets
// which of the kind's two defences.
int pdterrain(int lnr, int *variant);
// 0 not recruitable by the nation, 1 as a unit, 2 as a commander; *mask (may
// be null) gets where.
int monreq(int mnr, int nat, uint32_t *mask);
int monreq2(int mnr, int nat);
// The kind of requirement when the nation can recruit the type in ordinary
// places (or anywhere with flag set), else 0.
int canrecruit(int mnr, int nat, int flag);
// The kind of the first nation 5..499 that can recruit the type; 0 none.
int anynationrecruits(int mnr);
// The first population type 1..249 listing the type; *part (may be null) 0
// in its unit part, 1 in its commander part. 0 when none.
int poptypeof(int mnr, int *part);
// The first ritual from spell 150 on that summons the type; 0 when none.
int ritualsummons(int mnr);
