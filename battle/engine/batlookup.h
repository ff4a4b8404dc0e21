// Small questions the battle engine, the view and the hit resolver ask of
// the battle's data: room taken by corpses, the weakest of a square, leaders
// of magic beings and undead, what a blow did, trampling sounds, random
// picks, squad morale problems and iron gear that can corrode.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// Size points taken by the corpses of the square: 3 each, counted up to the
// first spent one; 0 off the field.
int corpseroom(int x, int y);
// The smallest value of the attribute among the units of the square, 0
// for an empty square.
int sqminattr(int x, int y, ukey key);
// 1 when the nation has a commander on the field, neither retreating nor
// routing, who can lead magic beings (undead).
int hasmagicleader(int nation);
int hasundeadleader(int nation);
// The outcome of a blow on the unit, from its afflictions, lost eyes and
// lost arms before the blow. One static buffer, overwritten by each call.
const char *hitresulttext(int unr, uint64_t affbefore, int eyesbefore, int armsbefore);
// The sound of a trampling monster type.
int tramplesound(int mnr);
// A random living unit in batland with every given monster flag and
// affliction bit, -1 none.
int randombfunit(uint64_t monflags, uint64_t afflictions);
// The monster type an illusion takes.
int randomillusion();
// The sum of n steps of -1, 0 or +1.
int randomwalk(int n);
// Raises the morale problems of every living unit of the squad; always 1.
int addsquadmrl(int squad, int amount);
// Marks a unit whose plain iron armour or weapon can corrode.
void flagspecialunit(int unr);
// Units listed in the square.
int sqnbrunits(int x, int y);
