// How long a caster prepares a battle spell.
#pragma once

// The casting time in ticks (7500 at 100 per cent); the percentage into pct
// when given.
int spellcasttime(int unr, int spell, int *pct);
