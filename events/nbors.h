// Neighbours the event effects pick at random.
#pragma once

// A neighbour (of at most 20) across a border that does not block movement,
// chosen with rndn(count); -1 when none or for a province 0 or less.
int randpassnbor(int lnr);
