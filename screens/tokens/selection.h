// The turn screen's commander selection and army groups: who is selected
// (the one `comsel` list, ended by -1), how a click on one commander takes
// his whole army with him, which commanders still await orders, and which
// tokens fit on the page of the province's commander list.
#pragma once

// Index of the last selected commander, -1 when nothing is selected.
int comsellast();
// 1 when no further commander can be selected.
int comselfull();

// Adds the commander to the selection: his index when he was already
// selected, else -1 (also after adding him). A commander without a live
// unit, one riding in another's mount group or one mad this month is not
// added; neither is anyone once 1000 are selected.
int selectcom(int cnr);
// Takes the commander out of the selection; the later entries move up.
void deselectcom(int cnr);
// The commander's index in the selection, -1 when not selected.
int selindex(int cnr);
// Selects the commander and his army: alone with a fresh army number when
// he has none, else with every live commander of his nation standing with
// him under the same number. selectcom's answer for him; -1 for a negative
// or free commander.
int selectarmygroup(int cnr);

// Keeps every army in one province: a commander standing nowhere loses his
// army number, and so does every commander of the same nation and number
// standing elsewhere than the lowest-numbered one of his army.
void fixarmynrs();
// Every commander of the nation with the army number standing outside the
// province loses the number.
void cleararmynr(int nation, int armynr, int lnr);

// The commander list's page: columns and rows of tokens, set each frame.
extern int tokencols, tokenrows;
// 1 when the commander's token is on the page that starts at position first
// of his province's list of his nation's commanders, 0 when not, -1 when he
// has no unit or stands in no province.
int comonpage(int cnr, int first);
// 1 when the commander still awaits orders: defending where his team holds
// the fort (or in a Vast province), or hiding without a destination.
int comidle(int cnr);
