// The order the battle tick visits the units in: kept from pass to pass
// while no square changes, it must be the order a walk over the squares
// finds every pass, so that the same units act in the same order with the
// same draws. Whole battles of every troop kind over many seeds are fought
// three ways: walking the squares, from the kept order, and from the kept
// order checked against the walk at every pass. Knights on horses lead
// mount groups: the leader's pass counts its mounts down with it, whether
// or not its own wait ends.
#include <gtest/gtest.h>

#include "battle/engine/batrun.h"
#include "tests/battle/engine/runfix.h"

using namespace runfix;

namespace {

enum class kind { swords, archers, riders, knights };

constexpr int mon_knight = 305;
constexpr int mon_horse = 306;

// Knights riding horses: each knight made leads a group with its horse.
void knightsandhorses()
{
    monstats s;
    s.hp = 14;
    s.att = 11;
    s.def = 10;
    s.ap = 12;
    fxcommon::basemon(mon_knight, "Knight", s, 0);
    addmonweapon(mon_knight, weap_sword);
    s.hp = 18;
    s.att = 8;
    s.ap = 22;
    s.size = 3;
    fxcommon::basemon(mon_horse, "Horse", s, 0);
    setmonattr(mon_knight, ukey::mountmnr, mon_horse);
}

struct result {
    outcome o;
    int round;
};

result battle(int seed, kind k, int plain)
{
    world(seed);
    sharpsword();
    archersandriders();
    knightsandhorses();
    const int att = k == kind::archers  ? mon_archer
                    : k == kind::riders ? mon_rider
                    : k == kind::knights ? mon_knight
                                         : mon_soldier;
    squads(ATT, 3, att, 6, k == kind::archers ? 2 : 1);
    squads(DEF, 3, mon_soldier, 6, 1);
    int leaders = 0;
    for (int u = 0; u <= highestunit; u++) leaders += unit[u].hp > 0 && unit[u].master == -2;
    EXPECT_EQ(leaders > 0, k == kind::knights);
    tickorderplain = plain;
    result r{fight(1), batround};
    tickorderplain = 0;
    return r;
}

class TickOrder : public QuietBattle {};

TEST_F(TickOrder, KeptOrderFightsTheBattlesTheWalkFights)
{
    for (kind k : {kind::swords, kind::archers, kind::riders, kind::knights})
        for (int seed = 1; seed <= 12; seed++) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(k) << " seed " << seed);
            const result walk = battle(seed, k, 1);
            tickordermisses = 0;
            const result checked = battle(seed, k, 2);
            EXPECT_EQ(tickordermisses, 0) << "a pass found another order than the walk";
            const result kept = battle(seed, k, 0);
            EXPECT_GE(stored(walk.o), 2);
            for (const result *r : {&checked, &kept}) {
                EXPECT_EQ(r->o.winner, walk.o.winner);
                EXPECT_EQ(r->round, walk.round);
                EXPECT_EQ(r->o.crc, walk.o.crc);
            }
        }
}

}  // namespace
