// The battle set-up a player gives his commanders: which orders and targets
// each holder may take, the texts the screens show, the gem walk through a
// single-round script, and the nation's saved battle orders.
#include <gtest/gtest.h>

#include <string>

#include "orders/batorders.h"
#include "orders/squadcheck.h"
#include "tests/orders/batfix.h"
#include "world/armies/batorder.h"
#include "world/nations/savedbat.h"

using namespace batfix;

namespace {

// Tests the battle orders a player sets: which order and target a commander or squad may hold, the
// texts shown for them, whether each script entry can be cast, and the nation's saved slots. Every
// test builds its commanders with comat, calls the order functions and reads the global commander
// table back. An entry's result depends on the ones before it, since they use up gems and can
// raise magic paths. Saved orders go from a holder into a slot by copying and are checked again
// when pasted.
class BatOrders : public BatFix {};

// Gives the text back and the verdict through res: 1 when the entry can be cast, 0 when gems run
// short, -1 when the spell cannot be cast at all. A call with a bad commander or entry number
// yields -9.
std::string scripttext(int cnr, int i, int *res)
{
    char buf[100];
    *res = batscripttext(cnr, i, buf, sizeof buf);
    return buf;
}

TEST_F(BatOrders, EachHolderTakesOnlyItsOwnOrders)
{
    struct row {
        const char *name;
        // Slot -1 is the commander himself, 0 and up are his squads. Values from 50 on choose a
        // target, so 58 sets target 8 and leaves the order as it was; lower values choose an
        // order.
        int slot, value;
        bool merc;
        int order, target;  // after the call; the holder starts on Attack "archers"
    };
    const row rows[] = {
        {"a commander may not guard himself", -1, 4, false, 1, 2},
        {"nor hold and attack", -1, 6, false, 1, 2},
        {"a commander may stay behind his troops", -1, 10, false, 10, 0},
        {"a squad may not cast", 0, 5, false, 1, 2},
        {"nor stay behind", 0, 10, false, 1, 2},
        {"nor advance and cast", 0, 13, false, 1, 2},
        {"a squad may guard its commander", 0, 4, false, 4, 0},
        {"unless he is a mercenary", 0, 4, true, 1, 2},
        {"an order through a key resets the target", 0, 2, false, 2, 0},
        {"a target keeps the order", 0, 50 + 8, false, 1, 8},
        {"an unknown order is ignored", 0, 8, false, 1, 2},
        {"an unknown target is ignored", 0, 50 + 10, false, 1, 2},
        {"a negative value is ignored", 0, -1, false, 1, 2},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const int c = comat(0, 0, FOOT, HOME, true);
        // A home province of -2 marks the leader as a mercenary, which is what forbids the guard
        // order.
        unit[0].homelnr = r.merc ? -2 : HOME;
        // References to the live fields let one set of checks serve both the commander and his
        // squads.
        uint8_t &order = r.slot < 0 ? com[c].comorder : com[c].batorder[r.slot];
        uint8_t &target = r.slot < 0 ? com[c].comtarget : com[c].battarget[r.slot];
        // Both start values are nonzero, so an ignored call (1, 2) can be told from one that
        // resets the target to 0.
        order = 1;
        target = 2;
        setbatorder(c, r.slot, r.value);
        EXPECT_EQ(order, r.order);
        EXPECT_EQ(target, r.target);
    }
}

TEST_F(BatOrders, OrderNoneOnTheCommanderEmptiesHisScript)
{
    const int c = comat(0, 0);
    com[c].comorder = 1;
    com[c].squadval[0] = -3;
    com[c].squadval[1] = -5;
    setbatorder(c, 0, 0);  // a squad's None leaves the script
    EXPECT_EQ(com[c].squadval[0], -3);
    setbatorder(c, -1, 0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(com[c].squadval[i], -1) << i;
}

TEST_F(BatOrders, TheOrderCheckClearsWhatCannotBeCarriedOut)
{
    // Cast spells without a path or a magic item, and a squad firing at the
    // rear, are both cleared on the spot.
    const int c = comat(0, 0, FOOT, HOME, true);
    setbatorder(c, -1, 5);
    EXPECT_EQ(com[c].comorder, 0);
    // One level in any path is enough to make the spell order stand; comat had set them all to 0.
    com[c].path[0] = 1;
    setbatorder(c, -1, 5);
    EXPECT_EQ(com[c].comorder, 5);
    setbatorder(c, 1, 1);
    setbatorder(c, 1, 59);
    EXPECT_EQ(com[c].battarget[1], 9);
    // Choosing an order resets the target, so rear must be chosen again. It stood under Attack
    // (order 1) but is cleared under Fire (order 2).
    setbatorder(c, 1, 2);
    setbatorder(c, 1, 59);
    EXPECT_EQ(com[c].battarget[1], 0);
}

TEST_F(BatOrders, OrderTexts)
{
    struct row {
        int order, target;
        const char *text;
    };
    // Target 0, target 6 and numbers past 9 add no words, and neither do orders that take no
    // target, such as Retreat with 9. Most texts end in a blank so that more can follow; the one
    // for order 13 does not.
    const row rows[] = {
        {0, 2, ""},
        {1, 0, "Attack "},
        {1, 1, "Attack commanders "},
        {2, 2, "Fire archers "},
        {3, 3, "Fly Attack cavalry "},
        {4, 5, "Guard Commander "},
        {5, 0, "Spells "},
        {6, 4, "Hold and Attack fliers "},
        {7, 9, "Retreat "},
        {9, 5, "Fire closest and keep distance "},
        {10, 0, "Stay Behind Troops "},
        {11, 6, "Hold and Fire "},
        {11, 7, "Hold and Fire magic users "},
        {1, 8, "Attack large monsters "},
        {2, 9, "Fire rear "},
        {13, 0, "Advance and Spells"},
        {8, 0, ""},
        {12, 0, ""},
        {1, 10, "Attack "},
    };
    for (const row &r : rows) {
        char buf[100];
        batordertext(r.order, r.target, buf, sizeof buf);
        EXPECT_STREQ(buf, r.text) << r.order << " " << r.target;
    }
}

TEST_F(BatOrders, ASquadWithoutOrdersAsksForThem)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    char buf[100];
    // The slot still has order 0 here, so the prompt appears in place of an empty text.
    squadordertext(c, 2, buf, sizeof buf);
    EXPECT_STREQ(buf, "<set battle orders>");
    com[c].batorder[2] = 2;
    com[c].battarget[2] = 3;
    squadordertext(c, 2, buf, sizeof buf);
    EXPECT_STREQ(buf, "Fire cavalry ");
}

TEST_F(BatOrders, ScriptEntryTexts)
{
    struct row {
        int entry;
        const char *text;
    };
    // Negative entries are fixed actions down to -6, and anything lower shows a question mark.
    // Positive ones are spells, printed by number when the table has no such spell.
    const row rows[] = {
        {-1, ""},           {0, "(cast) "},         {-2, "(change shape) "}, {-3, "(hold) "},
        {-4, "(fire) "},    {-5, "(attack) "},      {-6, "(fly attack) "},   {-7, "(?) "},
        {SPELL_A, "(Ember) "}, {8000, "(8000) "},   {12345, "(12345) "},
    };
    for (const row &r : rows) {
        char buf[100];
        batscriptentrytext(r.entry, buf, sizeof buf);
        EXPECT_STREQ(buf, r.text) << r.entry;
    }
}

TEST_F(BatOrders, TheSecondSpellOfFiveGemsIsShortOfGems)
{
    const int c = comat(0, 0);
    com[c].path[0] = 5;
    // Each Flare costs five gems, so the first empties the purse and the second gets 0. The hold
    // entry after them costs nothing and still passes.
    com[c].gems[0] = 5;
    com[c].squadval[0] = SPELL_B;
    com[c].squadval[1] = SPELL_B;
    com[c].squadval[2] = -3;
    int res = 0, snr = 0;
    EXPECT_EQ(scripttext(c, 0, &res), "(Flare) ");
    EXPECT_EQ(res, 1);
    char buf[100];
    // Called directly because the spell number is wanted too; it is filled in even though the gems
    // fall short.
    EXPECT_EQ(batscripttext(c, 1, buf, sizeof buf, &snr), 0);
    EXPECT_EQ(snr, SPELL_B);
    EXPECT_EQ(scripttext(c, 2, &res), "(hold) ");
    EXPECT_EQ(res, 1);
    // Five more gems pay for both.
    com[c].gems[0] = 10;
    scripttext(c, 1, &res);
    EXPECT_EQ(res, 1);
}

TEST_F(BatOrders, ConservativeUseStretchesTheGems)
{
    // A tired Fire 9 mage puts 4 gems into each Ember, 3 when sparing: nine
    // gems pay for the third only when sparing.
    const int c = comat(0, 0);
    com[c].path[0] = 9;
    com[c].gems[0] = 9;
    unit[0].fatigue = 60;
    for (int i = 0; i < 3; i++) com[c].squadval[i] = SPELL_A;
    int res = 0;
    // Two Embers at 4 gems take 8 of the 9 and leave 1, too little for a third. At 3 gems each,
    // all three cost exactly 9.
    scripttext(c, 1, &res);
    EXPECT_EQ(res, 1);
    scripttext(c, 2, &res);
    EXPECT_EQ(res, 0);
    setconservativegems(c, 1);
    // The sparing setting is the top bit of the unit's flags2, not a field of the commander.
    EXPECT_EQ(unit[0].flags2 >> 31 & 1, 1u);
    scripttext(c, 2, &res);
    EXPECT_EQ(res, 1);
}

TEST_F(BatOrders, AMagicBoostLetsTheNextEntryBeCast)
{
    const int c = comat(0, 0);
    com[c].path[0] = 1;
    com[c].gems[0] = 5;
    com[c].squadval[0] = SPELL_HIGH;
    int res = 0;
    EXPECT_EQ(scripttext(c, 0, &res), "(Blaze) ");
    EXPECT_EQ(res, -1);  // a Fire 1 mage never casts a Fire 2 spell
    // The boost lifts Fire from 1 to 2 for the entries after it, which is just what Blaze needs.
    // Gems play no part, as the boost is free and Blaze takes one of five.
    com[c].squadval[0] = SPELL_BOOST;
    com[c].squadval[1] = SPELL_HIGH;
    scripttext(c, 0, &res);
    EXPECT_EQ(res, 1);
    scripttext(c, 1, &res);
    EXPECT_EQ(res, 1);
}

TEST_F(BatOrders, ABadSpellNumberIsNeverCastAndBadCallsSayNine)
{
    const int c = comat(0, 0);
    com[c].squadval[0] = 8000;
    int res = 0, snr = 0;
    EXPECT_EQ(scripttext(c, 0, &res), "(8000) ");
    EXPECT_EQ(res, -1);
    char buf[20];
    // A script has five entries, 0 to 4, so 5 is the first bad one. The next two calls pass a
    // negative commander and a slot that holds nobody.
    EXPECT_EQ(batscripttext(c, 5, buf, sizeof buf, &snr), -9);
    EXPECT_EQ(batscripttext(-1, 0, buf, sizeof buf, &snr), -9);
    EXPECT_EQ(batscripttext(7, 0, buf, sizeof buf, &snr), -9);
}

// ---- saved battle orders ----

class SavedOrders : public BatFix {};

TEST_F(SavedOrders, ACommanderLineCopiedAndPastedOntoAnother)
{
    const int a = comat(0, 0), b = comat(1, 1);
    // Both need a path level, since the spell order would otherwise be cleared from a commander
    // without magic.
    com[a].path[0] = 2;
    com[b].path[0] = 1;
    com[a].comorder = 5;
    com[a].squadval[0] = -3;
    com[a].squadval[1] = SPELL_A;
    setconservativegems(a, 1);
    // 700000 plus the commander's number is the code for his own line on the screen.
    ASSERT_EQ(copybatorders(NAT, 3, 700000 + a), 1);
    const int16_t *v = savedbatslot(NAT, 3);
    EXPECT_EQ(v[sbf_kind], sbk_commander);
    EXPECT_EQ(v[sbf_order], 5);
    EXPECT_EQ(v[sbf_script + 1], SPELL_A);
    EXPECT_EQ(savedbatflag(NAT, 3), 1);
    // Over a script entry the code names the same commander.
    ASSERT_EQ(pastebatorders(NAT, 3, 90000000 + b * 10 + 2), 1);
    EXPECT_EQ(com[b].comorder, 5);
    EXPECT_EQ(com[b].squadval[0], -3);
    EXPECT_EQ(com[b].squadval[1], SPELL_A);
    EXPECT_EQ(com[b].squadval[2], -1);
    EXPECT_EQ(conservativegems(b), 1);
}

TEST_F(SavedOrders, SlotsFitOnlyTheirOwnKindOfHolder)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    com[c].batorder[1] = 2;
    com[c].battarget[1] = 3;
    insquad(unitat(10, FOOT), keyof(c, 1));
    insquad(unitat(11, FOOT), keyof(c, 2));
    // 50000000 plus the squad key names a squad, which is how the copy knows what kind of slot to
    // store.
    ASSERT_EQ(copybatorders(NAT, 1, 50000000 + keyof(c, 1)), 1);
    EXPECT_EQ(savedbatslot(NAT, 1)[sbf_kind], sbk_squad);
    com[c].comorder = 1;
    ASSERT_EQ(copybatorders(NAT, 2, 700000 + c), 1);
    // A squad slot onto the commander's line and a commander slot onto a
    // squad both change nothing.
    EXPECT_EQ(pastebatorders(NAT, 1, 700000 + c), 0);
    EXPECT_EQ(com[c].comorder, 1);
    EXPECT_EQ(pastebatorders(NAT, 2, 50000000 + keyof(c, 2)), 0);
    EXPECT_EQ(com[c].batorder[2], 0);
    // The same slot fits once the holder is a squad too, and both order and target come across.
    EXPECT_EQ(pastebatorders(NAT, 1, 50000000 + keyof(c, 2)), 1);
    EXPECT_EQ(com[c].batorder[2], 2);
    EXPECT_EQ(com[c].battarget[2], 3);
}

TEST_F(SavedOrders, CastSpellsPastedOntoAWarriorIsCleared)
{
    const int mage = comat(0, 0), warrior = comat(1, 1);
    com[mage].path[3] = 1;
    com[mage].comorder = 5;
    copybatorders(NAT, 0, 700000 + mage);
    // The paste reports 1 because the slot fits the holder. The order check that follows then
    // takes the spell order away from a commander with no paths.
    EXPECT_EQ(pastebatorders(NAT, 0, 700000 + warrior), 1);
    EXPECT_EQ(com[warrior].comorder, 0);
}

TEST_F(SavedOrders, ABrokenSlotIsNeverPasted)
{
    struct row {
        const char *name;
        int kind, order, target, script0;
    };
    // Each row breaks one field and keeps the others valid, so a refusal can be traced to that
    // field.
    const row rows[] = {
        {"an unknown kind", 3, 1, 0, -1},
        {"a spell past the table", 1, 1, 0, 8000},
        {"an entry below the last one known", 1, 1, 0, -7},
        {"an unknown order", 1, 8, 0, -1},
        {"an unknown target", 1, 1, 12, -1},
        {"an empty slot", 0, 1, 0, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const int c = comat(0, 0);
        // Order 7 appears in none of the rows, so a partial paste would be noticed.
        com[c].comorder = 7;
        int16_t *v = savedbatslot(NAT, 4);
        v[sbf_kind] = static_cast<int16_t>(r.kind);
        v[sbf_order] = static_cast<int16_t>(r.order);
        v[sbf_target] = static_cast<int16_t>(r.target);
        for (int i = 0; i < 5; i++) v[sbf_script + i] = -1;
        v[sbf_script] = static_cast<int16_t>(r.script0);
        EXPECT_EQ(savedbatvalid(NAT, 4), 0);
        EXPECT_EQ(pastebatorders(NAT, 4, 700000 + c), 0);
        EXPECT_EQ(com[c].comorder, 7);
        EXPECT_EQ(com[c].squadval[0], -1);
    }
}

TEST_F(SavedOrders, SlotsAreTheNationsKeptValues)
{
    // Slot k is eight values of the kept record from 8k and one flag byte.
    savedbatslot(NAT, 9)[sbf_script + 4] = 77;
    // Slot 9 starts at 9 * 8 = 72, and the last script entry is the eighth value, which gives 79.
    EXPECT_EQ(kingdom[NAT].kval5[79], 77);
    savedbatflag(NAT, 9) = 1;
    EXPECT_EQ(kingdom[NAT].pathbyte2[9], 1);
    // Slots run from 0 to 9; a number past them ends the process instead of writing beyond the
    // nation's values.
    EXPECT_EXIT(savedbatslot(NAT, 10), testing::ExitedWithCode(1), "savedbat");
}

TEST_F(SavedOrders, ResettingAFormationNeedsDisciplinedUnits)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    com[c].squadflag[0] = 3;
    com[c].squadflag[1] = 3;
    // The two squads differ only in the soldier they hold. The ordinary one lets its formation go
    // back to 0, while the undisciplined one makes the call return 0 and keeps formation 3.
    insquad(unitat(10, FOOT), keyof(c, 0));
    insquad(unitat(11, WILD), keyof(c, 1));
    EXPECT_EQ(resetsquadformation(keyof(c, 0)), 1);
    EXPECT_EQ(com[c].squadflag[0], 0);
    EXPECT_EQ(resetsquadformation(keyof(c, 1)), 0);
    EXPECT_EQ(com[c].squadflag[1], 3);
}

}  // namespace
