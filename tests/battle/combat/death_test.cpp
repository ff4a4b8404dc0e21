// Death in battle: shapes taken instead of dying, revival, death bursts,
// reforming, the bookkeeping of the dead, and the rule that the dying read
// what they carried while every other rule sees a dead unit as nothing.
#include "tests/battle/combat/combatfix.h"

#include "world/battle/combatkeys.h"
#include "units/batitems.h"
#include "world/tables/item.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"

using namespace combatfix;

namespace {

// The shift needs a 64-bit one: the flags tested here go up to 53 and beyond the width of an int,
// where shifting a plain 1 would be undefined.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr uint64_t BLUNT = bit(39);

class Death : public Combat {
protected:
    // A commander on unit unr wearing the items in its first slots.
    int mkcom(int cnr, int unr, std::initializer_list<int> items)
    {
        basecom(cnr, unr);
        // Items go in from slot 17 upwards in list order, so {41, 41, 41} fills slots 17, 18 and
        // 19. The list length is not checked against the slot array, so callers keep it short.
        int s = 17;
        for (int inr : items) com[cnr].itemslot[s++] = static_cast<int16_t>(inr);
        return cnr;
    }
};

TEST_F(Death, TheDeadLeaveTheirSquareWithACorpse)
{
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    const int mate = mk(2, mon_man, RIGHT, 5, 4);
    // Both men must share one squad number, since the morale check below looks at what the death
    // does to a squad mate.
    unit[u].squad = unit[mate].squad = 8 * 19000 + 3;
    // The return value is the whole blow of 25, not the 20 hit points the man had, and hp goes to
    // 20 - 25 = -5.
    EXPECT_EQ(damage(-1, u, 25, BLUNT, 0, 2), 25);
    EXPECT_EQ(unit[u].hp, -5) << "the overkill stays";
    // The marker differs from -1 on purpose: an empty slot ends a square's unit list, so -1 here
    // would cut off the units standing in later slots.
    EXPECT_EQ(battlefield.unit[4][4][0], -2) << "a dead marker keeps the slot";
    EXPECT_EQ(unit[u].batx, -1);
    EXPECT_EQ(unit[u].squad, -1);
    EXPECT_EQ(battlefield.corpse[4][4][0], 3750);
    EXPECT_EQ(battlefield.corpse[4][4][1], 0) << "size 2 fills one corpse";
    EXPECT_EQ(unit[mate].moraleproblems, 100);
    EXPECT_EQ(rightdead, 1);
    EXPECT_EQ(leftdead, 0);
}

TEST_F(Death, ABigBodyFillsSeveralCorpses)
{
    mk(1, mon_giant, LEFT, 4, 4);
    // Place 0 is taken beforehand, so the giant's two corpses have to go to places 1 and 2 and
    // leave the 200 alone.
    battlefield.corpse[4][4][0] = 200;
    damage(-1, 1, 5000, BLUNT, 0, 2);
    EXPECT_EQ(battlefield.corpse[4][4][0], 200) << "free places are filled first";
    EXPECT_EQ(battlefield.corpse[4][4][1], 3750);
    EXPECT_EQ(battlefield.corpse[4][4][2], 3750);
    EXPECT_EQ(leftdead, 1);
    // With no free place left, the oldest bodies give way.
    battlefield.corpse[4][5][0] = 200;
    // All three places are now full. The giant needs two, so the first two (200 and 300) are
    // overwritten and the 400 survives.
    battlefield.corpse[4][5][1] = 300;
    battlefield.corpse[4][5][2] = 400;
    mk(2, mon_giant, LEFT, 4, 5);
    damage(-1, 2, 5000, BLUNT, 0, 2);
    EXPECT_EQ(battlefield.corpse[4][5][0], 3750);
    EXPECT_EQ(battlefield.corpse[4][5][1], 3750);
    EXPECT_EQ(battlefield.corpse[4][5][2], 400);
}

TEST_F(Death, BloodSlavesAndTemporaryShapesAreNotCountedDead)
{
    mk(1, mon_slave, RIGHT, 2, 2);
    damage(-1, 1, 50, BLUNT, 0, 2);
    mk(2, mon_man, RIGHT, 2, 3);
    // Any mark in tmpshape will do for the test; the man is otherwise the same as unit 3 below,
    // who is counted.
    unit[2].tmpshape = 1;
    damage(-1, 2, 50, BLUNT, 0, 2);
    EXPECT_LE(unit[1].hp, 0);
    EXPECT_LE(unit[2].hp, 0);
    EXPECT_EQ(rightdead, 0);
    // The control case: an ordinary man killed by the same blow does raise the count, which shows
    // that the zero above comes from the exemptions.
    mk(3, mon_man, RIGHT, 2, 4);
    damage(-1, 3, 50, BLUNT, 0, 2);
    EXPECT_EQ(rightdead, 1);
}

TEST_F(Death, SecondShapeInsteadOfDeath)
{
    setmonattr(mon_man, bk::secondshape, mon_other);
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    EXPECT_EQ(damage(-1, u, 25, BLUNT, 0, 2), 25);
    EXPECT_EQ(unit[u].mnr, mon_other);
    // The killing blow's wounds may have lowered the new body's maximum.
    EXPECT_EQ(unit[u].hp, getmaxhp(u) - 5) << "the new body's maximum less the overkill of 5";
    // The line above holds for any maximum, so this bound pins the size: 25 plus the overkill of 5
    // allows a maximum of 30 at most, wounds or not.
    EXPECT_LE(unit[u].hp, 25);
    EXPECT_EQ(rightdead, 0);
    EXPECT_EQ(unit[u].batx, 4);
}

// A slaying blow (9000 and up) leaves no room for shapes, revival,
// reforming or places of return.
TEST_F(Death, SlayingBlowSkipsEveryLastChance)
{
    // Second shape, reforming, the death cloud and soul scars each act on a smaller blow in other
    // tests of this class. Arming them together means that one check forgetting the 9000 limit is
    // enough to fail here.
    setmonattr(mon_man, bk::secondshape, mon_other);
    setmonattr(mon_man, bk::reform, 100);
    setmonattr(mon_man, bk::deathdisease, 3);
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    setunitfx(u, bk::soulscars, 3);
    unit[u].flags |= bit(53);
    EXPECT_EQ(damage(-1, u, 9000, BLUNT, 0, 2), 9000);
    EXPECT_EQ(unit[u].mnr, mon_man);
    EXPECT_LE(unit[u].hp, 0);
    // The scars must still be 3: a slaying blow may not even spend one.
    EXPECT_EQ(getunitfx(u, bk::soulscars), 3);
    EXPECT_EQ(unit[u].lnr, LAND) << "no place of return";
    EXPECT_FALSE(logged("explodes"));
    EXPECT_EQ(rightdead, 1);
}

TEST_F(Death, ASlainGodStillWaitsOffTheMap)
{
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    unit[u].flags2 |= bit(uf2_god);
    mkcom(0, u, {});
    // 9999 is above the slaying limit, so the ordinary last chances are out and the move to -7
    // must come from the god flag alone.
    damage(-1, u, 9999, BLUNT, 0, 2);
    EXPECT_EQ(unit[u].lnr, -7);
    EXPECT_EQ(com[0].deaths, 1);
    EXPECT_EQ(com[0].squad[0], -1);
}

TEST_F(Death, SoulScarBringsTheUnitBackWhole)
{
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    setunitfx(u, bk::soulscars, 2);
    unit[u].fatigue = 60;
    // 30 on 20 hit points would leave -10. One of the two scars is spent instead, and the unit
    // stands up with full hit points and no fatigue.
    damage(-1, u, 30, BLUNT, 0, 2);
    EXPECT_EQ(unit[u].hp, getmaxhp(u));
    // Only an upper bound is given because the blow may leave a wound that lowers the maximum
    // below the man's 20.
    EXPECT_LE(unit[u].hp, 20);
    EXPECT_EQ(unit[u].fatigue, 0);
    EXPECT_EQ(getunitfx(u, bk::soulscars), 1);
    EXPECT_EQ(rightdead, 0);
    EXPECT_TRUE(logged("died and lives again (1 soul scar extinguished)"));
}

TEST_F(Death, ExtraLifeItemIsSpentOnRevival)
{
    attritem(40, 8, {{bk::extralife, 1}});
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    mkcom(0, u, {40});
    damage(-1, u, 30, BLUNT, 0, 2);
    EXPECT_EQ(unit[u].hp, getmaxhp(u));
    EXPECT_LE(unit[u].hp, 20);
    // The item went into slot 17, the first one mkcom fills, and the revival empties it.
    EXPECT_EQ(com[0].itemslot[17], 0);
    // The death is counted even though the commander lives on.
    EXPECT_EQ(com[0].deaths, 1);
    EXPECT_TRUE(logged("died and lives again"));
}

TEST_F(Death, TwoExplodingItemsAtMost)
{
    attritem(41, 8, {{bk::explodeitem, 2}});
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    mkcom(0, u, {41, 41, 41});
    damage(-1, u, 30, BLUNT, 0, 2);
    const std::string log = logtext();
    size_t n = 0;
    // The search restarts one character past the last match, so each explosion line is counted
    // once and the loop ends when none is left.
    for (size_t p = log.find("explodes in a ball of fire"); p != std::string::npos;
         p = log.find("explodes in a ball of fire", p + 1))
        n++;
    EXPECT_EQ(n, 2u);
    // Two went off; the third fell as loot with everything else he wore.
    int kept = 0;
    // lostitemhi is the highest index in use, so the loop includes it. Three items worn less two
    // exploded leaves one.
    for (int i = 0; i <= lostitemhi; i++) kept += lostitem[i] == 41;
    EXPECT_EQ(kept, 1);
}

// The dying unit's own attributes decide its last moments, though the
// attribute queries answer nothing for the dead everywhere else.
TEST_F(Death, TheDyingReadWhatTheyCarried)
{
    setmonattr(mon_man, bk::deathdisease, 3);
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    damage(-1, u, 30, BLUNT, 0, 2);
    EXPECT_TRUE(logged("Man explodes in a putrid cloud"));
    EXPECT_EQ(unitattr(u, bk::deathdisease, 1), 0) << "a dead unit answers the neutral value";
    // A dead unit's maximum reads 0, so the comparisons with getmaxhp in the revival tests mean
    // something only together with a check on a living unit's hit points.
    EXPECT_EQ(getmaxhp(u), 0);
    EXPECT_EQ(dyingunit, -1);
}

TEST_F(Death, DeathFireOfOneOnASizeTwoBodyStrikesOneSquare)
{
    setmonattr(mon_man, bk::deathfire, 1);
    mk(1, mon_man, RIGHT, 7, 3);
    damage(-1, 1, 30, BLUNT, 0, 2);
    // hms is the highest strike index in use: 0 means exactly one strike is waiting, -1 means
    // none.
    EXPECT_EQ(hms, 0);
    EXPECT_EQ(ms.weapon[0], 762);
    EXPECT_EQ(ms.tox[0], 7);
    EXPECT_EQ(ms.toy[0], 3);
}

// Bursts that release a weapon land it on the dying unit's own square;
// the square count grows with the body's size.
TEST_F(Death, WeaponBurstsLandOnTheDyingSquare)
{
    struct row {
        ukey power;
        int weapon;
        const char *line;
    };
    const row rows[] = {
        {bk::deathfire, 762, "explodes in a ball of fire"},
        {bk::deathshock, 804, "explodes in a burst of lightning"},
        {bk::deathslime, 805, "explodes in a burst of slime"},
        {bk::deathgrab, 806, "explodes in an earth magic discharge"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.weapon);
        // The rows share one fixture. Strikes left from the row before would push hms past 0, and
        // its old log lines could satisfy a later check.
        clearms();
        batlog_reset();
        // Man is built anew for each row so that he carries one burst at a time; with two, more
        // than one strike would be released.
        mkmon(mon_man, "Man", 20);
        setmonattr(mon_man, r.power, 1);
        mk(1, mon_man, RIGHT, 9, 2);
        damage(-1, 1, 30, BLUNT, 0, 2);
        EXPECT_TRUE(logged(r.line));
        // This has to be an assertion, since the lines below read entry 0, which holds nothing of
        // this row when hms is -1.
        ASSERT_EQ(hms, 0);
        EXPECT_EQ(ms.weapon[0], r.weapon);
        EXPECT_EQ(ms.tox[0], 9);
        EXPECT_EQ(ms.toy[0], 2);
    }
}

TEST_F(Death, NoBurstFromInsideAnotherUnit)
{
    setmonattr(mon_man, bk::deathfire, 3);
    const int h = mk(1, mon_giant, LEFT, 5, 5);
    const int v = mk(2, mon_man, RIGHT);
    // For a unit inside another, batx is -2 and baty holds the number of the unit around it, not a
    // row on the field.
    unit[v].batx = -2;
    unit[v].baty = h;
    damage(-1, v, 30, BLUNT, 0, 2);
    EXPECT_LE(unit[v].hp, 0);
    EXPECT_EQ(hms, -1);
    EXPECT_FALSE(logged("explodes"));
}

TEST_F(Death, BugReformDissolvesIntoASwarm)
{
    // The swarm types must lie within the known monster numbers. The limit is only ever raised, so
    // a larger table stays as it is.
    if (lastmonster < 3100) lastmonster = 3100;
    mkmon(3007, "Swarm", 7, 1);
    mkmon(3012, "Sea swarm", 9, 1);
    setmonattr(mon_man, bk::bugreform, 3);
    struct row {
        bool sea;
        int mnr;
        int hp;
    };
    for (row r : {row{false, 3007, 7}, row{true, 3012, 9}}) {
        SCOPED_TRACE(r.mnr);
        // Terrain bit 2 makes the land a sea, which alone decides between swarm 3007 and swarm
        // 3012.
        landmap[LAND].terrain = r.sea ? uint64_t{1} << 2 : 0;
        const int u = mk(1, mon_man, RIGHT, 8, 5);
        damage(-1, u, 30, BLUNT, 0, 2);
        EXPECT_EQ(unit[u].mnr, r.mnr);
        EXPECT_EQ(unit[u].hp, getmaxhp(u));
        EXPECT_LE(unit[u].hp, r.hp);
        // The effect stores the type the unit had before, here Man, while mnr already names the
        // swarm.
        EXPECT_EQ(getunitfx(u, bk::bugformer), mon_man);
        EXPECT_TRUE(unit[u].affl & afflmask(af_feebleminded));
        EXPECT_GE(unit[u].batx, 0) << "back on the field, nearer its own side";
        EXPECT_LE(unit[u].batx, 9 + 2);
        EXPECT_TRUE(logged("dissolved into a swarm of bugs"));
    }
    EXPECT_EQ(rightdead, 0);
}

TEST_F(Death, ReformingNeedsFreshStrength)
{
    setmonattr(mon_man, bk::reform, 100);
    struct row {
        int fatigue;
        bool back;
    };
    for (row r : {row{99, true}, row{100, false}}) {
        SCOPED_TRACE(r.fatigue);
        const int u = mk(1, mon_man, RIGHT, 4, 4);
        unit[u].fatigue = static_cast<int16_t>(r.fatigue);
        damage(-1, u, 30, BLUNT, 0, 2);
        EXPECT_EQ(unit[u].hp > 0, r.back);
        if (r.back) {
            EXPECT_EQ(unit[u].hp, getmaxhp(u)) << "back at full hit points";
            EXPECT_GE(unit[u].batx, 0) << "somewhere on the field";
            // Coming back costs fatigue: from 99 it rises by at least 7 to 106, past the 100 at
            // which the second row shows reforming fails.
            EXPECT_GE(unit[u].fatigue, 99 + 7);
        }
    }
}

TEST_F(Death, TheShapeListRecordsChangesOnDeath)
{
    mkmon(mon_other, "Other", 40);
    setmonattr(mon_man, bk::shapechange, mon_other);
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    damage(-1, u, 25, BLUNT, 0, 2);
    EXPECT_EQ(unit[u].mnr, mon_other);
    EXPECT_GT(unit[u].hp, 0);
    ASSERT_EQ(hshapechg, 0);
    EXPECT_EQ(shapechg[0].unr, u);
    // The entry keeps the old type, not the new one, which can be read from the unit itself.
    EXPECT_EQ(shapechg[0].mnr, mon_man);
}

TEST_F(Death, MartyrdomKindlesNearbySacredFriends)
{
    setmonattr(mon_man, bk::martyrdom, 1);
    mkmon(mon_other, "Priest", 10, 2, 10, mf_holy);
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    // The reach is bracketed: this friend is two squares off on both axes and is kindled, the next
    // is three off on one axis and is not. The foe stands nearer than either, so only its side can
    // rule it out.
    const int near = mk(2, mon_other, RIGHT, 6, 6);
    const int far = mk(3, mon_other, RIGHT, 7, 4);
    const int foe = mk(4, mon_other, LEFT, 5, 5);
    damage(-1, u, 30, BLUNT, 0, 2);
    EXPECT_TRUE(unit[near].flags2 & bit(uf2_righteouswrath));
    EXPECT_FALSE(unit[far].flags2 & bit(uf2_righteouswrath));
    EXPECT_FALSE(unit[foe].flags2 & bit(uf2_righteouswrath));
}

}  // namespace
