// Casting a spell in battle: the caster is checked and charged and the
// spell launched at a square.
#pragma once

// Result codes of castspell.
constexpr int cs_done = 0;
constexpr int cs_delay = -1;
constexpr int cs_fatigue = -2;
constexpr int cs_range = -3;
constexpr int cs_level = -4;
constexpr int cs_gems = -5;
constexpr int cs_nocaster = -6;
constexpr int cs_nounit = -9;

// Commander cnr casts spell snr with gems at square (x, y); kind 0 his own
// spell, 1 from an item, 2 an autospell or battle-start spell; sound 1
// plays its sound. The result code, 0 when cast.
int castspell(int cnr, int snr, int gems, int x, int y, int kind, int sound);
// The gems of the path the commander may spend in this battle: carried and
// battle gems, for Blood the battle gems and his blood slaves.
int combatgems(int cnr, int path);
// The number of effects of a spell cast at level lvl.
int spelleffects(int nbr, int lvl, int reqlevel);
// The fatigue base of a spell of the given cost, level (with the spare-gem
// step), required level and spare gems, before weather and dominion.
int spellfatiguebase(int cost, int lvl, int reqlevel, int spare);
