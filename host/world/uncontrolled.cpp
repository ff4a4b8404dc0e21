// Commanders out of their nation's control, and the small shared steps of
// the host's commanders: research, healing, heroes, conquest knowledge and
// the hall of fame.
#include "host/world/uncontrolled.h"

#include "host/phases/phases.h"

#include <utility>

#include "units/commander.h"
#include "world/units/unitlists.h"
#include "units/afflictions.h"
#include "units/heroes.h"
#include "units/unitfx.h"
#include "magic/spells/magicpaths.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/affliction.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"
#include "world/armies/squad.h"
#include "world/units/batroster.h"

namespace {

constexpr nkey N(int k) { return static_cast<nkey>(k); }
constexpr ukey K(int k) { return static_cast<ukey>(k); }

constexpr nkey nk_nohersy = N(167);  // the nation's own madmen keep their faith
constexpr nkey sk_claim = N(276);
constexpr ukey uk_countdown = K(1086);
constexpr int NATION_DREAMERS = 127;
constexpr int NATION_DEEP = 89;
constexpr int ENTERSLOTS = 4;
constexpr int PATH_HOLY = 9;
constexpr int PATH_DEATH = 5;
constexpr int HEROTRIES = 150;

bool chance(int pct) { return rndn(100) < pct; }

// Both arguments are written each time, so none of the old order's arguments is left for the new
// one to read.
void setorder(int cnr, int code, int a0 = 0, int a1 = 0)
{
    comrec &c = com[cnr];
    c.hostorder = static_cast<uint8_t>(code);
    c.orderarg[0] = a0;
    c.orderarg[1] = a1;
}

// The commander's unit and nation when his order may be changed; -1 when
// he has no unit or his order cannot be reset.
int resetunit(int cnr)
{
    // A bad commander number is fatal, while a commander without a unit is an ordinary case. Past
    // this call the old order is gone, so a caller that then sets nothing leaves him with the
    // reset order.
    fatalif(cnr < 0 || cnr >= MAXCOMS, "uncontrolled: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    if (!rho(cnr)) return -1;
    return u;
}

bool throneat(int lnr)
{
    if (lnr < 1 || lnr >= MAXLAND) return false;
    for (int s : land[lnr].sites)
        if (s > 0 && siteattr(s, sk_claim) > 0) return true;
    return false;
}

// The range check comes first, so code after a true answer may index land with the same number.
bool labat(int lnr) { return lnr > 0 && lnr < MAXLAND && land[lnr].lab > 0; }

int randprovince() { return 1 + rndn(highestland); }

// Enter Site on the first of the slots 0..3 whose roll comes up and which
// he may enter; 1 when given.
bool entersite(int cnr, int pct, bool allowed)
{
    // The slots are rolled one after the other: at 25 percent with all four open, one comes up in
    // about 68 of 100 cases. The random province is the second argument, which a scrying site
    // takes as its target.
    for (int s = 0; s < ENTERSLOTS; s++) {
        if (chance(pct) && ces(cnr, s) == 1 && allowed) {
            setorder(cnr, ho_entersite, s, randprovince());
            return true;
        }
    }
    return false;
}

}  // namespace

// A chain of rolls in which the first hit sets the order and ends the call. Each percentage
// applies only to those who passed all the earlier steps, so moving a step changes the odds of
// everything after it.
void insaneorder(int cnr)
{
    const int u = resetunit(cnr);
    if (u < 0) return;
    const int n = unit[u].owner, p = unit[u].lnr;
    const bool inmap = p >= 0 && p < MAXLAND;
    // Off the map both owners are -1, and land is not read.
    const int o = inmap ? land[p].owner : -1, f = inmap ? land[p].fortowner : -1;
    // Besieged means friends hold the fort but not the land; besieging means they hold the land
    // around a fort that is not theirs. Besiegers are kept from the orders that need a free
    // province.
    const bool besieged = sameteam(f, n) && !sameteam(o, n);
    const bool besieging = sameteam(o, n) && inmap && land[p].fortnr > 0 && !sameteam(f, n);
    // Hidden in foreign land he draws from a short list of his own: 5 percent defend, just under 5
    // assassinate, about 32 preach. In the remaining 59 of 100 cases the reset order stands.
    if (!sameteam(o, n) && !sameteam(f, n) && getstealth(u) > 0) {
        if (chance(5))
            setorder(cnr, ho_defend);
        else if (chance(5))
            setorder(cnr, ho_assassinate);
        else if (chance(35))
            setorder(cnr, ho_preach2);
        return;
    }
    if (chance(50) && nationdefattr(n, nk_nohersy) == 0) {
        setorder(cnr, ho_cultrite, rndn(9));
        return;
    }
    if (chance(25) && gm(cnr, PATH_HOLY) >= 3 && throneat(p) && !besieging) {
        setorder(cnr, ho_claimthrone);
        return;
    }
    if (chance(25) && p > 0 && labat(p) && !besieging) {
        setorder(cnr, ho_research);
        return;
    }
    if (entersite(cnr, 25, !besieging)) return;
    if (chance(25)) {
        setorder(cnr, ho_preach);
        return;
    }
    if (chance(20)) {
        int god = n;
        // With both special nations in play the call goes to the Dreamers in half the cases and to
        // the Deep and his own nation in a quarter each. A nation out of play leaves its share to
        // the others.
        if (chance(50) && kingdom[NATION_DREAMERS].controller > 0)
            god = NATION_DREAMERS;
        else if (rndn(100) > 49 || kingdom[NATION_DEEP].controller <= 0)
            god = n;
        else
            god = NATION_DEEP;
        setorder(cnr, ho_callgod, god);
        return;
    }
    if (chance(25) && !besieging) {
        setorder(cnr, ho_search);
        return;
    }
    if (chance(20) && maysneak(cnr) > 0) {
        setorder(cnr, ho_hide);
        return;
    }
    const bool sea = inmap && (landmap[p].terrain & tmask(tb_sea));
    // The usual end of the chain: he keeps the reset order but for a small chance to proclaim
    // himself prophet. A blood hunt is left for 1 in 20 of those on land with no siege about.
    if (chance(95) || sea || besieged || besieging) {
        const int pct = kingdom[n].prophet >= 0 ? 8 : 10;
        if (rndn(100) < pct && !isgod(u) && !(getunitflags(u) & ufbit(uf1_prophet)) &&
            nationdefattr(n, nk_nohersy) > 0)
            setorder(cnr, ho_prophet);
        return;
    }
    setorder(cnr, ho_bloodhunt);
}

// The same kind of chain as insaneorder, but with no regard to sieges or stealth. Research alone
// asks for his own nation's fort; if no roll hits, the reset order stands.
void tartarianorder(int cnr)
{
    const int u = resetunit(cnr);
    if (u < 0) return;
    const int n = unit[u].owner, p = unit[u].lnr;
    if (chance(30)) {
        setorder(cnr, ho_deathrite, 9 + rndn(9));
        return;
    }
    if (chance(30)) {
        setorder(cnr, ho_pillage);
        return;
    }
    if (chance(20) && labat(p) && land[p].fortowner == n) {
        setorder(cnr, ho_research);
        return;
    }
    if (chance(20)) {
        setorder(cnr, ho_reanimgravelings);
        return;
    }
    if (chance(20)) {
        setorder(cnr, ho_search);
        return;
    }
    if (entersite(cnr, 20, true)) return;
    if (chance(20)) {
        setorder(cnr, ho_demolishtemple);
        return;
    }
    if (chance(20)) {
        setorder(cnr, ho_preach);
        return;
    }
    if (chance(20)) setorder(cnr, ho_callgod, n);
}

int researchorder(int cnr)
{
    // Unlike the random orders this does not go through rho: it writes over whatever order is
    // there, and on an answer of 0 leaves it untouched.
    fatalif(cnr < 0 || cnr >= MAXCOMS, "researchorder: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int p = unit[u].lnr;
    if (comresearch(cnr, 0) <= 0 || !labat(p) || land[p].fortowner != unit[u].owner) return 0;
    setorder(cnr, ho_research);
    return 1;
}

int comheal(int healer, int nation, int lnr, int kind, int limit)
{
    fatalif(healer < 0 || healer >= MAXUNITS, "comheal: bad unr");
    const int cnr = unit[healer].cnr;
    int treated = 0;
    makeunitlist(nation, lnr, 0, 0);
    // nextunit takes no argument, so the walk rests on the list makeunitlist has just set up. The
    // limit is tested before each unit, and a limit of 0 treats no one.
    for (int u = nextunit(); u >= 0 && treated < limit; u = nextunit()) {
        const uint64_t mf = monster[unit[u].mnr].flags;
        // The living are those neither undead, inanimate nor spirits; the undead kind leaves out
        // spirits as well. Both add up what healafflictions answers.
        if (kind == HEAL_LIVING) {
            if (!(mf & (mf_undead | mf_inanimate | mf_spiritform))) treated += healafflictions(u);
        } else if (kind == HEAL_UNDEAD) {
            if ((mf & mf_undead) && !(mf & mf_spiritform)) treated += healafflictions(u);
        } else if (unit[u].affl & afflmask(af_diseased)) {
            unit[u].affl &= ~afflmask(af_diseased);
            treated++;
            // The gem goes to the healer's own commander slot, so a healer who is no commander
            // cures without gaining any.
            if (kind == HEAL_DISEASEGEMS && cnr >= 0) addcomgems(cnr, PATH_DEATH, 1, 0);
        }
    }
    return treated;
}

int randhero(int nation, int multi)
{
    for (int i = 0; i < HEROTRIES; i++) {
        // Multi-heroes are drawn from keys 149 to 155, single ones from 139 to 148. A type that
        // stands under two keys comes up twice as often, and the limit on draws ends the search
        // for a nation without heroes.
        const int key = multi ? 149 + rndn(7) : 139 + rndn(10);
        const int v = nationdefattr(nation, N(key));
        if (v != 0 && v != -1) return v;
    }
    return -1;
}

int conquestsites(int nation, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 0 || lnr >= MAXLAND) return 0;
    landrec &l = land[lnr];
    int known = 0;
    for (int slot = 0; slot < LANDSITES; slot++) {
        const int s = l.sites[slot];
        if (s <= 0 || s >= MAXSITES || l.siteknown[nation][slot]) continue;
        // Level 0 sites spread by themselves. For others one knowing nation is enough, and the
        // search for it stops at the first.
        bool spread = site[s].level == 0;
        for (int n = 0; n < MAXNATIONS && !spread; n++)
            if (n != nation && l.siteknown[n][slot]) spread = true;
        if (!spread) continue;
        l.siteknown[nation][slot] = 1;
        known++;
    }
    return known;
}

void expirestates()
{
    dbg2("host: expirestates\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        // Only a positive count is lowered, so an effect that has run out stays as it is.
        if (getunitfx(u, uk_countdown) > 0) lowerfx(u, uk_countdown, 1);
    }
}

void hoforder()
{
    // The scores are read once and swapped along with the list, so the two arrays must stay in
    // step.
    int fame[HOFLEN];
    // hofscore counts -1 for those who can never be famous.
    for (int i = 0; i < HOFLEN; i++) fame[i] = hofscore(hoflist[i]);
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = HOFLEN - 1; i > 0; i--) {
            // Equal scores are not swapped. This keeps their order and lets the loop come to an
            // end.
            if (fame[i] <= fame[i - 1]) continue;
            std::swap(fame[i], fame[i - 1]);
            std::swap(hoflist[i], hoflist[i - 1]);
            swapped = true;
        }
    }
}

int squadforunit(int unr, int cnr)
{
    // Negative numbers are let through with 0, so the answer of a failed creation can be passed on
    // directly; numbers past the tables are fatal.
    if (unr < 0 || cnr < 0) return 0;
    fatalif(unr >= MAXUNITS || cnr >= MAXCOMS, "squadforunit: bad nr");
    comrec &c = com[cnr];
    int sq = c.squad[0];
    if (sq < 0) {
        sq = newsquadnr(unit[unr].owner);
        if (sq < 0) return 0;
        c.squad[0] = sq;
        comsquadschanged();
    }
    // The squad has to be set on the unit before rostersquad enters it there.
    unit[unr].squad = sq;
    rostersquad(unr);
    return 1;
}

int randhybrid() { return 967 + rndn(4); }
