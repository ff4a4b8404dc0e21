// Aura weapons: weapons that strike nearby enemies on their own, without the
// unit acting.
#pragma once

// The n-th aura weapon of the unit (0 none) with its strength (attack
// attempts times two) and its look in the battle view.
int auraweapon(int unr, int n, int *strength, int *particle, int *count, float *scale);
// One blow of an aura weapon (a weapon number); 0 for a weapon below 1.
int maa(int source, int victim, int weapon);
