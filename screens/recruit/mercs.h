// Hiring mercenary bands.
#pragma once

// The mercenaries screen until "Exit".
void hiremercs(int nation, int lnr);
