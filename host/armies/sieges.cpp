// Construction, sieges, forts of ice, siege owners, defence and reclaiming.
#include "host/armies/sieges.h"

#include <algorithm>
#include <cstdio>

#include "ai/comstr.h"
#include "host/armies/forts.h"
#include "host/hostbattle.h"
#include "host/phases/phases.h"
#include "orders/rho.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

namespace {

// Carries out the yearly round of work on buildings, fort walls, land ownership and throne
// blessings, one pass over the provinces at a time. The state they share is the land record: its
// owner and fortowner differ while a fort is besieged or an ally holds the land, and most
// decisions start from that pair. Construction runs before the siege work in the same call, so
// walls are judged with the new buildings in place. Melting keeps its progress in the province's
// attribute slots between calls. Results reach the players as messages to the owner or the fort
// holder.
constexpr int MELTKEY = 1;
constexpr uint32_t fortf_melts = 1u << 19;
constexpr nkey nk_keepdefence = static_cast<nkey>(290);

// A negative nation gets nothing, so callers may pass an owner or fort holder without checking it.
// If no message can be made, the text is dropped.
void tell(int nation, int lnr, const char *text)
{
    if (nation < 0) return;
    const int m = newmsg(-1, nation, 1, lnr);
    if (m >= 0) t2msg(m, "%s", text);
}

// Asks whether the land's owner has a living unit in the province that is not sneaking. In a siege
// the land's owner is the besieger.
bool besiegerpresent(int lnr)
{
    const int owner = land[lnr].owner;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == owner && !issneaking(u)) return true;
    return false;
}

// Walks the commanders and carries out their building and demolition orders. Apart from fort
// building, an order ends as Defend whether or not its condition held, so a failed one is not
// tried again.
void buildorders()
{
    // Marks provinces whose fort has been worked on in this call. Several commanders with the
    // order in one province still advance it by a single step. Being static, the array must be
    // cleared on entry.
    static bool built[MAXLAND];
    std::fill(std::begin(built), std::end(built), false);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        const int u = k.unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0 || unit[u].lnr >= MAXLAND) continue;
        const int lnr = unit[u].lnr, nat = unit[u].owner;
        landrec &x = land[lnr];
        char text[600];
        switch (k.hostorder) {
        case ho_buildlab:
            x.lab = 1;
            k.hostorder = ho_defend;
            break;
        // A temple needs a sacred commander, while a lab has no such condition.
        case ho_buildtemple:
            if (issacred(u)) x.temple = 1;
            k.hostorder = ho_defend;
            break;
        case ho_buildfort: {
            const int f = x.fortbuild;
            dbg("com %d building fort nbr %d\n", c, f);
            // A number outside 1 to 49 cancels both the order and the planned fort, which keeps it
            // from being used for the build time and the name.
            if (f < 1 || f > 49) {
                dbg("*** warning: build bad f %d\n", f);
                k.hostorder = ho_defend;
                x.fortbuild = 0;
                break;
            }
            if (built[lnr]) break;
            built[lnr] = true;
            bool done = false;
            if (sameteam(x.owner, x.fortowner)) {
                x.fortprogress = static_cast<uint8_t>(x.fortprogress + 1);
                // Unfinished work leaves the order standing, so it goes on at the next call. With
                // a build time of 3 the first two calls stop here and the third completes the
                // fort.
                if (x.fortprogress < fortbuildtime(f)) break;
                x.fortnr = static_cast<uint8_t>(f);
                // A new fort starts with full walls. gfdef is given only the province, so the fort
                // number is stored before the call.
                x.walls = static_cast<int16_t>(gfdef(lnr));
                std::snprintf(text, sizeof text, "The construction of the %s in %s is completed.", fortname(f), x.name);
                tell(x.owner, lnr, text);
                done = true;
            } else {
                // Under siege the orders end, but fortbuild and fortprogress are kept, so a later
                // order resumes from the same step.
                std::snprintf(text, sizeof text,
                              "The construction of the %s in %s could not progress because the fort was besieged. The "
                              "construction can be resumed once the siege is lifted.",
                              fortname(f), x.name);
                tell(x.owner, lnr, text);
            }
            // Every Build fort order here ends, while the work done still
            // shows, so a finished fort is not paid back.
            rhofilter(-1, lnr, ho_buildfort, 1);
            if (done) {
                x.fortbuild = 0;
                x.fortprogress = 0;
            }
            break;
        }
        case ho_demolishfort:
            // Tearing down the fort takes both land and fort, whereas a lab or temple needs only
            // the fort.
            if (x.owner == nat && x.fortowner == nat) x.fortnr = 0;
            k.hostorder = ho_defend;
            break;
        case ho_demolishlab:
            if (x.fortowner == nat) x.lab = 0;
            k.hostorder = ho_defend;
            break;
        case ho_demolishtemple:
            if (x.fortowner == nat) x.temple = 0;
            k.hostorder = ho_defend;
            break;
        default:
            break;
        }
    }
}

// Updates the walls for one step of siege and tells both sides. Without a siege the walls return
// to full at once, however damaged they were.
void siege(int lnr)
{
    landrec &x = land[lnr];
    const int full = gfdef(lnr);
    if (sameteam(x.owner, x.fortowner)) {
        x.walls = static_cast<int16_t>(full);
        return;
    }
    const int ss = siegestrength(x.owner, lnr, 0);
    const int ds = countdefenders(lnr, nullptr);
    const int r = enchwallbonus(lnr);
    dbg("fortsiege: ss %d, ds %d, fortdef %d, maxfortdef %d, res %d\n", ss, ds, x.walls, full, r);
    // The surplus of the stronger side moves the walls. With walls 100, besiegers 60, defenders 20
    // and a bonus of 25, the loss is 40 * 75 / 100 = 30, leaving 70. The bonus reduces damage
    // only, so a defenders' surplus of 10 repairs the full 10, up to the maximum.
    int walls = std::min<int>(x.walls, full);
    if (ds < ss) walls -= (ss - ds) * (100 - r) / 100;
    else walls += ds - ss;
    walls = std::clamp(walls, 0, std::max(full, 0));
    x.walls = static_cast<int16_t>(walls);
    const bool present = besiegerpresent(lnr);
    // The walls are already stored at this point; leaving here only spares both sides a message.
    if (ss <= 0 && !present) return;
    char a[600], d[600];
    // The texts are tried in order. A breach needs walls at 0 and a besieger in view, so strength
    // without visible units does not announce one.
    if (walls == 0 && present) {
        std::snprintf(a, sizeof a, "The entrance to the fortification in %s has been breached. We can storm the fort any "
                                   "time now.", x.name);
        std::snprintf(d, sizeof d, "The entrance to the fortification in %s has been breached. The enemy might storm "
                                   "the fort any time now.", x.name);
    } else if (walls >= full) {
        std::snprintf(a, sizeof a, "The fortification in %s is unharmed, we need more men to breach it.", x.name);
        std::snprintf(d, sizeof d, "We are under siege in %s, but the enemy cannot harm our walls.", x.name);
    } else if (!present) {
        return;
    } else if (ds >= ss) {
        std::snprintf(a, sizeof a, "The defenders of the fort in %s are repairing the fort faster than we can tear it "
                                   "down. We need more men in order to breach it.", x.name);
        std::snprintf(d, sizeof d, "We are under siege in %s but we are repairing the walls faster than they are broken "
                                   "down.", x.name);
    } else if (ss >= ds + 15 || walls < 16) {
        std::snprintf(a, sizeof a, "We have started to destroy the fort in %s. %s", x.name,
                      walltext(lnr));
        std::snprintf(d, sizeof d, "We are under siege in %s and our walls are damaged.", x.name);
    } else {
        std::snprintf(a, sizeof a, "We have started to destroy the gate at the fort in %s, but work is going very "
                                   "slowly. We need more men or much more time to succeed.", x.name);
        std::snprintf(d, sizeof d, "We are under siege in %s and our walls are damaged.", x.name);
    }
    tell(x.owner, lnr, a);
    tell(x.fortowner, lnr, d);
}

}  // namespace

// The melt count lies in whichever attribute slot bears MELTKEY. No such slot means 0, the same as
// a fort that never melted.
int meltcount(int lnr)
{
    for (int i = 0; i < LANDATTRS; i++)
        if (land[lnr].landattrkey[i] == MELTKEY) return land[lnr].landattrval[i];
    return 0;
}

// The search must pass a free slot and go on, because the key may sit further back and would
// otherwise be stored twice. An existing entry is overwritten even with 0 and keeps its slot. A
// new entry is made only for a nonzero value, and is dropped if no slot is free.
void setmeltcount(int lnr, int value)
{
    landrec &x = land[lnr];
    int freeslot = -1;
    for (int i = 0; i < LANDATTRS; i++) {
        if (x.landattrkey[i] == MELTKEY) {
            x.landattrval[i] = value;
            return;
        }
        if (x.landattrkey[i] == 0 && freeslot < 0) freeslot = i;
    }
    if (freeslot < 0 || value == 0) return;
    x.landattrkey[freeslot] = MELTKEY;
    x.landattrval[freeslot] = value;
}

// Counts living units of the land's owner that are not sneaking. The fort holder's units do not
// count when he is someone else.
int visibledefenders(int lnr)
{
    int n = 0;
    const int owner = land[lnr].owner;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == owner && !issneaking(u)) n++;
    return n;
}

void host_construction()
{
    dbg2("host: build\n");
    buildorders();
    // Buildings have just changed, so the cached land values are dropped before the siege work
    // reads the provinces.
    clearlandcache2(-1);
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (land[l].fortnr > 0) siege(l);
}

// Heat, a negative scale, adds to the melt count and cold takes from it. At scale 0 nothing
// changes.
void meltforts()
{
    dbg2("host: meltforts\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        const int f = x.fortnr;
        if (f <= 0 || f >= MAXFORTS || !(fort[f].fortflags & fortf_melts)) continue;
        const int h = getscale(l, 2);
        int m = meltcount(l);
        char text[600];
        if (h >= 0) {
            if (h > 0 && m > 0) {
                // Recovery is three per point of cold: a count of 7 at scale 2 falls to 1, and the
                // next call brings it to 0 and sends the message. A ruin is not reported as
                // recovered.
                m = std::max(0, m - 3 * h);
                setmeltcount(l, m);
                if (m == 0 && f != FORT_RUIN) {
                    std::snprintf(text, sizeof text, "The %s in %s has fully recovered from the earlier melting.",
                                  fortname(f), x.name);
                    tell(x.fortowner, l, text);
                }
            }
            continue;
        }
        // Greater heat makes a step likelier: at -1 a draw of 0 melts, at -2 a draw of 1 does as
        // well.
        const bool melting = rndn(3) < -h;
        if (melting) dbg("fort in %d melts a bit\n", l);
        text[0] = 0;
        // The stages use the count from before this step. From 15 the fort is gone and from 10 it
        // is a ruin, with or without a new step now. The warnings at 5 to 9 and at 0 come only
        // with a step, and 1 to 4 passes in silence.
        if (m > 14) {
            std::snprintf(text, sizeof text, "The %s in %s has completely melted away due to the prolonged heat",
                          fortname(f), x.name);
            x.fortnr = 0;
        } else if (m > 9) {
            std::snprintf(text, sizeof text,
                          "The %s in %s has mostly melted away due to the prolonged heat. The damage is now beyond "
                          "repair and the half melted fort has to be destroyed so a new and better fort can be built. "
                          "If left in the heat the fort is likely to be destroyed completely.",
                          fortname(f), x.name);
            x.fortnr = FORT_RUIN;
        } else if (m > 4 && melting) {
            std::snprintf(text, sizeof text,
                          "The %s in %s is melting badly. It might be permanently damaged unless the province gets "
                          "colder.",
                          fortname(f), x.name);
        } else if (m == 0 && melting) {
            std::snprintf(text, sizeof text,
                          "The %s in %s has started to melt. It might be damaged unless the province gets colder.",
                          fortname(f), x.name);
        }
        if (text[0]) tell(x.fortowner, l, text);
        if (melting) setmeltcount(l, m + 1);
    }
}

// Hands a siege to the team member with a clearly stronger army, so that the land's owner is the
// nation leading it.
void host_siege()
{
    dbg2("host: changesieger\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        if (x.fortnr <= 0 || sameteam(x.owner, x.fortowner)) continue;
        int b = armystrength(x.owner, l);
        for (int n = 5; n < MAXNATIONS; n++) {
            if (n == x.owner || !sameteam(n, x.owner)) continue;
            const int c = armystrength(n, l);
            // The change needs more than one and a half times the strength: against 100, an army
            // of 150 leaves the owner in place and 151 takes over. The new strength becomes the
            // mark, so later nations must beat the new owner by the same margin.
            if (3 * b >= 2 * c) continue;
            dbg("  Changing siege owner in %d, %d->%d\n", l, x.owner, n);
            x.owner = static_cast<int16_t>(n);
            b = c;
        }
    }
}

// Caps local defence at the population. Negative population is set to 0 first, because the
// narrowing to uint8_t would turn it into a large defence.
void reducedefence()
{
    dbg2("host: undefence\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        if (x.population < 0) x.population = 0;
        if (nationdefattr(x.owner, nk_keepdefence) == 0) {
            if (x.pd > x.population) {
                dbg("  reducing defence in %d due to low pop\n", l);
                x.pd = static_cast<uint8_t>(x.population);
            }
        } else if (x.fortnr == 0 && x.pd > x.population && x.pd > 1) {
            // Nations with this attribute keep their defence wherever a fort stands. Without a
            // fort it drops to the population but not below 1, so a defence of 10 with population
            // 0 becomes 1.
            dbg("  reducing defence in %d due to low pop (und)\n", l);
            x.pd = static_cast<uint8_t>(std::max<int>(x.population, 1));
        }
    }
}

// Gives land back to the fort's holder in two passes. The first takes land on which the owner has
// no visible unit, so sneaking units cannot hold it. The second takes what is still held by a
// teammate, even with his units there.
void host_reclaim()
{
    dbg2("host: reclaim\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        if (x.owner == x.fortowner) continue;
        const int n = visibledefenders(l);
        dbg("  land %s has %d defenders\n", x.name, n);
        if (n > 0) continue;
        dbg("  reclaimed\n");
        lq(l, x.fortowner);
    }
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        if (x.owner == x.fortowner || !sameteam(x.owner, x.fortowner)) continue;
        dbg("  land %s reclaimed from ally\n", x.name);
        lq(l, x.fortowner);
    }
}

namespace {

constexpr int BLESSFIRST = 1000, BLESSLAST = 1050;  // the blessing keys thrones and designs give

// Reads kingdom without checking the index, so heldsites tests the range before it calls this.
bool playingnation(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }

// The key's total over the sites of the provinces whose fort the nation, or
// a playing nation of its team, holds.
int heldsites(int n, nkey key)
{
    int v = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const int h = land[l].fortowner;
        if (h == n || (h >= 0 && h < MAXNATIONS && sameteam(h, n) && playingnation(h)))
            v += landsiteattr(l, key, 1, 0);
    }
    return v;
}

}  // namespace

// Drops claims whose throne lies in a fort no longer held by the claimant's team, then rebuilds
// the blessing list of the nations in play.
void throneblessings()
{
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        if (x.claimed <= 0 || sameteam(x.claimed, x.fortowner)) continue;
        dbg("  throne in %d declaimed\n", l);
        x.claimed = 0;
    }
    // The pretender's blessings are the team's thrones and sites, and what
    // the team leader's nation gives.
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0) continue;
        dominionrec &d = dominion[n];
        // The list is wiped and rebuilt from nothing, so a blessing whose source was lost does not
        // linger.
        std::fill(std::begin(d.attrkey), std::end(d.attrkey), 0);
        std::fill(std::begin(d.attrval), std::end(d.attrval), 0);
        int k = 0;
        // Keys are taken in rising order and a total of 0 uses no slot. When DOMATTRS entries are
        // filled, the higher keys are left out. A key worth 2 from sites and 1 from the team is
        // stored as 3.
        for (int key = BLESSFIRST; key <= BLESSLAST && k < DOMATTRS; key++) {
            const nkey nk = static_cast<nkey>(key);
            const int v = heldsites(n, nk) + teamnationdefattr(n, nk);
            if (v == 0) continue;
            d.attrkey[k] = key;
            d.attrval[k] = v;
            k++;
        }
    }
}
