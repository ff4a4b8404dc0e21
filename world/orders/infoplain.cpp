// The fog of war by the plain rule: every source looked up afresh on each
// call, nothing kept. infolevel must answer exactly this.
#include "world/orders/infolevel.h"

#include "runtime/exit.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/orders/fogrules.h"
#include "world/provinces/land.h"
#include "world/provinces/teamreach.h"
#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

int plainflags(int p, int n)
{
    int flags = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!fog::comstands(c, p, n)) continue;
        flags = fog::addcomflags(flags, c);
        // At 7 the spy bit keeps popspy from being added, so no later commander can change the
        // result. Flags of 15, from a popspy met before the spy, simply run to the end.
        if (flags == 7) break;
    }
    return flags;
}

// depth 1 is a neighbour looked at for its spread bit: no neighbours of its
// own, no era reach.
uint32_t plainrule(int p, int n, int depth)
{
    // Tested before the winner, so a cave wall stays 0 even in a decided game.
    if (fog::cavewall(p)) return 0;
    if (gamewinner() != -1) return il_decided;

    uint32_t v = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (fog::comstands(c, p, n) && fog::sensesdeath(c)) {
            v = fog::deathsense;
            break;
        }
    }

    const bool worldsight = findench_ally(fog::ench_worldsight, -1, n) >= 0;
    const bool provsight =
        findench_ally(fog::ench_provsight, p, n) >= 0 || findench_ally(fog::ench_provsight2, p, n) >= 0;
    const landrec &l = land[p];
    const bool indom = fd(n, p) > 0;
    v |= fog::holdgrants(n, l.owner, l.fortowner, l.knows[n], indom, worldsight, provsight);
    const int dom = fog::domnationof(p);
    if (indom && nationdefattr(dom, nkey::domdeathsense) > 0) v |= fog::domdeath;

    if (!fog::heldbyteam(n, l.owner, l.fortowner)) v |= fog::flaggrants(plainflags(p, n));

    int m = sctmsg(n, p);
    // The second lookup is used only when the first finds nothing, so the detail bits come from
    // one report even if the other tells more.
    if (m < 0) m = sctmsg2(n, p);
    if (m >= 0) {
        v |= fog::scouted;
        if (scoutobs(m) > 0) v |= fog::scoutdetail;
    }

    bool noted = false;
    // fullyseen is exactly nbrseen and nbrdom together, so the walk could add no bits. Skipping it
    // also leaves noted false, which disguisebit sees; infolevel has to skip on the same test.
    if (depth == 0 && (v & fog::fullyseen) != fog::fullyseen) {
        const landmaprec &lm = landmap[p];
        for (int i = 0; i < MAXNBR; i++) {
            const int nb = lm.nbr[i];
            if (nb <= 0) break;
            if (nb >= MAXLAND) continue;
            if (sameteam(n, land[nb].owner)) noted = true;
            // Depth 1 stops the recursion after one step. A commander of the nation next door
            // gives 0x4C347 there, which holds the 0x200 spread bit, so this province gains
            // 0xC001.
            if (plainrule(nb, n, 1) & il_spread) v |= fog::nbrseen;
            if (fd(n, nb) > 0) v |= fog::nbrdom;
        }
    }

    const int era = gameinfo.era;
    // Has to follow the neighbour walk, which may already have set il_known and so spares the
    // search. Era 2 passes 102, era 3 passes 103.
    if (depth == 0 && (era == 2 || era == 3) && !(v & il_known) && nearteamland(n, p, era + 100) >= 0)
        v |= fog::erareach;

    const int disguiseattr = dom >= 5 ? nationdefattr(dom, nkey::domdisguise) : 0;
    // Comes last because it tests the finished mask. At depth 1 its bit is harmless, since the
    // caller reads only il_spread.
    v |= fog::disguisebit(v, noted, worldsight, n, dom, disguiseattr, findench(fog::ench_mirage, -1, -1));
    return v;
}

}  // namespace

uint32_t infolevel_plain(int lnr, int nat)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "infolevel: bad lnr");
    if (lnr <= 0 || lnr >= MAXLAND || nat < 0 || nat >= MAXNATIONS) return 0;
    return plainrule(lnr, nat, 0);
}
