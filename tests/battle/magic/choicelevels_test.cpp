// A commander choosing a spell takes his path levels, what communion adds
// to them, his gems and precision and the protection of the units he
// weighs spells on, once for all the spells he looks at: the battles fought
// that way are the battles fought taking them anew at every look, checksum
// for checksum, over mixed armies casting from their books and arena
// battles of random armies; every level given again is the level taken
// anew; and what the choice keeps is never used for another commander or
// after the choice.
#include <gtest/gtest.h>

#include "battle/magic/castspell.h"
#include "battle/magic/spellaicache.h"
#include "battle/magic/spellchoice.h"
#include "tests/battle/magic/choicebattles.h"
#include "magic/spells/spellbook.h"
#include "world/armies/commagic.h"
#include "world/units/unitarmor.h"

namespace {

using namespace choicebattles;

class BattleChoiceLevels : public roadtest {
protected:
    BattleChoiceLevels() : roadtest(choicelevelmode) {}
};

TEST_F(BattleChoiceLevels, MixedBattlesAreThePlainOnes)
{
    const long long hits = choicelevelhits;
    mixedareplain(choicelevelmode);
    EXPECT_GT(choicelevelhits - hits, 1000);
}

TEST_F(BattleChoiceLevels, ArenaBattlesAreThePlainOnes)
{
    const long long hits = choicelevelhits;
    arenaisplain(choicelevelmode);
    EXPECT_GT(choicelevelhits - hits, 100);
}

TEST_F(BattleChoiceLevels, LevelsGivenAgainAreTheTakenOnes)
{
    const long long hits = choicelevelhits, misses = choicelevelmisses;
    const std::string checked = mixed(100, 1014, choicelevelmode, 1);
    EXPECT_EQ(choicelevelmisses, misses);
    EXPECT_GT(choicelevelhits - hits, 1000);
    const std::string plain = mixed(100, 1014, choicelevelmode, -1);
    EXPECT_EQ(plain, checked);
}

// A choice answers only for its own commander, only for the paths 0..9,
// and only while it is open: a level that changes after the choice closed
// or was told to forget is read anew.
TEST_F(BattleChoiceLevels, KeptOnlyForTheChoosingCommanderWhileOpen)
{
    benchfield::mixed(10, 1000);
    int mage = -1, other = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (com[c].unr < 0 || !haspaths(c)) continue;
        (mage < 0 ? mage : other) = c;
        if (other >= 0) break;
    }
    ASSERT_GE(mage, 0);
    ASSERT_GE(other, 0);
    int path = 0;
    while (path < 10 && com[mage].path[path] <= 0) path++;
    ASSERT_LT(path, 10);
    const int was = gm(mage, path);
    ASSERT_GT(was, 0);
    {
        choicelevels levels(mage);
        EXPECT_EQ(choicegm(mage, path), was);
        com[mage].path[path] = static_cast<uint8_t>(com[mage].path[path] + 1);
        EXPECT_EQ(choicegm(mage, path), was) << "kept within the choice";
        EXPECT_EQ(choicegm(other, path), gm(other, path)) << "another commander reads his own";
        levels.forget();
        EXPECT_EQ(choicegm(mage, path), was + 1) << "forgotten, read anew";
        com[mage].path[path] = static_cast<uint8_t>(com[mage].path[path] + 1);
        levels.close();
        EXPECT_EQ(choicegm(mage, path), was + 2) << "closed";
    }
    EXPECT_EQ(choicegm(mage, path), was + 2) << "no choice open";
}

// A choice keeps the caster's gems and the protection of each unit it
// weighs a spell on: a protection is kept for the unit and for whether
// invulnerability counts, spells of other flags share it, and a unit under
// trial is read afresh, as is every unit once the choice forgets or closes.
TEST_F(BattleChoiceLevels, GemsAndProtectionKeptWhileOpen)
{
    benchfield::mixed(10, 1000);
    int mage = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS && mage < 0; c++)
        if (com[c].unr >= 0 && haspaths(c)) mage = c;
    ASSERT_GE(mage, 0);
    int t = -1;
    for (int u = 0; u <= highestunit && t < 0; u++)
        if (unit[u].hp > 0 && u != com[mage].unr && getprot(u, 0) > 0) t = u;
    ASSERT_GE(t, 0);
    const int prot = getprot(t, 0), hp = unit[t].hp;
    const uint64_t inv = uint64_t{1} << 21;
    const int gems = combatgems(mage, 0);
    {
        choicelevels levels(mage);
        EXPECT_EQ(choicegems(mage, 0), gems);
        EXPECT_EQ(choiceprot(t, 0), prot);
        com[mage].gems[0] = static_cast<uint8_t>(com[mage].gems[0] + 3);
        unit[t].hp = 0;  // no protection left to read
        EXPECT_EQ(choicegems(mage, 0), gems) << "kept within the choice";
        EXPECT_EQ(choiceprot(t, 0), prot) << "kept within the choice";
        EXPECT_EQ(choiceprot(t, uint64_t{1} << 5), prot) << "flags protection does not read";
        EXPECT_EQ(choiceprot(t, inv), 0) << "invulnerability asked: read anew";
        spellaimark[t % SPELLAIMARKS] = 1;
        EXPECT_EQ(choiceprot(t, 0), 0) << "a unit under trial";
        spellaimark[t % SPELLAIMARKS] = 0;
        levels.forget();
        EXPECT_EQ(choicegems(mage, 0), gems + 3) << "forgotten, read anew";
        EXPECT_EQ(choiceprot(t, 0), 0) << "forgotten, read anew";
        unit[t].hp = static_cast<int16_t>(hp);
        EXPECT_EQ(choiceprot(t, 0), 0) << "taken again after forgetting";
        levels.close();
        EXPECT_EQ(choiceprot(t, 0), prot) << "closed";
    }
    unit[t].hp = 0;
    EXPECT_EQ(choiceprot(t, 0), 0) << "no choice open";
    unit[t].hp = static_cast<int16_t>(hp);
}

// The chooser's own list of the book holds exactly the spells the book
// does, for each mage of both armies and for a nation without a book.
TEST_F(BattleChoiceLevels, TheChoiceKnowsTheBook)
{
    benchfield::mixed(10, 1007);
    int mages = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (com[c].unr < 0 || !haspaths(c)) continue;
        spellchooser ch;
        if (startchoice(ch, c, 0, 1, 60, "test") < 0) continue;
        mages++;
        int held = 0;
        for (int s = 1; s < MAXSPELLS; s++) {
            ASSERT_EQ(ch.inbook.test(static_cast<size_t>(s)), spellbookindex(ch.nation, s) >= 0) << "spell " << s;
            held += ch.inbook.test(static_cast<size_t>(s));
        }
        EXPECT_GT(held, 10);
        const int u = com[c].unr, owner = unit[u].owner;
        unit[u].owner = 499;  // a nation with an empty book
        ASSERT_EQ(startchoice(ch, c, 0, 1, 60, "test"), 0);
        int stray = 0;
        for (int s = 1; s < MAXSPELLS; s++) stray += ch.inbook.test(static_cast<size_t>(s));
        EXPECT_EQ(stray, 0);
        unit[u].owner = static_cast<int16_t>(owner);
    }
    EXPECT_GE(mages, 4);
}

}  // namespace
