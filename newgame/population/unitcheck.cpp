#include "newgame/population/unitcheck.h"

#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "world/units/unit.h"

namespace {

constexpr unsigned monsterrows = 20000;

}  // namespace

void checkunits(int level)
{
    fatalif(highestunit >= MAXUNITS, "unit overflow");
    if (level < 1) return;
    for (int u = 0; u <= highestunit; u++) {
        // The link itself, not u2c: u2c would stop on a broken one with its
        // own words.
        const int c = unit[u].cnr;
        if (c >= 0) fatalif(c >= MAXCOMS || com[c].unr != u, "damn inconsistency!");
        fatalif(static_cast<uint16_t>(unit[u].mnr) >= monsterrows, "bad unit type");
    }
}

void setcurbatorder(uint8_t order, uint8_t target)
{
    if (curcom < 0) return;
    fatalif(curcom >= MAXCOMS, "setcurbatorder: bad cnr");
    com[curcom].comorder = order;
    com[curcom].comtarget = target;
}
