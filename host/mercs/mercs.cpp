/*
 * Runs the mercenary market of a host step. hostm drives it: contracts count down, bands whose
 * term is over go to auction, leftover bids are refunded, idle bands recruit, and a new band may
 * come through pickmerctempl and popmercs. A slot in merc is free when its boss is negative, and a
 * band's men are found through the boss's first squad, so that link must stand as long as the men
 * are needed. A bid is either spent by the winner or added back to the nation's gold.
 */
#include "host/mercs/mercs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "units/commander.h"
#include "units/create.h"
#include "units/remove.h"
#include "world/tables/merctempl.h"
#include "newgame/gangs.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"
#include "world/units/batroster.h"

namespace {

constexpr nkey nk_mercprice = static_cast<nkey>(271);
constexpr int PAIRS = 7;

bool bandok(int b) { return b >= 0 && b < MAXMERC; }
bool natok(int n) { return n >= 0 && n < MAXNATIONS; }

int bossunit(int b)
{
    const int c = merc[b].boss;
    if (c < 0 || c >= MAXCOMS) return -1;
    return com[c].unr;
}

// The units of the boss's first squad that are alive.
template <typename F> void eachman(int b, F f)
{
    const int c = merc[b].boss;
    if (c < 0 || c >= MAXCOMS) return;
    const int key = com[c].squad[0];
    if (key < 0) return;
    // A unit with a commander number of its own is passed over, so callers must handle the boss
    // apart.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].squad == key && unit[u].cnr < 0) f(u);
}

void moveband(int b, int nation, int lnr)
{
    // The boss needs a valid unit number here; hostm checks that before it calls auction.
    const int bu = bossunit(b);
    eachman(b, [&](int u) {
        unit[u].owner = int16_t(nation);
        unit[u].lnr = int16_t(lnr);
        unitplaced(u);
    });
    unit[bu].owner = int16_t(nation);
    sidechanged();
    unit[bu].lnr = int16_t(lnr);
    unitplaced(bu);
}

void refundall(int b)
{
    for (int n = 0; n < MAXNATIONS; n++) {
        if (mercbid(n, b) > 0) kingdom[n].gold += mercbid(n, b);
        mercbid(n, b) = 0;
        mercdest(n, b) = -1;
    }
}

}  // namespace

short &mercemployerf(int b) { fatalif(!bandok(b), "merc: bad band"); return merc[b].mterm[0]; }
short &mercprice_f(int b) { fatalif(!bandok(b), "merc: bad band"); return merc[b].mterm[1]; }
short &mercmonths(int b) { fatalif(!bandok(b), "merc: bad band"); return merc[b].mterm2[0]; }
short &mercminmen(int b) { fatalif(!bandok(b), "merc: bad band"); return merc[b].mterm2[1]; }
short &mercunittype(int b) { fatalif(!bandok(b), "merc: bad band"); return merc[b].mval2[0]; }
short &mercwanted(int b) { fatalif(!bandok(b), "merc: bad band"); return merc[b].mval2[1]; }
short &mercrate(int b) { fatalif(!bandok(b), "merc: bad band"); return merc[b].mval2[2]; }

short &mercbid(int n, int b)
{
    fatalif(!natok(n) || !bandok(b), "mercbid: bad nation");
    // mercval holds MAXMERC bids followed by MAXMERC destinations: band 3 has its bid at 3 and its
    // destination at MAXMERC + 3.
    return kingdom[std::clamp(n, 0, MAXNATIONS - 1)].mercval[std::clamp(b, 0, MAXMERC - 1)];
}

short &mercdest(int n, int b)
{
    fatalif(!natok(n) || !bandok(b), "mercdest: bad nation");
    return kingdom[std::clamp(n, 0, MAXNATIONS - 1)].mercval[MAXMERC + std::clamp(b, 0, MAXMERC - 1)];
}

int mercpercent(int n, int b)
{
    if (!natok(n) || !bandok(b)) return 100;
    // A pair of nation and percent in the band's record overrides the nation's general percent.
    // The percent must be above 0, because the zero pairs of a cleared record would otherwise
    // match nation 0.
    for (int p = 0; p < PAIRS; p++)
        if (merc[b].mval[2 * p] == n && merc[b].mval[2 * p + 1] > 0)
            return std::max(10, int(merc[b].mval[2 * p + 1]));
    // The floor of 10 keeps auction from dividing by 0: an attribute of -95 would give 5 and
    // becomes 10.
    return std::max(10, 100 + nationdefattr(n, nk_mercprice));
}

int mercprice(int n, int b)
{
    if (!bandok(b)) return 0;
    const int price = mercprice_f(b);
    if (!natok(n)) return price;
    // With a price of 200 and a percent of 80 this is 160, and the current employer pays 80.
    const int p = price * mercpercent(n, b) / 100;
    return mercemployerf(b) == n ? p / 2 : p;
}

int mercmen(int b)
{
    int n = 0;
    eachman(b, [&](int) { n++; });
    return n;
}

// The units are left alone, so a caller that wants the men gone must remove them first.
void dissolvemerc(int b)
{
    if (!bandok(b)) return;
    refundall(b);
    merc[b].boss = -1;
}

int mercbossdeath()
{
    int ended = 0;
    for (int b = 0; b < MAXMERC; b++) {
        const int c = merc[b].boss;
        if (c < 0) continue;
        const int u = c < MAXCOMS ? com[c].unr : -1;
        if (u >= 0 && u < MAXUNITS && unit[u].hp > 0) continue;
        dbg("  merc boss dead for %s (cnr %d, unr %d, %s)\n", merc[b].bandname, c, u,
            c < MAXCOMS ? com[c].name : "?");
        const int key = c < MAXCOMS ? com[c].squad[0] : -1;
        for (int v = 0; v <= highestunit && v < MAXUNITS; v++) {
            unitrec &r = unit[v];
            if (r.hp <= 0 || r.cnr >= 0 || r.master >= 0 || r.homelnr != MERCMARK) continue;
            // Men of another squad are spared, while marked men in no squad go as well.
            if (r.squad >= 0 && r.squad != key) continue;
            dbg("Merc %s was killed due to dead boss\n", monster[r.mnr].name);
            purge(v);
        }
        dissolvemerc(b);
        ended++;
    }
    return ended;
}

int popmercs(int t)
{
    int b = -1;
    for (int i = 0; i < MAXMERC && b < 0; i++)
        if (merc[i].boss < 0) b = i;
    if (b < 0) {
        dbg("Can't create new mercs\n");
        return -1;
    }
    const merctemplrec &m = merctempl[t];
    if (m.com < 0) fatal("popmercs: bad commnr");
    const int c = popgang(m.unit, m.com, m.nrunits, MERCNATION, MERCPROVINCE);
    if (c < 0) {
        dbg("popmercs: popgang failed\n");
        return -1;
    }
    const int bu = com[c].unr;
    mercrec &r = merc[b];
    // Zeroing leaves boss at 0, a valid commander number, so the real boss must be written before
    // eachman looks for the men.
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.bandname, sizeof r.bandname, "%s", m.name);
    r.boss = c;
    std::snprintf(com[c].name, sizeof com[c].name, "%s", m.bossname);
    unit[bu].homelnr = MERCMARK;
    // The boss gets twice the template's experience, capped at 9999: 300 gives 600, while 6000
    // gives 9999 instead of 12000.
    unit[bu].xp = int16_t(std::min(9999, 2 * m.xp));
    eachman(b, [&](int u) {
        unit[u].homelnr = MERCMARK;
        unit[u].xp = int16_t(std::min(9999, int(m.xp)));
    });
    mercemployerf(b) = -1;
    mercprice_f(b) = int16_t(m.minpay);
    mercmonths(b) = 0;
    mercminmen(b) = int16_t(m.minmen);
    mercunittype(b) = int16_t(m.unit);
    mercwanted(b) = int16_t(m.nrunits);
    mercrate(b) = m.recrate;
    for (int p = 0; p < 2 * PAIRS; p++) r.mval[p] = 0;
    dbg("Creating new mercs %s cnr %d comtype %s unittype %s\n", r.bandname, c,
        monster[m.com].name, m.unit > 0 ? monster[m.unit].name : "-");
    randcomboost(c, m.randequip);
    return b;
}

int pickmerctempl(int era, int level)
{
    const int last = countmerctempls() - 1;
    if (last < 0) return -1;
    for (int i = 0; i < 100; i++) {
        const int t = rndn(last + 1);
        const merctemplrec &m = merctempl[t];
        if (m.level != level || merctaken[t]) continue;
        // Eras 1, 2 and 3 need bits 1, 2 and 4 in eramask; for another era the bit is 0 and the
        // mask is not checked.
        const int bit = era == 1 ? 1 : era == 2 ? 2 : era == 3 ? 4 : 0;
        if (bit && !(m.eramask & bit)) continue;
        // Marked before the band is made, so the template counts as used even when popmercs gives
        // -1.
        merctaken[t] = 1;
        return popmercs(t);
    }
    return -1;
}

namespace {

// The end of a contract: the bids are weighed and the band hired or idle.
void auction(int b)
{
    const int employer = mercemployerf(b);
    int best = -1, bestval = -1;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0 || mercbid(n, b) <= 0) continue;
        // Bids are scaled so that they compare at the band's full price: 80 from a nation at 80
        // percent weighs 100, and the same bid from the current employer weighs 200.
        int v = mercbid(n, b);
        if (n == employer) v *= 2;
        const int pct = mercpercent(n, b);
        if (pct != 100) v = v * 100 / pct;
        const int dest = mercdest(n, b);
        // A destination must be a province the bidder owns. Without one only the employer may bid,
        // since the band can stay where it is; other bids become -1 and cannot win.
        if (dest >= 0 ? !(dest < MAXLAND && land[dest].owner == n) : n != employer) v = -1;
        // On a tie the later nation takes the lead with a 40 percent chance; v >= 0 stops a
        // refused bid from tying with the starting value.
        if (v > bestval || (v == bestval && v >= 0 && rndn(100) < 40)) {
            best = n;
            bestval = v;
        }
    }
    const int price = mercprice_f(b);
    const int d = drn(6);
    const int c = merc[b].boss;
    // The roll lets a bid fall a little short: at a price of 100, a roll of 1 asks for 100 and a
    // roll of 6 asks for 95.
    if (best >= 0 && bestval >= price - d + 1) {
        // The winning bid is cleared without going back to gold, so it is spent and the refund in
        // hostm passes it by.
        mercbid(best, b) = 0;
        const int dest = mercdest(best, b) >= 0 ? mercdest(best, b) : unit[com[c].unr].lnr;
        mercdest(best, b) = -1;
        mercmonths(b) = MERCTERM;
        // When the employer wins again the band keeps its place and orders, and just the term
        // starts anew.
        if (best != employer) {
            if (natok(employer))
                t2msg(newmsg(-1, employer, 0, 0), "%s have left us and joined %s.",
                      merc[b].bandname, nationname(best, 0));
            moveband(b, best, dest);
            comrec &k = com[c];
            k.comorder = 0;
            k.comtarget = 0;
            for (int s = 0; s < COMSQUADS; s++) k.squadval[s] = -1;
            k.hostorder = 0;
            mercemployerf(b) = int16_t(best);
            t2msg(newmsg(-1, best, 1, dest),
                  "%s have been bought and will fight for our cause this and two more months.",
                  merc[b].bandname);
        }
        return;
    }
    const bool retire = mercmen(b) < mercminmen(b);
    if (natok(employer))
        t2msg(newmsg(-1, employer, 0, 0),
              retire ? "%s have left us and will now retire from the mercenary business."
                     : "%s have left us and are seeking employment in other nations.",
              merc[b].bandname);
    mercemployerf(b) = -1;
    mercmonths(b) = 0;
    com[c].hostorder = 0;
    // An unsold band gets cheaper by a tenth, rounded down: 100 becomes 90 and 95 becomes 86.
    mercprice_f(b) = int16_t(price - price / 10);
    moveband(b, MERCNATION, MERCPROVINCE);
    if (retire) {
        // The men go before the boss and the slot, because eachman finds them through the boss's
        // squad.
        eachman(b, [](int u) { removegroup(u); });
        removegroup(com[c].unr);
        dissolvemerc(b);
    }
}

void fillband(int b)
{
    const int c = merc[b].boss;
    const int bu = com[c].unr;
    if (unit[bu].owner != MERCNATION || mercunittype(b) <= 0) return;
    const int men = mercmen(b);
    dbg("fillmerc: %s, nu %d, mu %d\n", merc[b].bandname, men, mercwanted(b));
    if (men >= mercwanted(b)) return;
    // Each full 100 of the rate is a sure recruit and the rest is a chance: 250 gives two men and
    // a third half the time.
    for (int r = mercrate(b); rndn(100) < r; r -= 100) {
        const int u = newunitd(mercunittype(b), MERCNATION, MERCPROVINCE);
        if (u < 0) break;
        dbg("  rec a new %s\n", monster[mercunittype(b)].name);
        unit[u].homelnr = MERCMARK;
        int key = -1;
        for (int s = 0; s < COMSQUADS && key < 0; s++) key = com[c].squad[s];
        if (key < 0) key = newsquadnr(MERCNATION);
        unit[u].squad = key;
        rostersquad(u);
    }
}

}  // namespace

void hostm()
{
    dbg2("host: mercs\n");
    // Counted before the auctions, so a slot freed in this step still counts against the limit
    // until the next.
    int inuse = 0;
    for (int b = 0; b < MAXMERC; b++) inuse += merc[b].boss >= 0;
    for (int b = 0; b < MAXMERC; b++) {
        mercrec &m = merc[b];
        if (m.boss < 0) continue;
        fatalif(m.boss >= MAXCOMS, "hostm: bad c1");
        const int u = com[m.boss].unr;
        if (!m.bandname[0]) {
            dbg("*** Warning: no merc name %d\n", b);
            dissolvemerc(b);
            continue;
        }
        if (u < 0 || u >= MAXUNITS) {
            dbg("*** Warning: bad merc unr %d (merc %d)\n", u, b);
            dissolvemerc(b);
            continue;
        }
        if (unit[u].hp <= 0) {
            dbg("Merc %d dead leader %s\n", b, com[m.boss].name);
            dissolvemerc(b);
            continue;
        }
        if (unit[u].homelnr != MERCMARK) {
            dbg("Bad merc home for %s(%d), %s, home %d\n", com[m.boss].name, m.boss, m.bandname,
                unit[u].homelnr);
            dissolvemerc(b);
            continue;
        }
        dbg("Merc %d %s owner %d cnr %d turnsleft %d\n", b, m.bandname, mercemployerf(b), m.boss,
            mercmonths(b));
        // A term of 3 is met as 3, 2 and 1; the step that finds 1 sets it to 0 and holds the
        // auction. An idle band stands at 0 and is auctioned in each step.
        const int left = mercmonths(b);
        if (left > 0) mercmonths(b) = int16_t(left - 1);
        if (left <= 1) auction(b);
    }
    // Pays back losing bids and bids on bands still under contract. It must follow the auctions,
    // which read the bids.
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0) continue;
        for (int b = 0; b < MAXMERC; b++) {
            if (mercbid(n, b) > 0) kingdom[n].gold += mercbid(n, b);
            mercbid(n, b) = 0;
            mercdest(n, b) = -1;
        }
    }
    for (int b = 0; b < MAXMERC; b++)
        if (merc[b].boss >= 0) fillband(b);
    int players = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        players += c == 1 || c == 2 || c == -1;
    }
    // Four counted nations give a 40 percent chance, and sixteen make it certain while a slot is
    // open.
    if (rndn(100) < 5 * players + 20 && inuse < gameinfo.mercslots) {
        // The two rolls are separate: 36 or more on the first gives level 2, otherwise more than
        // 12 on the second gives level 1.
        const int level = drn(std::max(turn, 1)) >= 36 ? 2 : drn(std::max(turn, 1)) > 12 ? 1 : 0;
        pickmerctempl(gameinfo.era, level);
    }
}
