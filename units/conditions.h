// Conditions that the host step gives and takes away: the monthly decay of
// temporary afflictions. Lasting afflictions and their recovery are in
// host/units/afflictions.h.
#pragma once

// While set, commanders removed away from battle leave their items and gems
// to their nation's laboratory instead of the battlefield.
extern int itemstolab;

void decayconditions(int unr);
