// The works commanders do every month by their standing order or their own
// powers: scrying through entered sites early in the month, and later the
// raising of the dead, calling spirits and allies, capturing slaves,
// entering sites, healing, dominion-bound summons, scale changes and the
// powers that destroy thrones.
#pragma once

// Before the rituals: scrying from entered sites.
void earlycomstuff();
// After construction: every commander's work of the month.
void comstuff();

// One try of a scale-changing power on the province's scale 0..5: up (dir
// 1) or down (-1), by its chance. 1 when the scale moved.
int changescale(int lnr, int scale, int dir);

// The manikin raised by the order in the province: the carrion draw of the
// province effects, the rarer kinds likelier as death and drain ebb.
int manikintype(int lnr);
