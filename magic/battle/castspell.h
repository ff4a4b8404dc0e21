// Casting a spell in battle: the caster is checked and charged and the
// spell launched at a square.
#pragma once

// Commander cnr casts spell snr with gems at square (x, y); kind 0 his own
// spell, 1 from an item, 2 an autospell or battle-start spell; sound 1
// plays its sound. The result code, 0 when nothing was cast.
int castspell(int cnr, int snr, int gems, int x, int y, int kind, int sound);
