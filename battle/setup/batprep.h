// Getting units ready for a battle that is already set up: the summoned,
// the reinforcements and the new province defenders join with fresh battle
// state.
#pragma once

// Prepares one unit joining the battle; clearpos also takes it off the
// field.
void ibu1(int unr, int clearpos);
