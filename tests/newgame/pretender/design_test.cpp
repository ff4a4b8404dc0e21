// The rules of a pretender design: its price in design points, whether it
// is legal, and the chassis a nation may take.
#include <cstring>

#include "newgame/pretender/blesslist.h"
#include "newgame/pretender/design.h"
#include "mods/genconst.h"
#include "tests/newgame/pretender/pretenderfix.h"
#include "tests/world/fixture_preds.h"
#include "world/nations/bless.h"
#include "world/nations/nation.h"
#include "world/units/monpath.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace pfx {
namespace {

constexpr int mon_god = mon_spare;       // awake chassis, realm 1, Earth 2
constexpr int mon_godform = mon_spare + 1;  // its frailer other shape
constexpr int mon_foreign = mon_spare + 2;  // a chassis of realm 2
constexpr ukey mk_shapechange = static_cast<ukey>(193);

// Builds a nation with a finished, legal god, which each test then changes in one respect. The
// levels are held twice, in the god's com record and in the kingdom's pathbyte as what was paid
// for, and the rules compare the two.
class Design : public PredFixture {
protected:
    // This is the commander's number. His unit is reached through com[god].unr.
    int god = -1;
    void SetUp() override
    {
        PredFixture::SetUp();
        resetblesses();
        countbless();
        tempscalecap = 3;
        for (int n : {nat_a, nat_b}) cleardesign(n, 1);
        chassis(mon_god, "Stone Colossus", 200, 40, 1);
        // Must come before makegod, which copies this level from the type into the god and the
        // paid levels.
        addmonpath(mon_god, 3, 2);
        chassis(mon_godform, "Colossus Adrift", 200, 20, 1);
        // The two shapes point to each other, so neither link says which comes first. They differ
        // in hit points, 40 against 20.
        setmonattr(mon_god, mk_shapechange, mon_godform);
        setmonattr(mon_godform, mk_shapechange, mon_god);
        chassis(mon_foreign, "Salt Wyrm", 150, 40, 2);
        god = makegod(nat_a, mon_god, 50);
    }
    void TearDown() override
    {
        tempscalecap = 3;
        for (int n : {nat_a, nat_b}) std::memset(&dominion[n], 0, sizeof dominion[n]);
    }
    static void chassis(int mnr, const char *name, int gcost, int hp, int realm)
    {
        mkmon(mnr, name, 0, hp);
        monster[mnr].gcost = static_cast<int16_t>(gcost);
        setmonattr(mnr, static_cast<ukey>(242), 1);   // start dominion
        setmonattr(mnr, static_cast<ukey>(243), 40);  // new path cost
        setmonattr(mnr, static_cast<ukey>(602), realm);
    }
    // The nation's god of the chassis at dominion 1 with the chassis's own
    // magic paid for.
    static int makegod(int nat, int mnr, int slot)
    {
        int u = mkunit(slot, mnr, prov_land, nat);
        unit[u].flags2 |= ufbit(uf2_god);
        int c = mkcom(slot, u);
        com[c].domstr = 1;
        // Only Earth, path 3, is copied. A chassis with other magic would need its paths added
        // here and in pathbyte below.
        com[c].path[3] = static_cast<uint8_t>(monpath(mnr, 3));
        kingdom[nat].god = static_cast<int16_t>(c);
        // The paid level equals the god's own, so the chassis's magic costs nothing extra and the
        // design starts out legal.
        kingdom[nat].pathbyte[3] = com[c].path[3];
        return c;
    }
};

TEST_F(Design, DesignPointsOfEachPart)
{
    // Dominion steps cost 7 times 1, 2, 3, so strength 4 from base 1 adds 42. Magic steps cost 8
    // times 1, 2 and so on: Earth from 2 to 4 adds 24. In a new path the first step costs 40
    // instead. A scale step is worth 40 either way, and at most three are paid back: 350 - 120 =
    // 230.
    struct row {
        const char *name;
        void (*change)(int god);
        int want;
    } rows[] = {
        {"defaults and the chassis's own magic: chassis + 150", [](int) {}, 350},
        {"dominion at the base costs nothing", [](int c) { com[c].domstr = 1; }, 350},
        {"base 1, strength 4: 7 x 6", [](int c) { com[c].domstr = 4; }, 392},
        {"four steps of Turmoil give back only three", [](int) { dominion[nat_a].scale[0] = 4; }, 230},
        {"three steps of Productivity cost 120", [](int) { dominion[nat_a].scale[1] = -3; }, 470},
        {"Cold 2 from the ideal gives 80 back", [](int) { dominion[nat_a].scale[2] = 2; }, 270},
        {"Heat 2 from the ideal gives 80 back", [](int) { dominion[nat_a].scale[2] = -2; }, 270},
        {"Earth raised by two: 8 + 16", [](int) { kingdom[nat_a].pathbyte[3] = 4; }, 374},
        {"a new path to Fire 2: 40 + 16", [](int) { kingdom[nat_a].pathbyte[0] = 2; }, 406},
        {"levels above 10 are not charged",
         [](int) { kingdom[nat_a].pathbyte[3] = 12; }, 350 + 8 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8)},
        {"dormant", [](int) { dominion[nat_a].prison = 1; }, 200},
        {"imprisoned", [](int) { dominion[nat_a].prison = 2; }, 0},
    };
    for (const row &r : rows) {
        // Builds the god anew, as each change is made directly in the global records.
        SetUp();
        r.change(god);
        EXPECT_EQ(gdp(nat_a, 0), r.want) << r.name;
    }
}

TEST_F(Design, ColdAtTheNationsIdealCostsNothing)
{
    // Moves the nation's ideal to Cold 1, and steps are counted from there. Cold 3 and Heat 1 both
    // lie two away, so each gives 80 back: 350 - 80 = 270.
    nationattr(nat_a, 705, 1);
    dominion[nat_a].scale[2] = 1;
    EXPECT_EQ(gdp(nat_a, 0), 350);
    dominion[nat_a].scale[2] = 3;
    EXPECT_EQ(gdp(nat_a, 0), 270);
    dominion[nat_a].scale[2] = -1;
    EXPECT_EQ(gdp(nat_a, 0), 270);
}

TEST_F(Design, ADisciplePaysNothingForDominionOrScales)
{
    // Pointing nat_a at another nation makes its god a disciple, type 2, while nat_b's stays type
    // 1.
    kingdom[nat_a].nationnr = nat_b;
    com[god].domstr = 4;
    dominion[nat_a].scale[1] = -3;
    dominion[nat_a].prison = 2;
    EXPECT_EQ(workoutgodtype(nat_a), 2);
    EXPECT_EQ(workoutgodtype(nat_b), 1);
    // For a god of his own these settings would cost 42 and 120 points and change the price again
    // for imprisonment. None of it shows, and only chassis + 150 remains.
    EXPECT_EQ(gdp(nat_a, -1), 200 + 150);
}

TEST_F(Design, TheBudgetIsSixHundredForEveryone)
{
    struct row {
        bool disciple;
        int gcost, want;
    } rows[] = {{false, 450, 0}, {false, 451, 1}, {true, 450, 0}, {true, 451, 1}};
    for (const row &r : rows) {
        SetUp();
        if (r.disciple) kingdom[nat_a].nationnr = nat_b;
        // Set after SetUp, which writes the chassis's price back to 200.
        monster[mon_god].gcost = static_cast<int16_t>(r.gcost);
        EXPECT_EQ(gdp(nat_a, -1), r.gcost + 150);
        // 450 + 150 is exactly 600 and legal, and 451 makes 601, which is refused. 0 stands for
        // legal and 1 for illegal.
        EXPECT_EQ(fg(nat_a, -1, -1), r.want) << r.gcost << (r.disciple ? " disciple" : "");
    }
    // Once the game runs, nothing is checked.
    monster[mon_god].gcost = 900;
    EXPECT_EQ(fg(nat_a, 0, -1), 0);
}

TEST_F(Design, BlessNumbersNoTableHoldsMakeTheDesignIllegal)
{
    for (int b : {100, 150, -1, -32768}) {
        dominion[nat_a].nbless = 1;
        // Written straight into the list, because addblessing turns away numbers such as -1.
        dominion[nat_a].blesses[0] = b;
        EXPECT_EQ(fg(nat_a, -1, 0), 1) << b;
    }
    // The entry itself is a real row this time. The count of 41 alone, one above the limit, must
    // make the design illegal.
    dominion[nat_a].nbless = 41;
    dominion[nat_a].blesses[0] = 1;
    EXPECT_EQ(fg(nat_a, -1, 0), 1);
}

TEST_F(Design, BlessingsNeedTheirPointsAndTheGodsOwnLevels)
{
    // Righteous Wrath needs Fire 4. Fire 2 with a Fire bonus of 3 has the
    // points, but the god's own Fire is lower.
    com[god].path[0] = 2;
    kingdom[nat_a].pathbyte[0] = 2;
    ASSERT_EQ(addblessing(nat_a, 6), 0);
    // Fire 2 gives one bless point and the blessing costs four.
    EXPECT_EQ(fg(nat_a, -1, 0), 1) << "no bless points";
    nationattr(nat_a, 330, 3);
    // 2 + 3 - 1 = 4, just enough for the cost. What still fails is the level: the bonus buys
    // points but does not raise the god's own Fire.
    EXPECT_EQ(mblp(nat_a, -1, 0), 4);
    EXPECT_EQ(magpathok(nat_a), -10);
    EXPECT_EQ(fg(nat_a, -1, 0), 1);
    // A second god unit of the nation pools the paths.
    int u2 = mkunit(51, mon_foreign, prov_land, nat_a);
    unit[u2].flags2 |= ufbit(uf2_god);
    mkcom(51, u2);
    // Only 1 means the levels will do. The -10 above is a refusal although it is not zero, so the
    // result must not be used as a plain truth value.
    EXPECT_EQ(magpathok(nat_a), 1);
    EXPECT_EQ(fg(nat_a, -1, 0), 0);
}

TEST_F(Design, PathsAboveWhatWasPaidAreIllegal)
{
    com[god].path[5] = 1;
    EXPECT_EQ(fg(nat_a, -1, 0), 1);
    // Paying for the level makes the same god legal again, so the fault lay in the difference
    // between the two records and not in the path.
    kingdom[nat_a].pathbyte[5] = 1;
    EXPECT_EQ(fg(nat_a, -1, 0), 0);
}

TEST_F(Design, ChassisOfTheNation)
{
    EXPECT_EQ(godchassisok(nat_a, mon_god, 0), 1);
    EXPECT_EQ(godchassisok(nat_a, mon_foreign, 0), 0) << "another realm";
    // An entry in the nation's own list opens a chassis of any realm to it.
    nation[nat_a].god[0] = mon_foreign;
    EXPECT_EQ(godchassisok(nat_a, mon_foreign, 0), 1) << "listed";
    // A negative number in the list takes that chassis away, even from a nation of the right
    // realm.
    nation[nat_a].god[1] = -mon_god;
    EXPECT_EQ(godchassisok(nat_a, mon_god, 0), 0) << "delisted in its own realm";
    // With nation -1 no list applies, so the chassis just removed for nat_a is accepted.
    EXPECT_EQ(godchassisok(-1, mon_god, 0), 1);
    EXPECT_EQ(godchassisok(nat_a, mon_godform, 0), 0) << "not the first shape";
    EXPECT_EQ(godchassisok(nat_a, mon_god, 1), 0) << "a team leader needs dominion 3";
    EXPECT_EQ(godchassisok(nat_a, mon_man, 0), 0) << "no pretender";
}

TEST_F(Design, AChangedGodIsJudgedByEitherForm)
{
    // Only the unit changes shape, the commander and his levels stay. The other shape may not be
    // chosen as a chassis, but a god already in it must not make the design illegal.
    unit[com[god].unr].mnr = mon_godform;
    EXPECT_EQ(fg(nat_a, -1, 0), 0);
}

TEST_F(Design, TheGodStartsInItsFrailerForm)
{
    const int c = cgu(nat_a, mon_god);
    ASSERT_GE(c, 0);
    const int u = com[c].unr;
    // The 40 hit point shape was asked for and the linked one with 20 is made, so callers must not
    // expect the type they passed in.
    EXPECT_EQ(unit[u].mnr, mon_godform);
    EXPECT_NE(unit[u].flags2 & ufbit(uf2_god), 0u);
    EXPECT_EQ(com[c].domstr, 1);
    EXPECT_EXIT(cgu(nat_a, 0), testing::ExitedWithCode(1), "cgu: bad type");
}

TEST_F(Design, ScalesStayWithinTwoOfTheirDefault)
{
    nationattr(nat_a, 640, 1);  // the nation leans one step to Order
    dominion[nat_a].scale[0] = 5;
    dominion[nat_a].scale[3] = -5;
    // The limit's key is 126 plus the scale's number, here scale 4.
    nationattr(nat_a, 126 + 4, 1);  // no Misfortune at all
    dominion[nat_a].scale[4] = 2;
    fsds(nat_a, mon_god);
    // Order is the negative side, so the default is -1 and the highest allowed value -1 + 2 = 1.
    // Scale 3 has default 0 and stops at -2, and scale 4 is pushed past zero to -1 by its limit.
    EXPECT_EQ(dominion[nat_a].scale[0], 1);
    EXPECT_EQ(dominion[nat_a].scale[3], -2);
    EXPECT_EQ(dominion[nat_a].scale[4], -1);
}

TEST_F(Design, ComputerNationsGetExtraPoints)
{
    kingdom[nat_a].controller = 2;
    // 50 points for each level above 2: level 3 gives 50, level 5 gives 3 x 50 = 150, and levels 1
    // and 2 nothing. The first pair names its type so that the rest of the list can follow it.
    for (auto [level, want] : {std::pair{1, 0}, {2, 0}, {3, 50}, {5, 150}}) {
        kingdom[nat_a].aiset[0] = static_cast<int16_t>(level);
        EXPECT_EQ(aidpbonus(nat_a), want) << level;
    }
    kingdom[nat_a].controller = 1;
    // The level is still 5 from the loop, so the 0 comes from the controller alone.
    EXPECT_EQ(aidpbonus(nat_a), 0);
}

}  // namespace
}  // namespace pfx

namespace pfx {
namespace {

class DesignSteps : public Design {};

// The screen's path clicks: up stops at 10, down at the chassis's own level
// (Earth 2 for the colossus), and the paid levels follow the god.
TEST_F(DesignSteps, PathsStopAtTheChassisLevelAndAtTen)
{
    // Twelve steps up from 2 reach 10 after eight, and the last four must change nothing.
    for (int i = 0; i < 12; i++) designpathstep(nat_a, god, 3, 2, 1);
    EXPECT_EQ(com[god].path[3], 10);
    EXPECT_EQ(kingdom[nat_a].pathbyte[3], 10);
    // The way down is held by the fourth argument, the chassis's own level. The same twelve steps
    // again spend eight on the way and four at the stop.
    for (int i = 0; i < 12; i++) designpathstep(nat_a, god, 3, 2, -1);
    EXPECT_EQ(com[god].path[3], 2);
    EXPECT_EQ(designpathstep(nat_a, god, 0, 0, -1), 0) << "a path the chassis lacks stays at 0";
    // The result is the level after the step, and the paid level must match it or the design would
    // be refused.
    EXPECT_EQ(designpathstep(nat_a, god, 0, 0, 1), 1);
    EXPECT_EQ(kingdom[nat_a].pathbyte[0], 1);
}

// A scale step the nation's limits forbid is taken back at once: the scale
// stays where it was.
TEST_F(DesignSteps, ScaleStepsThatTheLimitsUndoLeaveTheScale)
{
    struct row {
        const char *name;
        int start, dir, want;
        int limitkey, limit;  // a nation attribute holding scale 0 in, 0 none
    };
    // In the third row a step up from 2 would make 3, more than two from the default of 0, so it
    // is taken back to 2. In the last a step down from 1 would make 0, below the limit of 1.
    const row rows[] = {
        {"towards Turmoil", 0, -1, -1, 0, 0},
        {"towards Order", 0, 1, 1, 0, 0},
        {"Order held two from the nation's default", 2, 1, 2, 0, 0},
        {"Turmoil held two from the nation's default", -2, -1, -2, 0, 0},
        {"Order kept at least 1 by the nation", 1, -1, 1, 120, 1},
    };
    for (const row &r : rows) {
        // Clears the limit attribute and the scale left by the row before.
        SetUp();
        if (r.limitkey) nationattr(nat_a, r.limitkey, r.limit);
        dominion[nat_a].scale[0] = int8_t(r.start);
        EXPECT_EQ(designscalestep(nat_a, mon_god, 0, r.dir), r.want) << r.name;
        // The returned and the stored value are both checked, as a step taken back only in one of
        // them would show a wrong scale.
        EXPECT_EQ(dominion[nat_a].scale[0], r.want) << r.name;
    }
}

}  // namespace
}  // namespace pfx
