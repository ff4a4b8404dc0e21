// Ritual targets and standing ritual orders: the target province codes
// with their messages, range measured along paths, the computer's choice of
// a province to search, and the checks on cast orders.
#include <gtest/gtest.h>

#include <string>

#include "world/tables/item.h"
#include "magic/spells/ritualorders.h"
#include "world/tables/spell.h"
#include "magic/spells/ritualtarget.h"
#include "magic/spells/spellbook.h"
#include "world/provinces/plane.h"
#include "world/provinces/provdist.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/armies/hostorder.h"
#include "world/provinces/scales.h"
#include "world/tables/reset.h"

namespace {

using namespace spellfx;

// Checks where a ritual may be aimed, how the computer picks a province to search, and when a
// standing cast order still holds. SetUp lays out a row of provinces from 1 to 6 with the sea at
// 7, leaves 8 without neighbours, and puts two Fire 3 mages beside a lab in province 1. An order
// is a few fields in the commander's record, and the order of one mage can change what the
// functions answer for the other. The tests therefore write orders through a helper, and drop them
// when a later check must not see them.
constexpr int natA = 6, natA2 = 7, natB = 8;
constexpr int mon_mage = 50;
constexpr int s_far = 100, s_near = 101, s_search = 102, s_search2 = 103, s_tidal = 104, s_battle = 105;
constexpr int mageA_u = 1, mageA_c = 0, mageB_u = 2, mageB_c = 1;
constexpr int home = 1;  // the mages' province

//  1 - 2 - 3 - 4 - 5 - 6 ~ 7 (sea)      8 (alone)
class RitualTarget : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        // The message test compares standard output letter by letter, so log lines must not mix
        // with it.
        debuglevel = 0;  // the message box text alone on standard output
        clearworld(1);
        fxcommon::clearfixturerows(10, 10);
        emptytable();
        turn = 0;
        highestland = 8;
        for (int l = 1; l <= 8; l++) {
            landmap[l] = landmaprec{};
            landmap[l].terrain = 0;
            land[l].owner = land[l].fortowner = natA;
            land[l].lab = 0;
            for (int s = 0; s < NSCALES; s++) land[l].scale[s] = 0;
        }
        // Bit 2, value 4, makes province 7 the sea. It is the only water unless a row floods
        // another province.
        landmap[7].terrain = uint64_t(1) << 2;
        for (int l = 1; l < 7; l++) fxcommon::linkprovs(l, l + 1);
        // The scales were written straight into the provinces, so cached ones are dropped.
        clearallscales();
        for (int n : {natA, natA2, natB}) {
            kingdom[n].controller = 2;
            kingdom[n].nationnr = int16_t(n);
            for (int p = 0; p < 10; p++) kingdom[n].gems[p] = 20;
        }
        // Has to follow the loop, which gives each nation its own number. Sharing natA's number
        // makes natA2 a team mate, which the friendly-only and own-only rows rely on.
        kingdom[natA2].nationnr = natA;
        land[home].lab = 1;
        fxcommon::basemon(mon_mage, "Fixture mage", monstats{}, 0);
        for (auto [u, c] : {std::pair{mageA_u, mageA_c}, std::pair{mageB_u, mageB_c}}) {
            fxcommon::baseunit(u, mon_mage, 10, home, natA);
            fxcommon::basecom(c, u).path[0] = 3;
        }
        // Attribute 700 is the range in provinces: 2 for the strike and 9 for the searches and the
        // wave, which covers the whole row. The ward has none and so reaches only its caster's
        // province.
        mkspell(s_far, {"Far Strike", 2, 1, 0, 1, 10020, {{700, 2}}});
        mkspell(s_near, {"Near Ward", 2, 1, 0, 1, 10020});
        mkspell(s_search, {"Fire Search", 2, 1, 0, 1, 10048, {{700, 9}}});
        mkspell(s_search2, {"Deep Search", 2, 1, 0, 1, 10048, {{700, 9}}});
        mkspell(s_tidal, {"Tidal Wave", 2, 1, 0, 1, 10020, {{700, 9}}});
        mkspell(s_battle, {"Fire Bolt", 2, 1, 0, 1, 2});
    }
    static void attr(int snr, int key, int64_t v) { setspellattr(snr, static_cast<ukey>(key), v, 0); }
    // The host reads the spell from argument 0 and the target from argument 2. Both code 9 and
    // code 60 count as casting a ritual, but 60 also allows casting from an item.
    static void order(int cnr, int code, int snr, int target)
    {
        com[cnr].hostorder = uint8_t(code);
        com[cnr].orderarg[0] = snr;
        com[cnr].orderarg[2] = target;
    }
};

TEST_F(RitualTarget, CodesAndTheirMessages)
{
    struct row {
        const char *why;
        void (*setup)();
        // A legal target is answered with its own province number, any other with one of the stc
        // codes.
        int target, expected;
        const char *message;
    } rows[] = {
        {"a legal target", [] {}, 2, 2, ""},
        {"no province", [] {}, 0, stc_noprov, ""},
        {"past the map", [] {}, 1990, stc_noprov, ""},
        {"under water refused", [] { attr(s_far, 704, 4); }, 7, stc_nowater, "You can not choose an underwater province"},
        {"water refused, and out of range too", [] { attr(s_far, 704, 4); landmap[3].terrain = 4; }, 3, stc_nowater,
         "You can not choose an underwater province"},
        {"land refused", [] { attr(s_far, 701, 4); }, 2, stc_noland, "You can not choose a province above the surface"},
        {"cave refused", [] { attr(s_far, 704, 4100); landmap[2].terrain = 1 << 12; }, 2, stc_nocave,
         "You can not choose a cave province"},
        {"cave under water: the water rule first",
         [] { attr(s_far, 704, 4100); landmap[2].terrain = (1 << 12) | 4; }, 2, stc_nowater,
         "You can not choose an underwater province"},
        {"forest needed", [] { attr(s_far, 701, 128); }, 2, stc_noforest,
         "That province is not a forest or a kelp forest province."},
        {"forest needed, source rule wording", [] { attr(s_far, 701, 128); attr(s_far, 702, 1); }, 2, stc_noforest,
         "That province is not a forest province."},
        {"kelp forest counts as forest", [] { attr(s_far, 701, 128); landmap[2].terrain = 128 | 4; }, 2, 2, ""},
        {"mountains needed", [] { attr(s_far, 701, 0x800010); }, 2, stc_nomountain,
         "That is not a mountain, highlands or crystal cave province."},
        {"highlands count", [] { attr(s_far, 701, 0x800010); landmap[2].terrain = 16; }, 2, 2, ""},
        {"waste needed", [] { attr(s_far, 701, 64); }, 2, stc_nowaste, "That is not a waste province."},
        {"swamp needed", [] { attr(s_far, 701, 32); }, 2, stc_noswamp, "That is not a swamp province."},
        {"other terrain", [] { attr(s_far, 701, 256); }, 2, stc_terrain, "Wrong terrain in target province."},
        {"coast needed", [] { attr(s_far, 712, 1); }, 2, stc_nocoast, "That is not a coastal province."},
        {"friendly only, enemy", [] { attr(s_far, 738, 1); land[2].owner = natB; }, 2, stc_enemy,
         "You cannot choose an enemy province."},
        {"friendly only, a team mate's", [] { attr(s_far, 738, 1); land[2].owner = natA2; }, 2, 2, ""},
        {"own only, a team mate's", [] { attr(s_far, 786, 1); land[2].owner = natA2; }, 2, stc_notown,
         "You must choose a province under your control."},
        {"own lab needed", [] { attr(s_far, 788, 1); }, 2, stc_nolab, "The destination must contain one of your labs."},
        {"own lab there", [] { attr(s_far, 788, 1); land[2].lab = 1; }, 2, 2, ""},
        {"own dominion needed", [] { attr(s_far, 789, 1); }, 2, stc_nodominion, "That province is not under your dominion."},
        {"one ritual a province", [] { attr(s_far, 725, 1); order(mageB_c, 9, s_far, 2); }, 2, stc_twice,
         "Two rituals of this type cannot target the same province."},
        {"one ritual a province, another target", [] { attr(s_far, 725, 1); order(mageB_c, 9, s_far, 3); }, 2, 2, ""},
        {"out of range", [] {}, 6, stc_range, "Target province is out of range"},
        {"range 0: own province", [] {}, home, home, ""},
    };
    for (const row &r : rows) {
        // The setups change terrain, owners and spell attributes in global tables, so each row
        // starts from a fresh map.
        SetUp();
        r.setup();
        EXPECT_EQ(stc(mageA_c, s_far, r.target, 0), r.expected) << r.why;
        // Output is caught only around the second call, whose last argument 1 asks for the
        // message. The code has to be the same with and without it.
        testing::internal::CaptureStdout();
        EXPECT_EQ(stc(mageA_c, s_far, r.target, 1), r.expected) << r.why;
        const std::string out = testing::internal::GetCapturedStdout();
        // A message ends with a newline, but a row without a message must print nothing at all,
        // not even an empty line.
        EXPECT_EQ(out, *r.message ? std::string(r.message) + "\n" : "") << r.why;
    }
    // Province 2 is the next one, yet range 0 has its own code for it instead of the one for being
    // out of range.
    EXPECT_EQ(stc(mageA_c, s_near, 2, 0), stc_ownonly) << "range 0 reaches only home";
    EXPECT_EQ(stc(mageA_c, s_near, home, 0), home);
}

TEST_F(RitualTarget, TidalWaveGoesByItsExactName)
{
    // The wave's range covers both provinces, so distance plays no part: 2 has no sea beside it,
    // while 6 borders 7.
    EXPECT_EQ(stc(mageA_c, s_tidal, 2, 0), stc_tidalcoast);
    EXPECT_EQ(stc(mageA_c, s_tidal, 6, 0), 6) << "beside the sea";
    // Only the case of two letters changes, and the coast rule no longer applies.
    setspellname(s_tidal, "tidal wave");
    EXPECT_EQ(stc(mageA_c, s_tidal, 2, 0), 2);
}

TEST_F(RitualTarget, RangeAlongPaths)
{
    // Range 2 from province 1: the path cost past the first step decides.
    EXPECT_EQ(stc(mageA_c, s_far, 2, 0), 2);
    EXPECT_EQ(stc(mageA_c, s_far, 8, 0), stc_range) << "no path at all";
    EXPECT_EQ(ritrange(mageA_c, s_far), 2);
    EXPECT_EQ(ritrange(mageA_c, s_near), 0);
    // Sealed planes: nothing passes between them.
    highestplane = 1;
    // The map is cut in two, 1 to 4 and 5 to 8, with the second plane sealed by flag 0x100.
    // Province 5 is four steps away and out of range as well, but the planes are reported first.
    plane[0].first = 1;
    plane[0].last = 4;
    plane[1].first = 5;
    plane[1].last = 8;
    plane[1].pflags = 0x100;
    EXPECT_EQ(stc(mageA_c, s_far, 5, 0), stc_planes);
    // The planes are taken away again, so that the map is undivided afterwards.
    plane[1].pflags = 0;
    highestplane = -1;
}

TEST_F(RitualTarget, SearchTargetsOfTwoMages)
{
    // For a search the damage field names the path looked for, here fire for both spells. The
    // second mage thus has a different spell but the same aim, and must still keep off the first
    // one's province.
    spell[s_search].damage = 0;
    spell[s_search2].damage = 0;
    for (int l = 2; l <= 6; l++) land[l].searched[natA][0] = 0;
    const int first = rdt(natA, mageA_c, s_search);
    ASSERT_GT(first, 0);
    // rdt only picks a province. Until the order is written, the other mage has nothing to see.
    order(mageA_c, 9, s_search, first);
    const int second = rdt(natA, mageB_c, s_search2);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second) << "the second mage sees the first one's order";
    EXPECT_EQ(searchritualordered(natA, first, 0), 1);
    EXPECT_EQ(searchritualordered(natA, first, 51), 1) << "51 counts as fire";
    EXPECT_EQ(searchritualordered(natA, first, 4), 0);
    EXPECT_EQ(searchritualordered(natB, first, 0), 0);

    // A province searched to level 4 is skipped, even the only one.
    for (int l = 1; l <= 8; l++) land[l].searched[natA][0] = 4;
    // The first mage's order is dropped, so the -1 that follows comes from the searched levels
    // alone.
    order(mageA_c, 0, 0, 0);
    EXPECT_EQ(rdt(natA, mageB_c, s_search), -1);
    EXPECT_EQ(rdt(natA, mageB_c, s_far), -1) << "not a search";
    EXPECT_EQ(rdt(natA, mageB_c, 0), -1);
}

TEST_F(RitualTarget, BloodSearchAvoidsTheSea)
{
    // The mages only have fire, so the search is turned into a blood ritual and its caster gets
    // Blood 3.
    spell[s_search].damage = 8;
    spell[s_search].path[0] = 8;
    com[mageA_c].path[8] = 3;
    // Only the sea and a far land province are left to search.
    for (int l = 1; l <= 8; l++) land[l].searched[natA][8] = 4;
    // The sea is six steps away and province 5 four, both within range 9. Leaving just these two
    // shows that the sea is passed over.
    land[7].searched[natA][8] = 0;
    land[5].searched[natA][8] = 0;
    EXPECT_EQ(rdt(natA, mageA_c, s_search), 5);
}

TEST_F(RitualTarget, StandingOrderChecks)
{
    struct row {
        const char *why;
        void (*setup)();
        // Valid orders give 1, and the negative numbers tell what broke. When gems run out the
        // order stays, but paths that are too low end it. The last row has no researched spell
        // either, yet gives -2 and not -7, so the place is checked first.
        int expected;
    } rows[] = {
        {"valid", [] { addtospellbook(s_far, natA); order(mageA_c, 9, s_far, 2); }, 1},
        {"no order", [] { order(mageA_c, 0, s_far, 2); }, -3},
        {"no spell", [] { order(mageA_c, 60, -1, 2); }, 0},
        {"no lab", [] { addtospellbook(s_far, natA); order(mageA_c, 9, s_far, 2); land[home].lab = 0; }, -5},
        {"not the fort's", [] { addtospellbook(s_far, natA); order(mageA_c, 9, s_far, 2); land[home].fortowner = natB; },
         -4},
        {"no mage", [] { addtospellbook(s_far, natA); order(mageA_c, 9, s_far, 2); com[mageA_c].path[0] = 0; }, -6},
        {"target out of range", [] { addtospellbook(s_far, natA); order(mageA_c, 9, s_far, 6); }, -9},
        {"range 0 is not checked", [] { addtospellbook(s_near, natA); order(mageA_c, 9, s_near, 6); }, 1},
        {"not researched", [] { order(mageA_c, 9, s_far, 2); }, -7},
        {"lacking gems keeps it", [] { addtospellbook(s_far, natA); order(mageA_c, 9, s_far, 2); kingdom[natA].gems[0] = 0; },
         1},
        {"paths too low breaks it",
         [] { addtospellbook(s_far, natA); order(mageA_c, 9, s_far, 2); spell[s_far].pathlevel[0] = 5; }, -8},
        {"nowhere", [] { order(mageA_c, 9, s_far, 2); unit[mageA_u].lnr = -7; }, -2},
    };
    for (const row &r : rows) {
        // Earlier rows put the strike into the spellbook. It has to be emptied again, or the row
        // without research would pass.
        SetUp();
        r.setup();
        EXPECT_EQ(validateritual(mageA_c), r.expected) << r.why;
    }
    EXPECT_EQ(validateritual(-1), -1);

    // A ritual item carries its own rights: no lab, no research, no mage.
    SetUp();
    clearitem(30);
    setitemname(30, "Fixture rod");
    // An item names its ritual by text, so this must match the name given to the strike in SetUp.
    // The size passed keeps the copy inside the field.
    std::snprintf(item[30].spell, sizeof item[30].spell, "%s", "Far Strike");
    com[mageA_c].itemslot[0] = 30;
    com[mageA_c].path[0] = 0;
    land[home].lab = 0;
    // Code 60 is needed here. The mage now has no path, no lab and no researched spell, and only
    // the item makes the order valid.
    order(mageA_c, 60, s_far, 2);
    EXPECT_EQ(validateritual(mageA_c), 1);
    order(mageA_c, 60, s_far, 6);
    EXPECT_EQ(validateritual(mageA_c), -9) << "but not the target check";
}

TEST_F(RitualTarget, CountsOfOrdersAndKinds)
{
    order(mageA_c, 9, s_far, 2);
    order(mageB_c, 60, s_far, 3);
    // The count takes in both order codes. A nation or target of -1 leaves that test out.
    EXPECT_EQ(countritualorders(s_far, natA, -1), 2);
    EXPECT_EQ(countritualorders(s_far, natA, 3), 1);
    EXPECT_EQ(countritualorders(s_far, natB, -1), 0);
    EXPECT_EQ(countritualorders(s_far, -1, 2), 1);
    unit[mageB_u].hp = 0;
    EXPECT_EQ(countritualorders(s_far, -1, -1), 1) << "the dead cast nothing";

    // Kind 1 and kind 2 are two groups of moving rituals: 10019 is the teleport of the ritual
    // rules tests and 10077 their army transport. Other effects give 0, the battle spell's
    // included.
    struct row {
        int effect, kind;
    } rows[] = {{10019, 1}, {10049, 1}, {10095, 1}, {10077, 2}, {10079, 2}, {10020, 0}, {2, 0}};
    for (const row &r : rows) {
        spell[s_near].effect = r.effect;
        EXPECT_EQ(ritualclass(s_near), r.kind) << r.effect;
    }
    EXPECT_EQ(ritualclass(0), 0);

    spellbook[natA][0] = int16_t(s_battle);
    // The end mark stops the search, so the strike stored behind it counts as unknown.
    spellbook[natA][1] = -1;
    spellbook[natA][2] = int16_t(s_far);
    EXPECT_EQ(spres(mageA_c, s_battle), 1);
    EXPECT_EQ(spres(mageA_c, s_far), 0) << "past the end mark";
    EXPECT_EXIT(spres(-1, 3), testing::ExitedWithCode(1), "spres: fel! \\(-1 3\\)");

    // The row stores the commander, while hasfarkill is asked about a unit and has to find its
    // commander first. The last argument is compared with the third value, 4, and -1 accepts any
    // nation or value.
    fkr[0][0] = mageA_c;
    fkr[0][1] = 5;
    fkr[0][2] = 4;
    // The highest row in use, so row 0 is looked at.
    highfarkillrit = 0;
    EXPECT_EQ(hasfarkill(mageA_u, natA, 4), 1);
    EXPECT_EQ(hasfarkill(mageA_u, -1, -1), 1);
    EXPECT_EQ(hasfarkill(mageA_u, natA, 3), 0);
    EXPECT_EQ(hasfarkill(mageA_u, natB, 4), 0);
    EXPECT_EQ(hasfarkill(mageB_u, -1, -1), 0);
    EXPECT_EQ(hasfarkill(5, -1, -1), 0) << "no commander";
}

TEST_F(RitualTarget, StepsBetweenProvinces)
{
    // Six steps is the farthest the search goes, as from 1 to 7. Beyond that, with no way through,
    // or from a bad province number, the answer is 999.
    struct row {
        int from, to, steps;
    } rows[] = {{1, 1, 0}, {1, 2, 1}, {1, 7, 6}, {2, 7, 5}, {1, 8, 999}, {0, 3, 999}};
    for (const row &r : rows) EXPECT_EQ(provdist6(r.from, r.to), r.steps) << r.from << "->" << r.to;
    // Now a way to 8 exists, so the 999 comes from the limit and no longer from the gap.
    fxcommon::linkprovs(7, 8);
    EXPECT_EQ(provdist6(1, 8), 999) << "seven steps is beyond the search";
}

TEST_F(RitualTarget, SearchesOfAllPathsAndOfSorceryBlockEachOther)
{
    // Code 55 is the one named all10 and 52 is sorcery. Neither is a single path, and they differ,
    // yet an order for the first must keep the second away.
    spell[s_search].damage = 55;
    spell[s_search2].damage = 52;
    const int first = rdt(natA, mageA_c, s_search);
    ASSERT_GT(first, 0);
    // Given with code 60, which shows that an order of that kind blocks a province just as code 9
    // does.
    order(mageA_c, 60, s_search, first);
    EXPECT_EQ(searchritualordered(natA, first, 52), 1);
    EXPECT_EQ(searchritualordered(natA, first, 9), 1);
    EXPECT_EQ(searchritualordered(natA, first, 3), 0);
    const int second = rdt(natA, mageB_c, s_search2);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    // Home provinces are never searched from afar.
    kingdom[natA].capital = int16_t(second);
    order(mageA_c, 0, 0, 0);
    EXPECT_NE(rdt(natA, mageB_c, s_search2), second);
}

}  // namespace
