// Small operations on units and squads that the battle set-up and the battle
// engine share: battle orders of squads, taking a unit off its square, the
// neighbourhood tests of target choice, the strength of a side, blood
// slaves around a mage, the path-cost grid and the province defence lists.
#pragma once

#include <cstdint>

// The nation's loose units in the battle province form one squad.
void gathersquadless(int nation);
// Each commander's carried blood slaves become a squad that guards him.
void bloodslavesquads(int nation);
// Every living unit of the squad that is not routing gets the order.
void setsquadorder(int squad, int order, int target, int par, int par2);
// The order for the unit's whole squad, or for the unit alone when it is a
// commander or has no squad.
void putgrouporder(int unr, int order, int target, int par, int par2);
// Takes the unit off its square, closing the gap; batx and baty become -1.
void unsquare(int unr);
// As unsquare, but leaves a freed place (-2) in the square's list.
void unsquare2(int unr);
// The next commander after cnr (wrapping) on the field of the nation, -1 none.
int nextbatcom(int cnr, int nation);
// The battlefield square of a unit, of its group master or of its carrier;
// 0 for a negative unit.
int getbatpos(int unr, int *x, int *y);
// 1 when friends hold at least as many of the 3 x 3 squares around the unit.
int safetarget(int unr);
// 1 when an enemy stands in the 3 x 3 squares around the unit.
int enemynear(int unr);
// Living Blood Slaves of the commander's nation within 8 squares of him;
// with freeonly, only those not held by another living commander here.
int nofslaves(int cnr, int freeonly);
// Tags up to count free slaves near the commander as his; the number tagged.
int tagslaves(int cnr, int count);
// An undying unit whose wounds its undying value covers takes them now and
// ends up at most at its maximum hit points.
void settleundying(int unr);
void settleundyingall();
// Floating particles around an under-water battle.
void uwgrums(float x, float y, float width, float depth);
// 1 while the unit may still go berserk.
int canberserk(int unr);
// The strength of a side; *part gets the share of its summoned units.
int teamhp(int nation, int *part);
// Per team leader: 2 or 3 when that team has blessed units on the field.
extern uint8_t blessmark[500];
void markblessed();

// The path-cost grid of the battlefield path finder.
extern int16_t pathgrid[250][250];
void clearpathgrid();
int pathcost(int x, int y);
void setpathcost(int x, int y, int cost);
// One relaxation pass; the number of cells improved.
int pathrelax();
// 1 off the field or on a blocked square.
int squareblocked(int x, int y);

// The defence lists of a province: up to 20 (commander, unit, count)
// entries, a free slot has both types 0.
constexpr int DEFENTRIES = 20;
struct deflist {
    int com[DEFENTRIES];
    int unit[DEFENTRIES];
    int mult[DEFENTRIES];
};
void adddefentry(int lnr, int comtype, int unittype, int mult, deflist &list);
void adddefentry2(int lnr, int comtype, int unittype, int mult, int uwcom, int uwunit, int uwmult,
                  deflist &list);
// Raises the fear tally of every live unit of the squad, at most 25000.
void addsquadfear(int squad, int amount);
