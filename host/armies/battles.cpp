// The battles of the month, drowning, retreat and lone units.
#include "host/armies/battles.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "units/remove.h"
#include "host/armies/gateways.h"
#include "host/hostbattle.h"
#include "world/units/unitlists.h"
#include "host/mounts/groups.h"
#include "host/phases/phases.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/armies/longmarch.h"
#include "world/armies/moveflags.h"
#include "world/armies/squad.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

// battles() goes through this pointer, so a replacement must return 0 once there is nothing left
// to fight in the province.
int (*provincebattle)(int lnr, int castlemode, int withmsgs, int homelnr) = host_battle;

namespace {

constexpr int LASTLAND = 1989;  // the last province never drowns nor loses lone units
constexpr int FIELDTRIES = 21;
constexpr int FORTTRIES = 11;
constexpr ukey k_landbreathing = static_cast<ukey>(129);
constexpr ukey k_landgift = static_cast<ukey>(130);
constexpr int GOODORDER = -555;   // retreating in good order

// Fights on in one province until a call returns 0; tries caps the rounds so that the loop ends
// even where every call reports a battle.
void battles(int lnr, int mode, int tries)
{
    for (int i = 0; i < tries; i++) {
        if (provincebattle(lnr, mode, 1, lnr) == 0) break;
        // The host's own battle says so itself where units moved unseen.
        if (provincebattle != host_battle) unitsmoved();
    }
}

// The loops here pass over units with a master; groups are dealt with through calls such as
// slaygroup and fleeunitandmount.
bool attached(int u) { return unit[u].master >= 0; }

bool onmap(int u, int last) { return unit[u].lnr >= 1 && unit[u].lnr <= last; }

// A unit that cannot live where it stands: under water without breathing
// it, on land without being able to live there.
bool outofplace(int u)
{
    return issea(unit[u].lnr) ? !unitaquatic(u) : !canliveonland(u);
}

// Stricter than outofplace about who dies: a unit that can live neither on land nor in water
// counts as out of place at sea, yet does not drown there.
bool drowns(int u)
{
    const bool sea = issea(unit[u].lnr);
    if (canliveonland(u)) {
        if (!sea || unitaquatic(u)) return false;
    } else if (sea) {
        return false;
    }
    const int c = unit[u].cnr;
    // Only commanders get the item and gift checks below; anyone else in the wrong element is lost
    // at this point.
    if (c < 0) return true;
    const int mnr = unit[u].mnr;
    const int size = mnr >= 0 && mnr < monstercap ? monster[mnr].size : 0;
    // The gift must exceed the commander's size: at size 3 a gift of 4 saves him and a gift of 3
    // does not.
    if (sea) return !(unitattr(u, ukey::waterbreathing, 1) > 0 || unitattr(u, ukey::giftofwater, 1) > size);
    return !(unitattr(u, k_landbreathing, 1) > 0 || unitattr(u, k_landgift, 1) > size);
}

}  // namespace

void resolveallbattles()
{
    // Most provinces see no battle: the sides are looked for in the index,
    // built once and again only after a battle.
    const unitindexhold hold;
    const int n = makelandlist(-1, 0, -1);
    dbg2("host: resolveallbattles (%d lands)\n", n);
    for (int l = nextland(); l >= 0; l = nextland()) {
        // Both field modes are played out in a province before the next one is taken; mode 1 waits
        // for the second list, when all the field battles are over.
        battles(l, 2, FIELDTRIES);
        battles(l, 0, FIELDTRIES);
    }
    makelandlist(-1, 1, -1);
    for (int l = nextland(); l >= 0; l = nextland()) battles(l, 1, FORTTRIES);
}

void drownunits()
{
    int count = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && !attached(u) && onmap(u, LASTLAND - 1) && outofplace(u)) count++;
    // With nobody out of place the whole step ends here, including the squad key repair at its
    // end.
    if (count == 0) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || attached(cu) || !onmap(cu, LASTLAND - 1)) continue;
        // Asks whether the commander can carry his army where it stands. Only on -1 do the army's
        // unattached units there go through removesingleunit.
        const int carried = issea(unit[cu].lnr) ? watermove(c, 1) : landmove(c, 1);
        if (carried != -1) continue;
        const int lnr = unit[cu].lnr;
        for (const int u : provunitsnow(lnr))
            if (!attached(u) && unitinarmy(u, c)) removesingleunit(u);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        // Units still in a squad are skipped: the commander pass above has already judged them.
        // This pass takes commanders and squadless units.
        if (r.hp <= 0 || r.squad >= 0 || attached(u) || !onmap(u, LASTLAND - 1) || !drowns(u)) continue;
        dbg("  %s drowned\n", unitname(u));
        const int c = u2c(u);
        // Only a commander's death is reported to the owner, and the text is taken from his
        // records before slaygroup acts on them.
        if (c >= 0) {
            const int m = newmsg(-1, r.owner, 2, c);
            if (m >= 0) t2msg(m, "%s the %s drowned in %s.", com[c].name, monster[r.mnr].name, land[r.lnr].name);
        }
        slaygroup(u);
    }
    fixsquadkeys();
}

void drownbloodslaves()
{
    // While this enchantment is in force no blood slaves drown anywhere.
    if (findench(ench_seabreath, -1, -1) >= 0) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        const int cu = k.unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || k.gems[8] == 0) continue;
        const int lnr = unit[cu].lnr;
        if (lnr < 0 || lnr > LASTLAND - 1 || !issea(lnr)) continue;
        // The gift carries the army's units in the province first, by size, and what is left holds
        // one slave per point. A gift of 20 with four units of size 3 leaves 8, so of 11 slaves 3
        // drown.
        int cap = static_cast<int>(unitattr(cu, ukey::giftofwater, 1));
        for (const int u : provunitsnow(lnr))
            if (unitinarmy(u, c)) cap -= monster[unit[u].mnr].size;
        if (cap < 0) cap = 0;
        if (k.gems[8] <= cap) continue;
        const int lost = k.gems[8] - cap;
        // Here cap lies between 0 and the old count, so the narrowing loses nothing.
        k.gems[8] = static_cast<uint8_t>(cap);
        const int m = newmsg(-1, unit[cu].owner, 2, c);
        if (m >= 0) t2msg(m, "%d of %s's blood slaves drowned in %s.", lost, k.name, land[lnr].name);
    }
}

namespace {

// The four tallies of the retreat, by nation and province.
struct flee {
    // What a nation's routed units did around one province. Only the pairs
    // that saw a retreat hold a row: a month with a few routs must not lay
    // out one for every nation and province.
    struct tally {
        // A msgnr of -1 means that no report exists yet. Units counted in fort are counted in
        // friendly too.
        int32_t msgnr = -1, friendly = 0, killed = 0, fort = 0;
    };
    std::map<int, tally> rows;
    // One sortable key for the pair; fleeunits splits it again with / and %, so lnr must stay
    // below MAXLAND. If MAXLAND were 2000, nation 7 and province 12 would give 14012.
    static int at(int nat, int lnr) { return nat * MAXLAND + lnr; }
    // Looking a pair up creates its row, so call this only for a pair that has something to
    // record.
    tally &of(int nat, int lnr) { return rows[at(nat, lnr)]; }
    // The nation's retreat report for the province, made on first use.
    int report(int nat, int lnr)
    {
        // The reference writes the new number back into the row. After a failed newmsg it stays
        // negative, and the next call tries again.
        int32_t &m = of(nat, lnr).msgnr;
        if (m < 0) {
            m = newmsg(-1, nat, 10, lnr);
            if (m >= 0) t2msg(m, "Units retreating from %s.\n\n", land[lnr].name);
        }
        return m;
    }
    void add(int nat, int lnr, const char *text)
    {
        const int m = report(nat, lnr);
        if (m < 0) return;
        const size_t len = std::strlen(msg[m].text);
        // Appends within the room left in the message; text that does not fit is cut off and the
        // end stays terminated.
        std::snprintf(msg[m].text + len, MSGTEXTLEN - len, "%s", text);
    }
};

bool survivesin(int u, int lnr)
{
    const int keep = unit[u].lnr;
    // hassurvival takes no province, so the unit is put there for the length of the call. The
    // field is written directly, without setulnr, and must be restored before anything else looks
    // at the unit.
    unit[u].lnr = static_cast<int16_t>(lnr);
    const bool s = hassurvival(u) != 0;
    unit[u].lnr = static_cast<int16_t>(keep);
    return s;
}

// Whether the routed unit keeps its head; the first draw decides whether
// to ask at all.
bool smartcom(int u, int h)
{
    // Each test is reached only when the one before it failed, and most of them draw random
    // numbers, so reordering them changes all later draws.
    if (rndn(100) < 50) return true;
    const int mine = getmorale(u) + drnsum(6, 2);
    // With equal rolls on both sides a morale of 10 passes and 9 fails.
    if (mine >= dnsum(6, 2) + 10) return true;
    if (h > 0 && survivesin(u, h) && rndn(100) < 50) return true;
    return unit[u].ordpar == GOODORDER;
}

int randnbr(int lnr)
{
    // The neighbours are packed at the front of the array and the first entry of 0 or less ends
    // them; a province with none gives -1.
    int n = 0;
    while (n < MAXNBR && landmap[lnr].nbr[n] > 0) n++;
    if (n == 0) return -1;
    return landmap[lnr].nbr[rndn(n)];
}

bool fortfor(int lnr, int nat) { return lnr > 0 && land[lnr].fortnr > 0 && land[lnr].fortowner == nat; }

// A neighbour the unit may flee to; a hasty unit takes its first try.
int fleedest(int u, int h, bool smart)
{
    const bool swims = unitaquatic(u) != 0;
    // Draws may repeat, and there may be no fitting neighbour at all, hence the cap. Where one
    // neighbour in five will do, a smart unit keeps drawing until it comes up, while a hasty one
    // has a single chance in five.
    for (int t = 0; t < 1000; t++) {
        const int d = randnbr(h);
        if (d < 0) return -1;
        if (issea(d) && !swims) {
            if (!smart) return -1;
            continue;
        }
        if (retreatok(u, h, d)) return d;
        if (!smart) return -1;
    }
    return -1;
}

void killfled(int u, int lnr)
{
    // Moving the unit out of PLACE_FLED first also keeps the later passes of fleeunits, which look
    // for that place, from taking it up again.
    setulnr(u, lnr);
    slaygroup(u);
}

const char *hisher(int u) { return isfemale(u) ? "her" : "his"; }

void fleecommander(flee &t, int c)
{
    const int cu = com[c].unr;
    const int nat = unit[cu].owner;
    // For a routed unit ordtarget holds the province it fled from. Without a valid one dest stays
    // -1 below and the commander dies.
    int h = unit[cu].ordtarget;
    if (h >= 1990) {
        dbg("*** HFU1: bad lnr %d\n", h);
        h = -1;
    }
    const bool smart = smartcom(cu, h);
    int dest = -1;
    if (h > 0) {
        if (fortfor(h, nat)) {
            // A friendly fort at the battle site is certain for a commander who keeps his head and
            // an even chance for one who does not; failing that he gets one hasty try at a
            // neighbour.
            if (smart || rndn(100) < 50) dest = FLEDINTOFORT;
            else dest = fleedest(cu, h, false);
        } else {
            dest = fleedest(cu, h, smart);
        }
    }
    // This count serves only the log line below.
    int units = 0, dispersed = 0;
    for (const int u : provunitsnow(PLACE_FLED))
        if (unit[u].hp > 0 && u != cu && unit[u].squad >= 0 && comsquadslot(c, unit[u].squad) >= 0) units++;
    dbg("  flee: %s, smart %d, lnr %d, dest %d, units %d\n", com[c].name, smart ? 1 : 0, h, dest, units);
    bool dies = dest == -1;
    if (dest == -1) dbg("  flee: %s marked for killing\n", com[c].name);
    int following = 0;
    // Followers leave the place as they go; none comes into it meanwhile.
    for (const int u : provunits(PLACE_FLED)) {
        unitrec &r = unit[u];
        if (r.lnr != PLACE_FLED || r.hp <= 0 || u == cu || r.owner != nat || attached(u) || r.squad < 0 ||
            comsquadslot(c, r.squad) < 0)
            continue;
        const int bonus = squadmorale(r.squad);
        // Discipline adds 3 and the closing -3 takes it back, so only undisciplined troops pay.
        // With equal rolls and no bonus, morale 10 holds when disciplined but counts as 7 when
        // not, and then needs a squad bonus of 2 to hold.
        const int mine = getmaxmorale(u, 0) + dnsum(6, 2) + 2 * bonus +
                         (unitattr(u, ukey::undisciplined, 1) > 0 ? 0 : 3) - 3;
        if (mine < dnsum(6, 2) + 10) {
            // A rider leaves the squad with his whole group.
            fleeunitandmount(u, -999);
            dispersed++;
            continue;
        }
        if (dest == FLEDINTOFORT) {
            setulnr(u, h);
            r.ordtarget = -1;
            following++;
        } else if (dest > 0 && retreatok(u, h, dest)) {
            setulnr(u, dest);
            r.ordtarget = -1;
            following++;
        } else {
            dbg("  flee: %s couldn't follow\n", unitname(u));
            fleeunitandmount(u, -999);
        }
    }
    // With dest at -1 nobody can follow, so this second check is the only way to a death with
    // following above 0.
    if (dest > 0 && !retreatok(cu, h, dest)) {
        dbg("*** flee: %s couldn't flee to his chosen dest\n", com[c].name);
        dies = true;
    }
    char where[120];
    if (dest == FLEDINTOFORT) std::snprintf(where, sizeof where, "the fortification in %s", land[h].name);
    else if (dest > 0) std::snprintf(where, sizeof where, "%s", land[dest].name);
    else where[0] = 0;
    char text[800];
    const char *nm = com[c].name;
    if (!dies) {
        setulnr(cu, dest == FLEDINTOFORT ? h : dest);
        unit[cu].ordtarget = -1;
        // The wording depends on whether anyone followed and whether anyone dispersed, which keeps
        // zero counts out of the report.
        if (following == 0 && dispersed == 0)
            std::snprintf(text, sizeof text, "%s retreated successfully to %s.\n\n", nm, where);
        else if (following == 0)
            std::snprintf(text, sizeof text,
                          "%s retreated successfully to %s.  %s's units dispersed after the battle and retreated on "
                          "their own.\n\n",
                          nm, where, nm);
        else if (dispersed == 0)
            std::snprintf(text, sizeof text, "%s together with %d units under %s command retreated successfully to %s.\n\n",
                          nm, following, hisher(cu), where);
        else
            std::snprintf(text, sizeof text,
                          "%s together with %d units under %s command retreated successfully to %s.  %d of %s's units "
                          "dispersed after the battle and retreated on their own.\n\n",
                          nm, following, hisher(cu), where, dispersed, nm);
    } else {
        dbg("  flee: broken unit %s has been killed (%d %d)\n", nm, h, dest);
        if (following == 0 && dispersed == 0)
            std::snprintf(text, sizeof text, "%s was killed when retreating into enemy territory.\n\n", nm);
        else if (following == 0)
            std::snprintf(text, sizeof text,
                          "%s was killed when retreating into enemy territory.  %s's units dispersed after the battle "
                          "and retreated on their own.\n\n",
                          nm, nm);
        else
            std::snprintf(text, sizeof text,
                          "%s together with %d units under %s command were lost when retreating into enemy territory.  "
                          "%d of %s's units dispersed after the battle and retreated on their own.\n\n",
                          nm, following, hisher(cu), dispersed, nm);
    }
    // The report is filed under the province fled from, not the destination; without a known
    // province there is none.
    if (h > 0) t.add(nat, h, text);
    com[c].hostorder = 0;
    if (dies) killfled(cu, h > 0 ? h : -1);
}

void fleeunit(flee &t, int u)
{
    unitrec &r = unit[u];
    const int nat = r.owner;
    // Here c is the province the unit fled from, not a commander; later code tallies under it.
    int c = r.ordtarget;
    if (c > highestland) {
        dbg("*** HFU2: bad lnr %d/%d, %s\n", c, highestland, unitname(u));
        c = -1;
    }
    // Up to three even chances: one for everybody, one more for a unit at home in that terrain and
    // one more for a retreat in good order. That makes 50, 75 or 87.5 percent.
    bool smart = rndn(100) < 50;
    if (!smart && c > 0 && survivesin(u, c)) smart = rndn(100) < 50;
    if (!smart && r.ordpar == GOODORDER) smart = rndn(100) < 50;
    const bool refuge = fortfor(c, nat);
    int dest = -1;
    // The fort takes only units that keep their heads; a hasty one tries a neighbour even with a
    // friendly fort at hand.
    if (c > 0) dest = refuge && smart ? FLEDINTOFORT : fleedest(u, c, smart);
    dbg("  flee: unit %s, smart %d, dest %d\n", unitname(u), smart ? 1 : 0, dest);
    // Cleared for every outcome; c keeps the value for the code below.
    r.ordtarget = -1;
    if (dest == FLEDINTOFORT) {
        setulnr(u, c);
        t.of(nat, c).friendly++;
        // Counted in friendly as well, so friendly minus fort is the number that reached other
        // provinces.
        t.of(nat, c).fort++;
    } else if (dest > 0) {
        setulnr(u, dest);
        t.of(nat, c).friendly++;
    } else {
        dbg("  broken alone unit %s has been killed\n", unitname(u));
        killfled(u, c);
        if (c > 0) t.of(nat, c).killed++;
    }
}

}  // namespace

void fleeunits()
{
    dbg("host: fleeunits\n");
    // The order of the passes matters: those who may not flee die first, then commanders lead
    // their squads away, and the loose units come last because the commander pass adds dispersed
    // followers to them.
    flee t;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.lnr != PLACE_FLED || r.hp <= 0) continue;
        // Independents and mercenaries are not given a retreat; they die without a province and
        // without a tally.
        if (r.owner < 5 || r.homelnr == -2) {
            dbg("killing fleeing indep/merc unit: %s\n", unitname(u));
            killfled(u, -1);
        }
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.lnr != PLACE_FLED || r.hp <= 0 || !isfixedmorale(u)) continue;
        dbg("killing fleeing mindless unit: %s\n", unitname(u));
        killfled(u, -1);
    }
    regainriders();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].lnr != PLACE_FLED || unit[cu].hp <= 0 || attached(cu)) continue;
        fleecommander(t, c);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // Commanders had their turn in the pass above.
        if (r.lnr != PLACE_FLED || r.hp <= 0 || r.cnr >= 0 || attached(u) || r.owner < 0) continue;
        fleeunit(t, u);
    }
    // Nation by nation, province by province, as the rows are ordered.
    for (const auto &[i, r] : t.rows) {
        const int n = i / MAXLAND, l = i % MAXLAND;
        if (n < 5) continue;
        const int fr = r.friendly, k = r.killed, f = r.fort;
        // A row made only by a commander's report has no loose units to sum up.
        if (fr + k <= 0) continue;
        char text[400];
        // With 7 friendly, 3 of them in the fort, and 2 killed, the second text gives a total of
        // 9, with 3 in the fort and 4 elsewhere. The last two texts are for when friendly and fort
        // are equal.
        if (f < fr && f == 0)
            std::snprintf(text, sizeof text,
                          "A total of %d units dispersed and retreated on their own, %d of them made it back to "
                          "friendly territory.\n\n",
                          fr + k, fr);
        else if (f < fr)
            std::snprintf(text, sizeof text,
                          "A total of %d units dispersed and retreated on their own, %d of them retreated into the "
                          "friendly fort and %d retreated to other friendly territories.\n\n",
                          fr + k, f, fr - f);
        else if (k == 0)
            std::snprintf(text, sizeof text,
                          "A total of %d units dispersed and retreated on their own, %d of them retreated into the "
                          "friendly fort.\n\n",
                          fr + k, f);
        else
            std::snprintf(text, sizeof text,
                          "A total of %d units dispersed and retreated on their own, %d of them retreated into the "
                          "friendly fort and %d were never seen again.\n\n",
                          fr + k, f, k);
        // The row for this pair already exists, so add inserts nothing into the map being walked.
        t.add(n, l, text);
    }
}

void offloners()
{
    dbg2("host: offloners\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // Only living units with neither squad, commander record nor master are taken; armies are
        // left alone.
        if (r.hp <= 0 || r.lnr < 0 || r.lnr > LASTLAND - 1 || r.squad >= 0 || r.cnr >= 0 || attached(u)) continue;
        const landrec &l = land[r.lnr];
        // The fort's owner is checked besides the province's, so a defender's lone units survive
        // where an enemy holds the land around the fort.
        if (sameteam(r.owner, l.owner) || r.owner == l.fortowner) continue;
        dbg("%s is alone in enemy territory (%d), killing it.\n", unitname(u), r.lnr);
        slaygroup(u);
    }
}
