// The combat values read a unit's sight and survival attributes in one
// walk; the answers from those gathered values must be the ones the plain
// questions give, for every kind of unit that could make them differ.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/fixture_combat.h"
#include "world/armies/comlinks.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

using namespace cfx;

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr int item_eye = 52;

void effect(int u, int slot, ukey k, int64_t v)
{
    unit[u].effkey[slot] = static_cast<int16_t>(keynr(k));
    unit[u].effval[slot] = v;
}

struct sightcase {
    const char *name;
    std::function<void(int)> setup;  // given the soldier's unit number
};

class GatheredAttrs : public CombatFixture {};

TEST_F(GatheredAttrs, SightAndSurvivalAnswerAsTheLookupsOneByOne)
{
    const sightcase cases[] = {
        {"plain soldier", [](int) {}},
        {"blind type", [](int) { setmonattr(mon_soldier, ukey::blind, 1); }},
        {"eyeless type", [](int) { setmonattr(mon_soldier, ukey::eyes, -2); }},
        {"one eyed type, an eye lost", [](int u) { setmonattr(mon_soldier, ukey::eyes, -1); effect(u, 3, ukey::eyeslost, 1); }},
        {"eyes lost", [](int u) { effect(u, 0, ukey::eyeslost, 2); }},
        {"blinded", [](int u) { unit[u].affl = bit(12); }},
        {"last head lost", [](int u) { unit[u].affl = bit(31); }},
        {"true blindness carried", [](int u) {
             fxcommon::attritem(item_eye, it_misc, {{ukey::trueblind, 1}});
             unit[u].carrieditem = item_eye;
         }},
        {"plain soldier in a cave", [](int u) { landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"demon in a cave", [](int u) { monster[mon_soldier].flags = mf_demon; landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"seer of spirits in a cave", [](int u) { effect(u, 5, ukey::spiritsight, 1); landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"half dark vision in a cave", [](int u) { setmonattr(mon_soldier, ukey::darkvision, 50); landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"dark vision from the flag word", [](int u) { unit[u].flags2 = bit(45); landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"commander with a seeing item in a cave", [](int u) {
             fxcommon::attritem(item_eye, it_misc, {{ukey::darkvision, 100}, {ukey::swampsurvival, 1}});
             mkcom(2, u);
             com[2].itemslot[4] = item_eye;
             landmap[unit[u].lnr].terrain = tmask(tb_cave);
         }},
        {"out of any province", [](int u) { unit[u].lnr = -1; }},
        {"survivals from type, effect and float", [](int u) {
             monster[mon_soldier].flags = mf_mountainsurvival;
             setmonattr(mon_soldier, ukey::mountainsurvival, -1);
             setmonattr(mon_soldier, ukey::snowsurvival, 2);
             effect(u, 1, ukey::forestsurvival, 1);
             effect(u, 2, ukey::wastesurvival, -3);
             unit[u].flags = bit(52);
         }},
        {"mount carrying its rider's swimming", [](int u) {
             fxcommon::attritem(item_eye, it_misc, {{ukey::bestowtomount, 1}, {ukey::swimsurvival, 1}});
             mkunit(3, mon_soldier, prov_land);
             mkcom(2, 3);
             com[2].itemslot[0] = item_eye;
             mkgroup(3, {u});
         }},
    };
    for (const sightcase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int u = mkunit(1, mon_soldier, prov_land);
        c.setup(u);
        const sightfacts s = sightof(u);
        EXPECT_EQ(s.blind, unitattr(u, ukey::blind, 1));
        EXPECT_EQ(s.trueblind, unitattr(u, ukey::trueblind, 1));
        EXPECT_EQ(s.eyes, unitattr(u, ukey::eyes, 1));
        EXPECT_EQ(s.spiritsight, unitattr(u, ukey::spiritsight, 1));
        EXPECT_EQ(s.darkvision, unitattr(u, ukey::darkvision, 1));
        EXPECT_EQ(isblinded_with(u, s), isblinded(u));
        EXPECT_EQ(getdarkvision_with(u, s), getdarkvision(u));
        EXPECT_EQ(darkpenalty_with(u, s), darkpenalty(u));
        int64_t v[6];
        for (int i = 0; i < 6; i++) v[i] = unitattr(u, survivalkeys[i], 1);
        EXPECT_EQ(monflags2_with(u, v), getmonflags2(u));
    }
}

TEST_F(GatheredAttrs, SightOfDeadAndDyingUnits)
{
    const int u = mkunit(1, mon_soldier, prov_land);
    setmonattr(mon_soldier, ukey::blind, 1);
    unit[u].hp = 0;
    // The dead see nothing special: every value is the neutral one.
    const sightfacts dead = sightof(u);
    EXPECT_EQ(dead.blind, 0);
    EXPECT_EQ(isblinded_with(u, dead), isblinded(u));
    dyingscope dying(u);
    EXPECT_EQ(sightof(u).blind, 1);
    EXPECT_EQ(isblinded_with(u, sightof(u)), isblinded(u));
}

}  // namespace
