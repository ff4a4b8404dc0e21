// A battle spell or a missile arriving at its square: the spell or weapon is
// applied, then the spell or weapon it chains into, on the same square.
#pragma once

#include <cstdint>

// The longest chain followed; a longer one is a data loop and stops.
constexpr int MAXCHAIN = 100;

// A value of 1000 and more grows with the caster's path level.
int64_t levelscaled(int64_t v, int level);
// A missile's value of 1000 and more: (v mod 1000) + (v div 1000).
int64_t missilescaled(int64_t v);
// 1 for effects whose damage field is a code rather than an amount.
int damageiscode(int effect);
// The area of a chain member (first: the first member of the chain).
int spellchainarea(int area, int level, int first);
int missilechainarea(int area, int first);

// The spell of commander cnr (-1 none), cast at path level lvl, and the
// spells it chains into, land on (x, y).
void spellblastsquare(int cnr, int snr, int lvl, int x, int y);
// The missile weapon fired by unr and the weapons it chains into land on
// (x, y) with the shot's extra flags.
void missileblastsquare(int unr, int wnr, int x, int y, int64_t spec, int64_t xspec);
// Points the battle effects' arrivals at the chains and the area builder.
void setblastcalls();
// Battle start: an empty blast list, no bounces, no kept victim or forced
// origin, the battle AI's memory forgotten, and the arrivals pointed at the
// chains.
void resetbattlemagic();
