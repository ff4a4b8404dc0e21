/*
 * Runs the month's upkeep, food, independent gems, province defence and overpopulation directly on
 * the unit, commander and province tables. To avoid scanning the unit table again and again, the
 * phases use two indexes built in one pass: buckets chains units by province or owner, and tally
 * counts them by type. Neither notices changes by itself: code that walks a chain after units may
 * have gone must check the unit again, and a removal must be entered in the tally. host_starve
 * fills the shared byprov before starvefor may read it.
 */
#include "host/nations/upkeep.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "units/remove.h"
#include "world/units/unitlists.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/itemslots.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

constexpr int FIRSTNAT = 5;
constexpr int MAXDESERT = 10;
// A unit with this value in homelnr does not desert over unpaid upkeep, and a commander with it is
// spared by the overpopulation.
constexpr int MERCMARK = -2;
constexpr uint64_t AF_DISEASED = uint64_t{1} << 0;
constexpr uint64_t AF_STARVING = uint64_t{1} << 2;
// Set on a starving unit once a supplying unit has counted it, so that no second supplier spends
// on the same one. host_starve clears it from the whole table first.
constexpr uint64_t FED = uint64_t{1} << 35;
constexpr ukey uk_supplyunit = static_cast<ukey>(123);
constexpr ukey uk_incprovdef = static_cast<ukey>(353);
constexpr nkey nk_conscription = static_cast<nkey>(365);
constexpr int UNITTRIES = 50000;
constexpr int COMTRIES = 10000;
constexpr int MINCAPACITY = 10000;

bool payer(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }
bool alive(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }
bool onmap(int u) { return unit[u].lnr > 0 && unit[u].lnr < MAXLAND; }

// Living-unit counts by nation and base type, in the world and per
// province, built in one pass and kept up to date as units go, so that each
// try of the overpopulation costs no scan of the unit table.
struct tally {
    std::unordered_map<uint64_t, int> world, prov;
    static uint64_t key(int nation, int base, int lnr)
    {
        // The province takes the low 16 bits, shifted by 32768 so that -1 for the world fits as
        // 32767. The type starts at bit 16 and the nation at bit 40, so types must stay below 2^24
        // to keep keys of different nations apart.
        return (uint64_t(uint16_t(nation)) << 40) | (uint64_t(uint32_t(base)) << 16) |
               uint16_t(lnr + 32768);
    }
    void build()
    {
        world.clear();
        prov.clear();
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) add(u, 1);
    }
    void add(int u, int d)
    {
        const unitrec &r = unit[u];
        // Dead units are ignored for removals as well as additions, so a unit must be subtracted
        // while it still has hit points, before it is taken off the world.
        if (r.hp <= 0 || r.mnr < 0) return;
        const int b = basemonster(r.mnr);
        world[key(r.owner, b, -1)] += d;
        prov[key(r.owner, b, r.lnr)] += d;
    }
    int count(int nation, int mnr, int lnr) const
    {
        const int b = basemonster(mnr);
        const auto &m = lnr < 0 ? world : prov;
        // Looks up with find because the [] operator would add an empty entry for each type asked
        // about.
        const auto it = m.find(key(nation, b, lnr < 0 ? -1 : lnr));
        return it == m.end() ? 0 : it->second;
    }
};

// The living units of each province (or each owner), in unit order, built
// in one pass so that the phases never scan the unit table per province.
struct buckets {
    std::vector<int> head, next;
    void build(int slots, bool byowner)
    {
        // Only the units up to the highest are ever linked: the list holds
        // no more, so each build fills a few entries instead of the table.
        const int top = std::min(highestunit, MAXUNITS - 1);
        head.assign(slots, -1);
        next.assign(top + 1 > 0 ? top + 1 : 0, -1);
        // Going down from the top and linking at the front makes the chains run in rising unit
        // number: with units 3 and 7 in one province, 7 is linked first and 3 then becomes the
        // head, pointing to 7.
        for (int u = top; u >= 0; u--) {
            const unitrec &r = unit[u];
            if (r.hp <= 0) continue;
            const int k = byowner ? r.owner : r.lnr;
            if (k < 0 || k >= slots) continue;
            next[u] = head[k];
            head[k] = u;
        }
    }
};

// Takes a unit and its mount group off the world, keeping the tally.
void offgroup(tally &t, int u)
{
    // The unit drawn may be a mount, so the group is counted out from its master; starting from
    // the mount would leave the other members in the tally.
    const int master = unit[u].master >= 0 ? unit[u].master : u;
    t.add(master, -1);
    for (int m : unit[master].mount)
        if (m >= 0 && m < MAXUNITS) t.add(m, -1);
    removegroup(u);
}

// The caller must have checked that the commander has a valid unit number, since it is used as an
// index at once. The unit may be dead: a dead prophet or a dead member of the hall of fame is
// still protected.
bool protectedcom(int c)
{
    const int u = com[c].unr;
    if (unit[u].homelnr == MERCMARK) return true;
    const int n = unit[u].owner;
    if (n >= 0 && n < MAXNATIONS && kingdom[n].prophet == c) return true;
    if (isgod(u)) return true;
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].enchnr > 0 && ench[e].caster == u && ench[e].target == -1) return true;
    for (int i = 0; i < HOFLEN && i < gameinfo.hofnow; i++)
        if (hoflist[i] == c) return true;
    return hasmagicitem(c) != 0;
}

}  // namespace

int desertionchance(int debt, int upkeep)
{
    if (upkeep <= 0 || debt <= 0) return 0;
    // A percentage for each unit. With upkeep 200, a debt of 40 gives 40 * 25 / 200 = 5, and from
    // a debt of 80, two fifths of the upkeep, it stays at 10.
    return std::min(MAXDESERT, debt * 25 / upkeep);
}

void host_upkeep()
{
    dbg2("host: upkeep\n");
    // One pass sums every nation's upkeep.
    static int64_t sum[MAXNATIONS];
    std::fill(std::begin(sum), std::end(sum), 0);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr <= 0 || r.owner < 0 || r.owner >= MAXNATIONS) continue;
        if (!payer(r.owner)) continue;
        sum[r.owner] += getupkeep(u);
    }
    buckets byowner;
    bool built = false;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!payer(n)) continue;
        // Upkeep is summed in fifteenths of a gold piece and divided only once per nation: twenty
        // units at 10 cost 200 / 15 = 13 gold, while dividing unit by unit would make them free.
        const int upkeep = int(sum[n] / 15);
        kingdomrec &k = kingdom[n];
        k.gold -= upkeep;
        if (k.gold >= 0 || upkeep == 0) continue;
        const int debt = -k.gold;
        k.gold = 0;
        const int a = desertionchance(debt, upkeep);
        int deserted = 0;
        if (a >= 1) {
            if (!built) byowner.build(MAXNATIONS, true);
            built = true;
            for (int u = byowner.head[n]; u >= 0; u = byowner.next[u]) {
                const unitrec &r = unit[u];
                // Removing a group can take units further down the chain, so hit points and owner
                // are tested again here. Commanders do not desert.
                if (r.hp <= 0 || r.owner != n || r.lnr <= 0 || r.cnr >= 0) continue;
                if (r.homelnr == MERCMARK || issacred(u) || getupkeep(u) <= 0) continue;
                if (rndn(100) >= a) continue;
                removegroup(u);
                deserted++;
            }
        }
        const int m = newmsg(-1, n, 0, 0);
        if (deserted == 1)
            t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford "
                     "this and one unit has deserted", upkeep);
        else if (deserted > 1)
            t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford "
                     "this and %d units have deserted", upkeep, deserted);
        else
            t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford "
                     "this and the troops are getting angry.", upkeep);
    }
}

// Recruitment is paid when it is queued on the turn screen; the host only
// empties the queues of a province whose fort holder is no nation.
void host_payup()
{
    dbg2("host: payup\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        if (x.fortowner < 0 || x.fortowner >= MAXNATIONS) {
            x.ncomq = 0;
            x.nunitq = 0;
            x.recbyte[0] = x.recbyte[1] = 0;
        }
        dbg3("  payup %d c%d u%d\n", l, x.ncomq, x.nunitq);
    }
}

namespace {

buckets byprov;

// Settles one nation's food in one province. If supply covers usage, its starving units there
// recover; if not, troops drawn in random order go hungry until the usage still left is covered.
// Commanders can recover here but are not among the troops drawn.
void starvefor(int l, int n, bool owner)
{
    landrec &x = land[l];
    int s = getsupply(l, n, 1);
    if (owner) {
        s += pillageyield(l);
        // Pillaged food is used up by the owner; a different fort holder, fed afterwards, gets
        // none of it.
        pillageyield(l) = 0;
    }
    s = 2 * s;
    // The nation's usage here, as the province's supply cache counts it.
    int used = 0;
    for (int v = byprov.head[l]; v >= 0; v = byprov.next[v])
        if (unit[v].owner == n) used += us(v);
    // The owner also feeds the allied troops that share the province.
    const int allied = n == x.owner ? storedalliedsupply(l) : 0;
    // Usage is counted in half points, which is why supply was doubled. A usage of 7 with 2 for
    // allies gives 2 * (3 + 2) = 10, just met by a supply of 5; the odd half point is dropped.
    int u = 2 * (used / 2 + allied);
    if (s >= u) {
        int recovered = 0;
        for (int v = byprov.head[l]; v >= 0; v = byprov.next[v]) {
            unitrec &r = unit[v];
            if (r.hp <= 0 || r.lnr != l || r.owner != n || !(r.affl & AF_STARVING)) continue;
            r.affl &= ~AF_STARVING;
            recovered++;
        }
        if (recovered) dbg("  %d troops recovered in %s\n", recovered, x.name);
        return;
    }
    int considered = 0, starvingon = 0, newly = 0, affs = 0;
    bool already = false;  // some troop here was starving before this month
    // The nation's troops here in a shuffled order, one draw each.
    std::vector<int> troops;
    for (int v = byprov.head[l]; v >= 0; v = byprov.next[v])
        if (unit[v].owner == n && unit[v].cnr < 0) troops.push_back(v);
    for (int i = int(troops.size()) - 1; i > 0; i--) std::swap(troops[i], troops[rndn(i + 1)]);
    for (size_t i = 0; i < troops.size() && s < u; i++) {
        const int v = troops[i];
        unitrec &r = unit[v];
        if (!needsfood(v)) continue;
        considered++;
        const bool was = r.affl & AF_STARVING;
        already = already || was;
        const int use = unitsupplyuse(v);
        if (use < 1) continue;
        // Taken off before the survival roll, so a troop that finds its own food still lessens the
        // shortage. With supply 10 and usage 16, three troops eating 2 each end the loop.
        u -= use;
        const bool survival = hassurvival(v);
        if (survival && rndn(100) < 50) continue;
        if (was) {
            // A troop that was already starving falls ill half the time. Survival spares it
            // altogether half the time and then halves the risk again, leaving 12.5%. For the
            // newly starving the figures are 5% and 1.25%.
            if (rndn(100) < 50 && (!survival || rndn(100) < 50)) {
                r.affl |= AF_DISEASED;
                affs++;
            }
            starvingon++;
        } else {
            r.affl |= AF_STARVING;
            if (rndn(100) < 5 && (!survival || rndn(100) < 50)) {
                r.affl |= AF_DISEASED;
                affs++;
            }
            newly++;
        }
    }
    const char *text = nullptr;
    // Troops spared by survival count as considered too. Five newly starving out of 7 get the
    // grave message, five out of 8 the milder one, since 5 is below 8 - 2.
    if (newly >= 5 && newly >= considered - 2 && starvingon == 0)
        text = "Your troops in %s are starving badly due to lack of supplies. The troops must get "
               "more supplies or they will surely die.";
    else if (newly >= 1 && starvingon == 0)
        text = already ? "Your troops in %s are starving due to lack of supplies."
                       : "Your troops in %s are starting to starve due to lack of supplies.";
    else if (starvingon > 4 && starvingon >= considered - 2)
        text = "There is a severe lack of supplies in %s. All kind of diseases are flourishing "
               "among the troops and it is probably too late to save them from dying.";
    else if (starvingon > 0 || newly > 0)
        text = "There is a lack of supplies in %s. Diseases are afflicting the troops.";
    if (text) t2msg(newmsg(-1, n, 1, l), text, x.name);
    dbg("  land %s sup%d usage%d starv%d affs%d\n", x.name, s, u, newly + starvingon, affs);
}

}  // namespace

void host_starve()
{
    dbg2("host: starve\n");
    clearlandcache(-1);
    for (int v = 0; v <= highestunit && v < MAXUNITS; v++) unit[v].flags &= ~FED;
    byprov.build(MAXLAND, false);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const int o = land[l].owner, f = land[l].fortowner;
        if (o >= 0 && o < MAXNATIONS) starvefor(l, o, true);
        if (f != o && f >= 0 && f < MAXNATIONS) starvefor(l, f, false);
    }
    for (int v = 0; v <= highestunit && v < MAXUNITS; v++) {
        if (!alive(v) || !onmap(v)) continue;
        // Doubled to match the half points of usage. An attribute of 3 gives 6, enough for three
        // units eating 2; the last unit fed may take the rest below zero.
        int supply = 2 * int(unitattr(v, uk_supplyunit, 0));
        if (supply < 1) continue;
        const int l = unit[v].lnr, n = unit[v].owner;
        for (int w = byprov.head[l]; w >= 0 && supply >= 1; w = byprov.next[w]) {
            unitrec &r = unit[w];
            if (r.hp <= 0 || r.lnr != l || r.owner != n || !(r.affl & AF_STARVING) || (r.flags & FED))
                continue;
            r.flags |= FED;
            supply -= unitsupplyuse(w);
        }
    }
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        uint8_t &divided = land[l].lbyte3;
        // Counts the months in which owner and fort holder differ, up to 99, and starts again from
        // 0 once they agree.
        divided = land[l].owner == land[l].fortowner ? 0 : uint8_t(std::min(99, divided + 1));
    }
}

void updateindepgems()
{
    dbg2("host: updateindepgems\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (!alive(u) || !onmap(u) || unit[u].owner < 0 || unit[u].owner >= FIRSTNAT) continue;
        if (!magicuser(c)) continue;
        for (int p = 0; p <= 8; p++) {
            const int n = gm(c, p);
            int b = 3 * n;
            for (int i = 0; i < n; i++) {
                // The chance shrinks with each gem gained, and the first failure ends the path.
                // For n = 2 and no gems, b is 6 and the chance 6 in 20; after a success b is 3
                // against 1 gem, so 2 in 20.
                if (rndn(20) >= b - com[c].gems[p]) break;
                com[c].gems[p]++;
                b -= 3;
            }
        }
    }
}

void conscription()
{
    dbg2("host: conscription\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        const int n = x.owner;
        if (n < FIRSTNAT || n >= MAXNATIONS || n != x.fortowner) continue;
        if (x.pd < 1) x.pd = 1;
        const int level = nationdefattrsum(n, nk_conscription, 1, 0);
        // Defence climbs by one a month towards the level less the first scale: level 20 and scale
        // 3 stop it at 17.
        if (level > 0 && fd(n, l) > 0 && x.pd < level - x.scale[0])
            x.pd = uint8_t(std::min(100, x.pd + 1));
    }
    buckets here;
    here.build(MAXLAND, false);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        // Unlike the pass above, this one also takes provinces held by owners below FIRSTNAT.
        if (x.owner != x.fortowner || x.pd >= 19) continue;
        int best = 0;
        for (int v = here.head[l]; v >= 0; v = here.next[v])
            if (unit[v].hp > 0 && unit[v].lnr == l && unit[v].owner == x.owner)
                best = std::max(best, int(unitattr(v, uk_incprovdef, 1)));
        // Only the best unit counts, not the sum: with defence 17, units giving 1 and 3 raise it
        // to 19, where the cap cuts off the last point.
        if (best > 0) x.pd = uint8_t(std::min(19, x.pd + best));
    }
}

// Builds a whole tally for a single answer, so it is too slow for use inside a loop. A negative
// lnr counts the whole world.
int overpopcount(int nation, int mnr, int lnr)
{
    tally t;
    t.build();
    return t.count(nation, mnr, lnr);
}

void host_overpop()
{
    const int capacity =
        settings.maxunits > 0 ? std::max(settings.maxunits, MINCAPACITY) : MAXUNITS;
    int living = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) living += unit[u].hp > 0;
    int avail = capacity - living;
    dbg("overpop av%d (%d)\n", avail, capacity);
    int killed = 0, tries = 0;
    tally t;
    if (avail < OVERPOPUNITS) t.build();
    while (avail < OVERPOPUNITS && tries < UNITTRIES) {
        tries++;
        // The victims come through the seam, not the game generator, so the
        // rest of the month draws as it would without them.
        const int u = seamrand() % MAXUNITS;
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr <= 0 || r.cnr >= 0 || r.mnr < 0) continue;
        // Both limits must be exceeded, so at 10 of a type in the province or 400 in the world the
        // nation's remaining ones are left alone. The counts fall with each removal, hence the
        // tally must stay exact.
        if (t.count(r.owner, r.mnr, r.lnr) <= 10 || t.count(r.owner, r.mnr, -1) <= 400) continue;
        dbg2("  overpop offing %s (lnr %d)\n", monster[r.mnr].name, r.lnr);
        offgroup(t, u);
        avail++;
        killed++;
    }
    dbg("overpopulation killed %d units (tries %d, av %d)\n", killed, tries, avail);

    int comsused = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) comsused += com[c].unr >= 0;
    int cavail = MAXCOMS - comsused;
    dbg("overpop avc%d (%d)\n", cavail, MAXCOMS);
    int ckilled = 0, ctries = 0;
    // A tally built for the units is used again, as offgroup has kept it current; it is built here
    // only if the first part did not need it.
    if (cavail < OVERPOPCOMS && t.world.empty()) t.build();
    while (cavail < OVERPOPCOMS && ctries < COMTRIES) {
        ctries++;
        const int c = seamrand() % MAXCOMS;
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        // The size limits protect living commanders only. A record whose unit is dead skips them
        // and is freed unless protectedcom holds it.
        if (r.hp > 0 && (r.mnr < 0 || t.count(r.owner, r.mnr, r.lnr) < 5 ||
                         t.count(r.owner, r.mnr, -1) < 50))
            continue;
        if (protectedcom(c)) continue;
        dbg2("  com overpop offing %s (lnr %d, hp %d)\n", com[c].name, r.lnr, r.hp);
        if (r.hp > 0) t.add(u, -1);
        purge(u);
        cavail++;
        ckilled++;
    }
    dbg("com overpopulation killed %d coms (tries %d, av %d)\n", ckilled, ctries, cavail);
    if (killed + ckilled == 0) return;
    removeemptysquads();
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0) continue;
        t2msg(newmsg(-1, n, 0, 0),
              "Overpopulation caused the world to get rid of %d commanders and %d units.",
              ckilled, killed);
    }
}
