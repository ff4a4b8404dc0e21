// Commanders: a unit with a `com` record holding a personal name, the
// squads he leads, the items he wears, his magic paths and his orders.
// Also the squad numbers every squad is known by.
#pragma once

constexpr int EQUIPLISTLEN = 51;

// The sum of the random-magic chances of the commander last rolled, in
// percent (each sure random path counts 100); the statistics box shows it.
extern int randmagicpct;
// When set at the start of newcom, that commander gets no starting items.
extern int noequipnewcom;
// The starting gear of the type last listed: item numbers, -2 for a unique
// item already in play; equiplisthi is the last index, -1 when empty.
extern int equiplist[EQUIPLISTLEN];
extern int equiplisthi;

// The new commander, -1 when none could be made.
int newcom(int mnr, int nation, int lnr);
int newcom_nowhere(int mnr, int nation);
// Makes an existing unit a commander; a commander already answers his own
// number.
int Commanderize(int unr);
// Rolls and adds the magic paths of the commander's monster type.
void ccm(int cnr);
int getequiplist(int mnr);
// Gives the commander his type's starting gear; the number given.
int equipnewcom(int cnr, int ignoreunique);
// A free squad number of the nation (nations above 500 share the block of
// 500), -1 when all are taken.
int newsquadnr(int nation);
void clearcomorders(int cnr);
