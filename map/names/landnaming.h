// Naming provinces by their terrain and counting the provinces where a
// nation may start.
#pragma once

// Gives the province a random name that suits its terrain and no other
// province holds: up to 25 draws by the terrain's rules, then up to 25 from
// the generic list (a name still shared after that stays). Every draw comes
// from the game generator. Nothing for a negative number.
void setlandname(int lnr);
// Counts the provinces of plane 0 without the no-start bit into
// maxseaplayers (sea provinces) and maxlandplayers (the others).
void countstartlands();
