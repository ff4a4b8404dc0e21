// The unit statistics box under the recording mode: what it shows of a
// unit, its group and its selection, and what its keys change.
#include "tests/screens/info/infofix.h"
#include "world/armies/comlinks.h"

#include <regex>
#include <sstream>
#include <vector>

#include "newgame/create/gameinfo.h"
#include "screens/info/summonsarea.h"
#include "screens/info/ustatbox.h"
#include "tests/gui/golden.h"
#include "tests/screens/server/screenrec.h"
#include "world/tables/item.h"

namespace {

// The recorder calls box without arguments, so what it shows is set here. SetUp resets all four
// variables, and a test changes them before calling show.
int shownunit = 0;
int shownmode = 0;
int shownitems = 1;
// A list of unit numbers ended by -1, or null for no selection. Only the pointer is kept, so the
// array must live until the recording is done.
const int *shownsel = nullptr;
void box() { ustatbox(shownunit, shownsel, shownitems, shownmode); }
int previewtype = 0;
void preview() { showmonstats(previewtype, 0, 5); }

// "move X Y" to the middle of the first area answering the id.
std::string moveto(const std::string &record, int id)
{
    // The four groups are x, y, width and height: x100 y40 w20 h10 becomes "move 110 45". The
    // space after the id keeps 15 from matching 159, and the match cannot run past the end of a
    // line.
    const std::regex area("x(-?[0-9.]+) y(-?[0-9.]+) w([0-9.]+) h([0-9.]+)[^\\n]*\\| id " + std::to_string(id) + " ");
    std::smatch m;
    // The returned text names the missing id, which then shows in the message of a failing check
    // that prints it.
    if (!std::regex_search(record, m, area)) return "# no area " + std::to_string(id);
    char line[80];
    std::snprintf(line, sizeof line, "move %d %d", static_cast<int>(std::stod(m[1]) + std::stod(m[3]) / 2),
                  static_cast<int>(std::stod(m[2]) + std::stod(m[4]) / 2));
    return line;
}

// Adds the reset of the box's arguments and the troop counts to the base fixture. A test makes its
// units first and then calls show, which runs the whole box from the start each time.
class UnitBox : public InfoFix {
protected:
    // The fixture's types are named in texts only while the type table
    // reaches them; put back when the test ends, however it ends.
    struct typedolls {
        // Initialised before the constructor's body runs, so it holds the value from before the
        // raise.
        int keep = lastmonster;
        // The limit is only ever raised, so a table that already reaches further keeps its length.
        typedolls() { lastmonster = std::max(lastmonster, +OTHER); }
        ~typedolls() { lastmonster = keep; }
    };
    void SetUp() override
    {
        InfoFix::SetUp();
        // Troop counts kept from the tests before would lend the fixture's
        // lone commanders an army.
        comunits_uncache(-1);
        shownunit = 0;
        shownmode = stat_inplay;
        shownitems = 1;
        shownsel = nullptr;
    }
    std::string show(const std::string &script = "-\nkey esc\n") { return rec(box, script); }
};

TEST_F(UnitBox, ACommanderInPlay)
{
    // Commander 0 leads unit 0, the unit that shownunit names by default.
    mkcom(0, 0, "Orvane");
    const std::string got = show();
    expectrecord("ustatbox_commander.txt", got);
    EXPECT_NE(got.find("Orvane the Fen Warden"), std::string::npos);
    // The empty slots are named by their class: the bow's, the helmet's.
    EXPECT_NE(got.find("tip'Missile, no magic item'"), std::string::npos);
    EXPECT_NE(got.find("tip'Head, no magic item'"), std::string::npos);
    EXPECT_EQ(got.find("tip'Crown, no magic item'"), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(UnitBox, AUnitFromItsHome)
{
    mkunit(0);
    const std::string got = show();
    EXPECT_NE(got.find("Fen Warden from Greywater"), std::string::npos);
}

TEST_F(UnitBox, FalseDamageShowsPink)
{
    // The false damage of 30 is more than the 20 hit points, so the figure shown falls below zero.
    mkunit(0, MNR, 20).falsedamage = 30;
    setattr(MNR, 415, 5);
    const std::string got = show();
    expectrecord("ustatbox_falsedamage.txt", got);
    EXPECT_TRUE(std::regex_search(got, std::regex("text'-15'[^\\n]*")));
    EXPECT_NE(got.find("text'-15' | id 10 type 1 rgba 1.00 0.60 1.00 0.80"), std::string::npos);
}

TEST_F(UnitBox, MountGroupsShowTabs)
{
    mkunit(0);
    mkunit(1, MOUNT);
    fxcommon::mkgroup(0, {1});
    const std::string two = show();
    expectrecord("ustatbox_group2.txt", two);
    // The type is called Marsh Horse, but its tab carries only the last word, which is also the
    // text the click below looks for.
    EXPECT_NE(two.find("text'Horse'"), std::string::npos) << "a mount's name shows its mount word";
    const std::string stepped = show("-\nclickon Horse\nkey esc\n");
    EXPECT_NE(stepped.find("Marsh Horse from Greywater"), std::string::npos);
    mkunit(2, MOUNT);
    mkunit(3, OTHER);
    // Builds the group again from unit 0 with three members, so the box now has four units to
    // show.
    fxcommon::mkgroup(0, {1, 2, 3});
    const std::string four = show();
    expectrecord("ustatbox_group4.txt", four);
}

TEST_F(UnitBox, TabHeldWhenOpeningDoesNotStep)
{
    mkunit(0);
    mkunit(1, MOUNT);
    fxcommon::mkgroup(0, {1});
    // Tab goes down before the first step and is released later without another press, so the box
    // must stay on unit 0.
    const std::string held = show("down tab\n-\n-\nup tab\n-\nkey esc\n");
    EXPECT_EQ(held.find("Marsh Horse from Greywater"), std::string::npos) << "the held Tab did not step";
    const std::string pressed = show("-\nkey tab\n-\nkey esc\n");
    EXPECT_NE(pressed.find("Marsh Horse from Greywater"), std::string::npos) << "a new press steps";
}

TEST_F(UnitBox, TheLabKey)
{
    comrec &c = mkcom(0, 0, "Orvane");
    const std::string first = show();
    // In this box an empty item slot has the id 900 plus its number and a filled one 150 plus its
    // number; slot 9 is used in both forms.
    const std::string empty = moveto(first, 900 + 9);
    testing::internal::CaptureStdout();
    show("-\n" + empty + "\nkey l\nkey esc\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("No lab"), std::string::npos) << "nothing over an empty slot";
    // The position is looked up again after this, because the filled slot answers to another id.
    c.itemslot[9] = 1;
    const std::string withitem = show();
    const std::string over = moveto(withitem, 150 + 9);
    // The refusal is the program's message box: without the window's door
    // hung it is a line on standard output.
    testing::internal::CaptureStdout();
    show("-\n" + over + "\nkey l\n-\nkey esc\n");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\nNo lab in this province\n"), std::string::npos) << over;
    // The province gets a lab and a fort held by nation 5, the unit's owner. The refused attempt
    // left the item in its slot, so the same mouse position still serves.
    land[1].lab = 1;
    land[1].fortnr = 1;
    land[1].fortowner = 5;
    testing::internal::CaptureStdout();
    show("-\n" + over + "\nkey l\n-\nkey esc\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("No lab"), std::string::npos);
    EXPECT_EQ(com[0].itemslot[9], 0) << "the item went to the lab";
}

TEST_F(UnitBox, RenamingStoresNoPerCentSign)
{
    mkcom(0, 0, "Orvane");
    gameinfo.gameflags |= gf_renaming;
    // Six backspaces remove the six letters of Orvane before the new name is typed.
    show("-\nkey r\n-\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
         "type Bad%Name\nkey return\n-\nkey esc\n");
    // The per cent sign is stored as a space, not dropped, so the name keeps its length.
    EXPECT_STREQ(com[0].name, "Bad Name");
    // With the flag off the same key gives only the refusal, printed on standard output like the
    // lab's.
    gameinfo.gameflags &= ~gf_renaming;
    testing::internal::CaptureStdout();
    show("-\nkey r\n-\nkey esc\n");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\nCommander renaming is not enabled in this game\n"),
              std::string::npos);
}

TEST_F(UnitBox, APretenderShowsItsDominion)
{
    comrec &c = mkcom(0, 0, "Orvane");
    c.domstr = 4;
    // Together with the kingdom and the design mode set below, this flag makes the box treat the
    // unit as a pretender.
    unit[0].flags2 |= uint64_t{1} << 10;
    kingdom[5].nationnr = 5;  // its own team's head: a pretender, no disciple
    dominion[5].scale[2] = -2;
    // The box uses only the part before the comma after the name: "Orvane, Lord of Reeds".
    std::snprintf(dominion[5].titles, sizeof dominion[5].titles, "%s", "Lord of Reeds, the Drowned");
    shownmode = stat_design;
    const std::string got = show();
    expectrecord("ustatbox_pretender.txt", got);
    EXPECT_NE(got.find("text'Dominion'"), std::string::npos);
    EXPECT_NE(got.find("Orvane, Lord of Reeds is a Pretender God"), std::string::npos);
}

TEST_F(UnitBox, APreviewWithALimitWithoutNumber)
{
    // A limit of -1 is shown without a number, while 3 adds "(3/turn)". The second setattr finds
    // the same key and replaces the value.
    setattr(OTHER, 381, -1);
    previewtype = OTHER;
    const std::string limited = rec(preview, "-\nkey esc\n");
    EXPECT_NE(limited.find("text'Limited recruitment'"), std::string::npos);
    setattr(OTHER, 381, 3);
    const std::string perturn = rec(preview, "-\nkey esc\n");
    EXPECT_NE(perturn.find("Limited recruitment  (3/turn)"), std::string::npos);
}

TEST_F(UnitBox, APreviewLeavesTheTablesAsTheyWere)
{
    mkcom(0, 0, "Orvane");
    // Copies of the first 50 units and 20 commanders, more than the fixture clears, so a slot the
    // preview borrowed further up is noticed too.
    const std::vector<unitrec> units(unit.begin(), unit.begin() + 50);
    const std::vector<comrec> coms(com.begin(), com.begin() + 20);
    const int hu = highestunit, hc = highestcom, t = turn;
    previewtype = OTHER;
    rec(preview, "-\nkey esc\n");
    EXPECT_EQ(highestunit, hu);
    EXPECT_EQ(highestcom, hc);
    EXPECT_EQ(turn, t);
    // Whole records are compared byte by byte, so a change in any field counts.
    EXPECT_EQ(std::memcmp(units.data(), unit.data(), units.size() * sizeof(unitrec)), 0);
    EXPECT_EQ(std::memcmp(coms.data(), com.data(), coms.size() * sizeof(comrec)), 0);
}

TEST_F(UnitBox, TheSelectionSwitchesUnits)
{
    mkcom(0, 0, "Orvane");
    mkcom(1, 4, "Ysolde");
    // The list holds unit numbers, not commander numbers: Ysolde is commander 1 but leads unit 4.
    const int sel[] = {0, 4, -1};
    shownsel = sel;
    const std::string got = show("-\nkey 50\n-\nkey esc\n");
    EXPECT_NE(got.find("Ysolde the Fen Warden"), std::string::npos);
}

TEST(UnitBoxDeath, BadNumbersEndTheProgram)
{
    // The call runs in a child process of the test, which must end with status 1 and this message;
    // the tables of the test program are not touched.
    EXPECT_EXIT(ustatbox(600000, nullptr, 0, 0), testing::ExitedWithCode(1), "ustatbox: bad unr");
    // The first unit is a valid number, so the program must end because of the second entry.
    const int sel[] = {3, 700000, -1};
    EXPECT_EXIT(ustatbox(3, sel, 0, 0), testing::ExitedWithCode(1), "ustatbox: bad selection");
}

// The creatures a type brings to every battle: told over the right of the
// fourth and fifth rows and drawn beside the unit's last row.
TEST_F(UnitBox, StartOfBattleSummons)
{
    typedolls dolls;
    const std::string tip = "Has 2d6 Reed Skulkers and 1 Marsh Horse at his side at the start of each battle.";
    using spot = std::pair<int, int>;  // x, y on the screen
    // The areas of the last frame that carry the tooltip.
    auto spots = [&tip](const std::string &got) {
        std::vector<spot> out;
        // Starts at the last frame, so areas of earlier frames are not counted again.
        std::istringstream in(got.substr(got.rfind("frame ")));
        for (std::string l; std::getline(in, l);) {
            std::smatch m;
            // rfind with position 0 asks whether the line begins with the word. Box items holding
            // the same tooltip are passed over in this way.
            if (l.rfind("guiarea", 0) == 0 && l.find("tip'" + tip + "'") != std::string::npos &&
                std::regex_search(l, m, std::regex(" x([0-9]+) y([0-9]+) ")))
                out.push_back({std::stoi(m[1]), std::stoi(m[2])});
        }
        return out;
    };
    auto label = [](const std::string &got, const char *text) {
        std::smatch m;
        const std::string last = got.substr(got.rfind("frame "));
        if (!std::regex_search(last, m, std::regex(std::string(" x([0-9]+) y([0-9]+) [^\\n]*text'") + text + "'")))
            return spot{-1, -1};
        return spot{std::stoi(m[1]), std::stoi(m[2])};
    };
    // This key brings 2d6 of the type it names and the next one a single creature, as the expected
    // tooltip tells.
    setattr(MNR, 442, OTHER);
    setattr(MNR, 436, MOUNT);
    mkunit(0);
    const std::string got = show();
    const auto u = spots(got);
    // Two areas lie over the rows and one is the drawn band. The size is asserted because the
    // entries are read by index.
    ASSERT_EQ(u.size(), 3u);
    // The third column's labels stand at 278 in the box: the area at 360,
    // the band at 390.
    const spot age = label(got, "Age"), xp = label(got, "XP");
    // The offsets come from the columns named above: 360 - 278 = 82 for the areas and 390 - 278 =
    // 112 for the band.
    EXPECT_EQ(u[0], spot(age.first + 82, age.second));
    EXPECT_EQ(u[1], spot(age.first + 82, xp.second));
    EXPECT_EQ(u[2], spot(age.first + 112, xp.second)) << "a unit's band stands on its fifth row";
    // A commander has a sixth row: the band stands there.
    mkcom(0, 1, "Orvane");
    shownunit = 1;
    const std::string c = show();
    const auto cs = spots(c);
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs[2].second, label(c, "Undead Ldr").second);
    // A type that brings nobody has no area.
    fxcommon::basemon(MNR, "Fen Warden", monstats{}, 0);
    shownunit = 0;
    EXPECT_EQ(show().find("start of each battle"), std::string::npos);
}

TEST_F(UnitBox, SummonsAreCountedAndToldInTheTypesOrder)
{
    typedolls dolls;
    char text[600];
    // A type without such attributes gives the count 0 and an empty text, and so does the number
    // -1.
    EXPECT_EQ(battlestarttext(MNR, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(battlestarttext(-1, text, sizeof text), 0);
    // Set in the order the text must keep: 1d6 of OTHER, three of MOUNT, 1d3 of OTHER. The two
    // groups of the same creature stay apart and are not added up.
    setattr(MNR, 690, OTHER);
    setattr(MNR, 438, MOUNT);
    setattr(MNR, 441, OTHER);
    // Turns "his side" into "her side" in the text.
    monster[MNR].flags |= mf_female;
    EXPECT_EQ(battlestarttext(MNR, text, sizeof text), 3);
    EXPECT_STREQ(text, "Has 1d6 Reed Skulkers and 3 Marsh Horses and 1d3 Reed Skulkers at her side at the start of each "
                       "battle.");
    summonsgroup g[8];
    ASSERT_EQ(summonsgroups(MNR, g, 8), 3);
    EXPECT_EQ(g[0].n, 3) << "a die of six draws three";
    EXPECT_EQ(g[1].n, 3);
    EXPECT_EQ(g[2].n, 2) << "1d3 draws two";
    // A short buffer is cut, never overrun.
    char small[12];
    EXPECT_EQ(battlestarttext(MNR, small, sizeof small), 3);
    EXPECT_STREQ(small, "Has 1d6 Ree");
}

TEST_F(UnitBox, ACloudOverTheSquareShowsItsIcon)
{
    static int sel[3] = {0, 1, -1};
    mkunit(0);
    mkunit(1);
    shownsel = sel;
    // These two numbers pick the entry of battlefield.cloud that is set below.
    unit[0].batx = 3;
    unit[0].baty = 4;
    // The fixture does not save the battlefield, so the test keeps this one square and puts it
    // back in its last line.
    const int32_t keep = battlefield.cloud[3][4];
    const std::string tip = "tip'(c) View active cloud effect in this square'";
    battlefield.cloud[3][4] = 0;
    EXPECT_EQ(show().find(tip), std::string::npos) << "no cloud, no icon";
    battlefield.cloud[3][4] = 0x8;  // heat
    const std::string got = show();
    EXPECT_NE(got.find("| id 40 "), std::string::npos);
    EXPECT_NE(got.find(tip), std::string::npos);
    // The cloud is still there and only the selection is gone, so the missing icon can come from
    // nothing else.
    shownsel = nullptr;
    EXPECT_EQ(show().find(tip), std::string::npos) << "only a box with a selection offers it";
    battlefield.cloud[3][4] = keep;
}

}  // namespace
