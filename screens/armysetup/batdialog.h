// The battle-orders dialog of a commander or one of his squads, the keys
// that give orders on other screens, the battle-spell chooser and the list
// of the nation's saved battle orders.
#pragma once

// Codes the order and target keys answer: 300 + order, 350 + target.
constexpr int BATORDERKEYS = 300;
constexpr int BATTARGETKEYS = 350;

// The "Set battle orders" dialog: slot -1 edits the commander's own orders
// and script, 0..4 a squad's order. Runs until closed.
void setbatorders(int cnr, int slot);
// Binds the order keys (a, f, y, ...) to 300 + order, Delete and n to 300,
// and the target keys (Shift + letter) to 350 + target.
void addbatorderkeys();
// The setbatorder value of an order or target key, -1 for other keys.
int batorderkeyvalue(int key);
// The battle spells the commander could cast, one button each, and
// "Cancel": the chosen spell, 0 when cancelled.
int choosebattlespell(int cnr, const char *title);
// The "Saved Battle Orders" screen of the nation; shows, changes nothing.
void viewsavedbatorders(int nation);
