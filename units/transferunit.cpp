/*
 * Moves a unit between squads. It is first taken out of its old squad, then the new commander is
 * tested, and the unit is put in or, when refused, sent back or left without a squad. A new squad
 * may be opened in a free slot before the tests and is given up again if they fail. Leadership
 * counts and squad caches are dropped before the tests and again after the move, so that neither
 * rests on old numbers. At the end the mount group follows its leader, and a Skirmish formation
 * the old squad no longer needs is reset.
 */
#include "units/transferunit.h"

#include "runtime/exit.h"
#include "units/commander.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/orders/orderrules.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/batroster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

squadsetup newsquadsetup;

namespace {

constexpr int SKIRMISH = 3;
constexpr int ORD_MOVE = 1, ORD_SNEAK = 2;
constexpr ukey NEEDSIZE = static_cast<ukey>(644);  // only a commander this large may lead it

void setsquad(int u, int key)
{
    unit[u].squad = key;
    rostersquad(u);
}

bool hascom(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
}

// The squad's first living unit that is not riding in another's group.
int firstsquadunit(int key)
{
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
        if (unit[u].squad == key && unit[u].hp > 0 && unit[u].master < 0) return u;
    return -1;
}

// The units of the squad (not counting group members), and how many of
// them have fixed morale.
int squadmorals(int key, int *fixed)
{
    // The unit being moved has already left its squad when this runs, so it is not counted among
    // the others.
    int n = 0;
    *fixed = 0;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) {
        if (unit[u].squad != key || unit[u].hp <= 0 || unit[u].master >= 0) continue;
        n++;
        if (isfixedmorale(u)) (*fixed)++;
    }
    return n;
}

// Whether the unit's kind of leadership is used up; *anyroom says whether
// some other kind still has room.
bool leadershipfull(int cnr, int unr, bool *anyroom)
{
    // With 10 of 10 undead led but only 20 of 40 ordinary units, one more undead finds its kind
    // full while *anyroom is true; the caller then answers tr_refused instead of tr_full.
    int und = 0, mag = 0, mu = 0, mm = 0;
    const int led = comunits(cnr, &und, &mag);
    const int most = maxcomunits(cnr, &mu, &mm);
    *anyroom = led < most || und < mu || mag < mm;
    const int mnr = unit[unr].mnr;
    fatalif(mnr < 0 || mnr >= monstercap, "transferunit: bad mnr");
    const uint32_t f = monster[mnr].flags2;
    // The undead flag is asked first, so a type with both flags counts against undead leadership.
    if (f & m2_almostundead) return und >= mu;
    if (f & m2_magicbeing) return mag >= mm;
    return led >= most;
}

// An army that took in a unit which cannot sneak no longer hides; one that
// can no longer reach where it was going stays.
void fitorders(int cnr, int unr)
{
    comrec &c = com[cnr];
    const int lnr = unit[c.unr].lnr;
    if (c.hostorder == ORD_SNEAK && getstealth(unr) <= 0) {
        // Sneaking becomes an open move only from a province of the unit's own nation towards a
        // different one; otherwise the order is cleared.
        const bool home = lnr >= 0 && lnr < MAXLAND && land[lnr].owner == unit[unr].owner;
        c.hostorder = home && c.orderarg[0] > 0 && c.orderarg[0] != lnr ? ORD_MOVE : 0;
    }
    // Read after the change above, so that a sneak turned into a move is tested for reach too.
    const int o = c.hostorder;
    if ((o == 1 || o == 2 || o == 46 || o == 65 || o == 68) && c.orderarg[0] > 0 && !mapmove(cnr, c.orderarg[0], 0))
        c.hostorder = 0;
}

}  // namespace

int transferunit(int u, int cnr, int s, int keep)
{
    fatalif(u < 0, "tu1");
    fatalif(u >= MAXUNITS, "tu1");
    fatalif(cnr >= MAXCOMS, "transferunit: bad cnr");
    unitrec &r = unit[u];
    const int oldkey = r.squad;
    // Taken out before the tests, so that a unit returning to its own squad is not weighed against
    // itself. oldkey keeps the way back for a refusal.
    setsquad(u, -1);
    const int oldcom = oldkey >= 0 ? squad2com(oldkey) : -1;
    const int oldslot = oldcom >= 0 ? comsquadslot(oldcom, oldkey) : -1;
    const int oldform = oldslot >= 0 ? com[oldcom].squadflag[oldslot] : -1;
    if (oldcom >= 0) comunits_uncache(oldcom);
    if (cnr >= 0) comunits_uncache(cnr);
    dropsquadcache(oldkey);
    clearsquadmorale();

    int res = tr_done;
    int opened = -1;  // the slot opened for a new squad
    if (hascom(cnr)) {
        comrec &c = com[cnr];
        const int lnr = r.lnr;
        const int sfirst = s >= 0 ? firstsquadunit(s) : -1;
        bool anyroom = false;
        if ((sfirst >= 0 && unit[sfirst].lnr != lnr) || unit[c.unr].lnr != lnr) {
            res = tr_elsewhere;
        } else if (unit[c.unr].homelnr == -2) {
            res = tr_refused;
        } else {
            if (s < 0) {
                for (int k = 0; k < COMSQUADS && opened < 0; k++)
                    if (c.squad[k] < 0) opened = k;
                if (opened >= 0) {
                    s = newsquadnr(unit[c.unr].owner);
                    if (s < 0) {
                        opened = -1;
                    } else {
                        // The number has to be in the slot before the tests below, which ask
                        // comsquadslot whether the squad is this commander's.
                        c.squad[opened] = s;
                        comsquadschanged();
                        c.squadx[opened] = static_cast<int8_t>(newsquadsetup.x);
                        c.squady[opened] = static_cast<int8_t>(newsquadsetup.y);
                        c.batorder[opened] = static_cast<uint8_t>(newsquadsetup.order);
                        c.battarget[opened] = static_cast<uint8_t>(newsquadsetup.target);
                        c.squadflag[opened] = static_cast<uint8_t>(newsquadsetup.formation);
                    }
                } else {
                    s = c.squad[0];
                }
            }
            int fixed = 0;
            const int others = s >= 0 ? squadmorals(s, &fixed) : 0;
            const int need = static_cast<int>(unitattr(u, NEEDSIZE, 1));
            // The first test that fails names the result. A squad holds either only fixed morale
            // or none: with 4 others, all fixed, a fixed unit passes since 4 > 4 is false, and an
            // ordinary one fails since 4 > 0. An empty squad takes either.
            if (s < 0 || comsquadslot(cnr, s) < 0) res = tr_refused;
            else if (need > 1 && getsize(c.unr) < need) res = tr_toosmall;
            else if (isfixedmorale(u) ? others > fixed : fixed > 0) res = tr_morale;
            else if (leadershipfull(cnr, u, &anyroom)) res = anyroom ? tr_refused : tr_full;
        }
        if (res == tr_done) {
            setsquad(u, s);
            fitorders(cnr, u);
        } else {
            // The slot opened for this unit is freed again, so that a refusal leaves no empty
            // squad behind.
            if (opened >= 0) {
                c.squad[opened] = -1;
                comsquadschanged();
            }
            if (!keep) setsquad(u, oldkey);
        }
    }

    // A rider and his mounts stay one squad, whatever happened.
    if (r.master == -2) setgroupsquad(u, r.squad);
    dropsquadcache(r.squad);
    if (oldcom >= 0) comunits_uncache(oldcom);
    if (cnr >= 0) comunits_uncache(cnr);
    // A squad that kept Skirmish only for this unit may stand in a box again.
    if (oldform == SKIRMISH && r.squad != oldkey && undisciplinedunled(u)) {
        // An oldform of SKIRMISH means oldcom and oldslot are valid. The formation falls back to 0
        // only if no other living unit of the squad, group members aside, is undisciplined and
        // unled.
        bool more = false;
        for (int v = squadwalknext(oldkey, -1); v >= 0 && !more; v = squadwalknext(oldkey, v))
            more = unit[v].squad == oldkey && unit[v].hp > 0 && unit[v].master < 0 && undisciplinedunled(v);
        if (!more) com[oldcom].squadflag[oldslot] = 0;
    }
    clearlandcache(hascom(cnr) ? unit[com[cnr].unr].lnr : 0);
    return res;
}
