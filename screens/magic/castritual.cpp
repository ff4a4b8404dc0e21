// The plain road to a ritual order: a list of the rituals the mage has the
// power for, the target province for a ritual cast at a distance, and the
// order given at the spell's base cost.
#include "screens/magic/castritual.h"

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/ritualorders.h"
#include "magic/spells/ritualrules.h"
#include "magic/spells/ritualtarget.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/magic/spellpick.h"
#include "screens/worldmap/pickprov.h"
#include "world/armies/hostorder.h"
#include "world/tables/spell.h"
#include "world/tables/spellnames.h"
#include "world/tables/worldrecs.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int firstritualfx = 10000;
constexpr int fx_sitesearch = 10048;
constexpr int pathmode = 0x30300;

// Rituals this commander has the power for: his nation knows them and
// neither a missing ritual, too low paths nor too few gems stand in his way.
// Where he stands is judged when he is given the order.
bool offered(int cnr, int snr)
{
    if (snr <= 0 || snr >= MAXSPELLS || spelleffect(snr) < firstritualfx) return false;
    if (!spres(cnr, snr)) return false;
    const int r = ccls(cnr, snr, nullptr);
    return r > 0 || r < ccls_nogems;
}

}  // namespace

int choosespell(int cnr, const char *title)
{
    return pickspell(cnr, title, offered, "No ritual can be cast by this mage.");
}

int castritual(int cnr, int snr, int itemspell)
{
    fatalif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "castrit: bad cnr");
    if (snr < 1) return -9;
    if (snr >= MAXSPELLS || com[cnr].unr < 0) return 0;
    const int u = com[cnr].unr, n = unit[u].owner, lnr = unit[u].lnr;
    dbg("castritual %s is casting %s (itemspell %d)\n", com[cnr].name, spellname(snr), itemspell);
    int cost = 0;
    const int rc = ccls(cnr, snr, &cost);
    dbg("  cancast = %d\n", rc);
    if ((rc < 0 && !itemspell) || rc < ccls_nogems) return rc;
    int target = 0;
    const int range = ritrange(cnr, snr);
    if (range >= 1) {
        int start = rdt(n, cnr, snr);
        if (start < 1) start = lnr;
        const int t = pickprovince(n, lnr, start, range, pathmode, spelleffect(snr) == fx_sitesearch,
                                   "Select target province for %s", spellname(snr));
        if (t < 1) return 0;
        if (stc(cnr, snr, t, 1) <= 0) {
            dbg("targetcheck failed: %d\n", t);
            return 0;
        }
        target = t;
    } else if (spelleffect(snr) == fx_sitesearch ||
               (spelleffect(snr) >= 10082 && spelleffect(snr) <= 10085)) {
        if (lnr < 1 || lnr > highestland) return 0;
        target = lnr;
    }
    const int gems = itemspell ? 0 : cost;
    // The order rules take the gems and hand them back when the order is
    // reset, so a ritual ordered twice is paid once.
    const int r = giveorder(cnr, ho_ritual, snr, gems, target, -1, 0);
    if (r != go_given) {
        dbg("castritual: refused %d\n", r);
        return r == go_notafford ? ccls_nogems : 0;
    }
    dbg("castritual: s%d v%d (%d %d %d)\n", snr, gems, target, -1, 0);
    return 1;
}
