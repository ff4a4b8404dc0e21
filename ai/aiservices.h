// What the host step asks of the computer players: their turn, their level's
// factor, and the small queries the host phases share with them.
#pragma once

// The computer player's decisions for one nation this month.
void ai_turn(int nation);
// 100, or for a computer nation its level 1..6 as 70, 100, 130, 160, 200,
// 250 percent (another level is logged and gives 100).
int aifactor(int nation);
// May mark a new computer commander as a dedicated researcher, temple
// priest or searcher.
void ai_dedicate(int cnr);
// A random province 1..highest owned by the owner (any with -1); -1 none.
int randland(int owner);
