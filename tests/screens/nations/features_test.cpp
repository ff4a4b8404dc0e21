// A nation's description box as a player meets it in the recording mode:
// its sections and rows of recruitables, the answers of its buttons and
// keys, the worship line, the special recruitment notes and the boxes its
// icons open; and the network client's "Select Your Nation(s)".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/frame/frame.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "newgame/nationtext/nationtext.h"
#include "runtime/rng.h"
#include "screens/nations/features.h"
#include "screens/newgame/newgame.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"

namespace featurestest {

// Drives the nation description box and the seat selection with scripts, then checks the record,
// the returned answer and the kingdoms' controllers. Each test starts from freshly read nation
// data, a cleared world and a fixed random seed. The lambdas passed to recordscreen capture
// nothing, so results, and in one test an argument, travel through the global below. The helpers
// for recruits, notes and box width are also called directly, either to check them or to work out
// what the record should hold.
constexpr int NAT = 5;  // an early nation of the game's own data
int answer = 0;

struct NationFeatures : testing::Test {
    builtindata data;
    void SetUp() override
    {
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        clearworld(1);
        // A fixed seed keeps any random choice the same from run to run, which the golden records
        // depend on.
        setgamernd(31);
        // Not a value the tests expect, so a result left over from an earlier test cannot pass for
        // an answer.
        answer = -9;
    }
    void TearDown() override
    {
        screenrecstop();
        clearworld(1);
    }
    static bool shows(const std::string &rec, const std::string &text)
    {
        // The quote is opened but not closed, so the text matches as a prefix: "Buildings: " finds
        // the line whatever follows it.
        return rec.find("text'" + text) != std::string::npos;
    }
    // Appends a (key, value) pair to the nation's definition for this test;
    // the built-in data is read again by the next test's fixture.
    static void natattr(int n, int key, int64_t value)
    {
        nationrec &r = nation[n];
        // Key 0 ends the list. The loop stops one short of the table's end because the slot after
        // the new pair must take the new end mark.
        for (int i = 0; i < NATIONATTRS - 1; i++) {
            if (r.attrkey[i] != 0) continue;
            r.attrkey[i] = key;
            r.attrval[i] = value;
            r.attrkey[i + 1] = 0;
            return;
        }
        FAIL() << "no room for an attribute";
    }
};

TEST_F(NationFeatures, TheBoxOfAFixtureNation)
{
    // The second argument asks for the worship line, the third for a Cancel button.
    const std::string rec = recordscreen([] { answer = nationfeatures(NAT, 0, 1); }, "-\nkey return\n");
    EXPECT_EQ(answer, NF_OK);
    expectrecord("nation-features.txt", rec);
    const std::string title = nation[NAT].epithet[0] ? std::string(nation[NAT].name) + ", " + nation[NAT].epithet
                                                     : std::string(nation[NAT].name);
    EXPECT_NE(rec.find("title'" + title + "'"), std::string::npos);
    for (const char *t : {"National Features", "Buildings: ", "Commanders", "Units", "Sites", "Ok", "Cancel"})
        EXPECT_TRUE(shows(rec, t)) << t;
    // Every recruitable of the nation has its icon, with its click.
    natrecruits r{};
    collectrecruits(NAT, &r);
    // Without at least one of each, the loops below would check nothing and still pass.
    ASSERT_GT(r.ncoms, 0);
    ASSERT_GT(r.nunits, 0);
    // Icon ids are 100000 plus the monster number for commanders and 200000 plus it for units, so
    // commander 34 has id 100034. The space after the number keeps it from matching the start of a
    // longer id.
    for (int i = 0; i < r.ncoms; i++)
        EXPECT_NE(rec.find("| id " + std::to_string(100000 + r.coms[i]) + " "), std::string::npos) << r.coms[i];
    for (int i = 0; i < r.nunits; i++)
        EXPECT_NE(rec.find("| id " + std::to_string(200000 + r.units[i]) + " "), std::string::npos) << r.units[i];
}

TEST_F(NationFeatures, ButtonsAndKeysAnswer)
{
    struct row {
        int withcancel;
        const char *script;
        int want;
    };
    const row rows[] = {
        {1, "-\nkey return\n", NF_OK},
        {1, "-\nclickon Ok\n", NF_OK},
        {1, "-\nkey r\n", NF_RANDOM},
        {0, "-\nkey R\n", NF_RANDOM},
        {1, "-\nclickon Cancel\n", NF_CANCEL},
        {1, "-\nkey esc\n", NF_CANCEL},
        {0, "-\nkey esc\n", NF_OK},  // without Cancel the cancel key answers the last button
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        // Carries the argument into the lambda, which cannot capture r; the call reads it before
        // the result overwrites it.
        answer = r.withcancel;
        const std::string rec = recordscreen([] { answer = nationfeatures(NAT, 0, answer); }, r.script);
        EXPECT_EQ(answer, r.want);
        EXPECT_EQ(shows(rec, "Cancel"), r.withcancel == 1);
    }
    // The numbers just outside the nation table are answered as Cancel, with no script needed to
    // close a box.
    EXPECT_EQ(nationfeatures(-1, 0, 1), NF_CANCEL);
    EXPECT_EQ(nationfeatures(MAXNATIONS, 0, 1), NF_CANCEL);
}

TEST_F(NationFeatures, WorshipLineNamesTheGodOrTheTeamLeader)
{
    std::snprintf(kingdom[NAT].godname, sizeof kingdom[NAT].godname, "%s", "Orvyn");
    std::snprintf(dominion[NAT].titles, sizeof dominion[NAT].titles, "%s", "the Hollow Flame");
    // A kingdom whose nationnr is its own number worships its own pretender; any other number
    // makes it a follower.
    kingdom[NAT].nationnr = NAT;
    std::string rec = recordscreen([] { answer = nationfeatures(NAT, 1, 0); }, "-\nkey return\n");
    const std::string own = std::string(nation[NAT].name) + " worships the pretender Orvyn, the Hollow Flame.";
    EXPECT_TRUE(shows(rec, own)) << own;
    // Only nationnr changes. The expected name is still the one stored in kingdom[NAT], as the
    // test gives kingdom 7 none.
    kingdom[NAT].nationnr = 7;
    rec = recordscreen([] { answer = nationfeatures(NAT, 1, 0); }, "-\nkey return\n");
    EXPECT_TRUE(shows(rec, std::string(nation[NAT].name) + " follows Orvyn, the Hollow Flame."));
    rec = recordscreen([] { answer = nationfeatures(NAT, 0, 0); }, "-\nkey return\n");
    EXPECT_EQ(rec.find("Orvyn"), std::string::npos) << "no worship line unless asked";
}

TEST_F(NationFeatures, SpecialRecruitmentNotesInTheirOrder)
{
    struct row {
        int nation;
        int attrs[3];
        const char *first;
        int count;
    };
    // The notes come in the function's own order, not that of the attributes: 404 is added before
    // 420, yet the swamp note that 420 gives on its own is expected first. The first row shows
    // that NAT has no notes of its own, so its other counts come from the added keys alone.
    const row rows[] = {
        {NAT, {0, 0, 0}, nullptr, 0},
        {NAT, {404, 420, 0}, "A special set of units & commanders will be available once a fort is built in a swamp", 2},
        {67, {416, 0, 0}, "Giants of the Lost Tribe will be available", 1},
        {67, {420, 0, 0}, "A special set of units & commanders will be available once a fort is built in a swamp", 1},
        {NAT, {412, 408, 416}, "A special set of units & commanders will be available once a fort is built in a waste", 3},
    };
    for (const row &r : rows) {
        // Packs nation and first key into one number for the failure message: nation 67 with key
        // 416 reads 67416.
        SCOPED_TRACE(r.nation * 1000 + r.attrs[0]);
        // The whole record is copied and put back after the row, or the added keys would pile up
        // and raise the next row's count.
        const nationrec kept = nation[r.nation];
        for (int a : r.attrs)
            if (a) natattr(r.nation, a, 1);
        const char *notes[8] = {};
        EXPECT_EQ(specialrecnotes(r.nation, notes, 8), r.count);
        if (r.first) {
            // Stops here on a missing note, as strncmp must not be given a null pointer.
            ASSERT_NE(notes[0], nullptr);
            EXPECT_EQ(std::strncmp(notes[0], r.first, std::strlen(r.first)), 0) << notes[0];
        }
        nation[r.nation] = kept;
    }
}

TEST_F(NationFeatures, NotesShowAsIconsAtTheEndOfTheUnitRow)
{
    natattr(NAT, 420, 1);
    const std::string rec = recordscreen([] { answer = nationfeatures(NAT, 0, 0); }, "-\nkey return\n");
    // The notes test compares only the beginning of this sentence; here the whole of it must stand
    // in an icon's tip.
    EXPECT_NE(rec.find("tip'A special set of units & commanders will be available once a fort is built in a swamp "
                       "province.'"),
              std::string::npos);
}

TEST_F(NationFeatures, LongDescriptionsWidenTheBoxAndShrinkTheText)
{
    struct row {
        int len;
        float width, lower;
    };
    // Lengths come in pairs on either side of a limit: 1500 still fits the normal box, 1501 widens
    // it and lowers the text size by 0.05, and 1701 lowers it by 0.1 without widening further.
    const row rows[] = {{0, 650, 0}, {1500, 650, 0}, {1501, 700, 0.05f}, {1700, 700, 0.05f}, {1701, 700, 0.1f}};
    const int keptw = virtw;
    // Wide enough for the full 700; the width of the screen would otherwise limit the results.
    virtw = 1024;
    for (const row &r : rows) {
        // Starts at -1 so that the rows expecting 0 fail if the function leaves it unwritten.
        float lower = -1;
        EXPECT_FLOAT_EQ(featboxwidth(r.len, &lower), r.width) << r.len;
        EXPECT_FLOAT_EQ(lower, r.lower) << r.len;
    }
    virtw = 680;  // a narrow screen keeps 50 to spare
    // 1701 characters ask for 700, but 680 less 50 leaves 630. The second argument may be null
    // when only the width is wanted.
    EXPECT_FLOAT_EQ(featboxwidth(1701, nullptr), 630);
    virtw = keptw;
}

TEST_F(NationFeatures, AnIconOpensItsBoxAndTheDescriptionComesBack)
{
    natrecruits r{};
    collectrecruits(NAT, &r);
    ASSERT_GT(r.ncoms, 0);
    answer = r.coms[0];
    // Clicks the first commander's icon, leaves its box with esc, then answers the description
    // with Return.
    const std::string script = "-\nclickid " + std::to_string(100000 + r.coms[0]) + "\n-\nkey esc\n-\nkey return\n";
    const std::string rec = recordscreen([] { answer = nationfeatures(NAT, 0, 0); }, script.c_str());
    EXPECT_EQ(answer, NF_OK);
    const std::string name = monster[r.coms[0]].name;
    // The statistics box of the commander, then the description again.
    const size_t stats = rec.find("title'" + name);
    ASSERT_NE(stats, std::string::npos) << "the commander's box opened";
    // Searching from the commander's title on proves that the description was drawn again; its
    // first showing lies earlier in the record.
    EXPECT_NE(rec.find("text'National Features", stats), std::string::npos);
}

TEST_F(NationFeatures, SelectYourNationsTakesAndLeavesSeats)
{
    // -3 is a seat open to be taken and 1 is the player's own. Ok turns open seats that were not
    // taken into 0, as seat 13 shows.
    kingdom[5].controller = -3;
    kingdom[7].controller = 1;
    kingdom[9].controller = 2;   // another player's: not offered
    kingdom[13].controller = -3;
    kingdom[20].controller = 50; // a special seat becomes the player's on Ok
    // A name's id is 1000 plus the nation, so this takes seat 5 and gives up seat 7 before Ok.
    const std::string script = "-\nclickid 1005\n-\nclickid 1007\n-\nkey return\n";
    const std::string rec = recordscreen([] { answer = choosenations(); }, script.c_str());
    EXPECT_EQ(answer, 1);
    expectrecord("nation-choose.txt", rec);
    EXPECT_EQ(kingdom[5].controller, 1);
    EXPECT_EQ(kingdom[7].controller, 0) << "left: let go on Ok";
    EXPECT_EQ(kingdom[9].controller, 2);
    EXPECT_EQ(kingdom[13].controller, 0);
    EXPECT_EQ(kingdom[20].controller, 1);
    EXPECT_EQ(rec.find(std::string("text'") + nation[9].name + "'"), std::string::npos) << "another player's seat is not offered";

    // The first run left this seat at 1, so it is opened again to show that the click itself takes
    // it, without Ok.
    kingdom[5].controller = -3;
    recordscreen([] { answer = choosenations(); }, "-\nclickid 1005\n-\nkey esc\n");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(kingdom[5].controller, 1) << "Cancel keeps the clicks, as the server was told";

    // A right click on a name shows the nation's description; the list
    // comes back.
    const std::string first = recordscreen([] { answer = choosenations(); }, "-\nkey esc\n");
    const size_t at = first.find(std::string("text'") + nation[5].name + "'");
    ASSERT_NE(at, std::string::npos);
    float x = 0, y = 0;
    // The name is found first, then the start of its area entry, so that the position read is that
    // of this name and not of an earlier area.
    const size_t line = first.rfind("guiarea ", at);
    ASSERT_EQ(std::sscanf(first.c_str() + first.find(" x", line), " x%f y%f", &x, &y), 2);
    char rscript[200];
    // Aims a little inside the area's corner: one at 100, 200 is clicked at 105, 207. Return then
    // closes the description and esc the list, which is why the answer is 0.
    std::snprintf(rscript, sizeof rscript, "-\nrclick %.0f %.0f\n-\n-\nkey return\n-\nkey esc\n", x + 5, y + 7);
    const std::string back = recordscreen([] { answer = choosenations(); }, rscript);
    EXPECT_EQ(answer, 0);
    const size_t desc = back.find("text'National Features'");
    ASSERT_NE(desc, std::string::npos);
    // The title also stands in the record before the description, so the search starts from the
    // description to find the list shown again.
    EXPECT_NE(back.find("title'Select Your Nation(s)'", desc), std::string::npos);
}

}  // namespace featurestest
