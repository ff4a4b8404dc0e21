// One hit of anything on one unit: a blow, a missile, a battle spell on its
// square, a lingering battlefield effect, a remote attack or a host-time
// effect. hitunit decides whether the hit takes hold at all (immunities,
// resistances, size, morale, defence and magic-resistance rolls), rolls the
// damage against protection, wears shields and armour, and then applies the
// effect by its number.
#pragma once

#include <cstdint>

// attacker -1 for a hit without a source; amount is the damage or, for
// effects that deal none, the effect's value (an affliction mask, an
// enchantment number, a summon code ...). spec and xspec are the hit's two
// flag words, penetration the bonus of magic-resistance rolls, path the
// magic path of the hit (-1 none), location -1 none, 0 or 5+ choose, 1..4 a
// given one, parry the shield value that stood against a melee blow.
// Result: the damage dealt for damage effects, the fatigue added for fatigue
// effects, otherwise 1 when the effect took hold and 0 when it did not.
int hitunit(int attacker, int victim, int64_t amount, int effect, uint64_t spec, uint64_t xspec,
            int penetration, int path, int location, int parry);
// hitunit with no second flag word and no parry.
int hitunit_s(int attacker, int victim, int64_t amount, int effect, uint64_t spec, int penetration,
              int path, int location);
// hitunit (parry 0) on every member of the victim's mount group, the master
// first, at most 10; the sum.
int hitgroup(int attacker, int victim, int64_t amount, int effect, uint64_t spec, uint64_t xspec,
             int penetration, int path, int location);

// Set around each hit for the damage routine and the battle view.
extern int hitlocation;         // location of the hit being resolved, 0 none
extern int64_t curspellvalue;   // placed by a caster before the hit; read once and cleared
extern int hitpath;             // magic path of the hit during its damage call, -1 none
