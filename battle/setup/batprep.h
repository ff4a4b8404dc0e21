// Getting units ready for a battle: every unit record gets fresh battle
// state before the set-up, and the summoned, the reinforcements and the new
// province defenders that join a battle already set up get the same.
#pragma once

// Prepares every unit and commander record for a new battle.
void ibu();
// Prepares one unit joining the battle; clearpos also takes it off the
// field.
void ibu1(int unr, int clearpos);
