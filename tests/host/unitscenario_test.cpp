// The units of the host step in a hosted game: an immortal reforming at
// home and another one fallen this month, a holy commander waiting to be
// reborn, a lone rider walking home, and assassins meeting their victims
// indoors and in the open; hosted twice with the seam fixed, the game
// writes the same world and turn files.
#include <gtest/gtest.h>

#include <string>

#include "units/unitfx.h"
#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "world/armies/hostorder.h"
#include "world/tables/attrkeys.h"
#include "world/units/unitflags.h"

using namespace scen;

namespace {

constexpr ukey WANDERLNR = static_cast<ukey>(1022);

int count(const std::string &log, const std::string &part)
{
    int n = 0;
    for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) n++;
    return n;
}

TEST(UnitScenario, TheReturningDeadLoneRidersAndAssassinsRepeat)
{
    sandbox box;
    buildworld();
    // An immortal due to reform at home, and one fallen without a turn yet.
    setunit(60, 30, 8, -6, HUMAN);
    unit[60].homelnr = 1;
    setunitfx(60, ukey::reformturn, TURN);
    setunit(61, 30, 8, -6, HUMAN);
    unit[61].homelnr = 1;
    // A holy commander waiting to be reborn.
    setunit(62, 20, 10, -17, HUMAN);
    unit[62].homelnr = 1;
    unit[62].xp = 80;
    setcom(20, 62, "Fixture Abbot");
    // A rider without his mount on his way home.
    setunit(63, 31, 8, -19, OPEN);
    unit[63].homelnr = 3;
    unit[63].flags2 |= ufbit(uf2_squadskip49);
    setunitfx(63, WANDERLNR, 2);
    // Assassins beside the victims of two nations, one in a fort.
    const int assassins[][3] = {{64, 21, OPEN}, {65, 22, OPEN}, {66, 23, HUMAN}, {67, 24, COMP}};
    const int where[] = {1, 1, 3, 1};
    for (int i = 0; i < 4; i++) {
        setunit(assassins[i][0], 21, 10, where[i], assassins[i][2]);
        setcom(assassins[i][1], assassins[i][0], "Fixture Knife");
        com[assassins[i][1]].hostorder = ho_assassinate;
        // Trained to kill, and hidden.
        setunitfx(assassins[i][0], static_cast<ukey>(213), 1);
        setunitfx(assassins[i][0], ukey::stealthy, 40);
    }
    writeworld();
    writeorders(HUMAN, PASSWORD);

    const result r = hosttwicesame(box);
    ASSERT_EQ(r.code, 0) << r.err << r.log;

    EXPECT_GE(count(r.log, "Killed Immortal ("), 1) << r.log;
    EXPECT_GE(count(r.log, "prepare immortal"), 1);
    EXPECT_TRUE(count(r.log, "Reincarnation") + count(r.log, "bad ape") >= 1);
    EXPECT_GE(count(r.log, "lonehorse: "), 1);
    EXPECT_GE(count(r.log, "tavernscene: scene"), 2);
    // Whether a victim is found indoors or in the open is the month's draw
    // (tests/host/scenes_test.cpp covers each scene); here both fights
    // must have found their scene and its map.
    EXPECT_GE(count(r.log, ".zemp' flags") + count(r.log, "map '' flags"), 2) << "assassinations without a scene";
}

}  // namespace
