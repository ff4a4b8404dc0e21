// The month of the dominions: gods, capitals, prophets, temples, blood
// sacrifices and inquisitions spread their dominion; the six scales of every
// province drift toward what the ruling dominion wants and spill over into
// their neighbours; and the dominion works on the province's people, dead,
// unrest and dominion-born units. The magic sites work on their provinces
// later in the month.
#pragma once

// "Spread Dominion".
void spreaddom();
// The first half of "Dominion effects": the scales and unrest.
void dominionscales();
// The second half: population, the dead, the nations' dominion effects,
// fort unrest and dominion-born units.
void dominionfx();
// "Magic site effects": every site of every province works for the fort's
// holder.
void featfx();

// One step of a province scale toward the target: the chance in 20 that the
// month moves it (the scale's strength s, e of 1 under a dominion and 3
// without, and how far it stands from the target).
int scaledriftchance(int s, int e, int current, int target);
