// Fixed battles whose outcome is written down here: the winner, the rounds
// fought, the fallen, the closing unit checksum and a hash of the whole
// checksum table. They are fought among the game's own data, with the
// fixture's rows over it, so that they come out the same whether or not a
// test before read the data. Any change to how battles are computed that
// is meant to be faster only must leave every one of these numbers as it
// is; a change of the rules shows up here first and the numbers are
// recorded anew.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "battle/setup/batstart.h"
#include "bench/battlefield_fix.h"
#include "tests/battle/engine/runfix.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"

using namespace runfix;

namespace {

enum class troops { blunt, swords, archers, riders };

// Archers with bows and swords, riders with lances and swords, and the
// sharpened fixture sword for everybody else.
void maketroops(troops t)
{
    if (t == troops::blunt) return;  // the fixture sword that never hurts
    sharpsword();
    archersandriders();
}

// The battlefield objects that grow on the field, as rows of their own so
// that no test before this one decides what stands in the way: sizes by
// kind, and boulders that block their square.
void objectrows()
{
    struct objtype {
        int first, last, size;
    };
    constexpr objtype objtypes[] = {
        {3695, 3695, 1}, {3696, 3696, 1}, {3697, 3697, 1}, {3698, 3700, 3}, {3701, 3701, 1},
        {3702, 3706, 2}, {3707, 3707, 1}, {3708, 3708, 1}, {3709, 3709, 1}, {3768, 3773, 1},
        {3774, 3777, 2}, {3778, 3779, 3}, {3780, 3782, 1}, {4004, 4006, 6},
    };
    for (const objtype &t : objtypes)
        for (int m = t.first; m <= t.last; m++) {
            clearmon(m);
            setmonname(m, "Battlefield object");
            monstats s;
            s.size = t.size;
            setmonstats(m, s);
        }
    setmonattr(3699, static_cast<ukey>(1119), 1);
}

struct golden {
    const char *name;
    int seed;
    troops kind;
    int attcoms, atttroops, defcoms, deftroops;
    // A cold province of death where the soldiers draw power from both.
    bool powered;
    // what the battle came to
    int winner, round, dead;
    int32_t units;
    uint32_t crchash;
};

// FNV-1a over every entry of the checksum table.
uint32_t tablehash(const outcome &o)
{
    uint32_t h = 2166136261u;
    for (uint32_t c : o.crc)
        for (int b = 0; b < 4; b++) {
            h ^= (c >> (8 * b)) & 0xff;
            h *= 16777619u;
        }
    return h;
}

class GoldenBattle : public QuietBattle {};

TEST_F(GoldenBattle, FixedBattlesComeOutAsRecorded)
{
    const golden rows[] = {
        {"swordsmen 30 a side", 31, troops::swords, 3, 10, 3, 10, false, 11, 31, 37, 21554088, 0xc32910cbu},
        {"swordsmen 100 a side", 9, troops::swords, 10, 10, 10, 10, false, 11, 33, 129, 82982222, 0x314ff61du},
        {"swordsmen, few against many", 4, troops::swords, 1, 6, 4, 8, false, 11, 28, 6, 7668485, 0x9a2137c7u},
        {"archers firing at swordsmen", 515, troops::archers, 2, 8, 2, 8, false, 10, 29, 11, 25517944, 0x103e7b21u},
        {"riders charging swordsmen", 2024, troops::riders, 2, 8, 3, 6, false, 10, 22, 5, 31777389, 0xebc9d113u},
        {"swordsmen with powers of cold and death", 88, troops::swords, 3, 8, 3, 8, true, 11, 32, 28, 37367176, 0x5d84d43eu},
        {"blunt swords until nightfall", 777, troops::blunt, 2, 5, 2, 5, false, 11, 177, 0, 6101524, 0x9f8e20dfu},
    };
    benchfield::gamedata();
    for (const golden &g : rows) {
        SCOPED_TRACE(g.name);
        world(g.seed);
        objectrows();
        maketroops(g.kind);
        if (g.powered) {
            land[LAND].scalecache[sc_cold] = 2;
            land[LAND].scalecache[sc_death] = 1;
            setmonattr(mon_soldier, ukey::coldpower, 1);
            setmonattr(mon_soldier, ukey::deathpower, 2);
        }
        const int attmnr = g.kind == troops::archers ? mon_archer : g.kind == troops::riders ? mon_rider : mon_soldier;
        squads(ATT, g.attcoms, attmnr, g.atttroops, g.kind == troops::archers ? 2 : 1);
        squads(DEF, g.defcoms, mon_soldier, g.deftroops, 1);
        const outcome o = fight(1);
        int dead = 0;
        for (int u = 0; u <= highestunit; u++) {
            const int m = unit[u].mnr;
            if (m == mon_soldier || m == mon_captain || m == mon_archer || m == mon_rider) dead += unit[u].hp <= 0;
        }
        const int32_t units = unitchecksum();
        const uint32_t h = tablehash(o);
        EXPECT_EQ(o.winner, g.winner);
        EXPECT_EQ(batround, g.round);
        EXPECT_EQ(dead, g.dead);
        EXPECT_EQ(units, g.units);
        EXPECT_EQ(h, g.crchash);
    }
}

// Archers whose bows show their arrows fight with arrows that fly for a
// while and wound where they land: the battle still kills, and fought again
// from the same seed, shown on a battle thread or not, it comes out the
// same to the last entry of the checksum table.
TEST_F(GoldenBattle, ArchersWithArrowsInFlightReplayExactly)
{
    struct result {
        outcome o;
        int dead[2];
        int32_t units;
    };
    auto battle = [](bool look, int nothread) {
        world(515);
        objectrows();
        maketroops(troops::archers);
        if (look) {
            weapon[weap_bow].flyspr[0] = 24;
            weapon[weap_bow].flyspr[1] = 1;
        }
        squads(ATT, 2, mon_archer, 8, 2);
        squads(DEF, 2, mon_soldier, 8, 1);
        result r{fight(nothread), {0, 0}, 0};
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].mnr == mon_soldier || unit[u].mnr == mon_captain || unit[u].mnr == mon_archer)
                r.dead[unit[u].owner == ATT] += unit[u].hp <= 0;
        r.units = unitchecksum();
        return r;
    };
    const result plain = battle(false, 1);
    const result shown = battle(true, 1);
    EXPECT_GT(shown.dead[0], 0) << "the arrows still kill";
    EXPECT_GE(shown.dead[0] * 3, plain.dead[0]) << "about as deadly as arrows that hit at once";
    EXPECT_NE(tablehash(shown.o), tablehash(plain.o)) << "arrows in flight are their own battle";
    for (int nothread : {1, 0}) {
        SCOPED_TRACE(nothread);
        const result again = battle(true, nothread);
        EXPECT_EQ(again.o.winner, shown.o.winner);
        EXPECT_EQ(again.o.crc, shown.o.crc);
        EXPECT_EQ(again.dead[0], shown.dead[0]);
        EXPECT_EQ(again.dead[1], shown.dead[1]);
        EXPECT_EQ(again.units, shown.units);
    }
    weapon[weap_bow].flyspr[0] = -1;
    weapon[weap_bow].flyspr[1] = 0;
}

}  // namespace
