// The order texts of the host step read back the world: the fort a nation
// would raise where its commander stands (by the coast, at sea or inland),
// the fort already going up, and the attributes the commander's charms give.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/world/cross_helpers.h"
#include "tests/world/fixture_forts.h"
#include "tests/world/fixture_nation.h"
#include "world/provinces/fortnames.h"
#include "world/armies/hostorder.h"

using namespace nfx;

namespace {

std::string hot(int cnr)
{
    char buf[HOSTORDERTEXTLEN];
    return hostordertext(cnr, buf);
}

constexpr int coast = 1, inland = 2, bay = 3;
constexpr int item_banner = 97;
constexpr ukey heathens = static_cast<ukey>(686);

using fxcommon::linkprovs;

class CrossHostOrder : public NationFixture {
protected:
    // The forts the order texts below name.
    ffx::fortfixture forts{{1, "Palisades", 2, 150, 1}, {2, "Castle", 3, 300, 2}, {3, "Stone Keep", 4, 450, 2},
                           {4, "Citadel", 5, 700, 2},   {5, "Coral Wall", 3, 250, 1}, {7, "Pearl Citadel", 5, 650, 2},
                           {8, "Mountain Hold", 4, 450, 2}};

    void SetUp() override
    {
        NationFixture::SetUp();
        landmap[bay].terrain = tmask(tb_sea);
        linkprovs(coast, bay);
        linkprovs(coast, inland);
        for (int l : {coast, inland, bay}) {
            land[l].owner = nat_a;
            land[l].fortowner = nat_a;
        }
    }

    // The leader of nation A, standing in lnr with the order.
    int leader(int lnr, int order)
    {
        int c = mkmage(0, mon_leader, {}, lnr);
        com[c].hostorder = uint8_t(order);
        return c;
    }
};

TEST_F(CrossHostOrder, FortOrdersNameTheFortOfThePlace)
{
    // The rows below rely on the shipped forts being told apart by name.
    ASSERT_STRNE(fortname(1), fortname(3));
    ASSERT_STRNE(fortname(5), fortname(8));
    struct row {
        const char *name;
        int lnr;
        std::function<void()> setup;
        std::string want;
    } rows[] = {
        {"plain nation inland", inland, [] {}, "Build Palisades, 2 months remaining"},
        {"plain nation on the coast", coast, [] {}, "Build Palisades, 2 months remaining"},
        {"own land fort inland", inland, [] { nationattr(nat_a, nkey::buildfort, 3); },
         "Build Stone Keep, 4 months remaining"},
        {"own coast fort on the coast", coast,
         [] {
             nationattr(nat_a, nkey::buildfort, 3);
             nationattr(nat_a, nkey::buildcoastfort, 8);
         },
         "Build Mountain Hold, 4 months remaining"},
        {"own coast fort inland", inland,
         [] {
             nationattr(nat_a, nkey::buildfort, 3);
             nationattr(nat_a, nkey::buildcoastfort, 8);
         },
         "Build Stone Keep, 4 months remaining"},
        {"a sea nation in the bay", bay, [] { nationattr(nat_a, nkey::uwbuild, 1); },
         "Build Coral Wall, 3 months remaining"},
        {"its own sea fort", bay,
         [] {
             nationattr(nat_a, nkey::uwbuild, 1);
             nationattr(nat_a, nkey::builduwfort, 7);
         },
         "Build Pearl Citadel, 5 months remaining"},
        {"a castle a month along", inland,
         [] {
             land[inland].fortbuild = 2;
             land[inland].fortprogress = 1;
         },
         "Build Castle, 2 months remaining"},
        {"a fort going up keeps its own name, not the coast fort", coast,
         [] {
             nationattr(nat_a, nkey::buildcoastfort, 8);
             land[coast].fortbuild = 4;
         },
         "Build Citadel, 5 months remaining"},
        {"a broken construction value", inland, [] { land[inland].fortbuild = -1; }, "Build fort ???"},
    };
    for (const row &r : rows) {
        SetUp();
        r.setup();
        int c = leader(r.lnr, ho_buildfort);
        EXPECT_EQ(hot(c), r.want) << r.name;
    }
}

TEST_F(CrossHostOrder, HeathensComeWithTheCharm)
{
    int c = leader(inland, ho_slaves);
    EXPECT_EQ(hot(c), "Capture Slaves");
    xfx::wear(c, 17, item_banner, it_misc, {{heathens, 1}});
    EXPECT_EQ(hot(c), "Mobilize Heathens");
    com[c].itemslot[17] = 0;
    EXPECT_EQ(hot(c), "Capture Slaves");
}

TEST_F(CrossHostOrder, SiegeFollowsTheFortHolder)
{
    int c = leader(coast, ho_defend);
    EXPECT_EQ(hot(c), "Defend");
    land[coast].fortowner = nat_b;
    EXPECT_EQ(hot(c), "Siege");
    unit[com[c].unr].owner = nat_b;
    EXPECT_EQ(hot(c), "Defend");
}

// The text goes into the caller's buffer and is answered there, so a screen
// listing several commanders keeps every text it asked for.
TEST_F(CrossHostOrder, EachTextInTheCallersBuffer)
{
    int a = leader(inland, ho_buildfort);
    int b = mkmage(1, mon_leader, {}, coast);
    com[b].hostorder = ho_move;
    char buf[5][HOSTORDERTEXTLEN];
    const char *t1 = hostordertext(a, buf[0]);
    const char *t2 = hostordertext(b, buf[1]);
    const char *t3 = hostordertext(a, buf[2]);
    const char *t4 = hostordertext(b, buf[3]);
    const char *t5 = hostordertext(b, buf[4]);
    EXPECT_EQ(t1, buf[0]);
    EXPECT_EQ(t5, buf[4]);
    EXPECT_STREQ(t1, "Build Palisades, 2 months remaining");
    EXPECT_STREQ(t2, "Move");
    EXPECT_STREQ(t3, "Build Palisades, 2 months remaining");
    EXPECT_STREQ(t4, "Move");
    EXPECT_STREQ(t5, "Move");
}

}  // namespace
