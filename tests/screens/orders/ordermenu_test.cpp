// The order menu and its small menus under scripted input: the entries a
// commander is offered where he stands, the choice given to the whole
// selection, building with and without the gold, raising the dead, and a
// ritual chosen from the plain list of rituals.
#include "tests/screens/turn/screenfix.h"

#include <functional>
#include <vector>

#include "gui/dialogs/boxmsg.h"
#include "mods/core/tableops.h"
#include "orders/rho.h"
#include "runtime/rng.h"
#include "screens/orders/ordermenu.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/tables/spell.h"

using namespace turnfx;

namespace ordermenutest {

// Index into a commander's path levels; priest() sets it to 2, and the counts expected in the
// reanimation test follow from that level.
constexpr int holy = 9;
// Keys for nationattr. Which of them nation A holds decides whether its priest gets a reanimation
// entry, what that entry is called and whether a second menu follows.
constexpr int nk_priestreanim = 694, nk_manikinreanim = 696, nk_ghostreanim = 702;

// The recorder takes a plain function without arguments, so the wrappers below read their
// commander from here. SetUp puts it back to 1; a test that wants another sets it before run().
int menucom = 1;
void menu() { changeorder(menucom); }
void construct() { constructmenu(menucom); }
// Enters at the order itself, past the menu, so the script begins in the list of rituals.
void monthlyritual() { changeoneorder(menucom, ho_monthlyritual); }

// Adds to the turn world one known ritual in nation A's book and an empty attribute list. The
// spell, nation and item tables are global, so whatever a test changes there has to be put back by
// TearDown or by the test itself.
class OrderMenu : public TurnWorld {
protected:
    int (*keephook)(const char *, int) = nullptr;
    void SetUp() override
    {
        TurnWorld::SetUp();
        // Taken before dialogsstart, so that TearDown returns the hook that stood before this
        // fixture touched the dialogs.
        keephook = boxmsghook;
        dialogsstart();
        menucom = 1;
        // -1 stands for none. The tests that look for Become Prophet need the place free, and the
        // pretender test fills in the god itself.
        kingdom[nat_a].prophet = -1;
        kingdom[nat_a].god = -1;
        // A zero key ends the list, so writing it first leaves the nation without attributes,
        // whatever stood there before.
        nation[nat_a].attrkey[0] = 0;
        mkspell(spell_bolt, "Ember Rain", 0, 5, 10001);
        spell[spell_bolt].fatigue = 500;
        spellbook[nat_a][0] = spell_bolt;
        // Ends the book after one spell, so Ember Rain is the one ritual the nation knows.
        spellbook[nat_a][1] = -1;
    }
    // The item's ritual is found by its name among the spell rows up to the
    // end row: rows before the fixture's spell that no game data filled are
    // passed over for the test.
    std::vector<std::pair<int, int16_t>> keptends;
    // Call it after SetUp and before the menu is drawn. It alters shared rows, and TearDown undoes
    // that from keptends.
    void reachspell()
    {
        for (int i = 0; i <= spell_bolt; i++)
            if (spell[i].reslevel == spellres_end) {
                // Index and old value are kept together, since the altered rows need not lie side
                // by side.
                keptends.push_back({i, spell[i].reslevel});
                spell[i].reslevel = spellres_free;
            }
    }
    // Some tests call this and SetUp by hand between cases, so it must leave the fixture ready to
    // be set up again. Clearing keptends matters for that: the same object lives on, and old pairs
    // would otherwise be written back a second time.
    void TearDown() override
    {
        for (auto [i, r] : keptends) spell[i].reslevel = r;
        keptends.clear();
        boxmsghook = keephook;
        nation[nat_a].attrkey[0] = 0;
        // Some tests make B count as A by changing this number; left so, B would still pass for a
        // friend in the next case.
        kingdom[nat_b].nationnr = nat_b;
        TurnWorld::TearDown();
    }
    // Appends a pair and moves the end mark behind it. With nk_priestreanim already at index 0, a
    // second key goes to index 1 and the zero to index 2. Key and value share the index, and the
    // list must already end in zero.
    static void nationattr(int key, int value)
    {
        int i = 0;
        while (nation[nat_a].attrkey[i] != 0) i++;
        nation[nat_a].attrkey[i] = key;
        nation[nat_a].attrval[i] = value;
        nation[nat_a].attrkey[i + 1] = 0;
    }
    // A priest-mage of nation A who may raise the dead.
    static int priest(int cnr, int lnr)
    {
        mkcom(cnr, lnr);
        com[cnr].path[holy] = 2;
        return cnr;
    }
    // Puts a look before the first line and after each one, so the record holds the screen on both
    // sides of every input: {"key esc"} becomes "-", "key esc", "-".
    static std::string run(void (*screen)(), std::initializer_list<std::string> lines)
    {
        std::string s = "-\n";
        for (const std::string &l : lines) s += l + "\n-\n";
        return recordscreen(screen, s.c_str());
    }
    // The quotes on both sides make this a match of the whole label: 'Defend Castle' does not
    // count as "Defend", which the besieged case below relies on.
    static bool shows(const std::string &rec, const std::string &label)
    {
        return rec.find("'" + label + "'") != std::string::npos;
    }
};

TEST_F(OrderMenu, AtHomeEveryKindOfOrderIsOffered)
{
    nationattr(nk_priestreanim, 1);
    priest(1, homeprov);
    // Every province around has been searched as deep as he could: no
    // search further afield is offered, whatever the generator would probe.
    for (int l = 1; l <= 6; l++)
        for (int p = 0; p < 10; p++) land[l].searched[nat_a][p] = 9;
    setgamernd(3);
    // Copied after the seed is set and before the menu is drawn, so that a difference afterwards
    // can only come from the menu.
    const gamerndstate before = gamernd;
    const std::string rec = run(menu, {"key esc"});
    EXPECT_TRUE(gamernd == before) << "drawing the menu moves no game draw";
    // The stored record covers the whole screen; the loop after it names the single entry that is
    // missing.
    expectrecord("orders_menu_home.txt", rec);
    for (const char *e : {"Defend", "Patrol Province", "Move", "Research", "Cast Ritual Spell", "Forge Magic Item",
                          "Reanimate", "Become Prophet", "Construct Building", "Demolish Fort", "Demolish Lab",
                          "Cancel"})
        EXPECT_TRUE(shows(rec, e)) << e;
    EXPECT_EQ(com[1].hostorder, ho_defend) << "Escape gives nothing";
}

TEST_F(OrderMenu, TheSectionsFollowWhereHeStands)
{
    struct poscase {
        const char *what;
        int lnr;
        // Runs last, after the common preparation, so a case can override what the fixture and the
        // loop have set.
        std::function<void()> make;
        std::vector<const char *> shown, hidden;
    } cases[] = {
        {"at home", homeprov, [] {},
         {"Defend", "Reanimate", "Become Prophet", "Construct Building", "Cast Spell: Ember Rain"},
         {"Maintain Siege", "Defend Castle", "Attack Current Province"}},
        {"on hostile ground", 5, [] {},
         {"Attack Current Province", "Hide"},
         {"Defend", "Reanimate", "Become Prophet", "Claim Throne of Ascension", "Train Monster in Temple",
          "Cast Spell: Ember Rain", "Construct Building"}},
        {"holding a besieged fort", homeprov, [] { land[homeprov].owner = nat_b; },
         {"Defend Castle", "Break Siege", "Demolish Lab"},
         {"Defend", "Maintain Siege", "Construct Building", "Demolish Fort", "Reanimate"}},
        {"facing a hostile fort", rivalprov,
         [] {
             land[rivalprov].owner = nat_a;
             land[rivalprov].fortnr = fort_tower;
             // With the walls at 0 the case expects Storm Castle beside Maintain Siege.
             land[rivalprov].walls = 0;
         },
         {"Maintain Siege", "Storm Castle"},
         {"Defend", "Defend Castle", "Construct Building"}},
        {"on friendly ground", rivalprov, [] { kingdom[nat_b].nationnr = nat_a; },
         {"Defend", "Reanimate", "Move"},
         {"Construct Building", "Attack Current Province", "Maintain Siege"}},
    };
    for (const poscase &k : cases) {
        SCOPED_TRACE(k.what);
        // The framework has already run SetUp once, so each case first undoes the world before it
        // and builds a fresh one. The last case is undone by the framework's own TearDown.
        TearDown();
        SetUp();
        nationattr(nk_priestreanim, 1);
        priest(1, k.lnr);
        reachspell();
        com[1].itemslot[0] = item_blade;
        mkitem(item_blade, "Cinder Blade", 0, 1, -1, 0);
        // The item refers to its spell by text, so this must match the name SetUp gives to mkspell
        // letter for letter.
        std::snprintf(item[item_blade].spell, sizeof item[item_blade].spell, "Ember Rain");
        mkmon(mon_scout, 0, {{ukey::stealthy, 40}});
        // Unit 101 belongs to commander 1. The stealthy type is given after priest() has made him,
        // and it is what lets the hostile ground case look for Hide.
        unit[101].mnr = mon_scout;
        k.make();
        // Ownership may just have changed in make(), so what was cached about the provinces is
        // dropped before the menu asks.
        clearinfocache();
        const std::string rec = run(menu, {"key esc"});
        for (const char *e : k.shown) EXPECT_TRUE(shows(rec, e)) << "shown: " << e;
        for (const char *e : k.hidden) EXPECT_FALSE(shows(rec, e)) << "hidden: " << e;
        // TearDown does not clear this name, so it is emptied here before the next case.
        item[item_blade].spell[0] = 0;
    }
}

TEST_F(OrderMenu, AChoiceGoesToEverySelectedCommanderOfTheNation)
{
    mkcom(1, homeprov);
    mkcom(2, homeprov);
    mkcom(3, homeprov);
    mkcom(4, homeprov, mon_mage, nat_b);
    // Commanders 1, 2 and 4 go to slots 0, 1 and 2, and the -1 in slot 3 ends the selection.
    // Commander 3 stands in the same province but is left out.
    for (int c : {1, 2, 4}) comsel[c == 4 ? 2 : c - 1] = c;
    comsel[3] = -1;
    run(menu, {"clickon Research"});
    EXPECT_EQ(com[1].hostorder, ho_research);
    EXPECT_EQ(com[2].hostorder, ho_research);
    EXPECT_EQ(com[3].hostorder, ho_defend) << "not selected";
    EXPECT_EQ(com[4].hostorder, ho_defend) << "another nation's";
    // Not selected himself: only he is ordered.
    clearcomsel();
    // The selection now holds 2 while the menu is opened for 3, so 2 must keep the Research given
    // above.
    comsel[0] = 2;
    menucom = 3;
    run(menu, {"clickon Patrol Province"});
    EXPECT_EQ(com[3].hostorder, ho_patrol);
    EXPECT_EQ(com[2].hostorder, ho_research);
}

TEST_F(OrderMenu, TheGKeyCallsTheOwnPretenderElseTheFirstCallable)
{
    // B follows A; both pretenders may lie dead.
    kingdom[nat_b].nationnr = nat_a;
    // In the first pass both pretenders are dead and A's own must win; in the second A's has 10
    // hit points, which leaves B's. B's is dead both times, so its entry is looked for in both.
    for (int own : {1, 0}) {
        SCOPED_TRACE(own ? "own pretender dead" : "only B's pretender dead");
        priest(1, homeprov);
        mkcom(7, -1, mon_mage, nat_a);
        mkcom(8, -1, mon_mage, nat_b);
        for (int u : {107, 108}) unit[u].flags2 |= uint64_t{1} << 10;
        unit[107].hp = own ? 0 : 10;
        unit[108].hp = 0;
        kingdom[nat_a].god = 7;
        kingdom[nat_b].god = 8;
        const std::string rec = run(menu, {"type G"});
        EXPECT_EQ(com[1].hostorder, ho_callgod);
        EXPECT_EQ(com[1].orderarg[0], own ? nat_a : nat_b);
        EXPECT_TRUE(shows(rec, "Call Disciple (" + std::string(nationname(nat_b, 0)) + ")"));
    }
}

TEST_F(OrderMenu, OnlyManikinsAreMadeWithoutTheReanimateMenu)
{
    nationattr(nk_priestreanim, 1);
    nationattr(nk_manikinreanim, 1);
    priest(1, homeprov);
    const std::string rec = run(menu, {"clickon Reanimate"});
    EXPECT_EQ(com[1].hostorder, ho_reanimate);
    // The second menu would carry this heading, so its absence shows that the order was given
    // straight from the first.
    EXPECT_EQ(rec.find("'Reanimate (Mage 1)'"), std::string::npos) << "no second menu";
}

TEST_F(OrderMenu, TheReanimateMenuCountsWhatRises)
{
    nationattr(nk_priestreanim, 1);
    priest(1, homeprov);
    // With f = 2 and b = 0 the sums below give 0 + 2 + 5 = 7, 0 + 16 = 16 and 0 + 4 + 1 = 5.
    const std::string rec = run(menu, {"clickon Reanimate", "clickon reanimate Hollowmen"});
    EXPECT_TRUE(shows(rec, "Reanimate (Mage 1)"));
    // Holy 2, no bonus: b + f + 5, b + 8f, b + 2f + 1.
    for (const char *e : {"reanimate Gravelings (7+)", "reanimate Hollowmen (16+)", "reanimate Barrow Guards (5+)"})
        EXPECT_TRUE(shows(rec, e)) << e;
    EXPECT_FALSE(shows(rec, "reanimate Bone Riders (1+)")) << "the nation lacks the riders";
    EXPECT_EQ(com[1].hostorder, ho_reanimhollowmen);
    // The spirits a ghost-caller calls: 2h + 8, h + 1, h - 1 twice.
    nationattr(nk_ghostreanim, 1);
    // Made anew so that he no longer holds the order from the first half; otherwise the check for
    // Defend at the end would mean nothing.
    priest(1, homeprov);
    // The added attribute changes the entry's label from Reanimate to Call Spirits. With h = 2 the
    // counts are 4 + 8 = 12, 2 + 1 = 3 and 2 - 1 = 1 for the last two.
    const std::string spirits = run(menu, {"clickon Call Spirits", "key esc"});
    for (const char *e : {"call Spirits (12)", "call Dimlings (3)", "call Gloom Hounds (1)", "call Wraithlights (1)"})
        EXPECT_TRUE(shows(spirits, e)) << e;
    EXPECT_EQ(com[1].hostorder, ho_defend) << "a menu left without a choice leaves Defend";
}

TEST_F(OrderMenu, BuildingWithoutTheGoldChangesNothing)
{
    priest(1, homeprov);
    com[1].hostorder = ho_research;
    kingdom[nat_a].gold = 10;
    // Taken after the gold is lowered, so it holds the 10 pounds that must still be there at the
    // end.
    const ofx::stores before = ofx::stores::of(nat_a);
    // Return closes the message about the gold, and Escape then leaves the construction menu,
    // which is still open.
    const std::string rec = run(construct, {"clickon Build temple", "key return", "key esc"});
    EXPECT_NE(rec.find("Not enough gold. You have 10 pounds of gold in the treasury."), std::string::npos);
    EXPECT_EQ(com[1].hostorder, ho_research);
    EXPECT_TRUE(ofx::stores::of(nat_a) == before);
}

TEST_F(OrderMenu, ConstructionEntries)
{
    struct buildcase {
        const char *what;
        std::function<void()> make;
        std::vector<const char *> shown;
    } cases[] = {
        {"a new fort", [] {
             land[homeprov].fortnr = 0;
             land[homeprov].temple = 1;
             // With this bit set the fort is offered at its price; the next case clears it, and
             // the same fort is listed as not possible.
             fort[fort_tower].fortflags = 1u << 6;
         },
         {"Build Watchpost (250 gold, 3 months)"}},
        {"a fort the nation cannot build yet", [] {
             land[homeprov].fortnr = 0;
             fort[fort_tower].fortflags = 0;
         },
         {"Build Watchpost (not possible here and now)"}},
        {"going on with one begun", [] {
             land[homeprov].fortnr = 0;
             land[homeprov].fortbuild = fort_tower;
             // One month of the Watchpost's three is done, so the entry must show 3 - 1 = 2 months
             // left, and no gold is asked again.
             land[homeprov].fortprogress = 1;
             fort[fort_tower].fortflags = 1u << 6;
         },
         {"Continue fort construction (0 gold, 2 months left)", "Build temple (600 gold)"}},
        {"a fort without upgrade: lab and temple only", [] { land[homeprov].lab = 0; },
         {"Build lab (600 gold)", "Build temple (600 gold)"}},
    };
    for (const buildcase &k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        mkcom(1, homeprov);
        k.make();
        const std::string rec = run(construct, {"key esc"});
        for (const char *e : k.shown) EXPECT_TRUE(shows(rec, e)) << e;
    }
}

// The fort's own words when the game has them, else its figures.
TEST_F(OrderMenu, AFortToBuildIsExplainedByItsDescription)
{
    const char *figures =
        "tip'Watchpost: admin 1, recruitment point bonus 0%, commander point bonus -1, defence 10, siege supplies 0, "
        "time to build 3 months'";
    struct tipcase {
        const char *what;
        // Null leaves the table without a text for the fort, which is when the tip falls back on
        // the figures.
        const char *descr;  // null: none
        const char *tip;
    } cases[] = {
        {"without a description", nullptr, figures},
        {"with one", "A tower of split pine on a mound.", "tip'A tower of split pine on a mound.'"},
    };
    for (const tipcase &k : cases) {
        SCOPED_TRACE(k.what);
        mkcom(1, homeprov);
        land[homeprov].fortnr = 0;
        fort[fort_tower].fortflags = 1u << 6;
        // The table's end as it stands, whatever an earlier test left in it.
        basedescrend = -1;
        // The key is ":fort " followed by the fort's name, so it has to agree with the name the
        // fixture gives fort_tower.
        if (k.descr) setdescr(":fort Watchpost", k.descr);
        const std::string rec = run(construct, {"key esc"});
        // Put back before the checks, because a failing ASSERT leaves the test at once and would
        // skip it.
        restoredescrs();
        const size_t at = rec.find("text'Build Watchpost (250 gold, 3 months)'");
        ASSERT_NE(at, std::string::npos);
        // Cuts out the one line of the record that holds this entry, so a tip belonging to another
        // entry cannot satisfy the check.
        const std::string line = rec.substr(at, rec.find('\n', at) - at);
        EXPECT_NE(line.find(k.tip), std::string::npos) << line;
    }
}

TEST_F(OrderMenu, BuildingALabIsPaidOnceAndGivenBackByAReset)
{
    mkcom(1, homeprov);
    land[homeprov].lab = 0;
    const int gold = kingdom[nat_a].gold;
    run(construct, {"clickon Build lab"});
    EXPECT_EQ(com[1].hostorder, ho_buildlab);
    EXPECT_EQ(kingdom[nat_a].gold, gold - 600);
    // The second order must return the first 600 before taking its own, or the treasury would be
    // down by 1200.
    run(construct, {"clickon Build lab"});
    EXPECT_EQ(kingdom[nat_a].gold, gold - 600) << "ordered again: paid once";
    // Resetting the commander's order hands back the 600 set aside, so the gold is again what it
    // was before the first order.
    rho(1);
    EXPECT_EQ(kingdom[nat_a].gold, gold);
}

TEST_F(OrderMenu, ARitualFromThePlainList)
{
    mkcom(1, homeprov);
    const int gems = kingdom[nat_a].gems[0];
    const std::string rec = run(menu, {"clickon Cast Ritual Spell", "clickon Ember Rain"});
    EXPECT_TRUE(shows(rec, "Cast Ritual Spell (Mage 1)"));
    EXPECT_EQ(com[1].hostorder, ho_ritual);
    EXPECT_EQ(com[1].orderarg[0], spell_bolt);
    EXPECT_EQ(com[1].orderarg[1], 5) << "the base cost";
    EXPECT_EQ(kingdom[nat_a].gems[0], gems - 5);
    // Monthly, as the M letter orders it; the first order is given back.
    run(monthlyritual, {"clickon Ember Rain"});
    EXPECT_EQ(com[1].hostorder, ho_monthlyritual);
    // Still 5 below the start and not 10: the first order's 5 gems came back before the monthly
    // order took its own 5.
    EXPECT_EQ(kingdom[nat_a].gems[0], gems - 5);
}

TEST_F(OrderMenu, ARefusedRitualSaysWhyAndKeepsTheOrder)
{
    mkcom(1, homeprov);
    // A standing order other than Defend, so that a refusal which reset him would be noticed.
    com[1].hostorder = ho_research;
    // Only under water: the province is dry land.
    spell[spell_bolt].sflags |= 0x2000000;
    const int gems = kingdom[nat_a].gems[0];
    const std::string rec = run(menu, {"clickon Cast Ritual Spell", "clickon Ember Rain", "key return"});
    // The spell row is shared, so the flag is taken off again as soon as the screen has been
    // recorded.
    spell[spell_bolt].sflags = 0;
    EXPECT_EQ(kingdom[nat_a].gems[0], gems);
    // The spell list asks the casting rules before the order is touched.
    EXPECT_NE(rec.find("Mage 1 is unable to cast this spell right now"), std::string::npos);
    EXPECT_EQ(com[1].hostorder, ho_research);
}

}  // namespace ordermenutest
