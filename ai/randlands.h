// Random provinces the computer players and the rituals pick: one of a
// plane, and one of an enemy.
#pragma once

// A random province of the plane (-10 any plane), of the owner (-1 any),
// without a fort when nofort is set; -1 when none.
int randplaneprov(int owner, int plane, int nofort);
// randenemyland, the random enemy province, is one of the computer
// players' province queries.
#include "ai/provinces/provquery.h"
