// The computer players' turn driver on a small world of six computer
// nations: run in number order as the host's thinking phase does, the whole
// world stays sound after each nation, every order given is one the order
// rules accept, and the same saved random state gives the same orders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/aiservices.h"
#include "orders/orderok.h"
#include "tests/ai/aifx.h"
#include "world/armies/hostorder.h"
#include "world/tables/guards.h"

namespace {

std::string playall(int seed)
{
    aifx::world6(seed);
    settings.nobugcheck = 0;
    setguardwords();
    bugtraparmed = 1;
    std::string out;
    for (const aifx::natdef &d : aifx::NATS) {
        ai_turn(d.nat);
        bugtrap(100, "ai");
        for (int c = 0; c <= highestcom; c++) {
            if (com[c].unr < 0 || unit[com[c].unr].owner != d.nat) continue;
            EXPECT_EQ(orderok(c, -1), 1) << "commander " << c << " order " << (int)com[c].hostorder;
        }
        out += aifx::dump();
    }
    return out;
}

TEST(AiDriver, SameRandomStateGivesTheSameOrders)
{
    // AIDUMP=1 shows the computer players' log and the orders they gave.
    debuglevel = std::getenv("AIDUMP") ? 2 : 0;
    const std::string a = playall(17);
    const std::string b = playall(17);
    EXPECT_EQ(a, b);
    if (std::getenv("AIDUMP")) std::printf("%s", a.c_str());
    debuglevel = 0;
    const std::string c = playall(18);
    EXPECT_NE(a, c);
}

TEST(AiDriver, ComputerNationsSpendAndOrder)
{
    debuglevel = 0;
    playall(17);
    int ordered = 0, queued = 0;
    for (int c = 0; c <= highestcom; c++) ordered += aiscore[c] > 0;
    for (int l = 1; l <= highestland; l++) queued += land[l].nunitq + land[l].ncomq;
    // The last nation played has commanders with scored orders; recruits
    // were queued somewhere.
    EXPECT_GT(ordered, 0);
    EXPECT_GT(queued, 0);
    for (const aifx::natdef &d : aifx::NATS) {
        EXPECT_GE(kingdom[d.nat].gold, 0);
        EXPECT_GE(kingdom[d.nat].aiset[ai_personality], 1);
        EXPECT_LE(kingdom[d.nat].aiset[ai_personality], 3);
    }
}

// Gems of a path are spent on empowerment only once the store reaches the
// month's threshold (a hundred and a third of the months, at most 200): at
// month 40 a fire mage at a laboratory is empowered from 300 gems and not
// from 112. Stores below the threshold wait for rituals and forging.
TEST(AiDriver, AFullTurnEmpowersAMageOnceHisPathsGemsReachTheThreshold)
{
    debuglevel = 0;
    struct row {
        int gems;
        bool empowered;
    };
    for (const row r : {row{300, true}, row{112, false}}) {
        aifx::world6(17);
        const int n = aifx::NATS[0].nat, cap = aifx::CAPS[0];
        turn = 40;
        land[cap].lab = 1;
        int mage = -1;
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].owner == n && c != kingdom[n].god) {
                mage = c;
                break;
            }
        ASSERT_GE(mage, 0);
        com[mage].path[0] = 2;
        unit[com[mage].unr].lnr = static_cast<int16_t>(cap);
        kingdom[n].gems[0] = r.gems;
        ai_turn(n);
        int empowered = 0;
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].owner == n && com[c].hostorder == ho_empower) empowered++;
        EXPECT_EQ(empowered > 0, r.empowered) << r.gems << " gems";
    }
}

}  // namespace
