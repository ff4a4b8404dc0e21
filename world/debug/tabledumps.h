// The developer's dumps of the tables and the history: lists to read
// through when balancing items and creatures or checking a finished game.
// They only read the world.
#pragma once

// Items of type 4 or below that carry a weapon (rows with a spare marker
// set left out), to standard output: "total\tweapon\tattributes\tname".
void itemscores();
// The weapon part of an item's score: damage, attack, length, what a hit
// does besides and the weapon's flags.
int weaponscore(int wnr);
// The item's own part: its armour and each attribute it gives (the forge
// cost raises left out).
int itemattrscore(int inr);

// To the log: every monster type, then every item, whose fire, cold,
// poison or shock resistance lies outside -20..20.
void resdump();

// To standard output: every monster type with a gold cost of 1..4999 whose
// price the pretender rules do not set ("pathcost").
void fixedcosts();

// To the log: for every recorded turn, the provinces whose first history
// value (the fort holder the history replay colours them by) is not 0.
void turndump();
