// The numbers and tests the computer players compare armies, provinces and
// commanders by. unitstr lives with the world rules (battle set-up uses it
// too); comstr and armystrength are declared in ai/comstr.h for the host.
#pragma once

#include <cstdint>

#include "ai/comstr.h"
#include "world/armies/aivalues.h"

// unitstr, plus half the value of the mount a rider leads.
int unitstrmount(int unr);
// The fighting value of one unit of a summon code (a monster type or a
// summoned kind), measured on a unit made and removed at once.
int kindstr(int kind);
// Strength of the province's defence at its standing defence value.
int pdstr(int lnr);
// The same for the host's fight print.
int pdstrength(int lnr);
// The nation's forces in the province: its defence when it owns it, every
// unattached unit of it, commanders by their magic too; sneaking commanders
// are not seen.
int landstr(int nation, int lnr);
// The static estimate of a province: its defence, and of its owner only
// independents, special monsters and immobile units.
int landstrseen(int lnr);
// landstr of the province's owner.
int ownerstr(int lnr);
// 6 for each designed path of level 8 or more, 3 for 1..7; a path the
// god lacks (0, or negative) gives nothing.
int godmagicscore(int nation);

// 1 when a computer phase may give the commander army orders.
int aicanuse(int cnr);
// 1 when his unit carries a dedication mark.
int isdedicated(int cnr);
// 0, 1 or 2: how much he is made for sneaking missions.
int sneakclass(int cnr);
// 1 when army forming may fill his army.
int formable(int cnr);
// 1 when the armies of the two commanders may march together (poison
// clouds do not hurt the other).
int poisonok(int a, int b);
// 1 when he may preach where he stands.
int canpreach(int cnr);
// Tops up (or takes back) the gems a mage carries into battle, to factor
// times his path levels, at most 20 more a path per call.
void aigivegems(int cnr, int factor);

// Dedication marks of a unit's first flag word.
constexpr uint64_t ded_researcher = uint64_t{1} << 32;
constexpr uint64_t ded_searcher = uint64_t{1} << 33;
constexpr uint64_t ded_templer = uint64_t{1} << 34;
constexpr uint64_t ded_ritualist = uint64_t{1} << 42;
constexpr uint64_t ded_all = ded_researcher | ded_searcher | ded_templer | ded_ritualist;
