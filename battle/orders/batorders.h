// Battle orders kept sound during the fight: units without an order take
// their squad's, commanders choose their own, and every 1280 ticks each
// side's orders lose targets that died, fled or became too risky to shoot.
#pragma once

// A squad member without an order takes the order of its squad.
void receiveorder(int unr);
// The commander chooses his own order; bebrave asks him to fight.
void giveselford(int cnr, int bebravearg);
// Cleans the orders of one side.
void removeobsoleteorders(int nation);
// Every unit of the side gets an order if it lacks one.
void ensuregoodorders(int nation);
// One step of an attack order; 1 when the unit acted or could try.
int order_attack(int unr, int target, int targetsquad);
// One step of a fire order: the shots of the unit's group, or a fallback.
int order_fire(int unr, int target, int targetsquad);
