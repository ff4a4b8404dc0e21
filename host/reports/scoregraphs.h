// The score graphs' statistics and who may see them.
//
// Every host step records nine values of every nation (the score list of the
// end statistics) and a snapshot of every province; each nation's kingdom
// record keeps, per group of categories and per other nation, the last turn
// row of that nation's graphs it may see.
#pragma once

// The score categories, in the order the graphs show them.
enum scorecat : int {
    sc_provinces, sc_forts, sc_income, sc_gems, sc_blood, sc_research, sc_dominion, sc_army, sc_ascension,
};

// Groups of categories a nation learns together: mundane (provinces, forts,
// income, army size), magic (gem and blood income, research), dominion; -1
// all three.
constexpr int kg_all = -1;
constexpr int kg_mundane = 0;
constexpr int kg_magic = 3;
constexpr int kg_dominion = 5;

// Records the turn's row (turns past 249 share row 249) and makes it the
// last recorded one.
void updatescoregraphs(int turn);
// Opens the graphs every nation may see up to the turn; nothing below
// turn 1.
void updategraphknowers(int turn);
// The last turn row of the nation's graph in the category that the viewer
// may see; -1 for viewers below 5. Category -1 gives the best of all groups.
int getgraphknow(int viewer, int nation, int category);
// The viewer learns one nation's (-1: every nation's) graphs of the group up
// to the turn.
void setgraphknow(int viewer, int nation, int turn, int group);
