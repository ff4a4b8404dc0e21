// Things from beyond the world: what answers a call into the void.
#pragma once

// The void creature table: the type that answers a roll, with its number
// written to *count.
int voidcreature(int roll, int *count);
