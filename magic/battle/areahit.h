// What happens around a hit on a battle square beyond the hit itself.
#pragma once

// The attacker's bookkeeping after it struck the victim.
void afterhit(int attacker, int victim);
// Moves the unit to a random square of the battlefield.
void battleteleport(int unr);
