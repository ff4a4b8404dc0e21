// The month's scouting reports.
#include "host/armies/covert.h"
#include "host/armies/scouting.h"
#include "scene3d/progress.h"
#include "runtime/log.h"
#include "world/armies/moveflags.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/unitattr.h"

namespace {

constexpr int ench_eyesofgod = 15;
constexpr nkey nk_priestesses = static_cast<nkey>(137);
constexpr int SEITHNATION = 81;
// Bit of gameinfo.gameflags that turns on the last pass, alliedarmies.
constexpr int ALLIEDINFO = 0x80;

// Both the province and its fort must be on nat's team. With owner 7 and an enemy fortowner 9 this
// is false for both sides, so commanders at a siege still report.
bool fullyheld(int lnr, int nat) { return sameteam(land[lnr].owner, nat) && sameteam(land[lnr].fortowner, nat); }

// Gives a nation with controller 1 a type 8 message for each province its team owns where an
// ally's army stands in plain view. One such unit is enough to call for the message.
void alliedarmies()
{
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller != 1) continue;
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            if (!sameteam(land[l].owner, n)) continue;
            bool any = false;
            for (int u : provunits(l)) {
                if (any) break;
                const unitrec &r = unit[u];
                // Nation n's own units do not count, nor do the dead or units that have a master;
                // what is sought is a team mate's unit.
                if (r.hp <= 0 || r.lnr != l || r.master >= 0 || r.owner == n || !sameteam(r.owner, n)) continue;
                if (issneaking(u) || (monster[r.mnr].flags & mf_stealthy) || unitattr(u, ukey::invisible, 1) >= 1)
                    continue;
                any = true;
            }
            if (!any) continue;
            int m = -1;
            // The test m < 0 in the loop condition ends the search at the first type 8 message
            // nation n has about this province.
            for (int k = 0; k <= highmsg && k < MAXMSG && m < 0; k++)
                if (msg[k].msgtype == 8 && msg[k].player == n && msg[k].ref[0] == l) m = k;
            // A message already there is emptied and filled again, so this pass adds no second one
            // for the province. A negative index from newmsg leaves the province without a report.
            if (m >= 0) msg[m].text[0] = 0;
            else m = newmsg(-1, n, 8, l);
            if (m >= 0) addscoutinfo(m, l, n, -1, 1);
        }
    }
}

}  // namespace

// Each source of knowledge gets its own pass over enchantments, commanders or provinces and hands
// what it finds to scoutprovince. alliedarmies runs last and refills type 8 messages that already
// exist.
void host_spy()
{
    // Spying only reads where units stand: one index serves every report.
    const unitindexhold hold;
    showprogress("refresh");
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr != ench_eyesofgod) continue;
        for (int n = 5; n < MAXNATIONS; n++) {
            // The enchantment serves every nation on the caster's team, not the caster alone.
            if (!sameteam(n, ench[e].castnation)) continue;
            for (int l = 1; l <= highestland && l < MAXLAND; l++)
                if (fd(n, l) > 0)
                    scoutprovince(n, l, -1, "The Eyes of God look upon this province.\n\n", SC_GODEYE, 0, 1);
        }
    }
    showprogress("refresh");
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0 || nationdefattr(n, nk_priestesses) == 0) continue;
        const char *intro = n == SEITHNATION ? "The Seithberenders have scryed upon our enemies.\n\n"
                                             : "The priestesses have scryed upon our enemies.\n\n";
        // Dominion is matched by nation and not by team, so an ally's dominion shows the
        // priestesses nothing.
        for (int l = 1; l <= highestland && l < MAXLAND; l++)
            if (land[l].domnation == n && land[l].domstr > 0) scoutprovince(n, l, -1, intro, SC_PRIEST, 0, 1);
    }
    showprogress("refresh");
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const int nr = ench[e].enchnr;
        // These enchantments report to the caster's nation alone, and a target of 0 or less names
        // no province.
        if ((nr != 36 && nr != 37 && nr != 138) || ench[e].target <= 0) continue;
        scoutprovince(ench[e].castnation, ench[e].target, nr == 36 ? 0 : -1, "Scrying has yielded this information.\n\n",
                      SC_SCRYING, 0, 1);
    }
    showprogress("refresh");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        const int l = unit[u].lnr, nat = unit[u].owner;
        // Commanders whose place is not a province number are dropped before land is read.
        if (l < 1 || l >= MAXLAND || fullyheld(l, nat)) continue;
        dbg("  %s scouting in (%d)%s\n", com[c].name, l, land[l].name);
        scoutprovince(nat, l, unitattr(u, ukey::spy, 1) > 0 ? 10 : 30, "", SC_SCOUT, 0, 1);
    }
    showprogress("refresh");
    // When province and fort are held by different teams, the fort's holder gets a report on the
    // province around him.
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (!sameteam(land[l].owner, land[l].fortowner)) scoutprovince(land[l].fortowner, l, 20, "", SC_SIEGE, 0, 1);
    showprogress("refresh");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const int owner = land[l].owner;
        if (owner <= 4) continue;
        for (int i = 0; i < MAXNBR; i++) {
            const int b = landmap[l].nbr[i];
            // The neighbour list ends at its first entry that is not positive.
            if (b <= 0) break;
            if (b >= MAXLAND || nbrblocked(l, b) || sameteam(land[b].owner, owner)) continue;
            // The whole team learns of the neighbour. A province bordering two of the owner's
            // provinces is passed to scoutprovince once for each.
            for (int n = 5; n < MAXNATIONS; n++)
                if (sameteam(n, owner)) scoutprovince(n, b, 50, "", SC_NEIGHBOUR, 0, 0);
        }
    }
    if (gameinfo.gameflags & ALLIEDINFO) {
        showprogress("refresh");
        alliedarmies();
    }
}
