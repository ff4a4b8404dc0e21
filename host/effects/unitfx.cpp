// "Unit effects": what unit abilities do each month, and what units do to
// the province they stand in: the disease lepers spread, dreams that wear
// the dominion away, and heretics.
#include <algorithm>
#include <cstdint>

#include "units/remove.h"
#include "units/afflictions.h"
#include "host/phases/phases.h"
#include "host/provinces/landzero.h"
#include "host/provinces/provops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/messages/newmsg.h"
#include "world/nations/nationteams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/sitelookup.h"
#include "world/units/affliction.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/nations/names.h"
#include "world/units/unitindex.h"

namespace {

ukey K(int k) { return static_cast<ukey>(k); }

constexpr int NATION_DREAMERS = 127;

void trouble(int lnr) { provflags(lnr) = int16_t(provflags(lnr) | lf_trouble); }

// The message comes first, while the unit's owner and name can still be read. The caller must
// leave the unit alone afterwards, which is why host_unitfx goes straight on to the next one.
void vanish(int u, int lnr)
{
    const int m = newmsg(-1, unit[u].owner, 1, lnr);
    t2msg(m, "Suddenly %s was nowhere to be found.", unitname(u));
    vanishgroup(u);
}

}  // namespace

// Takes each living unit once, on the map or off it; effects on a province are guarded by inprov.
// The order matters: a unit that vanishes has already moved unrest and killed people this month,
// but can no longer go rogue.
void host_unitfx()
{
    dbg2("host: unitfx\n");
    const int f = horrorfactor();
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &x = unit[u];
        if (x.hp <= 0) continue;
        const int lnr = x.lnr;
        const bool inprov = lnr > 0 && lnr < MAXLAND;
        const int c = int(unitattr(u, K(223), 1));
        if (c != 0 && inprov) {
            // Tens count in full and a value of 1 to 9 is a chance for one point: 7 adds 1 at 70
            // percent, 23 adds 2 and its 3 is dropped. A negative value calms: -15 takes 1 away.
            int d = c / 10;
            if (c >= 1 && c <= 9 && rndn(10) < c) d++;
            land[lnr].unrest = int16_t(std::clamp(land[lnr].unrest + d, 0, 500));
            // Marked only when a unit of another nation is at work and the land's owner also holds
            // the fort.
            if (x.owner != land[lnr].owner && land[lnr].fortowner == land[lnr].owner) trouble(lnr);
        }
        // These two effects run down by one a month and stop at 0, wherever the unit is.
        for (int s = 0; s < UNITEFFECTS; s++)
            if ((x.effkey[s] == 651 || x.effkey[s] == 654) && x.effval[s] > 0) x.effval[s]--;
        int k = int(unitattr(u, K(288), 1));
        if (x.affl & afflmask(33)) {
            k += 3;
            // With no people left to kill, the affliction turns on its bearer.
            if (inprov && land[lnr].population <= 0) randaffliction(u, -1);
        }
        if (k > 0 && inprov) {
            // Never asks for more than live there: 5 in a province of 2 asks for 2.
            const int n = std::min<int>(k, land[lnr].population);
            takepop(lnr, n, 50);
            dbg("popkill %d in lnr %d\n", n, lnr);
        }
        if (inprov && rndn(100) < unitattr(u, K(264), 1)) {
            vanish(u, lnr);
            continue;
        }
        const int hd = int(unitattr(u, K(274), 1));
        // A province with a throne holds the unit. From factor 2 up a second roll of 25 percent
        // follows a failed first one: a value of 10 then gives 10 + 90 * 0.25 = 32.5 percent in
        // all. Units without the attribute are never rolled for.
        if (hd > 0 && inprov && !landhasthrone(lnr) && (rndn(100) < hd || (f >= 2 && rndn(100) < 25))) {
            dbg("(throne) horrordesert %s\n", unitname(u));
            vanish(u, lnr);
            continue;
        }
        const int def = int(unitattr(u, K(467), 1));
        // Owners 0 to 4 are exempt, so a unit that has become owner 2 does not go rogue again.
        if (def > 0 && rndn(100) < def && x.owner > 4 && inprov) {
            // Addressed before the owner changes, so that the nation losing the unit is told.
            const int m = newmsg(-1, x.owner, 1, lnr);
            t2msg(m, "Suddenly %s went rogue.", unitname(u));
            x.owner = 2;
        }
        if (unitattr(u, K(1117), 1) > 0) x.flags2 |= 1;
        if (unitattr(u, K(688), 1) > 0) x.flags |= uint64_t{1} << 30;
    }
}

// For each province the units are summed up first, then disease, dreams and heretics act on the
// totals. A unit that falls ill here does not change the sums of its own month.
void host_landunitfx()
{
    dbg2("host: landunitfx\n");
    for (int lnr = 1; lnr <= highestland && lnr < MAXLAND; lnr++) {
        landrec &l = land[lnr];
        const int o = l.owner;
        // a and h total the disease and heresy of all living units present, b and m the share of
        // the land owner's team; x totals the dreams of everyone.
        int a = 0, b = 0, x = 0, h = 0, m = 0;
        for (const int u : provunitsnow(lnr)) {
            const unitrec &r = unit[u];
            if (r.hp <= 0) continue;
            int lep = int(unitattr(u, K(124), 1));
            // Attribute 695 counts only while the commander's order is to make plague.
            if (r.cnr >= 0 && com[r.cnr].hostorder == ho_makeplague) lep += int(unitattr(u, K(695), 1));
            a += lep;
            if (sameteam(r.owner, o)) b += lep;
            x += int(unitattr(u, K(1111), 1));
            const int her = int(unitattr(u, K(184), 1));
            h += her;
            if (sameteam(r.owner, o)) m += her;
        }
        // Disease.
        if (a > 0) {
            // Only the foreign share infects: with a 30 and b 10, d is 20. Unrest and deaths below
            // use the whole of a, so the owner's own lepers harm his people but not his troops.
            const int d = a - b;
            dbg("fx_leper lep%d fr%d en%d\n", a, b, d);
            int affected = 0;
            if (d >= 1)
                for (const int u : provunits(lnr)) {
                    unitrec &r = unit[u];
                    if (r.hp <= 0 || !sameteam(r.owner, o) || (r.affl & afflmask(af_diseased))) continue;
                    // Resistance is a second roll after a hit: d 20 against a resistance of 50
                    // leaves a 10 percent chance.
                    if (rndn(100) < d && !(rndn(100) < getdiseaseres(u))) {
                        r.affl |= afflmask(af_diseased);
                        affected++;
                    }
                }
            l.unrest = int16_t(std::min(500, l.unrest + drn(a)));
            // Half a percent of the people for each point, rounded down: 10 points on 1000 ask for
            // 50, told as 500. From 200 points on, the limit is the whole population.
            const int deaths = takepop(lnr, std::min<int>(l.population, a * l.population / 200), 50);
            if (o >= 0) {
                const int mm = newmsg(-1, o, 1, lnr);
                if (affected)
                    t2msg(mm,
                          "A very deadly disease is spreading in %s. %d people have died and %d military units have "
                          "been affected.",
                          l.name, deaths * 10, affected);
                else
                    t2msg(mm, "A very deadly disease is spreading in %s. %d people have died.", l.name, deaths * 10);
            }
            // A fort holder other than the land's owner gets his own message, without the count of
            // units, as those belong to the owner's team.
            if (l.fortowner != o && l.fortowner >= 0) {
                const int mm = newmsg(-1, l.fortowner, 1, lnr);
                t2msg(mm, "A very deadly disease is spreading in %s. %d people have died.", l.name, deaths * 10);
            }
            if (b < a && l.fortowner == o) trouble(lnr);
        }
        // Dreams.
        int reduced = 0;
        // Each full hundred is a sure round and the rest a chance: 250 gives two rounds and a
        // third at 50 percent.
        for (; x > 0 && rndn(100) < x; x -= 100) {
            dbg("dreampreach in lnr %d, a %d\n", lnr, x);
            if (l.domnation == NATION_DREAMERS) {
                // The stronger the dominion, the rarer the gain: at 3 only a roll of 4 or 5 raises
                // it, and from 5 on it grows no more this way.
                if (l.domstr < rndn(6)) l.domstr++;
            } else if (l.domstr < rndn(11)) {
                l.domstr--;
                trouble(lnr);
                reduced++;
            }
        }
        if (reduced && o != NATION_DREAMERS && o >= 0) {
            const int mm = newmsg(-1, o, 1, lnr);
            t2msg(mm,
                  "People in %s are having strange dreams of R'lyeh and are starting to direct their thoughts and "
                  "prayers to otherworldly beings. Dominion was reduced by %d.",
                  l.name, reduced);
        }
        // Heretics.
        int lost = 0;
        // Each point is worth 20 percent: 7 points make 140, one sure loss and a second at 40
        // percent, while there is dominion left to lose.
        for (int y = 20 * h; y > 0; y -= 100) {
            const int q = rndn(100);
            if (q < y && l.domstr > 0) {
                // Read before the loss, because the last point also clears domnation and would
                // then not be counted as the owner's.
                const bool ours = sameteam(l.domnation, o);
                l.domstr--;
                if (l.domstr == 0) l.domnation = -1;
                // Counted and told only when the owner holds his fort, the dominion was his team's
                // and at least part of the heresy is foreign; otherwise it falls without a
                // message.
                if (l.fortowner == o && ours && m < h) {
                    trouble(lnr);
                    lost++;
                }
            }
            dbg("fx_idol in lnr %d, idol %d, myidol %d, lo %d, q %d\n", lnr, h, m, lost, q);
        }
        if (lost && o >= 0) {
            const int mm = newmsg(-1, o, 1, lnr);
            t2msg(mm, "Religious misconceptions and falsehoods are spreading in %s. Dominion was reduced by %d.", l.name,
                  lost);
        }
    }
}
