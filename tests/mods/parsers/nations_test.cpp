// The nation commands of a mod.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mods/core/tableops.h"
#include "world/nations/nationend.h"
#include "mods/parsers/natkeys.h"
#include "mods/parsers/parsers.h"
#include "world/tables/dscr.h"
#include "tests/mods/parsers/keyspots.h"
#include "tests/mods/parsers/modrun.h"
#include "world/nations/nation.h"

namespace {

// The shipped shape: nations 5..127, empty rows 128..134, the end row 135.
void shippednations()
{
    // Zeroing comes first: a key of 0 closes an attribute list, and rows behind the end row must
    // hold nothing.
    std::memset(nation.data(), 0, sizeof nation);
    for (int n = 0; n < 128; n++) {
        std::snprintf(nation[n].name, sizeof nation[n].name, "Nation %d", n);
        // Rows below 5 have era 0, the others go round 1, 2, 3: row 7 gets 1 + 7 % 3 = 2.
        nation[n].era = n < 5 ? 0 : static_cast<int16_t>(1 + n % 3);
        nation[n].rowstate = 1;
        // The shortest recruitment list: the section marker -2, then the -1 that ends it. The
        // markers -3 to -6 are left out, so the commands have to supply them.
        nation[n].rec[0] = -2;
        nation[n].rec[1] = -1;
    }
    for (int n = 128; n < 135; n++) {
        nation[n].rowstate = NATROW_EMPTY;
        nation[n].rec[0] = -2;
        nation[n].rec[1] = -1;
    }
    // The end row sits right behind the seven empty rows, with unused rows after it.
    std::snprintf(nation[135].name, sizeof nation[135].name, "end");
    nation[135].rowstate = NATROW_END;
    nation[40].era = 2;
    // Three attributes to change or keep: the fixture mod removes 164 with its value 8, while 720
    // and 201 stay at the front of the list.
    setnatattr(40, 720, 9, 1);
    setnatattr(40, 164, 8, 1);
    setnatattr(40, 201, 1, 1);
}

// Every test gets a freshly laid nation table that is also the kept copy, so a restore leads back
// to this shape.
class ModNations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The restore has to come before the rows are laid, or it could write an older copy over
        // them. keepbuiltintables comes last, so that the copy holds the finished rows.
        restoremoddata();
        shippednations();
        keepbuiltintables();
    }
    void TearDown() override { restoremoddata(); }
};

// The closing -1 is part of the result, so a comparison also checks where the list ends. Without a
// -1 the whole array is returned.
std::vector<int> reclist(int n)
{
    std::vector<int> v;
    for (int x : nation[n].rec) {
        v.push_back(x);
        if (x == -1) break;
    }
    return v;
}

// Pairs are read up to the first key 0 or the end of the array. Order and repeated keys are kept,
// since one key may stand several times with different values.
std::vector<std::pair<int, int64_t>> attrs(int n)
{
    std::vector<std::pair<int, int64_t>> v;
    for (int i = 0; i < NATIONATTRS && nation[n].attrkey[i]; i++) v.push_back({nation[n].attrkey[i], nation[n].attrval[i]});
    return v;
}

TEST_F(ModNations, FixtureModWalksListsArmyHeroesAndAttributes)
{
    runmod(parsemodnations, fixturetext("nations.zqm"));
    // Entries ahead of -2 form the first section and each marker opens the next. All five markers
    // and the -1 are there, although row 136 started out as zeros and row 40 had only -2 and -1.
    EXPECT_EQ(reclist(136), (std::vector<int>{21, -2, -3, -4, -5, -6, -1}));
    EXPECT_EQ(reclist(40), (std::vector<int>{30, 31, -2, 32, -3, -4, -5, -6, -1}));
    EXPECT_EQ(nation[40].god[0], 50);
    EXPECT_EQ(nation[40].god[1], -50);
    EXPECT_EQ(nation[40].god[2], 0);
    // The shipped attributes that survive come first and the mod's follow. Key 164 stands three
    // times and 736 twice, so these commands add an entry instead of replacing one.
    const std::vector<std::pair<int, int64_t>> want = {
        {720, 9}, {201, 1}, {90, 61},   {141, 301}, {164, 70},  {164, 71},  {164, 72}, {352, 9},
        {736, 80}, {736, 81}, {645, 10}, {321, -250}, {208, 1}, {293, 1}, {705, 2}};
    EXPECT_EQ(attrs(40), want);
    EXPECT_EQ(nation[40].era, 1);
    EXPECT_FLOAT_EQ(nation[40].colours[0], 0.5f);
    EXPECT_FLOAT_EQ(nation[40].colours[1], 1.0f);
    EXPECT_FLOAT_EQ(nation[40].colours[2], 0.0f);
    // The description is filed under the era the nation had when #descr was read. The #era that
    // follows makes it 1, but the text stays under "era2".
    const int d = finddscr("era2", "nation40");
    ASSERT_GE(d, 0);
    EXPECT_STREQ(dscrtab[d], "Told before the era changed");
    // Row 40 is a shipped nation, so lastnewnation also follows a nation that was selected, not
    // just one that was made.
    EXPECT_EQ(lastnewnation, 40);
}

TEST_F(ModNations, NewNationsTakeTheFreeRowsAroundTheEndRow)
{
    std::vector<int> got;
    // Each nation comes from a mod run of its own, so the search for a free row starts anew every
    // time.
    for (int k = 0; k < 9; k++) {
        runmod(parsemodnations, "#newnation\n#name \"Made " + std::to_string(k) + "\"\n#end\n");
        got.push_back(lastnewnation);
    }
    // The seven empty rows 128 to 134 go first, then 135 is passed over because it is the end row,
    // and the search goes on at 136.
    EXPECT_EQ(got, (std::vector<int>{128, 129, 130, 131, 132, 133, 134, 136, 137}));
    // Taking a row clears its NATROW_EMPTY mark. A nation without an #era command gets era 2.
    EXPECT_EQ(nation[128].rowstate, 0);
    EXPECT_EQ(nation[128].era, 2);
    // A nation made by one mod can be selected by number in a later one, and era 0 is a value the
    // command accepts.
    runmod(parsemodnations, "#selectnation 128\n#era 0\n#end\n");
    EXPECT_EQ(nation[128].era, 0);
}

TEST_F(ModNations, AfterTheWorldResetMovedTheEndRowItsRowIsTakenToo)
{
    // With the end mark moved away, row 135 is free like its neighbours, so the nine rows run from
    // 128 to 136 without a gap.
    movenationend();
    std::vector<int> got;
    for (int k = 0; k < 9; k++) {
        runmod(parsemodnations, "#newnation\n#name \"Made " + std::to_string(k) + "\"\n#end\n");
        got.push_back(lastnewnation);
    }
    EXPECT_EQ(got, (std::vector<int>{128, 129, 130, 131, 132, 133, 134, 135, 136}));
}

TEST_F(ModNations, DisableOldNationsAndRestore)
{
    // The raw bytes of the whole table, so the comparison at the end also covers fields that no
    // other check names.
    std::vector<char> before(reinterpret_cast<char *>(nation.data()),
                             reinterpret_cast<char *>(nation.data()) + sizeof nation);
    runmod(parsemodnations, "#disableoldnations\n");
    // Era 0 switches a nation off. Rows 5 and 119 had era 3 and lose it; row 120 had era 1 and
    // lies outside the range the command covers.
    EXPECT_EQ(nation[5].era, 0);
    EXPECT_EQ(nation[119].era, 0);
    EXPECT_NE(nation[120].era, 0);
    // A second mod changes the table further, so one restore has to undo both runs.
    runmod(parsemodnations, fixturetext("nations.zqm"));
    restoremoddata();
    EXPECT_EQ(std::memcmp(before.data(), nation.data(), sizeof nation), 0);
}

// Colours keep only numbers in 0..1: not-a-number reads as 0, as no number
// does, and infinities clamp like any large value.
TEST_F(ModNations, ColoursStoreOnlyNumbersInRange)
{
    runmod(parsemodnations, "#selectnation 40\n#color nan 0.5 inf\n#secondarycolor -inf 2 -nan\n#end\n");
    // The first three values come from #color and the last three from #secondarycolor: -inf gives
    // 0, 2 gives 1 and -nan gives 0.
    const float want[6] = {0, 0.5f, 1, 0, 1, 0};
    for (int k = 0; k < 6; k++) EXPECT_EQ(nation[40].colours[k], want[k]) << k;
}

// A recruitment list takes entries while its ending -1 stays inside it;
// the insert that would push its last entries out is refused with the
// command, and every section marker stays.
TEST_F(ModNations, AFullRecruitmentListIsRefusedWhole)
{
    std::string mod = "#selectnation 7\n";
    std::vector<int> want;
    // 36 units, the five markers and the closing -1 make 42 entries, the longest list that is
    // still taken whole.
    for (int u = 1; u <= 36; u++) {
        mod += "#addrecunit " + std::to_string(u) + "\n";
        want.push_back(u);
    }
    runmod(parsemodnations, mod + "#end\n");
    // The markers follow the units in this fixed order, as in a list that was never filled up.
    for (int m : {-2, -3, -4, -5, -6, -1}) want.push_back(m);
    EXPECT_EQ(reclist(7), want);
    // One command for each of three different sections: the list has one length for all of them,
    // so a full list refuses them all.
    for (const char *cmd : {"#addrecunit 50", "#addreccom 50", "#addforeigncom 51"}) {
        const std::string text = std::string("#selectnation 7\n") + cmd + "\n#end\n";
        EXPECT_EXIT(runmod(parsemodnations, text), ::testing::ExitedWithCode(1),
                    "Mod test\\.zqm, line 2: #add[a-z]*: the recruitment list of nation 7 is full \\(#add")
            << cmd;
    }
    // A list that lacks its markers needs room for them too.
    std::memset(nation[8].rec, 0, sizeof nation[8].rec);
    // These 37 units with -2 and -1 take 39 entries. One more commander and the markers -3 to -6
    // would make 44, over the 42 that fit.
    for (int i = 0; i < 37; i++) nation[8].rec[i] = 100 + i;
    nation[8].rec[37] = -2;
    nation[8].rec[38] = -1;
    EXPECT_EXIT(runmod(parsemodnations, "#selectnation 8\n#addreccom 60\n#end\n"), ::testing::ExitedWithCode(1),
                "line 2: #addreccom: the recruitment list of nation 8 is full");
    // The death test ran in a child process, so row 8 is unchanged here. The direct call reports
    // the full list with -1 and must not leave half of the markers behind: the end stays at 38 and
    // 39 stays 0.
    EXPECT_EQ(addnatrec(8, 60, -2), -1);
    EXPECT_EQ(nation[8].rec[38], -1);
    EXPECT_EQ(nation[8].rec[39], 0);
}

using ModNationsDeath = ModNations;

TEST_F(ModNationsDeath, FatalCommands)
{
    struct row {
        const char *mod, *msg;
    };
    // Many texts have no #end, yet the message is that of the bad command, because reading stops
    // there. 20000 is one more than 19999, the highest number the monster keys in natkeys take.
    const row rows[] = {
        {"#selectnation 3\n", "Bad #selectnation command"},
        {"#selectnation 500\n", "Bad #selectnation command"},
        {"#selectnation 7\n#newspell\n", "You must end modding the nation before using a #new"},
        {"#selectnation 7\n#nametype 3\n", "#nametype cannot be used for nations"},
        {"#selectnation 7\n#name \"\"\n", "#name, empty name"},
        {"#selectnation 7\n#addrecunit \"Nobody\"\n", "Bad #addrecunit command, no monster called 'Nobody'"},
        {"#selectnation 7\n#addforeigncom -3\n", "Bad #addforeigncom command, negative monster \\[-3\\]"},
        {"#selectnation 7\n#startunittype2 \"Nobody\"\n", "Bad #startunittype2 command, no monster called 'Nobody'"},
        {"#selectnation 7\n#startcom -1\n", "Bad #startcom command, negative monster"},
        {"#selectnation 7\n#addreccom 20000\n", "Bad #addreccom command"},
        {"#selectnation 7\n#startunittype3 20000\n", "Bad #startunittype command"},
        {"#selectnation 7\n#addgod 20000\n", "Bad #addgod command"},
        {"#selectnation 7\n#delgod \"Nobody\"\n", "Bad #delgod command"},
        {"#selectnation 7\n#flag \"\"\n", "#flag, no filename"},
        {"#indepflag \"../up.tga\"\n", "#indepflag '../up.tga', not a relative path"},
        {"#selectnation 7\n#startsite\n", "bad #startsite"},
        {"#selectnation 7\n#islandsite \"No Such Place\"\n", "Bad #islandsite command"},
        {"#selectnation 7\n#descr\n", "bad #descr for nation"},
        {"#selectnation 7\n#landrec \"Nobody\"\n", "Bad #landrec command, no monster called 'Nobody'"},
    };
    // The child process starts from the table SetUp laid, so no row sees what an earlier one
    // changed.
    for (const row &r : rows) EXPECT_EXIT(runmod(parsemodnations, r.mod), ::testing::ExitedWithCode(1), r.msg) << r.mod;
}

TEST(NationKeys, TableRowsAsTheCommandsList)
{
    // The count is fixed, so a row added to or taken from natkeys fails here and has to be matched
    // by hand.
    ASSERT_EQ(NNATKEYS, 202);
    // Samples of the ranges and kinds, not the whole table. Their order is free, because each word
    // is looked up in all rows and must be found exactly once.
    expectkeyspots(natkeys, {
        {"undeadreanim", 695, 1, 1, 0},  {"riverstart", 379, 1, 1, 0},     {"aibloodnation", 208, 1, 1, 0},
        {"uwbuild", 275, 0, 1, 0},       {"maxprison", 499, 0, 2, 0},      {"fortera", 351, 0, 4, 0},
        {"aimusthavemag", 320, 0, 8, 0}, {"buildcoastfort", 356, 0, 49, 0}, {"aiheavyrec", 199, 0, 99, 0},
        {"uwdefmult2b", 180, 0, 100, 0}, {"templepic", 138, 0, 300, 0},    {"fortunrest", 378, 0, 1000, 0},
        {"mounttemplecost", 396, 0, 100000, 0}, {"templecost", 133, 1, 100000, 0},
        {"hatesterr", 719, 0, 2147483647, 0}, {"defdrain", 495, -3, 3, 0}, {"bloodblessbonus", 338, -9, 9, 0},
        {"moremagic", 645, -10, 10, 0},  {"merccost", 271, -90, 10000, 0}, {"fortcost", 352, -100, 10000, 0},
        {"killcappop", 321, -250, 100, 0}, {"nationinc", 358, -1000, 1000, 0}, {"homerealm", 289, 1, 10, 10},
        {"likespop", 270, 0, 1000, 10},  {"uwwallmult", 664, 0, 100, 10}, {"guardspirit", 313, -100000, 19999, 1},
        {"multihero7", 155, -100000, 19999, 1}, {"uwwallcom", 665, -100000, 19999, 11},
        {"landrec", 164, 0, 19999, 11},  {"dripfortcom", 725, 0, 19999, 11}, {"kelpcom", 735, 0, 19999, 11},
        {"coastunit3", 736, 0, 19999, 11}, {"coastcom2", 737, 0, 19999, 11}, {"cheapgod40", 315, 0, 19999, 11},
        {"futuresite", 631, 0, 3999, 13}, {"disbless", 671, 0, 99, 17},
    });
}

}  // namespace
