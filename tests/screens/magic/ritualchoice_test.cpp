// Ordering a ritual: the casting rules that stop it or let an item's
// ritual through, the target dialogs, the gems put into it and given back,
// a wish's words, and a laboratory item too heavy to send.
#include "tests/screens/magic/magicfix.h"

#include "magic/rituals/wishparse.h"
#include "magic/spells/ritualrules.h"
#include "host/phases/phases.h"
#include "orders/rho.h"
#include "screens/magic/castritual.h"
#include "world/armies/hostorder.h"
#include "world/units/unitattr.h"

using namespace magicfx;

namespace ritualtest {

// -99 means that the screen has not returned: no expected answer of these functions uses it.
// castritual answers 1 for an order given, 0 for one given up and a negative number for a refusal.
int castspell = 0, castitem = 0, castresult = -99, gemsresult = -99, wishresult = -99;
void castscreen() { castresult = castritual(mage, castspell, castitem); }
void gemscreen() { gemsresult = boostgems(mage, castspell, 0); }
void wishscreen() { wishresult = wishprompt(mage); }

// Starts each test with a mage of modest paths and with the shared inputs and results cleared,
// since those are globals that outlive a test.
class RitualChoice : public MagicWorld {
protected:
    void SetUp() override
    {
        MagicWorld::SetUp();
        paths({2, 1, 0, 0, 1});  // Fire, Air and Astral
        castspell = castitem = 0;
        castresult = gemsresult = wishresult = -99;
    }
};

TEST_F(RitualChoice, TheCastingRulesStopAMageButAnItemRitualOnlyForTheCastersOwnRules)
{
    struct row {
        const char *name;
        int spell, item;
        int result;
        const char *dialog;  // the dialog that opens, null none
    };
    // With item 1 the mage's own paths no longer count, so Unweave gets as far as its target
    // dialog and the result stays -99 when the script runs out. The need for water holds for mage
    // and item alike.
    const row rows[] = {
        {"a mage too weak for the ritual", sp_unweave, 0, ccls_lowpaths, nullptr},
        {"an item's ritual beyond the caster's paths asks its target", sp_unweave, 1, -99, "Dispel which enchantment"},
        {"a ritual only for the sea, from a mage", sp_tide, 0, ccls_needwater, nullptr},
        {"a ritual only for the sea, from an item", sp_tide, 1, ccls_needwater, nullptr},
        {"no spell", 0, 0, -9, nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        castspell = r.spell;
        castitem = r.item;
        // Without this the row that expects -99 could not tell an open dialog from the answer of
        // the row before.
        castresult = -99;
        const std::string got = rec(castscreen, "");
        EXPECT_EQ(castresult, r.result);
        if (r.dialog) { EXPECT_TRUE(shows(got, r.dialog)) << got.substr(0, 2000); }
        // Neither a refusal nor a dialog still open may change the order the mage had.
        EXPECT_EQ(com[mage].hostorder, ho_defend);
    }
}

TEST_F(RitualChoice, AnItemRitualCancelledInItsTargetDialogGivesNoOrder)
{
    castspell = sp_unweave;
    castitem = 1;
    const std::string r = rec(castscreen, "key esc\n-\n");
    expectrecord("magic_ritual_dispel.txt", r);
    // Leaving the dialog is 0, not a refusal code, and the mage keeps his old order.
    EXPECT_EQ(castresult, 0);
    EXPECT_EQ(com[mage].hostorder, ho_defend);
}

TEST_F(RitualChoice, ARitualWithoutATargetAsksOnlyForTheGems)
{
    castspell = sp_kindle;
    // Kindle costs 3 gems. One press of + makes it 4, which leaves 1 of the 5 in the treasury.
    kingdom[nat_a].gems[0] = 5;
    const std::string r = rec(castscreen, "type +\n-\nkey return\n-\n");
    expectrecord("magic_ritual_boost.txt", r);
    EXPECT_EQ(castresult, 1);
    EXPECT_EQ(com[mage].hostorder, ho_ritual);
    EXPECT_EQ(com[mage].orderarg[0], sp_kindle);
    EXPECT_EQ(com[mage].orderarg[1], 4);
    EXPECT_EQ(com[mage].orderarg[2], 0) << "no target";
    EXPECT_EQ(kingdom[nat_a].gems[0], 1) << "the order sets the gems aside";
    // The reset reads the order to learn what to return: 1 left and 4 paid make 5 again.
    EXPECT_EQ(rho(mage), 1);
    EXPECT_EQ(kingdom[nat_a].gems[0], 5) << "a reset gives them back";
}

TEST_F(RitualChoice, BoostingStopsAtTheStockAndNeverGoesBelowTheCost)
{
    castspell = sp_kindle;
    kingdom[nat_a].gems[0] = 5;
    struct row {
        const char *name;
        const char *script;
        int gems;
    };
    // From the cost of 3 with 5 in stock, three presses of + go 4, 5, 5. In the second row + gives
    // 4, the first - gives 3, and neither the next - nor d goes lower. Cancel answers -1, which
    // cannot be mistaken for a number of gems.
    const row rows[] = {
        {"three presses of + add two", "type +\n-\ntype +\n-\ntype +\n-\nkey return\n", 5},
        {"- never goes below the cost", "type +\n-\ntype -\n-\ntype -\n-\ntype d\n-\nkey return\n", 3},
        {"u adds one", "type u\n-\nkey return\n", 4},
        {"Cancel", "type +\n-\nkey esc\n", -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        gemsresult = -99;
        // The scripts in the table end at their last key, and the closing "-" is added here for
        // all of them.
        const std::string got = rec(gemscreen, std::string(r.script) + "-\n");
        EXPECT_EQ(gemsresult, r.gems);
        // boostgems only answers a number; taking the gems is left to its caller, so the stock is
        // still 5 after each row, the cancelled one included.
        EXPECT_EQ(kingdom[nat_a].gems[0], 5) << "nothing is taken while the player chooses";
        if (r.gems == 5) { EXPECT_TRUE(shows(got, "There are 0 fire gems left")); }
        if (r.gems == 3) { EXPECT_TRUE(shows(got, "3 are put into the spell")); }
    }
}

TEST_F(RitualChoice, GemsAtTheEdges)
{
    struct row {
        const char *name;
        int spell, stock;
        int gems;
        bool dialog;
    };
    // The box opens for a shortage but not when there is nothing to choose: a cost of 0 answers 0,
    // and a stock that just meets the cost answers the cost at once. Kindle with 2 gems is one
    // short of 3 and answers -1 after its message.
    const row rows[] = {
        {"a Holy ritual costs nothing and asks nothing", sp_blessing, 0, 0, false},
        {"no gems of the path", sp_kindle, 0, -1, true},
        {"exactly the cost", sp_stonecall, 1, 1, false},
        {"one short", sp_kindle, 2, -1, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // Both stocks are written for every row, so no row depends on what an earlier one left.
        kingdom[nat_a].gems[0] = r.stock;
        kingdom[nat_a].gems[9] = r.stock;
        castspell = r.spell;
        gemsresult = -99;
        const std::string got = rec(gemscreen, "key return\n-\n");
        EXPECT_EQ(gemsresult, r.gems);
        // Compares two truth values, so a box that should not open fails the row just as a missing
        // one does.
        EXPECT_EQ(shows(got, "box 0"), r.dialog) << got.substr(0, 1500);
        if (r.gems < 0) { EXPECT_TRUE(shows(got, "You do not have enough")) << got.substr(0, 1500); }
    }
}

TEST_F(RitualChoice, ChoosevisTakesTheGemsFromTheTreasury)
{
    castspell = sp_kindle;
    kingdom[nat_a].gems[0] = 6;
    // Unlike boostgems, choosevis takes what was chosen: 6 in stock less 4 put in leaves 2.
    rec([] { gemsresult = choosevis(mage, castspell, 0); }, "type +\n-\nkey return\n-\n");
    EXPECT_EQ(gemsresult, 4);
    EXPECT_EQ(kingdom[nat_a].gems[0], 2);
}

TEST_F(RitualChoice, AWishIsAskedWhenTheOrderIsGiven)
{
    castspell = spell_wish;
    const std::string r = rec(castscreen, "type a lot of gold\n-\nkey return\n-\n");
    expectrecord("magic_ritual_wish.txt", r);
    EXPECT_EQ(castresult, 1);
    EXPECT_EQ(com[mage].hostorder, ho_ritual);
    EXPECT_EQ(com[mage].orderarg[0], spell_wish);
    // The wish is kept as its parsed kind, in the argument that holds the target for other
    // rituals.
    EXPECT_EQ(com[mage].orderarg[2], wk_gold) << "a lot of gold is asked as gold";
}

TEST_F(RitualChoice, HostileWishesReachOnlyTheParser)
{
    struct row {
        const char *name;
        std::string script;
        int result;
    };
    const std::string longwish(3400, 'g');
    // wishprompt answers 1 for a wish it understood and -1 when the player ends without one. The
    // last row types a wish after a refused text, which shows that a refusal leaves the prompt
    // open to another try.
    const row rows[] = {
        {"3400 characters", "type " + longwish + "\n-\nkey return\n-\nkey return\n-\nkey return\n-\n", -1},
        {"format characters", "type %s%n%x%d\n-\nkey return\n-\nkey return\n-\nkey return\n-\n", -1},
        {"a blank answer", "key return\n-\n", -1},
        {"a line of blanks", "key 32\nkey 32\nkey 32\n-\nkey return\n-\n", -1},
        {"nothing", "type nothing\n-\nkey return\n-\n", -1},
        {"the gold after a refusal", "type %n\n-\nkey return\n-\nkey return\n-\ntype the gold\n-\nkey return\n-\n", 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        wishresult = -99;
        // Cleared for each row, so the check after the loop sees only what the last row stored;
        // the accepted wish has to stay last in the table.
        com[mage].orderarg[2] = 0;
        rec(wishscreen, r.script);
        EXPECT_EQ(wishresult, r.result);
    }
    EXPECT_EQ(com[mage].orderarg[2], wk_gold);
}

TEST_F(RitualChoice, GivingUpAWishSetsNoOrderAndTakesNothing)
{
    castspell = spell_wish;
    const stores before = stores::of(nat_a);
    rec(castscreen, "type nothing\n-\nkey return\n-\n");
    // The -1 of the wish prompt becomes 0 here, the same answer as for leaving any other dialog of
    // the order.
    EXPECT_EQ(castresult, 0);
    EXPECT_EQ(com[mage].hostorder, ho_defend);
    EXPECT_TRUE(stores::of(nat_a) == before);
}

TEST_F(RitualChoice, AHeavyLaboratoryItemIsNotSent)
{
    castspell = sp_courier;
    // The attribute makes the item too heavy; the snapshot of the stores follows, just before the
    // screen runs.
    setitemattr(item_lab, static_cast<ukey>(1435), 1);
    const stores before = stores::of(nat_a);
    rec(castscreen, "clickid 100\n-\n");
    // The refusal comes after the item is chosen but before it leaves the laboratory, so there is
    // nothing to give back.
    EXPECT_EQ(castresult, -18);
    EXPECT_TRUE(stores::of(nat_a) == before) << "the laboratory keeps the item";
    EXPECT_EQ(com[mage].hostorder, ho_defend);
}

TEST_F(RitualChoice, ALightLaboratoryItemGoesWithTheOrderAndComesBackOnAReset)
{
    castspell = sp_courier;
    rec(castscreen, "clickid 100\n-\n");
    EXPECT_EQ(castresult, 1);
    EXPECT_EQ(com[mage].orderarg[4], item_lab);
    // An empty slot may hold 0 or a negative number, so both pass.
    EXPECT_LE(kingdom[nat_a].labitem[0], 0);
    // The reset takes the item number from orderarg[4] and puts it back into the slot it came
    // from.
    EXPECT_EQ(rho(mage), 1);
    EXPECT_EQ(kingdom[nat_a].labitem[0], item_lab);
}

}  // namespace ritualtest

namespace ritualtest {

// The order the dialogs set is the ritual the month casts: two gems put
// into a ritual that turns its extra gems into gold come out as gold, and
// the gems stay spent.
TEST_F(RitualChoice, TheMonthCastsTheRitualTheDialogsOrdered)
{
    spell[sp_kindle].effect = 10117;
    spell[sp_kindle].damage = 10;  // gold a gem
    kingdom[nat_a].gems[0] = 10;
    castspell = sp_kindle;
    // Two presses of + raise the cost of 3 to 5, so the ritual gets 2 extra gems and 5 of the 10
    // stay in the treasury.
    rec(castscreen, "type +\n-\ntype +\n-\nkey return\n-\n");
    ASSERT_EQ(castresult, 1);
    EXPECT_EQ(com[mage].orderarg[1], 5);
    EXPECT_EQ(kingdom[nat_a].gems[0], 5);
    // Read after the order and before the month, so that only the month's own change is measured:
    // 2 extra gems at 10 gold each are 20.
    const int gold = kingdom[nat_a].gold;
    host_c();
    EXPECT_EQ(kingdom[nat_a].gold, gold + 2 * 10) << "the two extra gems became gold";
    EXPECT_EQ(kingdom[nat_a].gems[0], 5) << "the gems paid stay spent";
}

}  // namespace ritualtest

namespace ritualtest {

// A ritual that raises a fort asks for the fort type and keeps it in the
// order, where a sending ritual keeps its laboratory item: the laboratory
// is not touched.
TEST_F(RitualChoice, AFortRitualKeepsTheFortTypeAndLeavesTheLaboratory)
{
    constexpr int sp_bastion = 77;
    mkritual(sp_bastion, "Raise Bastion", 0, 1, 100, 10001);
    setspellattr(sp_bastion, static_cast<ukey>(794), 1);
    // Entering the new ritual in the nation's book lets the mage order it.
    spellbook[nat_a][0] = static_cast<int16_t>(sp_bastion);
    castspell = sp_bastion;
    const stores before = stores::of(nat_a);
    rec(castscreen, "key esc\n-\n");
    EXPECT_EQ(castresult, 0) << "Cancel in the fort list";
    // The list's ids are 100 and the fort type, so 125 chooses type 25, the number expected in the
    // order.
    rec(castscreen, "clickid 125\n-\n");
    EXPECT_EQ(castresult, 1);
    EXPECT_EQ(com[mage].orderarg[4], 25);
    // Compares every slot: a 25 taken for an item number would show up as a change here.
    EXPECT_EQ(std::memcmp(kingdom[nat_a].labitem, before.lab, sizeof before.lab), 0);
    EXPECT_EQ(rho(mage), 1);
    // The same holds for the reset, which must not hand back "item 25" but only what the order
    // really took.
    EXPECT_TRUE(stores::of(nat_a) == before);
    // The row was made for this test alone and is cleared by hand at its end.
    clearspell(sp_bastion);
}

}  // namespace ritualtest
