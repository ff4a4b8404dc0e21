// Summon codes: spells, rituals, events and sites name what they bring as a
// monster number (0 and above) or a negative code for a random pick.
#pragma once

// The monster type of a summon code for a nation, a caster (-1 none) and a
// province (-1 none), with the elemental sizes adjusted for the caster and
// the enchantments in force. *work (may be null) gets the horror value for
// the horror codes (-1 a doom horror), -1 for the Wild Hunter's hound, else 0.
int getsummonmnr(int nation, int caster, int lnr, int code, int *work);
// The type a ritual's summon group code (1..20) names, drawn at even odds;
// negative codes as getsummonmnr, 100 and above the type itself, else -1.
int summoncode(int nation, int lnr, int code);
// A foul spawn (when a random 0..999 reaches chance) or a monstrosity.
int randfoul(int chance);
// A plain animal that suits the province (-1 any) and costs at most limit;
// -1 when none.
int randbeast(int lnr, int limit);

// The nation's own kinds of raised dead. chance is the percent chance of a
// national variant.
int longdeadtype(int nation, int chance);
// The raised dead of summon code -2: a national kind one time in ten.
int risendeadtype(int nation);
int ghoultype(int nation, int chance);
// The soulless a province's dead rise as (lnr -1 none); soldierchance is the
// percent chance of a risen soldier when there are dead soldiers; take dead
// bodies of the pool drawn from are used up (not below 0).
int soullesstype(int nation, int lnr, int chance, int soldierchance, int take);
