// The computer players' driver on a game made by new-game creation: a grid
// map, five computer nations of the first era, the game read back from its
// world file, every nation's turn played in number order as the host's
// thinking phase plays them. The world stays sound after each nation, every
// order given is one the order rules accept for a human, and the same saved
// random state gives the same dump.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../newgame/create/cngfx.h"
#include "ai/aiservices.h"
#include "ai/phases.h"
#include "ai/turn/aistate.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/worldfile.h"
#include "host/check/bugtrap.h"
#include "orders/orderok.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/provinces/land.h"
#include "world/tables/guards.h"
#include "world/units/unit.h"

namespace {

constexpr int NATS[5] = {5, 7, 13, 16, 19};

class AiOnNewGame : public cngfx::creation {
protected:
    void SetUp() override
    {
        cngfx::creation::SetUp();
        for (int n : NATS) settings.nationsetup[n] = 22;
        mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
        ASSERT_EQ(create("aigame", 1), 1);
    }
    // Reads the created game back from its world file.
    static bool load()
    {
        clearworld(1);
        int t = -1;
        FILE *f = rfh("aigame", 0, -1, 1, -1, &t, nullptr, 0, nullptr, nullptr);
        if (!f) return false;
        getfatherland(f);
        std::fclose(f);
        return t == 1;
    }
    // Every commander's order, arguments and score, every computer nation's
    // gold, personality and bids, every province's defence and queues.
    static std::string dump()
    {
        std::string s;
        char b[300];
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const comrec &r = com[c];
            if (r.unr < 0) continue;
            std::snprintf(b, sizeof b, "c%d o%d a%d,%d,%d s%d\n", c, r.hostorder, r.orderarg[0],
                          r.orderarg[1], r.orderarg[2], aiscore[c]);
            s += b;
        }
        for (int n : NATS) {
            std::snprintf(b, sizeof b, "n%d g%d p%d bids", n, kingdom[n].gold,
                          kingdom[n].aiset[ai_personality]);
            s += b;
            for (int m = 0; m < 20; m++) s += " " + std::to_string(kingdom[n].mercval[m]);
            s += "\n";
        }
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            std::snprintf(b, sizeof b, "l%d pd%d fb%d q%d,%d\n", l, land[l].pd, land[l].fortbuild,
                          land[l].ncomq, land[l].nunitq);
            s += b;
        }
        return s;
    }
    // Plays every computer nation's turn from the loaded game.
    static std::string playall(int seed, int *orders)
    {
        EXPECT_TRUE(load());
        setgamernd(seed);
        settings.nobugcheck = 0;
        setguardwords();
        bugtraparmed = 1;
        std::string out;
        for (int n : NATS) {
            EXPECT_EQ(kingdom[n].controller, 2) << n;
            ai_turn(n);
            bugtrap(100, "ai");
            for (int c = 0; c <= highestcom; c++) {
                if (com[c].unr < 0 || unit[com[c].unr].owner != n) continue;
                EXPECT_EQ(orderok(c, -1), 1) << "commander " << c << " order " << (int)com[c].hostorder;
                if (orders && com[c].hostorder != ho_defend) (*orders)++;
            }
            out += dump();
        }
        return out;
    }
};

TEST_F(AiOnNewGame, EveryNationPlaysItsTurnAndTheSameRandomStateRepeatsIt)
{
    int orders = 0;
    const std::string a = playall(23, &orders);
    const std::string b = playall(23, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, playall(24, nullptr));
    EXPECT_GT(orders, 0);
    int queued = 0;
    for (int l = 1; l <= highestland; l++) queued += land[l].nunitq + land[l].ncomq;
    EXPECT_GT(queued, 0) << "computer nations recruit in their first month";
    for (int n : NATS) {
        EXPECT_GE(kingdom[n].gold, 0);
        EXPECT_GE(kingdom[n].aiset[ai_personality], 1);
    }
}

}  // namespace
