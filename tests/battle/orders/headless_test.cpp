// Whole battles without a view in which the armies really fight: archers
// against infantry and riders against infantry. The same seed must give the
// same checksum table, winner and losses.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/combat/melee.h"
#include "tests/battle/engine/runfix.h"

using namespace runfix;

namespace {

struct result {
    outcome o;
    int lost[2];  // dead units of ATT and DEF
    int fell;     // of them, those that fell to blows and missiles
};

result battle(int seed, int attackers)
{
    world(seed);
    archersandriders();
    // Archers are ordered to fire, riders to attack.
    squads(ATT, 1, attackers, 8, attackers == mon_archer ? 2 : 1);
    squads(DEF, 1, mon_soldier, 8, 1);
    result r{};
    r.o = fight(1);
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].mnr != mon_archer && unit[u].mnr != mon_rider && unit[u].mnr != mon_soldier) continue;
        if (unit[u].hp > 0) continue;
        r.lost[unit[u].owner == ATT ? 0 : 1]++;
        // The armies still standing at the last round are slain with
        // overwhelming damage; a fallen unit shows a small overkill.
        if (unit[u].hp > -900) r.fell++;
    }
    return r;
}

class Headless : public QuietBattle {};

TEST_F(Headless, SameSeedSameBattle)
{
    struct row {
        const char *name;
        int attackers;
        int seed;
    };
    const row rows[] = {{"archers", mon_archer, 515}, {"riders", mon_rider, 2024}};
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        const result a = battle(c.seed, c.attackers);
        const result b = battle(c.seed, c.attackers);
        EXPECT_GT(stored(a.o), 2);
        EXPECT_EQ(a.o.winner, b.o.winner);
        EXPECT_EQ(a.lost[0], b.lost[0]);
        EXPECT_EQ(a.lost[1], b.lost[1]);
        for (int k = 0; k < BATCHECKSUMS; k++) ASSERT_EQ(a.o.crc[k], b.o.crc[k]) << k;
        EXPECT_EQ(a.fell, b.fell);
        // They did fight: somebody fell to a blow or a missile.
        EXPECT_GT(a.fell, 0);
    }
}

}  // namespace
