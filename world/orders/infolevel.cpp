#include "world/orders/infolevel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/exit.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/orders/fogrules.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

// The host asks for every nation and province when it writes the turn files
// and the map asks for every province of a plane each frame, so nothing here
// walks a whole table per question. Once per clearinfocache the commanders
// and scout reports are sorted by province and the few enchantments the fog
// reads are found; every answer, and the part of it a neighbour reads, is
// then kept per nation and province until the next clearinfocache. The
// answers are those of infolevel_plain.

namespace {

// Bumped by clearinfocache; anything stamped with an older one is forgotten.
uint32_t fogclock = 1;

// ---- What every nation's questions share, laid out once a clock ----
uint32_t laidout = 0;
// The live commanders standing in each province, in number order, with
// their nations: those of province l are comat[comstart[l] .. comstart[l+1]).
struct comhere {
    int32_t cnr;
    int16_t owner;
};
std::array<int32_t, MAXLAND + 1> comstart;
std::array<comhere, MAXCOMS> comat;
// The scout reports on each province, in slot order, with what the fog
// reads of them, so that a question never reaches into the long message
// records: those of province l are repat[repstart[l] .. repstart[l+1]).
struct report {
    int16_t player;
    uint8_t own;      // the nation's own report, not an ally's
    uint8_t detailed; // observation bits above 0
};
std::array<int32_t, MAXLAND + 1> repstart;
std::array<report, MAXMSG> repat;
std::array<uint8_t, MAXLAND> eyeon;      // some province sight enchantment targets it
int mirage = -1;                         // the mirage over the world, -1 none

constexpr int mt_scoutown = 5;
constexpr int mt_scoutally = 8;

void layout()
{
    if (laidout == fogclock) return;
    laidout = fogclock;

    // Counted per province first, then laid out in commander order.
    auto standsin = [](int c) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
        const int l = unit[u].lnr;
        return l >= 1 && l < MAXLAND ? l : -1;
    };
    const int lastc = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    comstart.fill(0);
    for (int c = 0; c <= lastc; c++) {
        const int l = standsin(c);
        if (l >= 0) comstart[l + 1]++;
    }
    for (int l = 1; l <= MAXLAND; l++) comstart[l] += comstart[l - 1];
    static std::array<int32_t, MAXLAND> next;
    std::copy(comstart.begin(), comstart.begin() + MAXLAND, next.begin());
    for (int c = 0; c <= lastc; c++) {
        const int l = standsin(c);
        if (l >= 0) comat[next[l]++] = comhere{c, unit[com[c].unr].owner};
    }

    auto reporton = [](int m) {
        const msgrec &r = msg[m];
        if (r.msgtype != mt_scoutown && r.msgtype != mt_scoutally) return -1;
        const int l = r.ref[0];
        return l >= 1 && l < MAXLAND ? l : -1;
    };
    const int lastm = highmsg < MAXMSG ? highmsg : MAXMSG - 1;
    repstart.fill(0);
    for (int m = 0; m <= lastm; m++) {
        const int l = reporton(m);
        if (l >= 0) repstart[l + 1]++;
    }
    for (int l = 1; l <= MAXLAND; l++) repstart[l] += repstart[l - 1];
    std::copy(repstart.begin(), repstart.begin() + MAXLAND, next.begin());
    for (int m = 0; m <= lastm; m++) {
        const int l = reporton(m);
        if (l < 0) continue;
        repat[next[l]++] = report{msg[m].player, uint8_t(msg[m].msgtype == mt_scoutown),
                                  uint8_t(scoutobs(m) > 0)};
    }

    eyeon.fill(0);
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        const enchrec &e = ench[i];
        if ((e.enchnr == fog::ench_provsight || e.enchnr == fog::ench_provsight2) && e.target >= 1 &&
            e.target < MAXLAND)
            eyeon[e.target] = 1;
    }
    mirage = findench(fog::ench_mirage, -1, -1);
}

// ---- Per nation ----
struct natfog {
    uint32_t clock = 0;
    bool worldsight = false;
    uint32_t attrclock = 0;  // the nation's defining attributes, when it is a dominion's nation
    int deathattr = 0, disguiseattr = 0;
    uint32_t reachclock = 0;
};
std::array<natfog, MAXNATIONS> natinfo;

natfog &nationfog(int n)
{
    natfog &f = natinfo[n];
    if (f.clock != fogclock) {
        f.clock = fogclock;
        f.worldsight = findench_ally(fog::ench_worldsight, -1, n) >= 0;
    }
    return f;
}

const natfog &domattrs(int d)
{
    natfog &f = natinfo[d];
    if (f.attrclock != fogclock) {
        f.attrclock = fogclock;
        f.deathattr = nationdefattr(d, nkey::domdeathsense);
        f.disguiseattr = d >= 5 ? nationdefattr(d, nkey::domdisguise) : 0;
    }
    return f;
}

// ---- Per nation and province ----
struct provfog {
    uint32_t fullclock = 0, ownclock = 0, flagclock = 0;
    uint32_t full = 0;  // the whole answer
    uint32_t own = 0;   // what the province itself gives, before its neighbours
    int flags = 0;      // landunitflags
};
// Nation-major, so a nation's questions stay in one stretch of memory.
std::array<std::array<provfog, MAXLAND>, MAXNATIONS> provinfo;

// Provinces within the era's reach of the nation's team land, worked out
// for all provinces at once the first time one is asked.
std::array<std::array<uint8_t, MAXLAND>, MAXNATIONS> inreach;

bool seaprov(int l) { return (landmap[l].terrain & tmask(tb_sea)) != 0; }

// The same answer as asking nearteamland(n, p, era + 100) of every province
// p: the first step may change kind, the era - 1 after it may not.
void layreach(int n, int era)
{
    static std::array<uint8_t, MAXLAND> near, step;
    for (int l = 1; l < MAXLAND; l++) near[l] = sameteam(n, land[l].owner) ? 1 : 0;
    near[0] = 0;
    std::array<uint8_t, MAXLAND> &out = inreach[n];
    for (int k = 1; k <= era - 1; k++) {
        step = near;
        for (int l = 1; l < MAXLAND; l++) {
            if (step[l]) continue;
            const landmaprec &m = landmap[l];
            const bool sea = seaprov(l);
            for (int i = 0; i < MAXNBR; i++) {
                const int nb = m.nbr[i];
                if (nb <= 0) break;
                if (nb >= MAXLAND || (m.nbrflag[i] & bf_impassable) || seaprov(nb) != sea) continue;
                if (near[nb]) {
                    step[l] = 1;
                    break;
                }
            }
        }
        near = step;
    }
    out[0] = 0;
    for (int l = 1; l < MAXLAND; l++) {
        uint8_t r = sameteam(n, land[l].owner) ? 1 : 0;
        const landmaprec &m = landmap[l];
        for (int i = 0; i < MAXNBR && !r; i++) {
            const int nb = m.nbr[i];
            if (nb <= 0) break;
            if (nb >= MAXLAND || (m.nbrflag[i] & bf_impassable)) continue;
            if (near[nb]) r = 1;
        }
        out[l] = r;
    }
}

bool withinreach(int n, int p, int era)
{
    natfog &f = natinfo[n];
    if (f.reachclock != fogclock) {
        f.reachclock = fogclock;
        layreach(n, era);
    }
    return inreach[n][p] != 0;
}

int unitflags(int p, int n)
{
    provfog &e = provinfo[n][p];
    if (e.flagclock == fogclock) return e.flags;
    layout();
    int flags = 0;
    for (int i = comstart[p]; i < comstart[p + 1] && flags != 7; i++)
        if (comat[i].owner == n) flags = fog::addcomflags(flags, comat[i].cnr);
    e.flags = flags;
    e.flagclock = fogclock;
    return flags;
}

// What the province gives the nation by itself: everything but the
// neighbours, the era's reach and disguise. Its bit 9 is what a neighbour
// reads. 0 for a cave wall.
uint32_t ownfog(int p, int n)
{
    provfog &e = provinfo[n][p];
    if (e.ownclock == fogclock) return e.own;
    layout();
    uint32_t v = 0;
    if (!fog::cavewall(p)) {
        for (int i = comstart[p]; i < comstart[p + 1]; i++) {
            if (comat[i].owner == n && fog::sensesdeath(comat[i].cnr)) {
                v = fog::deathsense;
                break;
            }
        }
        const bool provsight = eyeon[p] && (findench_ally(fog::ench_provsight, p, n) >= 0 ||
                                            findench_ally(fog::ench_provsight2, p, n) >= 0);
        bool indom = false;
        v |= fog::holdgrants(p, n, nationfog(n).worldsight, provsight, &indom);
        const int dom = fog::domnationof(p);
        if (indom && dom >= 0 && dom < MAXNATIONS && domattrs(dom).deathattr > 0) v |= fog::domdeath;

        if (!fog::heldbyteam(p, n)) v |= fog::flaggrants(unitflags(p, n));

        // The nation's own report, else an ally's report to it.
        int found = -1;
        for (int i = repstart[p]; i < repstart[p + 1]; i++) {
            const report &r = repat[i];
            if (r.player != n) continue;
            if (r.own) {
                found = i;
                break;
            }
            if (found < 0) found = i;
        }
        if (found >= 0) {
            v |= fog::scouted;
            if (repat[found].detailed) v |= fog::scoutdetail;
        }
    }
    e.own = v;
    e.ownclock = fogclock;
    return v;
}

}  // namespace

uint32_t infolevel(int lnr, int nat)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "infolevel: bad lnr");
    if (lnr <= 0 || lnr >= MAXLAND || nat < 0 || nat >= MAXNATIONS) return 0;
    if (fog::cavewall(lnr)) return 0;
    provfog &e = provinfo[nat][lnr];
    if (e.fullclock == fogclock) return e.full;
    // Not kept: a cached answer from before the winner stands until the next
    // clearinfocache, as the rule has it.
    if (gamewinner() != -1) return il_decided;

    layout();
    uint32_t v = ownfog(lnr, nat);
    bool noted = false;
    if ((v & fog::fullyseen) != fog::fullyseen) {
        const landmaprec &lm = landmap[lnr];
        for (int i = 0; i < MAXNBR; i++) {
            const int nb = lm.nbr[i];
            if (nb <= 0) break;
            if (nb >= MAXLAND) continue;
            if (sameteam(nat, land[nb].owner)) noted = true;
            if (ownfog(nb, nat) & il_spread) v |= fog::nbrseen;
            if (fd(nat, nb) > 0) v |= fog::nbrdom;
        }
    }

    const int era = gameinfo.era;
    if ((era == 2 || era == 3) && !(v & il_known) && withinreach(nat, lnr, era)) v |= fog::erareach;

    const int dom = fog::domnationof(lnr);
    const int disguiseattr = dom >= 0 && dom < MAXNATIONS ? domattrs(dom).disguiseattr : 0;
    const natfog &nf = nationfog(nat);
    v |= fog::disguisebit(v, noted, nf.worldsight, nat, dom, disguiseattr, mirage);

    e.full = v;
    e.fullclock = fogclock;
    return v;
}

void clearinfocache()
{
    if (++fogclock != 0) return;
    // After four thousand million clears the stamps could come round again.
    for (auto &row : provinfo)
        for (provfog &e : row) e = provfog{};
    for (natfog &f : natinfo) f = natfog{};
    laidout = 0;
    fogclock = 1;
}

int landunitflags(int lnr, int nat)
{
    if (lnr <= 0 || lnr >= MAXLAND || nat < 0 || nat >= MAXNATIONS) return 0;
    return unitflags(lnr, nat);
}
