// Wishes granted at host time, as the order carries them: gold, power,
// strength, a unique being, people, death, and the hostile values an order
// file may hold.
#include "tests/host/rituals/ritfix.h"

#include "units/unitfx.h"
#include "magic/rituals/wishparse.h"
#include "world/units/unitattr.h"

using namespace ritfix;

namespace {

// All wishes go through one spell with effect 10034; what is granted depends only on two order
// arguments, the kind and its value. wishfor() fills these and casts at once, and the tests then
// read the nation, the caster or the messages. Nothing is reset between two wishes of the same
// test, so later checks build on earlier grants. Random results are checked by replaying the
// generator from a known seed.
constexpr int s_wish = s_first;
constexpr int mon_unique = 70, mon_fallback = 1000;

class Wishes : public Ritual {
protected:
    void SetUp() override
    {
        Ritual::SetUp();
        ritual(s_wish, "Fixture Wish", 10034);
        monstats s;
        fxcommon::basemon(mon_fallback, "Fixture Wished Thing", s, 0);
        fxcommon::basemon(mon_unique, "Fixture Unique", s, 0);
        setmonattr(mon_unique, ukey::unique, 1);
        // The fallback number has to lie within the range of known monsters. Taking the larger
        // value never shortens a table that already reaches further.
        lastmonster = std::max(lastmonster, mon_fallback);
    }
    void wishfor(int kind, int value)
    {
        com[caster].orderarg[2] = kind;
        com[caster].orderarg[3] = value;
        cast(s_wish);
    }
};

TEST_F(Wishes, GoldIsCappedAtSevenAndAHalfThousand)
{
    kingdom[CASTNAT].gold = 0;
    wishfor(wk_gold, 10000);
    EXPECT_EQ(kingdom[CASTNAT].gold, 7500);
    // A negative amount must take nothing away, so the gold stays at the 7500 granted by the first
    // wish.
    wishfor(wk_gold, -50);
    EXPECT_EQ(kingdom[CASTNAT].gold, 7500);
}

TEST_F(Wishes, MagicPowerRaisesEveryPathBelowNine)
{
    com[caster].path[0] = 0;
    com[caster].path[1] = 9;
    com[caster].path[9] = 2;  // Holy stays
    // Paths 0 to 8 gain one level if below nine. Path 1 is already at nine and stays there, and
    // path 9 is left out altogether.
    wishfor(wk_magic, 0);
    EXPECT_EQ(com[caster].path[0], 1);
    EXPECT_EQ(com[caster].path[1], 9);
    EXPECT_EQ(com[caster].path[8], 1);
    EXPECT_EQ(com[caster].path[9], 2);
}

TEST_F(Wishes, StrengthGivesTenFirstAndFiveAfter)
{
    const int u = com[caster].unr;
    wishfor(wk_strength, 0);
    EXPECT_EQ(getunitfx(u, static_cast<ukey>(291)), 10);
    // The bonus adds to what the unit already carries: 10, then 10 + 5 = 15, then 20.
    wishfor(wk_strength, 0);
    EXPECT_EQ(getunitfx(u, static_cast<ukey>(291)), 15);
    wishfor(wk_strength, 0);
    EXPECT_EQ(getunitfx(u, static_cast<ukey>(291)), 20);
}

TEST_F(Wishes, AUniqueCommanderOfAnotherNationComesAliveAndStaysHis)
{
    const int other = commander(ENEMY, 4, mon_unique);
    // Holding on to the unit number proves that the same being is moved to HOME, not a second one
    // made. Its owner stays ENEMY, so the count for the caster's nation must not change.
    const int u = com[other].unr;
    unit[u].hp = 3;
    const int before = units(mon_unique, CASTNAT, HOME);
    wishfor(wk_monster, mon_unique);
    EXPECT_EQ(unit[u].lnr, HOME);
    EXPECT_EQ(unit[u].owner, ENEMY);
    EXPECT_GT(unit[u].hp, 0);
    EXPECT_EQ(units(mon_unique, CASTNAT, HOME), before);
    EXPECT_EQ(said(ENEMY, "was teleported to"), 1);
    EXPECT_EQ(said(CASTNAT, "appeared outside."), 1);
}

TEST_F(Wishes, ThePopulationWishWithNoProvinceOfOneselfUsesTheLastDraw)
{
    // Takes HOME away from the caster's nation, so that no destination of its own can fit and the
    // search runs through all its tries.
    land[HOME].owner = land[HOME].fortowner = ENEMY;
    for (int l = 1; l <= ROW; l++) land[l].population = 10;
    land[3].population = 900;  // the only province with people enough
    // The draws the wish makes after the horror-mark number: the source
    // until one fits, then 5000 destinations that never fit.
    setgamernd(99);
    rndn(100);
    // Repeats the draw until it names province 3, just as the wish must, so that the generator
    // stands at the right place for the destination draws.
    while (1 + rndn(ROW - 1) != 3) {}
    int q = 0;
    for (int i = 0; i < 5000; i++) q = 1 + rndn(ROW - 1);
    // Back to the same seed, so the wish makes the very draws that were just counted off.
    setgamernd(99);
    wishfor(wk_population, 1);
    // If the last draw is 3, source and destination are the same and the 900 stay. Otherwise
    // province 3 empties and q holds 10 + 900 = 910.
    if (q == 3) {
        EXPECT_EQ(land[3].population, 900);
    } else {
        EXPECT_EQ(land[3].population, 0);
        EXPECT_EQ(land[q].population, 910);
    }
    EXPECT_EQ(said(ENEMY, "Suddenly everyone in "), 1);
    EXPECT_EQ(said(CASTNAT, "Suddenly a whole bunch of people appeared in "), 1);
}

TEST_F(Wishes, TheDeathWishAgainstTheCasterSendsNoSecondMessage)
{
    unit[com[caster].unr].hp = 2000;  // survives, so every branch that could speak does
    // Compared as a difference, so that messages already present do not disturb the check for
    // exactly one more.
    const int before = static_cast<int>(texts(CASTNAT).size());
    wishfor(wk_death, 0);
    EXPECT_EQ(static_cast<int>(texts(CASTNAT).size()), before + 1);
    EXPECT_TRUE(texts(ENEMY).empty());
}

TEST_F(Wishes, HostileValuesFromAnOrderFileDoNothingHarmful)
{
    wishfor(wk_monster, 20000);
    // Monster number 20000 yields one creature of the fallback type 1000.
    EXPECT_EQ(units(mon_fallback, CASTNAT, HOME), 1);
    const int gold = kingdom[CASTNAT].gold;
    // Every entry is set to -1 first, so that any item granted by the wishes below would show up
    // as a change.
    for (int lab = 0; lab < LABITEMS; lab++) kingdom[CASTNAT].labitem[lab] = -1;
    wishfor(wk_item, 0);
    wishfor(wk_goddeath, 600);
    wishfor(wk_none16, 5);
    wishfor(99999, 5);
    EXPECT_EQ(kingdom[CASTNAT].gold, gold);
    for (int lab = 0; lab < LABITEMS; lab++) EXPECT_EQ(kingdom[CASTNAT].labitem[lab], -1);
    EXPECT_GT(unit[com[caster].unr].hp, 0);
}

TEST_F(Wishes, GemsAndBloodSlaves)
{
    // Emptied first so that the table below shows the two grants alone: 30 each at seven indexes,
    // 300 at index 8, and nothing at 4 and 9.
    for (int &g : kingdom[CASTNAT].gems) g = 0;
    wishfor(wk_gems, 0);
    wishfor(wk_bloodslaves, 0);
    const int want[10] = {30, 30, 30, 30, 0, 30, 30, 30, 300, 0};
    for (int p = 0; p < 10; p++) EXPECT_EQ(kingdom[CASTNAT].gems[p], want[p]) << p;
}

}  // namespace
