// Spells cast without a choice: items' autospells and commanders' bonus
// spells, in the battle tick.
#pragma once

void autospells(int unr, int phase);
