// Orders given without the menu: the order letters of the turn screen and
// the space bar that opens the menu.
#pragma once

// The order letter's code (98 gathers blood slaves, 100 .. 299 give order
// code - 100) for the nation's targets: every selected commander of the
// nation, or with nothing selected the commander whose token is under the
// pointer. Commanders of other nations in the selection are left alone.
void ordershortcut(int code, int nation);
// The order menu of the first selected commander, or with nothing selected
// of the commander whose token is under the pointer; nothing when that is
// no commander of the nation.
void ordermenukey(int nation);
// The order line of a token: the menu of the commander when he is the
// nation's and has a unit; stale codes are passed over.
void orderline(int cnr, int nation);
