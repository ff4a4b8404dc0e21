// Squad lists held outside a battle: a squad's walk meets the units that
// hold its key as the walk of the table does, through keys given, taken
// away and given again by the writers that say so; a key given behind the
// lists' back is a fault the check finds and mends; the squad questions
// answer alike on both roads over many random worlds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "world/armies/squad.h"
#include "world/tables/reset.h"
#include "world/units/batroster.h"
#include "world/units/mountgroup.h"
#include "world/units/squadlist.h"
#include "world/units/unit.h"

namespace {

class SquadLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearworld(1);
        squadlistsplain = 0;
        // 600 plain living units in province 8, then the cases.
        for (int u = 0; u < 600; u++) put(u, 8);
    }
    void TearDown() override { squadlistsplain = 0; }
    static void put(int u, int lnr)
    {
        unitrec &r = unit[u];
        r.mnr = 20;
        r.hp = 10;
        r.lnr = static_cast<int16_t>(lnr);
        r.owner = 5;
        r.squad = -1;
        r.master = -1;
        r.cnr = -1;
        if (u > highestunit) highestunit = u;
    }
};

// The units a squad's walk meets that hold its key.
std::vector<int> holders(int key)
{
    std::vector<int> v;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
        if (unit[u].squad == key) v.push_back(u);
    return v;
}

// Every unit a squad's walk meets, holder or not.
int met(int key)
{
    int n = 0;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) n++;
    return n;
}

TEST_F(SquadLists, WalksMeetTheHoldersThroughEveryWriteSaid)
{
    for (int u : {3, 40, 41, 500}) unit[u].squad = 7000;
    unit[42].squad = 7001;
    const int before = squadlistbuilds();
    const squadlisthold hold;
    EXPECT_EQ(squadlistbuilds(), before) << "taken at the first question, not before";
    struct step {
        const char *what;
        int unr, key;  // unit unr takes key (-1: leaves its squad)
        std::vector<int> want7000, want7001;
    };
    const step steps[] = {
        {"as the table stands", -1, 0, {3, 40, 41, 500}, {42}},
        {"a unit leaves its squad", 40, -1, {3, 41, 500}, {42}},
        {"and takes another", 40, 7001, {3, 41, 500}, {40, 42}},
        {"a unit below the first joins", 1, 7000, {1, 3, 41, 500}, {40, 42}},
        {"and back again", 40, 7000, {1, 3, 40, 41, 500}, {42}},
        {"a unit above every list", 599, 7001, {1, 3, 40, 41, 500}, {42, 599}},
    };
    for (const step &s : steps) {
        if (s.unr >= 0) {
            if (s.key < 0) {
                unit[s.unr].squad = -1;  // leaving needs no word
            } else {
                setgroupsquad(s.unr, s.key);
            }
        }
        EXPECT_EQ(holders(7000), s.want7000) << s.what;
        EXPECT_EQ(holders(7001), s.want7001) << s.what;
        EXPECT_EQ(holders(7002), std::vector<int>{}) << s.what;
    }
    EXPECT_EQ(squadlistbuilds(), before + 1);
    EXPECT_LT(met(7000), 10) << "the list, not the table";
    EXPECT_EQ(met(7002), 0);
    // A unit born above the table's top takes a key: met once the top rises.
    put(650, 8);
    setgroupsquad(650, 7002);
    EXPECT_EQ(holders(7002), std::vector<int>{650});
    highestunit = 620;
    EXPECT_EQ(holders(7002), std::vector<int>{});
    highestunit = 650;
    EXPECT_EQ(squadlistfaults(), 0);
    EXPECT_EQ(squadlistbuilds(), before + 1);
}

// A unit that joins above the one in hand during a walk is met on it, as on
// the walk of the table; one below is not.
TEST_F(SquadLists, AWalkMeetsAUnitJoiningAheadOfIt)
{
    for (int u : {10, 20, 30}) unit[u].squad = 7000;
    const squadlisthold hold;
    std::vector<int> seen;
    for (int u = squadwalknext(7000, -1); u >= 0; u = squadwalknext(7000, u)) {
        if (unit[u].squad != 7000) continue;
        seen.push_back(u);
        if (u == 20) {
            setgroupsquad(25, 7000);
            setgroupsquad(5, 7000);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 25, 30}));
}

TEST_F(SquadLists, AKeyGivenUnsaidIsAFaultAndTheListsAreTakenAgain)
{
    unit[10].squad = 7000;
    const squadlisthold hold;
    EXPECT_EQ(holders(7000), std::vector<int>{10});
    const int taken = squadlistbuilds();
    unit[30].squad = 7000;  // behind the lists' back
    unit[31].squad = 7003;
    EXPECT_EQ(holders(7000), std::vector<int>{10}) << "the lists are trusted";
    EXPECT_EQ(squadlistfaults(), 2);
    EXPECT_EQ(holders(7000), (std::vector<int>{10, 30}));
    EXPECT_EQ(holders(7003), std::vector<int>{31});
    EXPECT_EQ(squadlistbuilds(), taken + 1);
    EXPECT_EQ(squadlistfaults(), 0);
}

TEST_F(SquadLists, OutsideAHoldAndOnThePlainRoadTheTableIsWalked)
{
    unit[10].squad = 7000;
    EXPECT_EQ(met(7000), 600);
    {
        const squadlisthold outer;
        {
            const squadlisthold inner;
            EXPECT_EQ(met(7000), 1);
        }
        EXPECT_EQ(met(7000), 1) << "the outer hold keeps the lists";
        unit[11].squad = 7000;  // unsaid: seen once the lists are dropped
        squadlistsplain = 1;
        EXPECT_EQ(met(7000), 600);
        EXPECT_EQ(holders(7000), (std::vector<int>{10, 11}));
        squadlistsplain = 0;
    }
    EXPECT_EQ(met(7000), 600);
    EXPECT_EQ(holders(7000), (std::vector<int>{10, 11}));
    EXPECT_EQ(squadlistfaults(), 0) << "no lists, nothing to find";
}

// Random squads, members dying, leaving and joining (each join said): the
// squad questions answer the same with the lists as by the table.
TEST_F(SquadLists, SquadQuestionsAnswerAlikeOnBothRoads)
{
    for (int seed = 1; seed <= 20; seed++) {
        std::mt19937 g(static_cast<unsigned>(seed));
        clearworld(1);
        for (int u = 0; u < 400; u++) {
            put(u, 8);
            unit[u].mnr = static_cast<int16_t>(20 + g() % 40);
            if (g() % 3 != 0) unit[u].squad = 7000 + static_cast<int>(g() % 12);
        }
        auto answers = [] {
            std::string s;
            for (int key = 7000; key < 7013; key++) {
                clearsquadcache();
                s += std::to_string(squadsize(key)) + "," + std::to_string(squadsizesum(key)) + "," +
                     std::to_string(squadundeadcount(key)) + "," + std::to_string(squadunholycount(key)) + "," +
                     std::to_string(squadattr(key, ukey::morale, 1)) + "," +
                     std::to_string(squadminattr(key, ukey::morale, -5)) + "," + std::to_string(countsquadunits(key, nullptr)) +
                     ";";
            }
            return s;
        };
        std::string plain, held;
        for (int road = 0; road < 2; road++) {
            std::mt19937 h(static_cast<unsigned>(seed) * 7u);
            std::string &out = road == 0 ? plain : held;
            squadlistsplain = road == 0;
            const std::vector<unitrec> saved(unit.begin(), unit.begin() + 420);
            {
                const squadlisthold hold;
                for (int round = 0; round < 5; round++) {
                    out += answers();
                    for (int k = 0; k < 30; k++) {
                        const int u = static_cast<int>(h() % 420);
                        if (u >= 400) {
                            put(u, 8);
                            setgroupsquad(u, 7000 + static_cast<int>(h() % 13));
                        } else if (h() % 3 == 0) {
                            unit[u].hp = 0;
                        } else if (h() % 2 == 0) {
                            unit[u].squad = -1;
                        } else {
                            setgroupsquad(u, 7000 + static_cast<int>(h() % 13));
                        }
                    }
                }
                out += answers();
                EXPECT_EQ(squadlistfaults(), 0) << "seed " << seed;
            }
            std::copy(saved.begin(), saved.end(), unit.begin());
            highestunit = 399;
        }
        squadlistsplain = 0;
        ASSERT_EQ(held, plain) << "seed " << seed;
    }
}

}  // namespace
