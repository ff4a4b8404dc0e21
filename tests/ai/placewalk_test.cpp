// The computer players' questions about armies read the units of a place
// from the units by place and those of a squad from the squad lists, work
// out each squad's morale once for a sum of strengths, keep the strengths
// an attack asks again until an order changes an army, and price each step
// of a path search once; the plain road walks the whole unit table, works
// out every morale and strength anew and prices every step again.
// Over many seeds both roads give the same answers and the same orders,
// inside a computer player's turn and through units scattered and moved.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ai/aiservices.h"
#include "ai/comstr.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/longmarch.h"
#include "world/armies/moveflags.h"
#include "world/armies/squad.h"
#include "world/provinces/pathfind.h"
#include "world/units/squadlist.h"
#include "world/units/unitindex.h"

namespace {

// Moves a few of every nation's units to a neighbouring province (or back
// to their capital), saying so as every writer of a place does.
void scatter(std::mt19937 &g, int moves)
{
    for (int k = 0; k < moves && highestunit >= 0; k++) {
        const int u = static_cast<int>(g() % static_cast<unsigned>(highestunit + 1));
        if (unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr > highestland) continue;
        const int to = landmap[unit[u].lnr].nbr[g() % 2];
        if (to > 0) setulnr(u, to);
    }
}

// Every army question of every living commander, as text.
std::string armies()
{
    std::string s;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || unit[u].hp <= 0) continue;
        int und = 0, mag = 0;
        const int led = comunits(c, &und, &mag);
        const int v[] = {led,
                         und,
                         mag,
                         comstr(c),
                         static_cast<int>(armymove(c)),
                         commapmove(c),
                         static_cast<int>(armycommonflags(c) & 0x7fffffff),
                         armyminattr(c, ukey::morale, 1),
                         comsquadvalue(c, ukey::morale, 1, 1),
                         comsquadvalue(c, ukey::morale, 0, 1),
                         armytotalsize(c),
                         armysailsize(c),
                         armyfitsships(c),
                         getpillagebonus(c),
                         landmove(c, 0),
                         watermove(c, 0),
                         flymove(c, 0),
                         maysneak(c)};
        s += "c" + std::to_string(c);
        for (int x : v) s += " " + std::to_string(x);
        s += "\n";
    }
    return s;
}

struct played {
    std::string orders, armies;
};

// The six nations' turns in number order on a world whose units were
// scattered first, then the army questions after more moves.
played play(int seed, int plain)
{
    aifx::world6(seed);
    std::mt19937 g(static_cast<unsigned>(seed));
    unitswalkplain = plain;
    squadmoraleholds = !plain;
    squadlistsplain = plain;
    aiplain = plain;
    pathsplain = plain;
    played p;
    {
        const unitindexhold hold;
        scatter(g, 40);
        for (const aifx::natdef &d : aifx::NATS) {
            ai_turn(d.nat);
            p.orders += aifx::dump();
        }
        p.armies = armies();
        for (int round = 0; round < 4; round++) {
            scatter(g, 30);
            p.armies += armies();
        }
        EXPECT_EQ(unitindexfaults(), 0);
    }
    // Outside a hold the index checks the table at every question.
    scatter(g, 30);
    p.armies += armies();
    for (int l = 1; l <= highestland; l++) {
        p.armies += " " + std::to_string(landstrseen(l)) + "," + std::to_string(ownerstr(l));
        for (const aifx::natdef &d : aifx::NATS) p.armies += "," + std::to_string(armystrength(d.nat, l));
    }
    unitswalkplain = 0;
    squadmoraleholds = 1;
    squadlistsplain = 0;
    aiplain = 0;
    pathsplain = 0;
    return p;
}

TEST(AiPlaceWalk, TheUnitsByPlaceGiveThePlainWalksOrdersAndAnswers)
{
    debuglevel = 0;
    int led = 0;
    for (int seed = 1; seed <= 12; seed++) {
        const played plain = play(seed, 1);
        const played fast = play(seed, 0);
        ASSERT_EQ(fast.orders, plain.orders) << "seed " << seed;
        ASSERT_EQ(fast.armies, plain.armies) << "seed " << seed;
        // The armies were formed: some commander leads units.
        for (int c = 0; c <= highestcom; c++) led += com[c].unr >= 0 && comunits(c) > 0;
    }
    EXPECT_GT(led, 0);
}

// A place the index does not keep is walked over the whole table on both
// roads: a commander in such a place still counts his units.
TEST(AiPlaceWalk, APlaceOutsideTheIndexTakesTheWholeTable)
{
    aifx::world6(3);
    const int c = aifx::firstcommander(5);
    ASSERT_GE(c, 0);
    const int lnr = unit[com[c].unr].lnr;
    int troops = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].lnr == lnr && u != com[c].unr && unit[u].cnr < 0 && unit[u].owner == 5 && troops < 3) {
            unit[u].squad = com[c].squad[0] = 5 * SQUADKEYSPAN + 999;
            troops++;
        }
    ASSERT_GT(troops, 0);
    const int here = comunits(c);
    const unitview all = unitswalk(IDXLOWPLACE - 50);
    EXPECT_EQ(all.size(), highestunit + 1);
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].lnr == lnr) setulnr(u, IDXLOWPLACE - 50);
    EXPECT_EQ(comunits(c), here);
    unitswalkplain = 1;
    EXPECT_EQ(comunits(c), here);
    unitswalkplain = 0;
}

}  // namespace
