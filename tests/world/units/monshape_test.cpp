// Shape chains and monster-type facts: base forms, forms for a province,
// random types by flags, heroes and what recruiting a type needs.
#include "tests/world/fixture_preds.h"
#include "world/units/monpath.h"
#include "world/units/monshape.h"
#include "world/units/montype.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/units/unitattr.h"
#include "world/tables/weapon.h"

namespace pfx {
namespace {

class MonShape : public PredFixture {
protected:
    // Five fresh rows a test links into chains.
    static constexpr int A = mon_spare, B = mon_spare + 1, C = mon_spare + 2,
                         D = mon_spare + 3, E = mon_spare + 4;
    void SetUp() override
    {
        PredFixture::SetUp();
        for (int m : {A, B, C, D, E})
            mkmon(m, "Shape", 0, 10);
    }
};

TEST_F(MonShape, BaseFormOfChains)
{
    // A changes into a stronger B: B is the base of both.
    setmonattr(A, ukey::shapechange, B);
    monster[B].hp = 30;
    EXPECT_EQ(basemonster(A), B);
    EXPECT_EQ(basemonster(B), B);
    // At equal strength the lower number is the base.
    setmonattr(D, ukey::shapechange, C);
    EXPECT_EQ(basemonster(D), C);
    // A growing monster steps down to its first stage.
    setmonattr(E, ukey::growhp, 5);
    setmonattr(D, ukey::growhp, 5);
    delmonattr(D, ukey::shapechange);
    EXPECT_EQ(basemonster(E), C);
    // The first shape is taken outright, and a base type ends the walk.
    setmonattr(E, ukey::firstshape, A);
    delmonattr(E, ukey::growhp);
    EXPECT_EQ(basemonster(E), B);
    EXPECT_EQ(basemonster(0), 0);
    EXPECT_EQ(basemonster(-4), -4);
}

TEST_F(MonShape, FirstShapeByTag)
{
    setmonattr(C, ukey::montag, 77);
    setmonattr(E, ukey::firstshape, -77);
    EXPECT_EQ(basemonster(E), C);
    setmonattr(D, ukey::firstshape, -78);  // no type bears tag 78
    EXPECT_EQ(basemonster(D), -1);
}

// Asked for a walk of many units, the remembered base forms are those
// basemonster gives, over chains, tags that lead nowhere, no type and the
// same types asked again in another order.
TEST_F(MonShape, BaseFormsOfAWalkAnswerAsEachAlone)
{
    setmonattr(A, ukey::shapechange, B);
    monster[B].hp = 30;
    setmonattr(D, ukey::shapechange, C);
    setmonattr(E, ukey::firstshape, -78);  // no type bears tag 78
    const int asked[] = {A, B, C, D, E, 0, -4, E, D, C, B, A, A};
    basemonsters bases;
    for (int m : asked) EXPECT_EQ(bases.of(m), basemonster(m)) << m;
    EXPECT_EQ(bases.of(A), B);
    EXPECT_EQ(bases.of(E), -1);
}

// A walk begun after the table changed finds the forms anew, and two walks
// at once each answer as basemonster does.
TEST_F(MonShape, AWalkAfterAChangeKnowsNothingOfTheWalkBefore)
{
    monster[B].hp = monster[C].hp = 30;
    setmonattr(A, ukey::shapechange, B);
    {
        basemonsters first;
        EXPECT_EQ(first.of(A), B);
    }
    setmonattr(A, ukey::shapechange, C);
    basemonsters second;
    EXPECT_EQ(second.of(A), basemonster(A));
    EXPECT_EQ(second.of(A), C);
    basemonsters third;
    EXPECT_EQ(third.of(D), basemonster(D));
    EXPECT_EQ(second.of(D), basemonster(D));
    EXPECT_EQ(third.of(A), C);
    EXPECT_EQ(second.of(A), C);
}

TEST_F(MonShape, EndlessShapeChainStops)
{
    setmonattr(A, ukey::firstshape, B);
    setmonattr(B, ukey::firstshape, A);
    EXPECT_EXIT(basemonster(A), testing::ExitedWithCode(1), "has an illegal shape");
}

TEST_F(MonShape, FormForTheProvince)
{
    setmonattr(A, ukey::forestshape, B);
    setmonattr(A, ukey::plainshape, C);
    EXPECT_EQ(shapeforland(A, prov_forest), B);
    EXPECT_EQ(shapeforland(A, prov_land), C);
    setmonattr(A, ukey::landshape, D);
    EXPECT_EQ(shapeforland(A, prov_forest), D);  // land overrides forest
    setmonattr(A, ukey::watershape, E);
    EXPECT_EQ(shapeforland(A, prov_sea), E);
    EXPECT_EQ(shapeforland(-1, prov_sea), -1);
}

TEST_F(MonShape, WhereATypeMayLive)
{
    struct row {
        uint64_t flags;
        int land, sea;
    };
    const row rows[] = {
        {0, 1, 0}, {mf_aquatic, 0, 1}, {mf_amphibian, 1, 1}, {mf_pooramphibian, 1, 1},
    };
    for (const row &r : rows) {
        monster[A].flags = r.flags;
        EXPECT_EQ(monfitsland(A, prov_land), r.land) << r.flags;
        EXPECT_EQ(monfitsland(A, prov_sea), r.sea) << r.flags;
        EXPECT_EQ(monaquatic(A), r.sea) << r.flags;
    }
    EXPECT_EQ(monfitsland(A, -1), 1);
    EXPECT_EQ(monfitsland(-1, prov_land), 0);
}

TEST_F(MonShape, SameChainWithinTenChanges)
{
    // A -> B -> C -> ... a chain of twelve types.
    const int first = 400;
    for (int i = 0; i < 12; i++) {
        mkmon(first + i, "Link");
        if (i < 11)
            setmonattr(first + i, ukey::shapechange, first + i + 1);
    }
    EXPECT_EQ(sameshapechain(first, first), 1);
    EXPECT_EQ(sameshapechain(first, first + 10), 1);
    EXPECT_EQ(sameshapechain(first + 10, first), 1);
    EXPECT_EQ(sameshapechain(first, first + 11), 0);
    EXPECT_EQ(sameshapechain(first, mon_man), 0);
}

TEST_F(MonShape, RandomTypeByTagHonoursWeights)
{
    // Only A and B carry the tag: A weighs 300 (entered 100 times), B once.
    lastmonster = E;
    setmonattr(A, ukey::montag, 9);
    setmonattr(A, ukey::montagweight, 300);
    setmonattr(B, ukey::montag, 9);
    for (int seed = 1; seed < 60; seed++) {
        setgamernd(seed);
        int roll = rndnpeek(101);
        EXPECT_EQ(randmonster(0, ukey::montag, 9, 9), roll < 100 ? A : B) << seed;
    }
    EXPECT_EQ(randmonster(0, ukey::montag, 10, 10), -1);
    EXPECT_EQ(findmonflags(0, ukey::montag, 9, 9), A);
    monster[C].flags = mf_demon | mf_flying;
    EXPECT_EQ(findmonflags(mf_demon | mf_flying, ukey::none, 0, 0), C);
    EXPECT_EQ(randmonster(mf_demon | mf_flying, ukey::none, 0, 0), C);
}

TEST_F(MonShape, HeroesAndUniqueTypes)
{
    const int nat = 7;
    nation[nat].attrkey[0] = 52;
    nation[nat].attrval[0] = 0;
    nation[nat].attrkey[1] = 141;  // third hero
    nation[nat].attrval[1] = A;
    nation[nat].attrkey[2] = 150;  // second multi-hero
    nation[nat].attrval[2] = B;
    nation[nat].attrkey[3] = 0;
    EXPECT_EQ(heroof(A), 1);
    EXPECT_EQ(heroof(B), 2);
    EXPECT_EQ(heroof(C), 0);
    EXPECT_EQ(heroof(0), 0);
    for (int m : {A, B, C})
        setmonattr(m, ukey::latehero, 1);
    EXPECT_EQ(isuniquemon(A), 1);
    EXPECT_EQ(isuniquemon(B), 0);
    EXPECT_EQ(isuniquemon(C), 1);
    EXPECT_EQ(isuniquemon(D), 0);
    setmonattr(D, ukey::unique, 1);
    EXPECT_EQ(isuniquemon(D), 1);
    nation[nat].attrkey[0] = 0;
}

TEST_F(MonShape, WhatATypeNeeds)
{
    EXPECT_EQ(monneedstemple(A), 0);
    monster[A].flags |= mf_holy;
    EXPECT_EQ(monneedstemple(A), 1);
    setmonattr(A, ukey::reqtemple, -1);
    EXPECT_EQ(monneedstemple(A), 0);
    EXPECT_EQ(monneedslab(A, 1), 0);
    setmonattr(A, ukey::reqlab, 1);
    EXPECT_EQ(monneedslab(A, 0), 1);
    setmonattr(B, ukey::startdom, 1);
    EXPECT_EQ(ispretendermon(B), 1);
    EXPECT_EQ(ispretendermon(C), 0);
}

TEST_F(MonShape, StealthSizeRangeAndCastleDefence)
{
    monster[A].flags = mf_stealthy;
    EXPECT_EQ(monstealth(A), 40);
    monster[A].flags |= mf_glamour;
    setmonattr(A, ukey::stealthy, 5);
    EXPECT_EQ(monstealth(A), 70);
    EXPECT_EQ(monstealth(B), 0);

    monster[E].size = 1;
    EXPECT_EQ(maxsizewithmount(E), 1);  // size 1 without a mount type
    EXPECT_EQ(maxsizewithmount(A), 2);
    EXPECT_EQ(monsize(A), 2);
    EXPECT_EQ(monsize(-1), 0);
    setmonattr(A, ukey::mountmnr, mon_horse);
    EXPECT_EQ(maxsizewithmount(A), 3);

    const int bow = 750, sword = 751;
    clearweapon(bow);
    clearweapon(sword);
    weapon[bow].range = 30;
    clearmonweapons(B);
    EXPECT_EQ(monfirstrange(B), 0);
    addmonweapon(B, sword);
    addmonweapon(B, bow);
    EXPECT_EQ(monfirstrange(B), 30);

    // Strength 10: 100 / 20 = 5 (+10 rounding), flying doubles.
    EXPECT_EQ(moncastledefvalue(C), 5);
    monster[C].flags |= mf_flying;
    EXPECT_EQ(moncastledefvalue(C), 10);
    monster[C].mor = 50;  // mindless: an eighth
    EXPECT_EQ(moncastledefvalue(C), 1);
    setmonattr(C, ukey::castledef, 2);
    EXPECT_EQ(moncastledefvalue(C), 11);
    // A modded giant's strength squared does not wrap around.
    monster[D].str = 30000;
    EXPECT_EQ(moncastledefvalue(D), 45000000);
}

TEST_F(MonShape, StartSitesNameTheirMonsters)
{
    const int nat = 8, s = 900;
    clearsite(s);
    setsiteattr(s, nkey::homemon, A, 0);
    setsiteattr(s, nkey::homecom, B, 0);
    nation[nat].attrkey[0] = 52;
    nation[nat].attrval[0] = s;
    nation[nat].attrkey[1] = 0;
    EXPECT_EQ(nationsitemon(nat, A), 1);
    EXPECT_EQ(nationsitemon(nat, B), 1);
    EXPECT_EQ(nationsitemon(nat, C), 0);
    EXPECT_EQ(nationsitemon(nat + 1, A), 0);
    nation[nat].attrkey[0] = 0;
}

TEST_F(MonShape, RowsBeforeTheEndMark)
{
    int end = monendrow();
    EXPECT_EQ(countmonsterrows(), end);
}

}  // namespace
}  // namespace pfx
