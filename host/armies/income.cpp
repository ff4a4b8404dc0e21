// Income, pillage, patrols, blood hunts and relinquished provinces.
#include "host/armies/income.h"

#include <algorithm>
#include <vector>
#include <cstdio>
#include <cstring>

#include "battle/setup/aftermath.h"
#include "units/pickers.h"
#include "host/armies/battles.h"
#include "scene3d/progress.h"
#include "host/hostbattle.h"
#include "host/provinces/landzero.h"
#include "host/provinces/provops.h"
#include "host/units/stealthstr.h"
#include "magic/spells/magicpaths.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/pillage.h"
#include "world/armies/squad.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/natvalues.h"
#include "world/nations/nation.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"
#include "world/units/unitstrat.h"

// Pays the nations, settles unrest, and carries out pillaging, patrols, blood hunts and the
// handing over of provinces. Each host function scans the commanders for its order and changes the
// land, kingdom and com tables directly, while the month's gems and pillage also go into running
// totals. destealthstr serves both h_inc, where it measures the force that keeps order, and
// host_patrol, where it is set against a sneaker's stealth. It also sets this variable, which is
// reset on each call and so has to be read before the next one.
int patrollerfound = 0;

namespace {

// Both marks travel in orderarg[0]. A patrol with the first adds nothing to destealthstr until
// h_inc clears it; a pillage order with the second is a raid.
constexpr int PATROLMARK = 666;
constexpr int RAIDMARK = 777;
constexpr int PILLAGEDBIT = 1 << 5;
constexpr int UNRESTDECLINE = 1;  // unrest that settles every month
constexpr int UNRESTSCALE = 1;    // how much order speeds the settling
// At exactly 50 neither correction in host_bloodhunt applies; below it the catch shrinks, above it
// it grows.
constexpr int SLAVESETTING = 50;  // the game's blood slave abundance
constexpr int ench_eyesofgod = 15;
constexpr int ench_weavers = 119;
constexpr int ench_crows = 120;
constexpr int ench_earthsense = 121;
constexpr nkey nk_domslaves = static_cast<nkey>(310);

int commanderof(int u)
{
    // A commander answers for himself, any other unit through the leader of its squad. A unit with
    // neither gives -1.
    if (unit[u].cnr >= 0) return unit[u].cnr;
    return unit[u].squad >= 0 ? squad2com(unit[u].squad) : -1;
}


}  // namespace

// This and the next function return references into the land record, so callers can write through
// them as well as read.
int16_t &monthflags(int lnr) { return land[lnr].lval3; }
int16_t &monthpillage(int lnr) { return land[lnr].lval5; }

// Adds up in twentieths of a point and divides at the end. Without full, local defence and the
// province enchantments are left out and almost everything comes from patrolling units. The part
// that can see the invisible is summed alongside and handed out if a pointer is given.
int destealthstr(int lnr, int full, int *spiritsight)
{
    patrollerfound = 0;
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int owner = land[lnr].owner;
    int total = 0, ss = 0;
    for (const int u : provunitsnow(lnr)) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != owner) continue;
        const int c = commanderof(u);
        if (c < 0 || com[c].hostorder != ho_patrol || com[c].orderarg[0] == PATROLMARK) continue;
        // Tells that a patrol is present even if its value is 0. Defence and enchantments do not
        // set it, which lets host_patrol word its message.
        patrollerfound = 1;
        const int v = getpatrolvalue(u);
        total += v;
        if (unitattr(u, ukey::spiritsight, 1) >= 1) ss += v;
    }
    if (full) {
        // Defence counts from 15 upwards: 15 adds 20, which is 1 point, and 25 adds 220, which is
        // 11 points.
        if (land[lnr].pd >= 15) total += (land[lnr].pd - 14) * 20;
        for (int e : {ench_weavers, ench_earthsense})
            if (findench_ally(e, lnr, owner) >= 0) {
                // Worth 100 points after the division, and also against invisible commanders,
                // unlike the crows below.
                total += 2000;
                ss += 2000;
            }
        if (findench_ally(ench_crows, lnr, owner) >= 0) total += 1000;
    }
    // This bonus only strengthens a search that already has some value; it cannot start one. It
    // applies without full too, but asks for positive dominion of the casting nation in the
    // province.
    if (total > 0) {
        const int e = findench_ally(ench_eyesofgod, -1, owner);
        if (e >= 0 && fd(ench[e].castnation, lnr) > 0) total += 500;
    }
    if (spiritsight) *spiritsight = ss / 20;
    dbg2("  destealth str in land %s = %d (ss %d)\n", land[lnr].name, total / 20, ss / 20);
    return total / 20;
}

void h_inc()
{
    // No unit changes while the nations are paid: the world's income bonus
    // is summed once for all of them.
    const worldincomehold once;
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.controller != 1 && k.controller != 2) continue;
        showprogress("refresh");
        // visinc leaves its result in visincome, which must be used before the next nation
        // overwrites it.
        visinc(n);
        for (int p = 0; p < 9; p++) {
            k.gems[p] += visincome[p];
            monthgems[n][p] = static_cast<int16_t>(monthgems[n][p] + visincome[p]);
        }
        const int gold = getkinc0(n);
        // A negative income is not charged here, so the treasury is left alone in that case.
        if (gold > 0) k.gold = std::max(0, k.gold + gold);
        dbg("Income for %s = %d gold\n", nationname(n, 0), gold);
    }
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        fatalif(x.owner >= MAXNATIONS, "h_inc: bad land owner");
        int unrest = x.unrest;
        if (x.owner < 5) {
            // Provinces of owners below 5 simply settle by 2 a month; scales, dominion and patrols
            // play no part there.
            unrest -= 2;
        } else {
            unrest -= x.pd / 10 + UNRESTDECLINE;
            // Half the dominion strength, rounded up: 5 gives 3. It calms the land when the
            // owner's dominion is positive and stirs it up otherwise.
            const int dom = (x.domstr + 1) / 2;
            const int f = fd(x.owner, l);
            unrest += f > 0 ? -dom : dom;
            for (int s : {1, 5}) {
                const int sc = getscale(l, s);
                // Only the two lowest steps cause trouble, and at -5 or below the roll is larger
                // than at -4.
                if (sc <= -5) unrest += drn(15);
                else if (sc == -4) unrest += drn(5);
            }
            if (unrest > 0) {
                const int s0 = getscale(l, 0);
                // One part in g settles. Under positive dominion a scale of 0 gives g = 10, so 40
                // unrest loses 4, while a scale of 3 gives 13 and it loses 3. Under negative
                // dominion the sign is ignored, so both ends slow the settling. The lower limit of
                // 1 prevents a division by zero.
                const int g = std::max(1, (f < 0 ? std::abs(s0) : s0) * UNRESTSCALE + 10);
                unrest -= unrest / g;
            }
            const int p = destealthstr(l, 0, nullptr);
            if (p + 25 >= drn(50)) {
                // The patrol removes up to its own strength, but no more than the unrest there is.
                // With strength 0 the roll can only give 0, so a province without patrols never
                // gets here with a kill.
                const int k = std::min(rndn(p + 1), std::max(unrest, 0));
                if (k > 0) {
                    unrest -= k;
                    const int slain = 3 * k;
                    x.lval4 = static_cast<int16_t>(x.lval4 + std::min(slain, 10 * std::max<int>(x.population, 0)));
                    // Population is stored in tens of people, so the dead are rounded up. With k =
                    // 4, 12 people are slain and the population falls by 2.
                    const int gone = std::min<int>((slain + 9) / 10, std::max<int>(x.population, 0));
                    x.population = static_cast<int16_t>(x.population - gone);
                    x.lval4 = static_cast<int16_t>(x.lval4 + (gone + 1) / 2);
                    const char *tail =
                        unrest < 8    ? "This land is now safe and orderly."
                        : unrest >= 100 ? "This land is still completely overrun by unruly subjects and more patrols "
                                          "will be necessary to restore order."
                                        : "There are still many unruly subjects in this land that have to be "
                                          "eliminated.";
                    const int m = newmsg(-1, x.owner, 1, l);
                    if (m >= 0)
                        t2msg(m, "Patrolling troops in %s have killed %d filthy brigands and trouble makers. %s",
                              x.name, slain, tail);
                }
            }
        }
        unrest = std::clamp(unrest, 0, 500);
        // Unrest cannot exceed the stored population: at 30 it stops at 30, and an empty province
        // has none.
        unrest = std::min<int>(unrest, std::max<int>(x.population, 0));
        x.unrest = static_cast<int16_t>(unrest);
    }
    // Done only after the last province, because destealthstr above still had to see the marks.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].hostorder == ho_patrol) com[c].orderarg[0] = 0;
}

void host_pillage()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (k.hostorder != ho_pillage || k.unr < 0) continue;
        fatalif(k.unr >= MAXUNITS, "bad pillager");
        const unitrec &cu = unit[k.unr];
        if (cu.hp <= 0 || cu.lnr < 1 || cu.lnr >= 1989) continue;
        const int lnr = cu.lnr, nat = cu.owner;
        landrec &x = land[lnr];
        int str;
        // A raider uses his pillage bonus alone and returns to Defend, even if an enemy fort stops
        // him below. An ordinary pillager adds the units of his squads in the province and keeps
        // his order.
        if (k.orderarg[0] == RAIDMARK) {
            k.hostorder = ho_defend;
            str = getpillagebonus(c);
        } else {
            str = unitpillstr(k.unr);
            for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
                if (unit[u].hp > 0 && unit[u].lnr == lnr && u != k.unr && unit[u].squad >= 0 &&
                    comsquadslot(c, unit[u].squad) >= 0)
                    str += unitpillstr(u);
        }
        // The strength must exceed a fifteenth of the population. Against 3000 that means more
        // than 200: with 200 the rate is 0 and the pillage fails, with 300 it is 300. Above about
        // 400 more strength brings nothing further.
        const int rate = x.population / 15 < str ? std::min(str, 400 + dn(50)) : 0;
        // A fort held by any other nation stops the pillage altogether, with no deaths and no
        // unrest.
        if (x.fortowner >= 0 && x.fortowner != nat && x.fortnr > 0) {
            const int m = newmsg(-1, nat, 1, lnr);
            if (m >= 0) t2msg(m, "%s tried to pillage %s, but failed due to an enemy fort being present.", k.name, x.name);
            continue;
        }
        if (rate == 0) {
            // The failed attempt still costs lives and raises unrest, but brings no gold.
            const int killed = takepop(lnr, drn(str / 2), 50);
            x.unrest = static_cast<int16_t>(std::min(32767, x.unrest + drnsum(20, 2)));
            const int m = newmsg(-1, nat, 1, lnr);
            if (m >= 0)
                t2msg(m, "%s tried to pillage %s. %d people were killed before they managed to put up defences and "
                         "repel the pillagers.",
                      k.name, x.name, killed * 10);
            continue;
        }
        // Read before slaughterpop lowers it, so that both shares below rest on the same number.
        // Rate 300 on population 3000 kills 300, which is 3000 people, and adds half of that, 150,
        // to the month's pillage.
        const int pop = std::max<int>(x.population, 0);
        const int kill = rate * pop / 3000;
        const int gold = slaughterpop(lnr, kill);
        monthflags(lnr) = static_cast<int16_t>(monthflags(lnr) | PILLAGEDBIT);
        kingdom[nat].gold += gold;
        monthpillage(lnr) = static_cast<int16_t>(monthpillage(lnr) + rate * pop / 6000);
        const int m = newmsg(-1, nat, 1, lnr);
        if (m >= 0)
            t2msg(m, "%s has pillaged in %s. %d people were killed and %d gold were confiscated.", k.name, x.name,
                  kill * 10, gold);
    }
}

namespace {

void appendfind(int m, int nation, const char *fmt)
{
    // The find is added only to the message of the nation that made it; for anyone else this does
    // nothing. The format must hold exactly one %s for the found text.
    if (m < 0 || batfinder != nation) return;
    const size_t n = std::strlen(msg[m].text);
    std::snprintf(msg[m].text + n, MSGTEXTLEN - n, fmt, batfoundtext);
}

}  // namespace

void host_patrol()
{
    int found = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        const int u = k.unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        const int lnr = unit[u].lnr, nat = unit[u].owner;
        if (lnr < 1 || lnr > highestland || lnr >= MAXLAND) continue;
        const landrec &x = land[lnr];
        // Commanders in the land of their own side, or in a province whose fort they hold, are not
        // sneaking and cannot be discovered.
        if (sameteam(nat, x.owner) || x.fortowner == nat) continue;
        int invisible = 0;
        // Both sides add the same dice, so the plain difference between stealth and search is what
        // tips the result.
        const int hide = stealthstr(c, &invisible) + drnsum(25, 2);
        int ss = 0;
        int find = destealthstr(lnr, 1, &ss);
        // Kept at once, since the next call of destealthstr resets it.
        const int patrols = patrollerfound;
        // Against an invisible commander only the spirit sight share counts, however many ordinary
        // patrols there are.
        if (invisible) find = ss;
        // Disorder hides a sneaker: unrest of 60 takes 30 off the search, and the loss stops at
        // 50.
        if (x.unrest > 5) find -= std::min(x.unrest / 2, 50);
        // The dice are added only to a search that is still above 0, so luck alone finds nobody.
        if (find > 0) find += drnsum(25, 2);
        // A tie goes to the sneaker: 30 against 30 stays hidden.
        if (find < 1 || find <= hide) continue;
        found = 1;
        dbg("  sneaking commander %s was found\n", k.name);
        const int mc = newmsg(-1, nat, 4, lnr);
        if (mc >= 0) t2msg(mc, "%s was discovered and attacked in %s", k.name, x.name);
        const int mo = newmsg(-1, x.owner, 4, lnr);
        if (mo >= 0) {
            if (!patrols)
                t2msg(mo, "A sneaking enemy was discovered by the local militia and shortly after we attacked with our "
                          "forces in %s.", x.name);
            else if (invisible)
                t2msg(mo, "An invisible enemy was discovered by a patrol and shortly after we attacked with our forces "
                          "in %s.", x.name);
            else
                t2msg(mo, "A sneaking enemy was discovered by a patrolling unit and shortly after we attacked with our "
                          "forces in %s.", x.name);
        }
        k.hostorder = ho_defend;
        // Reset before each battle so that an item found in an earlier one is not credited to this
        // one.
        batfinder = -1;
        const int seed = host_battle(lnr, 4, 0, lnr);
        for (int m : {mc, mo}) {
            if (m < 0) continue;
            if (seed != 0) {
                msg[m].ref[0] = seed;
                msg[m].ref[1] = lnr;
            } else {
                // A seed of 0 means that no battle took place, so the message is turned into a
                // type without battle references.
                msg[m].msgtype = 1;
            }
        }
        if (seed == 0) dbg("Warning: no battle when discovering sneaker!!!\n");
        appendfind(mc, nat, "\n\nAfter the incident something interesting was found. %s");
        appendfind(mo, x.owner, "\n\nAfter the incident something interesting was found. %s");
    }
    // Called once after the whole loop, and only if some commander was discovered.
    if (found) fleeunits();
}

void host_bloodhunt()
{
    // The hunt moves no commander and changes no orders: those ordered to
    // hunt are found once, in commander order, not for every province.
    std::vector<int> ordered;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].hostorder == ho_bloodhunt) ordered.push_back(c);
    for (int n = 0; n < MAXNATIONS; n++) {
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            landrec &x = land[l];
            // The hunt works only in provinces the hunters' own nation holds, and not at sea.
            if (x.owner != n || issea(l)) continue;
            int hunters = 0, slaves = 0, letgo = 0, onlycom = -1, lastunrest = 0;
            for (const int c : ordered) {
                const int u = com[c].unr;
                if (com[c].hostorder != ho_bloodhunt || u < 0 || u >= MAXUNITS) continue;
                if (unit[u].hp <= 0 || unit[u].owner != n || unit[u].lnr != l) continue;
                hunters++;
                onlycom = c;
                // Each hunter meets the unrest left by those before him, so the commander order
                // matters and later ones have a harder time.
                const int before = x.unrest;
                lastunrest = before;
                int s = gm(c, 8);
                // A commander without skill gets no help from items or the random bonus, and hunts
                // with a base chance of 10 in 100.
                if (s > 0) s += static_cast<int>(getitemfx(c, static_cast<ukey>(116), 1)) + grm(c, 100);
                // Each condition must hold, and a failed roll skips the later ones. Skill 2 passes
                // the first at 70 in 100, population 600 the second at 8 in 10, and 750 or more
                // always passes it. Unrest of 399 or more makes the third impossible.
                const bool ok = rndn(100) < 30 * s + 10 && rndn(750) < x.population && rndn(400) > before &&
                                x.population > 10;
                int got = 0;
                if (ok) {
                    got = s + drn(6);
                    if (SLAVESETTING < 50) got -= rndn((55 - SLAVESETTING) / 5);
                    if (SLAVESETTING > 50) got += rndn((SLAVESETTING - 45) / 5);
                    if (fd(n, l) > 0 && x.domnation >= 0 && nationdefattr(x.domnation, nk_domslaves) != 0)
                        got += getscale(l, 0);
                }
                if (got > 0) {
                    x.unrest = static_cast<int16_t>(std::min(32767, x.unrest + drn(3 * got + 2)));
                    // With a laboratory in a fort of the nation the slaves go straight to the
                    // treasury and the month's total; otherwise the hunter has to carry them.
                    if (x.lab > 0 && x.fortowner == n) {
                        kingdom[n].gems[8] += got;
                        monthgems[n][8] = static_cast<int16_t>(monthgems[n][8] + got);
                        slaves += got;
                    } else {
                        int carried = 0;
                        for (int p = 0; p < 9; p++) carried += com[c].gems[p];
                        // A commander carries at most 40 gems and slaves of all kinds together.
                        // With 37 on him and a catch of 6 he keeps 3, and the other 3 are not
                        // reported; letgo counts only hunters who had no room at all.
                        const int room = std::max(0, 40 - carried);
                        const int kept = std::min(got, room);
                        if (kept > 0) addcomgems(c, 8, kept, 1);
                        else letgo++;
                        slaves += kept;
                    }
                    // The loss follows the catch, not what was kept, at one for every five begun:
                    // a catch of 6 costs 2.
                    x.population = static_cast<int16_t>(std::max(0, x.population - (got + 4) / 5));
                } else {
                    // Even a hunt that finds nothing can upset the province.
                    x.unrest = static_cast<int16_t>(std::min(32767, x.unrest + drn(6) - 1));
                }
            }
            if (hunters == 0) continue;
            char text[1200];
            int m;
            // A lone hunter is reported under his own name and number, several together under the
            // province.
            if (hunters == 1) m = newmsg(-1, n, 2, onlycom);
            else m = newmsg(-1, n, 1, l);
            if (m < 0) continue;
            if (slaves > 0 && hunters == 1)
                std::snprintf(text, sizeof text, "%s has captured %d good blood slaves in %s. ", com[onlycom].name,
                              slaves, x.name);
            else if (slaves > 0)
                std::snprintf(text, sizeof text, "%d blood hunters have captured %d good blood slaves in %s. ", hunters,
                              slaves, x.name);
            else if (hunters == 1)
                std::snprintf(text, sizeof text, "%s did not find any suitable blood slaves in %s. ", com[onlycom].name,
                              x.name);
            else
                std::snprintf(text, sizeof text, "Our %d blood hunters did not capture any blood slaves in %s. ",
                              hunters, x.name);
            size_t len = std::strlen(text);
            if (letgo > 0)
                std::snprintf(text + len, sizeof text - len,
                              "%d of the blood hunters found good blood slaves but couldn't handle any more magic "
                              "resources and had to let them go. ",
                              letgo);
            len = std::strlen(text);
            const int upset = slaves + getscale(l, 0);
            // Uses the unrest the last hunter met, before his own hunt added to it.
            if (lastunrest >= 51)
                std::snprintf(text + len, sizeof text - len, "The slave hunt is facing heavy opposition and the hunting "
                                                             "has become very difficult.");
            else if (upset > 5 && x.population > 25)
                std::snprintf(text + len, sizeof text - len, "The province is very upset by the slave hunt and demands "
                                                             "it to stop.");
            else if (upset > 1 && x.population > 25)
                std::snprintf(text + len, sizeof text - len, "Many villagers have got quite upset by this slave hunt.");
            // Passed through %s so that a percent sign in a name is not read as a format.
            t2msg(m, "%s", text);
        }
    }
}

void host_relinquish()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (k.hostorder != ho_relinquish || k.unr < 0) continue;
        fatalif(k.unr >= MAXUNITS, "bad relq");
        const unitrec &r = unit[k.unr];
        if (r.hp <= 0 || r.lnr < 1 || r.lnr >= MAXLAND || r.owner < 0) continue;
        rho(c);
        const int lnr = r.lnr, nat = r.owner;
        landrec &x = land[lnr];
        // Also skips a second commander with the same order, once the first has given the province
        // away.
        if (x.owner != nat) continue;
        const int other = randcom(lnr, nat, nat, 0);
        if (other < 0) {
            const int m = newmsg(-1, nat, 1, lnr);
            if (m >= 0) t2msg(m, "The relinquishment of %s failed due to no allied commander being present there.", x.name);
            continue;
        }
        const int op = unit[com[other].unr].owner;
        // Only another nation numbered 5 or above can receive the province.
        if (op <= 4 || op == nat) {
            dbg("Bad reliquishee, op %d\n", op);
            continue;
        }
        // Compared before the owner changes on the next line. The fort goes along only if the
        // giver held it; a fort in other hands stays there.
        if (x.fortowner == x.owner) x.fortowner = static_cast<int16_t>(op);
        x.owner = static_cast<int16_t>(op);
        // A quarter of the defence is lost, rounded down: 10 becomes 8, and 3 stays 3.
        x.pd = static_cast<uint8_t>(x.pd - x.pd / 4);
        dbg("Reliquish successful, %d -> %d\n", nat, op);
        int m = newmsg(-1, nat, 1, lnr);
        if (m >= 0) t2msg(m, "You have successfully relinquished %s to %s.", x.name, nationname(op, 0));
        m = newmsg(-1, op, 1, lnr);
        if (m >= 0) t2msg(m, "%s has been relinquished to you.", x.name);
    }
}
