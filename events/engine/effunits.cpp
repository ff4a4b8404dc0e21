// The effects of an event on units and commanders: new commanders and
// units, assassinations, killing, transforming, afflicting and rewarding.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "battle/magic/hitunit.h"
#include "units/commander.h"
#include "units/create.h"
#include "units/remove.h"
#include "events/engine/effctx.h"
#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "events/engine/valid.h"
#include "units/afflictions.h"
#include "host/hostbattle.h"
#include "host/provinces/landzero.h"
#include "magic/items/itemuse.h"
#include "magic/spells/magicpaths.h"
#include "battle/units/monchange.h"
#include "magic/spells/research.h"
#include "magic/summon.h"
#include "newgame/gangs.h"
#include "world/tables/itempick.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "units/pickers.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/event.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/tables/worldrecs.h"
#include "world/units/affliction.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/speed.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/armies/squad.h"

namespace {

// Carries out the event effects that touch units and commanders, one key per call of
// applyuniteffect. The keys of one event work together through the shared effctx: some merely
// store a nation, a flag or a list of followers, so they have to come before the keys that use
// them. Creating a commander stores it in curcom and targ, where later keys for units, gear,
// killing or wounding find it. A target that is missing or dead is often replaced by a random
// commander of the province. strikeunits and fleefromprov are sweeps over the unit table that need
// no event context from their caller.
bool alive(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && unit[com[cnr].unr].hp > 0;
}

// The target when there is one, else a random commander of the acting
// nation in the province.
int targorrandom(effctx &x)
{
    // A target that died after it was set counts as no target here, so the random pick takes over.
    // The result can still be negative, and callers then drop the effect.
    if (alive(x.targ)) return x.targ;
    return randcom_any(x.lnr, x.actor, 1);
}

// A code of zero or more is the monster number itself. A negative code is resolved by getsummonmnr
// for the receiving nation, which need not be the acting one.
int monster_of(effctx &x, int64_t c)
{
    if (c >= 0) return int(c);
    return getsummonmnr(x.recv, -1, x.lnr, int(c), nullptr);
}

// Numbers outside 1 to lastmonster give a fixed word instead of a table read, so a message can be
// built from any mnr.
const char *mname(int mnr) { return mnr > 0 && mnr <= lastmonster ? monrow(mnr).name : "nothing"; }

// After a "tempunits" key the event's units are summoned ones: they leave
// the world after their next battle, like a ritual's battle summons.
void marktemp(const effctx &x, int unr)
{
    // A negative unr is let through quietly because makeunits passes the result of newunits
    // straight in.
    if (!x.temp || unr < 0) return;
    fatalif(unr >= MAXUNITS, "marktemp: bad unr");
    unit[unr].batstate = 1;
    // Mounts get the same mark as their rider. The slot list ends at the first negative entry, and
    // the master check leaves out a unit that does not name this rider as its master.
    for (int k = 0; k < MOUNTSLOTS && unit[unr].mount[k] >= 0; k++)
        if (unit[unit[unr].mount[k]].master == unr) unit[unit[unr].mount[k]].batstate = 1;
}

void makecoms(effctx &x, int key, int64_t c)
{
    // The dispatcher sends just four keys here, so whatever is left after com1, com2 and com4 is
    // com5.
    const int count = key == ef::com1 ? 1 : key == ef::com2 ? 2 : key == ef::com4 ? 4 : 5;
    int last = -1;
    for (int i = 0; i < count; i++) {
        const int cn = popcom(int(c), x.recv, x.lnr);
        // One failed creation doesn't stop the others. If all fail, curcom and targ keep what an
        // earlier key put there.
        if (cn < 0) continue;
        last = cn;
        marktemp(x, com[cn].unr);
        x.ncreated++;
    }
    if (last < 0) return;
    refreshmccache();
    // The last commander made becomes both the leader for later units and the target for later
    // effects. After com4, for instance, units that follow join the fourth one made.
    x.curcom = last;
    x.targ = last;
    // The message goes to the acting nation, so commanders given to another nation arrive without
    // a line.
    if (x.recv != x.actor) return;
    const int m = unit[com[last].unr].mnr;
    if (count == 1) {
        evline(x, "%s has joined\n", mname(m));
    } else {
        char pl[100];
        pluralname(count, mname(m), pl);
        evline(x, "%d %s has joined\n", count, pl);
    }
}

// Units join the commander this event created, or stand alone.
int makeunits(effctx &x, int64_t c, int count)
{
    // Zero is a normal count: the dice keys can be cut down to it by a leader who can't lead
    // anyone.
    if (count <= 0) return 0;
    int sq = -1;
    // Without a live commander sq stays -1 and the units stand alone. A commander whose first
    // squad slot is empty gets a new squad, and comsquadschanged must be told once the slot is
    // filled.
    if (alive(x.curcom)) {
        sq = com[x.curcom].squad[0];
        if (sq < 0) {
            sq = newsquadnr(x.recv);
            com[x.curcom].squad[0] = sq;
            comsquadschanged();
        }
    }
    const int mnr = monster_of(x, c);
    // The zero returned here also keeps the callers from announcing units that don't exist.
    if (mnr <= 0) return 0;
    if (x.temp) {
        // Temporary units are made one at a time, since marktemp needs the number of each unit and
        // a batch call hands back a single result.
        for (int i = 0; i < count; i++) marktemp(x, newunits(mnr, x.recv, 1, x.lnr, sq));
    } else {
        newunits(mnr, x.recv, count, x.lnr, sq);
    }
    refreshmccache();
    return mnr;
}

// Draws a fresh victim of type mnr for each kill and stops early when none is found, so asking for
// 8 where 3 stand kills 3. With commanderstoo false, a draw that hits a commander is replaced by a
// plain unit.
void killwhere(effctx &x, int mnr, int nation, bool commanderstoo, int times, bool one)
{
    int killed = 0;
    for (int i = 0; i < times; i++) {
        int u = randomunit(x.lnr, nation, mnr);
        if (u < 0) break;
        if (!commanderstoo && unit[u].cnr >= 0) {
            // Pick among plain units only.
            u = -1;
            // The redraw is limited to 50 tries, so a province where the matching units are all
            // commanders ends the killing instead of looping for good.
            for (int t = 0; t < 50 && u < 0; t++) {
                const int r = randomunit(x.lnr, nation, mnr);
                if (r >= 0 && unit[r].cnr < 0) u = r;
            }
            if (u < 0) break;
        }
        killunit(u);
        killed++;
    }
    if (killed == 0) return;
    refreshmccache();
    // The wording follows the caller's flag, not the number killed: the dice key uses the counted
    // form even when one unit died.
    if (one) evline(x, "%s has been killed\n", mname(mnr));
    else {
        char pl[100];
        pluralname(killed, mname(mnr), pl);
        evline(x, "%d %s have been killed\n", killed, pl);
    }
}

// Creates the assassin for assnation, gives it the followers collected so far, and fights the
// target in land 0. The keys for the assassin's nation and followers therefore have to come first;
// with no live target nothing is created.
void assassinate(effctx &x, int64_t c)
{
    if (!alive(x.targ)) return;
    const int cn = popcom(int(c), x.assnation, x.lnr);
    if (cn < 0) return;
    for (int i = 0; i < x.nfollow; i++) {
        // The first follower causes the squad to be made; the later ones find it in slot 0 and
        // join it.
        int sq = com[cn].squad[0];
        if (sq < 0) {
            sq = newsquadnr(x.assnation);
            com[cn].squad[0] = sq;
            comsquadschanged();
        }
        newunits(x.follow[i], x.assnation, 1, x.lnr, sq);
    }
    // Emptied so that a second assassin in the same event doesn't get these followers again.
    x.nfollow = 0;
    evline(x, "Assassination attempt on %s\n", comname(x.targ));
    const int tu = com[x.targ].unr;
    const int tnat = unit[tu].owner;
    // The fight itself belongs to the host step's battles: an event that
    // sends an assassin truly starts one.
    replicateland(x.lnr);
    // Land 0 now mirrors the province and serves as the battleground. It is put under the target's
    // nation, whoever owns the real province. This must follow the copying, which would otherwise
    // overwrite it.
    land[0].owner = int16_t(tnat);
    land[0].fortowner = int16_t(tnat);
    landmap[0].terrain |= uint64_t{1} << 29;
    movetoland(x.targ, x.lnr, 0, 0);
    movetoland(cn, x.lnr, 0, 0);
    host_battle(0, 0, 1, x.lnr);
    // The battle may have killed the target or taken it elsewhere, so it is brought back only if
    // it lives and still stands in land 0. This has to happen before killand clears that land.
    if (com[x.targ].unr >= 0 && unit[com[x.targ].unr].hp > 0 && unit[com[x.targ].unr].lnr == 0)
        movetoland(x.targ, 0, x.lnr, 2);
    killand(0);
    refreshmccache();
}

// Raises one magic path by one level. A live target is the sole candidate, and if its level is too
// high the effect is lost rather than passed to somebody else.
void pathboost(effctx &x, int path, int c)
{
    auto gain = [&](int cn) {
        com[cn].path[path]++;
        if (unit[com[cn].unr].owner > 4) evline(x, "%s got %s magic +1\n", comname(cn), pathname(path));
    };
    if (alive(x.targ)) {
        // A target at 4 can still rise to 5, and one at 5 stays. A target may also start from 0,
        // unlike the random pick below.
        if (com[x.targ].path[path] <= 4) gain(x.targ);
        return;
    }
    for (int i = 0; i < 1000; i++) {
        const int cn = randcom_any(x.lnr, x.actor, 1);
        if (cn < 0) return;
        const int lv = com[cn].path[path];
        // The random pick wants somebody who already knows the path, at level 1 to 4. After 1000
        // draws without a match the effect lapses.
        if (lv >= 1 && lv <= 4) {
            gain(cn);
            return;
        }
    }
    (void)c;
}

}  // namespace

// Returns 1 for a key handled here, even when nothing came of it, and 0 for a key that belongs
// elsewhere. Dice and boost keys are tested as ranges between the switches because their number of
// rolls or path is worked out from the key itself.
int applyuniteffect(effctx &x, int k, int64_t c, int64_t v, int64_t /*w*/)
{
    switch (k) {
    case ef::nation: x.recv = evtnation(x, c); return 1;
    case ef::nationench: {
        // The receiver becomes the caster of enchantment c, looked up first without a province and
        // then in the event's own. If none is found, nation 0 receives.
        int s = findench(int(c), -1, -1);
        if (s < 0) s = findench(int(c), x.lnr, -1);
        x.recv = s >= 0 ? ench[s].castnation : 0;
        if (x.recv < 0) x.recv = 0;
        return 1;
    }
    case ef::tempunits: x.temp = c != 0; return 1;
    case ef::com1: case ef::com2: case ef::com4: case ef::com5: makecoms(x, k, c); return 1;
    case ef::stealthcom: {
        const int cn = popcom(int(c), x.recv, x.lnr);
        if (cn < 0) return 1;
        x.curcom = cn;
        x.targ = cn;
        x.ncreated++;
        dbg("stealthcom: %s\n", comname(cn));
        // The hide order depends on the commander's own stealth. One without it still arrives, but
        // keeps its default order.
        if (unitattr(com[cn].unr, ukey::stealthy, 0) > 0) com[cn].hostorder = ho_hide;
        else dbg("*** stealthcom not stealthy\n");
        return 1;
    }
    case ef::unit1: {
        const int m = makeunits(x, c, 1);
        if (m > 0 && x.recv == x.actor) evline(x, "%s joined\n", mname(m));
        return 1;
    }
    case ef::bodyguard: {
        // curcom is swapped for the target so that makeunits puts the guard in the target's squad,
        // then restored so that later units still join the commander this event created.
        int save = x.curcom;
        if (alive(x.targ)) x.curcom = x.targ;
        const int m = makeunits(x, c, 1);
        x.curcom = save;
        if (m > 0 && x.recv == x.actor) evline(x, "%s joined\n", mname(m));
        return 1;
    }
    default: break;
    }
    if ((k >= ef::units1d3 && k <= ef::units4d3) || (k >= ef::units1d6 && k <= ef::units28d6)) {
        int n = 0;
        if (k <= ef::units4d3) {
            // The distance of the key from unit1 is the number of three-sided rolls.
            for (int i = 0; i < k - ef::unit1; i++) n += dn(3);
        } else {
            // The number of six-sided rolls is k - 159, so key 162 adds up three of them.
            for (int i = 0; i < k - 159; i++) n += drn(6);
            // With exactly one new commander the roll is cut to what that commander can lead: a
            // roll of 40 under a leadership of 25 gives 25 units. With several new commanders, or
            // none, the full roll stands.
            if (x.ncreated == 1 && alive(x.curcom)) {
                int und = 0, mag = 0;
                int lead = monleadership(unit[com[x.curcom].unr].mnr, &und, &mag);
                const int mnr = monster_of(x, c);
                // For monsters with this flag the best of the three leadership values counts, so
                // 10 normal, 30 undead and 0 magic leadership allow 30.
                if (mnr > 0 && (monrow(mnr).flags & (uint64_t{1} << 5))) lead = std::max(lead, std::max(und, mag));
                n = std::min(n, std::max(lead, 0));
            }
            dbg("  event_xd6units '%s'(cnr %d), mu %d, nr %d, type %d\n", alive(x.curcom) ? comname(x.curcom) : "",
                x.curcom, int(c), n, k);
        }
        const int m = makeunits(x, c, n);
        if (m > 0 && x.recv == x.actor) {
            char pl[100];
            pluralname(n, mname(m), pl);
            evline(x, "%d %s have joined\n", n, pl);
        }
        return 1;
    }
    switch (k) {
    case ef::assassin: assassinate(x, c); return 1;
    case ef::assowner: x.assnation = evtnation(x, c); return 1;
    case ef::assfollower1: case ef::assfollower1 + 1: case ef::assfollower3: case ef::assfollower1d3: {
        const int n = k == ef::assfollower1d3 ? dn(3) : k - ef::assfollower1 + 1;
        // Followers pile up over several keys until the assassin key uses them. The list holds
        // nine, and more are dropped.
        for (int i = 0; i < n && x.nfollow < 9; i++) x.follow[x.nfollow++] = int(c);
        return 1;
    }
    case ef::assscene: x.scene = int(c); return 1;
    // Later effects now fall back on a random commander, or on curcom, depending on the key.
    case ef::cleartarg: x.targ = -1; return 1;
    case ef::killmon: killwhere(x, int(c), x.actor, false, 1, true); return 1;
    case ef::kill2d6mon: killwhere(x, int(c), x.actor, false, drn(6) + drn(6), false); return 1;
    // Unlike the two kills above, this one passes no nation and lets commanders be hit.
    case ef::killcom: killwhere(x, int(c), -1, true, 1, true); return 1;
    case ef::killtarg: {
        const int cn = targorrandom(x);
        if (cn < 0) return 1;
        // The line is written while the commander still stands, because its name is read from the
        // record killgroup is about to work on.
        evline(x, "%s was killed\n", comname(cn));
        killgroup(com[cn].unr);
        refreshmccache();
        return 1;
    }
    case ef::transform: case ef::forcetransform: {
        const int cn = targorrandom(x);
        if (cn < 0) return 1;
        const int u = com[cn].unr;
        // The forced form skips this immunity check and is otherwise the same.
        if (k == ef::transform && ispolyimmune(u)) {
            evline(x, "%s resisted transformation\n", comname(cn));
            return 1;
        }
        // A negative code is resolved for the nation that owns the unit, not for the event's
        // receiver. Numbers past the table are cut to the last monster.
        int m = c >= 0 ? int(c) : summoncode(unit[u].owner, x.lnr, int(c));
        m = std::min(m, lastmonster);
        if (m > 0 && setunitmonster(u, m, 1)) evline(x, "%s was transformed\n", comname(cn));
        return 1;
    }
    case ef::remount:
        // Riders of the province that lost their mounts find them again.
        if (alive(x.targ)) remount(x.lnr);
        return 1;
    case ef::gainaff: case ef::researchaff: {
        int cn = -1;
        if (k == ef::gainaff) cn = targorrandom(x);
        else
            for (int i = 0; i < 100000 && cn < 0; i++) {
                // Draws at random until a commander with research orders turns up. A negative draw
                // means there is nobody to choose from, and the try limit ends the search where
                // nobody does research.
                const int r = randcom_any(x.lnr, x.actor, 1);
                if (r < 0) break;
                if (com[r].hostorder == ho_research) cn = r;
            }
        if (cn < 0) return 1;
        dbg("  event_gainaff '%s'(cnr %d)\n", comname(cn), cn);
        hitunit_s(-1, com[cn].unr, c, 11, 0, 1, -1, -1);
        // The value 2 has its own wording, and a mask with just bit 39 set adds no line at all.
        if (c == 2) evline(x, "%s was cursed\n", comname(cn));
        else if (uint64_t(c) != (uint64_t{1} << 39)) evline(x, "%s was wounded\n", comname(cn));
        return 1;
    }
    case ef::gainmark: {
        const int cn = targorrandom(x);
        if (cn < 0) return 1;
        hitunit_s(-1, com[cn].unr, 261, 600, 0, 1, -1, -1);
        evline(x, "%s was horror marked\n", comname(cn));
        return 1;
    }
    case ef::poison: {
        const int cn = targorrandom(x);
        if (cn < 0) return 1;
        hitunit_s(-1, com[cn].unr, c, 2, 0, 1, -1, -1);
        evline(x, "%s was poisoned (%d)\n", comname(cn), int(c));
        return 1;
    }
    case ef::banished: {
        const int cn = targorrandom(x);
        if (cn < 0) return 1;
        hitunit_s(-1, com[cn].unr, c, 108, 0, 1, -1, -1);
        evline(x, "%s was banished from this world\n", comname(cn));
        return 1;
    }
    case ef::xp: {
        const int cn = targorrandom(x);
        if (cn < 0 || v == 0) return 1;
        unitrec &u = unit[com[cn].unr];
        // The amount is in v and may be negative. The sum is held between 0 and 9999, which also
        // fits the 16-bit field: 9990 plus 50 ends at 9999, and 20 minus 50 at 0.
        u.xp = int16_t(std::clamp<int64_t>(u.xp + v, 0, 9999));
        evline(x, "%s got %d XP\n", comname(cn), int(v));
        return 1;
    }
    case ef::setxp: {
        const int cn = targorrandom(x);
        if (cn < 0 || v == 0) return 1;
        unit[com[cn].unr].xp = int16_t(std::clamp<int64_t>(v, 0, 9999));
        evline(x, "%s XP set to %d\n", comname(cn), unit[com[cn].unr].xp);
        return 1;
    }
    case ef::pathboost:
        // The value is used directly as an index into the path array, so one outside 0 to 9 stops
        // the program.
        if (c < 0 || c > 9) fatal("bad pbevent (%s)", event[x.evt].text);
        pathboost(x, int(c), int(c));
        return 1;
    case ef::strikeunits: {
        const int d = strikeunits(x.lnr, int(c));
        if (!x.worldevent) evline(x, "%d units have been killed\n", d);
        return 1;
    }
    case ef::curse: case ef::disease: {
        int n = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &r = unit[u];
            if (r.hp <= 0 || r.lnr != x.lnr) continue;
            if (k == ef::curse) {
                if (rndn(100) < c) {
                    r.affl |= afflmask(1);
                    if (r.owner == x.actor) n++;
                }
            } else if (!(r.affl & afflmask(af_diseased))) {
                // Two rolls must succeed, the event's chance and then the unit's resistance: 50
                // percent against a resistance of 40 makes 30 percent. Units already diseased were
                // left out above and don't add to the count.
                if (rndn(100) < c && rndn(100) >= getdiseaseres(u)) {
                    r.affl |= afflmask(af_diseased);
                    n++;
                }
            }
        }
        evline(x, k == ef::curse ? "%d units have been cursed\n" : "%d units have been diseased\n", n);
        return 1;
    }
    case ef::worlddisease: case ef::worldcurse: case ef::worldmark: case ef::worldheal: case ef::worldage: {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &r = unit[u];
            if (r.hp <= 0) continue;
            // Ageing takes no chance roll: c is the amount handed to each living unit that stands
            // in a real province.
            if (k == ef::worldage) {
                if (r.lnr > 0) hitunit_s(-1, u, c, 101, 0, 1, -1, -1);
                continue;
            }
            if (!(rndn(100) < c)) continue;
            if (k == ef::worlddisease) {
                if (rndn(100) >= getdiseaseres(u)) hitunit_s(-1, u, 1, 11, 4096, 1, -1, -1);
            } else if (k == ef::worldcurse) {
                r.affl |= afflmask(1);
            } else if (k == ef::worldmark) {
                hitunit_s(-1, u, 261, 600, 0, 1, -1, -1);
            } else {
                healafflictions_n(u, 100);
            }
        }
        static const char *lines[] = {"Worldwide: Units cursed\n", "Worldwide: Units affected by disease\n",
                                      "Worldwide: Units horror marked\n", "Worldwide: Units have been healed\n"};
        if (k == ef::worldage) evline(x, c >= 1 ? "Worldwide: Units have aged\n" : "Worldwide: Units have gotten younger\n");
        else evline(x, "%s", lines[k - ef::worldcurse]);
        return 1;
    }
    case ef::addequip: {
        // The gear goes to the target if it lives, otherwise to the commander this event created
        // last.
        const int cn = alive(x.targ) ? x.targ : x.curcom;
        if (!alive(cn)) return 1;
        // The value 9 means an item named in brackets in the event text. A name the item table
        // lacks gives nothing.
        if (c == 9) {
            char name[128];
            evtbracketname(x.evt, name, sizeof name);
            const int inr = itemname2nr(name);
            if (inr > 0) getitem(cn, inr);
        } else {
            randcomboost(cn, int(c));
        }
        return 1;
    }
    case ef::magicitem: {
        int inr = 0;
        if (c == 9) {
            // The named item is given as it is: the redraw rule below is for
            // random draws only.
            char name[128];
            evtbracketname(x.evt, name, sizeof name);
            inr = itemname2nr(name);
        } else {
            for (int tries = 0; tries < 1000; tries++) {
                // Below 4, the class is drawn from 0 up to c, so 2 gives 0, 1 or 2. From 4 on it
                // is 2 or 3.
                const int cls = c < 4 ? rndn(int(c) + 1) : dn(2) + 1;
                inr = randitem2(cls, 0, 0, 0, -1);
                // Items with a main level of 6 or more are drawn again, while a failed draw ends
                // the search.
                if (inr <= 0 || item[inr].mainlevel < 6) break;
            }
        }
        dbg("event_magicitem %d '%s'\n", inr, inr > 0 ? item[inr].name : "");
        // The line depends on addlabitem accepting the item, so a nation that couldn't store it
        // isn't told it gained one.
        if (inr > 0 && addlabitem(x.actor, inr, 0) >= 0) evline(x, "%s gained\n", item[inr].name);
        return 1;
    }
    case ef::visitors: {
        // A fixed band of five with their gear; the first three with battle
        // orders of their own. Gear the item table lacks is left out.
        static const int16_t mons[5] = {646, 647, 648, 649, 650};
        static const char *gear[5][5] = {
            {"Wraith Sword", "Precious", "Greenstone Armor", nullptr, nullptr},
            {"Cat Charm", "Faithful", "Storm Armor", "Blacksteel Kite Shield", "Horror Helmet"},
            {"Trueshot Longbow", "Boots of Quickness", nullptr, nullptr, nullptr},
            {"Ice Pebble Staff", "Bracers of Protection", nullptr, nullptr, nullptr},
            {"Rune Smasher", "Bracers of Protection", "Rainbow Armor", nullptr, nullptr},
        };
        static const uint8_t orders[3][2] = {{1, 0}, {1, 1}, {2, 7}};
        for (int i = 0; i < 5; i++) {
            const int cn = popcom(mons[i], x.recv, x.lnr);
            if (cn < 0) continue;
            // Units from later keys join the last visitor that was created; targ is left as it
            // was.
            x.curcom = cn;
            for (const char *g : gear[i]) {
                const int inr = g ? itemname2nr(g) : 0;
                if (inr > 0) getitem(cn, inr);
            }
            if (i < 3) {
                com[cn].comorder = orders[i][0];
                com[cn].comtarget = orders[i][1];
            }
        }
        refreshmccache();
        return 1;
    }
    default: break;
    }
    if (k >= ef::fireboost && k <= ef::holyboost) {
        const int path = k - ef::fireboost;
        int cn = alive(x.targ) ? x.targ : -1;
        if (cn < 0) {
            // Without a live target a random unit of type c is drawn. If it is no commander its
            // cnr is negative and nothing happens.
            const int u = randomunit(x.lnr, x.actor, int(c));
            cn = u >= 0 ? unit[u].cnr : -1;
        }
        // The limit is rolled, which makes high levels harder to raise: a roll of 2 sets it at 5,
        // so level 4 gains and level 5 does not.
        if (cn >= 0 && com[cn].path[path] < drn(3) + 3) {
            com[cn].path[path]++;
            if (unit[com[cn].unr].owner > 4) evline(x, "%s got %s magic +1\n", comname(cn), pathname(path));
        }
        return 1;
    }
    return 0;
}

int strikeunits(int lnr, int damage)
{
    int died = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
        // The result is unused, but the call moves the random generator on, so removing it would
        // change the rolls that follow.
        rndn(100);
        hitunit_s(-1, u, damage, 2, 0x200000, 1, 3, -1);
        // Units already dead were skipped above, so no hp left here means this strike killed the
        // unit.
        if (unit[u].hp <= 0) died++;
    }
    refreshmccache();
    return died;
}

// Empties a province nation by nation: each unit either escapes to one refuge shared by its nation
// or dies. Returns how many were dealt with, fled and dead together.
int fleefromprov(int lnr, int aquaticrule, int threshold, int msgnr)
{
    int drowned = 0, fled = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        // Nation 0 is handled even without a controller.
        if (kingdom[n].controller <= 0 && n != 0) continue;
        bool any = false;
        for (int u = 0; u <= highestunit && u < MAXUNITS && !any; u++)
            any = unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == n;
        if (!any) continue;
        int refuge = -1;
        int nb = 0;
        while (landmap[lnr].nbr[nb] > 0 && nb < MAXNBR) nb++;
        for (int i = 0; i < 102 && nb > 0; i++) {
            // Neighbours are drawn at random until one belongs to the nation or its team. If no
            // draw finds one, refuge stays -1 and the nation's units die whatever their score.
            const int r = landmap[lnr].nbr[rndn(nb)];
            if (sameteam(land[r].owner, n) || land[r].owner == n) {
                refuge = r;
                break;
            }
        }
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &r = unit[u];
            // A unit with a master is not judged by itself.
            if (r.hp <= 0 || r.lnr != lnr || r.owner != n || r.master >= 0) continue;
            if (aquaticrule && unitaquatic(u)) continue;
            const int score =
                getmountedmapmove(u) + ((canfly(u, 0) || canfloat(u)) ? 95 + rndn(11) : rndn(11) - 5);
            // Fliers and floaters add 95 to 105 to their map move, others -5 to 5. With a move of
            // 14 and a threshold of 15, a walker scores 9 to 19 and may fail, while a flier gets
            // through.
            if (score < threshold || refuge < 0) {
                dbg("fleefromprov: %s drowned\n", unitname(u));
                killgroup(u);
                drowned++;
            } else {
                dbg("fleefromprov: %s fled to lnr %d\n", unitname(u), refuge);
                r.lnr = int16_t(refuge);
                unitplaced(u);
                fled++;
            }
        }
    }
    if (drowned + fled > 0 && msgnr >= 0) {
        // A fresh context is enough here, as it just carries the message number to evline. A
        // negative msgnr means no report.
        effctx x;
        x.msgnr = msgnr;
        evline(x, "%d units died and %d units successfully retreated from the province\n", drowned, fled);
    }
    refreshmccache();
    return drowned + fled;
}
