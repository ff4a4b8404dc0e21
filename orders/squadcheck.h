// The checks that keep a commander's squads and battle orders legal. The
// host step runs them every month, the army screens after every change,
// the order check on what an order file brought, and new games on the
// garrisons they raise: one copy for all of them.
#pragma once

// Takes the first unit of the squad (with its group) out; 1, or 0 when the
// squad is empty.
int removesquadunit(int key);
// Takes out the squad's non-mount units that are ordinary (ordinary set),
// of fixed morale (fixed set) or undisciplined without a leader (unled
// set); how many went.
int dropsquadkinds(int key, int ordinary, int fixed, int unled);
// Undisciplined squads keep formation 3; a commander who may not lead
// formations keeps only 0 and 3.
void fixsquadformations(int cnr);
// Each squad holds one kind (fixed morale or not) and only the first guard
// squad guards, with at most 5 units plus the commander's bodyguard items.
void enforcesquadcomp(int cnr);
// Clears the commander's battle orders that he can no longer carry out.
void fixbattleorders(int cnr);
