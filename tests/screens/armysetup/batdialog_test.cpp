// The battle-orders dialog under scripted input: the single-round script
// (full, copied, deleted from, reordered), the squad's radio buttons and
// keys, the guard order a squad may not take, and the saved orders list.
#include <gtest/gtest.h>

#include <string>

#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "orders/batorders.h"
#include "runtime/seam.h"
#include "screens/armysetup/batdialog.h"
#include "tests/gui/golden.h"
#include "tests/gui/recstart.h"
#include "tests/orders/batfix.h"
#include "tests/screens/server/screenrec.h"
#include "world/nations/savedbat.h"

using namespace batfix;

namespace {

// Each test writes orders straight into com[0], runs a dialog through rec with scripted input,
// then checks the record text or what is left in com[0]. Most tests run the dialog twice: a first
// run without input gives the record in which clickon finds an item, and a second run acts on it.
// Because rec takes a function without arguments, dcnr and dslot carry the parameters; slot -1
// opens the commander's own orders, slot 0 those of his squad. Orders persist from one run to the
// next within a test.
int dcnr = 0, dslot = -1;
void dialog() { setbatorders(dcnr, dslot); }
void savedlist() { viewsavedbatorders(NAT); }

class BatDialog : public BatFix {
protected:
    // The tests set and read com[0] while the dialog opens dcnr, so the captain made here has to
    // be number 0. The base fixture goes up first because the captain and units are placed in its
    // world.
    void SetUp() override
    {
        BatFix::SetUp();
        recordstart();
        setbasetextsize(15);
        dcnr = comat(0, 0, FOOT, HOME, true);
        dslot = -1;
        // Units 10 to 12 form the squad in slot 0; the guard test builds on these same numbers.
        for (int u = 0; u < 3; u++) insquad(unitat(10 + u, FOOT), keyof(0, 0));
        com[0].path[0] = 2;
        com[0].gems[0] = 3;
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        BatFix::TearDown();
    }
    // Fills all five places, with -1 for an empty one, so nothing of an earlier script survives:
    // script({-5}) gives -5 -1 -1 -1 -1. Pass at most five entries, since the first loop does not
    // check the count.
    static void script(std::initializer_list<int> entries)
    {
        int i = 0;
        for (int e : entries) com[0].squadval[i++] = static_cast<int16_t>(e);
        for (; i < 5; i++) com[0].squadval[i] = -1;
    }
    // A blank follows every number, the last one too, so expected strings must end in a blank.
    static std::string entries()
    {
        std::string s;
        for (int i = 0; i < 5; i++) s += std::to_string(com[0].squadval[i]) + " ";
        return s;
    }
};

TEST_F(BatDialog, TheCommandersDialog)
{
    script({SPELL_A, -3});
    com[0].comorder = 1;
    com[0].comtarget = 5;
    const std::string first = rec(dialog, "-\n");
    expectrecord("army_batdialog_commander.txt", first);
    EXPECT_NE(first.find("Set battle orders for Captain 0"), std::string::npos);
    EXPECT_NE(first.find("(Ember) "), std::string::npos);
    EXPECT_NE(first.find("Attack closest "), std::string::npos);
    EXPECT_NE(first.find("Cast a specific spell"), std::string::npos) << "a mage may cast";
    EXPECT_EQ(first.find("Change shape"), std::string::npos) << "he cannot change shape";
    EXPECT_EQ(first.find("Guard commander"), std::string::npos) << "no guard order for himself";
}

TEST_F(BatDialog, AFullScriptTakesNoMoreEntries)
{
    script({-3, -3, -5, -5, -4});
    const std::string first = rec(dialog, "-\n");
    EXPECT_EQ(first.find("| id 53 "), std::string::npos) << "Hold one turn is inert";
    EXPECT_EQ(first.find("| id 55 "), std::string::npos);
    // Tries all three ways of adding an entry: the click, x for a copy and w for a hold.
    rec(dialog, "-\n" + clickon(first, "Hold one turn") + "\n-\ntype x\n-\ntype w\n-\n");
    EXPECT_EQ(entries(), "-3 -3 -5 -5 -4 ");
}

TEST_F(BatDialog, XCopiesTheLastEntryAndWAddsAHold)
{
    script({-5});
    rec(dialog, "-\ntype x\n-\ntype w\n-\n");
    EXPECT_EQ(entries(), "-5 -5 -3 -1 -1 ");
    script({});
    rec(dialog, "-\ntype x\n-\n");
    EXPECT_EQ(entries(), "-1 -1 -1 -1 -1 ") << "nothing to copy";
}

TEST_F(BatDialog, DeletingTheFirstOfThreeLeavesTwo)
{
    script({-3, -5, -4});
    const std::string first = rec(dialog, "-\n");
    // With -3 gone, -5 and -4 each move up one place and the freed places at the end read -1.
    rec(dialog, "-\n" + clickon(first, "<del>") + "\n-\n");
    EXPECT_EQ(entries(), "-5 -4 -1 -1 -1 ");
}

TEST_F(BatDialog, UpAndDownSwapTheEntryUnderThePointer)
{
    script({-3, -5, -4});
    const std::string first = rec(dialog, "-\n");
    std::string over = clickon(first, "\\(attack\\)");
    ASSERT_EQ(over.rfind("click ", 0), 0u);
    // Swapping the leading word turns the click into a pointer move to the same spot, so the keys
    // find an entry under the pointer without anything being pressed.
    over.replace(0, 5, "move");
    rec(dialog, "-\n" + over + "\n" + over + "\nkey up\n-\n");
    EXPECT_EQ(entries(), "-5 -3 -4 -1 -1 ");
    // The pointer goes to the same spot as before. The second place now holds -3, so down swaps it
    // with -4.
    rec(dialog, "-\n" + over + "\n" + over + "\nkey down\n-\n");
    EXPECT_EQ(entries(), "-5 -4 -3 -1 -1 ") << "the attack, now second, goes down";
}

TEST_F(BatDialog, NoneByRadioKeepsTheScriptByKeyEmptiesIt)
{
    script({-3, -5});
    com[0].comorder = 1;
    const std::string first = rec(dialog, "-\n");
    rec(dialog, "-\n" + clickon(first, "None") + "\n-\n");
    EXPECT_EQ(com[0].comorder, 0);
    EXPECT_EQ(entries(), "-3 -5 -1 -1 -1 ");
    // The click above has already set the order to 0, so it is set again to show that the key
    // clears it too.
    com[0].comorder = 1;
    rec(dialog, "-\ntype n\n-\n");
    EXPECT_EQ(com[0].comorder, 0);
    EXPECT_EQ(entries(), "-1 -1 -1 -1 -1 ");
}

TEST_F(BatDialog, ASquadsFireClearsTheRearTargetOtherChoicesKeepIt)
{
    dslot = 0;
    com[0].batorder[0] = 1;
    com[0].battarget[0] = 9;
    const std::string first = rec(dialog, "-\n");
    expectrecord("army_batdialog_squad.txt", first);
    // Order 1 with target 9 becomes order 6 and the 9 stays; Fire then gives order 2 and drops the
    // 9 to 0.
    rec(dialog, "-\n" + clickon(first, "Hold and attack") + "\n-\n");
    EXPECT_EQ(com[0].batorder[0], 6);
    EXPECT_EQ(com[0].battarget[0], 9);
    rec(dialog, "-\n" + clickon(first, "Fire") + "\n-\n");
    EXPECT_EQ(com[0].batorder[0], 2);
    EXPECT_EQ(com[0].battarget[0], 0);
    // An order through its key resets the target whatever it was.
    com[0].batorder[0] = 1;
    com[0].battarget[0] = 3;
    rec(dialog, "-\ntype a\n-\n");
    EXPECT_EQ(com[0].batorder[0], 1);
    EXPECT_EQ(com[0].battarget[0], 0);
}

TEST_F(BatDialog, GuardCommanderIsRefusedToAMercenaryAndABigSquad)
{
    dslot = 0;
    struct row {
        const char *name;
        bool merc;
        int units;
        const char *tip;
    };
    // Three units keep the mercenary row well under the size limit, so only the mercenary rule can
    // refuse it; six and five units stand on either side of that limit.
    const row rows[] = {
        {"a mercenary's squad", true, 3, "Mercenaries never use bodyguards"},
        {"six units", false, 6, "Captain 0 can have at most 5 units as bodyguards. (6 units in this squad)"},
        {"five units may guard", false, 5, "The squad deploys next to their commander"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        unit[0].homelnr = r.merc ? -2 : HOME;
        // Rows share one world, so each sets the membership of units 10 to 15 anew, taking out
        // those beyond its count.
        for (int u = 0; u < 6; u++) unit[10 + u].squad = u < r.units ? keyof(0, 0) : -1;
        if (highestunit < 15) highestunit = 15;
        // SetUp made only units 10 to 12, so the other three are filled in by hand.
        for (int u = 13; u < 16; u++) {
            unit[u].hp = 10;
            unit[u].mnr = FOOT;
            unit[u].owner = NAT;
            unit[u].lnr = HOME;
        }
        // Membership was written directly into the units, so squad data cached for the previous
        // row has to go before the dialog counts them.
        clearsquadcache();
        // Starting from 0 lets a refused click be told from a 4 left by another row.
        com[0].batorder[0] = 0;
        const std::string first = rec(dialog, "-\n");
        EXPECT_NE(first.find(r.tip), std::string::npos);
        rec(dialog, "-\n" + clickon(first, "Guard commander") + "\n-\n");
        EXPECT_EQ(com[0].batorder[0], r.merc || r.units > 5 ? 0 : 4);
    }
}

TEST_F(BatDialog, TheSavedOrdersList)
{
    com[0].comorder = 5;
    script({-3, SPELL_A});
    setconservativegems(0, 1);
    copybatorders(NAT, 1, 700000);
    com[0].batorder[0] = 2;
    com[0].battarget[0] = 4;
    copybatorders(NAT, 0, 50000000 + keyof(0, 0));
    savedbatslot(NAT, 5)[sbf_kind] = 3;
    const std::string first = rec(savedlist, "-\n");
    expectrecord("army_savedorders.txt", first);
    EXPECT_NE(first.find("1  Commander orders  (hold) (Ember)  Spells *"), std::string::npos);
    EXPECT_NE(first.find("0  Squad orders  Fire fliers "), std::string::npos);
    EXPECT_NE(first.find("5  ???"), std::string::npos);
    EXPECT_NE(first.find("2  ---"), std::string::npos);
}

}  // namespace

namespace {

// The scroll position the record gives for box 0 in the last frame that
// shows the spell list.
int listscroll(const std::string &rec)
{
    // Stays -1 if the list was never drawn, which fails both checks below instead of passing for a
    // list at its top.
    int scroll = -1;
    for (size_t at = rec.find("box 0 title'Choose spell'"); at != std::string::npos;
         at = rec.find("box 0 title'Choose spell'", at + 1)) {
        const size_t p = rec.find(" scroll ", at);
        // The 8 skips the length of " scroll "; later frames overwrite earlier ones, so the last
        // one counts.
        if (p != std::string::npos) scroll = std::atoi(rec.c_str() + p + 8);
    }
    return scroll;
}

// A spell list longer than the box: the first pick of each dialog opens it
// at its top, a second pick in the same dialog where it was left.
TEST_F(BatDialog, TheSpellListOpensAtItsTopOnceADialog)
{
    constexpr int many = 80;
    for (int i = 0; i < many; i++) {
        mkspell(100 + i, ("Spark " + std::to_string(i)).c_str(), 1, 0, 0, 0);
        spellbook[NAT][i] = static_cast<int16_t>(100 + i);
    }
    // The -1 ends the spell list after the 80 entries.
    spellbook[NAT][many] = -1;
    const std::string down = "clickon Cast a specific spell\n-\nkey pagedown\n-\nkey pagedown\n-\n";
    // Esc closes only the list, so the second pick falls within the same dialog, after two pages
    // down.
    const std::string first = rec(dialog, "-\n" + down + "key esc\n-\nclickon Cast a specific spell\n-\n");
    EXPECT_GT(listscroll(first), 0) << "the second pick keeps the place";
    const std::string again = rec(dialog, "-\nclickon Cast a specific spell\n-\n");
    EXPECT_EQ(listscroll(again), 0) << "a new dialog starts at the top";
    for (int i = 0; i < many; i++) clearspell(100 + i);
    // An end mark in the first place empties the book, so no entry leads to the spells just
    // cleared.
    spellbook[NAT][0] = -1;
}

}  // namespace
