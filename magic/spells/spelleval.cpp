#include "magic/spells/spelleval.h"

#include "battle/units/batops.h"
#include "world/units/unit.h"

// Home of least behaviour until the battle AI's spell values land: no spell
// is worth casting; the target is the caster's own square.
int evalspell(int cnr, int, int, int, int, int *tx, int *ty)
{
    int x = -1, y = -1;
    if (cnr >= 0 && cnr < MAXCOMS) getbatpos(com[cnr].unr, &x, &y);
    if (tx) *tx = x;
    if (ty) *ty = y;
    return 0;
}
