// The unit statistics box under the recording mode: what it shows of a
// unit, its group and its selection, and what its keys change.
#include "tests/screens/info/infofix.h"

#include <regex>

#include "newgame/create/gameinfo.h"
#include "screens/info/ustatbox.h"
#include "tests/gui/golden.h"
#include "tests/screens/server/screenrec.h"
#include "world/tables/item.h"

namespace {

int shownunit = 0;
int shownmode = 0;
int shownitems = 1;
const int *shownsel = nullptr;
void box() { ustatbox(shownunit, shownsel, shownitems, shownmode); }
int previewtype = 0;
void preview() { showmonstats(previewtype, 0, 5); }

// "move X Y" to the middle of the first area answering the id.
std::string moveto(const std::string &record, int id)
{
    const std::regex area("x(-?[0-9.]+) y(-?[0-9.]+) w([0-9.]+) h([0-9.]+)[^\\n]*\\| id " + std::to_string(id) + " ");
    std::smatch m;
    if (!std::regex_search(record, m, area)) return "# no area " + std::to_string(id);
    char line[80];
    std::snprintf(line, sizeof line, "move %d %d", static_cast<int>(std::stod(m[1]) + std::stod(m[3]) / 2),
                  static_cast<int>(std::stod(m[2]) + std::stod(m[4]) / 2));
    return line;
}

class UnitBox : public InfoFix {
protected:
    void SetUp() override
    {
        InfoFix::SetUp();
        shownunit = 0;
        shownmode = stat_inplay;
        shownitems = 1;
        shownsel = nullptr;
    }
    std::string show(const std::string &script = "-\nkey esc\n") { return rec(box, script); }
};

TEST_F(UnitBox, ACommanderInPlay)
{
    mkcom(0, 0, "Orvane");
    const std::string got = show();
    expectrecord("ustatbox_commander.txt", got);
    EXPECT_NE(got.find("Orvane the Fen Warden"), std::string::npos);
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
    EXPECT_NE(two.find("text'Horse'"), std::string::npos) << "a mount's name shows its mount word";
    const std::string stepped = show("-\nclickon Horse\nkey esc\n");
    EXPECT_NE(stepped.find("Marsh Horse from Greywater"), std::string::npos);
    mkunit(2, MOUNT);
    mkunit(3, OTHER);
    fxcommon::mkgroup(0, {1, 2, 3});
    const std::string four = show();
    expectrecord("ustatbox_group4.txt", four);
}

TEST_F(UnitBox, TabHeldWhenOpeningDoesNotStep)
{
    mkunit(0);
    mkunit(1, MOUNT);
    fxcommon::mkgroup(0, {1});
    const std::string held = show("down tab\n-\n-\nup tab\n-\nkey esc\n");
    EXPECT_EQ(held.find("Marsh Horse from Greywater"), std::string::npos) << "the held Tab did not step";
    const std::string pressed = show("-\nkey tab\n-\nkey esc\n");
    EXPECT_NE(pressed.find("Marsh Horse from Greywater"), std::string::npos) << "a new press steps";
}

TEST_F(UnitBox, TheLabKey)
{
    comrec &c = mkcom(0, 0, "Orvane");
    const std::string first = show();
    const std::string empty = moveto(first, 900 + 9);
    testing::internal::CaptureStdout();
    show("-\n" + empty + "\nkey l\nkey esc\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("No lab"), std::string::npos) << "nothing over an empty slot";
    c.itemslot[9] = 1;
    const std::string withitem = show();
    const std::string over = moveto(withitem, 150 + 9);
    // The refusal is the program's message box: without the window's door
    // hung it is a line on standard output.
    testing::internal::CaptureStdout();
    show("-\n" + over + "\nkey l\n-\nkey esc\n");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\nNo lab in this province\n"), std::string::npos) << over;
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
    show("-\nkey r\n-\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
         "type Bad%Name\nkey return\n-\nkey esc\n");
    EXPECT_STREQ(com[0].name, "Bad Name");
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
    unit[0].flags2 |= uint64_t{1} << 10;
    kingdom[5].nationnr = 5;  // its own team's head: a pretender, no disciple
    dominion[5].scale[2] = -2;
    std::snprintf(dominion[5].titles, sizeof dominion[5].titles, "%s", "Lord of Reeds, the Drowned");
    shownmode = stat_design;
    const std::string got = show();
    expectrecord("ustatbox_pretender.txt", got);
    EXPECT_NE(got.find("text'Dominion'"), std::string::npos);
    EXPECT_NE(got.find("Orvane, Lord of Reeds is a Pretender God"), std::string::npos);
}

TEST_F(UnitBox, APreviewWithALimitWithoutNumber)
{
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
    const std::vector<unitrec> units(unit.begin(), unit.begin() + 50);
    const std::vector<comrec> coms(com.begin(), com.begin() + 20);
    const int hu = highestunit, hc = highestcom, t = turn;
    previewtype = OTHER;
    rec(preview, "-\nkey esc\n");
    EXPECT_EQ(highestunit, hu);
    EXPECT_EQ(highestcom, hc);
    EXPECT_EQ(turn, t);
    EXPECT_EQ(std::memcmp(units.data(), unit.data(), units.size() * sizeof(unitrec)), 0);
    EXPECT_EQ(std::memcmp(coms.data(), com.data(), coms.size() * sizeof(comrec)), 0);
}

TEST_F(UnitBox, TheSelectionSwitchesUnits)
{
    mkcom(0, 0, "Orvane");
    mkcom(1, 4, "Ysolde");
    const int sel[] = {0, 4, -1};
    shownsel = sel;
    const std::string got = show("-\nkey 50\n-\nkey esc\n");
    EXPECT_NE(got.find("Ysolde the Fen Warden"), std::string::npos);
}

TEST(UnitBoxDeath, BadNumbersEndTheProgram)
{
    EXPECT_EXIT(ustatbox(600000, nullptr, 0, 0), testing::ExitedWithCode(1), "ustatbox: bad unr");
    const int sel[] = {3, 700000, -1};
    EXPECT_EXIT(ustatbox(3, sel, 0, 0), testing::ExitedWithCode(1), "ustatbox: bad selection");
}

}  // namespace
