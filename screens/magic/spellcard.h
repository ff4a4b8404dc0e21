// The spell card: a spell's statistics and those of the spells it leads
// on to, its description and its details; for an enchantment in force also
// who cast it and how long it lasts.
#pragma once

// Shows the card of the spell (or, for a negative spell, of enchantment
// record ench) until the player leaves it. A spell outside the table shows
// nothing.
void spellcard(int snr, int ench);
void spellcard_all(int snr);
// The "Spell Modding Info" box of the spell's raw numbers.
void spellmodinfo(int snr);

// The spells whose blocks follow the spell's own on its card, in order:
// how many went to out (at most cap). A chain that comes back to a spell
// already shown, or runs past 100 links, ends there with a log line.
constexpr int MAXSPELLCHAIN = 100;
int spellchain(int snr, int *out, int cap);
