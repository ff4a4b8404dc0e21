// The attribute engine: how sources combine, what a monster type's flags
// add, worn and carried items, what a rider passes to its mount, battle
// states, heroic abilities, and the province totals with their cache.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/fixture_attr.h"
#include "runtime/rng.h"

using namespace afx;

namespace {

// Builds small worlds by hand and checks how an attribute is put together from a type's pairs and
// flags, effects, flag words, items, a commander's ability and path levels, and then how unit
// values combine over a province, a nation or the battlefield. Most tests walk a table of rows:
// reset, fill the global records, read one key, compare. A sum argument of 1 adds the sources and
// 0 takes the largest. Lookups through items also leave the supplying slot in the global
// itemfxslot, and the province cache, once switched on, stays on until a test switches it off.
class AttrEngine : public AttrFixture {};

// Sum adds everything; maximum ignores zeros, takes the first non-zero
// value even when negative, and only a larger one replaces it.
TEST_F(AttrEngine, SumAndZeroAwareMaximumOverAPlainUnit)
{
    struct row {
        const char *name;
        // One value for each of three sources of the same key. All three are written even when 0,
        // so a zero pair really stands in the lists and must be passed over by the maximum: -3
        // with a zero item stays -3.
        int64_t effect, monval, itemval;
        int sum;
        int64_t expected;
    } rows[] = {
        {"negative monster, positive item, maximum", 0, -3, 2, 0, 2},
        {"negative monster alone, maximum", 0, -3, 0, 0, -3},
        {"negative monster, positive item, sum", 0, -3, 2, 1, -1},
        {"effect, monster and item, sum", 4, 1, 7, 1, 12},
        {"effect, monster and item, maximum", 4, 1, 7, 0, 7},
        {"two negatives keep the larger", -5, -2, 0, 0, -2},
        {"zeros everywhere", 0, 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        SetUp();
        mkmon(mon_man, 0, {{ukey::morale, r.monval}});
        mkitem(60, it_misc, {{ukey::morale, r.itemval}});
        int u = mkunit(1, mon_man);
        // A carried item counts for a unit that has no commander, so this test needs none.
        unit[u].carrieditem = 60;
        seteffect(u, 3, ukey::morale, r.effect);
        EXPECT_EQ(unitattr(u, ukey::morale, r.sum), r.expected) << r.name;
    }
}

TEST_F(AttrEngine, MonsterFlagsAddResistancesAndAuras)
{
    struct row {
        const char *name;
        // The flag is worth 15 and a matching aura 10 more, whether the aura comes from a flag or
        // a pair: fire resistance with heat 1 gives 25. A pair for the resistance itself adds its
        // own value, so 15 and 5 make 20.
        uint64_t flags;
        std::vector<kv> attrs;
        ukey key;
        int expected;
    } rows[] = {
        {"fire resistance flag alone", mf_fireres, {}, ukey::fireres, 15},
        {"fire resistance with heat aura flag", mf_fireres | mf_heat, {}, ukey::fireres, 25},
        {"fire resistance with a heat attribute", mf_fireres, {{ukey::heat, 1}}, ukey::fireres, 25},
        {"fire resistance flag and fireres 5", mf_fireres, {{ukey::fireres, 5}}, ukey::fireres, 20},
        {"fireres 7 without the flag", 0, {{ukey::fireres, 7}}, ukey::fireres, 7},
        {"cold resistance with cold aura", mf_coldres | mf_cold, {}, ukey::coldres, 25},
        {"poison resistance of the undead", mf_poisonres | mf_undead, {}, ukey::poisonres, 25},
        {"poison resistance with a poison cloud", mf_poisonres, {{ukey::poisoncloud, 2}},
         ukey::poisonres, 25},
        {"shock resistance flag", mf_shockres, {}, ukey::shockres, 15},
        {"cold aura flag alone", mf_cold, {}, ukey::cold, 3},
        {"cold aura flag and cold 2", mf_cold, {{ukey::cold, 2}}, ukey::cold, 5},
        {"heat aura flag", mf_heat, {}, ukey::heat, 3},
        {"a horror sees spirits", 0, {{ukey::horror, 1}}, ukey::spiritsight, 1},
        {"a plain type sees none", 0, {}, ukey::spiritsight, 0},
    };
    for (const row &r : rows) {
        // The questions go to the type, so no unit is made and no full reset is needed. Emptying
        // the list is enough, as a pair from the row before would otherwise add to this one.
        clearmon(mon_man);
        monster[mon_man].flags = r.flags;
        for (kv a : r.attrs) addmonattr(mon_man, a.key, a.value);
        EXPECT_EQ(monattr(mon_man, r.key), r.expected) << r.name;
    }
}

TEST_F(AttrEngine, MonsterListDefaultsAndLaterPairs)
{
    mkmon(mon_man, mf_fireres, {{ukey::morale, 3}, {ukey::morale, 8}});
    // The type has no pair for this key and no flag that feeds it, so the caller's default comes
    // back unchanged.
    EXPECT_EQ(monattr_def(mon_man, ukey::pen, 99), 99);
    EXPECT_EQ(monattr_def(mon_man, ukey::fireres, 99), 15);  // flag counts from 0, not the default
    EXPECT_EQ(monattr_raw(mon_man, ukey::fireres, -1), -1);  // the raw list knows no flags
    // The third argument counts matching pairs from 0: number 1 is the second morale pair, 8, and
    // number 2 is past the last, which gives the default.
    EXPECT_EQ(getmonattr(mon_man, ukey::morale, 1, -1), 8);
    EXPECT_EQ(getmonattr(mon_man, ukey::morale, 2, -1), -1);
    EXPECT_EQ(monattr(-1, ukey::morale), 0);
    EXPECT_EQ(monattr_def(mon_man, ukey::none, 4), 4);
}

// A type the engine calls plain answers every key with the default it is
// asked with; a pair or any flag makes it not plain.
TEST_F(AttrEngine, PlainTypesReadEveryKeyAsItsDefault)
{
    clearmon(mon_man);
    monster[mon_man].flags = 0;
    // Stops the test here if the type is not plain, since the key loop below would then prove
    // nothing about the shortcut.
    ASSERT_TRUE(monattrsplain(mon_man));
    for (int k = 1; k <= 1200; k++) {
        ASSERT_EQ(monattr(mon_man, ukey(k)), 0) << k;
        // A default of -1 tells a returned default apart from a computed 0, which the line before
        // cannot do.
        ASSERT_EQ(monattr_def(mon_man, ukey(k), -1), -1) << k;
    }
    struct row {
        const char *name;
        uint64_t flags;
        std::vector<kv> attrs;
    } rows[] = {
        {"a pair", 0, {{ukey::morale, 3}}},
        {"a horror, which sees spirits", 0, {{ukey::horror, 1}}},
        {"a resistance flag", mf_fireres, {}},
        {"an aura flag", mf_cold, {}},
        {"a flag that adds nothing", mf_undead, {}},
    };
    for (const row &r : rows) {
        clearmon(mon_man);
        monster[mon_man].flags = r.flags;
        for (kv a : r.attrs) addmonattr(mon_man, a.key, a.value);
        // Even a flag that raises no key makes a type not plain, so the test is for having no
        // pairs and no flags, not for what they add up to.
        EXPECT_FALSE(monattrsplain(mon_man)) << r.name;
    }
    // No type at all is not reported as plain, although monattr answers 0 for it too.
    EXPECT_FALSE(monattrsplain(-1));
}

// Two copies of one item count once unless the item stacks; two set items
// together give their bonus even when they carry none of its keys.
TEST_F(AttrEngine, WornItemsCopiesStacksAndSets)
{
    int c = mkcom(0, mkunit(1, mon_man));
    mkitem(60, it_misc, {{ukey::mr, 2}});
    mkitem(61, it_misc, {{ukey::mr, 2}, {ukey::stackable, 1}});
    mkitem(62, it_misc, {{ukey::setitem, 1}});
    mkitem(63, it_boots, {{ukey::setitem, 1}});

    // The same item number in two slots counts once, giving 2. Item 61 carries the stacking mark,
    // so the same arrangement gives 2 + 2 = 4.
    com[c].itemslot[17] = 60;
    com[c].itemslot[18] = 60;
    EXPECT_EQ(getitemfx(c, ukey::mr, 1), 2);
    com[c].itemslot[17] = 61;
    com[c].itemslot[18] = 61;
    EXPECT_EQ(getitemfx(c, ukey::mr, 1), 4);

    std::memset(com[c].itemslot, 0, sizeof com[c].itemslot);
    com[c].itemslot[17] = 62;
    EXPECT_EQ(getitemfx(c, ukey::fear, 1), 0) << "one set item is no set";
    // The second set item completes the set. Neither item has a pair for fear, strength or mr, so
    // the 10, 5 and 2 below come from the set itself, while morale stays 0.
    com[c].itemslot[16] = 63;
    EXPECT_EQ(getitemfx(c, ukey::fear, 1), 10);
    EXPECT_EQ(getitemfx(c, ukey::str, 0), 5);
    EXPECT_EQ(getitemfx(c, ukey::mr, 1), 2);
    EXPECT_EQ(getitemfx(c, ukey::morale, 1), 0);
}

TEST_F(AttrEngine, WornItemReportNamesTheSupplyingSlot)
{
    int c = mkcom(0, mkunit(1, mon_man));
    mkmon(mon_man, 0, {{ukey::fear, 1}});
    mkitem(60, it_misc, {{ukey::fear, 2}});
    mkitem(61, it_misc, {{ukey::fear, 6}});
    mkitem(62, it_misc, {{ukey::awe, 1}});
    mkitem(63, it_misc, {{ukey::command, 250}});

    // The type is part of this lookup, so fear is 1 with no item worn. The report then holds -9,
    // which is no slot number.
    EXPECT_EQ(getitemfx(c, ukey::fear, 0), 1);
    EXPECT_EQ(itemfxslot, -9) << "only the monster type gives fear";

    com[c].itemslot[5] = 60;
    EXPECT_EQ(getitemfx(c, ukey::fear, 0), 2);
    EXPECT_EQ(itemfxslot, 5);

    // The larger item sits in the lower slot on purpose: a maximum must report slot 3, whereas a
    // sum goes on to slot 5.
    com[c].itemslot[3] = 61;
    EXPECT_EQ(getitemfx(c, ukey::fear, 0), 6);
    EXPECT_EQ(itemfxslot, 3) << "maximum: the slot of the largest";
    // The sum is 1 from the type, 6 from slot 3 and 2 from slot 5. Slots are walked upwards, so
    // slot 5 is the last to add.
    EXPECT_EQ(getitemfx(c, ukey::fear, 1), 9);
    EXPECT_EQ(itemfxslot, 5) << "sum: the last slot that added";

    // Awe asks for the commander's leadership on the way; the report is
    // still the awe item's.
    std::memset(com[c].itemslot, 0, sizeof com[c].itemslot);
    com[c].itemslot[17] = 62;
    // The leadership item sits in another slot than the awe item. Looking up leadership along the
    // way must not leave 18 in the report.
    com[c].itemslot[18] = 63;
    // Awe is the item's 1 plus one for each full 25 of leadership above 175: 75 / 25 = 3, so 4 in
    // all.
    EXPECT_EQ(getitemfx(c, ukey::awe, 0), 1 + (250 - 175) / 25);
    EXPECT_EQ(itemfxslot, 17);
}

TEST_F(AttrEngine, RiderPassesOnWhatFollowsTheBestowMark)
{
    struct row {
        const char *name;
        // Pairs are kept in the order given, because the result depends on it. The two items are
        // worn in slots 17 and 18, so the first is read before the second.
        std::vector<kv> first, second;
        int64_t expected;
    } rows[] = {
        {"mark then mr", {{ukey::bestowtomount, 1}, {ukey::mr, 3}}, {}, 3},
        {"mr before any mark", {{ukey::mr, 3}, {ukey::bestowtomount, 1}}, {}, 0},
        {"the mark carries into the next item", {{ukey::bestowtomount, 1}}, {{ukey::mr, 4}}, 4},
        {"a mark of 0 stops it", {{ukey::bestowtomount, 1}}, {{ukey::bestowtomount, 0}, {ukey::mr, 4}},
         0},
    };
    for (const row &r : rows) {
        SetUp();
        int rider = mkunit(1, mon_rider);
        int c = mkcom(0, rider);
        int horse = mkunit(2, mon_horse);
        unit[rider].master = -2;
        unit[horse].master = rider;
        // Both items are emptied and then filled pair by pair. A row without a second list still
        // wears item 61, which then has nothing to give.
        clearitem(60);
        clearitem(61);
        for (kv a : r.first) additemattr(60, a.key, a.value);
        for (kv a : r.second) additemattr(61, a.key, a.value);
        com[c].itemslot[17] = 60;
        com[c].itemslot[18] = 61;
        // The same answer is asked from the rider's side and from the horse's. Leaving out effects
        // changes nothing, since what a rider passes on comes from items and not from effect
        // slots.
        EXPECT_EQ(bestowattr(rider, ukey::mr, 1), r.expected) << r.name;
        EXPECT_EQ(unitattr(horse, ukey::mr, 1), r.expected) << r.name;
        EXPECT_EQ(unitattr_nofx(horse, ukey::mr, 1), r.expected) << r.name;
    }
}

TEST_F(AttrEngine, BattleStatesAndBlessingsOfTheFlagWords)
{
    struct row {
        const char *name;
        ukey key;
        // The effect that is set differs from the key that is read: one battle blessing effect
        // raises attack, defence and the halting of heretics by fixed amounts. For the heretic
        // mark, an effect of 2 gives 3, so the amount is not the effect's value.
        ukey effkey;
        int64_t effval;
        uint64_t flags2;
        int64_t expected;
    } rows[] = {
        {"battle blessing raises attack", ukey::att, ukey::battlebless654, 1, 0, 5},
        {"battle blessing raises defence", ukey::def, ukey::battlebless654, 1, 0, 5},
        {"battle blessing halts heretics", ukey::haltheretic, ukey::battlebless654, 1, 0, 7},
        {"a heretic mark", ukey::heretic, ukey::battlebless651, 2, 0, 3},
        {"an effect of 0 gives nothing", ukey::att, ukey::battlebless654, 0, 0, 0},
        {"dread from the unit's own flag", ukey::dread, ukey::none, 0, uint64_t{1} << 4, 5},
        {"fire shield from the unit's own flag", ukey::fireshield, ukey::none, 0,
         uint64_t{1} << 15, 9},
    };
    for (const row &r : rows) {
        SetUp();
        int u = mkunit(1, mon_man);
        unit[u].flags2 = r.flags2;
        // A key of none means the row sets no effect and relies on the flag word alone.
        if (keynr(r.effkey) > 0) seteffect(u, 0, r.effkey, r.effval);
        // If a row asked for the very key of its effect, the effect's own value would be in the
        // answer too. Taking it out keeps expected to what the battle state adds.
        int64_t own = keynr(r.effkey) > 0 && r.effkey == r.key ? r.effval : 0;
        EXPECT_EQ(unitattr(u, r.key, 1) - own, r.expected) << r.name;
    }
}

TEST_F(AttrEngine, HeroicAbilitiesAdd)
{
    struct row {
        const char *name;
        // Strength is turned into an amount by a rule of each ability. The awe rows fit (strength
        // - 75) / 25 in whole numbers: 125 gives 2, 50 gives -1, and 60 gives -15 / 25, which C++
        // cuts to 0. Ability 106 gives fear 5 even at strength 0.
        int ability, strength;
        ukey key;
        int64_t expected;
    } rows[] = {
        {"inspiring hero", 5, 100, ukey::inspirational, 1},
        {"terrifying hero", 101, 60, ukey::fear, 3},
        {"fear of ability 106", 106, 0, ukey::fear, 5},
        {"301 of ability 106", 106, 7, ukey::k301, 14},
        {"ambidextrous hero", 12, 100, ukey::ambidextrous, 2},
        {"reinvigorated hero", 10, 150, ukey::reinvigoration, 3},
        {"regenerating hero", 109, 45, ukey::regeneration, 2},
        {"mighty hero", 113, 0, ukey::magicpower, 1},
        {"berserk hero", 110, 80, ukey::berserk, 2},
        {"quick caster", 108, 25, ukey::fastcast, 2},
        {"weak awe rounds toward zero", 100, 60, ukey::awe, 0},
        {"awe well below the threshold goes negative", 100, 50, ukey::awe, -1},
        {"strong awe", 100, 125, ukey::awe, 2},
        {"another ability adds nothing", 7, 500, ukey::fear, 0},
    };
    for (const row &r : rows) {
        SetUp();
        int c = mkcom(0, mkunit(1, mon_man));
        com[c].heroability = int16_t(r.ability);
        com[c].heroabilityval = int16_t(r.strength);
        // Asked once of the commander and once of unit 1, which it leads, to show that the ability
        // is counted once on either way.
        EXPECT_EQ(getitemfx(c, r.key, 1), r.expected) << r.name;
        EXPECT_EQ(unitattr(1, r.key, 1), r.expected) << r.name << " through the unit";
    }
}

TEST_F(AttrEngine, NoEffectsVariantAndNthValue)
{
    mkmon(mon_man, 0, {{ukey::morale, 3}, {ukey::morale, 8}});
    int u = mkunit(1, mon_man);
    seteffect(u, 9, ukey::morale, 5);
    // This 8 is the effect's 5 plus the first pair's 3. It is not the second pair, which also
    // happens to be 8 but takes no part in the sum.
    EXPECT_EQ(unitattr(u, ukey::morale, 1), 8);
    EXPECT_EQ(unitattr_nofx(u, ukey::morale, 1), 3);
    // Counting from 0, effects come first and then the type's pairs in list order, here 5, 3, 8.
    // Past the end the answer is 0. Unlike the sum, this reaches the second pair.
    EXPECT_EQ(unitattrnth(u, ukey::morale, 0, 0), 5);
    EXPECT_EQ(unitattrnth(u, ukey::morale, 0, 1), 3);
    EXPECT_EQ(unitattrnth(u, ukey::morale, 0, 2), 8);
    EXPECT_EQ(unitattrnth(u, ukey::morale, 0, 3), 0);
    // A key of 0 empties the slot, though its value is still there. The pairs then move up by one
    // place in the count.
    unit[u].effkey[9] = 0;
    EXPECT_EQ(unitattrnth(u, ukey::morale, 0, 0), 3);
    EXPECT_EQ(unitattrnth(u, ukey::morale, 0, 1), 8);
}

// Every effect slot and every worn-item slot is looked into, the last ones
// too, whichever other slots are empty.
TEST_F(AttrEngine, EveryEffectSlotAndEveryWornSlotCounts)
{
    for (int slot = 0; slot < UNITEFFECTS; slot++) {
        SCOPED_TRACE(slot);
        SetUp();
        int u = mkunit(1, mon_man);
        seteffect(u, slot, ukey::morale, 4);
        EXPECT_EQ(getunitfx(u, ukey::morale), 4);
        EXPECT_EQ(unitattr(u, ukey::morale, 1), 4);
        // The same filled slot must give nothing for another key, so a match depends on the key
        // and not on the slot being in use.
        EXPECT_EQ(getunitfx(u, ukey::mr), 0);
    }
    mkitem(60, it_misc, {{ukey::morale, 2}});
    for (int slot = 0; slot < ITEMSLOTS; slot++) {
        SCOPED_TRACE(slot);
        int c = mkcom(0, mkunit(1, mon_man));
        // This loop does not reset the world, because item 60 has to last. The slots are wiped
        // instead, or the item from the pass before would still be worn and the reported slot
        // would be ambiguous.
        std::memset(com[c].itemslot, 0, sizeof com[c].itemslot);
        com[c].itemslot[slot] = 60;
        EXPECT_EQ(comitemattr(c, ukey::morale, 1, -1), 2);
        EXPECT_EQ(getitemfx(c, ukey::morale, 1), 2);
        EXPECT_EQ(itemfxslot, slot);
    }
}

TEST_F(AttrEngine, NeutralAnswersAndBadNumbers)
{
    int u = mkunit(1, mon_man);
    mkmon(mon_man, 0, {{ukey::morale, 4}});
    // Negative numbers for a unit, commander, type or province mean nobody and get a neutral
    // answer. Numbers past the end of a table are treated differently, as the exits below show.
    EXPECT_EQ(unitattr(-1, ukey::morale, 1), 0);
    EXPECT_EQ(unitattr(u, ukey::none, 1), 0);
    EXPECT_EQ(getitemfx(-1, ukey::morale, 1), 0);
    EXPECT_EQ(getitemfx(5, ukey::morale, 1), 0) << "a free commander slot";
    EXPECT_EQ(comattr(-1, ukey::morale, 1), 0);
    EXPECT_EQ(itemattr(0, ukey::morale), 0);
    EXPECT_EQ(itemattrdef(-3, ukey::morale, 7), 7);
    EXPECT_EQ(getunitfx(-1, ukey::morale), 0);
    EXPECT_EQ(unitattr(u, ukey::morale, 1), 4);
    unit[u].hp = 0;
    EXPECT_EQ(unitattr(u, ukey::morale, 1), 0) << "a dead unit";
    // MAXCOMS is the first number past the table, and asking for it ends the program with a
    // message. The exit runs in a child process, so this test can go on to the next check.
    EXPECT_EXIT(getitemfx(MAXCOMS, ukey::morale, 1), testing::ExitedWithCode(1),
                "getitemfx: bad cnr");
    EXPECT_EXIT(unitattr(MAXUNITS, ukey::morale, 1), testing::ExitedWithCode(1),
                "unitattr: bad unr");
}

TEST_F(AttrEngine, ProvinceNationAndTeamTotals)
{
    mkmon(mon_man, 0, {{ukey::morale, 4}});
    mkmon(mon_beast, 0, {{ukey::morale, -6}});
    mkunit(1, mon_man, nat_a, prov_a);
    mkunit(2, mon_man, nat_b, prov_a);
    mkunit(3, mon_beast, nat_b, prov_a);
    mkunit(4, mon_man, nat_a, prov_b);
    mkunit(5, mon_man, nat_a, prov_a);
    unit[5].hp = 0;  // the dead count for nothing

    // The living units here have 4, 4 and -6, which sum to 2 and have 4 as their largest. For
    // nat_b alone it is 4 - 6 = -2.
    EXPECT_EQ(provattr(prov_a, -1, ukey::morale, 1), 2);
    EXPECT_EQ(provattr(prov_a, -1, ukey::morale, 0), 4);
    EXPECT_EQ(provattr(prov_a, nat_b, ukey::morale, 1), -2);
    EXPECT_EQ(provattr(prov_a, nat_b, ukey::morale, 0), 4);
    EXPECT_EQ(provattr(-1, -1, ukey::morale, 1), 0);
    EXPECT_EQ(provattrmin(prov_a, -1, ukey::morale, 0), -6);
    // The flag does not add units together here: the sum would be 2, but the answer is still the
    // lowest single unit, -6.
    EXPECT_EQ(provattrmin(prov_a, -1, ukey::morale, 1), -6);
    // The one unit in this province has 4, yet the minimum is 0. The result counts from 0 and goes
    // down only for a negative value.
    EXPECT_EQ(provattrmin(prov_b, -1, ukey::morale, 0), 0);
    EXPECT_EQ(nationunitattr(nat_a, ukey::morale, 1), 8);
    // Nation -1 takes in every nation and both provinces: 4 + 4 - 6 + 4 = 6.
    EXPECT_EQ(nationunitattr(-1, ukey::morale, 1), 6);
    EXPECT_EQ(nationunitattr(nat_b, ukey::morale, 0), 4);
    EXPECT_EQ(teamprovattr(prov_a, -1, ukey::morale, 1), 2);
    EXPECT_EXIT(provattr(MAXLAND, -1, ukey::morale, 1), testing::ExitedWithCode(1),
                "provattr: bad lnr");
}

TEST_F(AttrEngine, ProvinceCacheKeepsItsAnswerUntilSwitchedOnAgain)
{
    mkmon(mon_man, 0, {{ukey::morale, 4}});
    mkunit(1, mon_man, nat_a, prov_a);
    mkunit(2, mon_man, nat_b, prov_a);
    provattrcache(1);
    EXPECT_EQ(provattr(prov_a, -1, ukey::morale, 1), 8);
    // Unit 2 dies without the cache being told, so the stored 8 is now out of date. Code that
    // changes units while the cache is on keeps getting old totals until it is switched on anew.
    unit[2].hp = 0;
    EXPECT_EQ(provattr(prov_a, -1, ukey::morale, 1), 8) << "cached within the window";
    EXPECT_EQ(provattr(prov_a, nat_a, ukey::morale, 1), 4) << "another nation filter recomputes";
    EXPECT_EQ(provattr(prov_a, -1, ukey::morale, 0), 4) << "another sum flag recomputes";
    provattrcache(0);
    EXPECT_EQ(provattr(prov_a, -1, ukey::morale, 1), 4) << "switched off: live answer";
    provattrcache(1);
    EXPECT_EQ(provattr(prov_a, -1, ukey::morale, 1), 4) << "switched on again: emptied";
    // The cache is global. Left on, it could hand this test's totals to a later one.
    provattrcache(0);
}

// On randomly filled worlds the cache only saves work: every province total
// asked with it on equals the one asked with it off.
TEST_F(AttrEngine, ProvinceCacheOnAndOffAgreeOnRandomWorlds)
{
    const ukey keys[] = {ukey::morale, ukey::mr, ukey::fear};
    for (int seed = 1; seed <= 5; seed++) {
        SetUp();
        // A fixed seed gives the same world each time, so a seed named in a failure message can be
        // run again by itself.
        setgamernd(seed);
        for (int m = 0; m < 3; m++) {
            int mnr = mon_man + m;
            clearmon(mnr);
            // Values run from -5 to 5, so that sums can cancel and maxima meet negative and zero
            // values.
            for (ukey k : keys) addmonattr(mnr, k, rndn(11) - 5);
        }
        for (int i = 60; i < 64; i++) {
            clearitem(i);
            additemattr(i, keys[rndn(3)], rndn(9) - 2);
        }
        for (int u = 0; u < 120; u++) {
            mkunit(u, mon_man + rndn(3), nat_a + rndn(2), prov_a + rndn(3));
            if (rndn(4) == 0) unit[u].carrieditem = int16_t(60 + rndn(4));
            if (rndn(5) == 0) seteffect(u, 0, keys[rndn(3)], rndn(7) - 3);
        }
        for (int c = 0; c < 8; c++) {
            // The eight commanders lead units 0, 15, 30 up to 105, all of them among the 120 made
            // above. Units must exist before their commanders get items.
            mkcom(c, c * 15);
            for (int s = 17; s < 20; s++) com[c].itemslot[s] = int16_t(rndn(2) ? 60 + rndn(4) : 0);
        }
        struct query {
            int lnr, nation, sum;
            ukey key;
        };
        std::vector<query> qs;
        // The nation filter starts at -1 for everyone, then the first step of nat_a + 1 lands on
        // nat_a, and from there it goes by one up to nat_b.
        for (int l = prov_a; l < prov_a + 3; l++)
            for (int n = -1; n <= nat_b; n += (n < 0 ? nat_a + 1 : 1))
                for (int s = 0; s < 2; s++)
                    for (ukey k : keys) qs.push_back({l, n, s, k});
        std::vector<int> plain;
        // The reference answers are taken with the cache off and before it is first used, so they
        // cannot come from stored totals.
        provattrcache(0);
        for (const query &q : qs) plain.push_back(provattr(q.lnr, q.nation, q.key, q.sum));
        provattrcache(1);
        // Ask each twice in a shuffled order so that hits and misses mix.
        for (int round = 0; round < 2; round++)
            for (size_t i = 0; i < qs.size(); i++) {
                // Steps of 7 visit each query once per round as long as the number of queries is
                // not a multiple of 7. Whoever adds keys or provinces must keep that in mind. The
                // second round starts three places further on.
                size_t j = (i * 7 + size_t(round) * 3) % qs.size();
                EXPECT_EQ(provattr(qs[j].lnr, qs[j].nation, qs[j].key, qs[j].sum), plain[j])
                    << "seed " << seed << " query " << j;
            }
        // Switched off before the next seed rebuilds the world, since stored totals would not
        // notice the change.
        provattrcache(0);
    }
}

TEST_F(AttrEngine, BattlefieldNeighbourCounts)
{
    battlefield.width = 10;
    battlefield.height = 10;
    for (int x = 0; x < 10; x++)
        for (int y = 0; y < 10; y++) battlefield.unit[x][y][0] = -1;
    // Appends a unit to the list of its square. A negative entry ends the list, so the mark moves
    // one place on; a square filled to BFSQUNITS has no mark, and the list must still have one
    // when this is called.
    auto place = [](int u, int x, int y, int owner) {
        mkunit(u, mon_man, owner);
        unit[u].batx = x;
        unit[u].baty = y;
        int i = 0;
        while (battlefield.unit[x][y][i] >= 0) i++;
        battlefield.unit[x][y][i] = u;
        if (i + 1 < BFSQUNITS) battlefield.unit[x][y][i + 1] = -1;
    };
    place(1, 0, 0, nat_a);
    place(2, 1, 1, nat_a);
    place(3, 1, 0, nat_b);
    place(4, 0, 1, 135);  // a battlefield object is nobody's enemy
    place(5, 3, 3, nat_b);
    place(6, 1, 1, nat_b);
    unit[6].hp = 0;
    // The count includes unit 1 itself: with unit 2 one step off diagonally, that makes 2.
    EXPECT_EQ(bffriendcount(1, 1), 2);
    EXPECT_EQ(bfenemycount(1, 1), 1);
    // The second argument is a reach in squares along each axis, so unit 5 at (3,3) lies within 3
    // of (0,0). With unit 3 that makes 2; the dead unit 6 and the object with owner 135 are left
    // out. A negative reach finds nobody.
    EXPECT_EQ(bfenemycount(1, 3), 2);
    EXPECT_EQ(bfenemycount(1, -1), 0);
    EXPECT_EQ(bfenemycount(-1, 2), 0);
}

}  // namespace

namespace {

// A commander's path levels raise the resistances of its own element and
// strengthen auras that are already there.
TEST_F(AttrEngine, PathLevelsOfTheCommander)
{
    struct row {
        const char *name;
        // Resistance goes by steps and not per level: level 2 gives 0, level 3 gives 5, and levels
        // 4 and 5 give 10. Auras grow by the level itself, but only where one exists: Fire 2 turns
        // a heat aura of 3 into 5 and leaves a unit without one at 0.
        int path, level;
        uint64_t monflags;
        ukey key;
        int64_t expected;
    } rows[] = {
        {"Air 3 against shock", 1, 3, 0, ukey::shockres, 5},
        {"Air 4 against shock", 1, 4, 0, ukey::shockres, 10},
        {"Air 2 gives nothing", 1, 2, 0, ukey::shockres, 0},
        {"Fire 5 against fire", 0, 5, 0, ukey::fireres, 10},
        {"Water 3 against cold", 2, 3, 0, ukey::coldres, 5},
        {"Nature 4 against poison", 6, 4, 0, ukey::poisonres, 10},
        {"Earth 4 fends wounds", 3, 4, 0, ukey::woundfend, 1},
        {"Fire 2 feeds a heat aura", 0, 2, mf_heat, ukey::heat, 3 + 2},
        {"Fire without an aura adds none", 0, 2, 0, ukey::heat, 0},
        {"Water 3 feeds a cold aura", 2, 3, mf_cold, ukey::cold, 3 + 3},
        {"Nature 2 brings supplies", 6, 2, 0, ukey::supplybonus, 20},
    };
    for (const row &r : rows) {
        SetUp();
        mkmon(mon_man, r.monflags);
        int c = mkcom(0, mkunit(1, mon_man));
        // The path belongs to the commander, but the question below goes to unit 1, so this also
        // checks that the unit finds its commander.
        com[c].path[r.path] = uint8_t(r.level);
        EXPECT_EQ(unitattr(1, r.key, 1), r.expected) << r.name;
    }
}

}  // namespace
