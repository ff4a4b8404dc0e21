// Unit effects and ageing: the three adding modes, full slots and the keys
// that give way, cleared slots, and ageing by rate with old age.
#include "tests/battle/units/unitfix.h"

#include "units/unitfx.h"
#include "world/units/unitattr.h"

using namespace unitfix;

namespace {

// An ordinary non-zero key. Zero will not do, since it marks an empty slot.
constexpr ukey key5 = static_cast<ukey>(5);

class Effects : public UnitLife {};

TEST_F(Effects, AddingModes)
{
    struct row {
        const char *name;
        int64_t value;
        int mode;
        int64_t expected;
    } rows[] = {
        {"keep the larger", 3, fx_keepmax, 7},
        {"keep the larger, larger new", 9, fx_keepmax, 9},
        {"add", 3, fx_add, 10},
        {"add and clamp below zero", -20, fx_addclamp, 0},
        {"add and clamp", -2, fx_addclamp, 5},
    };
    for (const row &r : rows) {
        SetUp();
        const int u = newunit(mon_soldier, 1, 2, 0);
        // The return value is the slot used, so 0 is the first slot and -1 means that nothing was
        // stored.
        ASSERT_EQ(addunitfx(u, key5, 7, fx_add), 0);
        EXPECT_EQ(addunitfx(u, key5, r.value, r.mode), 0) << r.name;
        EXPECT_EQ(getunitfx(u, key5), r.expected) << r.name;
    }
    const int u = newunit(mon_soldier, 1, 2, 0);
    // With no effect of that key present, a negative amount leaves the value at 0 and is not an
    // error.
    EXPECT_EQ(addunitfx(u, key5, -3, fx_addclamp), 0) << "nothing to add";
    EXPECT_EQ(getunitfx(u, key5), 0);
    EXPECT_EQ(addunitfx(-1, key5, 1, 0), -1);
}

TEST_F(Effects, FullSlotsGiveWayOnlyForDisplaceableKeys)
{
    const int u = newunit(mon_soldier, 1, 2, 0);
    // Slot i gets key 300 + i, except slot 4, which gets fire resistance as the single key that
    // may be pushed out.
    for (int i = 0; i < UNITEFFECTS; i++)
        addunitfx(u, i == 4 ? ukey::fireres : static_cast<ukey>(300 + i), 1, fx_keepmax);
    EXPECT_EQ(addunitfx(u, ukey::coldres, 5, fx_keepmax), -1) << "a displaceable key is refused";
    // The new key takes over slot 4, so the fire resistance is lost. Now slot 4 holds a key that
    // does not give way, and the next attempt fails.
    EXPECT_EQ(addunitfx(u, static_cast<ukey>(400), 6, fx_keepmax), 4);
    EXPECT_EQ(getunitfx(u, ukey::fireres), 0);
    EXPECT_EQ(getunitfx(u, static_cast<ukey>(400)), 6);
    EXPECT_EQ(addunitfx(u, static_cast<ukey>(401), 6, fx_keepmax), -1) << "nothing left to displace";
}

TEST_F(Effects, ClearedSlotIsReused)
{
    const int u = newunit(mon_soldier, 1, 2, 0);
    addunitfx(u, key5, 4, fx_keepmax);
    addunitfx(u, static_cast<ukey>(6), 4, fx_keepmax);
    clearunitfx(u, key5);
    EXPECT_EQ(getunitfx(u, key5), 0);
    // Key 6 still sits in slot 1. The new key goes to the first empty slot, the one key5 left, and
    // not behind the last one in use.
    EXPECT_EQ(setunitfx(u, static_cast<ukey>(9), 2), 0);
    EXPECT_EQ(unit[u].effkey[0], 9);
    // The smaller value 1 replaces 2, which fx_keepmax would not allow.
    EXPECT_EQ(setunitfx(u, static_cast<ukey>(9), 1), 0) << "set overwrites";
    EXPECT_EQ(getunitfx(u, static_cast<ukey>(9)), 1);
}

// Clearing a key touches only the slots holding it: on a unit without
// effects nothing changes, while clearing key 0 zeroes the values left in
// the empty slots.
TEST_F(Effects, ClearingTouchesOnlyTheSlotsOfTheKey)
{
    const struct {
        const char *name;
        int key;
        bool anyeffect;
        int64_t leftover;  // slot 3's value afterwards (its key stays 0)
        int64_t kept;      // slot 7's value afterwards
    } rows[] = {
        {"no effects, a real key", 5, false, 9, 0},
        {"no effects, key 0", 0, false, 0, 0},
        {"an effect of another key", 5, true, 9, 4},
        {"an effect of that key", 6, true, 9, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        const int u = newunit(mon_soldier, 1, 2, 0);
        unit[u].effval[3] = 9;  // a value left behind in an empty slot
        if (r.anyeffect) {
            unit[u].effkey[7] = 6;
            unit[u].effval[7] = 4;
        }
        clearunitfx(u, static_cast<ukey>(r.key));
        EXPECT_EQ(unit[u].effval[3], r.leftover);
        EXPECT_EQ(unit[u].effval[7], r.kept);
        // lowerfx takes 1 off key 6, so a surviving 4 becomes 3. Where the key is absent or was
        // just cleared, the value stays 0 and does not go negative.
        lowerfx(u, static_cast<ukey>(6), 1);
        EXPECT_EQ(unit[u].effval[7], r.kept > 1 ? r.kept - 1 : 0);
    }
}

TEST_F(Effects, GroupAddsToLeaderAndMembers)
{
    const int k = newunitd(mon_knight, 1, 2);
    addunitfx_group(k, key5, 2, fx_add);
    // The group fills slots 0 to 3, the leader and its three members, though only the leader was
    // passed in.
    for (int i = 0; i <= 3; i++)
        EXPECT_EQ(getunitfx(i, key5), 2) << i;
}

TEST_F(Effects, AgeingByRate)
{
    struct row {
        const char *name;
        int noaging;  // percent taken off the normal rate
        bool quick;   // quickness doubles it
        int years, expected;
    } rows[] = {
        {"normal", 0, false, 3, 3},
        {"never ages", 100, false, 5, 0},
        {"twice as fast", 0, true, 2, 4},
        {"three times as fast, a fraction rounds down", 0, true, 3, 6},
        {"younger", 0, false, -4, -4},
    };
    for (const row &r : rows) {
        SetUp();
        // A maximum age of 500 keeps old age out of this test, so only the rate decides the
        // result.
        setmonattr(mon_soldier, ukey::maxage, 500);
        if (r.noaging)
            setmonattr(mon_soldier, ukey::noaging, r.noaging);
        const int u = newunit(mon_soldier, 1, -1, 0);
        unit[u].age = 20;
        if (r.quick)
            unit[u].flags |= ufbit(uf1_quickness);
        // The return value is the number of years actually added, not the new age: 2 years at
        // double rate return 4 and bring the age from 20 to 24.
        EXPECT_EQ(ageunit(u, r.years, 0), r.expected) << r.name;
        EXPECT_EQ(unit[u].age, 20 + r.expected) << r.name;
    }
}

TEST_F(Effects, OldAgeAtAHighRateBringsDisease)
{
    // At 60 the unit is far past its maximum of 10, so afflictions are possible from the first
    // year on.
    setmonattr(mon_soldier, ukey::maxage, 10);
    const int u = newunit(mon_soldier, 1, -1, 0);
    unit[u].age = 60;
    unit[u].hp = 100;
    int sick = 0;
    unit[u].flags |= ufbit(uf1_quickness);  // twice the years
    for (int year = 0; year < 20; year++) {
        ageunit(u, 1, 0);
        // Bit 0 of affl is the disease. This counts the years that ended with it, and one is
        // enough for the test.
        sick += (unit[u].affl & 1) != 0;
    }
    EXPECT_GT(sick, 0);
    EXPECT_GT(unit[u].hploss, 0) << "disease takes hit points for good";
    // Twenty calls of one year at double rate add 40 to the starting 60.
    EXPECT_EQ(unit[u].age, 100);
    // Recruits age through their years without new afflictions.
    const int r = newunit(mon_soldier, 1, -1, 0);
    unit[r].age = 60;
    // The global is set only around this call, so that ageing elsewhere still brings afflictions.
    recruiting = 1;
    ageunit(r, 30, 0);
    recruiting = 0;
    EXPECT_EQ(unit[r].affl, 0u);
}

TEST_F(Effects, NewUnitAboveItsMaximumAgeCatchesUpWithoutChangingAge)
{
    setmonattr(mon_elder, ukey::maxage, 20);
    setmonattr(mon_elder, ukey::older, 30);
    const int u = newunit(mon_elder, 1, -1, 0);
    // The type starts above its maximum of 20, which gives agepastmax years to catch up on.
    EXPECT_GT(unit[u].age, 20);
    const int16_t age = unit[u].age;
    agepastmax(u, 1);
    EXPECT_EQ(unit[u].age, age);
}

TEST_F(Effects, BenefitsOfIllusionsAndRanks)
{
    const int u = newunit(mon_soldier, 1, 2, 0);
    unit[u].flags = ufbit(4) | ufbit(16) | ufbit(28);
    EXPECT_EQ(enforceben(u), 0);
    // Bits 4 and 16 are taken away and bit 28 stays, with a return of 0. Bit 28 is then still set
    // for the second half, where the illusion loses it together with bit 37 and the call returns
    // 1.
    EXPECT_EQ(unit[u].flags, ufbit(28));
    monster[mon_soldier].flags |= mf_illusion;
    unit[u].flags |= ufbit(37);
    EXPECT_EQ(enforceben(u), 1);
    EXPECT_EQ(unit[u].flags, 0u);
}

TEST_F(Effects, DiseaseDamageIsLasting)
{
    const int u = newunit(mon_soldier, 1, 2, 0);
    diseasedamage(u, 3);
    // The loss is written to hploss as well as taken from hp, 10 - 3 = 7, which is what makes it
    // last. Damage of 0 leaves hploss as it was.
    EXPECT_EQ(unit[u].hploss, 3);
    EXPECT_EQ(unit[u].hp, 7);
    diseasedamage(u, 0);
    EXPECT_EQ(unit[u].hploss, 3);
}

}  // namespace
