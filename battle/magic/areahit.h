// What happens around a hit on a battle square beyond the hit itself.
#pragma once

// The kill counts and combat marks a hit leaves behind.
void hitrecord(int attacker, int victim);
// The attacker's bookkeeping after it struck the victim (the hit record).
void afterhit(int attacker, int victim);
// Moves the unit to a random square of the battlefield.
void battleteleport(int unr);
// The unit trampling now, -1 none; its kills count as trample kills.
extern int tramplingunit;
