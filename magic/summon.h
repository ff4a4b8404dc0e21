// Monster types named by summoning codes.
#pragma once

// The monster type a summon code names (negative codes name monster groups
// and tags); negative when none.
int getsummonmnr(int a, int b, int c, int code, int *work);
// The monster type drawn from the group that a ritual's damage value names
// (the group rituals); negative when none.
int summongroupmnr(int value);
// The soulless form that a body raised in the province rises as; -1 none.
int soullesstype(int nation, int lnr, int a, int b, int c);
