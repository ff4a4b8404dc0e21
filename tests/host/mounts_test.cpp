// Squads and mount groups in the host step: the make-up of a commander's
// squads, the repair of broken rider-and-mount links, mounts parked outside
// a scene indoors, new mounts, and the horse steps of the month (the
// clean-up, claimed mounts, lone riders and mounts).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/view/encmap.h"
#include "host/mounts/groups.h"
#include "host/mounts/repair.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/armies/squad.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/mountgroup.h"
#include "world/units/mounts.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace {

constexpr int NAT = 5;
constexpr int FOOT = 1;      // ordinary soldier
constexpr int STATUE = 2;    // fixed morale
constexpr int KNIGHT = 3;    // rides HORSE
constexpr int HORSE = 4;
constexpr int LANCER = 5;    // rides HORSE, nofmounts 0
constexpr int REGAINER = 6;  // rides HORSE, regains it by itself
constexpr uint64_t RIDER = ufbit(uf2_rider);
constexpr uint64_t MOUNT = ufbit(uf2_mount);
// MOUNTLESS marks a rider who has lost his mount and RIDERLESS a mount without its rider. When the
// two are joined, these flags give way to RIDER and MOUNT.
constexpr uint64_t MOUNTLESS = ufbit(uf2_squadskip49);
constexpr uint64_t RIDERLESS = ufbit(uf2_squadskip50);

// The tests read group links straight from the unit table. A leader has master -2 and keeps the
// unit numbers of his mounts in mount[], a mount has its leader's unit number as master, and a
// master of -1 means no group. In mount[0], -1 means nothing was linked and -2 a mount that was
// cut loose. Both ends of a link must agree, so the tests check them together.
class Mounts : public ::testing::Test {
protected:
    int savedlevel = 0;
    void SetUp() override
    {
        nocrashbox = 1;
        savedlevel = debuglevel;
        // Broken links are repaired at level 0 but end the program at raised levels, so the repair
        // tests need this value whatever the level was before. TearDown puts the old level back.
        debuglevel = 0;
        clearworld(1);
        resetmonsters();
        monstats s;
        s.hp = 10;
        fxcommon::basemon(FOOT, "Footman", s, 0);
        fxcommon::basemon(STATUE, "Statue", s, 0);
        monster[STATUE].mor = 50;
        fxcommon::basemon(KNIGHT, "Knight", s, 0);
        addmonattr(KNIGHT, ukey::mountmnr, HORSE);
        addmonattr(KNIGHT, lk::nofmounts, 1);
        fxcommon::basemon(HORSE, "Horse", s, 0);
        fxcommon::basemon(LANCER, "Lancer", s, 0);
        addmonattr(LANCER, ukey::mountmnr, HORSE);
        fxcommon::basemon(REGAINER, "Wind Rider", s, 0);
        addmonattr(REGAINER, ukey::mountmnr, HORSE);
        // This attribute is all that sets REGAINER apart from LANCER in the rules: it lets a rider
        // get a new mount without claiming one.
        addmonattr(REGAINER, static_cast<ukey>(1025), 1);
        setmonend(REGAINER + 1);
        lastmonster = REGAINER;
        highestland = 8;
        for (int l = 1; l <= 8; l++) {
            land[l].owner = NAT;
            land[l].fortowner = 0;
        }
        kingdom[NAT].controller = 1;
        kingdom[NAT].gold = 100;
        batmapencflags = 0;
        // Squad keys and unit numbers repeat from test to test, so cached squads must not carry
        // over.
        clearsquadcache();
        setgamernd(5);
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        batmapencflags = 0;
    }
    // Rebuilds the unit from scratch and clears its group links, so a test may use the same number
    // again for another row.
    static int unitat(int unr, int mnr, int lnr = 1, int owner = NAT)
    {
        fxcommon::baseunit(unr, mnr, 10, lnr, owner);
        fxcommon::unlinkunit(unit[unr]);
        return unr;
    }
    // A commander in slot cnr on unit unr with squad keys 100 + slot.
    static int comat(int cnr, int unr, int mnr = FOOT, int lnr = 1)
    {
        unitat(unr, mnr, lnr);
        comrec &c = fxcommon::basecom(cnr, unr);
        for (int s = 0; s < COMSQUADS; s++) {
            // The key joins nation, commander slot and squad, so no two squads of the fixture's
            // commanders share one: squad 3 of commander 2 gets NAT * SQUADKEYSPAN + 203.
            c.squad[s] = NAT * SQUADKEYSPAN + 100 * cnr + s;
            c.batorder[s] = 0;
            c.squadflag[s] = 0;
        }
        c.hostorder = 0;
        return cnr;
    }
    // A knight on his horse: the group as the creators leave it.
    static void knight(int k, int h, int lnr = 1, int owner = NAT)
    {
        unitat(k, KNIGHT, lnr, owner);
        unitat(h, HORSE, lnr, owner);
        fxcommon::mkgroup(k, {h});
    }
    // Turn messages of the nation holding the text.
    static int msgswith(const char *needle)
    {
        int n = 0;
        // highmsg is the last used index, not a count, hence the inclusive bound. Free slots are
        // skipped because only live messages should be counted.
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && msg[m].player == NAT && std::strstr(msg[m].text, needle))
                n++;
        return n;
    }
    // Returns the unit number like unitat, so that the calls can be nested.
    static int insquad(int unr, int key)
    {
        unit[unr].squad = key;
        return unr;
    }
};

// ---- squads ----

TEST_F(Mounts, ASquadKeepsItsLargerKind)
{
    struct row {
        const char *name;
        int ordinary, fixed;
        bool ordinarystay, fixedstay;
    };
    // Ordinary men stay only when they outnumber the fixed-morale ones: 3 against 2 keeps them,
    // while a tie of 2 against 2 goes to the statues.
    const row rows[] = {
        {"three soldiers and two statues lose the statues", 3, 2, true, false},
        {"two and two lose the soldiers", 2, 2, false, true},
        {"one soldier and three statues lose the soldier", 1, 3, false, true},
        {"one kind only keeps it", 3, 0, true, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        clearsquadcache();
        const int c = comat(0, 0);
        const int key = com[c].squad[0];
        int u = 10;
        for (int i = 0; i < r.ordinary; i++)
            insquad(unitat(u++, FOOT), key);
        for (int i = 0; i < r.fixed; i++)
            insquad(unitat(u++, STATUE), key);
        enforcesquadcomp(c);
        for (int v = 10; v < u; v++) {
            const bool fixed = unit[v].mnr == STATUE;
            EXPECT_EQ(unit[v].squad == key, fixed ? r.fixedstay : r.ordinarystay) << v;
        }
        EXPECT_EQ(squadsize(key), (r.ordinarystay ? r.ordinary : 0) + (r.fixedstay ? r.fixed : 0));
    }
}


TEST_F(Mounts, OnlyTheFirstGuardSquadGuardsAndKeepsFive)
{
    const int c = comat(0, 0);
    const int guard = com[c].squad[1], second = com[c].squad[3];
    // Battle order 4 is the guard order. Both squads ask for it, and only the one in the lower
    // squad slot may keep it.
    com[c].batorder[1] = 4;
    com[c].batorder[3] = 4;
    // Listed from the top down so that the cut shows it goes by unit number.
    for (int u = 30; u >= 22; u--)
        insquad(unitat(u, FOOT), guard);
    insquad(unitat(40, FOOT), second);
    enforcesquadcomp(c);
    EXPECT_EQ(com[c].batorder[1], 4);
    EXPECT_EQ(com[c].batorder[3], 0);
    // Nine men were listed and five may stay, so four leave, and these are the lowest unit
    // numbers, 22 to 25.
    EXPECT_EQ(squadsize(guard), 5);
    for (int u = 22; u <= 25; u++)
        EXPECT_EQ(unit[u].squad, -1) << u;
    for (int u = 26; u <= 30; u++)
        EXPECT_EQ(unit[u].squad, guard) << u;
    // The second squad loses its order but not its men.
    EXPECT_EQ(unit[40].squad, second);
}

TEST_F(Mounts, UndisciplinedSquadsKeepTheLooseFormation)
{
    const int c = comat(0, 0);
    com[c].squadflag[0] = 2;
    insquad(unitat(10, FOOT), com[c].squad[0]);
    com[c].squadflag[2] = 3;
    fixsquadformations(c);
    // A commander who may not lead formations keeps only 0 and 3.
    EXPECT_EQ(com[c].squadflag[0], 0);
    EXPECT_EQ(com[c].squadflag[2], 3);
}

// ---- mount groups ----

TEST_F(Mounts, ALeaderWhoseMountDiedEndsMountless)
{
    knight(10, 11);
    // Cleaning the leader takes the whole group apart: both masters go to -1, and the rider trades
    // RIDER for MOUNTLESS, the flag he also carries when claimhorses finds him a new horse.
    unit[11].hp = 0;
    clmounted(10);
    EXPECT_EQ(unit[10].master, -1);
    EXPECT_TRUE(unit[10].flags2 & MOUNTLESS);
    EXPECT_FALSE(unit[10].flags2 & RIDER);
    EXPECT_EQ(unit[11].master, -1);
}

TEST_F(Mounts, AMountOfAnotherOwnerIsCutLoose)
{
    knight(10, 11);
    unit[11].owner = NAT + 1;
    // Here the clean-up is called on the mount, not on the leader. The mount leaves the map with
    // province -1, and the leader's slot becomes -2, which keeps it distinct from the -1 of a unit
    // that never had a mount.
    clmounted(11);
    EXPECT_EQ(unit[11].master, -1);
    EXPECT_EQ(unit[11].lnr, -1);
    EXPECT_EQ(unit[10].mount[0], -2);
}

TEST_F(Mounts, ASoundGroupIsLeftAlone)
{
    knight(10, 11);
    // The clean-up may be called on either end of a sound group, in any order, and must change
    // nothing.
    clmounted(10);
    clmounted(11);
    EXPECT_EQ(unit[10].master, -2);
    EXPECT_EQ(unit[11].master, 10);
    EXPECT_EQ(unit[10].mount[0], 11);
    EXPECT_TRUE(unit[10].flags2 & RIDER);
    EXPECT_TRUE(unit[11].flags2 & MOUNT);
}

TEST_F(Mounts, OutdoorScenesKeepGroupsTogether)
{
    knight(10, 11);
    batmapencflags = 0;
    encmount_split(1);
    EXPECT_EQ(unit[11].lnr, 1);
    EXPECT_EQ(unit[11].master, 10);
}

TEST_F(Mounts, IndoorScenesParkTheMountsAndReturnThem)
{
    knight(10, 11);
    knight(12, 13);
    // The value 8 makes the scene an indoor one; with 0, as in the test above, encmount_split
    // leaves the groups alone.
    batmapencflags = 8;
    encmount_split(1);
    for (int m : {11, 13}) {
        EXPECT_EQ(unit[m].lnr, PLACE_PARKEDMOUNT) << m;
        // Parking cuts the link as well as moving the mount, so encmount_rejoin has to restore the
        // master, the rider's flags and the place.
        EXPECT_EQ(unit[m].master, -1) << m;
    }
    // The second rider does not survive the scene.
    unit[12].hp = 0;
    encmount_rejoin(1);
    EXPECT_EQ(unit[11].lnr, 1);
    EXPECT_EQ(unit[11].master, 10);
    EXPECT_EQ(unit[10].master, -2);
    EXPECT_TRUE(unit[10].flags2 & RIDER);
    EXPECT_FALSE(unit[10].flags2 & MOUNTLESS);
    EXPECT_TRUE(unit[11].flags2 & MOUNT);
    EXPECT_EQ(mountgroupmbr(10, 1), 11);
    // The mount of a rider who fell indoors is not handed back: it leaves the map and dies.
    EXPECT_EQ(unit[13].lnr, -1);
    EXPECT_LE(unit[13].hp, 0);
    // A second rejoin has nothing left to return.
    encmount_rejoin(1);
    EXPECT_EQ(unit[11].master, 10);
}

TEST_F(Mounts, RegainingMountsGivesAtLeastOne)
{
    struct row {
        int type, want;
    };
    // LANCER has no number of mounts set and KNIGHT has one, yet both get one horse, so a missing
    // number is raised to one.
    for (row r : {row{LANCER, 1}, row{KNIGHT, 1}}) {
        // Removes the horse of the row before, which would still name unit 10 as its master and be
        // counted again.
        clearworld(1);
        unitat(10, r.type);
        unit[10].flags2 |= MOUNTLESS;
        regainmount(10);
        // Counts from the mounts' side, through master and flag, so a horse entered only in the
        // rider's list would not pass.
        int mounts = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].mnr == HORSE && unit[u].hp > 0 && unit[u].master == 10 && (unit[u].flags2 & MOUNT))
                mounts++;
        EXPECT_EQ(mounts, r.want) << r.type;
        EXPECT_EQ(unit[10].master, -2);
        EXPECT_TRUE(unit[10].flags2 & RIDER);
        EXPECT_FALSE(unit[10].flags2 & MOUNTLESS);
        EXPECT_GE(unit[10].mount[0], 0);
    }
    // Nothing for a type that rides nothing or a unit of no nation.
    unitat(20, FOOT);
    regainmount(20);
    EXPECT_EQ(unit[20].master, -1);
    unitat(21, KNIGHT, 1, -1);
    regainmount(21);
    EXPECT_EQ(unit[21].master, -1);
}

TEST_F(Mounts, FleeingTakesTheWholeGroup)
{
    knight(10, 11);
    unit[10].squad = unit[11].squad = 777;
    // Naming the mount moves the leader too, so a caller can pass any member of the group.
    fleeunitandmount(11, 4);
    EXPECT_EQ(unit[10].lnr, 4);
    EXPECT_EQ(unit[11].lnr, 4);
    // The value -999 moves nobody but takes the whole group out of its squad.
    fleeunitandmount(10, -999);
    EXPECT_EQ(unit[10].squad, -1);
    EXPECT_EQ(unit[11].squad, -1);
    EXPECT_EQ(unit[10].lnr, 4);
    // With 1990 the group stays in province 4 as well.
    fleeunitandmount(10, 1990);
    EXPECT_EQ(unit[10].lnr, 4);
}

// ---- the horse steps of the month ----

TEST_F(Mounts, AMemberAwayFromItsLeaderIsBroughtToHim)
{
    knight(10, 11, 2);
    unit[11].lnr = 6;
    cleanupmounts();
    // The leader's province decides: the horse comes from 6 to 2, and he does not go to it.
    EXPECT_EQ(unit[10].lnr, 2);
    EXPECT_EQ(unit[11].lnr, 2);
    EXPECT_EQ(unit[11].master, 10);
    EXPECT_EQ(unit[10].master, -2);
}

TEST_F(Mounts, AtRaisedDebugLevelsBrokenLinksAreFatal)
{
    // The threadsafe style runs the test again from the start in the child process, so the world
    // is built there anew before the exit.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    knight(10, 11, 2);
    unit[11].lnr = 6;
    debuglevel = 2;
    // EXPECT_EXIT matches its text against the standard error of the child, so the log must not go
    // to a file.
    logtofile = 0;
    EXPECT_EXIT(cleanupmounts(), testing::ExitedWithCode(1), "not in same prov as master");
    debuglevel = 0;
}

TEST_F(Mounts, ALoneUnitLosesItsRiderFlags)
{
    unitat(10, HORSE);
    unit[10].flags2 |= MOUNT;
    cleanupmounts();
    // A MOUNT flag without a master means nothing, so the clean-up drops it instead of looking for
    // a rider.
    EXPECT_FALSE(unit[10].flags2 & MOUNT);
    EXPECT_EQ(unit[10].mount[0], -1);
}

TEST_F(Mounts, ARiderClaimsAFreeMountAndIsToldSo)
{
    const int c = comat(0, 10, KNIGHT, 3);
    unit[10].flags2 |= MOUNTLESS;
    // The horse can be claimed because it shares the rider's province and owner; the next test
    // breaks one of these conditions for each horse.
    unitat(11, HORSE, 3);
    unit[11].flags2 |= RIDERLESS;
    claimhorses();
    EXPECT_EQ(unit[11].master, 10);
    EXPECT_EQ(unit[10].master, -2);
    EXPECT_TRUE(unit[10].flags2 & RIDER);
    EXPECT_FALSE(unit[10].flags2 & MOUNTLESS);
    EXPECT_TRUE(unit[11].flags2 & MOUNT);
    EXPECT_FALSE(unit[11].flags2 & RIDERLESS);
    EXPECT_EQ(msgswith("claimed another Horse as his own and now has a mount again."), 1);
    (void)c;
}

TEST_F(Mounts, ARiderWithNothingToClaimStaysWithout)
{
    // SetUp leaves the forts without an owner, so province 3 recruits no knights and he cannot buy
    // a horse there either.
    comat(0, 10, KNIGHT, 3);
    unit[10].flags2 |= MOUNTLESS;
    // A horse of another nation, and one in another province, are not his.
    unitat(11, HORSE, 3, NAT + 1);
    unitat(12, HORSE, 4);
    claimhorses();
    EXPECT_EQ(unit[10].master, -1);
    EXPECT_TRUE(unit[10].flags2 & MOUNTLESS);
    EXPECT_EQ(msgswith("claimed"), 0);
}

TEST_F(Mounts, ARiderThatRegainsByItselfGetsANewMountSilently)
{
    comat(0, 10, REGAINER, 3);
    unit[10].flags2 |= MOUNTLESS;
    claimhorses();
    EXPECT_EQ(unit[10].master, -2);
    // No horse stands in the province, so the mount must be a newly made unit. The claim message
    // stays out because nothing was taken over.
    EXPECT_GE(unit[10].mount[0], 0);
    EXPECT_EQ(unit[unit[10].mount[0]].mnr, HORSE);
    EXPECT_EQ(msgswith("claimed"), 0);
}

TEST_F(Mounts, LoneUnitsGoHomeOrDie)
{
    struct row {
        const char *name;
        int owner, lnr, home, fortowner;
        bool dies;
        int place;
    };
    // The values are owner, place, home, owner of the forts, whether the unit dies, and where it
    // stands if it lives. The first row dies although the fort at its home has the same owner 0,
    // which shows that being independent is enough.
    const row rows[] = {
        {"independents always die", 0, 2, 2, 0, true, 2},
        {"walking home already is left alone", NAT, PLACE_WALKHOME, 2, NAT, false, PLACE_WALKHOME},
        {"waiting at home is left alone", NAT, PLACE_ATHOME, 2, NAT, false, PLACE_ATHOME},
        {"no home", NAT, 2, 0, NAT, true, 2},
        {"a home held by another", NAT, 2, 3, NAT + 1, true, 2},
        {"a home where nothing of the kind is recruited", NAT, 2, 3, NAT, true, 2},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        unitat(10, HORSE, r.lnr, r.owner);
        unit[10].flags2 |= RIDERLESS;
        unit[10].homelnr = static_cast<int16_t>(r.home);
        // Rows use either province 2 or 3 as home, so both forts get the row's owner.
        land[3].fortowner = static_cast<int16_t>(r.fortowner);
        land[2].fortowner = static_cast<int16_t>(r.fortowner);
        startlonehorses();
        EXPECT_EQ(unit[10].hp <= 0, r.dies);
        // The place matters only for survivors; dying rows are judged by hit points alone.
        if (!r.dies) {
            EXPECT_EQ(unit[10].lnr, r.place);
        }
    }
}

TEST_F(Mounts, AFixedMoraleLoneUnitDiesAndACommanderStays)
{
    unitat(10, STATUE, 2);
    unit[10].flags2 |= MOUNTLESS;
    comat(0, 11, KNIGHT, 2);
    unit[11].flags2 |= MOUNTLESS;
    // A home of 0 is what kills the lone horse in the test above, so the commander survives here
    // only because he is a commander.
    unit[11].homelnr = 0;
    startlonehorses();
    EXPECT_LE(unit[10].hp, 0);
    EXPECT_GT(unit[11].hp, 0);
    EXPECT_EQ(unit[11].lnr, 2);
}

TEST_F(Mounts, ALoneMountThatRegainsARiderGetsOne)
{
    // Set only in this test, because the others need horses that do not get a rider by themselves.
    addmonattr(HORSE, static_cast<ukey>(1026), 1);
    unitat(10, HORSE, PLACE_WALKHOME);
    unit[10].flags2 |= RIDERLESS;
    regainriders();
    // The horse keeps its number and becomes the member, while the new rider leads. He appears
    // where the horse is, on the way home, not in a province.
    const int rider = unit[10].master;
    ASSERT_GE(rider, 0);
    EXPECT_EQ(unit[rider].mnr, KNIGHT);
    EXPECT_EQ(unit[rider].lnr, PLACE_WALKHOME);
    EXPECT_EQ(unit[rider].master, -2);
    EXPECT_EQ(unit[rider].mount[0], 10);
    EXPECT_TRUE(unit[10].flags2 & MOUNT);
    EXPECT_FALSE(unit[10].flags2 & RIDERLESS);
}

TEST_F(Mounts, ARecruitedKnightReusesAHorseWaitingAtHome)
{
    unitat(10, HORSE, PLACE_ATHOME);
    unit[10].homelnr = 3;
    unit[10].flags2 |= RIDERLESS | ufbit(51);
    // The last argument allows reuse: the horse waiting for home province 3 is brought there from
    // PLACE_ATHOME and put under the new knight.
    const int k = lonehorse(NAT, 3, KNIGHT, 1);
    ASSERT_GE(k, 0);
    EXPECT_EQ(unit[k].mnr, KNIGHT);
    EXPECT_EQ(unit[10].master, k);
    EXPECT_EQ(unit[10].lnr, 3);
    EXPECT_FALSE(unit[10].flags2 & RIDERLESS);
    // Without reuse, or with nothing waiting, a new knight comes with a new
    // horse.
    const int n = lonehorse(NAT, 3, KNIGHT, 0);
    ASSERT_GE(n, 0);
    EXPECT_NE(n, k);
    EXPECT_EQ(unit[n].master, -2);
    // Member 1 of the group is the first mount, as for the pairs made by knight().
    EXPECT_EQ(unit[mountgroupmbr(n, 1)].mnr, HORSE);
}

TEST_F(Mounts, AMountIsBoughtEvenWhenTheGoldFallsShort)
{
    // Knights are raised in the province, so their horses can be bought.
    land[3].fortowner = NAT;
    land[3].fortnr = 1;
    land[3].popnr = 0;
    // popnr 0 selects row 0 of the recruit lists, and -1 ends the list after the knight.
    popreclist[0][0] = KNIGHT;
    popreclist[0][1] = -1;
    kingdom[NAT].capital = 1;
    monster[HORSE].gcost = 30;
    // The horse costs 30 and only 10 gold is there. The purchase still goes through and leaves the
    // treasury in debt, so the price must not be treated as a condition.
    kingdom[NAT].gold = 10;
    comat(0, 10, KNIGHT, 3);
    unit[10].flags2 |= MOUNTLESS;
    claimhorses();
    EXPECT_EQ(unit[10].master, -2);
    ASSERT_GE(unit[10].mount[0], 0);
    EXPECT_EQ(unit[unit[10].mount[0]].mnr, HORSE);
    EXPECT_LT(kingdom[NAT].gold, 0);
    // Bought, not claimed from another: no message.
    EXPECT_EQ(msgswith("claimed"), 0);
}

}  // namespace
