/*
 * Works out which queue entries a province can recruit this month by walking both queues in order
 * on local copies of the points, so a prediction changes neither land nor kingdom. Commanders go
 * first, and the units get the resources and holy points they leave. Restoring works on the live
 * records instead: it empties the queues through rfuq and rfcq, copies the saved ones back and
 * charges the fort holder's gold.
 */
#include "orders/recpredict.h"

#include <cstdlib>

#include "orders/recqueue.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/recvals.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/units/monpath.h"
#include "world/units/unitattr.h"

namespace {

// The magic code of a commander's random paths: a type that comes with
// them is a mage and needs a laboratory.
constexpr int randompathcode = 53;

int half(int v, bool h) { return h ? (v + 1) / 2 : v; }

// The count of entries of each type already placed this month.
struct typecounts {
    int16_t type[UNITQLEN];
    int16_t n[UNITQLEN];
    int used = 0;
    // Adds a slot at zero for a type not seen yet. The reference points into n, so counting
    // through it updates the table; one call per queue entry can't overfill it, as both hold
    // UNITQLEN.
    int16_t &of(int m)
    {
        for (int i = 0; i < used; i++)
            if (type[i] == m) return n[i];
        type[used] = static_cast<int16_t>(m);
        n[used] = 0;
        return n[used++];
    }
};

}  // namespace

int unitreclimit(int mnr, int lnr)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    if (monster[mnr].flags & mf_slowrec) return 1;
    int l = monattr(mnr, ukey::reclimit);
    if (l != 0) {
        // A negative limit gains the bonus and one more: -3 with a bonus of 1 ends at -1, which
        // predictrecruits takes as no limit because it tests for 1 or more.
        const bool negative = l < 0;
        l += reclimitbonus(-1, lnr);
        if (negative) l += 1;
    }
    return l;
}

int needslab(int mnr, int commander)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    const int req = monattr(mnr, ukey::reqlab);
    // A negative attribute waives the laboratory even for a mage; only 0 lets the random paths
    // decide.
    return req > 0 || (commander && req == 0 && monpath(mnr, randompathcode) > 0) ? 1 : 0;
}

int needstemple(int mnr, int)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    const int req = monattr(mnr, ukey::reqtemple);
    return req > 0 || (req == 0 && (monster[mnr].flags & mf_holy)) ? 1 : 0;
}

recprediction predictrecruits(int lnr, int nation)
{
    fatalif(lnr < 0 || lnr >= MAXLAND || nation < 0 || nation >= MAXNATIONS, "buildarmy: bad lnr");
    recprediction p{};
    const landrec &l = land[lnr];
    int res = gr(lnr, nation) + l.recval[rv_comres];
    int cp = gcrp(lnr) + l.recval[rv_compoints];
    int hp = ghp(lnr) + l.recval[rv_comholy];
    for (int i = 0; i < l.ncomq && i < COMQLEN; i++) {
        const int m = l.comq[i];
        const int holy = monholycost(m);
        bool charge = cp >= 1 && (i == 0 || res >= 1);
        bool ok = true;
        if (hp < 1) {
            charge = false;
            ok = holy == 0;
        }
        // Points go even when the entry fails, so an overrun blocks the rest: 3 points against
        // costs 2, 2, 1 run 1, -1, -2 and only the first passes.
        cp -= monrpcostfull(m, 1);
        if (cp < 0) ok = false;
        if (charge) {
            hp -= holy;
            if (hp < 0) ok = false;
        }
        // The first commander uses up resources even when already refused; later ones only while
        // still accepted.
        if (i == 0 || ok) {
            res -= monrescostfull(m);
            if (res < 0) ok = false;
        }
        p.com[i] = ok;
    }
    p.cp = cp;
    res += l.recval[rv_unitres];
    hp += l.recval[rv_unitholy];
    int rp = grp(lnr);
    static typecounts placed;
    // The table is static and keeps the last call's counts until this reset.
    placed.used = 0;
    for (int i = 0; i < l.nunitq && i < UNITQLEN; i++) {
        const int m = l.unitq[i];
        const bool h = l.unitqval[i] < 0;
        bool ok = true;
        const int holy = monholycost(m);
        if (holy > 0) {
            hp -= half(holy, h);
            if (hp < 0) ok = false;
        }
        const int lim = unitreclimit(m, lnr);
        int16_t &count = placed.of(m);
        if (lim >= 1 && count >= lim) {
            ok = false;
        } else if (ok) {
            res -= half(monrescostfull(m), h);
            rp -= half(monrpcostfull(m, 0), h);
            if (res < 0 || rp < 0) ok = false;
        }
        // Refused entries count too: with a limit of 2, the third entry of a type is over it even
        // if the second failed for lack of resources.
        count++;
        p.unit[i] = ok;
    }
    p.hp = hp;
    p.res = res;
    p.rp = rp;
    return p;
}

int restorerecqueues(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "restorerecqueues: bad lnr");
    landrec &l = land[lnr];
    const int fo = l.fortowner;
    if (fo < 0 || fo >= MAXNATIONS) return 0;
    for (int i = 0; l.nunitq > 0 && i < 10000; i++) rfuq(lnr, l.nunitq - 1);
    for (int i = 0; l.ncomq > 0 && i < 1000; i++) rfcq(lnr, l.ncomq - 1);
    releasebackhome(fo, lnr);
    const int nc = l.ncomq2 < 0 ? 0 : l.ncomq2 > COMQLEN ? COMQLEN : l.ncomq2;
    const int nu = l.nunitq2 < 0 ? 0 : l.nunitq2 > UNITQLEN ? UNITQLEN : l.nunitq2;
    for (int i = 0; i < nc; i++) {
        l.comq[i] = l.comq2[i];
        l.comqval[i] = l.comq2val[i];
        kingdom[fo].gold -= std::abs(l.comq2val[i]);
    }
    l.ncomq = static_cast<int16_t>(nc);
    for (int i = 0; i < nu; i++) {
        l.unitq[i] = l.unitq2[i];
        l.unitqval[i] = l.unitq2val[i];
        kingdom[fo].gold -= std::abs(l.unitq2val[i]);
        // A half-price entry holds its waiting rider or mount again, so
        // removing it later finds the claim to release.
        if (l.unitq2val[i] < 0) claimpartial(fo, lnr, l.unitq2[i]);
    }
    l.nunitq = static_cast<int16_t>(nu);
    // Progress goes back after the queues are filled, since the removals above reset it.
    for (int k = 0; k < 6; k++) l.recval[k] = l.recval2[k];
    if (kingdom[fo].gold >= 0) return 0;
    // Taken before the refunds hide it: 40 gold against entries worth 55 gives -15, so 15 is
    // returned and the gold climbs back to 40.
    const int short_ = -kingdom[fo].gold;
    for (int i = 0; l.nunitq > 0 && i < 10000; i++) rfuq(lnr, l.nunitq - 1);
    for (int i = 0; l.ncomq > 0 && i < 1000; i++) rfcq(lnr, l.ncomq - 1);
    for (int k = 0; k < 6; k++) l.recval[k] = 0;
    releasebackhome(fo, lnr);
    return short_;
}
