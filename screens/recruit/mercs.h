// Hiring mercenary bands: the list of bands with their prices, employers
// and the nation's bids, and the contract box where a bid is placed. A bid
// is gold set aside from the treasury; it comes back when the bid is
// cancelled or the band goes to another nation.
#pragma once

// The mercenaries screen until "Exit".
void hiremercs(int nation, int lnr);
// The contract box of the band for the nation; mark is the province the
// band should come to (-2 where it stands).
void mercbox(int band, int nation, int mark);

// The bid the box places on opening: the nation's old bid comes back and
// the price (or all the gold, when less) is set aside. A band under a
// longer contract takes no bid: the old one stands. 1 when a bid may be
// changed in the box, 0 when only "Exit" is offered.
int mercopenbid(int band, int nation, int mark);
// Moves up to amount gold one by one from the treasury to the bid (amount
// above 0) or back (below 0): how much moved.
int mercbidstep(int band, int nation, int amount);
// Gives the whole bid back to the treasury.
void mercbidcancel(int band, int nation);
