// The movement arrows built from commanders' orders.
#include <gtest/gtest.h>

#include <string>

#include "runtime/log.h"
#include "viewfx.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

namespace {

constexpr int N = 9;

class Arrows : public viewfx::viewworld {
protected:
    int keepcolrit = 0;
    void SetUp() override
    {
        viewworld::SetUp();
        keepcolrit = settings.mapcolrit;
        // Two planes of 20 provinces, no gateways between them.
        viewfx::makeplane(0, 100, 100, 0, 1, 20, [](int x, int) { return x / 5 + 1; });
        viewfx::makeplane(1, 100, 100, 0, 21, 40, [](int x, int) { return x / 5 + 21; });
        kingdom[N].kint1 = 0x10 | 0x10000;
        clearspell(500);
        spell[500].effect = 10001;
        spell[500].path[0] = 3;
        clearspell(501);
        spell[501].effect = 10030;  // strikes no chosen province
    }
    void TearDown() override
    {
        settings.mapcolrit = keepcolrit;
        clearspell(500);
        clearspell(501);
        viewworld::TearDown();
    }
    // Commander c of the nation in the province with an order.
    static void commander(int c, int lnr, int order, int a0, int a1, int a2, int stamp)
    {
        unit[c].hp = 10, unit[c].lnr = static_cast<int16_t>(lnr), unit[c].owner = N;
        unit[c].master = -1, unit[c].squad = -1;
        com[c].unr = c;
        for (int &s : com[c].squad) s = -1;
        com[c].hostorder = static_cast<uint8_t>(order);
        com[c].orderarg[0] = a0, com[c].orderarg[1] = a1, com[c].orderarg[2] = a2;
        com[c].movearrow = stamp;
        highestunit = std::max(highestunit, c);
        highestcom = std::max(highestcom, c);
    }
};

TEST_F(Arrows, KindsByOrder)
{
    struct row {
        int order, dest, second;
        int kinds[2];
    };
    const row rows[] = {
        {1, 3, 0, {arrow_move, -1}},   {2, 3, 0, {arrow_sneak, -1}},   {46, 3, 0, {arrow_move, -1}},
        {65, 3, 0, {arrow_raid, -1}},  {68, 3, 0, {arrow_move, -1}},   {1, 3, 5, {arrow_move, arrow_leg}},
        {2, 3, 5, {arrow_sneak, arrow_sneakleg}}, {3, 3, 0, {-1, -1}},  // not a move
        {1, 1990, 0, {-1, -1}},        {1, 0, 5, {-1, -1}},            // destination off the table
    };
    for (const row &r : rows) {
        clearworld(1);
        viewfx::makeplane(0, 100, 100, 0, 1, 20, [](int x, int) { return x / 5 + 1; });
        kingdom[N].kint1 = 0x10;
        commander(0, 1, r.order, r.dest, r.second, 0, 0);
        calcmovearrows(N, 1);
        int n = 0;
        for (int k : r.kinds)
            if (k >= 0) {
                ASSERT_GT(arrows.highest, n - 1) << r.order;
                EXPECT_EQ(arrows.a[n].kind, k) << r.order;
                n++;
            }
        EXPECT_EQ(arrows.highest, n - 1) << r.order << " " << r.dest;
    }
    EXPECT_EQ(arrows.a[0].from, 1);
}

TEST_F(Arrows, OneLineOneStampOneArrow)
{
    commander(0, 2, 1, 7, 0, 0, 5000);
    commander(1, 2, 1, 7, 0, 0, 5000);
    commander(2, 2, 1, 7, 0, 0, 6000);  // another stamp draws its own
    calcmovearrows(N, 1);
    EXPECT_EQ(arrows.highest, 1);
    // The weights are summed and held at 32000.
    EXPECT_EQ(addarrow(arrow_move, 2, 7, 20000, 5000), 0);
    EXPECT_EQ(addarrow(arrow_move, 2, 7, 20000, 5000), 0);
    EXPECT_EQ(arrows.a[0].weight, 32000);
}

TEST_F(Arrows, RebuiltOnlyWhenMarked)
{
    commander(0, 2, 1, 7, 0, 0, 0);
    dirtyarrows();
    calcmovearrows(N, 0);
    EXPECT_EQ(arrows.highest, 0);
    EXPECT_EQ(arrows.dirty, 0);
    com[0].orderarg[0] = 8;
    calcmovearrows(N, 0);
    EXPECT_EQ(arrows.a[0].to, 7);
    calcmovearrows(N, 1);
    EXPECT_EQ(arrows.a[0].to, 8);
    calcmovearrows(-1, 1);
    EXPECT_EQ(arrows.a[0].to, 8);
}

TEST_F(Arrows, TheThousandAndFirstIsDropped)
{
    for (int i = 0; i < MAXARROWS; i++) ASSERT_EQ(addarrow(arrow_move, 1, 2, 1, 10 + i), i);
    testing::internal::CaptureStdout();
    EXPECT_EQ(addarrow(arrow_move, 1, 2, 1, 5), -1);
    // A merge still works in a full table.
    EXPECT_EQ(addarrow(arrow_move, 1, 2, 1, 10), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("*** out of movearrows"), std::string::npos) << log;
    EXPECT_EQ(arrows.highest, MAXARROWS - 1);
}

// 1001 commanders each ordered at their own moment: a thousand arrows and
// the one more logged, however the orders arrive.
TEST_F(Arrows, TheThousandAndFirstOrderIsLogged)
{
    for (int c = 0; c <= MAXARROWS; c++) commander(c, 1 + c % 4, 1, 6 + c % 3, 0, 0, 100 + c);
    testing::internal::CaptureStdout();
    calcmovearrows(N, 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(arrows.highest, MAXARROWS - 1);
    EXPECT_NE(log.find("*** out of movearrows"), std::string::npos) << log.substr(0, 200);
}

TEST_F(Arrows, AcrossPlanesOnlyByAKnownGatewayRoad)
{
    commander(0, 2, 1, 25, 0, 0, 0);
    calcmovearrows(N, 1);
    EXPECT_EQ(arrows.highest, -1);
    // Within the other plane nothing shows while this one is viewed.
    commander(0, 22, 1, 25, 0, 0, 0);
    calcmovearrows(N, 1);
    EXPECT_EQ(arrows.highest, -1);
    activeplane = 1;
    calcmovearrows(N, 1);
    EXPECT_EQ(arrows.highest, 0);
}

TEST_F(Arrows, RemoteRitualsByPath)
{
    struct row {
        int colrit, spell, target;
        int kind;
    };
    const row rows[] = {
        {1, 500, 9, arrow_ritualpath + 3},
        {0, 500, 9, arrow_ritual},
        {1, 501, 9, -1},   // a ritual without a chosen province
        {1, 500, 2, -1},   // aimed at the caster's own province
        {1, 500, 25, -1},  // on another plane
        {1, 8000, 9, -1},  // past the spell table
    };
    for (const row &r : rows) {
        settings.mapcolrit = r.colrit;
        commander(0, 2, 9, r.spell, 0, r.target, 0);
        calcmovearrows(N, 1);
        if (r.kind < 0) {
            EXPECT_EQ(arrows.highest, -1) << r.spell << " " << r.target;
            continue;
        }
        ASSERT_EQ(arrows.highest, 0);
        EXPECT_EQ(arrows.a[0].kind, r.kind);
        EXPECT_EQ(arrows.a[0].weight, 1);
    }
    // Monthly casting draws as well; without the display flag nothing.
    commander(0, 2, 60, 500, 0, 9, 0);
    calcmovearrows(N, 1);
    EXPECT_EQ(arrows.highest, 0);
    kingdom[N].kint1 = 0x10;
    calcmovearrows(N, 1);
    EXPECT_EQ(arrows.highest, -1);
}

}  // namespace
