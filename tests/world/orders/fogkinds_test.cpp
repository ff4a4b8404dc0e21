// The fog asks what each commander is (death sense, spy, priest, counter of
// people) once per clear of its answers, in commander order. These answers
// must be exactly those of the plain questions it asks afresh: commander by
// commander over a table of every way to sense death, and over seeded worlds
// for the unit flags.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/fixture_fog.h"
#include "world/armies/commagic.h"
#include "world/orders/fogrules.h"
#include "world/orders/infolevel.h"
#include "world/tables/item.h"
#include "world/units/affliction.h"

using namespace fogfx;

namespace {

constexpr int A = 8;
constexpr int ITEM = 40;
constexpr ukey K_SEABOOST = static_cast<ukey>(60);
constexpr ukey K_LANDBOOST = static_cast<ukey>(61);
constexpr ukey K_REANIMPRIEST = static_cast<ukey>(1079);

class FogKinds : public testing::Test {
protected:
    void SetUp() override
    {
        blankworld(12, 15, 0);
        playnation(A);
    }
};

// A commander of A alone in province 1, worn item ITEM when given powers.
void wear(int cnr, std::initializer_list<fxcommon::ukv> powers)
{
    fxcommon::attritem(ITEM, it_misc, powers);
    com[cnr].itemslot[0] = ITEM;
}

TEST_F(FogKinds, EveryWayToSenseDeathAsThePlainQuestion)
{
    constexpr int P = 1;
    struct row {
        const char *what;
        std::function<void()> make;  // commander 0 of A in P
        bool senses;
    };
    const row rows[] = {
        {"no death magic", [] { mkcom(0, mon_plain, A, P); }, false},
        {"death magic", [] { mkcom(0, mon_plain, A, P, 1); }, true},
        {"death magic, feeble minded",
         [] {
             mkcom(0, mon_plain, A, P, 2);
             unit[1000].affl |= afflmask(af_feebleminded);
         },
         false},
        {"death magic, mute", [] {
             mkcom(0, mon_plain, A, P, 1);
             unit[1000].affl |= afflmask(af_mute);
         },
         true},
        {"death magic, but no path levels at all",
         [] {
             mkcom(0, mon_plain, A, P, 3);
             wear(0, {{ukey::nopathlevels, 1}});
         },
         false},
        {"no death magic, a land boost on land",
         [] {
             mkcom(0, mon_plain, A, P);
             wear(0, {{K_LANDBOOST, 1}});
         },
         true},
        {"no death magic, a land boost at sea",
         [] {
             landmap[P].terrain = tmask(tb_sea);
             mkcom(0, mon_plain, A, P);
             wear(0, {{K_LANDBOOST, 1}});
         },
         false},
        {"no death magic, a sea boost at sea",
         [] {
             landmap[P].terrain = tmask(tb_sea);
             mkcom(0, mon_plain, A, P);
             wear(0, {{K_SEABOOST, 1}});
         },
         true},
        {"death below nothing, a boost of one",
         [] {
             mkcom(0, mon_plain, A, P);
             com[0].path[path_death] = uint8_t(-1);
             wear(0, {{K_LANDBOOST, 1}});
         },
         false},
        {"death below nothing, a boost of two",
         [] {
             mkcom(0, mon_plain, A, P);
             com[0].path[path_death] = uint8_t(-1);
             wear(0, {{K_LANDBOOST, 2}});
         },
         true},
        {"a holy priest of a nation without raising", [] { mkcom(0, mon_plain, A, P, 0, 2); }, false},
        {"a priest of a nation whose priests raise the dead",
         [] {
             nationattr(A, nk_priestreanim, 1);
             mkcom(0, mon_plain, A, P, 0, 2);
         },
         true},
        {"a priest with an item to raise the dead",
         [] {
             mkcom(0, mon_plain, A, P, 0, 1);
             wear(0, {{K_REANIMPRIEST, 1}});
         },
         true},
        {"spirits raised",
         [] {
             nationattr(A, nk_priestreanim, 1);
             nationattr(A, nk_ghostreanim, 1);
             mkcom(0, mon_plain, A, P, 0, 1);
         },
         true},
        {"the old kind of dead only: none",
         [] {
             nationattr(A, nk_priestreanim, 1);
             nationattr(A, nk_greekreanim, 1);
             mkcom(0, mon_plain, A, P, 0, 1);
         },
         false},
        {"manikins on land",
         [] {
             nationattr(A, nk_priestreanim, 1);
             nationattr(A, nk_manikinreanim, 1);
             mkcom(0, mon_plain, A, P, 0, 1);
         },
         true},
        {"manikins at sea",
         [] {
             landmap[P].terrain = tmask(tb_sea);
             nationattr(A, nk_priestreanim, 1);
             nationattr(A, nk_manikinreanim, 1);
             mkcom(0, mon_plain, A, P, 0, 1);
         },
         false},
        // He knows death magic still, but only a living commander tells.
        {"a fallen death mage",
         [] {
             mkcom(0, mon_plain, A, P, 1);
             unit[1000].hp = 0;
         },
         true},
    };
    for (const row &r : rows) {
        SetUp();
        landmap[P].terrain = 0;
        r.make();
        clearinfocache();
        EXPECT_EQ(fog::sensesdeath(0), r.senses) << r.what;
        EXPECT_EQ((fog::comkinds(0) & fog::ck_death) != 0, fog::sensesdeath(0)) << r.what;
        const bool fast = (infolevel(P, A) & fog::deathsense) != 0;
        const bool plain = (infolevel_plain(P, A) & fog::deathsense) != 0;
        EXPECT_EQ(fast, plain) << r.what;
        EXPECT_EQ(fast, r.senses && unit[1000].hp > 0) << r.what;
    }
}

// The knowledge bytes and teams the fog lays out once per clear: the last
// province and the last nation of the tables, and a seat out of the game
// that still names a team leader.
TEST_F(FogKinds, KnowledgeAndTeamsAtTheEdgesAsThePlainRule)
{
    constexpr int LAST = MAXLAND - 1, LASTNAT = MAXNATIONS - 1;
    constexpr int OUT = 12;  // out of the game, named on A's team
    playnation(LASTNAT);
    playnation(OUT, A);
    kingdom[OUT].controller = 0;
    struct row {
        const char *what;
        int lnr, nat;
        std::function<void()> make;
        uint32_t want;
    };
    const row rows[] = {
        {"the last province known", LAST, A, [] { land[LAST].knows[A] = 1; }, il_known},
        {"the last nation knows", 5, LASTNAT, [] { land[5].knows[LASTNAT] = 2; }, il_known},
        {"both at once", LAST, LASTNAT, [] { land[LAST].knows[LASTNAT] = 3; }, il_known},
        {"another nation's knowledge", 5, A, [] { land[5].knows[LASTNAT] = 1; }, 0},
        {"held by the last nation, asked by it", 6, LASTNAT,
         [] { land[6].owner = land[6].fortowner = LASTNAT; }, fog::teamland | fog::teamfort},
        {"held by a seat out of the game that names A its leader", 6, A,
         [] { land[6].owner = land[6].fortowner = OUT; }, 0},
        {"the seat out of the game asks of its own", 6, OUT,
         [] { land[6].owner = land[6].fortowner = OUT; }, fog::teamland | fog::teamfort},
    };
    for (const row &r : rows) {
        for (int l : {5, 6, LAST}) {
            land[l].owner = land[l].fortowner = 0;
            land[l].knows[A] = land[l].knows[LASTNAT] = 0;
        }
        r.make();
        clearinfocache();
        EXPECT_EQ(infolevel(r.lnr, r.nat), r.want) << r.what;
        EXPECT_EQ(infolevel_plain(r.lnr, r.nat), r.want) << r.what;
    }
    land[LAST].knows[A] = land[LAST].knows[LASTNAT] = 0;
}

// Over seeded worlds, commander by commander: the death sense and the unit
// flags built from what a commander is equal the plain questions, from any
// flags gathered before him.
TEST_F(FogKinds, WhatACommanderIsAsThePlainQuestionsOverSeededWorlds)
{
    int death = 0, spies = 0, priests = 0, counters = 0;
    for (uint64_t seed = 1; seed <= 20; seed++) {
        seedsize z;
        seedworld(seed, z);
        for (int c = 0; c < z.coms; c++) {
            const int k = fog::comkinds(c);
            ASSERT_EQ((k & fog::ck_death) != 0, fog::sensesdeath(c)) << "seed " << seed << " commander " << c;
            for (int before = 0; before < 16; before++)
                ASSERT_EQ(fog::addkindflags(before, k), fog::addcomflags(before, c))
                    << "seed " << seed << " commander " << c << " flags " << before;
            death += (k & fog::ck_death) != 0;
            spies += (k & fog::uf_spy) != 0;
            priests += (k & fog::uf_priest) != 0;
            counters += (k & fog::uf_popspy) != 0;
        }
    }
    EXPECT_GT(death, 20);
    EXPECT_GT(spies, 20);
    EXPECT_GT(priests, 20);
    EXPECT_GT(counters, 20);
}

}  // namespace
