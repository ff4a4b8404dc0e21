// Taking an order back and giving one: every order that sets something
// aside (gems, gold, a laboratory item, a fort under construction) takes it
// when it is given and hands it back when it is reset, both read from one
// table per order code. The turn screen, the host step and the computer
// players change orders only through these calls.
#pragma once

#include <array>

// One reset kept for undoing: the commander and the order it lost.
struct rhoentry {
    int cnr = -1;
    int code = 0;
    int arg[5] = {0, 0, 0, 0, 0};
};
constexpr int RHOSTACKLEN = 10;
// The last ten resets of one player action. The turn screen empties it
// (top -1) after every action; when full the top entry is overwritten.
struct rhohistory {
    std::array<rhoentry, RHOSTACKLEN> entry{};
    int top = -1;
};
extern rhohistory rhostack;
// Empties the history: top -1, every commander -1.
void clearrhostack();

// What an order has set aside, to hand back on a reset or take on giving.
struct orderclaim {
    int gold = 0;
    int gems[10] = {};
    int labitem = 0;    // laboratory item, 0 none
    int fort = 0;       // fort type put under construction, 0 none
};
// What the commander's order (code and arguments as given) sets aside for
// the nation. For a Build fort order the fort is the one under construction
// in the commander's province when refund is set, the ordered one else.
// A spell or item path of 10 or more stops the program ("rho: bad mt0"), a
// Build fort refund without a valid fort under construction too ("rho: bad
// f").
orderclaim ordercost(int cnr, int code, const int *arg, int refund);

// Resets the commander's order to Defend and refunds what it set aside:
// 1 done, 0 refused (no unit, insane, a computer's fort already begun, a
// Death Match a champion must fight) or out of range. A Move keeps its
// destination. Every call is kept in the history.
int rho(int cnr);
// 1 when rho would not refuse for the commander's state, else 0.
int canrho(int cnr);
// Puts back the order the latest rho took from the commander, when it is
// his and still valid, taking what it sets aside at today's prices; always
// pops one entry of the history.
void reapplyorders(int cnr);
// Resets every living commander matching the nation, province and order
// code (-1 matches anything); with force the order becomes Defend even when
// rho refuses. Answers how many matched.
int rhofilter(int nation, int lnr, int code, int force);

// Refusals of giveorder.
enum giveorderresult : int {
    go_given = 1,
    go_notreset = 0,     // the old order may not be taken back
    go_notvalid = -1,    // the commander may not hold the new order
    go_notafford = -2,   // the nation's stores do not cover it
    go_bad = -3,         // an argument no order of the code allows
};
// Gives the commander a new order: the old one is reset with its refund,
// the new one checked, then what it sets aside is taken. A Forge order
// takes the forge's reduced costs of the moment as its gems (arguments 2
// and 3 are set here). On any refusal nothing is taken and the commander
// stays on Defend.
int giveorder(int cnr, int code, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0, int a5 = 0);
