// The research goals and favourite rituals a computer nation follows when
// it plays by a pretender template: the next goal still to research, and a
// random favourite spell or item that is usable now. A code below 10000 is
// a spell, 10000 plus an item number an item.
#pragma once

// Favourite kinds asked for by randaifav, as a bit set.
constexpr int fav_spells = 1;
constexpr int fav_items = 2;
// Codes from here on are items (the item number is code - favitembase).
constexpr int favitembase = 10000;
// Codes from here on name nothing and are passed over.
constexpr int favcodeend = 20000;
// The school whose research opens forging.
constexpr int school_construction = 3;

// The first research goal of template row that the nation has not reached;
// 0 when every goal is reached, the row has none or is no template.
int nextresgoal(int nation, int row);
// Favourites of the nation's template before the first empty one (0 when it
// follows none).
int countfavs(int nation);
// 1 when favourite index of the nation's template may be used now: its code
// names something, the nation's research in its school has not passed its
// level, and (for a commander 0 or more) he can cast the spell or forge the
// item now.
int favok(int nation, int index, int cnr);
// A random usable favourite index 0..19 of the kinds asked for, after at
// most ten draws; -1 none. A negative commander skips the casting and
// forging checks.
int randaifav(int nation, int cnr, int kinds);
// The favourite's code; 0 for an index or nation without one.
int favcode(int nation, int index);
