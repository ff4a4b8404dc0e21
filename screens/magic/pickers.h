// The small choosers the magic orders share: a unit or commander in a
// province, a fort type and an enchantment in force. Long lists come in
// pages; each answers the one clicked.
#pragma once

#include <cstdint>

// Rows a page of the unit and commander pickers shows.
constexpr int PICKPAGE = 100;

// The unit picked among the nation's commanders (coms, leaving out the
// commander exclude) and other units (units) in the province, or the
// negated id of a button (-1 Cancel, offered with cancel). Commanders show
// their paths and items when asked; attr (0 none) must sum to 1 or more on
// the unit and mask (0 none) share a bit with its condition word. At most
// 300 units are listed, and of each monster type at most min(10, hit points
// / 15 + 2).
int pickunit(const char *title, int nation, int lnr, int coms, int exclude, int units, int cancel, int showpaths,
             int showitems, int attr, uint64_t mask);
// The commander picked among the nation's commanders in the province (of
// the monster type and with the attribute at 1 or more when those are
// above 0), or -1 Cancel, -2 "Put item in lab", -3 "Discard Item" (each
// offered when its flag is set).
int choosecommander(const char *title, int nation, int lnr, int exclude, int cancel, int lab, int discard, int attr,
                    int mnr);
// "Choose Fort Type": the fort type chosen, -1 for Cancel.
int choosefort(int nation);
// The global enchantment in force chosen from a list under the title: its
// record, or -1 for Cancel.
int chooseench(const char *title);
