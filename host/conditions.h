// Conditions that the host step gives and takes away: the monthly decay of
// temporary afflictions, random afflictions of wounds and old age, and the
// recovery from afflictions.
#pragma once

// While set, commanders removed away from battle leave their items and gems
// to their nation's laboratory instead of the battlefield.
extern int itemstolab;

void decayconditions(int unr);
// One random affliction from the first (grave) or the second table.
void randaffliction(int unr, int location);
void randaffliction2(int unr, int location);
// n steps of recovery from the unit's afflictions.
void healafflictions_n(int unr, int n);
// The unit loses an arm when it still has one.
void loseonearm(int unr);
