// Remote-attack rituals fought as a battle: how many steps a ritual takes,
// the pauses between them, and the battle twin it strikes with.
#include "tests/battle/combat/combatfix.h"

#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"

using namespace combatfix;

namespace {

constexpr int RITUAL = 5;
constexpr int TWIN = 6;
constexpr int BOLT = 7;

class Farkill : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        resetspells();
        clearspell(1);
        for (int s : {RITUAL, TWIN, BOLT}) clearspell(s);
        // Only the ritual gets a name here. The twin and the bolt stay nameless, and so are not
        // found, until a test names them.
        setspellname(RITUAL, "Rain of Stones");
        spell[RITUAL].path[0] = 3;
        setspellend(30);
        battlefield.width = 100;
        battlefield.height = 100;
        mk(1, mon_man, LEFT, 3, 3);
        basecom(0, 1);
        // The level is set on path 3, the same path the ritual was given above; the step counts
        // for 1005 and 2005 depend on it.
        com[0].path[3] = 2;
        mk(2, mon_man, RIGHT, 50, 50);
    }
    // Runs the ritual to its end; the number of steps and the longest pause.
    int run(int *longest)
    {
        farkillstep = 0;
        int steps = 0;
        *longest = 0;
        // Starting d at 1 lets the first step run. The step that returns 0 is counted too, and the
        // cap of 100000 lies far above the longest ritual here, 5000 steps.
        for (int d = 1; d > 0 && steps < 100000; steps++) {
            d = efkr(0, RITUAL);
            *longest = std::max(*longest, d);
        }
        return steps;
    }
};

TEST_F(Farkill, StepCounts)
{
    struct row {
        int nbr;
        int area;
        int steps;
        int longest;  // the pause is below this
    };
    // The counts above 1000 fit a number per path level: with level 2, 1005 gives 5 + 1 * 2 = 7
    // and 2005 gives 5 + 2 * 2 = 9.
    const row rows[] = {
        {3, 0, 3, 210},        {1005, 0, 7, 210},    {2005, 0, 9, 210},
        {1, 650, 1500, 60},    {1, 661, 5000, 20},   {1, 666, 5000, 20},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.nbr * 1000 + r.area);
        spell[RITUAL].nbr = static_cast<int16_t>(r.nbr);
        spell[RITUAL].aoe = static_cast<int16_t>(r.area);
        int longest = 0;
        EXPECT_EQ(run(&longest), r.steps);
        EXPECT_LT(longest, r.longest);
        EXPECT_EQ(farkillstep, r.steps);
    }
}

TEST_F(Farkill, AFieldWithNoSquareLeftEndsTheRitual)
{
    battlefield.width = 6;
    battlefield.height = 6;
    spell[RITUAL].nbr = 1;
    // On a large field this area would take 1500 steps, so the early end can only come from
    // running out of squares.
    spell[RITUAL].aoe = 650;
    setspellname(BOLT, "Lightning Bolt");
    int longest = 0;
    EXPECT_EQ(run(&longest), 17) << "16 inner squares, then nothing is left to strike";
}

TEST_F(Farkill, TheBattleTwinStrikesOrTheBoltStandsIn)
{
    spell[RITUAL].nbr = 1;
    efkr(0, RITUAL);
    EXPECT_EQ(hms, -1) << "without twin or bolt the step strikes nothing";

    setspellname(BOLT, "Lightning Bolt");
    // The ritual has a single step and it is used up, so the counter must go back to 0 before the
    // next try.
    farkillstep = 0;
    efkr(0, RITUAL);
    ASSERT_EQ(hms, 0);
    EXPECT_EQ(ms.spell[0], BOLT);

    // The twin is found by the ritual's name after "farkill: ", and it wins although the bolt is
    // still there.
    setspellname(TWIN, "farkill: Rain of Stones");
    clearms();
    farkillstep = 0;
    efkr(0, RITUAL);
    ASSERT_EQ(hms, 0);
    EXPECT_EQ(ms.spell[0], TWIN);
}

TEST_F(Farkill, BadSpellStops)
{
    // The call ends the process, so it runs in a child process and the error text is matched
    // against "efkr".
    EXPECT_EXIT(efkr(0, 8000), ::testing::ExitedWithCode(1), "efkr");
}

}  // namespace
