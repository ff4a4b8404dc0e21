// The least the army set-up's position rule asks for now: positions stay
// on the deployment area. The screen's finer rules for the squads' places
// come with the army set-up.
#include "orders/batpos.h"

#include <algorithm>

#include "runtime/exit.h"
#include "world/units/unit.h"

namespace {

constexpr int reach = 12;

int8_t held(int v)
{
    return static_cast<int8_t>(std::clamp(v, -reach, reach));
}

}  // namespace

void enfpos(int cnr, int slot)
{
    if (cnr < 0) return;
    fatalif(cnr >= MAXCOMS, "enfpos: bad cnr");
    fatalif(slot < 0 || slot >= COMSQUADS, "enfpos: bad slot");
    comrec &c = com[cnr];
    c.comx = held(c.comx);
    c.comy = held(c.comy);
    c.squadx[slot] = held(c.squadx[slot]);
    c.squady[slot] = held(c.squady[slot]);
}
