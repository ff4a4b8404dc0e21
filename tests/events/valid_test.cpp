/*
 * Checks validevent, which decides whether a row may happen in a province, along with the target
 * chooser and the uniqueness test it goes with. Each test builds the world, writes rows by number
 * and changes one condition at a time; a result above 0 means valid. The mode matters: em_choice
 * applies the full test, em_forced passes over some keys, and em_delayed admits continuations.
 * Several tests count random draws as well, because the number drawn depends on key values and on
 * where a pass stops.
 */
#include <gtest/gtest.h>

#include "events/engine/keys.h"
#include "events/engine/valid.h"
#include "tests/events/evfix.h"

using namespace evfix;

namespace {

struct Valid : ::testing::Test {
    void SetUp() override { build(); }
};

// A value outside -2..2 draws two numbers in the first pass and, outside
// -3..3, one more in the second, which only a row still valid reaches.
TEST_F(Valid, TurnKeyIsTestedUnspreadAndItsValueDrawsTwoNumbers)
{
    row(1, 0);
    addevtreq(1, rk::turn, 30);
    // One turn short fails for certain, which shows that the spread is not applied to this key;
    // the two draws are made all the same.
    turn = 29;
    int r = 1;
    EXPECT_EQ(DRAWS(r = validevent(1, 1, em_choice)), 2);
    EXPECT_LE(r, 0);
    turn = 30;
    EXPECT_EQ(DRAWS(r = validevent(1, 1, em_choice)), 3);
    EXPECT_GT(r, 0);
}

TEST_F(Valid, SmallValuesDrawNothingAndAFailingKeyStopsThePass)
{
    row(1, 0);
    addevtreq(1, rk::lab, 1);      // fails: no lab
    addevtreq(1, rk::turn, 30);    // would draw two
    // The failing lab key comes first, so the pass ends before the turn key can draw. Swapping the
    // keys would change the count.
    EXPECT_EQ(DRAWS(validevent(1, 1, em_choice)), 0);
    land[1].lab = 1;
    turn = 40;
    int r = 0;
    // The lab value of 1 draws nothing; the turn value of 30 draws two in the first pass and one
    // in the second.
    EXPECT_EQ(DRAWS(r = validevent(1, 1, em_choice)), 3);
    EXPECT_GT(r, 0);
}

TEST_F(Valid, SecondPassSpreadsValuesOutsideThreeWithOneDraw)
{
    row(1, 0);
    addevtreq(1, rk::commander, 1);  // within -3..3: no draw in either pass
    EXPECT_EQ(DRAWS(validevent(1, 1, em_choice)), 0);
    row(2, 0);
    addevtreq(2, rk::maxtroops, 100);  // first pass two, second pass one
    int r = 0;
    EXPECT_EQ(DRAWS(r = validevent(1, 2, em_choice)), 3);
    EXPECT_GT(r, 0);
}

TEST_F(Valid, MinpopIsSpreadSoTheSameRowMayPassAndFail)
{
    row(1, 0);
    addevtreq(1, rk::minpop, 100);
    land[1].population = 90;  // 75..124 of the spread: some tests pass, some fail
    int pass = 0, fail = 0;
    for (int i = 0; i < 200; i++) (validevent(1, 1, em_choice) > 0 ? pass : fail)++;
    EXPECT_GT(pass, 0);
    EXPECT_GT(fail, 0);
    land[1].population = 125;  // above the highest spread value
    for (int i = 0; i < 50; i++) EXPECT_GT(validevent(1, 1, em_choice), 0);
    // Just below the lowest spread value of 75, so no draw can let it pass.
    land[1].population = 74;
    for (int i = 0; i < 50; i++) EXPECT_LE(validevent(1, 1, em_choice), 0);
}

TEST_F(Valid, CodeKeysFormAGroup)
{
    row(1, 0);
    addevtreq(1, rk::code, 5);
    // Two code keys on one row are alternatives: matching either is enough, where other keys must
    // each hold.
    addevtreq(1, rk::code, 7);
    const struct {
        int code;
        bool valid;
    } cases[] = {{5, true}, {7, true}, {6, false}, {0, false}};
    for (auto c : cases) {
        provcode(1) = c.code;
        EXPECT_EQ(validevent(1, 1, em_choice) > 0, c.valid) << c.code;
    }
}

TEST_F(Valid, OrPathRescuesAFailedPath)
{
    row(1, 0);
    addevtreq(1, rk::pathfire, 2);
    addevtreq(1, rk::orpathfire + 1, 1);  // air 1
    unitat(0, MON, 1, A);
    comat(0, 0, "Seer");
    const struct {
        int fire, air;
        bool valid;
    } cases[] = {{2, 0, true}, {0, 1, true}, {1, 0, false}, {0, 0, false}, {2, 1, true}};
    // Fire 2 passes alone and air 1 rescues any lack of fire. Fire 1 with air 0 meets neither and
    // fails.
    for (auto c : cases) {
        com[0].path[0] = uint8_t(c.fire);
        com[0].path[1] = uint8_t(c.air);
        EXPECT_EQ(validevent(1, 1, em_choice) > 0, c.valid) << c.fire << " " << c.air;
    }
}

TEST_F(Valid, ForcedModeIgnoresRareUnrestAndScalesButNotDomchance)
{
    row(1, 0);
    // A chance of 0 never passes an ordinary choice, so validity in forced mode can only come from
    // skipping the key.
    addevtreq(1, rk::rare, 0);
    EXPECT_LE(validevent(1, 1, em_choice), 0);
    EXPECT_GT(validevent(1, 1, em_forced), 0);
    row(2, 0);
    addevtreq(2, rk::minunrest, 50);
    EXPECT_LE(validevent(1, 2, em_choice), 0);
    EXPECT_GT(validevent(1, 2, em_forced), 0);
    row(3, 0);
    addevtreq(3, rk::chaos, 3);
    EXPECT_LE(validevent(1, 3, em_choice), 0);
    EXPECT_GT(validevent(1, 3, em_forced), 0);
    row(4, 0);
    addevtreq(4, rk::domchance, 100);  // strength 0: never
    EXPECT_LE(validevent(1, 4, em_choice), 0);
    EXPECT_LE(validevent(1, 4, em_forced), 0);
}

TEST_F(Valid, AScaleChangeThatCannotMoveMakesTheRowInvalid)
{
    row(1, 0);
    addevteff(1, ef::incscale, 2);
    // At 5 the scale is at its end and the row's sole effect could do nothing. At 4 there is still
    // a step to go.
    land[1].scale[2] = 5;
    EXPECT_LE(validevent(1, 1, em_choice), 0);
    land[1].scale[2] = 4;
    EXPECT_GT(validevent(1, 1, em_choice), 0);
    land[1].scale[2] = 5;
    // With a second effect that can work, the blocked scale change no longer makes the row
    // invalid.
    addevteff(1, ef::gold, 10);
    EXPECT_GT(validevent(1, 1, em_choice), 0);
}

TEST_F(Valid, IndependentsAcceptOrdinaryRowsOnlyWithIndepok)
{
    row(1, 0);
    row(2, 0);
    addevtreq(2, rk::indepok, 1);
    // Rarity 13 needs no indepok: the row is valid in province 2 although nobody owns it.
    row(3, 13);
    EXPECT_LE(validevent(2, 1, em_choice), 0);  // province 2 belongs to nobody
    EXPECT_GT(validevent(2, 2, em_choice), 0);
    EXPECT_GT(validevent(2, 3, em_choice), 0);
}

TEST_F(Valid, AContinuationIsNeverChosenDirectlyButValidWhenDue)
{
    row(1, 0);
    addevteff(1, ef::delay, 3);
    row(2, 0);
    // Row 1 carries the delay, which makes the row after it a continuation; only the delayed mode
    // accepts it.
    EXPECT_LE(validevent(1, 2, em_choice), 0);
    EXPECT_GT(validevent(1, 2, em_delayed), 0);
    row(3, 0);
    // With delayskip the continuation may lie further on: here row 5 is tested, two rows after the
    // one that carries the key.
    addevteff(3, ef::delayskip, 50);
    row(4, 0);
    row(5, 0);
    EXPECT_LE(validevent(1, 5, em_choice), 0);
    EXPECT_GT(validevent(1, 5, em_delayed), 0);
}

TEST_F(Valid, PregameRowsAloneDuringGameCreation)
{
    row(1, 0);
    row(2, 0);
    addevtreq(2, rk::pregame, 1);
    turn = -1;
    EXPECT_LE(validevent(1, 1, em_choice), 0);
    EXPECT_GT(validevent(1, 2, em_choice), 0);
    // Turn 0 already counts as play, so the pregame row is refused again.
    turn = 0;
    EXPECT_LE(validevent(1, 2, em_choice), 0);
}

TEST_F(Valid, ValuesTheCommandsAcceptButNoTestDefinesFail)
{
    row(1, 0);
    addevtreq(1, rk::gem, 9);
    // These values make the row fail quietly, unlike an unknown key, which stops the program.
    EXPECT_LE(validevent(1, 1, em_choice), 0);
    row(2, 0);
    addevtreq(2, rk::nation, -1);
    EXPECT_LE(validevent(1, 2, em_choice), 0);
    row(3, 0);
    addevtreq(3, rk::preach, 0);
    EXPECT_LE(validevent(1, 3, em_choice), 0);
    row(4, 0);
    addevtreq(4, rk::notfornation, -1);
    EXPECT_LE(validevent(1, 4, em_choice), 0);
}

TEST_F(Valid, TargetChooserDrawsAmongCommandersThatPassTheTargetTest)
{
    row(1, 0);
    addevtreq(1, rk::targorder, 4);  // research
    unitat(0, MON, 1, A);
    comat(0, 0, "Idler");
    unitat(1, MON, 1, A);
    comat(1, 1, "Reader");
    com[1].hostorder = 4;
    unitat(2, MON, 1, B);  // foreign
    comat(2, 2, "Guest");
    com[2].hostorder = 4;
    // Commander 0 is in the province but lacks order 4. Commander 2 has the order but belongs to
    // B, so commander 1 is the only candidate.
    EXPECT_EQ(evttargtest(0, 1), 0);
    EXPECT_EQ(evttargtest(1, 1), 1);
    int t = -9;
    EXPECT_EQ(DRAWS(t = evttarget(1, 1)), 0);  // one candidate: rndn(1) draws nothing
    EXPECT_EQ(t, 1);
    com[1].hostorder = 0;
    // -2 means that the row has target keys but nobody meets them, which also makes the row
    // invalid. -1 below means that the row asks for no target.
    EXPECT_EQ(evttarget(1, 1), -2);
    EXPECT_LE(validevent(1, 1, em_choice), 0);
    addevtreq(1, rk::targforeignok, 1);
    EXPECT_EQ(evttarget(1, 1), 2);
    row(2, 0);
    EXPECT_EQ(evttarget(1, 2), -1);  // no target keys
}

TEST_F(Valid, UniquenessWalksTheChainBothWays)
{
    row(1, 0);
    addevtreq(1, rk::unique, 2);
    setevtuses(1, 1);
    // The key's value is the number of uses allowed: one use of two leaves the row open, the
    // second closes it.
    EXPECT_EQ(evtunique(1), 1);
    setevtuses(1, 2);
    EXPECT_EQ(evtunique(1), 0);
    // A chain 3..5 with key 58 of value 1: any fired row closes the chain.
    for (int e = 3; e <= 5; e++) {
        row(e, 0);
        addevtreq(e, rk::chain, 1);
    }
    // A row without the key ends the chain after row 5.
    row(6, 0);
    EXPECT_EQ(evtunique(4), 1);
    setevtuses(5, 1);
    // Row 5's use is found from row 3 by walking forward; below, row 3's use is found from row 5
    // by walking back.
    EXPECT_EQ(evtunique(3), 0);
    setevtuses(5, 0);
    setevtuses(3, 1);
    EXPECT_EQ(evtunique(5), 0);
    setevtuses(3, 0);
    EXPECT_EQ(evtunique(5), 1);
}

TEST_F(Valid, BadArgumentsAndUnknownKeysStop)
{
    row(1, 0);
    // Each death check runs in a child process, so the program's stop does not end the test run.
    EXPECT_DEATH(validevent(0, 1, 0), "validevent: bad lnr");
    EXPECT_DEATH(validevent(1, -1, 0), "validevent: bad evtnr");
    addevtreq(1, 300, 1);
    EXPECT_DEATH(validevent(1, 1, 0), "Unknown req_300");
}

TEST_F(Valid, AMisspeltSiteNameLeavesTheRowHarmless)
{
    row(1, 0, "The shrine of [No Such Site Anywhere] glows.");
    addevtreq(1, rk::site, 1);
    // The name in brackets matches no site, and the row is refused instead of stopping the
    // program.
    EXPECT_LE(validevent(1, 1, em_choice), 0);
}

}  // namespace
