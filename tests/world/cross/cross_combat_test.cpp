// Fighting values of a commander as its items, its unit effects, the
// survival its attributes grant, its age, the province's scales and the
// weather all pull on them at once: each row sets one cause and checks every
// value it should and should not touch.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/world/cross_helpers.h"
#include "tests/world/fixture_combat.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/monage.h"
#include "world/units/speed.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"
#include "world/tables/weapon.h"

using namespace cfx;
using xfx::addeffect;
using xfx::bit;
using xfx::wear;

namespace {

constexpr int com_slot = 0;
constexpr int item_charm = 140;
// A second item number is needed wherever two charms should add up, because the same number worn
// in two slots counts once.
constexpr int item_charm2 = 141;
constexpr int miscslot = 17;
constexpr int feetslot = 16;
constexpr int ench_storm = 1;
constexpr int ench_fog = 71;
constexpr int path_fire = 0;
constexpr int path_nature = 6;

// Rows fill this by position, so the order here must match both the braces in the tables and the
// getters called in runrows.
struct values {
    int def, att, str, prec, hp;
};

struct valuerow {
    const char *name;
    // Gets the unit number and the commander number, since some causes sit on the unit (effects,
    // age, province) and others on the commander (item slots, path levels).
    std::function<void(int unr, int cnr)> setup;
    // Holds all five values even when a row touches one, so a cause that leaks into another value
    // fails the row.
    values want;
};

class CrossCombat : public CombatFixture {
protected:
    void SetUp() override
    {
        CombatFixture::SetUp();
        // The weather rows cast into the first two entries, so a storm left from an earlier row
        // would otherwise lower precision in the next one.
        for (int i = 0; i < 4; i++)
            ench[i] = enchrec{};
        // Cold 0 is the neutral scale. The rows for cold and fire power depend on it, and so does
        // the morale row where snowfall must turn to rain.
        xfx::setcold(prov_land, 0);
        xfx::setcold(prov_sea, 0);
    }

    // The soldier as a commander standing in the plain land province.
    int commander()
    {
        // The unit gets number 1 while its commander slot is 0, so mixing up the two numbers in a
        // setup reaches the wrong record.
        int u = mkunit(1, mon_soldier, prov_land);
        mkcom(com_slot, u);
        return u;
    }

    void runrows(const std::vector<valuerow> &rows)
    {
        for (const valuerow &r : rows) {
            // gtest calls SetUp once per test, not once per row. Setups write to shared tables
            // such as monster, landmap and ench, so the state is built anew before each row.
            SetUp();
            int u = commander();
            // Runs after the commander is made, so a row can override the unit's province, age or
            // flags, and before the getters, which must see the change.
            r.setup(u, com_slot);
            // Defence is read in mode 0, which leaves out the bonuses of shields and weapons.
            // DefenceWithWornArms covers the other modes.
            values got{getdef(u, 0), getatt(u), getstr(u), getprec(u), getmaxhp(u)};
            EXPECT_EQ(got.def, r.want.def) << r.name << ": defence";
            EXPECT_EQ(got.att, r.want.att) << r.name << ": attack";
            EXPECT_EQ(got.str, r.want.str) << r.name << ": strength";
            EXPECT_EQ(got.prec, r.want.prec) << r.name << ": precision";
            EXPECT_EQ(got.hp, r.want.hp) << r.name << ": hit points";
        }
    }
};

TEST_F(CrossCombat, WornItemsAndUnitEffects)
{
    // An untouched soldier has 10 in each value, so a row reads as an offset from 10. One lost eye
    // costs 2 defence, 2 attack and 3 precision, while losing both drops these three to 1. A
    // quartered defence rounds down: 10 / 4 = 2. The general's bonus of 4 is spread unevenly: 2 on
    // defence, attack and precision, 8 on strength and 20 on hit points.
    runrows({
        {"nothing worn", [](int, int) {}, {10, 10, 10, 10, 10}},
        {"a charm of every bonus",
         [](int, int c) {
             wear(c, miscslot, item_charm, it_misc,
                  {{ukey::def, 3}, {ukey::att, 2}, {ukey::str, 2}, {ukey::prec, 3}, {ukey::hp, 5}});
         },
         {13, 12, 12, 13, 15}},
        {"two charms add up",
         [](int, int c) {
             // Different items in neighbouring slots add up: 10 + 3 + 2 = 15.
             wear(c, miscslot, item_charm, it_misc, {{ukey::def, 3}});
             wear(c, miscslot + 1, item_charm2, it_misc, {{ukey::def, 2}});
         },
         {15, 10, 10, 10, 10}},
        {"a general's charm",
         [](int, int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::generalbonus, 4}}); },
         {12, 12, 18, 12, 30}},
        {"a charm in an empty slot table counts nothing when taken off",
         [](int, int c) {
             wear(c, miscslot, item_charm, it_misc, {{ukey::def, 3}});
             // Empties the slot but leaves the item and its attributes defined. The value must
             // fall back to 10, so a bonus depends on what the slots hold at the time of the call.
             com[c].itemslot[miscslot] = 0;
         },
         {10, 10, 10, 10, 10}},
        {"one eye lost", [](int u, int) { addeffect(u, ukey::eyeslost, 1); }, {8, 8, 10, 7, 10}},
        {"both eyes lost", [](int u, int) { addeffect(u, ukey::eyeslost, 2); }, {1, 1, 10, 1, 10}},
        {"born blind loses nothing with its eyes",
         [](int u, int) {
             // Blindness belongs to the type here. It cancels the whole loss from the eyes, which
             // would otherwise leave 1 in defence, attack and precision.
             addmonattr(mon_soldier, ukey::blind, 1);
             addeffect(u, ukey::eyeslost, 2);
         },
         {10, 10, 10, 10, 10}},
        {"an arm lost", [](int u, int) { addeffect(u, ukey::armslost, 1); }, {10, 10, 9, 10, 10}},
        {"both arms lost", [](int u, int) { addeffect(u, ukey::armslost, 2); }, {10, 10, 8, 10, 10}},
        {"attack and defence struck to nothing", [](int u, int) { addeffect(u, ukey::zeroattdef, 1); },
         {0, 0, 10, 10, 10}},
        {"a protection floor leaves no defence", [](int u, int) { addeffect(u, ukey::protfloor, 1); },
         {0, 10, 10, 10, 10}},
        {"a hardened hide leaves no defence", [](int u, int) { addeffect(u, ukey::protnodef, 5); },
         {0, 10, 10, 10, 10}},
        {"defence quartered", [](int u, int) { addeffect(u, ukey::defquarter, 1); }, {2, 10, 10, 10, 10}},
        {"a charm cannot lift a zeroed defence",
         [](int u, int c) {
             // The zeroing comes after the item bonuses are added: the result is 0, not the 5 that
             // a reversed order would give. Attack stays at 10.
             wear(c, miscslot, item_charm, it_misc, {{ukey::def, 5}});
             addeffect(u, ukey::protfloor, 1);
         },
         {0, 10, 10, 10, 10}},
    });
}

TEST_F(CrossCombat, OldAge)
{
    // The fixture type is no animal, demon or undead: it may grow 50 years.
    ASSERT_EQ(getmaxage(mon_soldier), 50);
    // Old age takes its full step from defence, attack and strength, and half of it, rounded down,
    // from precision and hit points. At 50 the step is 1, so the half is 0. At 70 it is 3 and 1,
    // at 100 it is 5 and 2, at 150 it is 6 and 3.
    runrows({
        {"49 years", [](int u, int) { unit[u].age = 49; }, {10, 10, 10, 10, 10}},
        {"50 years, first step of old age", [](int u, int) { unit[u].age = 50; }, {9, 9, 9, 10, 10}},
        {"70 years, 1.4 times the span", [](int u, int) { unit[u].age = 70; }, {7, 7, 7, 9, 9}},
        {"twice the span", [](int u, int) { unit[u].age = 100; }, {5, 5, 5, 8, 8}},
        {"three times the span", [](int u, int) { unit[u].age = 150; }, {4, 4, 4, 7, 7}},
        {"a nature mage stays young",
         [](int u, int c) {
             // At 99 a soldier without magic would be well into old age, since 70 already costs 3.
             // Two nature levels stretch the span far enough that nothing is lost.
             unit[u].age = 99;
             com[c].path[path_nature] = 2;
         },
         {10, 10, 10, 10, 10}},
        {"a fire mage ages early",
         [](int u, int c) {
             unit[u].age = 49;
             // Two levels take 4 years off the span, 50 - 4 = 46, so 49 is already the first step
             // of old age. The same age costs nothing in the row "49 years".
             com[c].path[path_fire] = 2;  // n / 20 = 2 years less a level
         },
         {9, 9, 9, 10, 10}},
    });
}

TEST_F(CrossCombat, TerrainAndSurvivalGrantedByItems)
{
    runrows({
        {"at sea", [](int u, int) { unit[u].lnr = prov_sea; }, {8, 9, 10, 10, 10}},
        {"at sea with a swimming charm",
         [](int u, int c) {
             unit[u].lnr = prov_sea;
             // Swimming softens the loss at sea but does not remove it: defence loses 1 instead of
             // 2, and attack 0 instead of 1. The amphibian row below loses nothing.
             wear(c, miscslot, item_charm, it_misc, {{ukey::swimsurvival, 1}});
         },
         {9, 10, 10, 10, 10}},
        {"amphibian type at sea",
         [](int u, int) {
             unit[u].lnr = prov_sea;
             monster[mon_soldier].flags |= mf_amphibian;
         },
         {10, 10, 10, 10, 10}},
        {"in a swamp", [](int, int) { landmap[prov_land].terrain = tmask(tb_swamp); }, {9, 9, 10, 10, 10}},
        {"in a swamp with a swamp charm",
         [](int, int c) {
             // Assigns the whole terrain mask instead of adding a bit, so swamp is the one terrain
             // that can affect the result.
             landmap[prov_land].terrain = tmask(tb_swamp);
             wear(c, miscslot, item_charm, it_misc, {{ukey::swampsurvival, 1}});
         },
         {10, 10, 10, 10, 10}},
        {"a swamp charm on dry land changes nothing",
         [](int, int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::swampsurvival, 1}}); },
         {10, 10, 10, 10, 10}},
    });
}

TEST_F(CrossCombat, ScalesAndWeather)
{
    // Storm and fog each halve precision from 10 to 5. Together they leave 3, so the two losses
    // are not simply added, which would give 0. The storm over the neighbour shows that the unit's
    // own province decides.
    runrows({
        {"storm", [](int, int) { xfx::castench(0, ench_storm, prov_land); }, {10, 10, 10, 5, 10}},
        {"storm with a storm power charm",
         [](int, int c) {
             xfx::castench(0, ench_storm, prov_land);
             // Storm power 2 adds 2 to defence, attack and strength, and also lifts precision from
             // the storm's 5 back to 10.
             wear(c, miscslot, item_charm, it_misc, {{ukey::stormpower, 2}});
         },
         {12, 12, 12, 10, 10}},
        {"storm power without a storm", [](int, int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::stormpower, 2}}); },
         {10, 10, 10, 10, 10}},
        {"storm with a storm-immune charm",
         [](int, int c) {
             xfx::castench(0, ench_storm, prov_land);
             // Immunity removes the precision loss and adds nothing, unlike storm power in the row
             // before last.
             wear(c, miscslot, item_charm, it_misc, {{ukey::stormimmune, 1}});
         },
         {10, 10, 10, 10, 10}},
        {"storm over the neighbour only", [](int, int) { xfx::castench(0, ench_storm, prov_sea); }, {10, 10, 10, 10, 10}},
        {"fog", [](int, int) { xfx::castench(0, ench_fog, prov_land); }, {10, 10, 10, 5, 10}},
        {"storm and fog", [](int, int) {
             xfx::castench(0, ench_storm, prov_land);
             // Uses entry 1, because entry 0 holds the storm and both must be in force at once.
             xfx::castench(1, ench_fog, prov_land);
         }, {10, 10, 10, 3, 10}},
        {"cold 2 with cold power", [](int, int c) {
             // Positive values are cold and negative ones heat. Cold 2 gives a power of 1 a bonus
             // of 2 on defence, attack and strength.
             xfx::setcold(prov_land, 2);
             wear(c, miscslot, item_charm, it_misc, {{ukey::coldpower, 1}});
         }, {12, 12, 12, 10, 10}},
        {"heat 2 with cold power", [](int, int c) {
             // The opposite scale turns the power into a penalty of the same size: 10 - 2 = 8.
             xfx::setcold(prov_land, -2);
             wear(c, miscslot, item_charm, it_misc, {{ukey::coldpower, 1}});
         }, {8, 8, 8, 10, 10}},
        {"heat 2 with fire power", [](int, int c) {
             xfx::setcold(prov_land, -2);
             wear(c, miscslot, item_charm, it_misc, {{ukey::firepower, 1}});
         }, {12, 12, 12, 10, 10}},
        {"cold without any power", [](int, int) { xfx::setcold(prov_land, 3); }, {10, 10, 10, 10, 10}},
    });
}

TEST_F(CrossCombat, GrantedSurvivalIsReadOnlyWhenTheTypeLacksIt)
{
    int u = commander();
    // Checks first that the type cannot swim by itself; otherwise the next check would pass
    // without the charm.
    EXPECT_EQ(getmonflags2(u) & mf_swimming, 0u);
    wear(com_slot, miscslot, item_charm, it_misc, {{ukey::swimsurvival, 1}});
    EXPECT_EQ(getmonflags2(u) & mf_swimming, mf_swimming);
    // The flag goes with the charm, with no refresh call in between, so the granted survival is
    // worked out on each call from what is worn.
    com[com_slot].itemslot[miscslot] = 0;
    EXPECT_EQ(getmonflags2(u) & mf_swimming, 0u);
    unit[u].flags |= bit(52);  // floating by a spell
    EXPECT_EQ(getmonflags2(u) & mf_float, mf_float);
}

// What a unit strikes with when it has no weapon of its own: a free hand
// makes a fist; without one, feet it can use make a kick; else a head butt.
TEST_F(CrossCombat, FeetDecideTheKick)
{
    struct row {
        const char *name;
        // Decides whether mkcom is called. Without a commander record there are no item slots,
        // hence no usable feet, so the same loss of arms ends in a head butt instead of a kick.
        bool commander;
        std::function<void(int unr)> setup;
        int want;
    } rows[] = {
        {"free hands", true, [](int) {}, wpn_fist},
        {"free hands, no command", false, [](int) {}, wpn_fist},
        {"no arms", true, [](int u) { addeffect(u, ukey::armslost, 2); }, wpn_uselesskick},
        {"no arms, no command: a plain unit has no item slots at all", false,
         [](int u) { addeffect(u, ukey::armslost, 2); }, wpn_headbutt},
        {"no arms on a mounted type without feet", true,
         [](int u) {
             // The mounted flag on the type itself takes away its feet. Compare the next row,
             // where the rider has a separate unit as its mount and can still kick.
             monster[mon_soldier].flags |= mf_mounted;
             addeffect(u, ukey::armslost, 2);
         },
         wpn_headbutt},
        {"no arms, riding its own mount", true,
         [](int u) {
             mkunit(2, mon_horse, prov_land);
             mkgroup(u, {2});
             addeffect(u, ukey::armslost, 2);
         },
         wpn_uselesskick},
        {"both hands on shields", true,
         [](int) {
             // Shields in both hand slots leave no free hand, so the fist is ruled out although no
             // arm is lost.
             wear(com_slot, 0, item_charm, it_shield, {});
             wear(com_slot, 1, item_charm2, it_shield, {});
         },
         wpn_uselesskick},
        {"an extra arm makes up for a lost one", true,
         [](int u) {
             // Two arms, plus one from the charm, less two lost leaves one, which is enough for a
             // fist.
             wear(com_slot, miscslot, item_charm, it_misc, {{ukey::arms, 1}});
             addeffect(u, ukey::armslost, 2);
         },
         wpn_fist},
        {"boots that kick", true,
         [](int u) {
             wear(com_slot, feetslot, item_charm, it_boots, {});
             // The weapon number on the worn boots takes the place of the plain kick. Arms must be
             // lost as well, since a free hand would come first.
             itemrow(item_charm).weapon = int16_t(wpn_claw);
             addeffect(u, ukey::armslost, 2);
         },
         wpn_claw},
        {"a body without feet slots", true,
         [](int u) {
             // The mask gives the body hands but no feet slots, so being a commander is not enough
             // for a kick.
             addmonattr(mon_soldier, ukey::itemslots, 0x6);  // two hands only
             addeffect(u, ukey::armslost, 2);
         },
         wpn_headbutt},
    };
    for (const row &r : rows) {
        SetUp();
        int u = mkunit(1, mon_soldier, prov_land);
        // Made by hand instead of through commander(), because two rows need a unit that has no
        // commander record.
        if (r.commander)
            mkcom(com_slot, u);
        r.setup(u);
        EXPECT_EQ(gmw(u, 0), r.want) << r.name;
        // The fallback strike fills the first weapon place alone; the second must stay empty.
        EXPECT_EQ(gmw(u, 1), 0) << r.name;
    }
}

}  // namespace

namespace {

// Combat speed and map move of the same commander under the same causes.
TEST_F(CrossCombat, SpeedAndMapMove)
{
    // The base is 12 combat speed and 16 map move, and a cause can pull on them separately. The
    // sea halves combat speed and leaves map move alone, while the first step of old age costs 2
    // map move and no combat speed. At twice the span the losses are 3 and 6.
    struct row {
        const char *name;
        std::function<void(int unr, int cnr)> setup;
        int ap, mapmove;
    } rows[] = {
        {"nothing worn", [](int, int) {}, 12, 16},
        {"mail worn as an item",
         [](int, int c) {
             // Encumbrance 3 counts once against combat speed, 12 - 3 = 9, and double against map
             // move, 16 - 6 = 10.
             mkitem(item_charm, it_armor, 0, arm_mail);  // enc 3: 6 map move
             com[c].itemslot[15] = int16_t(item_charm);
         },
         9, 10},
        {"first step of old age", [](int u, int) { unit[u].age = 50; }, 12, 14},
        {"twice the span", [](int u, int) { unit[u].age = 100; }, 9, 10},
        {"a charm of swift marching", [](int, int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::mapspeed, 4}}); },
         12, 20},
        {"storm with a storm power charm",
         [](int, int c) {
             // Storm power adds its 2 to combat speed, 12 + 2 = 14, but not to map move.
             xfx::castench(0, ench_storm, prov_land);
             wear(c, miscslot, item_charm, it_misc, {{ukey::stormpower, 2}});
         },
         14, 16},
        {"cold 2 with cold power",
         [](int, int c) {
             xfx::setcold(prov_land, 2);
             wear(c, miscslot, item_charm, it_misc, {{ukey::coldpower, 1}});
         },
         14, 16},
        {"at sea", [](int u, int) { unit[u].lnr = prov_sea; }, 6, 16},
        {"at sea with a swimming charm",
         [](int u, int c) {
             unit[u].lnr = prov_sea;
             // Swimming restores combat speed in full, although the same charm still leaves the
             // unit 1 short in defence at sea.
             wear(c, miscslot, item_charm, it_misc, {{ukey::swimsurvival, 1}});
         },
         12, 16},
        {"in a swamp", [](int, int) { landmap[prov_land].terrain = tmask(tb_swamp); }, 9, 16},
        {"in a swamp with a swamp charm",
         [](int, int c) {
             landmap[prov_land].terrain = tmask(tb_swamp);
             wear(c, miscslot, item_charm, it_misc, {{ukey::swampsurvival, 1}});
         },
         12, 16},
        {"limping", [](int u, int) { unit[u].affl = bit(18); }, 6, 12},
        {"crippled", [](int u, int) { unit[u].affl = bit(24); }, 2, 4},
        {"struck blind", [](int u, int) { unit[u].affl = bit(12); }, 6, 16},
        // Speed reads the blindness affliction, not the count of eyes left.
        {"both eyes lost without the affliction", [](int u, int) { addeffect(u, ukey::eyeslost, 2); }, 12, 16},
        {"born blind and struck blind",
         [](int u, int) {
             // A type born blind has nothing more to lose, so the affliction that halves combat
             // speed in the row "struck blind" has no effect.
             addmonattr(mon_soldier, ukey::blind, 1);
             unit[u].affl = bit(12);
         },
         12, 16},
    };
    for (const row &r : rows) {
        SetUp();
        int u = commander();
        r.setup(u, com_slot);
        EXPECT_EQ(getmaxap(u), r.ap) << r.name << ": combat speed";
        EXPECT_EQ(getmapmove(u), r.mapmove) << r.name << ": map move";
    }
}

}  // namespace

namespace {

// Path levels that items raise change the values that read them: Astral 4
// strengthens magic resistance, Death 4 steadies morale, Blood 3 and 4 add
// hit points.
TEST_F(CrossCombat, PathLevelsFromItemsReachTheValues)
{
    // Indices into com[].path. The levels set below stop just short of a threshold, so the boost
    // has to push the path over it for the value to change.
    constexpr int astral = 4, death = 5, blood = 8;
    struct row {
        const char *name;
        std::function<void(int unr, int cnr)> setup;
        int mr, morale, hp;
    } rows[] = {
        {"no magic", [](int, int) {}, 10, 10, 10},
        {"Astral 3", [](int, int c) { com[c].path[astral] = 3; }, 10, 10, 10},
        {"Astral 3 and an astral charm",
         [](int, int c) {
             // 3 + 1 reaches Astral 4, which raises magic resistance from 10 to 11.
             com[c].path[astral] = 3;
             wear(c, miscslot, item_charm, it_misc, {{ukey::boostastral, 1}});
         },
         11, 10, 10},
        {"Astral 3 and a sorcery charm",
         [](int, int c) {
             com[c].path[astral] = 3;
             // Astral counts as a sorcery path, so this charm lifts it to 4. The elements charm in
             // the next row leaves it at 3.
             wear(c, miscslot, item_charm, it_misc, {{ukey::boostsorcery, 1}});
         },
         11, 10, 10},
        {"Astral 3 and an elements charm",
         [](int, int c) {
             com[c].path[astral] = 3;
             wear(c, miscslot, item_charm, it_misc, {{ukey::boostelements, 1}});
         },
         10, 10, 10},
        {"no Astral at all: a charm cannot start a path",
         [](int, int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::boostastral, 2}}); }, 10, 10, 10},
        {"Astral 3 and a path-boost effect",
         [](int u, int c) {
             com[c].path[astral] = 3;
             addeffect(u, ukey::pathboost, 1);
         },
         11, 10, 10},
        {"Death 3 and an all-paths charm",
         [](int, int c) {
             com[c].path[death] = 3;
             // Death 3 + 1 = 4 raises morale by 10, to 20.
             wear(c, miscslot, item_charm, it_misc, {{ukey::boostall, 1}});
         },
         10, 20, 10},
        {"Blood 2 and a blood charm",
         [](int, int c) {
             com[c].path[blood] = 2;
             wear(c, miscslot, item_charm, it_misc, {{ukey::boostblood, 1}});
         },
         10, 10, 15},
        {"Blood 3 and two blood charms",
         [](int, int c) {
             // 3 + 1 + 1 = 5 lies past both blood thresholds, each worth 5 hit points: 10 + 5 + 5
             // = 20.
             com[c].path[blood] = 3;
             wear(c, miscslot, item_charm, it_misc, {{ukey::boostblood, 1}});
             wear(c, miscslot + 1, item_charm2, it_misc, {{ukey::boostblood, 1}});
         },
         10, 10, 20},
        {"the same charm twice counts once",
         [](int, int c) {
             com[c].path[blood] = 2;
             wear(c, miscslot, item_charm, it_misc, {{ukey::boostblood, 1}});
             // Puts the same item number into a second slot. Counting it twice would make Blood 4
             // and 20 hit points; the expected 15 belongs to Blood 3.
             com[c].itemslot[miscslot + 1] = int16_t(item_charm);
         },
         10, 10, 15},
        {"a feeble-minded mage has no magic",
         [](int u, int c) {
             // Each path starts at a level that would change a value on its own. The affliction
             // voids all three bonuses and takes a further 5 from magic resistance.
             com[c].path[death] = 4;
             com[c].path[blood] = 4;
             com[c].path[astral] = 4;
             unit[u].affl = bit(25);
         },
         10 - 5, 10, 10},
    };
    for (const row &r : rows) {
        SetUp();
        int u = commander();
        r.setup(u, com_slot);
        EXPECT_EQ(getmr(u), r.mr) << r.name << ": magic resistance";
        EXPECT_EQ(getmaxmorale(u, 1), r.morale) << r.name << ": morale";
        EXPECT_EQ(getmaxhp(u), r.hp) << r.name << ": hit points";
    }
}

}  // namespace

namespace {

// Morale a squad member draws from its leader's charms and orders, its
// rider, and the sea and rain, with the squad's own bonus left out.
TEST_F(CrossCombat, MoraleFromTheLeaderAndTheWeather)
{
    // Ties the member to its leader: the same key goes into the commander's squad list and the
    // unit's squad field, and the charms below work through that link.
    constexpr int key = 5 * 19000 + 1;
    // The captain is unit 2 but commander 1, while the member is unit 1. Use captain for unit
    // numbers and capcom for com[].
    constexpr int captain = 2, capcom = 1;
    constexpr int guardcommander = 4;
    struct row {
        const char *name;
        std::function<void(int unr)> setup;
        int want;
    } rows[] = {
        {"plain member", [](int) {}, 10},
        {"an animal under a beast master",
         [](int) {
             // Sets the flag on the type, which captain and member share. The beast master bonus
             // needs both this flag and the leader's charm, as the next row shows.
             monster[mon_soldier].flags |= mf_animal;
             wear(capcom, miscslot, item_charm, it_misc, {{ukey::beastmaster, 3}});
         },
         13},
        {"a man under a beast master",
         [](int) { wear(capcom, miscslot, item_charm, it_misc, {{ukey::beastmaster, 3}}); }, 10},
        {"a bodyguard guarding its commander",
         [](int) {
             addmonattr(mon_soldier, ukey::bodyguard, 2);
             // The type's bodyguard value of 2 counts only while the leader's first battle order
             // is this one; the next row leaves the order at 0 and stays at 10.
             com[capcom].batorder[0] = guardcommander;
         },
         12},
        {"a bodyguard on other orders", [](int) { addmonattr(mon_soldier, ukey::bodyguard, 2); }, 10},
        {"a slave under a taskmaster",
         [](int) {
             addmonattr(mon_soldier, ukey::slave, 1);
             wear(capcom, miscslot, item_charm, it_misc, {{ukey::taskmaster, 2}});
         },
         12},
        {"a free man under a taskmaster",
         [](int) { wear(capcom, miscslot, item_charm, it_misc, {{ukey::taskmaster, 2}}); }, 10},
        {"a mount of a skilled rider",
         [](int u) {
             // Makes the member the captain's mount, so the rider's skill of 3 reaches its morale:
             // 10 + 3 = 13.
             mkgroup(captain, {u});
             wear(capcom, miscslot, item_charm, it_misc, {{ukey::skilledrider, 3}});
         },
         13},
        {"morale is capped at 30", [](int) { addmonattr(mon_soldier, ukey::morale, 25); }, 30},
        {"seasick at sea",
         [](int u) {
             unit[u].lnr = prov_sea;
             addmonattr(mon_soldier, ukey::moralepenalty, 3);
         },
         7},
        {"seasickness as an effect does not count",
         [](int u) {
             unit[u].lnr = prov_sea;
             // The penalty is read from the type's attributes, not from the unit's effects, so
             // morale stays at 10 where the row before drops to 7.
             addeffect(u, ukey::moralepenalty, 3);
         },
         10},
        {"seasick on dry land", [](int) { addmonattr(mon_soldier, ukey::moralepenalty, 3); }, 10},
        {"seasick in the rain",
         [](int) {
             addmonattr(mon_soldier, ukey::moralepenalty, 3);
             xfx::castench(0, 7, prov_land);  // snowfall turns to rain where it is not cold
         },
         7},
        {"the penalty is taken after the cap",
         [](int u) {
             // 10 + 25 = 35 is capped to 30 first, then loses 3 to give 27. Taking the penalty
             // first would leave 32, capped to 30.
             unit[u].lnr = prov_sea;
             addmonattr(mon_soldier, ukey::morale, 25);
             addmonattr(mon_soldier, ukey::moralepenalty, 3);
         },
         27},
    };
    for (const row &r : rows) {
        SetUp();
        int cap = mkunit(captain, mon_soldier, prov_land);
        mkcom(capcom, cap);
        com[capcom].squad[0] = key;
        com[capcom].batorder[0] = 0;  // a slot keeps its battle orders through a clear
        int u = mkunit(1, mon_soldier, prov_land);
        unit[u].squad = key;
        // Runs last, because some rows change the battle order or the province that the lines
        // above have just set.
        r.setup(u);
        EXPECT_EQ(getmaxmorale(u, 1), r.want) << r.name;
    }
}

}  // namespace

namespace {

// Defence by mode when the arms and armour are items worn in the
// commander's slots rather than the type's own.
TEST_F(CrossCombat, DefenceWithWornArms)
{
    // Numbers apart from item_charm, so a row can wear arms and a charm together without one
    // definition replacing the other.
    constexpr int item_spear = 142, item_shield = 143, item_mail = 144;
    struct row {
        const char *name;
        std::function<void(int unr, int cnr)> setup;
        // Expected defence for getdef modes 0 to 3. The four are kept side by side because one
        // piece of equipment can lower one mode and raise another.
        int mode0, mode1, mode2, mode3;
    } rows[] = {
        {"bare hands", [](int, int) {}, 10, 10, 10, 10},
        {"a spear in hand",
         [](int, int c) {
             mkitem(item_spear, it_onehand, wpn_spear, 0);  // defence 2
             com[c].itemslot[0] = item_spear;
         },
         10, 10, 12, 10},
        {"a spear and a shield",
         [](int, int c) {
             mkitem(item_spear, it_onehand, wpn_spear, 0);
             // The shield's encumbrance shows in mode 0, 10 - 2 = 8, and its defence in mode 1, 10
             // + 4 = 14. Mode 2 adds the spear's 2 for 16, and mode 3 ignores the lot.
             mkitem(item_shield, it_shield, 0, arm_shield);  // defence 4, encumbrance 2
             com[c].itemslot[0] = item_spear;
             com[c].itemslot[1] = item_shield;
         },
         8, 14, 16, 10},
        {"a spear and a shield, bonuses halved",
         [](int, int c) {
             mkitem(item_spear, it_onehand, wpn_spear, 0);
             mkitem(item_shield, it_shield, 0, arm_shield);
             com[c].itemslot[0] = item_spear;
             com[c].itemslot[1] = item_shield;
             // Halves the bonuses but not the encumbrance: the shield gives 2 and the spear 1, so
             // 12 and 13, while mode 0 stays at 8.
             wear(c, miscslot, item_charm, it_misc, {{ukey::halfweaponbonus, 1}});
         },
         8, 12, 13, 10},
        {"mail with a defence of 1",
         [](int, int c) {
             // Changed in the armour table, not on the item, which merely refers to arm_mail. Body
             // armour counts in modes 0 to 2 and is left out in mode 3.
             armor[arm_mail].def = 1;
             mkitem(item_mail, it_armor, 0, arm_mail);
             com[c].itemslot[15] = item_mail;
         },
         11, 11, 11, 10},
        {"a shield and old age",
         [](int u, int c) {
             mkitem(item_shield, it_shield, 0, arm_shield);
             com[c].itemslot[1] = item_shield;
             // The 5 comes off in each mode, on top of the shield: 8 - 5 = 3, 14 - 5 = 9 and 10 -
             // 5 = 5.
             unit[u].age = 100;  // old age 5
         },
         3, 9, 9, 5},
        {"a shield, struck to nothing",
         [](int u, int c) {
             mkitem(item_shield, it_shield, 0, arm_shield);
             com[c].itemslot[1] = item_shield;
             // Overrides the shield in modes 1 and 2, and also mode 3, where armour plays no part.
             addeffect(u, ukey::zeroattdef, 1);
         },
         0, 0, 0, 0},
    };
    for (const row &r : rows) {
        SetUp();
        int u = commander();
        r.setup(u, com_slot);
        EXPECT_EQ(getdef(u, 0), r.mode0) << r.name << ": plain";
        EXPECT_EQ(getdef(u, 1), r.mode1) << r.name << ": with shields";
        EXPECT_EQ(getdef(u, 2), r.mode2) << r.name << ": with shields and weapons";
        EXPECT_EQ(getdef(u, 3), r.mode3) << r.name << ": without armour";
    }
}

}  // namespace
