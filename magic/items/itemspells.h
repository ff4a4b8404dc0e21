// What a commander's items give him: the spells and rituals he may cast
// from them and their path boosts, and the counts of item copies in play.
#pragma once

// The n-th battle spell (from 0, in slot order) the commander's items grant,
// 0 when none. A commander past the table stops the program ("gispl: bad
// cnr").
int gispl(int cnr, int n);
// The n-th ritual the commander's items grant, 0 when none.
int itemritual(int cnr, int n);
// The item's boost in a path; path -1 sums every boost.
int itempathboost(int inr, int path);
// Copies worn by living commanders of the nation (any for -1), plus for a
// nation those in its laboratory, which also go to *lab when given.
int countitemcopies2(int nation, int inr, int *lab);
// Sources that make unforged artifacts yearn: Construction mastery, nation
// attributes and the world enchantment of the forges.
int yearningsources();
