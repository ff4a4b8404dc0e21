// The field both battle benchmarks fight on: the game's own data read
// afresh as a game starts (so the province has its battlefield objects and
// nothing a benchmark before left in the tables counts), an empty world at a
// fixed seed with one plain province held by the defender, both sides
// played by the computer, and squads of ten led by one commander each.
#pragma once

#include <cstring>

#include "battle/engine/batrun.h"
#include "units/commander.h"
#include "units/create.h"
#include "battle/view/encmap.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "magic/spells/spellbook.h"
#include "mods/core/builtindata.h"

namespace benchfield {

constexpr int LAND = 5, ATT = 10, DEF = 11;

// The game's own data in the tables, read afresh whatever ran before.
inline void gamedata()
{
    debuglevel = 0;
    nocrashbox = 1;
    loadbuiltindata();
}

// The empty world and the province, before the armies come.
inline void clear(int seed)
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    seamfix(seed);
    setgamernd(seed);
    for (int n : {ATT, DEF}) kingdom[n].controller = 2;
    std::strcpy(land[LAND].name, "Benchland");
    land[LAND].owner = land[LAND].fortowner = DEF;
    landmap[LAND].terrain = 0;
    landmap[LAND].mapint = 77;
    if (highestland < LAND) highestland = LAND;
    batmapenc[0] = 0;
}

// troops of one type in squads of up to ten, each under a commander of the
// captain's type with the squads' battle order (1 attack, 2 fire).
inline void squads(int captain, int troop, int nation, int troops, int order)
{
    for (int left = troops; left > 0; left -= 10) {
        const int c = newcom(captain, nation, LAND);
        if (c < 0) fatal("battle bench: no commander");
        const int sq = newsquadnr(nation);
        com[c].squad[0] = sq;
        com[c].batorder[0] = order;
        com[c].comorder = 1;
        newunits(troop, nation, left < 10 ? left : 10, LAND, sq);
    }
}

// The battle runs on the caller's thread, its checksums from zero.
inline void ready()
{
    settings.nothread = 1;
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
}

// The rest of a large world: n units from the first free slot on, standing
// in other provinces (7 nations, 4 of them the armies' own), every 97th
// slot a fallen one in the battle's province. The table's top is the last.
inline void crowd(int n)
{
    const int first = highestunit + 1;
    for (int i = 0; i < n && first + i < MAXUNITS; i++) {
        unitrec &x = unit[first + i];
        x.mnr = 301;
        x.hp = i % 97 == 0 ? 0 : 10;
        x.lnr = static_cast<int16_t>(i % 97 == 0 ? LAND : LAND + 1 + i % 1400);
        x.homelnr = x.lnr;
        x.owner = static_cast<int16_t>(i % 7 < 4 ? (i % 2 ? ATT : DEF) : 20 + i % 7);
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
        x.age = 20;
        highestunit = first + i;
    }
}

// ---- Spearmen: commanders each leading a squad of spearmen ----

constexpr int soldier = 301, captain = 302, spear = 20, broadsword = 21;


// A weapon row as the game's data makes it: every weapon deals plain damage
// unless its data says otherwise. A row left at hit effect 0 does nothing
// when it lands, and armies of such never hurt each other.
inline void meleeweapon(int w, const char *name, int dmg, int att, int def, int len, uint64_t kind)
{
    clearweapon(w);
    setweapname(w, name);
    weapon[w].dmg = static_cast<int16_t>(dmg);
    weapon[w].att = static_cast<int16_t>(att);
    weapon[w].def = static_cast<int16_t>(def);
    weapon[w].len = static_cast<int16_t>(len);
    weapon[w].nratt = 1;
    weapon[w].effect = 2;
    weapon[w].flags |= kind;
    weapon[w].flyspr[0] = weapon[w].explspr[0] = -1;
}

// Spearmen in light armour led by captains with broadswords, as the
// nations recruit them.
inline void spearmentypes()
{
    monstats s;
    s.hp = 10;
    s.prot = 6;
    s.enc = 3;
    for (int m : {soldier, captain}) {
        clearmon(m);
        setmonname(m, m == soldier ? "Bench Spearman" : "Bench Captain");
        setmonstats(m, s);
        monster[m].shape = shape_humanoid;
        s.hp = 14;
        s.str = s.att = s.def = s.mor = 11;
    }
    if (lastmonster < captain) lastmonster = captain;
    meleeweapon(spear, "Spear", 5, 0, 1, 3, wf_pierce);
    meleeweapon(broadsword, "Broadsword", 6, 1, 1, 1, wf_slash);
    addmonweapon(soldier, spear);
    addmonweapon(captain, broadsword);
}

// Both armies in the province: troops soldiers each side, one commander
// per 10 of them leading a squad of up to 10.
inline void spearmen(int troops, int seed = 99)
{
    gamedata();
    clear(seed);
    spearmentypes();
    for (int n : {ATT, DEF}) squads(captain, soldier, n, troops, 1);
    ready();
}

// ---- Mixed armies on the game's own data ----

// One squad of the army: its troop type, the squad's order before battle
// (1 attack, 2 fire) and the share of the army, in tenths.
struct squadkind {
    int troop, order, tenths;
};

struct armykind {
    int captain;
    squadkind squads[4];
    int mages[2];
};

// The knights of the oath: crossbows, lances on horse, halberds, and
// men-at-arms with kite shields; an astrologer and a magister cast.
constexpr armykind oath = {3516, {{3513, 2, 3}, {3514, 1, 2}, {3512, 1, 3}, {3515, 1, 2}}, {3519, 3518}};
// The wardens of the grove: longbows, stag riders, spears and bark-skinned
// guards; an elder and a druid cast.
constexpr armykind grove = {3528, {{3524, 2, 3}, {3526, 1, 2}, {3523, 1, 3}, {3525, 1, 2}}, {3532, 3531}};

inline void army(const armykind &k, int nation, int troops)
{
    for (const squadkind &s : k.squads) squads(k.captain, s.troop, nation, troops * s.tenths / 10, s.order);
    for (int m : k.mages) {
        const int c = newcom(m, nation, LAND);
        if (c < 0) fatal("mixed battle bench: no mage");
        com[c].comorder = 5;  // cast spells
    }
}

// Crossbowmen and archers, knights and stag riders on horse, halberdiers,
// men-at-arms with shields and armour from the data, and mages of both
// sides casting from their nations' spell books.
inline void mixed(int troops, int seed)
{
    gamedata();
    clear(seed);
    arenaspellbook(ATT, 5);
    arenaspellbook(DEF, 5);
    army(oath, ATT, troops);
    army(grove, DEF, troops);
    ready();
}

// The whole battle, set up and fought to its end.
inline int fight()
{
    initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
    return dobatl2(DEF, ATT, 0, 1, 0, -1);
}

}  // namespace benchfield
