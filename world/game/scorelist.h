// The score list and who may see whose graphs.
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

// Records the turn's row of every nation and the province history (turns
// past 249 share row 249, a turn below 0 row 0) and makes it the last
// recorded one.
void updatescorelist(int turn);
// Opens the graphs every nation may see up to the turn; nothing below
// turn 1.
void updategraphknowers(int turn);
// The last turn row of the nation's graph in the category that the viewer
// may see; -1 for viewers below 5. Category -1 gives the best of all groups.
int getgraphknow(int viewer, int nation, int category);
// The viewer learns one nation's (-1: every nation's) graphs of the group up
// to the turn.
void setgraphknow(int viewer, int nation, int turn, int group);
// Every nation 5..499 on the nation's team, the nation itself included,
// learns the other nation's (-1: every nation's) graphs of the group up to
// the turn.
void setteamgraphknow(int nation, int other, int turn, int group);

// A nation takes part in the game: played by a human or the computer, or a
// special seat (controller -1 or -2).
int nationingame(int nation);

// One province's row of the history.
struct landhist {
    int holder;     // the fort owner
    int domnation;  // whose dominion stands there
    int slain;      // units slain there in battle so far
    int domstr;     // the dominion's strength
    int marks;      // hm_* bits and the fort's size class
};
constexpr int hm_fortsize = 7;      // size class 1..3 of the fort, 0 none
constexpr int hm_throne = 1 << 3;
constexpr int hm_claimed = 1 << 4;
constexpr int hm_temple = 1 << 5;
// The province's history at a turn row (clamped to the rows recorded; row 0
// when nothing is); a province outside 0..1989 stops the program.
landhist landhistory(int row, int lnr);
