// Small magic rules other subsystems call: armies moved by magic, events a
// ritual sets off, domes against host effects, death curses, the words of
// damage kinds, spell-list queries and a spell's weapon need.
#pragma once

#include <cstdint>

// The last spell whose name begins with the first len letters of name
// (case ignored); -1 when none.
int spellname2nbr2(const char *name, int len);
// Moves the commander and the units of his squads to the province; force
// takes immobile ones too. How many moved.
int telearmy(int cnr, int lnr, int force);
// 1 when a host effect of the spell (0 none) passes the province's domes for
// the unit (-1 none), 0 when a dome stops it.
int hostdomes(int snr, int lnr, int unr);
// A host phase that asks hostdomes for many units at a time may first take
// the strongest dome artifact of every province in one pass over the units
// (on 1); the answers then read that snapshot until it is taken anew or
// switched off (on 0).
void hostdomesnapshot(int on);
// What the killed victim's death curse (value) does to its killer.
void deathcurseeffect(int attacker, int victim, int value);
// The damage-kind word of battle messages ("fire ", "life drain " ...); the
// text lives until the next call.
const char *damagekindword(int effect, uint64_t flags);
// A random spell of the path at the level (-1 any).
int randpathspell(int path, int level);
// Spells of the nation's spellbook of the path (-1 any).
int nbrofspells(int nation, int path);
// 1 when the unit lacks the weapon the spell's flags ask for.
int weaponneed(int unr, uint64_t flags);
