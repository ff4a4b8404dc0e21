// The handlers of the battle orders: each decides for one unit at one
// moment whether it strikes, shoots, moves, prepares a spell, leaves the
// field or waits, and sets its delay.
#pragma once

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
int order_stupid(int unr, int kind);
int ord_ridersfire(int unr);
int groupnearbyfire(int unr);
int ord_fly(int unr, int target, int targetsquad);
int ord_guardcorpse(int unr, int target);
int lateadvance(int unr);
int ensureorder(int unr);
int bebrave(int cnr);
