// The screens of a new game driven as a player drives them, in the
// recording mode: the era, the participants with their teams and levels,
// the nation picker in its modes, and the Game Settings with its keys.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <array>
#include <vector>

#include "gamefiles/fileheader.h"
#include "gui/record/record.h"
#include "map/reader/mapfile.h"
#include "media/sprite/sprstore.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/gisetrules.h"
#include "newgame/create/participants.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "screens/newgame/newgame.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace newgamescreenstest {

// The screens run inside captureless lambdas, which can reach a namespace variable but not a local
// of the test. Each lambda therefore leaves the screen's return value here, and the checks after
// recordscreen read it.
int answer = 0;

// The screens work on global state, so the fixture copies what it redirects, gives each test a
// temporary directory, a cleared world and a fixed random seed, and puts the copies back
// afterwards. A global that a new test changes must be reset here too, or it leaks into the tests
// that run after it.
struct NewGameScreens : testing::Test {
    builtindata data;
    progsettings kept{};
    char keptconf[sizeof confpath];
    char keptsave[sizeof savepath];
    int keptslot = 0;
    std::string dir;
    void SetUp() override
    {
        // The copies come before the first assertion: when a fatal check in SetUp fails, gtest
        // still runs TearDown, which would otherwise restore paths and settings that were never
        // saved.
        kept = settings;
        std::memcpy(keptconf, confpath, sizeof keptconf);
        std::memcpy(keptsave, savepath, sizeof keptsave);
        // The stored designs are read at the slot a design was last opened
        // from: these tests store theirs at slot 0.
        keptslot = newlordslot;
        newlordslot = 0;
        char tmpl[4096];
        // mkdtemp replaces the six trailing X in place, so the template must be a writable array
        // and must end with them.
        std::snprintf(tmpl, sizeof tmpl, "%s/ngscrXXXXXX", testing::TempDir().c_str());
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Both paths lead into the test's own directory, so a file placed under dir is found by
        // the screens, and nothing they store lands among the player's files.
        std::snprintf(confpath, sizeof confpath, "%s", dir.c_str());
        std::snprintf(savepath, sizeof savepath, "%s", dir.c_str());
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        clearworld(1);
        settings.teamgame = 0;
        // With this at 0 the allowedplayer marks do not restrict the nations; the picker test sets
        // it to 1 to have them count.
        hasallowedplayers = 0;
        std::memset(allowedplayer, 0, sizeof allowedplayer);
        std::memset(specstart, 0, sizeof specstart);
        // A fixed seed makes random choices repeat from run to run, which the comparison with
        // stored records needs.
        setgamernd(77);
        answer = 0;
    }
    void TearDown() override
    {
        screenrecstop();
        newlordslot = keptslot;
        settings = kept;
        std::memcpy(confpath, keptconf, sizeof confpath);
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memset(participants, 0, sizeof participants);
        // This is the highest row index in use and not a count, so an empty table is -1 and not 0.
        highestparticipant = -1;
        hasallowedplayers = 0;
        std::memset(allowedplayer, 0, sizeof allowedplayer);
        std::memset(specstart, 0, sizeof specstart);
        gslayout = gscavelayout = GS_NOLAYOUT;
        clearworld(1);
        // The quotes keep a temporary path with spaces in it one argument for the shell.
        std::string rm = "rm -rf '" + dir + "'";
        (void)!std::system(rm.c_str());
    }
    // The pattern has no closing quote, so text matches as the beginning of a label: "Human" would
    // also find a longer label starting with it. The whole record is searched, so one earlier
    // frame that showed the text is enough.
    static bool shows(const std::string &rec, const std::string &text)
    {
        return rec.find("text'" + text) != std::string::npos;
    }
    // The id of the item whose text begins with text on the last frame: an
    // inactive one has an id of 0 or below; -20 when none shows it.
    static int idof(const std::string &rec, const std::string &text)
    {
        // Only the last frame counts, because an item can be active in one frame and inactive in a
        // later one. A record without a frame mark is searched from its start.
        const size_t last = rec.rfind("frame ");
        size_t at = rec.find("text'" + text, last == std::string::npos ? 0 : last);
        if (at == std::string::npos) return -20;
        // The first id after the text belongs to the same item. The 5 skips the characters of "|
        // id ", and atoi stops at the first character after the number, so "| id 1028 ..." gives
        // 1028.
        const size_t id = rec.find("| id ", at);
        return id == std::string::npos ? -20 : std::atoi(rec.c_str() + id + 5);
    }
};

// Three runs tell the answers apart: typing 1 and Return gives 1, Esc gives 0, and Return alone
// gives 2. Only the first run's record is compared with a stored one.
TEST_F(NewGameScreens, EraChoiceByKeyAndCancel)
{
    const std::string got = recordscreen([] { answer = chooseerascreen(1); }, "-\ntype 1\nkey return\n");
    EXPECT_EQ(answer, 1);
    expectrecord("newgame-era.txt", got);
    recordscreen([] { answer = chooseerascreen(1); }, "-\nkey esc\n");
    EXPECT_EQ(answer, 0) << "Cancel answers 0, which stops the new game";
    recordscreen([] { answer = chooseerascreen(1); }, "-\nkey return\n");
    EXPECT_EQ(answer, 2) << "the middle ages are selected first";
}

// The first run is cancelled and checks how the untouched screen looks; the second presses T for
// the team preset and accepts it, so that the participants table can be read.
TEST_F(NewGameScreens, DefaultParticipantsAndTheTeamPreset)
{
    const std::string first = recordscreen([] { answer = newlordsscreen(1); }, "-\nkey esc\n");
    expectrecord("newgame-participants.txt", first);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(shows(first, "Human"));
    EXPECT_TRUE(shows(first, "Normal AI"));

    recordscreen([] { answer = newlordsscreen(1); }, "-\nkey T\nkey return\n");
    EXPECT_EQ(answer, 1);
    // Six rows end at index 5. This check is fatal because the loop below relies on all six being
    // filled.
    ASSERT_EQ(highestparticipant, 5);
    // Row r gets team r / 2 + 1 and role r % 2, so row 3 is in team 2 with role 1, and each team
    // has one row of either role.
    const int teams[] = {1, 1, 2, 2, 3, 3}, roles[] = {0, 1, 0, 1, 0, 1};
    for (int r = 0; r <= 5; r++) {
        EXPECT_EQ(participants[r].team, teams[r]) << r;
        EXPECT_EQ(participants[r].teamrole, roles[r]) << r;
    }
}

// Return comes before Esc in the script. Were Ok active, Return would end the screen with 1, as in
// the preset test; the answer 0 shows that it was Esc that ended it.
TEST_F(NewGameScreens, TwoGodsOnATeamKeepOkInactiveWithItsReason)
{
    // "2" makes two teams of three; a click on the second row's role makes it
    // a second god of team 1.
    const std::string rec =
        recordscreen([] { answer = newlordsscreen(1); }, "-\ntype 2\nclickid 501\n-\nkey return\nkey esc\n");
    EXPECT_EQ(answer, 0) << "Enter does nothing while Ok is inactive";
    EXPECT_TRUE(rec.find("tip'There must be exactly one Pretender God per team'") != std::string::npos);
    EXPECT_LE(idof(rec, "Ok"), 0);
}

TEST_F(NewGameScreens, NoHumanKeepsOkInactiveWithoutTip)
{
    const std::string rec = recordscreen([] { answer = newlordsscreen(1); }, "-\nkey A\n-\nkey esc\n");
    // The line of Ok is cut out of the last frame, so a tip on another item cannot be taken for
    // one on Ok. The closing quote in the pattern excludes longer labels that begin the same way.
    const size_t last = rec.rfind("frame ");
    const size_t ok = rec.find("text'Ok'", last);
    // Without this fatal check, substr would throw on npos when the button is not in the record.
    ASSERT_NE(ok, std::string::npos);
    const std::string line = rec.substr(ok, rec.find('\n', ok) - ok);
    EXPECT_EQ(line.find("tip'"), std::string::npos) << line;
    EXPECT_LE(idof(rec, "Ok"), 0);
}

// The item with id 200 belongs to row 0. The script leaves with Esc and the row is still changed,
// so cancelling does not undo edits to the participants table.
TEST_F(NewGameScreens, RightClickOnAHumanMakesAnImpossibleComputer)
{
    recordscreen([] { answer = newlordsscreen(1); }, "-\nrclickid 200\nkey esc\n");
    EXPECT_EQ(participants[0].controller, 2);
    EXPECT_EQ(participants[0].ailevel, 6);
}

TEST_F(NewGameScreens, DamagedStoredDesignIsPassedOverAndTheScreenOpens)
{
    const std::string lords = dir + "/newlords";
    ASSERT_EQ(mkdir(lords.c_str(), 0700), 0);
    // The name is built from the nation's file stem and the slot; the 0 must agree with the
    // newlordslot that SetUp sets, or the screen would not look at this file.
    FILE *f = std::fopen((lords + "/" + std::string(nation[5].filestem) + "_0.2h").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a design at all", f);
    std::fclose(f);
    // The program's own level, at which warnings show (the data's loading
    // set it to 0).
    const int level = debuglevel;
    debuglevel = 1;
    // Only the recording is captured. No fatal check stands between raising debuglevel and
    // restoring it, so a failure cannot leave the level changed for other tests.
    testing::internal::CaptureStderr();
    const std::string rec = recordscreen([] { answer = newlordsscreen(1); }, "-\nkey esc\n");
    const std::string said = testing::internal::GetCapturedStderr();
    debuglevel = level;
    EXPECT_TRUE(rec.find("Choose Participants") != std::string::npos);
    EXPECT_NE(said.find("*** warning: stored design of nation 5 passed over: 2h God-file for " +
                        std::string(nation[5].name) + " is corrupted"),
              std::string::npos)
        << said;
}

TEST_F(NewGameScreens, PickerListsOnlyWhatTheModeAndMapAllow)
{
    // From here the marks decide: nation 5 is the only one allowed, and nation 7 stands for the
    // rest.
    hasallowedplayers = 1;
    allowedplayer[5] = 1;
    // In order, the arguments are the mode, whether to offer "<None>", whether to offer
    // "<Everyone>", the sending nation (-1 for none), whether to offer "<Allies>", whether to
    // offer the random nations, and a last value that these tests leave at -1.
    const std::string rec = recordscreen([] { answer = selectnation(1, 1, 0, -1, 0, 1, -1); }, "-\nkey esc\n");
    EXPECT_EQ(answer, -1);
    // The ids of nations that can be picked lie above 1000, apart from the small or negative ids
    // of other items and the -20 of a text not found.
    EXPECT_GT(idof(rec, nation[5].name), 1000) << "an allowed nation can be picked";
    EXPECT_LE(idof(rec, nation[7].name), 0) << "a nation the map does not allow is listed inactive";
    EXPECT_TRUE(shows(rec, "<Random land nation>"));
    EXPECT_TRUE(shows(rec, "<None>"));

    hasallowedplayers = 0;
    recordscreen([] { answer = selectnation(1, 1, 0, -1, 0, 1, -1); }, "-\nclickon <None>\n");
    // "<None>" has its own answer, -2, so a caller can tell it from the -1 of Cancel.
    EXPECT_EQ(answer, -2);
    recordscreen([] { answer = selectnation(1, 1, 0, -1, 0, 1, -1); }, "-\nclickon <Random water\n");
    EXPECT_EQ(answer, 993);
}

// The picker's own choices answer as themselves, each only when asked for:
// "<Everyone>" and "<Allies>" of the missive picker, "<None>", and the random
// nation of an era; Cancel answers -1.
TEST_F(NewGameScreens, ThePickersOwnChoicesAnswerWhenOffered)
{
    // The missive picker lists only nations that take part, so three are made computer players
    // before it opens.
    for (int n : {5, 7, 13}) kingdom[n].controller = 2;
    struct row {
        int mode, none, everyone, allies, random;
        const char *script;
        int want;
    };
    const row rows[] = {
        {7, 0, 1, 1, 0, "-\nclickon <Everyone>\n", SN_EVERYONE},
        {7, 0, 1, 1, 0, "-\nclickon <Allies>\n", SN_ALLIES},
        {5, 1, 0, 0, 0, "-\nclickon <None>\n", SN_NONE},
        {1, 0, 0, 0, 1, "-\nclickon <Random>\n", SN_RANDOM},
        {1, 0, 0, 0, 1, "-\nclickon <Random land\n", SN_RANDOMLAND},
        {7, 0, 1, 1, 0, "-\nkey esc\n", SN_CANCEL},
    };
    // A static local can be used in a lambda without being captured, which is how the row reaches
    // the screen call.
    static row now;
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        now = r;
        const std::string rec = recordscreen(
            [] { answer = selectnation(now.mode, now.none, now.everyone, 5, now.allies, now.random, -1); },
            r.script);
        EXPECT_EQ(answer, r.want);
        // The check works both ways: a choice whose flag is 0 must be missing from the record,
        // whatever the script clicked.
        EXPECT_EQ(shows(rec, "<Everyone>"), r.everyone != 0);
        EXPECT_EQ(shows(rec, "<Allies>"), r.allies != 0);
        EXPECT_EQ(shows(rec, "<None>"), r.none != 0);
    }
}

TEST_F(NewGameScreens, MissivePickerLeavesOutTheSenderTeamDisciplesAndNationsOutOfTheGame)
{
    // Nation 5 sends, 7 and 16 are made disciples below, and 13 leads a team. That leaves 13 as
    // the one valid receiver of the four; nation 19 gets no controller and so stays out of the
    // game.
    for (int n : {5, 7, 13, 16}) kingdom[n].controller = 2;
    kingdom[7].nationnr = 5;  // a disciple of the sender
    kingdom[16].nationnr = 13;
    const std::string rec = recordscreen([] { answer = selectnation(7, 0, 1, 5, 1, 0, -1); }, "-\nkey esc\n");
    EXPECT_TRUE(rec.find("Send Missive To") != std::string::npos);
    EXPECT_FALSE(shows(rec, nation[5].name));
    EXPECT_FALSE(shows(rec, nation[7].name));
    EXPECT_FALSE(shows(rec, nation[16].name)) << "a disciple leads no team";
    EXPECT_TRUE(shows(rec, nation[13].name));
    EXPECT_FALSE(shows(rec, nation[19].name)) << "out of the game";
}

TEST_F(NewGameScreens, GameSettingsLinesKeysAndTheSettingsFile)
{
    gameinfo.era = 2;
    setgameinfo(GI_ONEHUMAN, 6);
    // The sizes go round: a click on 20 passes the end and gives 5, and a right click on 5 goes
    // back to 20. The first run is cancelled, yet the 5 remains for the second, because the screen
    // edits gameinfo itself.
    gameinfo.hofsize = 20;
    std::string rec = recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nclickid 19\nkey esc\n");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(gameinfo.hofsize, 5);
    recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nrclickid 19\nkey return\n");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(gameinfo.hofsize, 20);
    EXPECT_FALSE(shows(rec, "Special start locations")) << "the map prescribes no start";

    gameinfo.indepstr = 8;
    gameinfo.research = 4;
    recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nkey s\n-\n-\nkey esc\n");
    // Other values are put in between storing with s and loading with l, so 8 and 4 can come back
    // only from what was stored.
    gameinfo.indepstr = 1;
    gameinfo.research = 0;
    recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nkey l\n-\n-\nkey esc\n");
    EXPECT_EQ(gameinfo.indepstr, 8);
    EXPECT_EQ(gameinfo.research, 4);
    rec = recordscreen([] { answer = choosegameinfoscreen(2); }, "-\ntype ?\n-\nkey esc\nkey esc\n");
    EXPECT_NE(rec.find("result 995"), std::string::npos) << "help by key";
}

TEST_F(NewGameScreens, GameSettingsRecords)
{
    gameinfo.era = 2;
    setgameinfo(GI_ONEHUMAN, 6);
    std::string rec = recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nkey esc\n");
    expectrecord("newgame-settings-world.txt", rec);
    // The mark is set after the first record is taken, so the world record is that of a map
    // without special starts, and the runs below have the line to click.
    specstart[5] = 3;
    rec = recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nclickon Thrones\n-\nkey esc\n");
    expectrecord("newgame-settings-thrones.txt", rec);
    EXPECT_TRUE(shows(rec, "Ascension Points Required"));
    rec = recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nclickon Special start locations\nkey return\n");
    EXPECT_EQ(specstart[5], 0) << "disabling the special starts takes the map's start marks away";
}

// The points-required slider as the Thrones tab shows it: from 1 up to 50
// with ten level-1 thrones, up to 60 with thirty and fifteen level-2, and a
// stored 70 shown (and kept on Ok) as 60.
TEST_F(NewGameScreens, ThePointsSliderShowsItsRangeAndAStoredSeventyAsSixty)
{
    struct row {
        int l1, l2, stored, shown, hi;
    };
    // The upper ends fit the points of the thrones with 50 as the least: 30 x 1 + 15 x 2 = 60,
    // while ten level-1 thrones would give only 10 and the slider still reaches 50.
    const row rows[] = {{10, 0, 1, 1, 50}, {10, 0, 50, 50, 50}, {30, 15, 60, 60, 60}, {30, 15, 70, 60, 60}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.stored);
        gameinfo.era = 2;
        setgameinfo(GI_ONEHUMAN, 6);
        // These fields follow setgameinfo, so that nothing it fills in replaces the values of the
        // row.
        gameinfo.victory = vc_thrones;
        gameinfo.thrones[0] = uint8_t(r.l1);
        gameinfo.thrones[1] = uint8_t(r.l2);
        gameinfo.thrones[2] = 0;
        gameinfo.victoryval = int16_t(r.stored);
        const std::string rec =
            recordscreen([] { answer = choosegameinfoscreen(2); }, "-\nclickon Thrones\n-\nkey return\n");
        // The last match is the slider as it stood in the final frame, after the Thrones tab had
        // opened.
        const size_t at = rec.rfind("| id 120 type 31");
        ASSERT_NE(at, std::string::npos);
        const std::string line = rec.substr(at, rec.find('\n', at) - at);
        char want[80];
        // The blank after the upper end belongs to the pattern: without it "hi 50" would also
        // match "hi 500".
        std::snprintf(want, sizeof want, "value %d lo 1 hi %d ", r.shown, r.hi);
        EXPECT_NE(line.find(want), std::string::npos) << line;
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(gameinfo.victoryval, r.shown);
    }
}

// The sliders of the frame that shows the text, in the order drawn: x, y, w, h.
std::vector<std::array<float, 4>> slidersof(const std::string &rec, const std::string &text)
{
    std::vector<std::array<float, 4>> r;
    const size_t at = rec.rfind("text'" + text);
    if (at == std::string::npos) return r;
    const size_t frame = rec.rfind("frame ", at);
    // The sliders lie between the start of the text's frame and the next box. If no box follows,
    // end is npos and the loop stops when find fails, since npos is not less than npos.
    const size_t end = rec.find("\nbox ", at);
    for (size_t p = rec.find("guiarea ", frame); p < end; p = rec.find("guiarea ", p + 1)) {
        const size_t eol = rec.find('\n', p);
        const std::string line = rec.substr(p, eol - p);
        // A slider is recognised by its text, a single bar; other areas of the frame are passed
        // over.
        if (line.find("text'|'") == std::string::npos) continue;
        std::array<float, 4> a{};
        // An area is kept only when all four numbers were read, so callers never get a half-filled
        // rectangle.
        if (std::sscanf(line.c_str() + line.find(" x"), " x%f y%f w%f h%f", &a[0], &a[1], &a[2], &a[3]) == 4)
            r.push_back(a);
    }
    return r;
}

TEST_F(NewGameScreens, MultiplierSubScreenSetsTheFourValues)
{
    gameinfo.era = 2;
    setgameinfo(GI_ONEHUMAN, 6);
    // Both runs open the sub-screen with the same steps, so the slider positions measured in the
    // first hold for the clicks of the second.
    const std::string open = "-\nclickon Resource multipliers\n-\n-\n";
    std::string rec = recordscreen([] { answer = choosegameinfoscreen(2); }, (open + "key esc\n-\nkey esc\n").c_str());
    for (const char *h : {"Money Multiplier", "Resource Multiplier", "Recruitment Multiplier", "Supply Multiplier"})
        EXPECT_TRUE(shows(rec, h)) << h;
    EXPECT_TRUE(shows(rec, "Resource multipliers: default"));
    const auto sl = slidersof(rec, "Money Multiplier");
    // The clicks below index sliders 0 and 3, so a wrong count has to end the test here.
    ASSERT_EQ(sl.size(), 4u) << "one slider a multiplier";
    for (int16_t v : {gameinfo.resmult[0], gameinfo.resmult[1], gameinfo.resmult[2], gameinfo.resmult4})
        EXPECT_EQ(v, 100) << "Exit without a change keeps every value";

    // Money to its top, supply (the fourth) to its bottom; Exit stores them.
    char clicks[200];
    // The clicks land two units inside the ends and halfway down: a slider at x 100 with width 200
    // is clicked at 298 for its top and at 102 for its bottom.
    std::snprintf(clicks, sizeof clicks, "click %.0f %.0f\n-\nrelease\nclick %.0f %.0f\n-\nrelease\n",
                  sl[0][0] + sl[0][2] - 2, sl[0][1] + sl[0][3] / 2, sl[3][0] + 2, sl[3][1] + sl[3][3] / 2);
    rec = recordscreen([] { answer = choosegameinfoscreen(2); },
                       (open + clicks + "clickon Exit\n-\n-\nkey esc\n").c_str());
    EXPECT_EQ(gameinfo.resmult[0], 250);
    // The order drawn is not the order stored: the fourth slider, supply, is kept in resmult[2],
    // while resmult[1] and resmult4 stay at 100. The final Esc leaves the settings but does not
    // take the values back.
    EXPECT_EQ(gameinfo.resmult[2], 50);
    EXPECT_EQ(gameinfo.resmult[1], 100);
    EXPECT_EQ(gameinfo.resmult4, 100);
    EXPECT_TRUE(shows(rec, "Resource multipliers: altered"));
}

TEST_F(NewGameScreens, HumanAiLevelMenu)
{
    const std::string rec = recordscreen([] { answer = chooseailevel(); }, "-\nclickon Master AI\n");
    EXPECT_EQ(answer, 5);
    expectrecord("newgame-ailevel.txt", rec);
    // "Disabled" answers -1, which is 255 when kept in an unsigned byte, the humanai value at
    // which the options menu refuses to hand a nation to the computer.
    recordscreen([] { answer = chooseailevel(); }, "-\nclickon Disabled\n");
    EXPECT_EQ(answer, -1);
}

}  // namespace newgamescreenstest
