// A commander's token: the small card of the turn screen's commander list
// with his portrait, name, state marks, carried items and gems, and his
// order. The army setup screen, the commander pickers and (in a battle
// variant) the Position Army screen draw the same card.
#pragma once

// Token states.
constexpr int tok_plain = 0;
constexpr int tok_selected = 1;
constexpr int tok_lit = 2;

// The token of commander cnr in the rectangle (x, y lower left, y up). The
// portrait answers portraitbase + cnr; orderbase above 0 makes the order
// line a button answering orderbase + cnr, 0 shows it without a code, -1
// draws the battle variant (script lines and battle order in place of the
// order). A commander's unit of negative monster type stops the program
// ("bad m").
void drawcomtoken(int cnr, float x, float y, float w, float h, int state, int portraitbase, int orderbase);
