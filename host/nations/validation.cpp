/*
 * Resets standing orders and scripted battle spells that no longer fit their commander. Both
 * passes walk the commander table up to highestcom and skip a commander whose unit is absent or
 * dead. The order pass asks orderok and falls back to defend or hide, then runs the pact and
 * missive checks per nation; the script pass asks canscriptspell and zeroes the entries it
 * refuses.
 */
#include "host/nations/validation.h"

#include "battle/orders/handlers.h"
#include "events/diplomacy/napcheck.h"
#include "events/diplomacy/warlevel.h"
#include "magic/spells/spellbook.h"
#include "orders/orderok.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/itemslots.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int FIRSTNAT = 5;
constexpr int32_t gf_weakdiplomacy = 0x10000;
constexpr int32_t gf_nodiplomacy = 0x20000;
constexpr ukey uk_insane = static_cast<ukey>(310);  // the month's madness
constexpr int MAXSCRIPTSPELL = 7999;

// Fills *u even when the answer is false, so a caller may index unit[] with it only after a true
// answer.
bool livingcom(int c, int *u)
{
    *u = com[c].unr;
    return *u >= 0 && *u < MAXUNITS && unit[*u].hp > 0;
}

}  // namespace

int canscriptspell(int cnr, int snr)
{
    if (cnr < 0 || cnr >= MAXCOMS || snr <= 0 || snr >= MAXSPELLS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const spellrec &s = spell[snr];
    if (s.path[0] < 0) return 0;
    // The spellbook or an item may supply the spell, but the path levels below are demanded in
    // both cases.
    if (spellbookindex(unit[u].owner, snr) < 0 && !itemcastsspell(cnr, snr)) return 0;
    if (gm(cnr, s.path[0]) < s.pathlevel[0]) return 0;
    if (s.path[1] >= 0 && gm(cnr, s.path[1]) < s.pathlevel[1]) return 0;
    return 1;
}

void validatecomorders()
{
    dbg2("host: validatecomorders\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u;
        if (!livingcom(c, &u)) continue;
        // A commander with this attribute at 1 or more keeps its order, even one that orderok
        // would refuse.
        if (unitattr(u, uk_insane, 1) >= 1) continue;
        if (orderok(c, -1)) continue;
        comrec &r = com[c];
        const int lnr = unit[u].lnr;
        const bool onmap = lnr >= 1 && lnr <= highestland && lnr < MAXLAND;
        const int sneaking = issneaking(u);
        dbg("*** %s has an invalid host_order %d (lnr %d, myland %d, myfort %d, lab %d, sneaking "
            "%d)\n",
            r.name, r.hostorder, lnr, onmap && land[lnr].owner == unit[u].owner,
            onmap && land[lnr].fortowner == unit[u].owner, onmap ? land[lnr].lab : 0, sneaking);
        // A sneaking unit is sent to hide, unless hide is the very order just refused; then it
        // defends like the others.
        r.hostorder = uint8_t(sneaking && r.hostorder != ho_hide ? ho_hide : ho_defend);
        r.orderarg[0] = r.orderarg[1] = r.orderarg[2] = 0;
    }
    if (gameinfo.gameflags & gf_nodiplomacy) return;
    const int mode = gameinfo.gameflags & gf_weakdiplomacy ? 2 : 1;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        const int ctl = kingdom[n].controller;
        if (ctl != 1 && ctl != 2) continue;
        napviolation(n, mode);
        unansweredmissives(n, 1);
    }
}

void validatebatscripts()
{
    dbg2("host: validatebatscripts\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u;
        if (!livingcom(c, &u) || unit[u].owner < FIRSTNAT) continue;
        for (int i = 0; i < SINGLESPELLS; i++) {
            const int s = com[c].squadval[i];
            if (s <= 0) continue;
            fatalif(s > MAXSCRIPTSPELL, "valbatscr: bad s");
            if (canscriptspell(c, s)) continue;
            dbg("*** illegal spell scripted: %s %s\n", com[c].name, spell[s].name);
            // Only this entry is cleared; the later ones keep their places in the script.
            com[c].squadval[i] = 0;
        }
    }
}
