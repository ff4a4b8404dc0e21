// Remote-attack rituals fought out as a battle: each step strikes one square
// of the field with the ritual's battle twin.
#pragma once

#include <cstdint>

// Step state of the ritual being resolved. The battle run sets farkillstep
// to 0 at battle start and after each finished ritual.
extern int farkillstep;
extern int farkillsteps;
extern int farkillarea;
extern uint8_t farkillstruck[250][250];

// One step of the commander's remote-attack spell; the ticks until the next
// step, 0 when the ritual is finished.
int efkr(int cnr, int spell);
