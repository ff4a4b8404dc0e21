// Which item slots a body has, and what a commander wears in them.
//
// Slots 0..7 hands, 8..11 missile weapons, 12..14 heads, 15 body, 16 feet,
// 17..22 miscellaneous; 23 is the barding of a mount (kept in its unit's
// carried item, not in a commander slot).
#pragma once

constexpr int BARDINGSLOT = 23;

// Class 0..7 of a slot (0 for a number that is no slot).
int slotclass(int slot);
// 0 unusable, 1 usable, 2 for the feet of a rider. With unr >= 0 the unit's
// own type and state count and mnr is ignored.
int canuseslot(int unr, int mnr, int slot);
// Usable slots of a class; class -1 counts all.
int nbrslots(int unr, int mnr, int cls);
int hasbardingslot(int unr);
int ocrowns(int cnr);
int comitemcount(int cnr, int inr);
int nbritems2(int cnr);
int countitemtype(int cnr, int type);
// The item in the n-th filled slot of the class; its item flag goes to
// *flag when given. 0 when none.
int comclassitem(int cnr, int cls, int n, int *flag);
int hasitem(int cnr, int inr);
int freeslots(int cnr);
int randitemslot(int cnr);
int itembreakres(int inr);
int hasmagicitem(int cnr);
int itemcastsspell(int cnr, int snr);
