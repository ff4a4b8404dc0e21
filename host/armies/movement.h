// The movement phase of the host step.
#pragma once

// "Move": moves within friendly land, clashes of armies marching against
// each other, moves into other nations' land, the battles of the month and
// the retreat of the routed.
void moveunits();

// The passes of the phase, in their order.
// Moves into provinces of the commander's own team.
void friendlymoves();
// Armies marching into each other's provinces: the weaker roll stays home.
void moveclashes();
// Moves into other nations' provinces, raising war levels.
void attackmoves();
