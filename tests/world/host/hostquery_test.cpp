// What the host step answers for the world rules: dominion strength, unit
// counts, sneaking, plural names and mount-group links.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../fixture_preds.h"
#include "world/host/hostquery.h"
#include "world/units/mounts.h"
#include "world/tables/plural.h"
#include "world/units/unitattr.h"

namespace pfx {
namespace {

// Sets up a few units, commanders and provinces in the global tables and checks what the host's
// query functions answer: fd for signed dominion, mc for filtered unit counts, issneaking for
// orders, pluralname for names, and the linkmounts family for mount lists. The tests write records
// directly and query again after each change, so the order of statements within a test matters.
// Calls that should end the program run inside EXPECT_EXIT, whose child process takes the exit.
class HostQuery : public PredFixture {};

TEST_F(HostQuery, DominionStrengthIsSignedByTeam)
{
    struct row {
        const char *name;
        int domnation, str, asker, teamleader, want;
    };
    const row rows[] = {
        {"own dominion", nat_a, 4, nat_a, nat_a, 4},
        {"another's dominion", nat_b, 4, nat_a, nat_a, -4},
        {"the team leader's dominion", nat_b, 3, nat_a, nat_b, 3},
        {"a negative team leader means oneself", nat_a, 2, nat_a, -1, 2},
        {"no dominion", nat_a, 0, nat_a, nat_a, 0},
        {"negative strength is none", nat_a, -2, nat_a, nat_a, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        setdominion(prov_land, r.domnation, r.str);
        // The leader decides the sign: with nat_b leading nat_a, strength 3 held by nat_b reads as
        // 3, while under nat_a's own lead a strength of 4 held by nat_b reads as -4.
        kingdom[r.asker].nationnr = static_cast<int16_t>(r.teamleader);
        EXPECT_EQ(fd(r.asker, prov_land), r.want);
        kingdom[r.asker].nationnr = static_cast<int16_t>(r.asker);
    }
    EXPECT_EQ(fd(-1, prov_land), 0);
    EXPECT_EQ(fd(nat_a, -1), 0);
    // Negative numbers answer 0, but a number equal to the table size is fatal.
    EXPECT_EXIT(fd(MAXNATIONS, 1), testing::ExitedWithCode(1), "fd bad p");
    EXPECT_EXIT(fd(1, MAXLAND), testing::ExitedWithCode(1), "fd bad l");
}

TEST_F(HostQuery, CountsOfLivingUnits)
{
    mkunit(0, mon_man, prov_land, nat_a);
    mkunit(1, mon_man, prov_sea, nat_b);
    mkunit(2, mon_man, -5, nat_a);    // a special place
    mkunit(3, mon_ghoul, prov_land, nat_a);
    mkunit(4, mon_man, prov_land, nat_a);
    // A unit without hit points keeps its type and province but is not counted, so five units give
    // a total of 4.
    unit[4].hp = 0;
    struct row {
        int mnr, lnr, nat, want;
    };
    // A -1 matches everything, special places included, while province -2 leaves those out: three
    // living men in all, but only 2 once the one at -5 is skipped.
    const row rows[] = {
        {-1, -1, -1, 4}, {mon_man, -1, -1, 3}, {mon_man, -2, -1, 2},
        {mon_man, prov_land, -1, 1}, {-1, prov_land, nat_a, 2}, {mon_man, -1, nat_b, 1},
        {mon_ghoul, -2, nat_b, 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(mc(r.mnr, r.lnr, r.nat, 1, 0), r.want) << r.mnr << " " << r.lnr << " " << r.nat;
    EXPECT_EXIT(mc(20000, -1, -1, 1, 0), testing::ExitedWithCode(1), "mc: bad m");
}

TEST_F(HostQuery, CountsByBaseFormAndHiddenTypes)
{
    const int young = mon_spare, grown = mon_spare + 1;
    mkmon(young, "Whelp", 0, 5);
    mkmon(grown, "Wyrm", 0, 50);
    setmonattr(grown, ukey::growhp, 10);  // grows from the row below it
    mkunit(0, young);
    mkunit(1, grown);
    // With base 0 only the exact type counts. With base 1 both growth stages count as one,
    // whichever of them is asked for.
    EXPECT_EQ(mc(young, -1, -1, 1, 0), 1);
    EXPECT_EQ(mc(young, -1, -1, 1, 1), 2);
    EXPECT_EQ(mc(grown, -1, -1, 1, 1), 2);
    // Shape-shifted units count by their true form with base 2.
    mkunit(2, mon_man);
    // Effect 404 holds the true form. Base 1 still sees a man here, so the count of whelps stays 2
    // until base 2 looks through the shape.
    seteffect(2, static_cast<ukey>(404), young);
    EXPECT_EQ(mc(young, -1, -1, 1, 1), 2);
    EXPECT_EQ(mc(young, -1, -1, 1, 2), 3);
    // Unseen types are left out unless hidden units are counted.
    setmonattr(mon_man, ukey::invisible, 1);
    EXPECT_EQ(mc(-1, -1, -1, 1, 0), 3);
    EXPECT_EQ(mc(-1, -1, -1, 0, 0), 2);
}

TEST_F(HostQuery, SneakingFollowsTheDecidingCommander)
{
    int cap = mkunit(0, mon_man);
    int cn = mkcom(0, cap);
    com[cn].squad[0] = 777;
    int member = mkunit(1, mon_man);
    unit[member].squad = 777;
    com[cn].hostorder = 2;
    EXPECT_EQ(issneaking(cap), 1);
    // The orders are separate values, not a range: 33 and 80 below lie right beside sneaking
    // orders and must answer 0.
    for (int order : {34, 43, 48, 58, 61, 67, 68, 72, 74, 79, 81}) {
        com[cn].hostorder = static_cast<uint8_t>(order);
        EXPECT_EQ(issneaking(cap), 1) << order;
    }
    for (int order : {0, 1, 3, 33, 80}) {
        com[cn].hostorder = static_cast<uint8_t>(order);
        EXPECT_EQ(issneaking(cap), 0) << order;
    }
    EXPECT_EQ(issneaking(-1), 0);
    unit[member].squad = -1;
    EXPECT_EQ(issneaking(member), 0);
}

TEST_F(HostQuery, PluralNames)
{
    struct row {
        int count;
        const char *name, *want;
    };
    // The pairs set a rule against its exception: Spearman changes its ending but Shaman does not,
    // Harpy and Monkey differ by the letter before the y, and a name with "of" changes its first
    // part.
    const row rows[] = {
        {1, "Spearman", "Spearman"},
        {2, "Spearman", "Spearmen"},
        {5, "Moose", "Moose"},
        {3, "Shaman", "Shamans"},
        {3, "Great Shaman", "Great Shamans"},
        {2, "Witch", "Witches"},
        {2, "Harpy", "Harpies"},
        {2, "Monkey", "Monkeys"},
        {4, "Knight of the Chalice", "Knights of the Chalice"},
        {2, "Wolf", "Wolves"},
        {0, "Archer", "Archers"},
        // A name that is only an ending takes a plain s.
        {2, "", "s"},
    };
    for (const row &r : rows) {
        char out[80];
        EXPECT_STREQ(pluralname(r.count, r.name, out), r.want) << r.name;
    }
    // The result stays within 79 characters.
    std::string longname(120, 'a');
    char out[80];
    // The buffer must hold 80 bytes, as 79 characters and the end mark fill it completely.
    pluralname(2, longname.c_str(), out);
    EXPECT_EQ(std::strlen(out), 79u);
}

TEST_F(HostQuery, MountListIsBuiltOnlyWhenNotBuiltYet)
{
    int rider = mkunit(0, mon_man);
    int horse = mkunit(1, mon_horse);
    int dog = mkunit(2, mon_horse);
    unit[rider].master = -2;
    unit[horse].master = rider;
    unit[dog].master = rider;
    // A -1 in the first slot means not built yet, which is what linkmounts_if looks for; a -1
    // after a member ends the list.
    unit[rider].mount[0] = -1;
    // A member stands for its leader.
    linkmounts_if(horse);
    EXPECT_EQ(unit[rider].mount[0], horse);
    EXPECT_EQ(unit[rider].mount[1], dog);
    EXPECT_EQ(unit[rider].mount[2], -1);
    // A built list is left as it is, even when a member has left since.
    unit[dog].master = -1;
    linkmounts_if(rider);
    EXPECT_EQ(unit[rider].mount[1], dog);
    // Unlike linkmounts_if, this rebuilds without asking, so the dog that left drops out.
    relinkmounts(rider);
    EXPECT_EQ(unit[rider].mount[0], horse);
    EXPECT_EQ(unit[rider].mount[1], -1);
    // A lone unit's list reads as built and empty.
    relinkmounts(dog);
    EXPECT_EQ(unit[dog].mount[0], -2);
    linkmounts_if(-1);
}

TEST_F(HostQuery, AllMountListsAreRebuiltFromTheLinks)
{
    int rider = mkunit(0, mon_man);
    int horse = mkunit(1, mon_horse);
    int other = mkunit(2, mon_man);
    int pony = mkunit(3, mon_horse);
    unit[rider].master = -2;
    unit[horse].master = rider;
    unit[other].master = -2;
    unit[pony].master = other;
    // Each leader starts with the other's mount, so the right answer can only come from the master
    // links.
    unit[rider].mount[0] = pony;
    unit[other].mount[0] = horse;
    relinkallmounts();
    EXPECT_EQ(unit[rider].mount[0], horse);
    EXPECT_EQ(unit[rider].mount[1], -1);
    EXPECT_EQ(unit[other].mount[0], pony);
    EXPECT_EQ(unit[horse].mount[0], -1);
}

TEST_F(HostQuery, AUnitLinkedToItselfIsFatal)
{
    // In this style the child process runs the test afresh from its start instead of carrying on
    // from a fork.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    int rider = mkunit(0, mon_man);
    int loop = mkunit(1, mon_horse);
    unit[rider].master = -2;
    unit[loop].master = loop;
    EXPECT_EXIT(relinkmounts(rider), testing::ExitedWithCode(1), "Unit is his own master");
    // The child's exit leaves the parent's tables as they were, so the loop is undone here before
    // anything else follows the links.
    unit[loop].master = -1;
}

}  // namespace
}  // namespace pfx
