// Nation and fort lookups over fixture nations, and the strategic values of
// fixture units.
#include "tests/world/fixture_forts.h"
#include "tests/world/fixture_nation.h"
#include "world/game/gameconst.h"
#include "world/units/affliction.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/units/unitstrat.h"

using namespace nfx;

namespace {

// Checks lookups on nations, teams, prices, forts, scales and units against answers worked out by
// hand. The tests build their nations, provinces, commanders and units with helpers such as
// playnation, nationattr, mkmage and mkunit, and also write straight into shared tables such as
// kingdom, land and monster before they call the function under test. Because those tables are
// global, some tests put values back at their end. Calls with a bad number are tried in two ways:
// some must answer a harmless value, others must end the program with code 1 and a message.
class Nations : public NationFixture {};

TEST_F(Nations, DefinitionAttributes)
{
    // The key is added twice, so the nation holds two values in order. The plain lookup answers
    // the first, 450. The numbered lookup counts from 0, so 1 gives 470, and 2 runs past the last
    // value and gives back the default passed in, -7.
    nationattr(nat_a, nkey::templecost, 450);
    nationattr(nat_a, nkey::templecost, 470);
    EXPECT_EQ(nationdefattr(nat_a, nkey::templecost), 450);
    EXPECT_EQ(nationdefattrnth(nat_a, nkey::templecost, -7, 1), 470);
    EXPECT_EQ(nationdefattrnth(nat_a, nkey::templecost, -7, 2), -7);
    // The value has to match as well as the key, and a later entry counts too: 470 is the second
    // one.
    EXPECT_EQ(nationdefhasattr(nat_a, nkey::templecost, 470), 1);
    EXPECT_EQ(nationdefhasattr(nat_a, nkey::templecost, 471), 0);
    EXPECT_EQ(nationdefattr(-1, nkey::templecost), 0);
    EXPECT_EQ(nationdefattr(MAXNATIONS, nkey::templecost), 0);
}

TEST_F(Nations, DiscipleReadsItsLeadersPretender)
{
    // This makes nat_b a follower of nat_a. The kingdom and team lookups for nat_b then read
    // nat_a's attributes, while nationdefattr stays with nat_b's own definition and finds nothing.
    playnation(nat_b, nat_a);
    dominion[nat_a].attrkey[0] = keynr(nk_blessdtv);
    dominion[nat_a].attrval[0] = 6;
    dominion[nat_a].attrkey[1] = 0;
    nationattr(nat_a, nkey::fortcost, 25);
    EXPECT_EQ(kingdomattr(nat_b, nk_blessdtv), 6);
    EXPECT_EQ(teamnationdefattr(nat_b, nkey::fortcost), 25);
    EXPECT_EQ(nationdefattr(nat_b, nkey::fortcost), 0);
    EXPECT_EQ(kingdomattr(-1, nk_blessdtv), 0);
}

TEST_F(Nations, Teams)
{
    playnation(nat_b, nat_a);
    // Nations 11 and 12 are out of the game but both carry nationnr 11. By that number alone they
    // would look like a team, so the 0 expected for the pair shows that being in the game counts
    // as well.
    kingdom[11].controller = 0;
    kingdom[12].controller = 0;
    kingdom[11].nationnr = 11;
    kingdom[12].nationnr = 11;
    struct { int a, b, want; } cases[] = {
        {nat_a, nat_a, 1}, {nat_a, nat_b, 1}, {nat_b, nat_a, 1}, {nat_a, nat_c, 0},
        {11, 11, 1},  // itself, though not in the game
        {11, 12, 0},  // two nations out of the game share no team
        {-1, nat_a, 0}, {nat_a, MAXNATIONS, 0},
    };
    for (auto c : cases) EXPECT_EQ(sameteam(c.a, c.b), c.want) << c.a << " " << c.b;

    // Members are counted from 0 with the leader first, and a place past the last member answers
    // -1.
    EXPECT_EQ(teammember(nat_b, 0), nat_a);
    EXPECT_EQ(teammember(nat_a, 1), nat_b);
    EXPECT_EQ(teammember(nat_a, 2), -1);
    // Both start at -1, a number no count can give, so an output left unwritten would show. The
    // pair of nat_a and nat_b is the one team with several members, and nat_c is the one without.
    int with = -1, without = -1;
    EXPECT_EQ(countteams(&with, &without), 2);
    EXPECT_EQ(with, 1);
    EXPECT_EQ(without, 1);
    EXPECT_EQ(countrivals(nat_a), 1);
    EXPECT_EQ(countcontrolled(-1), 3);
    // A controller of -1 still counts as being in the game, but as neither a human nor a computer
    // player. Only 0 took nations 11 and 12 out.
    kingdom[nat_c].controller = -1;
    EXPECT_EQ(isingame(nat_c), 1);
    EXPECT_EQ(ishumanorai(nat_c), 0);
}

TEST_F(Nations, ByName)
{
    std::snprintf(nation[nat_a].name, sizeof nation[nat_a].name, "%s", "Velmora");
    std::snprintf(nation[nat_c].name, sizeof nation[nat_c].name, "%s", "Ostrakand");
    // nat_b gets the same name as nat_c but an empty row, so the search has to pass over it and
    // answer nat_c.
    nation[nat_b].rowstate = NATROW_EMPTY;
    std::snprintf(nation[nat_b].name, sizeof nation[nat_b].name, "%s", "Ostrakand");
    EXPECT_EQ(nationbyname("velMORA"), nat_a);
    EXPECT_EQ(nationbyname("ostrakand"), nat_c);
    EXPECT_EQ(nationbyname("nowhere"), -1);
    // An end row stops the search, so nat_c's name behind it is no longer found. The row state is
    // set back to 0 afterwards.
    nation[nat_a + 1].rowstate = NATROW_END;
    EXPECT_EQ(nationbyname("Ostrakand"), -1);
    nation[nat_a + 1].rowstate = 0;
}

TEST_F(Nations, TempleAndLaboratoryPrices)
{
    // The price for the terrain goes before the general one: the cave costs 300 and the plain 450.
    // A nation with neither attribute pays 600, and so does a number outside the table.
    // Laboratories do not follow the temple prices.
    nationattr(nat_a, nkey::cavetemplecost, 300);
    nationattr(nat_a, nkey::templecost, 450);
    nationattr(nat_a, nkey::foresttemplecost, 0);
    mkland(prov_other, {tb_forest});
    EXPECT_EQ(templecost(nat_a, prov_cave), 300);
    EXPECT_EQ(templecost(nat_a, prov_plain), 450);
    EXPECT_EQ(templecost(nat_a, prov_other), 450);  // 0 falls through
    EXPECT_EQ(templecost(nat_b, prov_cave), 600);
    EXPECT_EQ(labcost(nat_a, prov_cave), 600);
    EXPECT_EQ(templecost(MAXNATIONS, prov_cave), 600);
    // nat_b itself would pay 600 in the cave, whereas the owner set here has a price of 300 there.
    land[prov_cave].owner = nat_a;
    EXPECT_EQ(cheaptemple(nat_b, prov_cave), 1);
    EXPECT_EQ(cheaptemple(nat_b, prov_plain), 0);
}

TEST_F(Nations, FortChoiceAndCost)
{
    const ffx::fortfixture forts({{2, "Castle", 3, 300, 2}, {35, "xxx", 0, 0, 0}});
    gameinfo.era = 1;
    // Without attributes the answer depends on the place: 2 when no province is named (-1), 1 on
    // the plain and 0, no fort, in the sea.
    EXPECT_EQ(nationforttype(nat_a, -1), 2);
    EXPECT_EQ(nationforttype(nat_a, prov_plain), 1);
    EXPECT_EQ(nationforttype(nat_a, prov_sea), 0);
    // The two underwater keys act apart: uwnation changes the answer for no named province,
    // uwbuild lets nat_b build in the sea, where nat_a gets 0.
    nationattr(nat_b, nkey::uwnation, 1);
    EXPECT_EQ(nationforttype(nat_b, -1), 6);
    nationattr(nat_b, nkey::uwbuild, 1);
    EXPECT_EQ(nationforttype(nat_b, prov_sea), 5);
    // With fortera 3 the answer for no named province is 4, not the 2 that nat_a gets, and
    // buildfort does not replace it. In a real province the build keys decide, the coastal one
    // first: 9 on the coast, 8 inland.
    nationattr(nat_c, nkey::fortera, 3);
    nationattr(nat_c, nkey::buildcoastfort, 9);
    nationattr(nat_c, nkey::buildfort, 8);
    EXPECT_EQ(nationforttype(nat_c, -1), 4);
    landmap[prov_other].terrain |= tmask(tb_coastal);
    EXPECT_EQ(nationforttype(nat_c, prov_other), 9);
    EXPECT_EQ(nationforttype(nat_c, prov_plain), 8);

    nationattr(nat_a, nkey::fortcost, 20);
    // A fortcost of 20 adds 20 percent in whole numbers, so a base cost of 300 would become 360.
    EXPECT_EQ(fortcost(nat_a, 2), fort[2].cost * 120 / 100);
    EXPECT_EQ(std::string(fortname(0)), "Unfortified Province");
    EXPECT_EQ(std::string(fortname(2)), "Castle");
    EXPECT_EQ(std::string(fortname(35)), "xxx");
    // The exit check runs the call in a child process, so the test program itself goes on after
    // it.
    EXPECT_EXIT(fortcost(nat_a, 50), testing::ExitedWithCode(1), "fortcost");
    EXPECT_EXIT(fortcost(-1, 1), testing::ExitedWithCode(1), "fortcost");
}

TEST_F(Nations, ScaleEffects)
{
    // The rows fit scale times k divided by 3, cut toward zero and negated: 2 at 4 gives 8 / 3 =
    // 2, so -2, and 1 at 2 gives 0. The result stays within 5 either way, as 9 at 3 shows.
    struct { int scale, k, want; } cases[] = {
        {3, 3, -3}, {-5, 3, 5}, {9, 3, -5}, {1, 2, 0}, {-1, 2, 0}, {2, 4, -2}, {-2, 4, 2}, {4, 0, 0},
    };
    // researchscale is global, so it is kept here and put back after the loop. A failed EXPECT
    // does not leave the test, so the restore is still reached.
    const int keep = researchscale;
    for (auto c : cases) {
        researchscale = c.k;
        EXPECT_EQ(scaleresearchbonus(c.scale), c.want) << c.scale << " at " << c.k;
    }
    researchscale = keep;
    // Cold costs nothing at 3, 40 at 4 and 100 at 5, and heat of the same strength as the last
    // costs the same 100.
    EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 2, 4), -40);
    EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 2, -5), -100);
    EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 2, 3), 0);
    EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 1, 5), 0);
}

// The cold that people bear is shifted by the capital pair (709, 710) only
// at the owner's capital and only when the pair differs; otherwise a fort
// shifts it by the fort pair (707, 708).
TEST_F(Nations, PopulationColdShiftAtCapitalAndFort)
{
    // The shift is added to the cold before the cost is looked up. A fort with 707 at 3 turns cold
    // 2 into 5, which costs 100; a capital pair of 2 and 0 turns it into 4, which costs 40.
    const struct {
        const char *what;
        bool capital, fort;
        int a707, a708, a709, a710;
        int cold, want;
    } rows[] = {
        {"open province: no shift", false, false, 3, 0, 0, 0, 2, 0},
        {"fort shifts by 707 - 708", false, true, 3, 0, 0, 0, 2, -100},
        {"fort with 708 alone", false, true, 0, 2, 0, 0, 2, 0},
        {"capital with a differing pair", true, true, 3, 0, 2, 0, 2, -40},
        {"capital pair wins over the fort pair", true, true, -6, 0, 2, 0, 2, -40},
        {"capital with only 707 falls back to its fort", true, true, 3, 0, 0, 0, 2, -100},
        {"capital with an equal pair falls back to its fort", true, true, 3, 0, 1, 1, 2, -100},
        {"capital without a fort and an equal pair", true, false, 3, 0, 1, 1, 2, 0},
        {"capital without a fort, differing pair", true, false, 0, 0, -1, 1, 2, 0},
    };
    for (const auto &r : rows) {
        // Each row relies on starting without the keys of the row before. The plain lookup answers
        // the first value added, so an old 709 of 2 would hide a new 709 of 1.
        playnation(nat_a);
        if (r.a707) nationattr(nat_a, nkey::popscale707, r.a707);
        if (r.a708) nationattr(nat_a, nkey::popscale708, r.a708);
        if (r.a709) nationattr(nat_a, nkey::popscale709, r.a709);
        if (r.a710) nationattr(nat_a, nkey::popscale710, r.a710);
        kingdom[nat_a].capital = r.capital ? prov_plain : -1;
        land[prov_plain].fortnr = r.fort ? 1 : 0;
        EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 2, r.cold), r.want) << r.what;
    }
    land[prov_plain].fortnr = 0;
    kingdom[nat_a].capital = -1;
}

// Every step of the death scale costs deathdeath hundredths of growth,
// halved for a nation whose people shrug death off.
TEST_F(Nations, PopulationDeathTerm)
{
    // ASSERT stops the test here if the constant differs, since the numbers below are worked from
    // it: 3 steps cost 60, -2 steps give 40, and the halved cost is 30.
    ASSERT_EQ(deathdeath, 20) << "the game's own value";
    EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 3, 3), -60);
    EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 3, -2), 40);
    nationattr(nat_a, nkey::halfdeathpop, 1);
    EXPECT_EQ(scalepopeffect(nat_a, prov_plain, 3, 3), -30);
}

TEST_F(Nations, CountsOverTheMap)
{
    // The counts go by fortowner: three land provinces and one sea for nat_a. Once nat_b joins the
    // team, its single province brings teamlands to 5.
    for (int l : {1, 2, 3}) land[l].fortowner = nat_a;
    land[prov_sea].fortowner = nat_a;
    land[4].fortowner = nat_b;
    EXPECT_EQ(countlandsbyowner(nat_a, lc_land), 3);
    EXPECT_EQ(countlandsbyowner(nat_a, lc_sea), 1);
    EXPECT_EQ(countlandsbyowner(nat_a, lc_all), 4);
    playnation(nat_b, nat_a);
    EXPECT_EQ(teamlands(nat_a, lc_all), 5);

    mkmage(0, mon_mage, {2});
    mkmage(1, mon_mage, {5});
    mkmage(2, mon_mage, {7}, prov_other);
    com[1].hostorder = 4;
    com[0].gems[3] = 4;
    com[1].gems[3] = 5;
    // The mage with level 7 stands in prov_other, so the best on the plain is 5.
    EXPECT_EQ(maxcompath(nat_a, prov_plain, 0), 5);
    EXPECT_EQ(findcom(nat_a, -1, 4), 1);
    EXPECT_EQ(findcom(nat_b, -1, 4), -1);
    EXPECT_EQ(countcomsbyorder(nat_a, -1, 0, 0), 2);
    EXPECT_EQ(countcomsbyorder2(nat_a, -1, 0, 0, 2), 1);
    EXPECT_EQ(comgemsum(nat_a, 3, 0), 9);
    EXPECT_EQ(comgemsum(nat_a, 3, 1), 0);
    EXPECT_EQ(nationresearchpts(nat_a), 15);

    for (int u = 200; u < 205; u++) mkunit(u, mon_beast);
    for (int u = 205; u < 208; u++) mkunit(u, mon_leader);
    int t1, c1, t2, c2;
    // The total covers each unit in the province, not just the two commonest types: 5 beasts, 3
    // leaders and the 2 mages standing there make 10.
    EXPECT_EQ(commonunits(nat_a, prov_plain, &t1, &c1, &t2, &c2), 10);
    EXPECT_EQ(t1, mon_beast);
    EXPECT_EQ(c1, 5);
    EXPECT_EQ(t2, mon_leader);
    EXPECT_EQ(c2, 3);
    EXPECT_EXIT(recmercs(MAXNATIONS, -1), testing::ExitedWithCode(1), "recmercs: bad p");
}

class StrategicValues : public NationFixture {};

TEST_F(StrategicValues, SupplyCastleSiegeAndStealth)
{
    struct scase {
        const char *name;
        int size;
        uint64_t flags;
        int mor;
        int wantsupply, wantcastle, wantsiege;
    } cases[] = {
        {"size 2", 2, 0, 10, 1, 5, 10},
        {"size 1", 1, 0, 10, 1, 5, 10},
        {"size 6 animal", 6, mf_animal, 10, 2, 5, 10},
        {"fixed morale", 2, 0, 50, 1, 1, 10},
    };
    for (const scase &c : cases) {
        // The framework calls SetUp once per test, so it is called by hand to give each row a
        // fresh world.
        SetUp();
        mkmon(mon_mage, c.flags);
        monster[mon_mage].size = int16_t(c.size);
        monster[mon_mage].mor = int16_t(c.mor);
        monster[mon_mage].str = 10;
        mkunit(0, mon_mage);
        EXPECT_EQ(us(0), c.wantsupply) << c.name;
        EXPECT_EQ(siegevalue(0), c.wantsiege) << c.name;
        // The castle value is not compared for the animal row, so the 5 in that row states
        // nothing.
        if (!(c.flags & mf_animal)) {
            EXPECT_EQ(castledefvalue(0), c.wantcastle) << c.name;
        }
    }

    // The boost alone gives no stealth; it takes a type that is stealthy to begin with.
    mkmon(mon_mage, 0, 0, {{ukey::stealthboost, 5}});
    mkunit(1, mon_mage);
    EXPECT_EQ(getstealth(1), 0);
    mkmon(mon_mage, mf_stealthy | mf_glamour, 0, {{ukey::stealthy, 10}, {ukey::stealthboost, 5}});
    mkunit(1, mon_mage);
    EXPECT_EQ(getstealth(1), 80);
    EXPECT_EXIT(getstealth(-1), testing::ExitedWithCode(1), "gs: bad unr");
}

TEST_F(StrategicValues, AgeingAndMaximumAge)
{
    mkunit(0, mon_mage);
    EXPECT_EQ(getagingrate(0), 100);
    putench(0, 141, prov_plain);
    EXPECT_EQ(getagingrate(0), 25);
    // A noaging of 100 brings the rate to 0 even with the enchantment from above still in place.
    mkmon(mon_beast, 0, 0, {{ukey::noaging, 100}});
    mkunit(1, mon_beast);
    EXPECT_EQ(getagingrate(1), 0);

    // Fire magic shortens life by more when the maximum is higher, though not in proportion: level
    // 2 takes 2 from 30 but 24 from 500. The plain unit made below has no magic and keeps the full
    // figure.
    struct { int maxage, fire, want; } cases[] = {{30, 2, 28}, {500, 2, 476}, {500, 0, 500}};
    for (auto c : cases) {
        mkmon(mon_leader, 0, 0, {{ukey::maxage, c.maxage}});
        mkmage(3, mon_leader, {c.fire});
        EXPECT_EQ(getunitmaxage(com[3].unr), c.want) << c.maxage << " fire " << c.fire;
        mkunit(5, mon_leader);
        EXPECT_EQ(getunitmaxage(5), c.maxage);
    }
}

TEST_F(StrategicValues, PenetrationFormationAndNation)
{
    mkmon(mon_mage, 0, 0, {{ukey::pen, 2}, {ukey::formationfighter, 2}});
    mkmage(0, mon_mage, {0, 1});
    const int u = com[0].unr;
    EXPECT_EQ(spellpen(u, 1, 2), 2);
    EXPECT_EQ(spellpen(u, 1, 5), 0);
    EXPECT_EQ(spellpen(u, 10, 1), 0);
    EXPECT_EQ(getformationfighter(u), 2);
    // This bit on the unit itself switches off the formation value that its type still has.
    unit[u].flags |= uint64_t{1} << 8;
    EXPECT_EQ(getformationfighter(u), 0);
    EXPECT_EQ(getunitnation(u), nat_a);
    // A number just past the highest unit in use belongs to no nation, the same answer as for -1.
    EXPECT_EQ(getunitnation(highestunit + 1), -1);
    EXPECT_EQ(getunitnation(-1), -1);
}

TEST_F(StrategicValues, GrantedSurvivalFlags)
{
    mkmon(mon_mage, mf_forestsurvival, 0, {{ukey::swampsurvival, 1}});
    mkunit(0, mon_mage);
    // The mask joins two sources: forest survival comes from the type's flags, swamp survival from
    // an attribute of the type.
    const uint64_t w = getmonflags2(0);
    EXPECT_TRUE(w & mf_forestsurvival);
    EXPECT_TRUE(w & mf_swampsurvival);
    EXPECT_FALSE(w & mf_float);
    // A third source is the single unit's own flags. The one is widened to 64 bits first, because
    // a shift by 52 does not fit a plain int.
    unit[0].flags |= uint64_t{1} << 52;
    EXPECT_TRUE(getmonflags2(0) & mf_float);
    unit[0].mnr = -1;
    EXPECT_EXIT(getmonflags2(0), testing::ExitedWithCode(1), "gr: bad mnr -1");
}

}  // namespace
