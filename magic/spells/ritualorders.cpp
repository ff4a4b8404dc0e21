/*
 * Answers questions about cast orders by reading the commander, unit, land and spell tables; no
 * table is changed here. validateritual is the main check: it goes from the commander's place and
 * order through laboratory and target to the spellbook, and ends with ccls for the casting rules
 * themselves. It uses ritrange to decide whether a target needs checking and spres for the
 * spellbook. The remaining functions scan commanders or queued remote attacks for matching orders.
 */
#include "magic/spells/ritualorders.h"

#include "world/magic/enchquery.h"
#include "magic/items/itemspells.h"
#include "world/tables/spell.h"
#include "magic/spells/ritualrules.h"
#include "magic/spells/ritualtarget.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/lastrow.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey sk_provrange = static_cast<ukey>(700);
constexpr int rk_pathrange = 40;        // commander firerange .. bloodrange
constexpr ukey rk_allrange = static_cast<ukey>(25);
constexpr ukey rk_elementrange = static_cast<ukey>(23);
constexpr ukey rk_sorceryrange = static_cast<ukey>(24);
constexpr int sk_pathrange = 250;       // site firerange .. bloodrange
constexpr nkey sk_siteallrange = static_cast<nkey>(261);
constexpr nkey sk_siteelementrange = static_cast<nkey>(259);
constexpr nkey sk_sitesorceryrange = static_cast<nkey>(260);
constexpr int ench_geoglyphs = 100;
constexpr int ench_infernalcircle = 89;
constexpr int ench_hornivory = 116;
constexpr int eff_sitesearch = 10048;

bool castorder(int order) { return order == ho_ritual || order == ho_monthlyritual; }

// The commander's unit when it lives, else -1.
int livingunit(int cnr)
{
    const int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// Sorts a path or path code into a search class: code 51 shares class 0 with Fire, anything else
// from 9 up becomes class 9, and 1 to 8 stand for themselves. Both the wanted path and the spell's
// value go through it, so that the two compare.
int searchclass(int64_t ch)
{
    if (ch == 51) return 0;
    return ch >= 9 ? 9 : int(ch);
}

int sitetotal(int lnr, nkey key)
{
    return lnr >= 1 && lnr < MAXLAND ? gf2(lnr, key, 1, 0, 0, 0) : 0;
}

}  // namespace

// The first failed check decides the code: -1 bad commander or unit, -2 no province, -3 no cast
// order, -4 fort not the nation's, -5 no laboratory, -6 no mage, -9 bad target, -7 not in the
// spellbook, -8 refused by ccls.
int validateritual(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    const comrec &c = com[cnr];
    const int unr = c.unr;
    if (unr < 0 || unr >= MAXUNITS) return -1;
    const int lnr = unit[unr].lnr;
    if (lnr < 1) return -2;
    if (!castorder(c.hostorder)) return -3;
    const int snr = c.orderarg[0];
    // Leaving here also keeps a negative spell number away from spres and ccls, whose bugcheck
    // covers it.
    if (snr < 0) return 0;
    dbg("validateritual %s (%s)\n", comname(cnr), snr < MAXSPELLS ? spell[snr].name : "?");
    const int nation = unit[unr].owner;
    // A ritual item needs neither laboratory, nor a mage, nor research.
    const bool fromitem = itemritual(cnr, 0) > 0;
    if (!fromitem) {
        if (lnr >= MAXLAND || land[lnr].fortowner != nation) {
            dbg("bad fortowner\n");
            return -4;
        }
        if (land[lnr].lab == 0) {
            dbg("no lab\n");
            return -5;
        }
        if (!magicuser(cnr)) {
            dbg("no magicuser\n");
            return -6;
        }
    }
    // The target is checked just when one is given and the ritual has a range; a ritual without
    // range passes whatever the argument holds.
    if (c.orderarg[2] > 0 && ritrange(cnr, snr) > 0) {
        const int t = stc(cnr, snr, c.orderarg[2], 0);
        if (t <= 0) {
            dbg("bad target %d\n", t);
            return -9;
        }
    }
    // A ritual item stops here, so neither the spellbook nor the paths, terrain and gems tested by
    // ccls matter to it.
    if (fromitem) {
        dbg("validated\n");
        return 1;
    }
    if (!spres(cnr, snr)) {
        dbg("not researched\n");
        return -7;
    }
    const int can = ccls(cnr, snr, nullptr);
    // Lack of gems does not make the order invalid. ccls tests gems last, so this result means
    // that its other conditions were met.
    if (can > 0 || can == ccls_nogems) {
        dbg("validated\n");
        return 1;
    }
    dbg("cancast %d\n", can);
    return -8;
}

// Starts from the spell's own range and adds bonuses from the commander, the sites of his province
// and enchantments there.
int ritrange(int cnr, int snr)
{
    int r = int(spellattr(snr, sk_provrange));
    // Returning before the bonuses means they cannot give a range to a ritual that has none.
    if (r <= 0 || snr >= MAXSPELLS) return r;
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int unr = com[cnr].unr;
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int path = spell[snr].path[0];
    if (path < 0) return r;
    const int lnr = unit[unr].lnr;
    const int nation = unit[unr].owner;
    // The path number is added to the first key of the block: Death, path 5, reads commander key
    // 45 here and site key 255 below. A base range of 3 with 1 from each makes 5.
    if (path <= 8) r += int(getitemfx(cnr, static_cast<ukey>(rk_pathrange + path), 1));
    r += int(getitemfx(cnr, rk_allrange, 1));
    if (path <= 8) r += sitetotal(lnr, static_cast<nkey>(sk_pathrange + path));
    r += sitetotal(lnr, sk_siteallrange);
    if (lnr >= 0 && findench(ench_geoglyphs, lnr, nation) >= 0) r += 1;
    // Paths 0 to 3 take the element bonuses and 4 to 8 the sorcery ones. Path 9 gets neither, but
    // keeps the all-range and geoglyph bonuses added above.
    if (path <= 3) {
        r += int(getitemfx(cnr, rk_elementrange, 1));
        r += sitetotal(lnr, sk_siteelementrange);
    } else if (path <= 8) {
        r += int(getitemfx(cnr, rk_sorceryrange, 1));
        r += sitetotal(lnr, sk_sitesorceryrange);
    }
    if (path == 8 && lnr >= 0 && findench(ench_infernalcircle, lnr, nation) >= 0) r += 1;
    if (path == 7 && lnr >= 0 && findench(ench_hornivory, lnr, nation) >= 0) r += 3;
    return r;
}

int spres(int cnr, int snr)
{
    bugcheck(cnr < 0 || snr < 0, "spres: fel! (%d %d)", cnr, snr);
    if (cnr >= MAXCOMS) return 0;
    const int unr = com[cnr].unr;
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int nation = unit[unr].owner;
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    // The book ends at the first -1 or at its full length, so a full book needs no end mark.
    const int16_t *book = spellbook[nation];
    for (int i = 0; i < SPELLBOOKLEN && book[i] != -1; i++)
        if (book[i] == snr) return 1;
    return 0;
}

int countritualorders(int snr, int nation, int target)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int u = livingunit(c);
        if (u < 0) continue;
        if (nation != -1 && unit[u].owner != nation) continue;
        const comrec &r = com[c];
        // orderarg[0] is read as a spell number only after the order is known to be a cast order.
        if (!castorder(r.hostorder) || r.orderarg[0] != snr) continue;
        if (target == -1 || r.orderarg[2] == target) n++;
    }
    return n;
}

int searchritualordered(int nation, int lnr, int path)
{
    if (nation < 0 || path < 0 || lnr <= 0) return 0;
    const int want = searchclass(path);
    for (int c = 0; c <= lastcom(); c++) {
        const int u = livingunit(c);
        if (u < 0 || unit[u].owner != nation) continue;
        const comrec &r = com[c];
        if (!castorder(r.hostorder) || r.orderarg[2] != lnr) continue;
        const int s = r.orderarg[0];
        // For this effect the spell's damage field holds the path code to search for, not an
        // amount of damage.
        if (s <= 0 || s >= MAXSPELLS || spell[s].effect != eff_sitesearch) continue;
        if (searchclass(spell[s].damage) == want) return 1;
    }
    return 0;
}

int hasfarkill(int unr, int nation, int lnr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int cnr = unit[unr].cnr;
    // The commander must point back to this unit; otherwise the unit's commander number is not
    // believed.
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr != unr) return 0;
    if (nation != -1 && unit[unr].owner != nation) return 0;
    for (int i = 0; i <= highfarkillrit && i < MAXFKR; i++) {
        // A queue row holds the commander in column 0 and the target province in column 2; rows
        // whose column 1 is not positive are skipped.
        if (fkr[i][0] != cnr || fkr[i][1] <= 0) continue;
        if (lnr == -1 || fkr[i][2] == lnr) return 1;
    }
    return 0;
}
