/*
 * Carries out the month's work of dominion on the shared land table. spreaddom places candles
 * through plopp for sacrifices, gods, prophets, temples and units, and also sets domnation and
 * domstr directly in places. dominionscales turns that pair into a target for each scale, drifts
 * the scales towards it, lets strong ones spill over and trims the result. dominionfx and featfx
 * change the population and hand the powers of nations and sites to dofeat. A domstr above 0 has
 * to come with a valid domnation, which dominionscales checks.
 */
#include "host/world/dominion.h"

#include <algorithm>
#include <cstdlib>

#include "host/check/bugtrap.h"
#include "host/phases/phases.h"
#include "host/provinces/provops.h"
#include "host/world/siteeffects.h"
#include "newgame/gangs.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/nations/teams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace {

// Nation and site keys the dominion reads.
constexpr nkey nk_inquisition = static_cast<nkey>(41);
constexpr int nk_goddomfirst = 281;  // 281..286 pull scales 0..5
constexpr nkey nk_coastturmoil = static_cast<nkey>(322);
constexpr nkey nk_landturmoil = static_cast<nkey>(323);
constexpr nkey nk_fortunrest = static_cast<nkey>(378);
constexpr nkey nk_domunit = static_cast<nkey>(654);
constexpr nkey nk_domunitfreq = static_cast<nkey>(656);
constexpr nkey nk_dyingdom = static_cast<nkey>(703);
constexpr nkey nk_sacrificedom = static_cast<nkey>(704);
constexpr nkey nk_claim = static_cast<nkey>(276);
// The odd keys between them, 101, 103 .. 115, raise a scale by the same steps: 105 raises it by 3.
constexpr int nk_scalelower = 100;   // 100, 102 .. 114 lower a scale by 1..8
// Unit keys.
constexpr ukey uk_spreaddom = ukey::spreaddom;
constexpr ukey uk_adeptsacr = static_cast<ukey>(216);
constexpr ukey uk_triplegod = static_cast<ukey>(622);

constexpr int BLOODPATH = 8;
constexpr int HOLYPATH = 9;
constexpr int MAXSACRIFICE = 15;
constexpr int ENCH_WORLDUNREST = 44;
constexpr int ENCH_FATAMORGANA = 53;
constexpr int ENCH_IMMACULATEFORT = 130;
constexpr int DOMATTRPAIRS = 150;
constexpr int DOMUNITKINDS = 100;
constexpr int SITEPAIRS = 16;

bool livingcom(int c)
{
    const int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0;
}

// The highest slot is itself in use, so loops run up to and including it; the cap keeps them
// inside the array.
int lastcomslot() { return std::min(highestcom, MAXCOMS - 1); }
int lastunitslot() { return std::min(highestunit, MAXUNITS - 1); }
int lastlandslot() { return std::min(highestland, MAXLAND - 1); }

// Strength and holder fall together: at 0 the province belongs to no faith and domnation goes back
// to -1.
void loseone(landrec &l)
{
    l.domstr--;
    if (l.domstr <= 0) {
        l.domstr = 0;
        l.domnation = -1;
    }
}

// Blood sacrifices of the month: each sacrificed slave is one candle from
// the altar's province.
void bloodsacrifices()
{
    for (int c = 0; c <= lastcomslot(); c++) {
        comrec &cr = com[c];
        if (cr.hostorder != ho_sacrifice || !livingcom(c)) continue;
        unitrec &u = unit[cr.unr];
        dbg("blood sacrifice '%s'\n", cr.name);
        const int p = u.owner;
        fatalif(p < 0 || p >= MAXNATIONS, "h_sd: bad p");
        // A nation without the sacrifice key cannot carry out the order; it is turned into defence
        // and no slaves are spent.
        if (nationdefattr(p, nk_sacrificedom) <= 0) {
            dbg("Invalid blood sacrifice, %d\n", c);
            cr.hostorder = ho_defend;
            continue;
        }
        const int adept = int(unitattr(cr.unr, uk_adeptsacr, 1)) + gm(c, HOLYPATH);
        // The slaves used are limited both by the priest's skill and by what he carries: skill 5
        // with 3 slaves gives 3 candles.
        const int n = std::min<int>(adept, cr.gems[BLOODPATH]);
        const int lnr = u.lnr;
        if (lnr > 0 && n > 0) {
            cr.gems[BLOODPATH] = uint8_t(cr.gems[BLOODPATH] - n);
            for (int i = 0; i < n; i++) plopp(p, lnr, PLOPP_OWNCHANCE);
        }
        // The laboratory sends the altar next month's slaves.
        if (cr.gems[BLOODPATH] == 0 && lnr > 0 && lnr < MAXLAND && land[lnr].lab > 0) {
            // Refilling happens only when he has run out, up to his skill, MAXSACRIFICE and the
            // treasury's stock. The inner max keeps the upper bound from falling below 0, since
            // std::clamp needs ordered bounds.
            const int take = std::clamp(std::min(adept, MAXSACRIFICE), 0,
                                        std::max(0, int(kingdom[p].gems[BLOODPATH])));
            kingdom[p].gems[BLOODPATH] -= take;
            cr.gems[BLOODPATH] = uint8_t(cr.gems[BLOODPATH] + take);
        }
        // The order stands for another month only while he holds slaves in a valid province with a
        // temple.
        if (cr.gems[BLOODPATH] <= 0 || lnr <= 0 || lnr >= MAXLAND || land[lnr].temple == 0)
            cr.hostorder = ho_defend;
    }
}

// The nation's first god in commander order that walks the map, -1 when
// none: a dead, dormant or imprisoned god spreads nothing.
int firstgod(int nat)
{
    for (int c = 0; c <= lastcomslot(); c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.owner != nat || !(r.flags2 & ufbit(uf2_god))) continue;
        if (r.hp <= 0) continue;
        return c;
    }
    return -1;
}

// The parts of a god made of several: how many there are, and how many
// stand alive in the province.
void godparts(int nat, int lnr, int *total, int *here)
{
    *total = *here = 0;
    for (int c = 0; c <= lastcomslot(); c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.owner != nat || !(r.flags2 & ufbit(uf2_god))) continue;
        (*total)++;
        // Dead parts count in the total but not here, so a god with one part dead can't have here
        // equal to total.
        if (r.hp > 0 && r.lnr == lnr) (*here)++;
    }
}

void inquisition(int nat)
{
    const int strength = nationdefattr(nat, nk_inquisition);
    if (strength <= 0) return;
    dbg("  inquisition preaching for player %d\n", nat);
    const int leader = teamleader(nat);
    bugcheck(leader < 0 || leader >= MAXNATIONS, "pl: bad tl for %d", nat);
    for (int l = 1; l <= lastlandslot(); l++) {
        landrec &r = land[l];
        if (r.fortowner != nat) continue;
        // Strength 1 with a temple makes k = 2: foreign faith loses a point with 60%, the own
        // faith gains one with 40% at a time, up to strength 2.
        const int k = strength + (r.temple > 0 ? 1 : 0);
        if (r.domstr > 0 && r.domnation != leader) {
            // Foreign faith drops by one point at most, and the own faith isn't raised in the same
            // month even when the last point falls.
            if (rndn(100) < 30 * k) loseone(r);
            continue;
        }
        // The preachers go on raising the faith until a month's sermon fails
        // or the province is as devout as they can make it.
        while (r.domstr < k && rndn(100) < 20 * k) {
            r.domstr++;
            r.domnation = int16_t(leader);
        }
    }
}

// Places the candles of the god, the capital and the prophet. In a team the leader's god and
// capital do the most, while the other members' gods add one weaker candle.
void nationspread(int nat)
{
    const kingdomrec &k = kingdom[nat];
    const bool leads = teamleader(nat) == nat;
    const bool dying = nationdefattr(nat, nk_dyingdom) > 0;
    const int god = firstgod(nat);
    if (god >= 0) {
        const int gu = com[god].unr;
        const int lnr = unit[gu].lnr;
        int parts = 0, here = 0;
        godparts(nat, lnr, &parts, &here);
        if (lnr < 1 || lnr >= MAXLAND) {
            // The province number is tested first because the later branches pass it on to plopp.
            dbg("god has bad lnr\n");
        } else if (unitattr(gu, uk_triplegod, 0) > 0 && here < parts) {
            // Such a god needs all his parts alive in the same province as the first living one.
            dbg("triplegod spreads no dominion\n");
        } else {
            plopp(nat, lnr, leads ? 100 : PLOPP_OWNCHANCE);
            // A leader's god of a single part places three candles in all; one of several parts,
            // or of a dying dominion, stays at the first.
            if (leads && !dying && parts <= 1) {
                plopp(nat, lnr, PLOPP_OWNCHANCE);
                plopp(nat, lnr, PLOPP_OWNCHANCE);
            }
        }
    }
    const int cap = k.capital;
    // A capital taken by another owner gives nothing.
    if (cap > 0 && cap < MAXLAND && land[cap].owner == nat && !dying && leads)
        plopp(nat, cap, PLOPP_OWNCHANCE);
    const int pr = k.prophet;
    if (pr >= 0 && pr < MAXCOMS && livingcom(pr) && !dying) {
        const int lnr = unit[com[pr].unr].lnr;
        if (lnr > 0) plopp(nat, lnr, PLOPP_OWNCHANCE);
    }
    // Runs for dying dominions and for nations without a walking god too, since it depends only on
    // its own key.
    inquisition(nat);
}

bool playing(int nat) { return nat >= 0 && nat < MAXNATIONS && kingdom[nat].controller > 0; }

// The pull of the ruling nation on each scale, gathered once a month: its
// definition with the sites its forts hold.
struct scalepull {
    // Tells whose pull is stored; -1 means not gathered yet this month.
    int nat = -1;
    int pull[NSCALES] = {};
    int land = 0, coast = 0;
};

}  // namespace

// The order of the steps matters at the end: the protection of the young capitals comes last, so
// that it overrides whatever the candles did there.
void spreaddom()
{
    dbg2("host: spreaddom\n");
    bloodsacrifices();
    for (int nat = 5; nat < MAXNATIONS; nat++)
        if (kingdom[nat].controller == 1 || kingdom[nat].controller == 2) nationspread(nat);
    for (int l = 1; l <= lastlandslot(); l++) {
        const int fo = land[l].fortowner;
        if (land[l].temple == 0 || fo < 0 || fo >= MAXNATIONS || !playing(fo)) continue;
        // A dying dominion gets nothing from its temples, just as nationspread denies it the
        // capital and the prophet.
        if (nationdefattr(fo, nk_dyingdom) > 0) continue;
        plopp(fo, l, PLOPP_OWNCHANCE);
    }
    for (int u = 0; u <= lastunitslot(); u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr <= 0 || r.owner >= MAXNATIONS) continue;
        // Tested after the dead and those off the map are skipped, so only a living unit in a
        // province without an owner stops the program.
        fatalif(r.owner < 0, "fx_domi.: bad p");
        if (kingdom[r.owner].god < 0) continue;
        const int n = int(unitattr(u, uk_spreaddom, 1));
        for (int i = 0; i < n; i++) plopp(r.owner, r.lnr, PLOPP_OWNCHANCE);
    }
    // The young nations' capitals stay theirs while the first dominion grows.
    if (turn <= 3) {
        for (int nat = 0; nat < MAXNATIONS; nat++) {
            const int cap = kingdom[nat].capital;
            if (kingdom[nat].controller <= 0 || cap <= 0 || cap >= MAXLAND) continue;
            landrec &r = land[cap];
            // The holder is replaced but the strength is kept: a rival's dominion of 4 in the
            // capital becomes a 4 of the nation's own team leader.
            r.domnation = int16_t(teamleader(nat));
            r.domstr = int8_t(std::max<int>(r.domstr, 1));
        }
    }
}

// The chance in twentieths that a scale moves one step. Dominion 5 with e = 1, from 0 towards 3,
// gives 5 + 1 + 6 = 12 in 20; without dominion e is 3, so a scale of 2 falls back towards 0 with 3
// + 4 = 7 in 20.
int scaledriftchance(int s, int e, int current, int target)
{
    return s + e + 2 * std::abs(current - target);
}

// Works in three passes over the provinces: drift and site pushes, spilling to neighbours, then
// trimming. Until the last pass scales may lie beyond 5 and unrest outside 0 to 500.
void dominionscales()
{
    dbg2("host: scales\n");
    const int fata = findench(ENCH_FATAMORGANA, -1, -1);
    const int worldunrest = findench(ENCH_WORLDUNREST, -1, -1);
    static scalepull pulls[MAXNATIONS];
    // The table is static and outlives the call, so last month's pulls have to be marked stale.
    for (scalepull &p : pulls) p.nat = -1;
    for (int l = 1; l <= lastlandslot(); l++) {
        landrec &r = land[l];
        for (int j = 0; j < NSCALES; j++) {
            int t = 0, e = 3;
            const int s = std::max<int>(r.domstr, 0);
            if (s > 0) {
                const int dn = r.domnation;
                bugcheck(dn < 0 || dn >= MAXNATIONS, "host_scales: bad p %d %d", l, dn);
                scalepull &p = pulls[dn];
                // The first province under a nation's dominion gathers its pull; later ones reuse
                // it, which saves the attribute sums for each province and scale.
                if (p.nat != dn) {
                    p.nat = dn;
                    for (int i = 0; i < NSCALES; i++)
                        p.pull[i] = dominion[dn].scale[i] +
                                    nationdefattrsum(dn, static_cast<nkey>(nk_goddomfirst + i), 1, 0);
                    p.land = nationdefattr(dn, nk_landturmoil);
                    p.coast = nationdefattr(dn, nk_coastturmoil);
                }
                t = p.pull[j];
                if (j == sc_turmoil) {
                    // The two additions are independent, so a land province on the coast takes
                    // both.
                    if (!issea(l)) t += p.land;
                    if (iscoastal(l)) t += p.coast;
                }
                e = 1;
            }
            int cur = r.scale[j];
            if (rndn(20) < scaledriftchance(s, e, cur, t) && cur != t) cur += cur < t ? 1 : -1;
            // The sites of the province push on their own.
            int push = 0, tries = 0;
            // Each key found adds to the push and to the number of tries, one for a step of 1 and
            // two for larger steps. Opposite keys can cancel the push to 0, and then the tries
            // change nothing.
            for (int k = 0; k < 8; k++) {
                if (fndf(l, static_cast<nkey>(nk_scalelower + 2 * k), j, 1)) {
                    push -= k + 1;
                    tries += k >= 1 ? 2 : 1;
                }
                if (fndf(l, static_cast<nkey>(nk_scalelower + 2 * k + 1), j, 1)) {
                    push += k + 1;
                    tries += k >= 1 ? 2 : 1;
                }
            }
            for (int i = 0; i < tries; i++) {
                // The goal lies beyond the dominion's target by the push. With target 1 and one
                // site raising by 2, the goal is 3 with two tries; from 0 the first succeeds with
                // 3 + 5 = 8 in 20.
                const int goal = t + push;
                int m = std::abs(cur - goal);
                if (push > 0 && cur < goal) {
                    // Extreme scales are harder to push: from 3 the chance is one twentieth lower
                    // and from 4 two, so from 4 to a goal of 5 it is 1 - 2 + 5 = 4 in 20.
                    if (cur >= 3) m--;
                    if (cur >= 4) m--;
                    if (rndn(20) < m + 5) cur++;
                } else if (push < 0 && cur > goal) {
                    if (cur <= -3) m--;
                    if (cur <= -4) m--;
                    if (rndn(20) < m + 5) cur--;
                }
            }
            r.scale[j] = int8_t(std::clamp(cur, -127, 127));
        }
        const int owner = r.owner;
        // Summed as an int and allowed below 0 for now; the last pass brings it back to 0.
        int unrest = r.unrest;
        if (owner >= 0 && findench(ENCH_IMMACULATEFORT, l, owner) >= 0) unrest -= 5;
        if (fata >= 0 && sameteam(ench[fata].castnation, owner)) unrest -= 10;
        if (worldunrest >= 0 && rndn(100) < 50) unrest += drn(4);
        r.unrest = int16_t(std::clamp(unrest, -32768, 32767));
    }
    // Strong scales spill into their milder neighbours, read as the month
    // has left them.
    clearallscales();
    for (int l = 1; l <= lastlandslot(); l++) {
        for (int j = 0; j < NSCALES; j++) {
            // Read from the live table, so a province lifted to 4 earlier in this pass can spill
            // on when its turn comes.
            const int v = land[l].scale[j];
            if (std::abs(v) < 4) continue;
            for (int n = 0; n < MAXNBR; n++) {
                const int nb = landmap[l].nbr[n];
                // The neighbour list ends at the first entry that is not positive.
                if (nb <= 0) break;
                if (nb >= MAXLAND) continue;
                const int w = getscale(nb, j);
                // A neighbour just as strong in the opposite direction is left alone.
                if (std::abs(w) >= std::abs(v)) continue;
                if (v > 0 ? w >= v - 1 : w <= v + 1) continue;
                // A gap of at least 2 is needed to get here. From a scale of 4, a neighbour at 3
                // stays, one at 2 rises with 10% and one at 1 with 50%.
                const int chance = std::abs(v - w) > 2 ? 50 : 10;
                if (rndn(100) < chance) land[nb].scale[j] = int8_t(land[nb].scale[j] + (v > 0 ? 1 : -1));
            }
        }
    }
    for (int l = 1; l <= lastlandslot(); l++) {
        landrec &r = land[l];
        for (int j = 0; j < NSCALES; j++) {
            // Values past 50 in either direction stop the program as a sign of runaway sums;
            // smaller excess is normal here and is trimmed to 5.
            fatalif(r.scale[j] < -50 || r.scale[j] > 50, "scale bounds check");
            r.scale[j] = int8_t(std::clamp<int>(r.scale[j], -5, 5));
        }
        r.unrest = int16_t(std::clamp<int>(r.unrest, 0, 500));
    }
    clearallscales();
}

void dominionfx()
{
    dbg2("host: dominionfx\n");
    bugtrap(debuglevel, "dominionfx1");
    for (int l = 1; l <= lastlandslot(); l++) {
        landrec &r = land[l];
        r.population = int16_t(std::max<int>(r.population, 0));
        // A fifth vanishes each month, rounded so that small numbers die out: 4 become 3, and 1
        // becomes 0.
        corpses(l) = int16_t(std::max(0, corpses(l) * 4 / 5));
        corpses2(l) = int16_t(std::max(0, corpses2(l) * 4 / 5));
        const int g = landpopgrowth(l);
        long pop = r.population;
        // Growth is in ten-thousandths, and the random addend rounds the fraction by chance: 30 on
        // a population of 500 gives 1.5, so 1 or 2 equally often. An empty province stays empty.
        if (g > 0) pop += (long(g) * pop + rndn(10000)) / 10000;
        else if (g < 0) pop -= (long(-g) * pop + rndn(10000)) / 10000;
        r.population = int16_t(std::clamp<long>(pop, 0, 30000));
        const int dn = r.domnation;
        if (dn >= 0 && dn < MAXNATIONS && r.domstr > 0 && ishumanorai(dn)) {
            const nationrec &nr = nation[dn];
            // The list ends at the first key 0 or at DOMATTRPAIRS.
            for (int i = 0; i < DOMATTRPAIRS && nr.attrkey[i] != 0; i++)
                dofeat(dn, l, nr.attrkey[i], int(nr.attrval[i]));
        }
        const int fo = land[l].fortowner;
        if (land[l].fortnr > 0 && fo >= 0 && fo < MAXNATIONS) {
            const int fu = nationdefattr(fo, nk_fortunrest);
            if (fu > 0) land[l].unrest = int16_t(std::min(500, land[l].unrest + drn(fu)));
        }
        // A team's dominion stands under its leader's number; it bears the
        // creatures of any member holding the fort.
        if (fo >= 0 && fo < MAXNATIONS && fd(fo, l) > 0) {
            for (int i = 0; i < DOMUNITKINDS; i++) {
                // The creature and its frequency are matched by position: the i-th kind uses the
                // i-th frequency, or 10 when there is none.
                const int type = nationdefattrnth(fo, nk_domunit, 0, i);
                if (type == 0) break;
                int f = nationdefattrnth(fo, nk_domunitfreq, 10, i) * land[l].domstr;
                // Each full 100 is one sure creature and the rest a chance: frequency 50 at
                // dominion 5 gives 250, so two for certain and a third with 50%.
                while (rndn(100) < f) {
                    popgang(type, -1, 1, fo, l);
                    f -= 100;
                }
            }
        }
    }
    bugtrap(debuglevel, "dominionfx2");
    regainriders();
}

void featfx()
{
    dbg2("host: featfx (highestland %d)\n", highestland);
    for (int l = 1; l <= lastlandslot(); l++) {
        for (int s = 0; s < LANDSITES; s++) {
            const int snr = land[l].sites[s];
            // An empty slot is passed over, not taken as the end, so later slots still count.
            if (snr <= 0 || snr >= MAXSITES) continue;
            for (int i = 0; i < SITEPAIRS; i++) {
                const int key = int(site[snr].attr[i][0]);
                if (key == 0) break;
                // In an unclaimed province this ends the site's list, so powers placed after the
                // claim key are withheld while those before it still work. The order of the pairs
                // therefore matters.
                if (key == keynr(nk_claim) && land[l].claimed < 1) break;
                dofeat(land[l].fortowner, l, key, int(site[snr].attr[i][1]));
            }
        }
    }
}
