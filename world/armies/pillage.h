// Pillage strength of the units of an army.
#pragma once

// (strength + 25 for a flyer or else its combat speed + 10 x fear + 10 x
// pillage bonus) / 2; 0 for a negative unit.
int unitpillstr(int unr);
