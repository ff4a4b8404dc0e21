// Army forming: squads sorted by kind, their places on the battlefield, the
// commander's own battle order, armies broken up, and refused types.
#include <gtest/gtest.h>

#include <set>

#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "tests/world/fixture_common.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

namespace {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];
// The squad number of the commander's first squad in these tests: 5 * 19000 + 300 = 95300.
constexpr int KEY = N * 19000 + 300;
// Creature rows of the tests, one for each kind of squad.
constexpr int M0 = 4980;

// Each value is also the row offset from M0, so k_wild (7) is creature 4987. k_fixedfast must stay
// last, because makerows loops up to it.
enum kindrow { k_plain, k_ranged, k_flying, k_fixed, k_fast, k_aura, k_undead, k_wild, k_fixedfast };

// Returns the first weapon with ammunition and a range of 25 or more, passing over number 0, or -1
// when the table has none.
int bow()
{
    for (int w = 1; w < weaponcap; w++)
        if (weapon[w].range >= 25 && weapon[w].ammo > 0) return w;
    return -1;
}

void makerows()
{
    for (int k = 0; k <= k_fixedfast; k++) {
        // A fresh record for each kind, so the speed or morale set for one does not carry over to
        // the next.
        monstats s;
        s.hp = 12;
        // Action points of 20 make a kind fast and morale of 50 makes it fixed; k_fixedfast gets
        // both.
        if (k == k_fast || k == k_fixedfast) s.ap = 20;
        if (k == k_fixed || k == k_fixedfast) s.mor = 50;
        uint64_t flags = 0;
        if (k == k_flying) flags |= mf_flying;
        if (k == k_undead) flags |= mf_undead;
        fxcommon::basemon(M0 + k, "Drill Soldier", s, flags);
        if (k == k_aura) setmonattr(M0 + k, ukey::heat, 3);
        if (k == k_wild) setmonattr(M0 + k, ukey::undisciplined, 1);
        if (k == k_ranged) monster[M0 + k].weapon[0] = static_cast<int16_t>(bow());
    }
}

// One nation with a commander who leads squad KEY. grid() has to run before makerows(), since it
// loads the built-in data whose weapons bow() searches.
class AiForm : public ::testing::Test {
protected:
    int cmdr = -1;
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        makerows();
        // firstcommander does not look at the owner; it finds a commander of N because no other
        // nation was added.
        cmdr = firstcommander(N);
        unit[com[cmdr].unr].lnr = CAP;
        for (int s = 0; s < COMSQUADS; s++) com[cmdr].squad[s] = -1;
        com[cmdr].squad[0] = KEY;
    }
    // Units of the kinds in the commander's first squad; their numbers.
    std::vector<int> troops(std::initializer_list<int> kinds)
    {
        std::vector<int> out;
        // Three units a kind, in the order given, so kind i holds indexes 3i to 3i+2. The tests
        // count on this: us[12] is the first unit of the fifth kind.
        for (int k : kinds)
            for (int n = 0; n < 3; n++) {
                const int u = unitof(M0 + k, N, CAP);
                unit[u].squad = KEY;
                out.push_back(u);
            }
        return out;
    }
};

TEST_F(AiForm, SixKindsBecomeFiveSquads)
{
    ASSERT_GT(bow(), 0);
    const auto us = troops({k_plain, k_ranged, k_flying, k_fixed, k_fast, k_aura});
    splitsquads(cmdr);
    std::set<int> keys;
    for (int u : us) keys.insert(unit[u].squad);
    EXPECT_EQ(keys.size(), 5u);
    // A squad of -1 would mean a unit left without a squad.
    EXPECT_EQ(keys.count(-1), 0u);
    // The fast were put with the flying.
    EXPECT_EQ(unit[us[12]].squad, unit[us[6]].squad);
    for (int s = 0; s < COMSQUADS; s++) EXPECT_GE(com[cmdr].squad[s], 0);
}

TEST_F(AiForm, KindsThatCannotMergeLeaveTheSixthOut)
{
    const auto us = troops({k_ranged, k_flying, k_fixed, k_aura, k_wild, k_fixedfast});
    splitsquads(cmdr);
    std::set<int> keys;
    for (int i = 0; i < 15; i++) keys.insert(unit[us[i]].squad);
    EXPECT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys.count(-1), 0u);
    for (int i = 15; i < 18; i++) EXPECT_EQ(unit[us[i]].squad, -1) << "fixed and fast: sixth kind";
}

TEST_F(AiForm, FlyersTenStepsBackAndArchersFive)
{
    const auto us = troops({k_flying, k_ranged});
    splitsquads(cmdr);
    setgamernd(2);
    squadform(cmdr);
    // The slots are looked up from the first flyer and the first archer, as splitsquads decides
    // which squad goes where.
    const int fly = comsquadslot(cmdr, unit[us[0]].squad);
    const int arch = comsquadslot(cmdr, unit[us[3]].squad);
    ASSERT_GE(fly, 0);
    ASSERT_GE(arch, 0);
    EXPECT_EQ(com[cmdr].squadx[fly], -10);
    EXPECT_EQ(com[cmdr].batorder[fly], 6);
    EXPECT_EQ(com[cmdr].battarget[fly], 9);
    EXPECT_EQ(com[cmdr].squadx[arch], -5);
}

TEST_F(AiForm, SpecialTypesAlwaysFlyAttack)
{
    for (int t : {226, 267, 268, 645, 1027, 2609, 2802, 3642}) {
        unit[com[cmdr].unr].mnr = static_cast<int16_t>(t);
        // Cleared for each type, so the 3 expected below must come from this call and not from the
        // type before.
        com[cmdr].comorder = 0;
        scpo(cmdr);
        EXPECT_EQ(com[cmdr].comorder, 3) << t;
        EXPECT_EQ(com[cmdr].comtarget, 9) << t;
        EXPECT_EQ(com[cmdr].squadval[0], 0);
        EXPECT_EQ(com[cmdr].squadval[1], -2);
        EXPECT_EQ(com[cmdr].squadval[4], -1);
    }
}

TEST_F(AiForm, ArmiesBreakUpButTheFixedKindKeepsItsSquad)
{
    // A seed whose first province draw breaks the capital's armies.
    int seed = 1;
    // Looks for a seed whose next draw out of 100 is 0 to 19.
    for (;; seed++) {
        setgamernd(seed);
        if (rndnpeek(100) < 20) break;
    }
    const int fixed = unitof(M0, N, CAP);
    unit[fixed].homelnr = -2;
    unit[fixed].squad = KEY + 1;
    // Set again because making the unit can use up draws; ai_form must start from the very state
    // found above.
    setgamernd(seed);
    ai_form(N);
    EXPECT_EQ(unit[fixed].squad, KEY + 1);
    EXPECT_NE(com[cmdr].squad[0], KEY) << "his squads were cleared";
}

TEST_F(AiForm, ThreeRefusedTypesAreRemembered)
{
    clearrefused();
    // Magic beings that a leader without magic leadership cannot lead: four
    // types refused.
    for (int k = 0; k < 4; k++) {
        // Rows 4990 to 4993, beyond the kinds' own rows, which end at 4988.
        fxcommon::basemon(M0 + 10 + k, "Drill Spirit", monstats{}, 0);
        monster[M0 + 10 + k].flags2 = m2_magicbeing;
        unitof(M0 + 10 + k, N, CAP);
    }
    for (int s = 0; s < COMSQUADS; s++) com[cmdr].squad[s] = -1;
    int mag = 0;
    maxcomunits(cmdr, nullptr, &mag);
    // With any magic leadership he could take some spirits, and fewer than four types would be
    // refused.
    ASSERT_EQ(mag, 0);
    fc(cmdr, 0);
    EXPECT_EQ(airefused(cmdr, M0 + 10), 0) << "the oldest was forgotten";
    for (int k = 1; k < 4; k++) EXPECT_EQ(airefused(cmdr, M0 + 10 + k), 1) << k;
}

}  // namespace
