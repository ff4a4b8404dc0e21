// The world's repairs after the month's battles.
#include <algorithm>
#include <cstdint>

#include "units/remove.h"
#include "world/battle/shape.h"
#include "events/diplomacy/warlevel.h"
#include "host/armies/battles.h"
#include "host/armies/unitchecks.h"
#include "host/check/bugtrap.h"
#include "host/mounts/groups.h"
#include "host/nations/startturn.h"
#include "units/seasonshape.h"
#include "magic/items/ench.h"
#include "magic/items/itemuse.h"
#include "orders/rho.h"
#include "runtime/log.h"
#include "runtime/rowfill.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/eventorders.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/squadlist.h"
#include "world/units/unitattr.h"
#include "world/provinces/pdstart.h"

namespace {

constexpr ukey k_battleform = static_cast<ukey>(193);
constexpr ukey k_autocompete = static_cast<ukey>(459);
constexpr uint64_t RESERVED = uint64_t{1} << 51;  // a waiting unit reserved by a recruitment order
constexpr int ench_arena = 38, ench_arena2 = 39;

bool playing(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }

template <class T>
T clampv(T v, int lo, int hi)
{
    return static_cast<T>(std::clamp<int>(v, lo, hi));
}

// Battle forms fall back to their smaller shape once the fighting is over.
void smallershapes()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.cnr >= 0) continue;
        const int64_t to = unitattr(u, k_battleform, 1);
        if (to <= 0 || to >= monstercap || r.mnr < 0 || r.mnr >= monstercap) continue;
        if (monster[to].hp < monster[r.mnr].hp) shapechange(u);
    }
}

// A waiting unit stays reserved for a recruitment order only while its home
// still recruits for its owner.
bool stillreserved(const unitrec &r)
{
    const int h = r.homelnr;
    if (h < 1 || h >= MAXLAND) return false;
    const landrec &x = land[h];
    return x.fortowner == r.owner && (x.ncomq > 0 || x.nunitq > 0);
}

void squadsandorders()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int cu = com[c].unr;
        if (cu >= 0 && cu < MAXUNITS) itemviolation(cu, 1);
    }
    {
        // The squads are looked up by key for every commander: their members
        // are listed once here, not sought over the whole unit table each
        // time, and their leaders indexed. These checks only ever take
        // units out of squads and give up empty squads (which says so).
        const squadlisthold squads;
        const squadindexhold leaders;
        removeemptysquads();
        // Battles mixed and thinned the squads: each keeps one kind of
        // troops, and formations only a commander who may lead them.
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const comrec &k = com[c];
            if (k.unr < 0 || k.unr >= MAXUNITS || unit[k.unr].hp <= 0) continue;
            enforcesquadcomp(c);
            fixsquadformations(c);
        }
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) fixbattleorders(c);
        // No unit took a key here without its list hearing of it.
        bt_squadlists("aftermath squads");
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const comrec &k = com[c];
        if (k.unr < 0) continue;
        if (k.hostorder == ho_search || k.hostorder == ho_breaksiege) rho(c);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        r.ordpar = 0;
        if ((r.flags2 & RESERVED) && !stillreserved(r)) r.flags2 &= ~RESERVED;
    }
}

// The enchantments whose caster or province no longer holds them end; then,
// as next month's scales will stand, those whose scale turned against them.
void enchantments()
{
    enchupkeep();
    turn++;
    clearscalecache(-1);
    enchscaleupkeep();
    turn--;
    clearscalecache(-1);
}

// While the arena is open its champions must fight there.
void arenachampions()
{
    if (findench(ench_arena, -1, -1) < 0 && findench(ench_arena2, -1, -1) < 0) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (k.unr < 0 || k.unr >= MAXUNITS || unit[k.unr].hp <= 0) continue;
        if (getitemfx(c, k_autocompete, 1) > 0) k.hostorder = ho_deathmatch;
    }
}

void provinces()
{
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        if (x.fortnr == 0 && x.fortowner != x.owner) {
            dbg2("  land %d has double ownership %d/%d\n", l, x.owner, x.fortowner);
            x.fortowner = x.owner;
        }
    }
    for (int l = 1; l <= highestland && l < MAXLAND; l++) checkqueues(l, 0);
    // A story that no event code carries on ends with the month.
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (provcode(l) != 0) continue;
        provflags(l) = static_cast<int16_t>(provflags(l) & ~lf_story);
        eventorderflags(l) = 0;
    }
    // The month may have turned provinces to caves or opened them to the
    // sky: every plane learns afresh whether it is a cave plane.
    for (int p = 0; p <= highestplane && p < MAXPLANES; p++) updatecaveplane(p);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landmap[l].terrain &= ~((uint64_t{1} << 24) | (uint64_t{1} << 29));
        if (!((landmap[l].terrain >> tb_cavewall) & 1)) continue;
        landrec &x = land[l];
        x.unrest = 0;
        x.domstr = 0;
        x.lab = x.temple = x.fortnr = x.pd = 0;
        for (int8_t &s : x.scale) s = 0;
        x.population = 0;
    }
    for (int l = 0; l < MAXLAND; l++) {
        landrec &x = land[l];
        setif(x.ncomq2, x.ncomq);
        setif(x.nunitq2, x.nunitq);
        copyif(x.comq2, x.comq);
        copyif(x.unitq2, x.unitq);
        copyif(x.comq2val, x.comqval);
        copyif(x.unitq2val, x.unitqval);
        copyif(x.recval2, x.recval);
        // Defence bought from here on may be sold back within the month.
        setif(pdstart(l), int32_t(x.pd));
    }
}

// Messages that ended up without a word in them are dropped.
void emptymessages()
{
    for (int m = 0; m <= highmsg && m < MAXMSG; m++)
        if (msg[m].msgtype != MSGFREE && msg[m].text[0] == 0) msg[m].msgtype = MSGFREE;
}

void clamps()
{
    for (int l = 1; l <= 1989 && l < MAXLAND; l++) {
        landrec &x = land[l];
        for (int8_t &s : x.scale) setif(s, clampv(s, -5, 5));
        setif(x.unrest, clampv(x.unrest, 0, 500));
        if (x.unrest > x.population) x.unrest = std::max<int16_t>(x.population, 0);
        setif(x.population, clampv(x.population, 0, 30000));
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        k.gold = std::clamp(k.gold, 0, 90000);
        for (int g = 0; g < 8; g++) k.gems[g] = std::clamp(k.gems[g], 0, 90000);
    }
}

}  // namespace

void aftermath()
{
    dbg2("host: aftermath\n");
    for (int n = 5; n < MAXNATIONS; n++)
        if (playing(n)) spreadwartodis(n);
    smallershapes();
    bugtrap(debuglevel, "aftermath1");
    dbg2("  shape people \n");
    updateshapes();
    squadsandorders();
    bugtrap(debuglevel, "aftermath2");
    dbg2("  drown people \n");
    drownunits();
    drownbloodslaves();
    bugtrap(debuglevel, "aftermath3");
    freedeadcommanders();
    enchantments();
    arenachampions();
    provinces();
    emptymessages();
    clamps();
    clearscalecache(-1);
}
