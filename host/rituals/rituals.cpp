// The ritual phases of the month: every commander ordered to cast a ritual
// tries it, in a shuffled order, and the battles the rituals set up follow
// at once; later the remote attacks they queued are fought province by
// province.
#include "host/rituals/rituals.h"

#include "battle/setup/aftermath.h"
#include "host/armies/battles.h"
#include "scene3d/progress.h"
#include "host/hostbattle.h"
#include "world/units/unitlists.h"
#include "host/nations/labuse.h"
#include "host/phases/phases.h"
#include "units/seasonshape.h"
#include "magic/items/itemspells.h"
#include "host/rituals/farkill.h"
#include "host/rituals/labspell.h"
#include "magic/spells/ritualorders.h"
#include "magic/spells/ritualrules.h"
#include "magic/spells/ritualtarget.h"
#include "magic/spells/spellbook.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/scales.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int a_onepertarget = 725;
constexpr int eff_search = 10048;
constexpr int eff_whirlwind = 10049;
constexpr int battlerituals[] = {10019, 10037, 10038, 10077, 10079, 10090, 10092, 10095, 10114, 10168};
constexpr int BATTLETRIES = 21;

spellbattle battles[SPELLBATTLES];
int nbattles = 0;

bool isbattleritual(int effect)
{
    for (int e : battlerituals)
        if (e == effect) return true;
    return false;
}

void addbattle(int lnr, int nation)
{
    // Province record 0 is the scratch place of small battles, never a
    // battle province of its own.
    if (nbattles >= SPELLBATTLES || lnr < 1 || lnr >= MAXLAND) return;
    battles[nbattles].lnr = static_cast<int16_t>(lnr);
    battles[nbattles].nation = static_cast<int16_t>(nation);
    nbattles++;
}

// 1 when one of the commander's items lets him cast the spell; n up to
// limit items are asked, the first answer of 0 or less ends the search.
bool fromitem(int c, int snr, int limit)
{
    for (int n = 0; n < limit; n++) {
        const int r = itemritual(c, n);
        if (r <= 0) return false;
        if (r == snr) return true;
    }
    return false;
}

const char *spellnm(int snr) { return snr >= 0 && snr < MAXSPELLS ? spell[snr].name : "?"; }

// Casts the commander's ordered ritual, when his orders and means allow.
// The spell as the phase goes on with it: -1 when the nation does not know
// it.
int castordered(int c)
{
    comrec &k = com[c];
    const int u = k.unr;
    const int nation = unit[u].owner;
    const int lnr = unit[u].lnr;
    int s = k.orderarg[0];
    // A commander of no nation has no treasury, book or message to cast with.
    if (nation < 0) return -1;
    const bool item = fromitem(c, s, 1000);
    if (!item && spellbookindex(nation, s) < 0) {
        dbg("Trying to cast a non researched spell (%s)\n", spellnm(s));
        s = -1;
    }
    if (lnr <= 0 || s == -1) return s;
    fatalif(lnr > 1989, "host_c: bad lnr");
    fatalif(nation > 499, "host_c: bad p");
    fatalif(s >= MAXSPELLS || s < 0, "host_c: bad s");
    const int gems = k.orderarg[1];
    const int target = k.orderarg[2];
    int cc = 0, cost = 0;
    if (!item) cc = ccls(c, s, &cost);
    int casters = 0;
    if (spellattr(s, static_cast<ukey>(a_onepertarget)) > 0 && target > 0)
        casters = countritualorders(s, -1, target);
    dbg("  com%d(%s) is casting spell %s (%d) (a2=%d, a3=%d)\n", c, k.name, spell[s].name, s, gems, target);
    if (!item) {
        if (cc == ccls_lowpaths) {
            dbg("  %s is too low level\n", k.name);
            return s;
        }
        if (gems < cost) {
            dbg("  %s is casting too cheaply\n", k.name);
            k.hostorder = 0;
            return s;
        }
        if (cc < 0 && cc != ccls_nogems) {
            dbg("  %s can't cast that spell (cc -%d)\n", k.name, -cc);
            k.hostorder = 0;
            return s;
        }
    }
    if (casters >= 2) {
        dbg("  too many uniquetarg spells at same targ (%s)\n", spell[s].name);
        const int m = newmsg(-1, nation, 0, 0);
        t2msg(m, "%s failed to cast %s at %s due to another similar ritual interfering.", k.name, spell[s].name,
              target < MAXLAND ? landname(target, nation, 1) : "?");
        k.hostorder = 0;
        return s;
    }
    castlabspell(c, s, gems);
    const int effect = spell[s].effect;
    if (isbattleritual(effect)) addbattle(target, nation);
    if (effect == eff_whirlwind) addbattle(lnr, nation);
    hgu(c, spell[s].path[0], gems, s);
    return s;
}

// A monthly order stays while the caster can pay next month's casting,
// which is set aside now.
void monthly(int c, int s)
{
    comrec &k = com[c];
    const int u = k.unr;
    if (u < 0 || unit[u].lnr <= 0 || k.hostorder != ho_monthlyritual || unit[u].hp <= 0) {
        k.hostorder = 0;
        return;
    }
    dbg("monthly %d\n", s);
    if (s <= 0 || s >= MAXSPELLS) {
        k.hostorder = 0;
        return;
    }
    const int nation = unit[u].owner;
    const spellrec &r = spell[s];
    if (r.effect == eff_search) {
        const int t = rdt(nation, c, s);
        k.orderarg[2] = t;
        if (t <= 0) {
            k.hostorder = 0;
            return;
        }
    }
    if (fromitem(c, s, 4)) return;
    const int p0 = r.path[0], p1 = r.path[1];
    const bool can = p0 >= 0 && p0 < NPATHS && gm(c, p0) >= r.pathlevel[0] &&
                     kingdom[nation].gems[p0] >= k.orderarg[1] && (p1 < 0 || gm(c, p1) >= r.pathlevel[1]);
    if (!can) {
        k.hostorder = 0;
        return;
    }
    kingdom[nation].gems[p0] -= k.orderarg[1];
}

}  // namespace

int spellbattlecount() { return nbattles; }
const spellbattle &spellbattleentry(int i)
{
    fatalif(i < 0 || i >= nbattles, "spellbattleentry: bad i");
    return battles[i];
}

void host_c()
{
    dbg2("host: cast\n");
    nbattles = 0;
    // Sendings wait for a phase of the month that reads them; a month's
    // queue never carries over into the next.
    clearsendings();
    pushunitlist();
    makeunitlist(-1, -1, 1, 0);
    for (int u = nextunit(); u >= 0; u = nextunit()) {
        if (unit[u].hp <= 0) continue;
        const int c = unit[u].cnr;
        if (c < 0 || c >= MAXCOMS || com[c].unr != u) continue;
        const int order = com[c].hostorder;
        if (order != ho_ritual && order != ho_monthlyritual) continue;
        monthly(c, castordered(c));
    }
    popunitlist();
    updateshapes();
    if (nbattles > 0) {
        drownunits();
        for (int i = 0; i < nbattles; i++) {
            const int l = battles[i].lnr;
            for (int t = 0; t < BATTLETRIES; t++) {
                battlecauser = battles[i].nation;
                const int res = host_battle(l, 2, 1, l);
                dbg("Resolve spell battle %d %d\n", l, res);
                if (res == 0) break;
            }
            ratu(l, 1, 2);
        }
        fleeunits();
    }
    clearallscales();
}

void host_farkill()
{
    dbg("host farkill\n");
    showprogress("Resolving Far Kill Rituals");
    for (int i = 0; i <= highfarkillrit && i < MAXFKR; i++) {
        if (fkr[i][fkr_value] <= 0) continue;
        const int lnr = fkr[i][fkr_target];
        const int c = fkr[i][fkr_caster];
        if (lnr <= 0) {
            dbg("*** farkillrit has bad lnr\n");
            continue;
        }
        if (c < 0) {
            dbg("*** farkillrit has no caster\n");
            continue;
        }
        const int nation = comnation(c);
        farkill(lnr, nation);
        showprogress("refresh");
        for (int j = 0; j <= highfarkillrit && j < MAXFKR; j++)
            if (fkr[j][fkr_target] == lnr && fkr[j][fkr_caster] >= 0 && comnation(fkr[j][fkr_caster]) == nation)
                fkr[j][fkr_value] = 0;
    }
    highfarkillrit = -1;
}
