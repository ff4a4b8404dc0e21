// The province's battle marks of the month: where the nation's turn file
// carries a replay of a battle fought in the province, or fought for it in a
// special place. The turn loop sets them when a turn opens; the map marks
// the provinces with them.
#pragma once

#include <cstdint>

constexpr int BM_FOUGHT = 0x8;     // a battle fought in the province
constexpr int BM_SPECIAL = 0x40;   // a battle for it fought in a special place

// The marks of province l, 0 for a province outside the table.
int battlemarks(int l);
void addbattlemark(int l, int mark);
void clearbattlemarks();
