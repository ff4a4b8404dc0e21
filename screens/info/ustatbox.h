// The unit statistics box: a unit's name, costs, the grid of its combat
// values, its items and gems, the ability row, its description and, for a
// pretender, its dominion; and the same for a monster type through a unit
// made for the look and removed after.
#pragma once

// What the box shows the unit as.
enum statmodes {
    stat_inplay = 0,    // a unit in play
    stat_recruit = 1,   // a recruitment preview: its costs
    stat_chassis = 2,   // a form offered for a new pretender ("Cost %d")
    stat_design = 3,    // a stored pretender design: its dominion
    stat_chassis2 = 4,  // the same as 2 with the other chassis price
};

// Shows the box of the unit until the player leaves it. sel: units the box
// may step between, ended by -1 (or null). itemflag: the player may manage
// the unit's items, gems and name here. Units above 599999 end the program.
void ustatbox(int unr, const int *sel, int itemflag, int statmode);
// The box of a monster type: kind below 1 a unit of the type for the
// nation, 1 a pretender form, 2 a commander to recruit, 3 a commander in
// play; the unit is made for the box and removed after, and the tables are
// as they were.
void showmonstats(int mnr, int kind, int nation);
// The same with the unit made in the province.
void showmonstatsin(int mnr, int kind, int nation, int lnr);

// The box of the unit shown, without waiting (for pictures of the box).
void ustatboxpicture(int unr, const int *sel, int statmode);

// The box's state across rebuilds, for the tests.
struct ustatstate {
    int shown;       // the unit shown now
    int member;      // the shown member of its mount group, 0 its master
    int tabseen;     // Tab was seen up since the box opened
    int magic;       // the random magic of a previewed commander
};
extern ustatstate ustat;
