// What the turn screen does with the codes of moving and selecting: the
// map move, the end of the turn, select all, stepping to commanders that
// await orders, the pretender and the prophet, going to a province, the
// map planes and the clicks on commander tokens.
#pragma once

// Modifier keys as the keyboard holds them now.
bool ctrlheld();
bool shiftheld();
bool altheld();

// The province under the mouse on the map, -1 when none.
int provunderpointer();

// The map move of the selected commanders to the pending target or the
// province under the pointer.
void mapmoveselected();
// 1 when the player may end the turn: nothing to warn about, or the
// warnings confirmed.
int endturnok();
// 'a': everyone as one new army, or no one.
void selectall();
// 'n' and 'j': the next or previous commander awaiting orders becomes the
// requested commander, his province the requested province; 0 when none.
int nextidle();
int previdle();
// Ctrl+Home and Alt+Home.
void selectpretender();
void selectprophet();
// 1 when the nation may look at the province: on a plane not hidden of
// which it knows something, and known itself (or its plane is open).
int mayview(int nation, int lnr);
// "Goto province number": 1 when a province was accepted.
int askgotoprov();
// "Move commander to province number": the map move to it.
void askmoveprov();
// 1 when the plane could be switched to.
int switchplane(int p);
// A click on the portrait of the commander's token.
void tokenclick(int cnr);
// A gateway icon of province lnr, link n (0 or 1); a right click (go)
// makes the far side current, a left click moves there.
void gateclick(int lnr, int n, int go);
// A commander the nation can act on: its live unit standing in a province
// above 0; -1 otherwise.
int nationcomunit(int cnr, int nation);
