// What a commander can do with magic, how many it can lead and how much it
// researches. Path codes name one path 0..9 or a group of paths.
#pragma once

enum pathgroup : int {
    pg_elements = 51,  // Fire, Air, Water, Earth
    pg_sorcery = 52,   // Astral, Death, Nature, Glamour
    pg_arcane = 53,    // every path but Holy
    pg_all = 55,       // every path
    pg_nonblood = 56,  // Fire .. Glamour
};

// While set, gm does not halve the levels of a mute commander. Only
// comresearch raises it, for its own sum.
extern int ignoremute;

// Effective level of a path, or the sum over a group; 0 for any other code.
// A commander past the table stops the program ("gm: bad cnr").
int gm(int cnr, int path);
// Stored level of a path, or the lowest stored level of a group.
int gmmin(int cnr, int path);
// Research points the commander produces per month (0 when none, else at
// least 1); extra adds path levels for previews.
int comresearch(int cnr, int extra);
// Ritual-master bonus in the path; 100 asks only for the enchantment part.
int grm(int cnr, int path);
// Squads the commander may lead: 1..5.
int mxs(int cnr);
// Ordinary leadership; *undead and *magic (either may be null) get the two
// other kinds.
int maxcomunits(int cnr, int *undead, int *magic);
// The same for a monster type, without experience, items or afflictions.
int monleadership(int mnr, int *undead, int *magic);
// 1 when the commander can lead the unit's kind at all.
int clu(int cnr, int unr);
// 1 when the commander may give its squads every formation.
int cuaf(int cnr);
// 1 when all three kinds of leadership are used up (also for cnr < 0).
int comarmyfull(int cnr);
// Squad slots in use; with all = 0 squads guarding the commander are left out.
int comnbrsquads(int cnr, int all);
// Every unit the commander leads, of all three kinds.
int comunits_total2(int cnr);
// Stored priest level; 0 when feeble minded without fixed morale.
int compriestlevel(int cnr);
// The commander's priest level when it may raise that kind of dead, else 0.
int reanimstd(int cnr);
int reanimghost(int cnr);
int reanimgreek(int cnr);
// The same for manikins; *capacity (may be null) gets how many it can raise
// this month.
int reanimmanikin(int cnr, int *capacity);
// 1 when the commander may raise the standard dead, spirits or manikins
// (any of reanimstd, reanimghost, reanimmanikin), worked out once.
int reanimany(int cnr);
// 1 when some stored path level is above 0 and the mind is sound (or the
// morale fixed).
int haspaths(int cnr);
// 1 when some stored path level is above 0.
int hasrawpaths(int cnr);
// Sum of the stored levels of every path but Holy when the mind is sound,
// else 0. A commander past the table stops the program.
int magicuser(int cnr);
// 1 for a priest of level 3 or more, or a pretender god.
int ishighpriest(int cnr);
// Experience stars of a unit (0..5).
int xpstars(int unr);
