// Communions: mages who pool their power under one master. Three kinds
// (0 communion, 1 sabbath, 2 a third kind; -1 any), each with a master and
// a slave mark in the unit's second flag word and a master and a slave
// attribute.
#pragma once

#include "world/units/communion.h"

// Fellow masters (masters set) or slaves of the commander in the province.
int commbrs(int cnr, int masters, int lnr, int kind);
// The path bonus a communion master gets in battle from his slaves.
int commbonus(int cnr, int path);
// What follows when a unit that may have been a master leaves the battle.
void lostcommunion(int unr);

// Spreads the fatigue of a spell the commander casts in the path over his
// communion; the members who shared it, 0 when he paid alone.
int draincommunion(int cnr, int path, int cost);
// Forms the computer side's communions at battle set-up; how many.
int autocommunions(int nation);
// Marks one more master or slave among the nation's commanders in the
// battle: 1 when an existing one was marked again, else the unit marked,
// -1 when none.
int appointmaster(int nation);
int appointslave(int nation);
// Other commanders in the unit's province that are masters of the kind (-1
// any).
int countcommunionmasters(int unr, int kind);
