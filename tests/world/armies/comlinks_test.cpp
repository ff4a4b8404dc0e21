// Units and commanders: the two-way link, units led, leadership limits,
// squad-key clean-up, army numbers and the fatal unit checks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/world/fixture_attr.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/tables/reset.h"

using namespace afx;

namespace {

class ComLinks : public AttrFixture {
protected:
    void SetUp() override
    {
        AttrFixture::SetUp();
        comunits_cache(0);
        clearsquadcache();
    }
    // A commander in prov_a leading squad key 500, with leadership 2 from
    // its type alone.
    int leader()
    {
        mkmon(mon_rider, 0, {{ukey::command, 2}});
        monster[mon_rider].flags2 = m2_noleader;
        int c = mkcom(0, mkunit(1, mon_rider));
        com[c].squad[0] = 500;
        return c;
    }
    int member(int unr, int mnr = mon_man, int lnr = prov_a)
    {
        mkunit(unr, mnr, nat_a, lnr);
        unit[unr].squad = 500;
        return unr;
    }
};

TEST_F(ComLinks, BothWaysAndNoneAnswers)
{
    int c = mkcom(3, mkunit(7, mon_man));
    mkunit(8, mon_man);
    EXPECT_EQ(c2u(c), 7);
    EXPECT_EQ(u2c(7), 3);
    EXPECT_EQ(u2c(8), -1);
    EXPECT_EQ(u2c(-1), -1);
    EXPECT_EQ(c2u(-1), -1);
}

TEST_F(ComLinks, BadNumbersAndBrokenLinksStop)
{
    int c = mkcom(3, mkunit(7, mon_man));
    EXPECT_EXIT(c2u(MAXCOMS), testing::ExitedWithCode(1), "c2u: bad cnr");
    EXPECT_EXIT(u2c(MAXUNITS), testing::ExitedWithCode(1), "u2c: bad unr 600000");
    com[c].unr = 8;
    EXPECT_EXIT(u2c(7), testing::ExitedWithCode(1), "unit2com inconsistency");
    com[c].unr = 7;
    unit[7].cnr = highestcom + 1;
    EXPECT_EXIT(u2c(7), testing::ExitedWithCode(1), "unit2com inconsistency");
    EXPECT_EXIT(comunits(highestcom + 1), testing::ExitedWithCode(1), "comunits: bad cnr");
    com[0].unr = -1;
    EXPECT_EXIT(hassquads(0), testing::ExitedWithCode(1), "comunits: bad unr");
}

TEST_F(ComLinks, UnitsLedCountByLeadershipKind)
{
    int c = leader();
    member(10);
    member(11);
    mkmon(mon_beast);
    monster[mon_beast].flags2 = m2_almostundead;
    member(12, mon_beast);
    mkmon(mon_horse);
    monster[mon_horse].flags2 = m2_magicbeing;
    member(13, mon_horse);
    member(14, mon_man, prov_b);  // elsewhere: not with its leader
    member(15);
    unit[15].hp = 0;
    member(16);
    unit[16].master = 10;  // a group member follows its master
    int und = -1, mag = -1;
    EXPECT_EQ(comunits(c, &und, &mag), 2);
    EXPECT_EQ(und, 1);
    EXPECT_EQ(mag, 1);
    EXPECT_EQ(comunits_total(c), 4);
    EXPECT_EQ(hassquads(c), 1);
}

TEST_F(ComLinks, CacheHoldsCountsUntilEmptied)
{
    int c = leader();
    member(10);
    comunits_cache(1);
    EXPECT_EQ(comunits(c), 1);
    member(11);
    EXPECT_EQ(comunits(c), 1) << "cached";
    comunits_uncache(c);
    EXPECT_EQ(comunits(c), 2);
    member(12);
    comunits_uncache(-1);
    EXPECT_EQ(comunits(c), 3);
    comunits_uncache(MAXCOMS);  // ignored
    comunits_cache(0);
}

// A world reset takes the kept counts with it: the next world's commander
// of the same number is counted afresh.
TEST_F(ComLinks, AWorldResetForgetsKeptCounts)
{
    int c = leader();
    member(10);
    member(11);
    comunits_cache(1);
    EXPECT_EQ(comunits(c), 2);
    clearworld(0);
    c = leader();
    member(10);
    EXPECT_EQ(comunits(c), 1);
    comunits_cache(0);
}

// Leadership is used up in unit order: the highest numbers step out.
TEST_F(ComLinks, LeadershipLimitDropsTheHighestNumbers)
{
    int c = leader();
    member(10);
    member(11);
    member(12);
    enfll(c);
    EXPECT_EQ(unit[10].squad, 500);
    EXPECT_EQ(unit[11].squad, 500);
    EXPECT_EQ(unit[12].squad, -1);
    enfll(-1);
    enfll(MAXCOMS);
}

TEST_F(ComLinks, ArmiesAndLeaders)
{
    int c = leader();
    member(10);
    mkunit(20, mon_man);
    EXPECT_EQ(inarmy(10, c), 1);
    EXPECT_EQ(inarmy(1, c), 1) << "the commander's own unit";
    EXPECT_EQ(inarmy(20, c), 0);
    EXPECT_EQ(inarmy(-1, c), 0);
    EXPECT_EQ(unitleader(10), c);
    EXPECT_EQ(unitleader(1), c);
    EXPECT_EQ(unitleader(20), -1);
    unit[10].owner = nat_b;
    EXPECT_EQ(unitleader(10), -1) << "only leaders of the unit's own nation";

    com[c].armynr = 17;
    EXPECT_EQ(armynrused(nat_a, 17), 1);
    EXPECT_EQ(armynrused(nat_b, 17), 0);
    setgamernd(42);
    int first = getfreearmynr(nat_a);
    setgamernd(42);
    EXPECT_EQ(getfreearmynr(nat_a), first) << "same seed, same number";
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 30000);
}

TEST_F(ComLinks, SquadKeysFollowTheirLeader)
{
    struct row {
        const char *name;
        int leaderlnr, memberlnr, leaderowner, leaderhp;
        bool keeps;
    } rows[] = {
        {"together", prov_a, prov_a, nat_a, 10, true},
        {"leader elsewhere", prov_b, prov_a, nat_a, 10, false},
        {"leader in province 0 keeps the squad anywhere", 0, prov_b, nat_a, 10, true},
        {"leader of another nation", prov_a, prov_a, nat_b, 10, false},
        {"leader dead", prov_a, prov_a, nat_a, 0, false},
    };
    for (const row &r : rows) {
        SetUp();
        int c = leader();
        unit[1].lnr = int16_t(r.leaderlnr);
        unit[1].owner = int16_t(r.leaderowner);
        unit[1].hp = int16_t(r.leaderhp);
        member(10, mon_man, r.memberlnr);
        clearsquadcache();
        EXPECT_EQ(fixsquadkeys(), r.keeps ? 0 : 1) << r.name;
        EXPECT_EQ(unit[10].squad, r.keeps ? 500 : -1) << r.name;
        (void)c;
    }
    SetUp();
    mkunit(10, mon_man);
    unit[10].squad = 777;  // nobody leads it
    EXPECT_EQ(fixsquads(0), 1);
    EXPECT_EQ(unit[10].squad, -1);
}

// Over random worlds of many commanders (some dead, some away, some of
// another nation, keys shared and keys no one leads), the clean-up with the
// leaders indexed leaves the units and the commanders' slots as the walk of
// the commanders does.
TEST_F(ComLinks, SquadKeysCleanedAlikeWithTheLeadersIndexed)
{
    struct world {
        std::vector<int> units, slots;
        int cleared;
    };
    auto run = [this](unsigned seed, bool indexed) {
        SetUp();
        std::mt19937 g(seed);
        auto pick = [&g](int n) { return int(g() % unsigned(n)); };
        constexpr int COMS = 60, UNITS = 900;
        for (int c = 0; c < COMS; c++) {
            const int u = mkunit(c, mon_man, pick(5) ? nat_a : nat_b, pick(4) ? prov_a : prov_b);
            mkcom(c, u);
            if (pick(8) == 0) unit[u].hp = 0;
            for (int s = 0; s < COMSQUADS; s++) com[c].squad[s] = pick(3) ? -1 : 500 + pick(120);
        }
        for (int u = COMS; u < UNITS; u++) {
            mkunit(u, mon_man, pick(6) ? nat_a : nat_b, pick(3) ? prov_a : prov_b);
            unit[u].squad = pick(5) ? 500 + pick(140) : -1;
            if (pick(10) == 0) unit[u].hp = 0;
        }
        clearsquadcache();
        squadindexholds = indexed ? 1 : 0;
        world w{{}, {}, fixsquads(1)};
        squadindexholds = 1;
        for (int u = 0; u < UNITS; u++) w.units.push_back(unit[u].squad);
        for (int c = 0; c < COMS; c++)
            for (int s = 0; s < COMSQUADS; s++) w.slots.push_back(com[c].squad[s]);
        return w;
    };
    int cleared = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        const world plain = run(seed, false), indexed = run(seed, true);
        EXPECT_EQ(indexed.cleared, plain.cleared) << seed;
        EXPECT_EQ(indexed.units, plain.units) << seed;
        EXPECT_EQ(indexed.slots, plain.slots) << seed;
        cleared += plain.cleared;
    }
    EXPECT_GT(cleared, 100) << "the worlds have keys to clean";
}

// The clean-ups that drop empty squads from the keys their own walk noted
// leave the units and the commanders' slots as a second walk of the table
// does, over random worlds where keys die with their leaders, squads lose
// every member, mounts keep keys and two keys share a residue of the noted
// keys' table.
TEST_F(ComLinks, EmptySquadsFoundByTheKeysWalkAsByAWalkOfTheirOwn)
{
    struct world {
        std::vector<int> units, slots, before;
        int cleared;
    };
    auto run = [this](unsigned seed, int call, bool plain) {
        SetUp();
        std::mt19937 g(seed);
        auto pick = [&g](int n) { return int(g() % unsigned(n)); };
        auto key = [&pick]() { return (pick(4) ? 500 : 100500) + pick(90); };
        constexpr int COMS = 50, UNITS = 700;
        for (int c = 0; c < COMS; c++) {
            const int u = mkunit(c, mon_man, pick(5) ? nat_a : nat_b, pick(4) ? prov_a : prov_b);
            mkcom(c, u);
            if (pick(6) == 0) unit[u].hp = 0;
            for (int s = 0; s < COMSQUADS; s++) com[c].squad[s] = pick(3) ? -1 : key();
        }
        for (int u = COMS; u < UNITS; u++) {
            mkunit(u, mon_man, pick(6) ? nat_a : nat_b, pick(3) ? prov_a : prov_b);
            unit[u].squad = pick(4) ? key() : -1;
            if (pick(10) == 0) unit[u].hp = 0;
            // A mount of the unit before it, in its squad or none.
            if (u > COMS && pick(9) == 0 && unit[u - 1].master == -1) {
                unit[u].master = int16_t(u - 1);
                unit[u - 1].master = -2;
            }
        }
        std::vector<int> before;
        for (int c = 0; c < COMS; c++)
            for (int s = 0; s < COMSQUADS; s++) before.push_back(com[c].squad[s]);
        clearsquadcache();
        fusedsquadwalkplain = plain ? 1 : 0;
        const int cleared = call == 0 ? fixsquads(1) : call == 1 ? fixsquads(0) : fixsquadkeys();
        fusedsquadwalkplain = 0;
        world w{{}, {}, before, cleared};
        for (int u = 0; u < UNITS; u++) w.units.push_back(unit[u].squad);
        for (int c = 0; c < COMS; c++)
            for (int s = 0; s < COMSQUADS; s++) w.slots.push_back(com[c].squad[s]);
        return w;
    };
    int dropped = 0;
    for (int call = 0; call < 3; call++)
        for (unsigned seed = 1; seed <= 10; seed++) {
            const world plain = run(seed, call, true), fused = run(seed, call, false);
            EXPECT_EQ(fused.cleared, plain.cleared) << call << " " << seed;
            EXPECT_EQ(fused.units, plain.units) << call << " " << seed;
            EXPECT_EQ(fused.slots, plain.slots) << call << " " << seed;
            for (size_t i = 0; i < plain.slots.size(); i++) dropped += plain.before[i] >= 0 && plain.slots[i] == -1;
        }
    EXPECT_GT(dropped, 100) << "the worlds have empty squads to drop";
}

TEST_F(ComLinks, EmptySquadsAreRemoved)
{
    int c = leader();
    com[c].squad[1] = 501;  // nobody carries it
    member(10);
    clearsquadcache();
    EXPECT_EQ(removeemptysquads(), 1);
    EXPECT_EQ(com[c].squad[0], 500);
    EXPECT_EQ(com[c].squad[1], -1);
    EXPECT_EQ(fixsquads(1), 0);
}

// What one call saw is not seen by the next: a squad whose last member
// fell since is removed.
TEST_F(ComLinks, EmptySquadsAreFoundAnewEachCall)
{
    int c = leader();
    member(10);
    clearsquadcache();
    EXPECT_EQ(removeemptysquads(), 0);
    EXPECT_EQ(com[c].squad[0], 500);
    unit[10].hp = 0;
    clearsquadcache();
    EXPECT_EQ(removeemptysquads(), 1);
    EXPECT_EQ(com[c].squad[0], -1);
}

TEST_F(ComLinks, FatalUnitChecks)
{
    int u = mkunit(3, mon_man);
    int c = mkcom(2, u);
    checkunit(u, "probe");  // a sound unit passes
    checkcom(c, "probe");
    EXPECT_EXIT(checkunit(highestunit + 1, "probe"), testing::ExitedWithCode(1), "probe: bad unr");
    EXPECT_EXIT(checkcom(highestcom + 1, "probe"), testing::ExitedWithCode(1), "probe: bad cnr");
    unit[u].owner = 500;
    EXPECT_EXIT(checkunit(u, "probe"), testing::ExitedWithCode(1), "probe: bad owner");
    unit[u].owner = -1;
    EXPECT_EXIT(checkcom(c, "probe"), testing::ExitedWithCode(1), "probe: bad owner");
    unit[u].owner = nat_a;
    unit[u].hp = -1;
    EXPECT_EXIT(checkunit(u, "probe"), testing::ExitedWithCode(1), "probe: unit dead");
    bug3(0, "never", u);  // no condition, no end
}

}  // namespace
