// Province and castle defence: the temporary force a province raises for a
// battle from its defence level, the garrison of a besieged fort's walls and
// gate, and the guardians some enchantments summon. Every unit made here is a
// province defender (temporary kind 3) removed again after the battle.
#pragma once

#include "battle/units/batops.h"
#include "world/provinces/garrison.h"

// The two defence lists of province lnr: the first serves defence levels 1
// and up, the second levels 20 and up. likespop (may be null) gets 1 when
// the owner's nation likes the province's population. Nothing for a
// negative province.
void whatPD(int lnr, deflist &list1, deflist &list2, int *likespop);
// Raises the province defence of lnr for the battle; speclnr (lnr when
// negative) is the province whose defence composition is used.
void autodef(int lnr, int speclnr);
// Mans the fort of province lnr.
void ccd(int lnr);
// The guardians of a warding enchantment against sneaking attackers.
void antisneakdef(int lnr, int speclnr);
