// What armies cost and eat each month: upkeep with desertion, the payment
// of recruitment, starvation and recovery, the gems of independent mages,
// province defence that grows by itself, and the removal of surplus units
// when the unit or commander table nears its capacity.
#pragma once

void host_upkeep();
void host_payup();
void host_starve();
void updateindepgems();
void conscription();
void host_overpop();

// The desertion chance in percent of a nation that is debt gold short of
// an upkeep: debt x 25 / upkeep, at most 10.
int desertionchance(int debt, int upkeep);
// Living units of the nation whose base type is the unit type's base, in
// the province (-1 anywhere): the counts overpopulation judges by.
int overpopcount(int nation, int mnr, int lnr);
// Free slots below which overpopulation removes units and commanders.
constexpr int OVERPOPUNITS = 20000;
constexpr int OVERPOPCOMS = 500;
