// How a computer nation handles magic items: whether an item suits a
// commander, stripping unsuitable items into the laboratory, handing items
// out from it by role, and forging new ones.
#pragma once

// Kinds of items receiveitems hands out.
constexpr int rk_any = 0;       // anything that suits him
constexpr int rk_research = 1;  // research items
constexpr int rk_boost = 2;     // path boosters, ranges and gems that suit him

// 1 when the item suits the commander, else 0.
int itemuseful(int cnr, int inr);
// Puts the commander's unsuitable items (never a cursed one) into the
// nation's laboratory; with the laboratory full an item stays on him.
void returnitems(int nation, int cnr);
// Gives the commander every suitable laboratory item of the kind; an item
// he cannot put on stays in the laboratory.
void receiveitems(int nation, int cnr, int kind);
// The worth of the item to forging as a booster of paths: 1 for the top
// tier, else its boosts less what its path levels cost.
int boostvalue(int inr);
