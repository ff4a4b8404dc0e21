// Routing units and army morale: a unit that breaks leaves the battle by the
// shortest way, and once a round for each side the morale check decides
// which squads, commanders or whole armies break.
#pragma once

// Sets the unit to rout; 1 for a living unit, 0 for a dead one.
int rout(int unr);

// The whole morale check of one side: leaderless undead and magic beings,
// the army-wide break, the squad break tests, and the rout checks of
// frightened units of every side. The battle tick runs it once a round for
// the attackers and once for the defenders.
void morale(int nation);
// Average morale (each unit counted at most 30) of the squad's living units;
// -1 for squad -1 or a squad with no living unit.
int squadavgmorale(int squad);
// The largest morale problem count among the squad's living units; -1 for
// squad -1.
int squadmrlproblems(int squad);
// Forgets the morale problems of every unit of the squad, dead or alive.
void clearsquadmrl(int squad);
