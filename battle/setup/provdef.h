// Province and castle defence: the temporary force a province raises for a
// battle from its defence level, the garrison of a besieged fort's walls and
// gate, and the guardians some enchantments summon. Every unit made here is a
// province defender (temporary kind 3) removed again after the battle.
#pragma once

#include "battle/units/batops.h"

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
// Step 0..3 of the wall garrison and of the gate guard: 1 with the
// commander code, unit code and multiplier of that step, 0 (with -1, -1, 0)
// when the steps end before it.
int wallpd(int lnr, int step, int *com, int *unit, int *mult);
int guardpd(int lnr, int step, int *com, int *unit, int *mult);
