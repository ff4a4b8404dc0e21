// Homes of least behaviour until the order handlers land: no handler acts,
// except that a unit without an order still gets one (a commander chooses
// his own, any other unit takes its squad's), so that armies close in.
#include "battle/orders/handlers.h"

#include "battle/orders/batorders.h"
#include "world/units/unit.h"

int ord_singles(int) { return 0; }
int preparespell(int, int) { return 0; }
int advclose(int, int) { return 0; }
int ord_guard(int, int, int) { return 0; }
int order_fire2(int, int, int) { return 0; }
int ord_keepdist(int, int, int) { return 0; }
int ord_stall(int) { return 0; }
int ord_rear(int) { return 0; }
int ord_retreat(int) { return 0; }
int ord_rout(int) { return 0; }
int order_stupid(int, int) { return 0; }
int ord_ridersfire(int) { return 0; }
int groupnearbyfire(int) { return 0; }
int ord_fly(int, int, int) { return 0; }
int ord_guardcorpse(int, int) { return 0; }
int lateadvance(int) { return 0; }
int bebrave(int) { return 0; }

int ensureorder(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &r = unit[unr];
    if (r.hp <= 0 || r.fatigue >= 100 || r.order > 0) return 0;
    if (r.cnr >= 0)
        giveselford(r.cnr, bebrave(r.cnr));
    else
        receiveorder(unr);
    return 1;
}
