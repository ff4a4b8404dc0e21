// Worlds for the fog-of-war tests and benchmark: a blank map of unlinked
// land provinces with a few playing nations for the tables of single
// sources, and seeded worlds in which every source of the fog turns up at
// random. The seeded worlds draw from their own small generator, never from
// the game's.
#pragma once

#include <cstdint>
#include <cstring>

#include "world/messages/msgstore.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

#include "fixture_common.h"

namespace fogfx {

// Monster types: a plain soldier, a spy, one who counts the people.
constexpr int mon_plain = 360;
constexpr int mon_spy = 361;
constexpr int mon_popspy = 362;
constexpr int mon_both = 363;  // spy and counter of people at once

// Paths as a commander's stored levels count them.
constexpr int path_death = 5;
constexpr int path_holy = 9;

inline void mkmons()
{
    fxcommon::basemon(mon_plain, "Soldier", monstats{}, 0);
    fxcommon::basemon(mon_spy, "Spy", monstats{}, 0);
    addmonattr(mon_spy, ukey::spy, 1);
    fxcommon::basemon(mon_popspy, "Tally Clerk", monstats{}, 0);
    addmonattr(mon_popspy, ukey::popspy, 1);
    fxcommon::basemon(mon_both, "Census Spy", monstats{}, 0);
    addmonattr(mon_both, ukey::spy, 1);
    addmonattr(mon_both, ukey::popspy, 1);
}

// A nation in play (controller 1) leading itself, or on leader's team.
inline void playnation(int nat, int leader = -1)
{
    std::memset(&nation[nat], 0, sizeof(nationrec));
    nation[nat].era = 1;
    kingdom[nat].controller = 1;
    kingdom[nat].nationnr = int16_t(leader < 0 ? nat : leader);
}

inline void nationattr(int nat, nkey key, int64_t value)
{
    nationrec &r = nation[nat];
    int i = 0;
    while (i < NATIONATTRS - 1 && r.attrkey[i] != 0) i++;
    r.attrkey[i] = keynr(key);
    r.attrval[i] = value;
    r.attrkey[i + 1] = 0;
}

// A live commander of the nation in the province with the stored path
// levels; unit cnr + 1000 carries it.
inline int mkcom(int cnr, int mnr, int owner, int lnr, int death = 0, int holy = 0)
{
    const int unr = 1000 + cnr;
    unitrec &u = fxcommon::baseunit(unr, mnr, 10, lnr, owner);
    fxcommon::unlinkunit(u);
    comrec &c = fxcommon::basecom(cnr, unr);
    std::memset(c.path, 0, sizeof c.path);
    c.path[path_death] = uint8_t(death);
    c.path[path_holy] = uint8_t(holy);
    return cnr;
}

// An enchantment in force: over the whole world for target -1.
inline int putench(int slot, int enchnr, int target, int nat)
{
    enchrec &e = ench[slot];
    e = enchrec{};
    e.enchnr = int16_t(enchnr);
    e.target = int16_t(target);
    e.castnation = int16_t(nat);
    e.known = target == -1 ? 1 : 0;
    if (slot > highestench) highestench = slot;
    return slot;
}

// A scout report (type 5 own, 8 an ally's) in the slot.
inline int putreport(int slot, int type, int player, int lnr, int obs = 0)
{
    msgrec &m = msg[slot];
    std::memset(m.ref, 0, sizeof m.ref);
    std::memset(m.val, 0, sizeof m.val);
    m.msgtype = uint8_t(type);
    m.player = int16_t(player);
    m.ref[0] = lnr;
    m.text[0] = 0;
    if (obs) addscoutobs(slot, obs);
    if (slot > highmsg) highmsg = slot;
    return slot;
}

inline void link(int a, int b, int flag = 0) { fxcommon::linkprovs(a, b, flag); }

// The rows a fog world uses, emptied: provinces 1..lands, the first units
// and commanders, enchantments, messages, nations 0..maxnat, era 1, no winner.
inline void blankworld(int lands, int maxnat, int coms)
{
    static bool cleared = false;
    if (!cleared) {
        clearworld(1);
        cleared = true;
    }
    nocrashbox = 1;
    for (int l = 0; l <= lands && l < MAXLAND; l++) {
        clearland(l);
        land[l].owner = land[l].fortowner = 0;
        land[l].domnation = -1;
        land[l].domstr = 0;
    }
    highestland = lands;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) clearunit(u);
    highestunit = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) clearcom(c);
    highestcom = -1;
    (void)coms;
    for (enchrec &e : ench) e = enchrec{};
    highestench = -1;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) msg[m].msgtype = MSGFREE;
    highmsg = -1;
    for (int n = 0; n <= maxnat && n < MAXNATIONS; n++) {
        std::memset(&nation[n], 0, sizeof(nationrec));
        kingdom[n].controller = 0;
        kingdom[n].nationnr = int16_t(n);
    }
    gameinfo.era = 1;
    gameinfo.research2 = -1;
    mkmons();
    clearinfocache();
}

// A small generator of the fixture's own.
struct draw {
    uint64_t s;
    explicit draw(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    int operator()(int n)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return n <= 0 ? 0 : int((s >> 33) % uint64_t(n));
    }
};

struct seedsize {
    int lands = 60;    // on a grid of cols columns
    int cols = 8;
    int nations = 8;   // playing nations 5 .. 5 + nations - 1
    int units = 0;     // plain units besides the commanders' own
    int coms = 80;
    int reports = 40;
    int era = 0;       // 1..3, or 0 for one at random
};

// A world where every source of the fog turns up somewhere: teams, owners
// and sieges, knowledge, dominion and its nations' attributes, commanders of
// every kind, the four enchantments, scout reports, sea, cave walls and
// impassable borders, and an era of 1..3.
inline void seedworld(uint64_t seed, const seedsize &z)
{
    draw d(seed);
    const int first = 5, last = 5 + z.nations - 1;
    blankworld(z.lands, last + 1, z.coms);
    gameinfo.era = int16_t(1 + d(3));
    if (z.era > 0) gameinfo.era = int16_t(z.era);

    for (int n = first; n <= last; n++) {
        // About a third play on an earlier nation's team.
        const int leader = n > first && d(3) == 0 ? first + d(n - first) : -1;
        playnation(n, leader >= 0 ? kingdom[leader].nationnr : -1);
        if (d(4) == 0) nationattr(n, nkey::domdeathsense, 1);
        if (d(3) == 0) nationattr(n, nkey::domdisguise, 1);
        if (d(4) == 0) nationattr(n, nk_priestreanim, 1);
    }
    if (d(2)) kingdom[last].controller = 0;  // a seat out of the game

    for (int l = 1; l <= z.lands; l++) {
        landmaprec &m = landmap[l];
        const int t = d(20);
        m.terrain = t < 3 ? tmask(tb_sea) : t == 3 ? tmask(tb_cavewall) : 0;
        landrec &r = land[l];
        const int own = d(3) == 0 ? 0 : first + d(z.nations);
        r.owner = int16_t(own);
        r.fortowner = int16_t(d(6) == 0 ? first + d(z.nations) : own);
        for (int n = first; n <= last; n++) r.knows[n] = uint8_t(d(3) == 0 ? 1 + d(3) : 0);
        if (d(2)) {
            r.domnation = int16_t(kingdom[first + d(z.nations)].nationnr);
            r.domstr = int8_t(d(4));
        }
    }
    for (int l = 1; l <= z.lands; l++) {
        const int right = l + 1, down = l + z.cols;
        const int flag = d(10) == 0 ? bf_impassable : 0;
        if ((l - 1) % z.cols + 1 < z.cols && right <= z.lands) link(l, right, flag);
        if (down <= z.lands) link(l, down, d(12) == 0 ? bf_impassable : 0);
        if (d(8) == 0 && down + 1 <= z.lands) link(l, down + 1);
    }

    const int kinds[] = {mon_plain, mon_plain, mon_spy, mon_popspy, mon_both};
    for (int c = 0; c < z.coms; c++) {
        const int lnr = 1 + d(z.lands);
        const int owner = first + d(z.nations);
        mkcom(c, kinds[d(5)], owner, lnr, d(8) == 0 ? 1 : 0, d(6) == 0 ? 1 + d(2) : 0);
        if (d(15) == 0) unit[1000 + c].hp = 0;  // fallen
    }
    for (int u = 0; u < z.units; u++) {
        unitrec &r = fxcommon::baseunit(1000 + z.coms + u, mon_plain, 10, 1 + d(z.lands), first + d(z.nations));
        fxcommon::unlinkunit(r);
    }

    int slot = 0;
    if (d(2)) putench(slot++, 15, -1, first + d(z.nations));
    for (int k = d(4); k > 0; k--) putench(slot++, d(2) ? 36 : 37, 1 + d(z.lands), first + d(z.nations));
    if (d(2)) putench(slot++, 53, -1, first + d(z.nations));

    for (int m = 0; m < z.reports; m++)
        putreport(m, d(2) ? 5 : 8, first + d(z.nations), 1 + d(z.lands), d(3) == 0 ? 1 + d(7) : 0);
    clearinfocache();
}

}  // namespace fogfx
