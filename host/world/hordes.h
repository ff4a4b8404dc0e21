// Things from beyond the world in the host step: the horrors and hordes of
// the cataclysm, the creatures a void summoner calls, and what spending gems
// in a laboratory brings about (the Ordeal by Fire, the attention of
// horrors). The laboratory's part is declared in host/nations/labuse.h.
#pragma once

// The void creature table: the type that answers a roll, with its number
// written to *count.
int voidcreature(int roll, int *count);

// A monster attack on a province: commanders of the commander code and
// groups of the unit code (each of the code's count, else defcount) for the
// side; the first five groups after a commander follow him. The province's
// owner is told and the battle fought. Answers the battle's reference, or
// ncoms when nothing came; 0 for a province below 1 or unit code -1.
int monsterhordeattack(int side, int groups, int unitcode, int defcount, int comcode, int ncoms, int lnr);
// One commander of the code with one group of count - 1.
int monsterhordeattack_s(int side, int code, int count, int lnr);
// A random province with a throne among the first 100 of them; 0 when none.
int throneprovince();
// The void summoning of a commander who entered a void gate. A negative
// commander stops the program ("h_vs: bad cnr").
void voidsummon(int cnr);
// A commander's visit of a void gate through Enter Site: his summoning.
// The site's own value of the gate plays no part.
void voidgatevisit(int cnr, int snr, int value);
// The once-only monster types: 1 when the type has appeared already.
int onceonly(int mnr);
// Adds the type to the once-only list (at most 200 types).
void addonceonly(int mnr);
// The percent chance that the nation's Void Pattern Labyrinth over the
// province turns away a horror of the class (-1 lesser, -2 horror, -3
// greater horror, which is tricked half as often).
int labyrinthchance(int kind, int lnr, int nation);
