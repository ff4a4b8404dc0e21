// The research goals and favourite rituals of a computer nation's template.
#include <gtest/gtest.h>

#include "ai/magic/favourites.h"
#include "orders/orderquery.h"
#include "tests/ai/magic/magicfx.h"

namespace {

using namespace aifx;
using namespace magicfx;

// Tests how a computer nation picks among its template's favourites and works through its research
// goals. follow empties the spare template row and makes it the nation's own; a test then fills in
// favourites or goals and sets research levels. After that favok judges one entry, randaifav draws
// an allowed one and nextresgoal finds the next goal. Spells and items share one range of codes,
// with items starting at favitembase. The template table is global, so TearDown puts it back.
constexpr int N = 5;

class AiFavourites : public ::testing::Test {
protected:
    // Saved before any test calls follow, which overwrites haitemplate with ROW.
    int savedhigh = -1;
    void SetUp() override
    {
        debuglevel = 0;
        savedhigh = haitemplate;
        grid();
        addnation(0);
        for (int s = 0; s < NSCHOOLS; s++) spellstuff[N].reslevel[s] = 0;
        setgamernd(5);
    }
    void TearDown() override
    {
        aitemplate[ROW] = aitemplaterec{};
        haitemplate = savedhigh;
    }
    // A favourite at index i with its school byte and level.
    static void fav(aitemplaterec &t, int i, int code, int school, int level)
    {
        t.favrit[i] = static_cast<int16_t>(code);
        // The double cast keeps the sign in an unsigned byte: -1 is stored as 255, and read back
        // as int8_t it is -1 again, which means no school condition.
        t.favritschool[i] = static_cast<uint8_t>(static_cast<int8_t>(school));
        t.favritlevel[i] = static_cast<uint8_t>(level);
    }
};

TEST_F(AiFavourites, ATemplateWithoutFavouritesGivesNoneAtOnce)
{
    follow(N);
    // A copy of the generator's state. drawssince compares its index with the current one, so 0
    // proves that no random number was used.
    const gamerndstate before = gamernd;
    EXPECT_EQ(countfavs(N), 0);
    EXPECT_EQ(randaifav(N, -1, fav_spells | fav_items), -1);
    EXPECT_EQ(drawssince(before), 0);
    aiset(N, ai_template, -1);
    EXPECT_EQ(randaifav(N, -1, fav_spells | fav_items), -1) << "a nation that follows no template";
    EXPECT_EQ(drawssince(before), 0);
}

TEST_F(AiFavourites, AllBlockedFavouritesGiveNoneAfterTenDraws)
{
    aitemplaterec &t = follow(N);
    fav(t, 0, spellof(2, 3), 2, 4);
    fav(t, 1, spellof(2, 4), 2, 4);
    fav(t, 2, favitembase + itemof(1), 3, 4);
    // Research 5 is past level 4 in both schools, so all three favourites are blocked.
    spellstuff[N].reslevel[2] = 5;
    spellstuff[N].reslevel[3] = 5;
    ASSERT_EQ(countfavs(N), 3);
    const gamerndstate before = gamernd;
    EXPECT_EQ(randaifav(N, -1, fav_spells | fav_items), -1);
    // The search gives up after ten tries at one draw each. The number matters because each draw
    // moves the game's generator on and changes the random results that follow.
    EXPECT_EQ(drawssince(before), 10);
}

TEST_F(AiFavourites, ResearchPastTheLevelBlocksAFavourite)
{
    struct row {
        const char *name;
        int school;  // the favourite's school byte
        int level;   // its level byte
        int research;  // the nation's research in school 4 (or the school byte's own)
        int want;
    };
    const row rows[] = {
        {"research at the level", 4, 3, 3, 1},
        {"research past the level", 4, 3, 4, 0},
        {"research below the level", 4, 3, 0, 1},
        {"a negative school sets no condition", -1, 0, 9, 1},
        {"Blood Magic is a school too", 6, 0, 1, 0},
    };
    const int s = spellof(4, 2);
    for (const row &r : rows) {
        aitemplaterec &t = follow(N);
        fav(t, 0, s, r.school, r.level);
        for (int sc = 0; sc < NSCHOOLS; sc++) spellstuff[N].reslevel[sc] = 0;
        // The case with school -1 puts its 9 into school 4, where the spell really belongs, to
        // show that the spell's own school is not consulted.
        spellstuff[N].reslevel[r.school >= 0 ? r.school : 4] = static_cast<int16_t>(r.research);
        EXPECT_EQ(favok(N, 0, -1), r.want) << r.name;
    }
}

TEST_F(AiFavourites, AFavouriteWithANegativeSchoolIsAlwaysChosen)
{
    aitemplaterec &t = follow(N);
    const int blocked = spellof(1, 2), open = spellof(1, 3);
    fav(t, 0, blocked, 1, 2);
    fav(t, 1, open, -1, 0);
    for (int sc = 0; sc < NSCHOOLS; sc++) spellstuff[N].reslevel[sc] = 9;
    // The answer is the index of the favourite, not its code: index 0 is blocked because 9 is past
    // its level 2.
    for (int k = 0; k < 40; k++) EXPECT_EQ(randaifav(N, -1, fav_spells), 1);
    // Back below its level, the first one comes up as well.
    spellstuff[N].reslevel[1] = 2;
    bool first = false;
    // Once index 0 has come up, the short circuit skips further draws.
    for (int k = 0; k < 40; k++) first = first || randaifav(N, -1, fav_spells) == 0;
    EXPECT_TRUE(first);
}

TEST_F(AiFavourites, KindsChooseSpellsOrItems)
{
    aitemplaterec &t = follow(N);
    fav(t, 0, spellof(0, 1), -1, 0);
    fav(t, 1, favitembase + itemof(1), -1, 0);
    fav(t, 2, spellof(0, 2), -1, 0);
    fav(t, 3, favitembase + itemof(2), -1, 0);
    int spells = 0, items = 0;
    for (int k = 0; k < 60; k++) {
        const int i = randaifav(N, -1, fav_spells);
        // Stops the test before a -1 could reach favcode as an index.
        ASSERT_GE(i, 0);
        EXPECT_LT(favcode(N, i), favitembase) << "kinds 1 gives spells only";
        spells++;
        const int j = randaifav(N, -1, fav_items);
        ASSERT_GE(j, 0);
        EXPECT_GE(favcode(N, j), favitembase) << "kinds 2 gives items only";
        items++;
    }
    EXPECT_EQ(spells, 60);
    EXPECT_EQ(items, 60);
}

TEST_F(AiFavourites, AForgeFavouriteNeedsACommanderWhoCanForgeIt)
{
    aitemplaterec &t = follow(N);
    const int it = itemof(0);
    fav(t, 0, favitembase + it, -1, 0);
    const int c = firstcommander(N);
    for (int p = 0; p < 10; p++) com[c].path[p] = 0;
    // Confirms the premise: with every path at 0 he cannot forge even an item of construction
    // level 0.
    ASSERT_LT(canforge(c, it), 0);
    EXPECT_EQ(favok(N, 0, c), 0);
    EXPECT_EQ(favok(N, 0, -1), 1) << "without a commander only the template decides";
    EXPECT_EQ(randaifav(N, c, fav_items), -1);
}

TEST_F(AiFavourites, NextGoalIsTheFirstOneNotReached)
{
    const int s = spellof(1, 3);
    const int lvl2 = itemof(2);  // needs Construction 5
    aitemplaterec &t = follow(N);
    t.researchgoal[0] = static_cast<int16_t>(s);
    t.researchgoal[1] = static_cast<int16_t>(favitembase + lvl2);
    struct row {
        const char *name;
        int alteration, construction;
        int want;
    };
    // Goals are tried in order, and a level equal to the need counts as reached: Alteration 3
    // finishes the spell, while Construction 4 still falls short of the item's 5.
    const row rows[] = {
        {"the spell is first", 2, 0, s},
        {"the spell reached: the item", 3, 4, favitembase + lvl2},
        {"every goal reached", 3, 5, 0},
        {"past every goal", 9, 9, 0},
    };
    for (const row &r : rows) {
        spellstuff[N].reslevel[1] = static_cast<int16_t>(r.alteration);
        spellstuff[N].reslevel[3] = static_cast<int16_t>(r.construction);
        EXPECT_EQ(nextresgoal(N, ROW), r.want) << r.name;
    }
    // Row -1 stands for no template and gives the same 0 as a finished list.
    EXPECT_EQ(nextresgoal(N, -1), 0);
}

TEST_F(AiFavourites, AnItemBeyondConstructionNineIsNeverAGoal)
{
    const int it = itemof(1);
    // The item table is global and TearDown restores just the template, so the level is put back
    // at the end. The checks between are EXPECTs, which do not leave the test early.
    const int8_t saved = item[it].constlevel;
    item[it].constlevel = 5;  // would need Construction 11
    aitemplaterec &t = follow(N);
    t.researchgoal[0] = static_cast<int16_t>(favitembase + it);
    t.researchgoal[1] = static_cast<int16_t>(20000);  // names nothing
    for (int c : {0, 5, 9}) {
        spellstuff[N].reslevel[3] = static_cast<int16_t>(c);
        EXPECT_EQ(nextresgoal(N, ROW), 0) << "construction " << c;
    }
    const int s = spellof(5, 4);
    t.researchgoal[2] = static_cast<int16_t>(s);
    EXPECT_EQ(nextresgoal(N, ROW), s) << "the goals behind it still count";
    item[it].constlevel = saved;
}

}  // namespace
