// The order menu of the turn screen: every order one commander may be
// given where he stands, in the sections "Move", "Sacred", "Magic",
// "Construction" and "Misc", and the small menus some orders open (what to
// build, what to raise from the dead). Every order goes through the order
// rules' giveorder, so what an order sets aside is taken once and given
// back by its reset.
#pragma once

// Menu ids beyond 100 + the order code.
enum ordermenuid : int {
    om_gateway = 50,      // 50..61: Enter Gateway of site slot 0..11
    om_site = 70,         // 70..81: Enter Site of site slot 0..11
    om_alchemy = 95,
    om_shape = 96,
    om_construct = 98,
    om_itemritual = 136,  // 136..142: the rituals of the carried items
    om_callgod = 1100,    // 1100 + n: call the pretender of nation n
    om_movehelp = 998,
    om_cancel = 999,
};

// Shows the menu of the commander and gives the chosen order to him, or to
// every selected commander of his nation when he is selected. A commander
// past the table, without a unit or standing nowhere ends the program
// ("changeorder: bad cnr", "changeorder: bad unr", "changeorder: bad lnr").
void changeorder(int cnr);
// The menu's box for the commander as one frame shows it.
void ordermenubox(int cnr);
// Gives the commander the order of menu id k + 100 (so an order code for
// plain orders), opening what the order needs; a refused order leaves him
// on Defend with the reason shown. Nothing for a negative commander.
void changeoneorder(int cnr, int k);
// The Construct Building menu: a fort, a laboratory or a temple, paid at
// once.
void constructmenu(int cnr);
// The Reanimate (or Call Spirits) menu: the chosen order code, 0 none. With
// fewer than two kinds nothing is shown: 27 when only manikins can be
// made, else 0.
int reanimatemenu(int cnr);
// 1 the commander may train a monster in the province's temple; -1 bad
// arguments, -2 he cannot train, -3 the temple already trains one, -4 the
// terrain is wrong.
int cantrainmonster(int cnr, int lnr);
// 1 when Construct Building has something to offer the commander.
int canconstruct(int nation, int lnr, int cnr);
// Leaves the immobile units of the commander's squads behind in the
// province.
void removeimmobile(int cnr);
// Commanders in the province ordered to enter the site in the slot.
int countsiteentrants(int lnr, int slot);
