// Ritual casting rules: the answer codes of ccls and which refusal wins
// when two apply, the gem cost with its rebates and their rounding, and how
// strongly an effect takes hold of a unit.
#include <gtest/gtest.h>

#include "world/game/calendar.h"
#include "world/tables/event.h"
#include "magic/items/ench.h"
#include "magic/spells/ritualrules.h"
#include "runtime/exit.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/reset.h"

namespace {

using namespace spellfx;

// Checks whether a commander may cast a ritual, what it costs in gems, and how strongly an effect
// works on a unit. SetUp builds a state in which the ritual can be cast: a Fire 2, Astral 1 mage
// on land, ten gems of each kind and a ritual that needs Fire 1 and three fire gems. A test then
// spoils a part of that state and compares the answer. Where two rules are broken at once, the
// expected code shows which one ccls reports. The tables are global, so the state has to be
// rebuilt or overwritten between rows.
constexpr int natA = 6, natB = 8;
constexpr int prov = 14, site_conj = 40;
constexpr int mon_mage = 50, mon_other = 51, mon_summon = 52;
constexpr int s_rit = 100;
constexpr int mage_u = 1, mage_c = 0;

class RitualRules : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        fxcommon::clearfixturerows(10, 10);
        emptytable();
        fxcommon::basemon(mon_mage, "Fixture mage", monstats{}, 0);
        fxcommon::basemon(mon_other, "Other", monstats{}, 0);
        fxcommon::basemon(mon_summon, "Summoned", monstats{}, 0);
        kingdom[natA].controller = 1;
        kingdom[natA].nationnr = natA;
        for (int p = 0; p < 10; p++) kingdom[natA].gems[p] = 10;
        // The map has to reach as far as the mage's province.
        highestland = prov;
        land[prov].owner = land[prov].fortowner = natA;
        landmap[prov].terrain = 0;
        for (int i = 0; i < NSCALES; i++) land[prov].scale[i] = 1;
        // Scales are written straight into the province, so a cached value has to be dropped. The
        // rows that change a scale do the same.
        clearscalecache(prov);
        fxcommon::baseunit(mage_u, mon_mage, 10, prov, natA);
        comrec &c = fxcommon::basecom(mage_c, mage_u);
        c.path[0] = 2;  // Fire 2
        c.path[4] = 1;  // Astral 1
        mkspell(s_rit, {"Fixture Ritual", 0, 1, 0, 1, 10020});
        // A gem stands for 100 fatigue, so 300 makes three, well within the ten the nation holds.
        spell[s_rit].fatigue = 300;  // three fire gems
    }
    // Static, because the rows call it from lambdas that capture nothing and so have no object at
    // hand.
    static void attr(int key, int64_t v) { setspellattr(s_rit, static_cast<ukey>(key), v, 0); }
};

TEST_F(RitualRules, AnswerCodesInRuleOrder)
{
    struct row {
        const char *why;
        // A plain function pointer takes only lambdas without captures, so a row can reach nothing
        // but globals, constants and static members.
        void (*spoil)();
        int expected;
    } rows[] = {
        {"castable", [] {}, 1},
        {"a battle spell", [] { spell[s_rit].effect = 2; }, ccls_noritual},
        {"first path too low", [] { spell[s_rit].pathlevel[0] = 3; }, ccls_lowpaths},
        {"second path too low", [] { spell[s_rit].path[1] = 4; spell[s_rit].pathlevel[1] = 2; }, ccls_lowpaths},
        {"lacking gems", [] { kingdom[natA].gems[0] = 2; }, ccls_nogems},
        {"paths before gems", [] { kingdom[natA].gems[0] = 0; spell[s_rit].pathlevel[0] = 3; }, ccls_lowpaths},
        {"water only, on land, low paths too", [] { spell[s_rit].sflags = 0x2000000; spell[s_rit].pathlevel[0] = 3; },
         ccls_needwater},
        {"under water without the water flag", [] { landmap[prov].terrain = 4; }, ccls_nowater},
        {"under water with it", [] { landmap[prov].terrain = 4; spell[s_rit].sflags = 0x800000; }, 1},
        {"immobile army transport", [] { monster[mon_mage].flags |= mf_immobile; spell[s_rit].effect = 10077; },
         ccls_immobile},
        {"immobile teleport", [] { monster[mon_mage].flags |= mf_immobile; spell[s_rit].effect = 10019; }, 1},
        {"immobile teleport, unteleportable",
         [] {
             // The row above lets an immobile mage cast this same effect. Attribute 376 is the
             // only difference, so it alone turns the answer into a refusal.
             monster[mon_mage].flags |= mf_immobile;
             setmonattr(mon_mage, static_cast<ukey>(376), 1);
             spell[s_rit].effect = 10019;
         },
         ccls_immobile},
        {"only in forests", [] { attr(702, 128); }, ccls_terrain},
        {"only in forests, in one", [] { attr(702, 128); landmap[prov].terrain = 128; }, 1},
        {"not in wastes, in one", [] { attr(703, 64); landmap[prov].terrain = 64; }, ccls_terrain},
        {"a high forbidden bit is never tested",
         [] { attr(703, int64_t(1) << 35); landmap[prov].terrain = uint64_t(1) << 35; }, 1},
        {"terrain before flying", [] { attr(702, 128); attr(715, 1); }, ccls_terrain},
        {"sun needed in a cave", [] { attr(741, 1); landmap[prov].terrain = 1 << 12; }, ccls_nosun},
        {"coast needed", [] { attr(713, 1); }, ccls_terrain},
        {"site needed", [] { attr(711, 5); }, ccls_nosite},
        {"must fly", [] { attr(715, 1); }, ccls_cannotfly},
        {"needs an attribute", [] { attr(718, 300); }, ccls_attribute},
        {"barred by an attribute", [] { attr(719, 300); setmonattr(mon_mage, static_cast<ukey>(300), 1); },
         ccls_attribute},
        {"mindless caster", [] { attr(779, 1); monster[mon_mage].mor = 50; }, ccls_mindless},
        {"needs a fort", [] { attr(730, 1); }, ccls_nofort},
        {"only another type", [] { attr(731, mon_other); }, ccls_montype},
        {"one of two types", [] { attr(731, mon_other); attr(731, mon_mage); }, 1},
        {"not this type", [] { attr(744, mon_mage); }, ccls_montype},
        {"province already enchanted, and no gems",
         [] {
             // For effect 10084 the damage field holds the number of the enchantment, 77, which is
             // in force on the province already. The gems are gone too, and the expected code
             // shows that the enchantment is reported before the lack of gems.
             spell[s_rit].effect = 10084;
             spell[s_rit].damage = 77;
             newench(77, prov, -1, 5);
             kingdom[natA].gems[0] = 0;
         },
         ccls_alreadyench},
        {"any enchantment blocks number -1",
         [] {
             // Damage -1 matches whatever enchantment lies on the province, here number 12.
             spell[s_rit].effect = 10085;
             spell[s_rit].damage = -1;
             newench(12, prov, -1, 5);
         },
         ccls_alreadyench},
        {"a unique holder exists",
         [] {
             // The value of attribute 736 is itself an attribute key. One living unit whose type
             // has attribute 301 blocks the ritual, even though it serves another nation.
             attr(736, 301);
             setmonattr(mon_other, static_cast<ukey>(301), 1);
             fxcommon::baseunit(5, mon_other, 10, 3, natB);
         },
         ccls_uniqueholder},
        {"the unique summon lives for us",
         [] {
             // For effect 10137 the damage field holds the type to be summoned. A living unit of
             // that type in the caster's own nation stops the ritual.
             spell[s_rit].effect = 10137;
             spell[s_rit].damage = mon_summon;
             fxcommon::baseunit(5, mon_summon, 10, 3, natA);
         },
         ccls_alivesummon},
        {"the unique summon serves another",
         [] {
             // The same unit under natB stops nothing: here the owner matters, unlike in the row
             // for the unique holder.
             spell[s_rit].effect = 10137;
             spell[s_rit].damage = mon_summon;
             fxcommon::baseunit(5, mon_summon, 10, 3, natB);
         },
         1},
        {"the caster is not affected",
         [] {
             // The caster has to be open to the effect. Bit 19 spares the undead, as in the
             // affectedby test at the end, where it gives 0 on a ghoul.
             spell[s_rit].effect = 10010;
             spell[s_rit].sflags = uint64_t(1) << 19;  // not on the undead
             monster[mon_mage].flags |= mf_undead;
         },
         ccls_notaffected},
        {"needed enchantment missing", [] { attr(746, 55); }, ccls_needench},
        {"needed enchantment in force", [] { attr(746, 55); newench(55, -1, -1, 1000); }, 1},
        {"needed enchantment on the province", [] { attr(746, 55); newench(55, prov, -1, 10); }, 1},
        {"polymorph immune", [] { attr(752, 1); setmonattr(mon_mage, static_cast<ukey>(635), 1); },
         ccls_polyimmune},
        {"death scale needed", [] { attr(775, 3); land[prov].scale[3] = -2; clearscalecache(prov); }, ccls_scale},
        {"too warm", [] { attr(775, 2); land[prov].scale[2] = -2; clearscalecache(prov); }, ccls_toowarm},
        {"scale 0 is a rule too", [] { attr(775, 0); land[prov].scale[0] = -1; clearscalecache(prov); },
         ccls_scale},
        {"first flag mask", [] { attr(776, 4); unit[mage_u].flags |= 4; }, ccls_flags1},
        {"gods only", [] { attr(796, 1); }, ccls_notgod},
        {"no gods", [] { attr(796, -1); unit[mage_u].flags2 |= 1 << 10; }, ccls_isgod},
        {"too large", [] { attr(797, 1); }, ccls_toolarge},
        {"no lich form", [] { spell[s_rit].effect = 10167; setmonattr(mon_mage, static_cast<ukey>(1150), 1); },
         ccls_notaffected},
    };
    for (const row &r : rows) {
        // The lambdas write to global tables, so each row needs the castable state back. Otherwise
        // a flag or attribute from an earlier row could decide the answer.
        SetUp();
        r.spoil();
        // No ritual costs -5, so a cost that ccls forgot to write would show.
        int cost = -5;
        EXPECT_EQ(ccls(mage_c, s_rit, &cost), r.expected) << r.why;
        // The cost is reported for refused rituals too and has to agree with ritualgemcost,
        // whatever the rule that refused.
        EXPECT_EQ(cost, ritualgemcost(mage_c, s_rit)) << r.why;
    }
}

TEST_F(RitualRules, BattleSpellStillReportsItsCost)
{
    // An effect number such as 3, without the 10000 of a ritual, is refused at once. The cost is
    // still filled in, 300 / 100 = 3, and a caller that does not want it may pass null.
    spell[s_rit].effect = 3;
    int cost = 0;
    EXPECT_EQ(ccls(mage_c, s_rit, &cost), ccls_noritual);
    EXPECT_EQ(cost, 3);
    EXPECT_EQ(ccls(mage_c, s_rit, nullptr), ccls_noritual);
}

TEST_F(RitualRules, BadCallersStopTheProgram)
{
    // The call ends the process, so it runs in a child, which has to exit with code 1. The text is
    // a regular expression matched against standard error, hence the escaped brackets.
    EXPECT_EXIT(ccls(-1, s_rit, nullptr), testing::ExitedWithCode(1), "ccls: fel! \\(-1 100\\)");
    // A commander record without a unit is a different failure from a bad commander number and has
    // its own message.
    com[3].unr = -1;
    EXPECT_EXIT(ccls(3, s_rit, nullptr), testing::ExitedWithCode(1), "ccls: bad unr");
}

TEST_F(RitualRules, GemCostRebatesAndRounding)
{
    clearsite(site_conj);
    setsitename(site_conj, "Fixture circle");
    land[prov].sites[0] = site_conj;
    land[prov].siteknown[natA][0] = 1;
    constexpr int ev = 300;
    // Rebates are added up before they are applied. Ten gems with 10 from the site and 20 from the
    // month are 30 off, which leaves 7. A site rebate of 100 counts as 80 and leaves 2 of 10. For
    // a single gem, 50 off leaves 0.5 and gives 0, while 40 off leaves 0.6 and gives 1. The
    // enchantment adds 20, so ten gems become 12, or stay 10 against a site rebate of 20.
    struct row {
        const char *why;
        int fatigue, sitepct, path;
        bool ench123, rebate;
        int expected;
    } rows[] = {
        {"a plain ritual", 1000, 0, 0, false, false, 10},
        {"gems are a hundredth of the fatigue", 150, 0, 0, false, false, 1},
        {"one gem, half off: rounds to none", 100, 50, 0, false, false, 0},
        {"one gem, 40 off: still one", 100, 40, 0, false, false, 1},
        {"the site rebate stops at 80", 1000, 100, 0, false, false, 2},
        {"the month's school adds 20", 1000, 10, 0, false, true, 7},
        {"enchantment and site cancel out", 1000, 20, 0, true, false, 10},
        {"enchantment alone: a fifth more", 1000, 0, 0, true, false, 12},
        {"the enchantment spares non-elements", 1000, 0, 4, true, false, 10},
    };
    // SetUp is not run between these rows, so each one has to write every value it depends on, the
    // zeros included.
    for (const row &r : rows) {
        spell[s_rit].fatigue = int16_t(r.fatigue);
        spell[s_rit].path[0] = int8_t(r.path);
        setsiteattr(site_conj, static_cast<nkey>(60), r.sitepct, 1);
        // The enchantment of an earlier row has to go, or its surcharge would be charged again.
        // Number 0 empties a slot, and highestench goes back to -1 before newench fills one.
        for (auto &e : ench) e.enchnr = 0;
        highestench = -1;
        if (r.ench123) newench(123, -1, -1, 1000);
        turn = 3;
        gecevt[2] = r.rebate ? ev : 0;
        // Effect 79 names a school in its second value. It is 0, the school SetUp gave the ritual,
        // so the rebate applies.
        event[ev].eff[0][0] = 79;
        event[ev].eff[0][1] = 0;  // Conjuration
        event[ev].eff[1][0] = 0;
        EXPECT_EQ(ritualgemcost(mage_c, s_rit), r.expected) << r.why;
    }
    // The event is taken off again before the calls with a bad commander or spell number, which
    // cost 0 rather than stopping the program as ccls does.
    gecevt[2] = 0;
    EXPECT_EQ(ritualgemcost(-1, s_rit), 0);
    EXPECT_EQ(ritualgemcost(mage_c, -1), 0);
}

TEST_F(RitualRules, GemCostGrowsWithTheCastersSize)
{
    // Attribute 747 with value 5 ties the cost to the caster's size. Size 3 pays the plain 2000 /
    // 100 = 20 gems, and each size above or below it adds or takes 5: size 6 pays 20 + 3 * 5 = 35,
    // size 1 pays 20 - 2 * 5 = 10.
    mkspell(s_rit, {"Fixture Lichcraft", 5, 6, 5, 3, 10167, {{747, 5}}});
    spell[s_rit].fatigue = 2000;
    struct row {
        int size, expected;
    } rows[] = {{3, 20}, {4, 25}, {6, 35}, {2, 15}, {1, 10}};
    for (const row &r : rows) {
        setmonattr(mon_mage, ukey::ressize, r.size);
        EXPECT_EQ(ritualgemcost(mage_c, s_rit), r.expected) << "size " << r.size;
    }
}

// The answer is a percentage: 0 leaves the unit untouched, 100 is the normal strength, and 200 or
// 300 multiply it. Numbers from 10000 up are read without the 10000, so 10024 acts as effect 24.
TEST_F(RitualRules, HowStronglyEffectsTakeHold)
{
    fxcommon::basemon(60, "Ghoul", monstats{}, mf_undead);
    fxcommon::basemon(61, "Imp", monstats{}, mf_demon);
    fxcommon::basemon(62, "Bird", monstats{}, mf_flying);
    // Encumbrance is set to 0 here because effect 3 does nothing to a unit without any.
    fxcommon::basemon(63, "Golem", monstats{.enc = 0}, mf_inanimate);
    struct row {
        const char *why;
        int mnr, effect;
        uint64_t spec;
        int expected;
    } rows[] = {
        {"effect 24 on the undead", 60, 10024, 0, 200},
        {"effect 24 on the living", mon_mage, 10024, 0, 100},
        {"effect 25 on a demon", 61, 25, 0, 300},
        {"effect 124 on a demon", 61, 124, 0, 100},
        {"effect 96 on the animate", mon_mage, 96, 0, 0},
        {"effect 96 on the inanimate", 63, 96, 0, 100},
        {"effect 3 without encumbrance", 63, 3, 0, 0},
        {"effect 27 on a mage without astral", mon_mage, 27, 0, 0},
        {"living only, on the undead", 60, 2, uint64_t(1) << 19, 0},
        {"undead only, on a demon", 61, 2, uint64_t(1) << 3, 100},
        {"not on fliers, on a bird", 62, 2, uint64_t(1) << 46, 0},
        {"not on fliers, on a walker", mon_mage, 2, uint64_t(1) << 46, 100},
    };
    for (const row &r : rows) {
        // Unit 4 is rebuilt for each row and has no commander. That is why effect 27 gives 0 on it
        // although its type is the mage's, while the mage's own unit, led by a commander with
        // Astral 1, gives 100 below.
        fxcommon::baseunit(4, r.mnr, 10, prov, natB);
        EXPECT_EQ(affectedby(4, r.effect, r.spec), r.expected) << r.why;
    }
    // The golem's row gave 0 for effect 3, so the half strength has to be shown on a living type.
    fxcommon::baseunit(4, mon_mage, 10, prov, natB);
    unit[4].fatigue = 131;
    EXPECT_EQ(affectedby(4, 3, 0), 50) << "tired units take half";
    EXPECT_EQ(affectedby(mage_u, 27, 0), 100) << "a commander with astral";
    EXPECT_EQ(affectedby(-1, 24, 0), 0);
}

}  // namespace
