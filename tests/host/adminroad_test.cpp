// The host admin's pieces of the step: the scores page, the game's lock
// and the admin's own commands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "host/driver/hostlock.h"
#include "host/driver/userexec.h"
#include "host/reports/scorespage.h"
#include "tests/host/scenario.h"
#include "world/game/endstats.h"

using namespace scen;

namespace {

// Reads in binary so that line ends compare byte for byte. A missing file gives an empty string,
// in which nothing is found, so the tests of the page first assert that it was written.
std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Any failure of stat counts as absent, and a folder counts as present.
bool present(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class AdminRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        mkdir(box.gamedir().c_str(), 0700);
        clearendstats();
    }
    void TearDown() override
    {
        // A test that stopped at a failed assertion may still hold the lock or have changed the
        // shared tables, so they are put back here and not at the end of each test.
        releasehostlock();
        clearendstats();
        std::snprintf(nation[OPEN].name, sizeof nation[OPEN].name, "%s", savedname.c_str());
    }
    sandbox box;
    // Taken when the fixture is constructed, before SetUp builds the world, so that TearDown can
    // restore the name as it stood before the test.
    std::string savedname = nation[OPEN].name;
};

// ---- the scores page ----

TEST_F(AdminRoad, ScoresPageHasATableForEachCategoryAndEscapesNames)
{
    std::snprintf(nation[OPEN].name, sizeof nation[OPEN].name, "%s", "<b>Ash & \"Oak\"</b>");
    // Each category gets its own value, 100 plus its number, so a cell tells which category it
    // came from: 103 is gem income and 104 blood income. The other nation has -7 throughout, to
    // show that negative values are written as they are.
    for (int c = 0; c < STATVALUES; c++) {
        endstats.natval[c][TURN][HUMAN] = int16_t(100 + c);
        endstats.natval[c][TURN][OPEN] = int16_t(-7);
    }
    ASSERT_EQ(writescorespage(box.gamedir().c_str(), GAME, TURN), 1);
    const std::string page = slurp(box.file("scores.html"));
    EXPECT_NE(page.find("<title>Varnholde 6 Scores, fixgame turn 4</title>"), std::string::npos);
    EXPECT_NE(page.find("<h3>Varnholde 6 Scores, fixgame turn 4</h3>\n\n<h4>Provinces</h4>\n"), std::string::npos);
    // Blood income is not on the page; the others in their order.
    const char *headings[] = {"Provinces", "Forts", "Income", "Gem Income", "Research",
                              "Dominion",  "Army Size", "Victory Points"};
    size_t at = 0;
    for (const char *h : headings) {
        // The search goes on from the heading found before, so a heading out of its order fails as
        // surely as a missing one.
        const size_t next = page.find(std::string("<h4>") + h + "</h4>\n<table cellpadding=\"0\"", at);
        ASSERT_NE(next, std::string::npos) << h;
        at = next;
    }
    EXPECT_EQ(page.find("Blood"), std::string::npos);
    const std::string human = std::string("<td>") + nation[HUMAN].name + "</td>\n";
    EXPECT_NE(page.find(human + "<td>100</td>\n"), std::string::npos);   // provinces
    EXPECT_NE(page.find(human + "<td>103</td>\n"), std::string::npos);   // gem income
    EXPECT_EQ(page.find(human + "<td>104</td>\n"), std::string::npos);   // blood income
    EXPECT_NE(page.find(human + "<td>108</td>\n"), std::string::npos);   // victory points
    EXPECT_NE(page.find("<td>&lt;b&gt;Ash &amp; &quot;Oak&quot;&lt;/b&gt;</td>\n<td>-7</td>\n"), std::string::npos);
    EXPECT_EQ(page.find("<b>Ash"), std::string::npos);
    EXPECT_NE(page.find("<br><br>\n\n</body>\n</html>\n"), std::string::npos);
    // A nation out of the game has no row.
    int idle = FIRSTPLAYABLE;
    while (idle < MAXNATIONS && (!nation[idle].name[0] || kingdom[idle].controller != 0)) idle++;
    // Without an idle nation to look for, the index would be past the table and the check below
    // would prove nothing.
    ASSERT_LT(idle, MAXNATIONS);
    const std::string out = std::string("<td>") + nation[idle].name + "</td>";
    EXPECT_EQ(page.find(out), std::string::npos);
}

// Names a mod or a player may choose: each written escaped, never as markup.
TEST_F(AdminRoad, ScoresPageEscapesEveryHostileName)
{
    const struct {
        const char *name, *escaped;
    } rows[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Salt & Iron", "Salt &amp; Iron"},
        {"\"Quoted\" 'Fen'", "&quot;Quoted&quot; 'Fen'"},  // a cell's text: apostrophes are plain
        {"&amp;", "&amp;amp;"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        std::snprintf(nation[OPEN].name, sizeof nation[OPEN].name, "%s", r.name);
        // Each pass writes over the page of the pass before, so the page read next holds the
        // current name only.
        ASSERT_EQ(writescorespage(box.gamedir().c_str(), GAME, TURN), 1);
        const std::string page = slurp(box.file("scores.html"));
        EXPECT_NE(page.find(std::string("<td>") + r.escaped + "</td>\n"), std::string::npos);
        // The closing tag matters for the name "&amp;": its escaped cell also begins with
        // "<td>&amp;", and only the full cell tells the two apart.
        EXPECT_EQ(page.find(std::string("<td>") + r.name + "</td>"), std::string::npos);
        if (std::strchr(r.name, '<')) EXPECT_EQ(page.find("<script"), std::string::npos);
    }
}

// A game with no recorded month: the page is written with its first row,
// every nation of the game at 0.
TEST_F(AdminRoad, ScoresPageOfAGameWithNoRecordedMonth)
{
    // The cleared table has a negative turn count, which is how a game without a recorded month
    // looks.
    ASSERT_LT(endstats.turns, 0);
    // Turn -1 is raised to the first row, and the title counts from 1, hence "turn 1" below.
    ASSERT_EQ(writescorespage(box.gamedir().c_str(), GAME, -1), 1);
    const std::string page = slurp(box.file("scores.html"));
    EXPECT_NE(page.find("<h3>Varnholde 6 Scores, fixgame turn 1</h3>"), std::string::npos);
    size_t tables = 0;
    // Starting one past the last match keeps the loop from finding the same heading for ever.
    for (size_t at = page.find("<h4>"); at != std::string::npos; at = page.find("<h4>", at + 1)) tables++;
    EXPECT_EQ(tables, 8u);
    const std::string human = std::string("<td>") + nation[HUMAN].name + "</td>\n<td>0</td>\n";
    EXPECT_NE(page.find(human), std::string::npos);
}

TEST_F(AdminRoad, ScoresPageOfALateTurnUsesTheLastRow)
{
    // Only the last row holds 42, so finding it on the page shows that turn 400 was brought back
    // to the end of the table and not read past it.
    endstats.natval[0][STATTURNS - 1][HUMAN] = 42;
    ASSERT_EQ(writescorespage(box.gamedir().c_str(), GAME, 400), 1);
    const std::string page = slurp(box.file("scores.html"));
    EXPECT_NE(page.find("turn 250</h3>"), std::string::npos);
    EXPECT_NE(page.find("<td>42</td>"), std::string::npos);
}

TEST_F(AdminRoad, ScoresPageThatCannotBeCreatedIsSkipped)
{
    EXPECT_EQ(writescorespage((box.gamedir() + "/no/such").c_str(), GAME, TURN), 0);
}

TEST_F(AdminRoad, ScoresPageGoesOnlyIntoAGamesFolder)
{
    const struct {
        const char *name;
        int written;
    } rows[] = {
        {GAME, 1}, {"", 0}, {"../save", 0}, {"a/b", 0}, {"newlords", 0}, {".hidden", 0}, {"srvgame_x", 0},
    };
    mkdir((box.save() + "/a").c_str(), 0700);
    // This folder really exists, so the 0 expected for its name comes from the name and not from a
    // folder that cannot be found.
    mkdir((box.save() + "/newlords").c_str(), 0700);
    for (const auto &r : rows) {
        EXPECT_EQ(writescores(r.name, TURN), r.written) << r.name;
        EXPECT_EQ(present(box.save() + "/" + r.name + "/scores.html"), r.written == 1) << r.name;
    }
    EXPECT_EQ(writescores(nullptr, TURN), 0);
    EXPECT_FALSE(present(box.root + "/scores.html"));
    // The page took its name whole: nothing of its temporary file is left.
    EXPECT_FALSE(present(box.file("scores.html.tmp")));
}

// ---- the lock ----

TEST_F(AdminRoad, LockIsHeldUntilReleasedAndWritesNothing)
{
    ASSERT_EQ(takehostlock(box.gamedir().c_str()), 1);
    // Another open of the folder, as another host makes it, is refused.
    const int other = open(box.gamedir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file, not to the process, so a second open conflicts even
    // within this test. LOCK_NB makes it fail at once instead of waiting for ever.
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    releasehostlock();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    releasehostlock();  // nothing held: harmless
    // The lock sits on the folder itself, so no lock file appears in it.
    EXPECT_FALSE(present(box.gamedir() + "/.hostlock"));
    // A folder that cannot be opened gives -1, apart from the 0 for a lock that somebody else
    // holds.
    EXPECT_EQ(takehostlock((box.gamedir() + "/missing").c_str()), -1);
}

TEST_F(AdminRoad, LockHeldByAnotherProcessRefusesUntilItIsKilled)
{
    // The pipe tells the parent when the child has its lock. Without it the parent could try
    // first, take the lock itself and fail the test by chance.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = open(box.gamedir().c_str(), O_RDONLY | O_DIRECTORY);
        flock(fd, LOCK_EX);
        (void)!write(ready[1], "x", 1);
        // The child stays alive with the folder open, since the lock would end with its
        // descriptor.
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(takehostlock(box.gamedir().c_str()), 0);
    kill(holder, SIGKILL);
    int st;
    // The kernel drops the lock when the killed process is torn down. Waiting for its end makes
    // sure this has happened before the next attempt, and leaves no zombie.
    waitpid(holder, &st, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(takehostlock(box.gamedir().c_str()), 1);
}

// ---- the admin's commands ----

TEST_F(AdminRoad, UserCommandRunsInTheGameFolderThroughTheShell)
{
    const std::string dir = box.gamedir();
    // The redirections, the pipe and the && work only if a shell reads the line. The file then
    // holds the folder's path and the word count of "a b", which is 2.
    EXPECT_EQ(runusercommand(dir.c_str(), "pwd > where.txt && echo a b | wc -w >> where.txt"), 0);
    char real[4096];
    // The path is resolved first, because the sandbox may be reached through a link and pwd may
    // print the real folder.
    ASSERT_NE(realpath(dir.c_str(), real), nullptr);
    EXPECT_EQ(slurp(box.file("where.txt")), std::string(real) + "\n2\n");
    // The command's own exit status comes back unchanged, and an empty command counts as success.
    EXPECT_EQ(runusercommand(dir.c_str(), "exit 3"), 3);
    EXPECT_EQ(runusercommand(dir.c_str(), ""), 0);
}

TEST_F(AdminRoad, UserCommandThatCannotStartIsToldAndAnswersMinusOne)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(runusercommand((box.gamedir() + "/missing").c_str(), "true"), -1);
    // The shell starts but cannot find the command, which it reports as status 127; the answer
    // must still be -1. The redirection hides the shell's own message, so the captured text holds
    // only the two lines of runusercommand.
    EXPECT_EQ(runusercommand(box.gamedir().c_str(), "no_such_command_of_the_admin 2>/dev/null"), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Failed to execute user command\nFailed to execute user command\n");
}

}  // namespace
