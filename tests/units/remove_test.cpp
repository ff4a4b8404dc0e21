// Removal and death: purging and its one-step lowering of the highest
// index, whole groups, commanders freed or kept, gods taken off the map,
// separation of riders and mounts with their falls, and re-mounting.
#include "tests/battle/units/unitfix.h"

#include "units/unitfx.h"
#include "world/units/unitattr.h"

using namespace unitfix;

namespace {

class Remove : public UnitLife {};

TEST_F(Remove, PurgeLowersTheHighestIndexByExactlyOne)
{
    // A fresh fixture hands out unit numbers from 0, so these are units 0 to 3 and the literals
    // below refer to them.
    for (int i = 0; i < 4; i++)
        newunit(mon_soldier, 1, 2, 0);
    purge(2);
    EXPECT_EQ(highestunit, 3);
    // Unit 2 is already free, yet the highest index falls only from 3 to 2. So highestunit is an
    // upper bound for loops, and the record at that index may be empty.
    purge(3);
    EXPECT_EQ(highestunit, 2) << "the free record below is not skipped";
    EXPECT_EQ(unit[3].mnr, 0);
    EXPECT_EQ(unit[3].squad, -1);
    purge(-1);  // ignored
}

TEST_F(Remove, PurgeFreesTheCommanderRecord)
{
    const int c = newcom(mon_mage, 1, 2);
    // The unit number has to be read before the purge, which sets com[c].unr to -1.
    const int u = com[c].unr;
    purge(u);
    EXPECT_EQ(com[c].unr, -1);
    EXPECT_EQ(highestcom, -1);
    EXPECT_EQ(unit[u].cnr, -1);
}

TEST_F(Remove, RemovegroupOnAMemberTakesTheLeaderToo)
{
    const int k = newunitd(mon_knight, 1, 2);
    // The old highest index is saved because removal lowers highestunit, and the loop must still
    // visit the slots that were in use.
    const int last = highestunit;
    // The knight takes four slots: the leader in 0 and its members in 1 to 3. Unit 2 below is
    // therefore a member and not the leader.
    ASSERT_EQ(last, 3);
    removegroup(2);
    for (int u = 0; u <= last; u++)
        EXPECT_EQ(unit[u].mnr, 0) << u;
    EXPECT_EQ(highestunit, -1);
    (void)k;
}

TEST_F(Remove, KillgroupKillsEveryLivingMember)
{
    const int k = newunitd(mon_knight, 1, 2);
    // Made right after the group, this unit serves as the loop bound for the group's slots and as
    // the bystander that must survive.
    const int other = newunit(mon_soldier, 1, 2, 0);
    killgroup(k);
    for (int u = 0; u < other; u++)
        EXPECT_LE(unit[u].hp, 0) << u;
    EXPECT_GT(unit[other].hp, 0);
}

TEST_F(Remove, FreeDeadCommandersKeepsHeroesAndEnchantmentCasters)
{
    const int plain = newcom(mon_mage, 1, 2);
    const int hero = newcom(mon_mage, 1, 2);
    const int caster = newcom(mon_mage, 1, 2);
    const int living = newcom(mon_mage, 1, 2);
    // Hero, caster and plain commander all die below, so the ability and the enchantment are the
    // only reasons for two of them to be kept.
    com[hero].heroability = 5;
    worldench(30);
    // The enchantment stores the caster's unit number, not the commander number.
    ench[0].caster = com[caster].unr;
    for (int c : {plain, hero, caster})
        unit[com[c].unr].hp = 0;
    // Freeing the commander cuts the link from both sides, so the unit number is saved while it
    // can still be read.
    const int plainunit = com[plain].unr;
    freedeadcommanders();
    EXPECT_EQ(com[plain].unr, -1);
    EXPECT_EQ(unit[plainunit].cnr, -1);
    EXPECT_EQ(unit[plainunit].lnr, -1);
    EXPECT_GE(com[hero].unr, 0);
    EXPECT_GE(com[caster].unr, 0);
    EXPECT_GE(com[living].unr, 0);
    // The freed commander lies below the last living one, so the highest commander index does not
    // move.
    EXPECT_EQ(highestcom, living);
}

TEST_F(Remove, GodTakenOffTheMapWaitsWithItemsDropped)
{
    attritem(70, it_onehand, {});
    const int c = newcom(mon_mage, 2, 5);
    const int u = com[c].unr;
    unit[u].flags2 |= ufbit(10);
    com[c].itemslot[0] = 70;
    com[c].gems[3] = 4;
    com[c].squad[0] = 38001;
    // Starting from 7 shows that the death count is raised by one to 8 and not simply set.
    com[c].deaths = 7;
    vanishgroup(u);
    EXPECT_EQ(unit[u].lnr, -7);
    EXPECT_EQ(unit[u].hp, 0);
    EXPECT_EQ(com[c].deaths, 8);
    EXPECT_EQ(com[c].itemslot[0], 0);
    EXPECT_EQ(com[c].gems[3], 0);
    EXPECT_EQ(com[c].squad[0], -1);
    // lostitemhi is the highest index in use, so 0 means exactly one item and -1 an empty list.
    EXPECT_EQ(lostitemhi, 0) << "dropped as battle loot";
    EXPECT_EQ(lostitem[0], 70);
}

TEST_F(Remove, ItemsAndGemsGoToTheOwnLaboratory)
{
    attritem(70, it_onehand, {});
    // The laboratory must stand in the commander's province and the fort must belong to its own
    // nation, 2.
    land[5].lab = 1;
    land[5].fortowner = 2;
    kingdom[2].gems[3] = 10;
    const int c = newcom(mon_mage, 2, 5);
    com[c].itemslot[0] = 70;
    com[c].gems[3] = 4;
    // This global switch sends the items to the laboratory. It is set only around the call, so
    // that later removals are not redirected.
    itemstolab = 1;
    loseallitems(c);
    itemstolab = 0;
    // The 4 gems carried are added to the 10 in the treasury. The empty loot list below shows that
    // the item was moved and not copied.
    EXPECT_EQ(kingdom[2].gems[3], 14);
    EXPECT_EQ(kingdom[2].labitem[0], 70);
    EXPECT_EQ(lostitemhi, -1);
}

TEST_F(Remove, LoseAllItemsOfAFreeRecordStops)
{
    EXPECT_EXIT(loseallitems(3), ::testing::ExitedWithCode(1), "loseallitems: bad unr");
}

TEST_F(Remove, KilledUnitIsDeadAndSlayStopsAtOnce)
{
    const int u = newunit(mon_soldier, 1, 2, 0);
    // Far more hit points than a soldier normally has, so the blow must follow the unit's own hp.
    unit[u].hp = 3000;
    killunit(u);
    EXPECT_LE(unit[u].hp, 0) << "the overkill stays below 0";
    const int v = newunit(mon_soldier, 1, 2, 0);
    unit[v].hp = 1500;
    slayunit(v);
    EXPECT_LE(unit[v].hp, 0);
}

// A violent separation lets riders fall from larger mounts: an open-ended
// die of the size difference.
TEST_F(Remove, ViolentSeparationFallsByTheSizeDifference)
{
    struct row {
        // Against a mount of size 4, a rider of size 2 has a difference of 2 to fall by, while a
        // rider of size 4 has none and keeps all 30 hit points.
        int ridersize;
        bool falls;
    } rows[] = {{2, true}, {4, false}};
    for (const row &r : rows) {
        // Both rows need an empty world, and the framework calls SetUp only once per test.
        SetUp();
        setmonstats(mon_horse, [] { monstats s; s.size = 4; s.hp = 20; return s; }());
        setmonstats(mon_soldier, [&] { monstats s; s.size = r.ridersize; s.hp = 30; return s; }());
        const int rider = newunit(mon_soldier, 1, 2, 0);
        const int horse = newunit(mon_horse, 1, 2, 0);
        mkgroup(rider, {horse});
        // The expected fall is worked out by replaying the draws in the same order: first the
        // mount's courage, then the die of size difference 2. The seed is then set again for the
        // real call; a draw added before the fall in separated would make d wrong.
        setgamernd(17);
        rndn(100);  // the mount's courage
        const int d = drn(2);
        setgamernd(17);
        EXPECT_EQ(separated(rider, 1), 1);
        EXPECT_EQ(unit[rider].hp, r.falls ? 30 - d : 30) << r.ridersize;
        EXPECT_EQ(unit[rider].master, -1);
        EXPECT_EQ(unit[horse].master, -1);
        // Bits 49 and 50 mark the lost rider and the lost mount, and remount later pairs units by
        // them.
        EXPECT_TRUE(unit[rider].flags2 & ufbit(49));
        EXPECT_TRUE(unit[horse].flags2 & ufbit(50));
        // The horse remembers the type of its former rider, not the unit number.
        EXPECT_EQ(getunitfx(horse, lk::separatedfrom), mon_soldier);
        EXPECT_EQ(separated(rider, 1), 0) << "no group left";
    }
}

TEST_F(Remove, RemountPairsLostRidersWithLostMounts)
{
    setmonattr(mon_soldier, ukey::mountmnr, mon_horse);
    const int rider = newunit(mon_soldier, 1, 2, 0);
    // Same type and province, but owned by nation 3 and with a lower index than the right horse. A
    // search that ignored the owner would take this one first.
    const int wronghorse = newunit(mon_horse, 3, 2, 0);
    const int horse = newunit(mon_horse, 1, 2, 0);
    unit[rider].flags2 |= ufbit(49);
    unit[wronghorse].flags2 |= ufbit(50);
    unit[horse].flags2 |= ufbit(50);
    remount(2);
    EXPECT_EQ(unit[horse].master, rider);
    EXPECT_EQ(unit[rider].master, -2);
    EXPECT_EQ(unit[wronghorse].master, -1);
    // The mask shows two things at once: bit 47 for a mounted rider is set, and bit 49 for a lost
    // one is gone. The next line does the same for the mount with 48 and 50.
    EXPECT_EQ(unit[rider].flags2 & (ufbit(47) | ufbit(49)), ufbit(47));
    EXPECT_EQ(unit[horse].flags2 & (ufbit(48) | ufbit(50)), ufbit(48));
    EXPECT_EQ(unit[rider].mount[0], horse);
}

}  // namespace
