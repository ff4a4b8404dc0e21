// The spell chooser, the school screen, the magic overview and the spell
// card: what each lists for whom, the path filters, the refusals a
// ritual's casting rules give, and the card's chain of follow-on spells.
#include "tests/screens/magic/magicfix.h"

#include "host/nations/research.h"
#include "magic/items/ench.h"
#include "screens/magic/pickers.h"
#include "screens/magic/spellcard.h"
#include "world/tables/worldrecs.h"

using namespace magicfx;

namespace spellscreentest {

// -99 means that the chooser has not answered; leaving it without a choice gives -1.
int chosen = -99;
int rituals = 0;
int monthly = 0;
// The chooser gets somewhere to store the monthly setting only when it lists rituals; for battle
// spells the pointer is null.
void chooser() { chosen = choosespell("Choose spell", mage, rituals, rituals ? &monthly : nullptr); }
int cardspell = 0, cardench = -1;
// With no enchantment cardench is -1; for an enchantment's card cardspell is -1 and cardench its
// index.
void card() { spellcard(cardspell, cardench); }
int schoolpicked = -99;
void school() { schoolpicked = viewschool(nat_a, 0, 100, 0, 0); }
void overview() { viewmagic(nat_a, 1); }

// Clears the globals through which the screens get their arguments and give their answers, as they
// would otherwise carry over from one test to the next.
class SpellScreens : public MagicWorld {
protected:
    void SetUp() override
    {
        MagicWorld::SetUp();
        chosen = -99;
        rituals = 0;
        monthly = 0;
        cardspell = 0;
        cardench = -1;
    }
    // Asks for the list directly, without drawing, and keeps only the spell numbers in their
    // order. A path of -1 leaves the list unfiltered.
    static std::vector<int> listed(int ritual, int path = -1, bool globals = false)
    {
        std::vector<spellrow> rows(64);
        const int n = listspells(mage, ritual, path, globals, rows.data(), 64);
        std::vector<int> v;
        // Stops at 64 as well as at n, so a count larger than the buffer cannot lead past its
        // rows.
        for (int i = 0; i < n && i < 64; i++) v.push_back(rows[i].snr);
        return v;
    }
};

TEST_F(SpellScreens, TheChooserOfAMageWithFourPaths)
{
    // Fire 2, Air 1, Earth 1 and Death 1. Quake wants Earth 2 and is listed all the same: a mage
    // too weak for a battle spell still sees it.
    paths({2, 1, 0, 1, 0, 1});
    const std::string r = rec(chooser, "-\n");
    expectrecord("magic_choosespell_battle.txt", r);
    EXPECT_EQ(listed(0), (std::vector<int>{sp_spark, sp_gloom, sp_gale, sp_quake, sp_chain1}))
        << "by research level, in the book's order inside a level";
}

TEST_F(SpellScreens, AMageWithoutPathsSeesOnlyTheRitualsOfHisItems)
{
    paths({});
    // Checked before the item is worn, so that the one ritual found later is known to come from
    // it.
    EXPECT_TRUE(listed(1).empty());
    setitemname(item_blade, "Cinder Blade");
    // An item holds its ritual by name, and the list finds the spell's number from that name.
    std::snprintf(item[item_blade].spell, sizeof item[item_blade].spell, "%s", "Ember Rain");
    com[mage].itemslot[0] = item_blade;
    EXPECT_EQ(listed(1), (std::vector<int>{spell_bolt}));
    rituals = 1;
    const std::string r = rec(chooser, "-\n");
    EXPECT_TRUE(shows(r, "Item spells"));
    EXPECT_FALSE(shows(r, "Kindle"));
    // The record of the run before tells where the row is, and this run opens the chooser afresh
    // to click it. The same pair of runs is used wherever a test clicks on a spell.
    rec(chooser, "-\n" + clickon(r, "Ember Rain") + "\n-\n");
    EXPECT_EQ(chosen, spell_bolt) << "an item's ritual is returned without the casting check";
}

TEST_F(SpellScreens, ASpellOfNoSchoolIsNeverListed)
{
    // Level 3 in all nine paths rules out weakness as the reason; only the missing school can keep
    // the spell off either list.
    paths({3, 3, 3, 3, 3, 3, 3, 3, 3});
    for (int r : {0, 1}) {
        const std::vector<int> v = listed(r);
        EXPECT_EQ(std::count(v.begin(), v.end(), sp_lost), 0);
    }
}

TEST_F(SpellScreens, APathKeyNarrowsTheListAndPressedAgainOpensEveryPath)
{
    paths({2, 1, 0, 1, 0, 1});
    // The key d stands for Death, so Gloom stays and Spark, a Fire spell, goes.
    const std::string once = lastframe(rec(chooser, "-\ntype d\n-\n"));
    EXPECT_TRUE(shows(once, "Gloom"));
    EXPECT_FALSE(shows(once, "Spark"));
    const std::string twice = lastframe(rec(chooser, "-\ntype d\n-\ntype d\n-\n"));
    EXPECT_TRUE(shows(twice, "Gloom"));
    EXPECT_TRUE(shows(twice, "Spark"));
    // Path 5 is Death, which gives the same narrowing without the key.
    EXPECT_EQ(listed(0, 5), (std::vector<int>{sp_gloom}));
}

TEST_F(SpellScreens, ARitualTheMageCannotCastNowIsExplainedAndABattleSpellIsAlwaysReturned)
{
    paths({2, 1, 0, 1, 0, 1});
    rituals = 1;
    const std::string first = rec(chooser, "-\n");
    // The return closes the explanation, after which the chooser is still waiting and chosen has
    // not been written.
    const std::string refused = rec(chooser, "-\n" + clickon(first, "Stone Call") + "\n-\nkey return\n-\n");
    EXPECT_TRUE(shows(refused, "Mage 0 is unable to cast this spell right now"));
    EXPECT_EQ(chosen, -99) << "the chooser stays open";
    expectrecord("magic_choosespell_refused.txt", refused);

    // From here the same mage picks a battle spell, for which the chooser makes no casting check.
    rituals = 0;
    com[mage].path[3] = 1;  // Quake asks for Earth 2
    const std::string battle = rec(chooser, "-\n");
    rec(chooser, "-\n" + clickon(battle, "Quake") + "\n-\n");
    EXPECT_EQ(chosen, sp_quake) << "a dim battle spell is returned all the same";
    EXPECT_FALSE(shows(battle, "unable to cast"));
}

TEST_F(SpellScreens, ARitualsOwnRefusalsKeepTheChooserOpen)
{
    paths({2, 1, 1, 1, 5, 1});
    rituals = 1;
    // Lowered from 5 to 1, so only the Astral level is short for this ritual.
    com[mage].path[4] = 1;  // too weak for Unweave
    // This record serves to place all three clicks below, though the gems change in between: the
    // rows must not move with the stock.
    const std::string first = rec(chooser, "-\n");
    const std::string r = rec(chooser, "-\n" + clickon(first, "Unweave") + "\n-\nkey return\n-\n");
    EXPECT_TRUE(shows(r, "The ritual is too complex for this mage"));
    kingdom[nat_a].gems[0] = 0;
    const std::string g = rec(chooser, "-\n" + clickon(first, "Kindle") + "\n-\nkey return\n-\n");
    EXPECT_TRUE(shows(g, "Not enough magic gems available"));
    EXPECT_EQ(chosen, -99);
    // With the gems there, the same click that was refused now returns the ritual, so the stock
    // was the only obstacle.
    kingdom[nat_a].gems[0] = 20;
    rec(chooser, "-\n" + clickon(first, "Kindle") + "\n-\n");
    EXPECT_EQ(chosen, sp_kindle);
}

TEST_F(SpellScreens, TheMonthlyToggleAndLeaving)
{
    paths({2});
    rituals = 1;
    rec(chooser, "-\ntype m\n-\nkey esc\n-\n");
    // The setting is written as soon as the key is pressed and stays even though the chooser is
    // left with Esc.
    EXPECT_EQ(monthly, 1);
    EXPECT_EQ(chosen, -1);
}

TEST_F(SpellScreens, TheSchoolScreenKeepsItsPathFilter)
{
    const std::string all = rec(school, "-\n");
    expectrecord("magic_school_conjuring.txt", all);
    EXPECT_TRUE(shows(all, "Spark"));
    EXPECT_TRUE(shows(all, "Gloom"));
    // Opened, filtered and left; the next run is a new opening, so a filter seen there has
    // outlived the screen.
    rec(school, "-\ntype d\n-\nkey esc\n-\n");
    const std::string again = rec(school, "-\n");
    EXPECT_FALSE(shows(again, "Spark")) << "the Death filter is still on";
    EXPECT_TRUE(shows(again, "Gloom"));
    // Pressing the key again switches the filter off. This is also needed for the tests that
    // follow, as the filter does not end with the screen.
    rec(school, "-\ntype d\n-\nkey esc\n-\n");
    EXPECT_TRUE(shows(rec(school, "-\n"), "Spark"));
}

TEST_F(SpellScreens, TheOverviewOpensASchool)
{
    const std::string r = rec(overview, "-\n");
    expectrecord("magic_overview.txt", r);
    // The click goes on the school's name as the overview wrote it, and Spark in the last frame
    // shows that the school's own list is open.
    const std::string s = rec(overview, "-\n" + clickon(r, schoolname(0)) + "\n-\n");
    EXPECT_TRUE(shows(lastframe(s), "Spark"));
}

TEST_F(SpellScreens, TheSchoolScreenChoosesForResearch)
{
    spellbook[nat_a][0] = -1;
    // Both spells move to level 9, the level asked for below, so that being known is the only
    // difference between them.
    spell[sp_spark].reslevel = 9;
    spell[sp_gloom].reslevel = 9;
    spellbook[nat_a][0] = static_cast<int16_t>(sp_gloom);  // known already
    // The -1 ends the book after Gloom, which leaves Spark unknown.
    spellbook[nat_a][1] = -1;
    const auto choose = [] { schoolpicked = viewschool(nat_a, 0, SCHOOL_RESEARCHCHOICE, 9, 1); };
    const std::string r = rec(choose, "-\n");
    // Reset after the run that only looked, so that a value found later can come from the click
    // alone.
    schoolpicked = -99;
    const std::string k = rec(choose, "-\n" + clickon(r, "Gloom") + "\n-\n");
    EXPECT_EQ(schoolpicked, -99) << "a known spell opens its card instead";
    EXPECT_TRUE(shows(lastframe(k), "title'Spell'"));
    rec(choose, "-\n" + clickon(r, "Spark") + "\n-\n");
    EXPECT_EQ(schoolpicked, sp_spark);
}

TEST_F(SpellScreens, TheSpellCardsChain)
{
    struct row {
        const char *name;
        int next1, next2;
        uint64_t flags1;
        std::vector<int> chain;
    };
    // In the loop row the first spell leads to the second and the second back to the first, so the
    // chain stops with just the second in it: the starting spell counts as shown and is never
    // listed. Bit 59 reaches the next row of the table without a next spell. Number 9000 lies
    // outside the table and adds nothing.
    const row rows[] = {
        {"no next spell and no table bits", 0, 0, 0, {}},
        {"a negative next spell goes on with its number", -sp_chain2, 0, 0, {sp_chain2}},
        {"the table's next row by bit 59", 0, 0, uint64_t{1} << 59, {sp_chain2}},
        {"a loop stops at a spell shown", sp_chain2, sp_chain1, 0, {sp_chain2}},
        {"a spell past the table", 9000, 0, 0, {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        spell[sp_chain1].nextspell = r.next1;
        // Assigned and not added, so that bit 59 of one row does not stay set in the next.
        spell[sp_chain1].sflags = 0x800000 | r.flags1;
        spell[sp_chain2].nextspell = r.next2;
        int out[MAXSPELLCHAIN];
        const int n = spellchain(sp_chain1, out, MAXSPELLCHAIN);
        EXPECT_EQ(std::vector<int>(out, out + n), r.chain);
    }
}

TEST_F(SpellScreens, ALoopingChainLeavesItsLogLine)
{
    spell[sp_chain1].nextspell = sp_chain2;
    spell[sp_chain2].nextspell = -sp_chain3;
    // Closes a loop of three: first, second, third by a negative number, and back to the first,
    // number 72 in the log line.
    spell[sp_chain3].nextspell = sp_chain1;
    debuglevel = 1;
    // The capture has to begin before the card is drawn, as the line is written while the chain is
    // followed.
    testing::internal::CaptureStdout();
    cardspell = sp_chain1;
    const std::string r = rec(card, "-\n");
    const std::string out = testing::internal::GetCapturedStdout();
    // Set back before the checks, so that the logging does not stay on for other tests.
    debuglevel = 0;
    EXPECT_TRUE(shows(out, "the next spells of Ash Bolt(72) loop at 72")) << out;
    EXPECT_TRUE(shows(r, "Ash Cloud"));
    EXPECT_TRUE(shows(r, "Ash Rain"));
    expectrecord("magic_spellcard_chain.txt", r);
}

TEST_F(SpellScreens, TheCardOfSpellZeroAndOfAnEnchantment)
{
    cardspell = 0;
    const std::string zero = rec(card, "-\n");
    // Spell 0 still opens a window that can be left, but with no line that describes a spell.
    EXPECT_TRUE(shows(zero, "title'Spell'"));
    EXPECT_TRUE(shows(zero, "Exit"));
    EXPECT_FALSE(shows(zero, "Combat Spell"));
    EXPECT_FALSE(shows(zero, "Ritual"));

    struct row {
        int months;
        bool line;
    };
    // 499 and 500 stand on either side of the limit: from 500 months on, the card no longer says
    // how many are left.
    for (const row r : {row{12, true}, row{499, true}, row{500, false}, row{900, false}}) {
        const int e = newench(5, -1, 100, r.months);
        ASSERT_GE(e, 0);
        // The enchantment keeps its spell's number here, and the card takes the name Kindle from
        // it.
        ench[e].enchval = static_cast<int16_t>(sp_kindle);
        cardspell = -1;
        cardench = e;
        const std::string c = rec(card, "-\n");
        EXPECT_TRUE(shows(c, "title'Enchantment'"));
        EXPECT_TRUE(shows(c, "Cast by: "));
        EXPECT_EQ(shows(c, "Months left:"), r.line) << r.months;
        EXPECT_TRUE(shows(c, "Kindle"));
        // The slot is emptied in each round, and highestench goes back to -1 after the last, so no
        // enchantment is left for other tests.
        ench[e] = enchrec{};
    }
    highestench = -1;
}

TEST_F(SpellScreens, ARightClickOnAChoosersLineOpensTheCard)
{
    paths({2});
    const std::string first = rec(chooser, "-\n");
    // A line's id is the spell's number and 100; the right click opens the card and does not
    // choose the spell.
    const std::string r = rec(chooser, "-\nrclickid " + std::to_string(sp_spark + 100) + "\n-\n");
    EXPECT_TRUE(shows(lastframe(r), "title'Spell'"));
    EXPECT_TRUE(shows(lastframe(r), "Spark"));
}

}  // namespace spellscreentest

namespace spellscreentest {

int picked = -99;
// Like the screens above, the pickers leave their answer in a global, since rec runs a function
// without a result.
void commanders() { picked = choosecommander("Cast Kindle on", nat_a, home, -1, 1, 0, 0, 0, 0); }
void units() { picked = pickunit("Cast Kindle on", nat_a, home, 1, -1, 1, 1, 1, 1, 0, 0); }

// A province of a thousand commanders: the pickers show them a page at a
// time, and the one clicked on a later page is the one answered.
class CrowdedPickers : public SpellScreens {
protected:
    static constexpr int crowd = 1000;
    void SetUp() override
    {
        SpellScreens::SetUp();
        // Numbers 1 to 1000 join Mage 0 in the same province, so 1001 commanders at a hundred a
        // page fill 11 pages.
        for (int c = 1; c <= crowd; c++) mkmage(c, home);
        picked = -99;
    }
    void TearDown() override
    {
        // The crowd reaches commander 1000 and unit 1100, so its rows are cleared here before the
        // base class finishes.
        fxcommon::clearfixturerows(1200, 1100);
        SpellScreens::TearDown();
    }
};

TEST_F(CrowdedPickers, TheCommanderClickedOnTheThirdPage)
{
    const std::string r = rec(commanders, "clickon Next\n-\nclickon Next\n-\n");
    EXPECT_TRUE(shows(lastframe(r), "3 / 11"));
    // Each run starts on the first page, so both steps to the third are repeated. That page holds
    // commanders 200 to 299, and the id is 600000 and the commander's number.
    rec(commanders, "clickon Next\n-\nclickon Next\n-\nclickid " + std::to_string(600000 + 250) + "\n-\n");
    EXPECT_EQ(picked, 250);
    rec(commanders, "key esc\n-\n");
    EXPECT_EQ(picked, -1);
}

TEST_F(CrowdedPickers, TheUnitClickedOnALaterPage)
{
    // A commander's unit has his number and 100, and the id adds 100000 to that. The second page
    // begins with commander 100, so commander 101 is its second line.
    const std::string paged = rec(units, "clickon Next\n-\nclickid " + std::to_string(100000 + 100 + 101) + "\n-\n");
    EXPECT_EQ(picked, 100 + 101) << "commander 101's unit, the second of the second page" << lastframe(paged).substr(0, 3000);
    // Without this check a list that showed everybody on one page would also pass the click above.
    const std::string first = rec(units, "-\n");
    EXPECT_FALSE(shows(lastframe(first), "Mage 101'")) << "not on the first page";
}

}  // namespace spellscreentest
