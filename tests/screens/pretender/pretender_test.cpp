// The pretender god's design as a player meets it, in the recording mode:
// the "Blessing" box and its incarnate-only lines, the bless chooser's
// rules, the design screen of a disciple and its path limits, a design
// locked by another player's password, the random god of the description,
// and the order in which a new game's gods are designed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gamefiles/passhash.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "newgame/create/cng.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/rng.h"
#include "screens/pretender/pretender.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "units/mounts.h"
#include "world/tables/moncost.h"
#include "world/units/monshape.h"
#include "units/remove.h"
#include "world/game/settings.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace pretenderscreenstest {

constexpr int NAT = 5;        // an early nation of the game's own data
constexpr int FLAMING = 10;   // incarnate only: 7 Fire points
constexpr int AIRSHIELD = 19; // Air shield 80
constexpr int MORALE2 = 1;    // repeatable
constexpr int WRATH = 6;      // Fire 4, once only

int answer = 0;
int god = -1;
char pw[PWHASHLEN] = "";

struct Pretender : testing::Test {
    builtindata data;
    char keptsave[sizeof savepath];
    std::string dir;
    void SetUp() override
    {
        std::memcpy(keptsave, savepath, sizeof keptsave);
        char tmpl[4096];
        std::snprintf(tmpl, sizeof tmpl, "%s/pretscrXXXXXX", testing::TempDir().c_str());
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::snprintf(savepath, sizeof savepath, "%s", dir.c_str());
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        clearworld(1);
        setgamernd(4711);
        answer = 0;
        god = -1;
        pw[0] = 0;
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(savepath, keptsave, sizeof savepath);
        clearworld(1);
        std::string rm = "rm -rf '" + dir + "'";
        (void)!std::system(rm.c_str());
    }
    static void blesses(std::vector<int> rows, int prison)
    {
        dominionrec &d = dominion[NAT];
        d.nbless = int(rows.size());
        for (size_t i = 0; i < rows.size(); i++) d.blesses[i] = rows[i];
        d.prison = prison;
    }
    static bool shows(const std::string &rec, const std::string &text)
    {
        return rec.find("text'" + text) != std::string::npos;
    }
    // The record line of the first item showing the text, "" when none.
    static std::string lineof(const std::string &rec, const std::string &text)
    {
        const size_t at = rec.find("text'" + text);
        if (at == std::string::npos) return "";
        const size_t start = rec.rfind('\n', at) + 1;
        return rec.substr(start, rec.find('\n', at) - start);
    }
};

// The overview of a dormant god dims what needs it awake; a god at level 3
// shows the mark at full brightness; at level 2 the line is gone.
TEST_F(Pretender, BlessingBoxLevelsDriveTheLines)
{
    for (int level : {5, 3, 2}) {
        blesses({FLAMING}, 1);
        answer = level;
        const std::string rec = recordscreen([] { blessinfobox(NAT, answer); }, "-\nkey esc\n");
        const std::string line = lineof(rec, "Flaming weapons");
        if (level == 2) {
            EXPECT_EQ(line, "") << "level 2 leaves incarnate-only blessings out";
            continue;
        }
        ASSERT_NE(line, "") << level;
        EXPECT_NE(line.find("(incarnate only)"), std::string::npos) << line;
        EXPECT_EQ(line.find("rgba 0.4") != std::string::npos, level == 5) << line;
    }
}

TEST_F(Pretender, AirShieldShowsAtMostNinety)
{
    blesses({AIRSHIELD, AIRSHIELD}, 0);
    answer = 3;
    const std::string rec = recordscreen([] { blessinfobox(NAT, answer); }, "-\nkey esc\n");
    EXPECT_TRUE(shows(rec, "Air shield 90  (incarnate only)") || shows(rec, "Air shield 90")) << rec;
    EXPECT_FALSE(shows(rec, "Air shield 160"));
}

TEST_F(Pretender, BlessListOutsideTheTableIsRefusedNotFollowed)
{
    for (int bad : {100, -1}) {
        blesses({bad}, 0);
        answer = 3;
        const std::string rec = recordscreen([] { blessinfobox(NAT, answer); }, "-\nkey esc\n");
        EXPECT_TRUE(shows(rec, "Bless Effects")) << bad;
        EXPECT_TRUE(rec.find("screen returned") != std::string::npos) << bad;
    }
}

// A god of Fire 5 and no Blood: no Blood row at all; a repeatable row
// stays until taken five times; a row for once goes when taken.
TEST_F(Pretender, ChooserFollowsTheGodsPathsAndTheList)
{
    kingdom[NAT].nationnr = NAT;
    god = cgu(NAT, randchassis(NAT, 0));
    ASSERT_GE(god, 0);
    for (int p = 0; p < NPATHS; p++) com[god].path[p] = 0;
    com[god].path[0] = 5;
    kingdom[NAT].god = int16_t(god);
    dominion[NAT].nbless = 0;
    const char *morale2 = bless[MORALE2].name;
    std::string rec = recordscreen([] { answer = chooseblessfx(god); }, "-\nkey esc\n");
    EXPECT_EQ(answer, -1);
    for (int b = 0; b < nbrbless; b++) {
        if (bless[b].path0 == 8) {
            EXPECT_FALSE(shows(rec, bless[b].name)) << bless[b].name;
        }
    }
    EXPECT_TRUE(shows(rec, bless[WRATH].name));
    EXPECT_TRUE(shows(rec, morale2));
    blesses({MORALE2, MORALE2, MORALE2, MORALE2, WRATH}, 0);
    rec = recordscreen([] { answer = chooseblessfx(god); }, "-\nkey esc\n");
    EXPECT_TRUE(shows(rec, morale2)) << "four times: still offered";
    EXPECT_FALSE(shows(rec, bless[WRATH].name)) << "taken once, not repeatable";
    blesses({MORALE2, MORALE2, MORALE2, MORALE2, MORALE2}, 0);
    rec = recordscreen([] { answer = chooseblessfx(god); }, "-\nkey esc\n");
    EXPECT_FALSE(shows(rec, morale2)) << "five times: gone";
}

TEST_F(Pretender, DiscipleScreenHasNoBlessDominionOrImprisonment)
{
    const std::string rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 2, 1);
        },
        "-\nkey esc\n");
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(shows(rec, "Design points: "));
    EXPECT_FALSE(shows(rec, "Bless Effects"));
    EXPECT_FALSE(shows(rec, "Dominion"));
    EXPECT_FALSE(shows(rec, "Imprisonment"));
    for (int s = 0; s < 6; s++) EXPECT_EQ(dominion[NAT].scale[s], 0) << s;
    const std::string pts = lineof(rec, "Design points: ");
    EXPECT_EQ(kingdom[NAT].god, -1) << "cancel removes the god";
    EXPECT_NE(pts, "");
}

TEST_F(Pretender, DesignRecordOfAFixtureNation)
{
    const std::string rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        "-\nkey esc\n");
    expectrecord("newgame-design.txt", rec);
    EXPECT_TRUE(shows(rec, "Bless Effects"));
    EXPECT_TRUE(shows(rec, "Imprisonment"));
}

// A stored design of another player's password hides itself until the
// password is given.
TEST_F(Pretender, LoadedDesignWithAnotherPasswordLocksTheScreen)
{
    kingdom[NAT].nationnr = NAT;
    god = randgod(NAT, 0, 0);
    ASSERT_GE(god, 0);
    ASSERT_EQ(snl("newlords", NAT, NAT, god, "sesame", 0), 1);
    removegroup(com[god].unr);
    kingdom[NAT].god = -1;
    char name[60] = "";
    ASSERT_EQ(newlordname("newlords", NAT, 0, name, sizeof name), 1);
    const std::string script = std::string("-\nkey l\nclickon ") + name + "\n-\n";
    std::string rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        (script + "key esc\n").c_str());
    const size_t last = rec.rfind("frame ");
    EXPECT_NE(rec.find("You must enter the password to view or edit this pretender", last), std::string::npos)
        << rec.substr(last);
    EXPECT_EQ(rec.find("Design points:", last), std::string::npos);
    EXPECT_EQ(pw[0], 0) << "the screen never takes the other password in";
}

// A random god from the description: stored at once, no praise box, and it
// reads back as a legal design.
TEST_F(Pretender, RandomGodFromTheDescriptionIsStoredWithoutPraise)
{
    const std::string rec = recordscreen([] { answer = dg(NAT, 1, 1, "", 0, 1); }, "-\nkey r\n");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(rec.find("All praise"), std::string::npos);
    char name[60] = "";
    ASSERT_EQ(newlordname("newlords", NAT, 0, name, sizeof name), 1);
    const int c = scratchcom();
    ASSERT_EQ(lnl("newlords", NAT, c, com[c].unr, nullptr, 0, nullptr), 1);
    kingdom[NAT].god = int16_t(c);
    EXPECT_EQ(fg(NAT, -1, 0), 0);
}

TEST_F(Pretender, TeamLeadersDesignBeforeDisciples)
{
    snprintf(gamename, sizeof gamename, "%s", "teamorder");
    mkdirsf("%s/%s", savepath, gamename);
    for (int n : {5, 7, 13}) kingdom[n].controller = 1;
    kingdom[5].nationnr = 7;  // 5 follows 7
    const std::string rec = recordscreen([] { designgods(1); },
                                         "-\nkey return\n-\nclickon Random Pretender\n-\nkey r\n-\nkey "
                                         "return\n-\nclickon Random Pretender\n-\n");
    const size_t a = rec.find(std::string("title'") + nation[7].name);
    const size_t b = rec.find(std::string("title'") + nation[13].name);
    const size_t c = rec.find(std::string("title'") + nation[5].name);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, c);
    EXPECT_LT(b, c);
    for (int n : {5, 7, 13}) EXPECT_TRUE(fileexistsf("%s/%s/%s.2h", savepath, gamename, nation[n].filestem)) << n;
    gamename[0] = 0;
}

// The description's Ok leads to the two roads into the god; backing out of
// them shows the description again, and its Cancel leaves without a god.
TEST_F(Pretender, DescriptionThenDesignOrRandom)
{
    const std::string rec = recordscreen([] { answer = dg(NAT, 1, 1, "", 0, 1); },
                                         "-\nkey return\n-\nclickon Cancel\n-\nclickon Cancel\n");
    EXPECT_EQ(answer, 0);
    const size_t road = rec.find("text'Design Pretender God'");
    ASSERT_NE(road, std::string::npos);
    EXPECT_NE(rec.find("text'Random Pretender God'", road), std::string::npos);
    EXPECT_NE(rec.find("text'National Features'", road), std::string::npos) << "back to the description";
    EXPECT_EQ(kingdom[NAT].god, -1);
    char name[60] = "";
    EXPECT_NE(newlordname("newlords", NAT, 0, name, sizeof name), 1) << "nothing stored";
}

// A god designed on the screen and accepted is stored, praised, and reads
// back as a legal design.
TEST_F(Pretender, AnAcceptedDesignIsStoredAndReadsBackLegal)
{
    const std::string script = "-\nkey return\n-\n-\nclickon Design Pretender God\n-\n-\nclickon Ok\n-\n-\n"
                               "key return\n-\n-\nkey return\n-\n-\nkey return\n-\n-\n";
    const std::string rec = recordscreen([] { answer = dg(NAT, 1, 1, "", 0, 1); }, script.c_str());
    EXPECT_EQ(answer, 1);
    EXPECT_NE(rec.find("text'All praise "), std::string::npos);
    char name[60] = "";
    ASSERT_EQ(newlordname("newlords", NAT, 0, name, sizeof name), 1);
    EXPECT_EQ(kingdom[NAT].god, -1) << "the god's unit left the world once stored";
    const int c = scratchcom();
    ASSERT_EQ(lnl("newlords", NAT, c, com[c].unr, nullptr, 0, nullptr), 1);
    kingdom[NAT].god = int16_t(c);
    EXPECT_EQ(fg(NAT, -1, 0), 0);
}

// The names are praised and stored through the independents' dominion row;
// the world's own row comes back unchanged on either road, so the game made
// afterwards does not carry the design's scales in it.
TEST_F(Pretender, TheIndependentsDominionRowIsGivenBackAfterEitherRoad)
{
    const char *scripts[] = {
        "-\nkey return\n-\n-\nclickon Design Pretender God\n-\n-\nclickon Ok\n-\n-\nkey return\n-\n-\n"
        "key return\n-\n-\nkey return\n-\n-\n",
        "-\nkey r\n",
    };
    for (const char *script : scripts) {
        SCOPED_TRACE(script);
        clearworld(1);
        dominion[0].scale[0] = 2;
        dominion[0].scale[3] = -1;
        std::snprintf(dominion[0].dname[0], sizeof dominion[0].dname[0], "%s", "Old Stones");
        const dominionrec before = dominion[0];
        recordscreen([] { answer = dg(NAT, 1, 1, "", 0, 1); }, script);
        ASSERT_EQ(answer, 1);
        EXPECT_EQ(std::memcmp(&dominion[0], &before, sizeof before), 0);
        // The stored design still carries the god's own names.
        char name[60] = "";
        ASSERT_EQ(newlordname("newlords", NAT, 0, name, sizeof name), 1);
        EXPECT_NE(std::string(name), "Old Stones");
        EXPECT_NE(name[0], 0);
    }
}

// A three-bodied god whose second name is cancelled is thrown away: the
// design screen opens again on a god made anew, and nothing is stored.
TEST_F(Pretender, CancellingATripleGodsSecondNameStartsAFreshDesign)
{
    constexpr ukey triplegod = static_cast<ukey>(622);
    for (int m = 1; m <= lastmonster && m < monstercap; m++)
        if (godchassisok(NAT, m, 0)) setmonattr(m, triplegod, 1);
    // Each box that opens gets two frames to stand before it is answered.
    const std::string script = "-\nkey return\n-\n-\nclickon Design Pretender God\n-\n-\nclickon Ok\n-\n-\n"
                               "key return\n-\n-\nkey return\n-\n-\nkey esc\n-\n-\nkey esc\n-\n";
    const std::string rec = recordscreen([] { answer = dg(NAT, 1, 1, "", 0, 1); }, script.c_str());
    EXPECT_EQ(answer, 0);
    const size_t other = rec.find("Enter another name of your God");
    ASSERT_NE(other, std::string::npos) << "the second name was asked";
    EXPECT_NE(rec.find("text'Design points: ", other), std::string::npos) << "the design screen opened again";
    EXPECT_EQ(rec.find("All praise"), std::string::npos);
    EXPECT_EQ(kingdom[NAT].god, -1);
    char name[60] = "";
    EXPECT_NE(newlordname("newlords", NAT, 0, name, sizeof name), 1) << "nothing stored";
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        EXPECT_FALSE(unit[u].hp > 0 && unit[u].owner == NAT) << "a god of the thrown-away design is left: " << u;
}

// The holy spells made for the god's strongest path above level 3 are the
// priests' own, listed on the screen and each a click to its card; a
// disciple's priests follow the leader's god and list none.
TEST_F(Pretender, CustomPriestSpellsFollowTheStrongestPath)
{
    int smite = -1;
    for (int i = 1; i < MAXSPELLS && !isspellend(i); i++)
        if (spell[i].school == 7 && spell[i].path[0] == 9) {
            smite = i;
            break;
        }
    ASSERT_GT(smite, 0) << "the game's data has a holy spell";
    ASSERT_EQ(setspellattr(smite, static_cast<ukey>(750), 0), 1);  // made for Fire
    kingdom[NAT].nationnr = NAT;
    const std::string name = spell[smite].name;
    struct row {
        int mode, clicks;
    };
    // The chassis's own Fire, then raised well past level 3.
    const row rows[] = {{0, 0}, {0, 6}, {2, 6}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.clicks * 10 + r.mode);
        setgamernd(4711);
        std::string script = "-\n";
        for (int c = 0; c < r.clicks; c++) script += "clickid 200\n-\n";
        script += "key esc\n";
        answer = r.mode;
        const std::string rec = recordscreen(
            [] {
                int u = -1;
                designpretender(NAT, 1, pw, "", &u, answer, 1);
            },
            script.c_str());
        const size_t last = rec.rfind("frame ");
        const size_t fire = rec.find("| id 200 ", last);
        ASSERT_NE(fire, std::string::npos);
        const size_t t = rec.rfind("text'", fire);
        const int level = std::atoi(rec.c_str() + t + 5);
        if (r.clicks) {
            EXPECT_GT(level, 3);
        }
        EXPECT_NE(rec.find("text'Custom Priest Spells: '", last), std::string::npos);
        EXPECT_EQ(rec.find("text'" + name, last) != std::string::npos, level > 3 && r.mode != 2) << level;
    }
    // A click on the spell opens its card, and the screen comes back.
    setgamernd(4711);
    const std::string script = "-\nclickid 200\n-\nclickid 200\n-\nclickid 200\n-\nclickid 200\n-\nclickid 200\n-\nclickid " +
                               std::to_string(10000 + smite) + "\n-\n-\nkey esc\n-\nkey esc\n";
    const std::string rec = recordscreen(
        [] {
            int u = -1;
            designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        script.c_str());
    const size_t card = rec.find("title'Spell'");
    ASSERT_NE(card, std::string::npos) << "the spell's card opened";
    EXPECT_NE(rec.find("text'Design points: ", card), std::string::npos);
}

// The chassis picture's right click shows its statistics; "i" browses the
// magic items; "S" writes the god's template to the file the browser names.
TEST_F(Pretender, ChassisStatisticsItemsAndTheTemplate)
{
    std::string rec = recordscreen(
        [] {
            int u = -1;
            designpretender(NAT, 1, pw, "", &u, 0, 1);
            god = u;
        },
        "-\nrclickid 9\n-\n-\nkey esc\n-\nkey i\n-\n-\nkey esc\n-\nkey esc\n");
    const size_t right = rec.find("result -9");
    ASSERT_NE(right, std::string::npos) << "the right click reached the screen";
    const size_t box = rec.find("box 0 title'", right);
    ASSERT_NE(box, std::string::npos);
    EXPECT_NE(rec.compare(box + 12, 10, "The God of"), 0) << "a box of its own: " << rec.substr(box, 60);
    EXPECT_NE(rec.find("title'Browse Magic Items'"), std::string::npos);
    const size_t items = rec.find("title'Browse Magic Items'");
    EXPECT_NE(rec.find("text'Design points: ", items), std::string::npos) << "back on the design screen";

    const std::string file = dir + "/godtemplate.txt";
    std::remove(file.c_str());
    rec = recordscreen(
        [] {
            int u = -1;
            designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        "-\nkey S\n-\n-\nkey return\n-\n-\nkey esc\n");
    EXPECT_NE(rec.find("title'Save God Template'"), std::string::npos);
    FILE *f = std::fopen(file.c_str(), "r");
    ASSERT_NE(f, nullptr) << "the template was written";
    char line[200] = "";
    EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
}

// "C" on the design screen opens the nation's magic schools, Divine among
// them; a school opens its spell list and Exit leads back to the design.
TEST_F(Pretender, MagicKeyOpensTheSchoolsAndReturns)
{
    const std::string rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        "-\nkey C\n-\nclickon Evocation\n-\nkey esc\n-\nkey esc\n-\nkey esc\n");
    const size_t schools = rec.find("title'Magic Schools'");
    ASSERT_NE(schools, std::string::npos) << "the key reached the magic overview";
    EXPECT_LT(rec.find("text'Design points: "), schools) << "opened from the design screen";
    for (const char *school : {"Conjuration", "Blood Magic", "Divine"})
        EXPECT_NE(rec.find(std::string("text'") + school, schools), std::string::npos) << school;
    const size_t evocation = rec.find("title'Evocation'", schools);
    ASSERT_NE(evocation, std::string::npos) << "a school button opens the school";
    EXPECT_NE(rec.find("text'Level 0", evocation), std::string::npos);
    const size_t back = rec.find("title'Magic Schools'", evocation);
    ASSERT_NE(back, std::string::npos) << "leaving the school shows the overview again";
    EXPECT_NE(rec.find("text'Design points: ", back), std::string::npos) << "Exit leads back to the design";
    EXPECT_EQ(answer, 0) << "the last Escape cancels the design";
}

TEST_F(Pretender, DiscipleFormListHasNoDominionBars)
{
    std::string rec = recordscreen([] { answer = selectform(NAT, 1, 2); }, "-\nkey esc\n");
    EXPECT_EQ(answer, -1);
    EXPECT_FALSE(shows(rec, "Dominion "));
    rec = recordscreen([] { answer = selectform(NAT, 1, 0); }, "-\nkey esc\n");
    EXPECT_TRUE(shows(rec, "Dominion "));
    expectrecord("newgame-forms.txt", rec);
}


// Every chassis a disciple may take priced at `cost` for the nation, so the
// screen's points left are known whichever chassis it draws.
void pricechassis(int cost)
{
    for (int m = 1; m <= lastmonster && m < monstercap; m++) {
        if (!godchassisok(NAT, m, 2)) continue;
        const int b = basemonster(m);
        monster[b].gcost = int16_t(monster[b].gcost + cost - godchassiscost(NAT, m, 2));
    }
}

// Ok asks first from 40 design points left on: a disciple's 550 points less
// its 150 and a chassis of 361 leave 39, accepted at once; a chassis of 360
// leaves 40, and the question's "no" keeps the screen open until a "yes".
TEST_F(Pretender, FortyDesignPointsLeftAskBeforeOkThirtyNineDoNot)
{
    const char *question = "You have 40 design points left to spend, are you sure you are ready?";
    pricechassis(361);
    std::string rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 2, 1);
        },
        "-\nclickon Ok\n-\n-\nkey esc\n");
    EXPECT_TRUE(shows(rec, "Design points: 39")) << lineof(rec, "Design points: ");
    EXPECT_EQ(answer, 1) << "39 points left are accepted without a question";
    EXPECT_EQ(rec.find("are you sure you are ready"), std::string::npos);

    clearworld(1);
    pricechassis(360);
    rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 2, 1);
        },
        "-\nclickon Ok\n-\n-\nkey n\n-\n-\nclickon Ok\n-\n-\nkey y\n-\n-\nkey esc\n");
    EXPECT_TRUE(shows(rec, "Design points: 40")) << lineof(rec, "Design points: ");
    const size_t asked = rec.find(question);
    ASSERT_NE(asked, std::string::npos) << "40 points left ask first";
    EXPECT_NE(rec.find("text'Design points: 40", asked), std::string::npos) << "the no keeps the screen";
    EXPECT_NE(rec.find(question, asked + 1), std::string::npos) << "the second Ok asks again";
    EXPECT_EQ(answer, 1) << "and its yes accepts";
}

// What the player types into the design: a name of 500 characters is held
// to the 34 the name field takes (its 36 bytes less the end and the room a
// field keeps), each "%" made a blank; a password of 100 characters to the
// 31 its field takes, kept only as its hash on the screen, in the record
// and in the stored file; typed again it opens the locked design, which
// "Clear Pretender Design" also ends; a design with no password typed loads
// unlocked.
TEST_F(Pretender, TypedNamesAndPasswordsAreHeldToTheirFieldsAndHashed)
{
    std::string longname, longpass;
    for (int i = 0; i < 500; i++) longname += "Ab%cd"[i % 5];
    for (int i = 0; i < 100; i++) longpass += char('a' + (i * 7) % 26);
    const std::string kept = longpass.substr(0, 31);
    std::string wipe;
    for (int i = 0; i < 40; i++) wipe += "key backspace\n";
    const std::string store = "-\nkey s\n-\n-\n" + wipe + "type " + longname + "\nkey return\n-\n-\n";
    std::string rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        ("-\nclickid 7\n-\n-\ntype " + longpass + "\nkey return\n" + store + "key esc\n").c_str());
    EXPECT_EQ(answer, 0);
    ASSERT_TRUE(ispasswordhash(pw)) << "the caller's buffer holds the hash";
    EXPECT_TRUE(checkpassword(pw, kept.c_str()));
    EXPECT_FALSE(checkpassword(pw, longpass.c_str()));
    EXPECT_EQ(rec.find(longpass.substr(0, 8)), std::string::npos) << "neither the screen nor its record shows it";
    EXPECT_NE(rec.find("value'" + std::string(31, '*') + "'"), std::string::npos) << "the masked field";
    EXPECT_TRUE(shows(rec, "Password: *****"));

    char name[60] = "";
    ASSERT_EQ(newlordname("newlords", NAT, 0, name, sizeof name), 1);
    EXPECT_STREQ(name, "Ab cdAb cdAb cdAb cdAb cdAb cdAb c") << "34 typed, each \"%\" a blank";
    const int c = scratchcom();
    char stored[HDRSTRLEN] = "";
    ASSERT_EQ(lnl("newlords", NAT, c, com[c].unr, stored, 0, nullptr), 1);
    EXPECT_STREQ(stored, pw) << "the file holds the hash, not the password";
    clearworld(1);

    // Another player's screen: locked until the same hundred characters are
    // typed, which the field takes as it took them the first time.
    pw[0] = 0;
    const std::string load = std::string("-\nkey l\nclickon ") + name + "\n-\n-\n";
    rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        (load + "clickon Enter Password\n-\n-\ntype " + longpass + "\nkey return\n-\n-\nkey esc\n").c_str());
    const size_t locked = rec.find("You must enter the password to view or edit this pretender");
    ASSERT_NE(locked, std::string::npos);
    EXPECT_NE(rec.find("text'Design points: ", locked), std::string::npos) << "the password opens it";
    EXPECT_STREQ(pw, stored) << "the opened design keeps its password";

    // Cleared instead: no password and a new god.
    clearworld(1);
    pw[0] = 0;
    rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        (load + "clickon Clear Pretender Design\n-\n-\nkey esc\n").c_str());
    const size_t cleared = rec.find("You must enter the password to view or edit this pretender");
    ASSERT_NE(cleared, std::string::npos);
    EXPECT_NE(rec.find("text'Password: '", cleared), std::string::npos) << "cleared: no password";
    EXPECT_NE(rec.find("text'Design points: ", cleared), std::string::npos) << "and a god to design";
    EXPECT_EQ(pw[0], 0);

    // An empty password: nothing to hash, the stored design opens at once.
    char path[2600];
    ASSERT_TRUE(gamefilepath(path, sizeof path, "newlords", 0, NAT, 0));
    ASSERT_EQ(std::remove(path), 0);
    clearworld(1);
    pw[0] = 0;
    rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        ("-\nclickid 7\n-\n-\nkey return\n" + store + "key esc\n").c_str());
    EXPECT_EQ(pw[0], 0) << "no password typed, none kept";
    clearworld(1);
    rec = recordscreen(
        [] {
            int u = -1;
            answer = designpretender(NAT, 1, pw, "", &u, 0, 1);
        },
        (load + "key esc\n").c_str());
    EXPECT_EQ(rec.find("You must enter the password"), std::string::npos);
    EXPECT_NE(rec.rfind("text'Design points: "), std::string::npos);
}

// "Load Pretender God" puts the picked stored design into the game as the
// nation's file, byte for byte; nothing picked copies nothing.
TEST_F(Pretender, LoadPretenderCopiesThePickedDesignIntoTheGame)
{
    kingdom[NAT].nationnr = NAT;
    god = randgod(NAT, 0, 0);
    ASSERT_GE(god, 0);
    ASSERT_EQ(snl("newlords", NAT, NAT, god, "", 0), 1);
    removegroup(com[god].unr);
    kingdom[NAT].god = -1;
    char from[2600], to[2600];
    ASSERT_TRUE(gamefilepath(from, sizeof from, "newlords", 0, NAT, 0));
    ASSERT_TRUE(gamefilepath(to, sizeof to, "loadgame", 0, NAT, 0));
    auto bytes = [](const char *path) {
        std::string b;
        if (FILE *f = std::fopen(path, "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) b += char(c);
            std::fclose(f);
        }
        return b;
    };

    std::string rec = recordscreen([] { answer = loadpretender(NAT, 1, "loadgame", 0); }, "-\nkey esc\n");
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(rec.find("title'Load Pretender God'") != std::string::npos);
    EXPECT_FALSE(fileexists(to)) << "nothing picked, nothing copied";

    recordscreen([] { answer = loadpretender(NAT, 1, "loadgame", 0); }, "-\nclickid 1000\n");
    EXPECT_EQ(answer, 1);
    ASSERT_TRUE(fileexists(to));
    EXPECT_EQ(bytes(to), bytes(from));
    const int c = scratchcom();
    EXPECT_EQ(lnl("loadgame", NAT, c, com[c].unr, nullptr, 0, nullptr), 1) << "the game reads it as its own";
}

}  // namespace pretenderscreenstest
