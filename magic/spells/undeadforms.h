// The undead shapes magic can turn a unit into.
#pragma once

// The monster type the unit becomes through lichcraft; 0 when none.
int lichform(int unr);
// The monster type a slain unit rises as when twice born; 0 when none.
int twicebornform(int unr);
// The monster type a commander returns as after death; 0 when none.
int deathreturn(int unr);
