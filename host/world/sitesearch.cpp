/*
 * Plays out commanders' searches for magic sites and the fates of units that are lost or hunted.
 * The searches go nation by nation, with finds reported per commander and failures pooled per
 * province. The two phases for lost units first strike those still out there, then roll for the
 * rest to come back through returnland and arrive, which may start a battle. The three horror
 * phases walk the commanders or the gods, turn horror marks and horrorfactor into a chance, and
 * hand the attack to monass. They share the global unit, com, land and kingdom tables, so each
 * slot is checked for a living unit before use.
 */
#include "host/world/sitesearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/aiservices.h"
#include "units/remove.h"
#include "host/armies/battles.h"
#include "host/hostbattle.h"
#include "host/provinces/landzero.h"
#include "host/scenes/monass.h"
#include "units/afflictions.h"
#include "units/horrors.h"
#include "units/seasonshape.h"
#include "units/unitfx.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/units/affliction.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"

namespace {

constexpr ukey fx_horrormark = static_cast<ukey>(261);
constexpr ukey uk_voidsanity = ukey::voidsanity;
constexpr ukey uk_allret = static_cast<ukey>(435);
constexpr ukey uk_voidret = static_cast<ukey>(333);
constexpr ukey uk_infernoret = static_cast<ukey>(313);
constexpr ukey uk_kokytosret = static_cast<ukey>(314);
constexpr int ASTRAL = 4, FIRE = 0, WATER = 2;
constexpr int EATEROFGODS = 1148, HUNTEROFHEROES = 1407;
constexpr int ENCH_LABYRINTH = 69;
constexpr int SCENE_LOST = 2;
constexpr uint64_t CURSED = ufbit(uf3_cursed);

// The clamp keeps the inclusive loops below inside the array. They call this again on each pass,
// so a bound that moves while they run is followed.
int lastunitslot() { return std::min(highestunit, MAXUNITS - 1); }
int lastcomslot() { return std::min(highestcom, MAXCOMS - 1); }

// A unit counts as a commander only when its cnr is a valid slot and that slot points back at it:
// a cnr of 7 means nothing if com[7].unr names another unit. *cnr is written even when the answer
// is false, so callers use it only after a true one.
bool commander(int unr, int *cnr)
{
    const int c = unit[unr].cnr;
    *cnr = c;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr;
}

// Capped at 100 before the narrowing to int, which also bounds the sums built on it: 5 * m in
// host_horrors is at most 500.
int horrormarks(int unr) { return int(std::min<int64_t>(getunitfx(unr, fx_horrormark), 100)); }

// The found sites of the slot list that the nation did not know before, one
// "%s\n" line each.
void newsites(char *out, size_t size, int lnr, int nation, const uint8_t *before)
{
    // The lines are appended, so out must already hold a terminated string.
    size_t n = std::strlen(out);
    for (int s = 0; s < LANDSITES; s++) {
        const int snr = land[lnr].sites[s];
        // A slot is listed only if it went from unknown in the snapshot to known now; empty slots
        // and bad site numbers are passed over.
        if (snr <= 0 || snr >= MAXSITES || before[s] || !land[lnr].siteknown[nation][s]) continue;
        n += std::snprintf(out + n, n < size ? size - n : 0, "%s\n", site[snr].name);
        // snprintf answers the length it wanted, not what it wrote, so n can pass size when the
        // text is cut. Stopping here keeps out + n inside the buffer.
        if (n >= size) return;
    }
}

// A returned unit arrives in the province; a commander's nation is told,
// and in a foreign province the strangers fight it at once.
void arrive(int unr, int lnr, const char *text)
{
    // The caller must have finished with the unit and built the text before this call, because the
    // battle at the end can change or kill the unit. Both callers make it the last step of their
    // loop body.
    unitrec &u = unit[unr];
    u.lnr = int16_t(lnr);
    // Must follow the write to lnr, so that the unit is registered at its new place.
    unitplaced(unr);
    int c;
    if (commander(unr, &c) && u.owner >= 0 && u.owner < MAXNATIONS)
        t2msg(newmsg(-1, u.owner, 1, lnr), "%s", text);
    // The test is for the very same owner, not the same team. Living units in the province take
    // their season shape and drowning is settled before the battle, so it is fought by those who
    // remain.
    if (land[lnr].owner != u.owner) {
        for (int x = 0; x <= lastunitslot(); x++)
            if (unit[x].hp > 0 && unit[x].lnr == lnr) seasonshape(x);
        drownunits();
        host_battle(lnr, 2, 1, lnr);
    }
}

}  // namespace

// homechance is a percentage, and values of 100 or more make the home try certain. When the nation
// has no province to offer, the draw falls through to any province, so a failed home try does not
// by itself strand the unit.
int returnland(int nation, int homechance)
{
    if (rndn(100) < homechance) {
        const int l = randland(nation);
        if (l > 0) return l;
    }
    return randland(-1);
}

void host_se()
{
    dbg2("host: search\n");
    // Both arrays are indexed by province and are static, so they keep their contents between
    // calls. They have to be cleared for each nation, or one nation's failures would be reported
    // to the next.
    static int failed[MAXLAND];
    static int best[MAXLAND];
    for (int nat = 5; nat < MAXNATIONS; nat++) {
        if (kingdom[nat].controller <= 0) continue;
        std::fill(std::begin(failed), std::end(failed), 0);
        std::fill(std::begin(best), std::end(best), -1);
        for (int c = 0; c <= lastcomslot(); c++) {
            if (com[c].hostorder != ho_search) continue;
            const int u = com[c].unr;
            if (u < 0) continue;
            bugcheck(u >= MAXUNITS, "host_se: bad u");
            if (unit[u].hp <= 0 || unit[u].owner != nat || unit[u].lnr <= 0 || unit[u].lnr >= MAXLAND) continue;
            const int lnr = unit[u].lnr;
            uint8_t before[LANDSITES];
            // The snapshot must be taken before revealsites changes siteknown. It is taken anew
            // for each commander, so a second mage in the province lists only his own finds.
            std::memcpy(before, land[lnr].siteknown[nat], sizeof before);
            int n = 0;
            // Each path is searched with the commander's level in it, and the finds add up to one
            // count for one message.
            for (int p = 0; p < NPATHS; p++) n += revealsites(nat, lnr, p, gm(c, p));
            if (n >= 1) {
                char list[3000];
                std::snprintf(list, sizeof list, n == 1 ? "The site found was:\n" : "The sites found were:\n");
                newsites(list, sizeof list, lnr, nat, before);
                char text[4000];
                if (n == 1)
                    std::snprintf(text, sizeof text, "%s has found a magic site in %s.\n\n%s", com[c].name,
                                  land[lnr].name, list);
                else
                    std::snprintf(text, sizeof text, "%s has found %d magic sites in %s.\n\n%s", com[c].name, n,
                                  land[lnr].name, list);
                t2msg(newmsg(-1, nat, 2, c), "%s", text);
                // A fort held by another nation gets its own copy of the news; an owner outside
                // the nation range gets none.
                const int fo = land[lnr].fortowner;
                if (fo != nat && fo >= 0 && fo < MAXNATIONS) {
                    if (n == 1)
                        std::snprintf(text, sizeof text, "An allied commander from %s has found a magic sites in %s.\n\n%s",
                                      nationname(nat, 0), land[lnr].name, list);
                    else
                        std::snprintf(text, sizeof text,
                                      "An allied commander from %s has found %d magic sites in %s.\n\n%s",
                                      nationname(nat, 0), n, land[lnr].name, list);
                    t2msg(newmsg(-1, fo, 1, lnr), "%s", text);
                }
            } else {
                failed[lnr]++;
                // The most valuable of the failed searchers speaks for the province. With >= a tie
                // goes to the later commander slot.
                if (best[lnr] < 0 || comvalue(c) >= comvalue(best[lnr])) best[lnr] = c;
            }
        }
        for (int l = 1; l < MAXLAND && l <= highestland; l++) {
            if (failed[l] <= 0) continue;
            const int b = best[l];
            // One message covers the whole province: with three failures it names the best mage
            // and "2 more".
            if (failed[l] == 1)
                t2msg(newmsg(-1, nat, 2, b),
                      "%s has searched %s for magic sites, but none were found.\n\nEither there are no more magic "
                      "sites here, or a more skilled mage is required to reveal them.",
                      com[b].name, land[l].name);
            else
                t2msg(newmsg(-1, nat, 2, b),
                      "%s and %d more mages have searched %s for magic sites, but none were found.\n\nEither there "
                      "are no more magic sites here, or more skilled mages are required to reveal them.",
                      com[b].name, failed[l] - 1, land[l].name);
        }
    }
}

// Three passes in a fixed order: madness, then attacks, then returns. A unit therefore has to live
// through this turn's dangers before it may roll to come back.
void host_lostintimeandspace()
{
    dbg2("host: lostintimeandspace\n");
    for (int u = 0; u <= lastunitslot(); u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != PLACE_VOID) continue;
        // The floor of 1 prevents a division by zero. The chance of madness is 100 / a percent:
        // certain at 1, 33 at 3, and 0 above 100.
        const int a = std::max<int>(1, int(unitattr(u, uk_voidsanity, 1)));
        if (rndn(100) < 100 / a) addinsanity(u, drn(6), 0);
    }
    for (int u = 0; u <= lastunitslot(); u++) {
        // One lost unit in five is struck. A unit that is no commander is simply killed; a
        // commander faces a random horror in 75 of 100 cases, else one of the codes -1, -2 or, in
        // 5 of 100, -3.
        if (unit[u].hp <= 0 || unit[u].lnr != PLACE_VOID || rndn(100) >= 20) continue;
        int c;
        if (!commander(u, &c)) {
            killgroup(u);
        } else if (rndn(100) > 24) {
            monass(c, randhorror(u, -1, -1, nullptr), 1, "", -1, 0, SCENE_LOST);
        } else {
            monass(c, rndn(100) > 4 ? -dn(2) : -3, 1, "", -1, 0, SCENE_LOST);
        }
    }
    for (int u = 0; u <= lastunitslot(); u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != PLACE_VOID) continue;
        // Without any attribute that helps, the chance to return is 5 percent a turn.
        if (rndn(100) >= int(unitattr(u, uk_allret, 1) + unitattr(u, uk_voidret, 1)) + 5) continue;
        int c;
        const bool iscom = commander(u, &c);
        const int L = iscom ? gm(c, ASTRAL) : 0;
        // Astral level raises the chance of landing at home: 10 percent at level 0, 50 at level 2,
        // certain to be tried from level 5. Units that are no commanders count as level 0.
        const int to = returnland(r.owner, 20 * L + 10);
        if (to <= 0) continue;
        // Rolled only once a destination is found. The risk is 50 percent at level 0, 20 at level
        // 3 and none from level 5.
        if (rndn(100) < 50 - 10 * L) r.affl |= afflmask(af_feebleminded);
        char text[1500];
        int n = std::snprintf(text, sizeof text, "%s returned\n\n%s who was lost in time and space has now returned to %s. ",
                              iscom ? com[c].name : "", iscom ? com[c].name : "", land[to].name);
        // The limit looks at the level gm answers, while the raise goes to the commander's own
        // path value. The insight is paid for with a large dose of insanity.
        if (iscom && rndn(100) < 30 && L < 5) {
            addinsanity(u, drnsum(50, 2), 0);
            com[c].path[ASTRAL]++;
            std::snprintf(text + n, sizeof text - n,
                          "The experience led %s to an increased understandings of the astral world. ", com[c].name);
        }
        arrive(u, to, text);
    }
}

// Works like the void phase, for the two planes of the banished, and leaves out nations 0 to 4.
// The attackers depend on the plane; a unit led by a commander is not struck by itself, only unled
// ones are killed.
void host_lost()
{
    dbg2("host: lostinhell\n");
    for (int u = 0; u <= lastunitslot(); u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner <= 4 || (r.lnr != PLACE_INFERNO && r.lnr != PLACE_KOKYTOS)) continue;
        if (rndn(100) >= 50) continue;
        int c;
        if (commander(u, &c)) {
            if (r.lnr == PLACE_INFERNO) {
                if (rndn(100) > 49) monass(c, 304, drn(8), "", -1, 0, SCENE_LOST);
                else monass(c, 303, drnsum(30, 2), "", -1, 0, SCENE_LOST);
            } else if (rndn(100) <= 24) {
                monass(c, 831, 1, "", -1, 0, SCENE_LOST);
            } else if (rndn(100) <= 24) {
                monass(c, 1203, drnsum(10, 2), "", -1, 0, SCENE_LOST);
            } else if (rndn(100) > 24) {
                monass(c, 449, drn(8), "", -1, 0, SCENE_LOST);
            } else {
                monass(c, 511, drn(20), "", -1, 0, SCENE_LOST);
            }
        } else if (getsquadcom(u) < 0) {
            killgroup(u);
        }
    }
    for (int u = 0; u <= lastunitslot(); u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner <= 4 || (r.lnr != PLACE_INFERNO && r.lnr != PLACE_KOKYTOS)) continue;
        const bool inferno = r.lnr == PLACE_INFERNO;
        // The plane picks which attribute counts besides the general one; with neither, 8 percent
        // remain.
        const int back = int(unitattr(u, uk_allret, 1) + unitattr(u, inferno ? uk_infernoret : uk_kokytosret, 1)) + 8;
        if (rndn(100) >= back) continue;
        const int to = returnland(r.owner, 50);
        if (to <= 0) continue;
        int c;
        const bool iscom = commander(u, &c);
        char text[1500];
        int n = std::snprintf(text, sizeof text, "%s returned\n\n%s who was banished to %s has found a way back to %s. ",
                              iscom ? com[c].name : "", iscom ? com[c].name : "", inferno ? "Inferno" : "Kokytos",
                              land[to].name);
        const int path = inferno ? FIRE : WATER;
        // Only a path already known at level 1 to 4 can grow, so this never opens a new path and
        // never lifts one above 5.
        if (iscom && rndn(100) < 10 && com[c].path[path] >= 1 && com[c].path[path] <= 4) {
            com[c].path[path]++;
            std::snprintf(text + n, sizeof text - n, "The experience led %s to an increased understanding of %s magic. ",
                          com[c].name, inferno ? "fire" : "water");
        }
        arrive(u, to, text);
    }
}

void host_horrors()
{
    dbg2("host: horrors\n");
    // The horror marks of the dominion pass of old read a scale that does
    // not exist; it marks no one and is left out.
    const int f = horrorfactor();
    for (int c = 0; c <= lastcomslot(); c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0 || unit[u].lnr >= MAXLAND) continue;
        const int lnr = unit[u].lnr;
        const int m = horrormarks(u);
        // A chance of 0 always fails the roll below, which is how the unmarked and those with
        // fixed morale are spared.
        int d = 0;
        if (m >= 1 && !isfixedmorale(u)) {
            // The chance is in thousandths. With the other terms zero, 10 marks at factor 1 give
            // 50, or 5 percent; 60 marks at factor 2 give 600, cut to 500. From factor 3 on there
            // is no cut.
            d = f * (5 * m + ((unit[u].affl & CURSED) ? 1 : 0) + getscale(lnr, 4) - getscale(lnr, 5));
            if (f < 3 && d > 499) d = 500;
        }
        if (rndn(1000) >= d) continue;
        const int nat = unit[u].owner;
        // The labyrinth is asked only after a horror has been rolled, and a horror it turns away
        // is spent for this commander.
        if (findench(ENCH_LABYRINTH, lnr, nat) >= 0 && rndn(100) < 60) {
            if (nat >= 0 && nat < MAXNATIONS)
                t2msg(newmsg(-1, nat, 1, lnr),
                      "A horror trying to get trough to %s was tricked away by the void pattern labyrinth.",
                      com[c].name);
            continue;
        }
        monass(c, -1, 1, "", -1, 0, 0);
    }
}

namespace {

// 1 while a unit of the hunter's kind walks the world.
bool hunterabroad(int hunter)
{
    // A quick way out: when the count cache is in state 1 and finds none, the scan of the units is
    // spared. Otherwise the scan decides.
    if (mccachestate() == 1 && mc(hunter, -2, -1, 1, 1) == 0) return false;
    basemonsters bases;
    for (int u = 0; u <= lastunitslot(); u++)
        if (unit[u].hp > 0 && unit[u].lnr > 0 && bases.of(unit[u].mnr) == hunter) return true;
    return false;
}

int huntchance(int m, int f, int cap)
{
    if (f >= 2) return std::min(2 * m + 1, cap);
    return m > 0 ? std::min(m / 5 + 1, 5) : 0;
}

}  // namespace

// At most one god is attacked per call, and none while the Eater is already abroad. Each eligible
// nation first has to pass an even roll, then the roll on its god's marks.
void host_eaterofgods()
{
    dbg2("host: eog\n");
    if (hunterabroad(EATEROFGODS)) return;
    const int f = horrorfactor();
    for (int nat = 5; nat < MAXNATIONS; nat++) {
        const int g = kingdom[nat].god;
        if (kingdom[nat].controller <= 0 || g < 0 || g >= MAXCOMS) continue;
        if (rndn(100) >= 50) continue;
        const int u = com[g].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0 || isfixedmorale(u)) continue;
        const int m = horrormarks(u);
        const int e = f >= 2 ? std::min(2 * m + 1, f) : m > 0 ? std::min(m / 5 + 1, 5) : 0;
        if (rndn(100) < e) {
            monass(g, EATEROFGODS, 1, "", -1, 0, 0);
            // Ends the phase, so that no second Eater is sent out in the same turn. Nations with
            // lower numbers get their roll first.
            return;
        }
    }
}

void host_hunterofheroes()
{
    dbg2("host: hunterofheroes\n");
    if (hunterabroad(HUNTEROFHEROES)) return;
    const int f = horrorfactor();
    for (int c = 0; c <= lastcomslot(); c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0) continue;
        bool qualified;
        // Members of the hall of fame are considered in 25 of 100 cases, others only if they have
        // a hero ability, and then in 10 of 100.
        if (inhalloffame(c)) qualified = rndn(100) < 25;
        else qualified = com[c].heroability > 0 && rndn(100) < 10;
        if (!qualified) continue;
        const int m = horrormarks(u);
        const int e = f > 1 ? std::min(2 * m + 1, 10) : huntchance(m, 1, 5);
        // The roll is out of 50, so each point of e is worth 2 percent. Twelve marks give e = 10
        // and 20 percent at factor 2, but e = 3 and 6 percent at factor 1; an unmarked hero is
        // hunted only from factor 2 on.
        if (rndn(50) < e && !isfixedmorale(u)) {
            monass(c, HUNTEROFHEROES, 1, "", -1, 0, 0);
            return;
        }
    }
}
