#include "world/orders/infolevel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/exit.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/controller.h"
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
    uint8_t kinds;  // fog::comkinds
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

// Who lists each province as a neighbour, with what a step from there to
// here is: those of province l are linkat[linkstart[l] .. linkstart[l+1]).
// The era's reach is spread backwards from team land through them.
struct inlink {
    int16_t from;
    uint8_t samekind;  // both sea or both land
    uint8_t passable;  // no impassable border
};
std::array<int32_t, MAXLAND + 1> linkstart;
std::array<inlink, MAXLAND * MAXNBR> linkat;
// What the fog reads of each province's long record, copied out once.
struct provsnap {
    int16_t owner, fortowner;
    int16_t domnation;  // the dominion's nation, as the record keeps it
    int8_t domstr;
    uint8_t cave;       // a cave wall
};
std::array<provsnap, MAXLAND> snap;
std::array<int16_t, MAXLAND> ownerof;    // each province's owner
// Which nations have known each province, a bit a province, nation by
// nation: the knowledge bytes lie far apart in the long province records.
constexpr int KNOWWORDS = (MAXLAND + 63) / 64;
std::array<std::array<uint64_t, KNOWWORDS>, MAXNATIONS> knownby;
// What decides whether two nations share a team: the team leader of a
// nation in the game, and for one out of it a number no other nation has.
std::array<int32_t, MAXNATIONS> teamkey;

// sameteam, read off teamkey.
bool team(int a, int b)
{
    if (a == b) return true;
    if (a < 0 || a >= MAXNATIONS || b < 0 || b >= MAXNATIONS) return false;
    return teamkey[a] == teamkey[b];
}

bool knowsof(int p, int n) { return (knownby[n][p >> 6] >> (p & 63)) & 1; }

void layoutknowledge()
{
    for (int n = 0; n < MAXNATIONS; n++)
        teamkey[n] = kingdom[n].controller == ctl_none ? -100000 - n : kingdom[n].nationnr;
    for (auto &row : knownby) row.fill(0);
    constexpr int nations = MAXNATIONS < LANDNATIONS ? MAXNATIONS : LANDNATIONS;
    for (int l = 1; l < MAXLAND; l++) {
        const uint8_t *k = land[l].knows;
        for (int n0 = 0; n0 < nations; n0 += 8) {
            uint64_t eight = 0;
            const int count = nations - n0 < 8 ? nations - n0 : 8;
            // Eight bytes read as one word where there are eight: a copy of
            // a size known only at run time is a call, and this loop makes
            // one for every eight nations of every province.
            if (count == 8)
                std::memcpy(&eight, k + n0, 8);
            else
                std::memcpy(&eight, k + n0, size_t(count));
            if (!eight) continue;
            for (int n = n0; n < n0 + count; n++)
                if (k[n]) knownby[n][l >> 6] |= uint64_t{1} << (l & 63);
        }
    }
}

bool seaprov(int l) { return (landmap[l].terrain & tmask(tb_sea)) != 0; }

void layoutlinks()
{
    linkstart.fill(0);
    for (int l = 1; l < MAXLAND; l++) {
        const landrec &r = land[l];
        ownerof[l] = r.owner;
        snap[l] = provsnap{r.owner, r.fortowner, r.domnation, r.domstr, uint8_t(fog::cavewall(l))};
        const landmaprec &m = landmap[l];
        for (int i = 0; i < MAXNBR; i++) {
            const int nb = m.nbr[i];
            if (nb <= 0) break;
            if (nb < MAXLAND) linkstart[nb + 1]++;
        }
    }
    for (int l = 1; l <= MAXLAND; l++) linkstart[l] += linkstart[l - 1];
    static std::array<int32_t, MAXLAND> next;
    std::copy(linkstart.begin(), linkstart.begin() + MAXLAND, next.begin());
    for (int l = 1; l < MAXLAND; l++) {
        const landmaprec &m = landmap[l];
        const bool sea = seaprov(l);
        for (int i = 0; i < MAXNBR; i++) {
            const int nb = m.nbr[i];
            if (nb <= 0) break;
            if (nb >= MAXLAND) continue;
            linkat[next[nb]++] = inlink{int16_t(l), uint8_t(seaprov(nb) == sea),
                                        uint8_t(!(m.nbrflag[i] & bf_impassable))};
        }
    }
}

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
        // What each commander is gets asked here, in commander order, not
        // province by province as the questions come: the commander, unit
        // and item records are then read one after another instead of all
        // over the tables, which costs more than asking of every commander.
        if (l >= 0) comat[next[l]++] = comhere{c, unit[com[c].unr].owner, uint8_t(fog::comkinds(c))};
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
    layoutlinks();
    layoutknowledge();
}

// ---- Per nation ----
struct natfog {
    uint32_t clock = 0;
    bool worldsight = false;
    int leader = -1;         // whose dominion counts as the nation's own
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
        f.leader = kingdom[n].nationnr < 0 ? n : kingdom[n].nationnr;
    }
    return f;
}

// fd(n, l) > 0: the nation's team holds the dominion there.
bool owndominion(int l, const natfog &f)
{
    return snap[l].domstr > 0 && snap[l].domnation == f.leader;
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

// The same answer as asking nearteamland(n, p, era + 100) of every province
// p: the first step may change kind, the era - 1 after it may not. Spread
// backwards from the team's land, era - 1 steps of one kind, then one step
// of any kind.
void layreach(int n, int era)
{
    static std::array<uint8_t, MAXLAND> near;
    static std::array<int16_t, MAXLAND> members;
    near.fill(0);
    int count = 0;
    for (int l = 1; l < MAXLAND; l++)
        if (team(n, ownerof[l])) {
            near[l] = 1;
            members[count++] = int16_t(l);
        }
    std::array<uint8_t, MAXLAND> &out = inreach[n];
    out = near;
    // Only what the last round added has steps left to take.
    int from = 0;
    for (int k = 1; k <= era - 1; k++) {
        const int upto = count;
        for (int i = from; i < upto; i++) {
            const int q = members[i];
            for (int j = linkstart[q]; j < linkstart[q + 1]; j++) {
                const inlink &e = linkat[j];
                if (!e.passable || !e.samekind || near[e.from]) continue;
                near[e.from] = 1;
                members[count++] = e.from;
            }
        }
        from = upto;
    }
    for (int i = 0; i < count; i++) {
        const int q = members[i];
        for (int j = linkstart[q]; j < linkstart[q + 1]; j++)
            if (linkat[j].passable) out[linkat[j].from] = 1;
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
        if (comat[i].owner == n) flags = fog::addkindflags(flags, comat[i].kinds);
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
    const provsnap &ps = snap[p];
    if (!ps.cave) {
        for (int i = comstart[p]; i < comstart[p + 1]; i++) {
            if (comat[i].owner == n && (comat[i].kinds & fog::ck_death)) {
                v = fog::deathsense;
                break;
            }
        }
        const bool provsight = eyeon[p] && (findench_ally(fog::ench_provsight, p, n) >= 0 ||
                                            findench_ally(fog::ench_provsight2, p, n) >= 0);
        const natfog &nf = nationfog(n);
        const bool indom = owndominion(p, nf);
        const bool ownerteam = team(n, ps.owner), fortteam = team(n, ps.fortowner);
        v |= fog::holdgrantsteam(ownerteam, fortteam, knowsof(p, n), indom, nf.worldsight, provsight);
        const int dom = ps.domstr > 0 ? ps.domnation : -1;
        if (indom && dom >= 0 && dom < MAXNATIONS && domattrs(dom).deathattr > 0) v |= fog::domdeath;

        // Held by the team: the commanders there tell nothing more.
        if (!(ownerteam && fortteam)) v |= fog::flaggrants(unitflags(p, n));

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
    provfog &e = provinfo[nat][lnr];
    if (e.fullclock == fogclock) return e.full;
    // Not kept: a cached answer from before the winner stands until the next
    // clearinfocache, as the rule has it.
    layout();
    if (snap[lnr].cave) return 0;
    if (gamewinner() != -1) return il_decided;

    uint32_t v = ownfog(lnr, nat);
    const natfog &nf = nationfog(nat);
    bool noted = false;
    if ((v & fog::fullyseen) != fog::fullyseen) {
        const landmaprec &lm = landmap[lnr];
        for (int i = 0; i < MAXNBR; i++) {
            const int nb = lm.nbr[i];
            if (nb <= 0) break;
            if (nb >= MAXLAND) continue;
            if (team(nat, snap[nb].owner)) noted = true;
            if (ownfog(nb, nat) & il_spread) v |= fog::nbrseen;
            if (owndominion(nb, nf)) v |= fog::nbrdom;
        }
    }

    const int era = gameinfo.era;
    if ((era == 2 || era == 3) && !(v & il_known) && withinreach(nat, lnr, era)) v |= fog::erareach;

    const int dom = snap[lnr].domstr > 0 ? snap[lnr].domnation : -1;
    const int disguiseattr = dom >= 0 && dom < MAXNATIONS ? domattrs(dom).disguiseattr : 0;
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
