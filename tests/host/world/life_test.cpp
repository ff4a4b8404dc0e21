// The monthly life of units: ageing, healing and homesickness, the eater of
// the dead, dormant gods and mummies.
#include "host/world/life.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "host/phases/sequence.h"
#include "units/unitfx.h"
#include "orders/orderok.h"
#include "tests/host/world/monthfix.h"
#include "world/units/affliction.h"
#include "world/armies/hostorder.h"
#include "world/provinces/evtfields.h"
#include "world/units/unitattr.h"

using namespace mfix;

namespace {

class Life : public Month {
protected:
    void SetUp() override
    {
        Month::SetUp();
        // A month that is not the start of winter.
        for (turn = 1; getmonthofyear() == 10; turn++) {}
    }
};

TEST_F(Life, YearlyAgeingAddsYearsByItsValue)
{
    const struct {
        int value;
        int always;  // extra years every month, -1 when by chance
    } rows[] = {{12, 1}, {0, 0}, {-3, 0}, {6, -1}, {24, 2}};
    for (const auto &r : rows) {
        int aged = 0;
        for (int seed = 1; seed <= 60; seed++) {
            SetUp();
            setmonattr(BEAST, static_cast<ukey>(303), r.value);
            mkunit(0, BEAST, 2, NAT);
            setgamernd(seed);
            const bool lucky = rndnpeek(12) < r.value;
            host_age();
            const int years = unit[0].age - 20;
            if (r.always >= 0) {
                ASSERT_EQ(years, r.always) << r.value;
            } else {
                ASSERT_EQ(years, lucky ? 1 : 0) << r.value << " seed " << seed;
                aged += years;
            }
        }
        if (r.always < 0) {
            EXPECT_GT(aged, 15);
            EXPECT_LT(aged, 45);
        }
    }
}

TEST_F(Life, HomesicknessHurtsAwayFromHomeAndStopsTheHealing)
{
    const struct {
        const char *name;
        int homesick, lnr, wanthp;
    } rows[] = {
        {"at home: healed", 10, 2, 10},
        {"away: hurt and not healed", 10, 3, 3},
        {"not homesick, away: healed", 0, 3, 10},
    };
    for (const auto &r : rows) {
        SetUp();
        if (r.homesick) setmonattr(BEAST, ukey::homesick, r.homesick);
        mkunit(0, BEAST, r.lnr, NAT, 4);
        unit[0].homelnr = 2;
        healunit(0);
        EXPECT_EQ(unit[0].hp, r.wanthp) << r.name;
        EXPECT_EQ(getunitfx(0, static_cast<ukey>(254)), r.lnr != 2 && r.homesick ? r.homesick : 0) << r.name;
    }
}

TEST_F(Life, TheHealPhaseGivesExperienceOnTheMapOnly)
{
    mkunit(0, MAN, 2, NAT, 10);
    mkunit(1, MAN, -7, NAT, 10);
    doheal();
    EXPECT_EQ(unit[0].xp, 1);
    EXPECT_EQ(unit[1].xp, 0);
}

// The heal phase over troops that are hurt, sick, old, led or hold an
// effect, and over beasts that return to their first shape, a smaller type,
// as they heal: with the maximum kept from the healing where the record
// reads the same, every unit ends the month as when each maximum is asked
// again, and the kept maxima are those asked again.
class HealedMaxima : public Life {
protected:
    static constexpr int IMP = 6;
    struct month {
        std::vector<std::pair<int, int>> units;  // hit points and type
        int64_t hits, misses;
    };
    month heal(int mode, bool shapes)
    {
        SetUp();
        monstats small{};
        small.hp = 4;
        fxcommon::basemon(IMP, "Fixture Imp", small, 0);
        setmonend(IMP + 1);
        if (shapes) setmonattr(BEAST, ukey::firstshape, IMP);
        for (int i = 0; i < 12; i++) mkunit(i, i % 3 == 0 ? MAN : BEAST, 2 + i % 3, NAT, 1 + i % 7);
        unit[1].affl |= afflmask(af_diseased);
        unit[1].hploss = 3;
        unit[3].hploss = 2;
        unit[2].age = 200;
        mkcom(0, 12, MAN, 2, NAT);
        unit[12].hp = 2;
        mkunit(13, MAN, 3, NAT, 5);
        addunitfx(13, static_cast<ukey>(254), 3, fx_add);
        highestunit = 13;
        healmaxplain = mode;
        healmaxmisses = 0;
        const int64_t before = healmaxhits;
        doheal();
        healmaxplain = 0;
        month m{{}, healmaxhits - before, healmaxmisses};
        for (int i = 0; i <= highestunit; i++) m.units.emplace_back(unit[i].hp, unit[i].mnr);
        return m;
    }
};

TEST_F(HealedMaxima, KeptAsAskedAgain)
{
    for (const bool shapes : {false, true}) {
        const month plain = heal(-1, shapes), kept = heal(0, shapes), checked = heal(1, shapes);
        EXPECT_EQ(kept.units, plain.units) << "shapes " << shapes;
        EXPECT_EQ(checked.units, plain.units) << "shapes " << shapes;
        EXPECT_EQ(plain.hits, 0);
        EXPECT_EQ(checked.misses, 0) << "a kept maximum differs from the one asked again";
        EXPECT_GE(checked.hits, shapes ? 4 : 8) << "shapes " << shapes;
        if (shapes) {
            // Healed to a beast's ten, back in an imp's shape: held to four.
            EXPECT_EQ(plain.units[4], std::make_pair(4, IMP));
            EXPECT_LT(checked.hits, heal(1, false).hits) << "the beasts that changed shape are asked again";
        }
    }
}

class Eater : public Life {
protected:
    void SetUp() override
    {
        Life::SetUp();
        monstats s{};
        s.hp = 30;
        for (int m = 994; m <= 997; m++) {
            fxcommon::basemon(m, "Fixture Eater", s, 0);
            setmonattr(m, static_cast<ukey>(236), 60);
        }
        setmonend(998);
    }
};

TEST_F(Eater, TheEaterGrowsOnlyPastFiftyEaten)
{
    const struct {
        int dead, wanttype;
        bool told;
    } rows[] = {{50, 994, false}, {51, 995, true}, {10, 994, false}};
    for (const auto &r : rows) {
        SetUp();
        mkcom(0, 0, 994, 3, NAT);
        corpses(3) = int16_t(r.dead);
        corpses2(3) = 0;
        host_deadeater();
        EXPECT_EQ(getunitfx(0, static_cast<ukey>(238)), r.dead) << r.dead;
        EXPECT_EQ(corpses(3), 0);
        EXPECT_EQ(unit[0].mnr, r.wanttype) << r.dead;
        EXPECT_EQ(msgs(NAT).find("starting to look really promising") != std::string::npos, r.told);
    }
}

TEST_F(Eater, TheEaterTakesTheCommonDeadFirst)
{
    mkunit(0, 994, 3, NAT);
    corpses(3) = 20;
    corpses2(3) = 70;
    host_deadeater();
    EXPECT_EQ(corpses(3), 0);
    EXPECT_EQ(corpses2(3), 30);
    EXPECT_EQ(getunitfx(0, static_cast<ukey>(238)), 60);
}

// The host's own row feeds the eater: the dead of its province are eaten
// and, past fifty, it grows and its owner is told.
TEST_F(Eater, TheMonthsRowFeedsTheEater)
{
    mkcom(0, 0, 994, 3, NAT);
    corpses(3) = 30;
    corpses2(3) = 40;
    runphases(75, 75);
    EXPECT_EQ(getunitfx(0, static_cast<ukey>(238)), 60);
    EXPECT_EQ(corpses(3), 0);
    EXPECT_EQ(corpses2(3), 10);
    EXPECT_EQ(unit[0].mnr, 995);
    EXPECT_NE(msgs(NAT).find("starting to look really promising"), std::string::npos) << msgs(NAT);
}

class Awakening : public Life {
protected:
    // The nation's god dormant by the kind, on commander and unit n, with
    // his capital at Vale 3 + n.
    void god(int kind, int nat = NAT, int n = 0)
    {
        mkcom(n, n, GODTYPE, -7, nat);
        unit[n].flags2 |= ufbit(uf2_god);
        kingdom[nat].god = int16_t(n);
        kingdom[nat].capital = int16_t(3 + n);
        land[3 + n].owner = land[3 + n].fortowner = int16_t(nat);
        dominion[nat].prison = kind;
    }
};

TEST_F(Awakening, ADormantGodMayStayDormantPastTurnThirteen)
{
    int slept = 0, woke = 0;
    for (int seed = 1; seed <= 80; seed++) {
        SetUp();
        god(1);
        turn = 14;
        setgamernd(seed);
        pushgamernd();
        const int when = 9 + drn(4);
        popgamernd();
        host_awake();
        if (when < 14) {
            ASSERT_EQ(unit[0].lnr, 3) << seed;
            ASSERT_EQ(dominion[NAT].prison, 0);
            ASSERT_NE(msgs(NAT).find("has awakened."), std::string::npos);
            ASSERT_NE(msgs(ALLY).find("has awakened."), std::string::npos);
            ASSERT_EQ(msgs(RIVAL).find("has awakened."), std::string::npos);
            woke++;
        } else {
            ASSERT_EQ(unit[0].lnr, -7) << seed;
            ASSERT_EQ(dominion[NAT].prison, 1);
            slept++;
        }
    }
    EXPECT_GT(slept, 5);
    EXPECT_GT(woke, 30);
}

TEST_F(Awakening, TheCityOfBrassOpensWithItsGod)
{
    god(10);
    natattr(NAT, 632, 1);
    turn = 2;
    host_awake();
    EXPECT_EQ(unit[0].lnr, 3);
    EXPECT_EQ(land[3].fortnr, 31);
    int found = 0;
    for (int s = 0; s < LANDSITES; s++) found += land[3].sites[s] == 216 || land[3].sites[s] == 217 || land[3].sites[s] == 211;
    EXPECT_EQ(found, 3);
    EXPECT_NE(msgs(NAT).find("has arrived.\n\nAn old seal made by the old Dovuradudor"), std::string::npos)
        << msgs(NAT);
}

// The awakening row of the month brings the god of the City of Brass back
// with its fort and sites.
TEST_F(Awakening, TheAwakeningRowOpensTheCityOfBrass)
{
    god(10);
    natattr(NAT, 632, 1);
    turn = 2;
    runphases(31, 31);
    EXPECT_EQ(unit[0].lnr, 3);
    EXPECT_EQ(dominion[NAT].prison, 0);
    EXPECT_EQ(land[3].fortnr, 31);
    int found = 0;
    for (int s = 0; s < LANDSITES; s++) found += land[3].sites[s] == 216 || land[3].sites[s] == 217 || land[3].sites[s] == 211;
    EXPECT_EQ(found, 3);
    EXPECT_NE(msgs(NAT).find("has arrived."), std::string::npos) << msgs(NAT);
}

// The world hears once a game that the dormant gods awaken. The turn of it
// is kept with the game, so a later month hosted from the game's files
// does not say it again; a new game says it anew.
TEST_F(Awakening, TheFirstAwakeningIsToldOnceAGameAcrossItsFiles)
{
    const char *news = "The dormant Pretender Gods are awakening.";
    // Every nation in play hears it; the independents (0..4) read no
    // messages.
    int inplay = 0;
    for (int n = 5; n < MAXNATIONS; n++) inplay += kingdom[n].controller > 0;
    ASSERT_EQ(inplay, 3);
    god(1);
    turn = 40;
    host_awake();
    ASSERT_EQ(unit[0].lnr, 3);
    EXPECT_EQ(countmsgs(news), inplay);
    // The month ends; the next one is hosted from the game's files.
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    put_gameinfo(f);
    SetUp();
    std::rewind(f);
    setfileversion(FILEVERSION);
    get_gameinfo(f);
    std::fclose(f);
    god(1, RIVAL, 1);
    turn = 41;
    host_awake();
    ASSERT_EQ(unit[1].lnr, 4);
    EXPECT_NE(msgs(RIVAL).find("has awakened."), std::string::npos) << msgs(RIVAL);
    EXPECT_EQ(countmsgs(news), 0);
    // Another game, from its own start.
    SetUp();
    god(1, RIVAL, 1);
    turn = 40;
    host_awake();
    EXPECT_EQ(countmsgs(news), inplay);
}

class Mummy : public Life {
protected:
    static constexpr int MUMMY = 4;
    void SetUp() override
    {
        Life::SetUp();
        setmonattr(MAN, static_cast<ukey>(511), MUMMY);
        mkcom(0, 0, MAN, -16, NAT, ho_research);
        unit[0].homelnr = 5;
    }
};

TEST_F(Mummy, ACommanderRisesAsAMummyAtHisHomeFort)
{
    land[5].owner = land[5].fortowner = NAT;
    land[5].fortnr = 1;
    host_mummies();
    EXPECT_EQ(unit[0].lnr, 5);
    EXPECT_EQ(unit[0].mnr, MUMMY);
    EXPECT_EQ(com[0].hostorder, 0);
    EXPECT_NE(msgs(NAT).find("has died and now lives again as Fixture Beast. "), std::string::npos) << msgs(NAT);
}

TEST_F(Mummy, WithoutTheFortNoMummyIsMade)
{
    land[5].owner = land[5].fortowner = RIVAL;
    land[5].fortnr = 1;
    host_mummies();
    EXPECT_EQ(unit[0].lnr, -1);
    EXPECT_EQ(msgs(NAT), "");
}

TEST_F(Mummy, TheBundleTakesACommanderOfTheNamedType)
{
    setmonattr(MAN, static_cast<ukey>(512), GODTYPE);
    land[5].owner = land[5].fortowner = NAT;
    land[5].fortnr = 1;
    const int priest = mkcom(1, 1, GODTYPE, 2, NAT);
    com[priest].path[9] = 4;
    com[priest].path[5] = 2;
    com[0].path[5] = 1;
    host_mummies();
    EXPECT_EQ(com[0].path[5], 3);
    EXPECT_EQ(com[0].path[9], 4);
    EXPECT_EQ(unit[1].lnr, -1);
    EXPECT_NE(msgs(NAT).find("was sacrificed and added to the mummy bundle. "), std::string::npos) << msgs(NAT);
}

// From the cause: a commander of a mummifying kind dies of disease in the
// heal row; the next month's mummy row raises him at his home fort.
TEST_F(Mummy, DiedOfDiseaseRisesInTheNextMonthsRow)
{
    land[5].owner = land[5].fortowner = NAT;
    land[5].fortnr = 1;
    unit[0].lnr = 2;
    unit[0].hp = 1;
    unit[0].affl |= afflmask(af_diseased);
    runphases(79, 79);
    ASSERT_EQ(unit[0].lnr, -16) << "died and waits to rise";
    EXPECT_EQ(msgs(NAT).find("lives again"), std::string::npos);
    runphases(78, 78);
    EXPECT_EQ(unit[0].lnr, 5);
    EXPECT_EQ(unit[0].mnr, MUMMY);
    EXPECT_GT(unit[0].hp, 0);
    EXPECT_NE(msgs(NAT).find("has died and now lives again as Fixture Beast. "), std::string::npos) << msgs(NAT);
}

}  // namespace

namespace {

// A commander gone mad this month gets back a quiet order at the next
// insanity phase once the madness has passed, but only where he may still
// hold it: research only beside a laboratory of his own fort, preaching only
// as a priest outside hostile land; any other order ends in Defend.
TEST_F(Life, TheOrderKeptThroughMadnessComesBackOnlyWhereItStillHolds)
{
    const struct {
        const char *name;
        int order;
        bool labkept;
        int want;
    } rows[] = {
        {"research beside his laboratory", ho_research, true, ho_research},
        {"research with the laboratory gone", ho_research, false, ho_defend},
        {"preaching as a priest", ho_preach, true, ho_preach},
        {"waiting", ho_wait, true, ho_wait},
        {"a blood hunt", ho_bloodhunt, true, ho_defend},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        land[2].owner = land[2].fortowner = NAT;
        land[2].lab = 1;
        const int c = mkcom(0, 0, MAN, 2, NAT, r.order);
        com[c].path[0] = 2;  // a Fire mage who researches
        com[c].path[9] = 1;  // and preaches
        ASSERT_TRUE(orderok(c, -1)) << "the order fits before the madness";
        setunitfx(0, static_cast<ukey>(309), 100);
        host_insanity();
        ASSERT_EQ(getunitfx(0, static_cast<ukey>(310)), 1) << "he went mad";
        ASSERT_EQ(getunitfx(0, static_cast<ukey>(604)), r.order) << "his order is kept";
        // The madness passes; meanwhile the laboratory may have burned.
        clearunitfx(0, static_cast<ukey>(309));
        if (!r.labkept) land[2].lab = 0;
        host_insanity();
        EXPECT_EQ(com[c].hostorder, r.want);
        EXPECT_EQ(getunitfx(0, static_cast<ukey>(310)), 0);
        EXPECT_EQ(getunitfx(0, static_cast<ukey>(604)), 0);
    }
}

}  // namespace
