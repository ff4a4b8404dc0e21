// The Position Army screen: where each commander and squad of an army
// deploys on its half of the battlefield, their formations, and orders for
// a whole selection at once.
#pragma once

// Runs the screen until it is left. With a commander and slot -1 the
// commander starts selected, with a slot 0..4 that squad, with commander
// -1 nothing.
void positionarmy(int nation, int cnr, int slot, int lnr, int dest, int tele);
// The field: drawing callback of the screen's battlefield.
void drawbattlefield(float x, float y, float w, float h, int value);
// The field cell under a point of the drawn field, -13..13 each.
void fieldcell(float px, float py, int *cx, int *cy);
