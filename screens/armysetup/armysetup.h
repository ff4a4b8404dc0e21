// The Army Setup screen: a nation's armies, their squads and battle orders.
#pragma once

// Province >= 0 shows it; -1 with a destination the commanders moving
// there, -2 those patrolling it or breaking its siege. The third argument
// is not used; selonly shows the selected commanders only.
void pkn(int nation, int lnr, int unused, int dest, int selonly);
