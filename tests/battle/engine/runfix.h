// Whole battles on a fixture world: two nations' armies in one province,
// each commander leading one squad of plain soldiers, fought through
// initbtl and dobatl2 with no view.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "units/commander.h"
#include "units/create.h"
#include "battle/view/encmap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"

namespace runfix {

constexpr int LAND = 5;
constexpr int ATT = 10;  // attacking nation
constexpr int DEF = 11;  // defending nation
constexpr int mon_soldier = 301;
constexpr int mon_captain = 302;
constexpr int weap_sword = 20;
constexpr int mon_archer = 303;
constexpr int mon_rider = 304;
constexpr int weap_bow = 21;
constexpr int weap_lance = 22;

inline void maketypes()
{
    monstats s;
    s.hp = 12;
    s.att = 10;
    s.def = 10;
    s.ap = 12;
    fxcommon::basemon(mon_soldier, "Soldier", s, 0);
    s.hp = 20;
    fxcommon::basemon(mon_captain, "Captain", s, 0);
    // The whole row anew: a test before may have sharpened the sword.
    weapon[weap_sword] = weaprec{};
    std::strcpy(weapon[weap_sword].name, "Sword");
    weapon[weap_sword].dmg = 6;
    weapon[weap_sword].nratt = 1;
    weapon[weap_sword].len = 1;
    addmonweapon(mon_soldier, weap_sword);
    addmonweapon(mon_captain, weap_sword);
}

// A weapon row as the game's data makes one: a single attack of plain
// damage of the kind given, no missile or blast pictures.
inline void dataweapon(int w, const char *name, int dmg, int len, uint64_t kind)
{
    clearweapon(w);
    setweapname(w, name);
    weapon[w].dmg = dmg;
    weapon[w].len = static_cast<int16_t>(len);
    weapon[w].nratt = 1;
    weapon[w].effect = 2;
    weapon[w].flyspr[0] = weapon[w].explspr[0] = -1;
    weapon[w].flags |= kind;
}

// The soldiers' sword as the game's data makes a weapon: plain damage that
// cuts. The fixture sword of maketypes keeps hit effect 0, a blow that
// lands and does nothing, for the battles that must run to starvation.
inline void sharpsword()
{
    dataweapon(weap_sword, "Sword", 6, 1, wf_slash);
    weapon[weap_sword].att = 1;
    weapon[weap_sword].def = 1;
}

// Archers with bows and swords, and riders that trample with lances and
// swords: troops of the other kinds for mixed battles.
inline void archersandriders()
{
    monstats s;
    s.hp = 10;
    s.att = 9;
    s.def = 8;
    s.prec = 12;
    s.ap = 12;
    fxcommon::basemon(mon_archer, "Archer", s, 0);
    dataweapon(weap_bow, "Bow", 8, 0, wf_pierce);
    weapon[weap_bow].range = 30;
    weapon[weap_bow].ammo = 12;
    addmonweapon(mon_archer, weap_bow);
    addmonweapon(mon_archer, weap_sword);

    s.hp = 16;
    s.att = 11;
    s.def = 9;
    s.ap = 24;
    s.size = 3;
    fxcommon::basemon(mon_rider, "Rider", s, mf_trample);
    dataweapon(weap_lance, "Lance", 9, 3, wf_pierce);
    addmonweapon(mon_rider, weap_lance);
    addmonweapon(mon_rider, weap_sword);
}

// Commanders of the nation each leading a squad of n units of the type on
// the order given.
inline void squads(int nation, int commanders, int mnr, int n, int order)
{
    for (int i = 0; i < commanders; i++) {
        const int c = newcom(mon_captain, nation, LAND);
        ASSERT_GE(c, 0);
        const int sq = newsquadnr(nation);
        com[c].squad[0] = sq;
        com[c].batorder[0] = static_cast<uint8_t>(order);
        com[c].battarget[0] = 0;
        com[c].comorder = 1;
        newunits(mnr, nation, n, LAND, sq);
    }
}

// A fresh world with the fixed seed in both the game generator and the
// seam.
inline void freshworld(int seed)
{
    nocrashbox = 1;
    clearworld(1);
    seamfix(static_cast<uint32_t>(seed));
    setgamernd(seed);
}

// Both nations played by the computer, and the battle province, an open
// field with no encounter map, owned by the defender.
inline void battleprovince(const char *name, int mapint)
{
    for (int n : {ATT, DEF}) kingdom[n].controller = 2;
    landrec &l = land[LAND];
    std::strcpy(l.name, name);
    l.owner = DEF;
    l.fortowner = DEF;
    l.fortnr = 0;
    l.pd = 0;
    landmap[LAND].terrain = 0;
    landmap[LAND].mapint = mapint;
    if (highestland < LAND) highestland = LAND;
    batmapenc[0] = 0;
    batmapencflags = 0;
}

// A fresh world with the battle province owned by the defender.
inline void world(int seed)
{
    freshworld(seed);
    maketypes();
    battleprovince("Fixtureland", 4242);
}

// Whole battles log every step; the tests read results, not the log. The
// seam and the in-line switch go back to normal after each test.
class QuietBattle : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedlevel = debuglevel;
        debuglevel = 0;
    }
    void TearDown() override
    {
        seamunfix();
        settings.nothread = 0;
        debuglevel = savedlevel;
    }
    int savedlevel = 0;
};

// commanders of the nation, each leading one squad of `troops` soldiers.
inline void army(int nation, int commanders, int troops)
{
    for (int i = 0; i < commanders; i++) {
        const int c = newcom(mon_captain, nation, LAND);
        ASSERT_GE(c, 0);
        const int sq = newsquadnr(nation);
        com[c].squad[0] = sq;
        com[c].batorder[0] = 1;
        com[c].battarget[0] = 0;
        com[c].comorder = 1;
        if (troops > 0) newunits(mon_soldier, nation, troops, LAND, sq);
    }
}

// The outcome of one battle: the winner and every stored checksum.
struct outcome {
    int winner;
    std::vector<uint32_t> crc;
};

inline outcome fight(int nothread)
{
    settings.nothread = nothread;
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
    outcome o;
    o.winner = dobatl2(DEF, ATT, 0, 1, 0, -1);
    o.crc.assign(battlefield.crctab, battlefield.crctab + BATCHECKSUMS);
    return o;
}

inline int stored(const outcome &o)
{
    int n = 0;
    for (uint32_t c : o.crc) n += c != 0;
    return n;
}

}  // namespace runfix
