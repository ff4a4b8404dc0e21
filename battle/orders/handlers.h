// The handlers of the battle orders: each decides for one unit at one
// moment whether it strikes, shoots, moves, prepares a spell, leaves the
// field or waits, and sets its delay.
#pragma once


// A commander's battle script of single spells lives in his record: the
// five entries in squadval (a spell number, 0 the best spell, -1 stop, -2
// change shape and refill, -3 hold, -4 fire then hold, -5 attack the
// closest, -6 fly at the closest), the entry reached in batcval[0] (100 =
// finished) and how often an attack entry repeated in batcval[1].
constexpr int SINGLESPELLS = 5;

int ord_singles(int unr);
int preparespell(int unr, int spell);
int advclose(int unr, int dist);
int ord_guard(int unr, int target, int targetsquad);
int order_fire2(int unr, int target, int targetsquad);
int ord_keepdist(int unr, int target, int targetsquad);
int ord_stall(int unr);
int ord_rear(int unr);
int ord_retreat(int unr);
int ord_rout(int unr);
int order_dismount(int unr);
int order_stupid(int unr, int kind);
int ord_ridersfire(int unr);
int ord_rider(int unr);
int ord_corider(int unr);
int groupnearbyfire(int unr);
int ord_nearbyfire(int unr);
int ord_fly(int unr, int target, int targetsquad);
int ord_landguard(int unr, int target);
int ord_guardcorpse(int unr, int target);
int lateadvance(int unr);
int ensureorder(int unr);
int bebrave(int cnr);

// Small questions of the handlers.
int friendsstrength(int unr, int threshold);
int anyfriendinxrange(int nation, int x0, int x1);
int rearmostfriend(int nation);
int frontmostfriend(int nation);
int enemyadjacent(int unr);
int xadvance(int a, int b);
void delaysquad(int squad, int ticks);
void staggerstart();
