// The undead shapes magic can turn a unit into.
#pragma once

// The monster type the unit becomes through lichcraft; 0 when none.
int lichform(int unr);
