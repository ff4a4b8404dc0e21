// The religious orders of the month: preaching and inquisition, the two
// heresies, claiming thrones, appointing prophets, and calling a dead god
// back (or his lost mount).
#pragma once

// "Preach": priests spread their side's dominion, or wear a foreign one down.
void host_preach();
// "Heresy" and "Tartarian Heresy": heretics spread a special nation's
// dominion.
void host_heresy();
void host_tartarianheresy();
// "Claim": a high priest claims the province's throne for his side.
void host_claim();
// "Appoint Prophets".
void host_app();
// "Call God": callers gather rebirth points; a god who has enough returns.
void host_reb();

// The power of a preacher: twice his priest level (0 for the undead), one
// more in a temple province held by his team.
int preachpower(int cnr, int lnr);
// The chance in percent that a preacher of power p wears a foreign dominion
// of strength s down by one.
int preachwearchance(int p, int s);
