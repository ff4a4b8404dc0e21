// Where a covert attack finds its victim.
#pragma once

// Picks the place of the attack on the victim and writes its text into out
// (at most len bytes): 1, -1 without a victim, -2 when the victim's unit is
// missing or dead.
int tavernscene(int attacker, int victim, int kind, char *out, int len);
