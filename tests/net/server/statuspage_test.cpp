// The served game's status page: names escaped, states by controller and
// order file, disciples under their pretender.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "net/server/statuspage.h"
#include "runtime/fileops.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

// Nations 5..8 as the page's rows, put back as they were afterwards.
class StatusPage : public testing::Test {
protected:
    void SetUp() override
    {
        // The nation and kingdom tables are globals shared with other tests in the process, so the
        // four rows that set() overwrites are copied first; index n here stands for nation 5 + n.
        for (int n = 0; n < 4; n++) {
            keepnation[n] = nation[5 + n];
            keepking[n] = kingdom[5 + n];
        }
        // The process id in the name keeps test processes running at the same time from writing
        // one another's page.
        std::snprintf(path, sizeof path, "/tmp/vrnstatus%d.html", static_cast<int>(getpid()));
        set(5, "<b>&", "the \"Bold\"", 1, 5);
        set(6, "Quiet", "of Stones", 2, 6);
        set(7, "Ash", "Follower", 1, 5);
        set(8, "Gone", "Fallen", -1, 8);
    }
    void TearDown() override
    {
        for (int n = 0; n < 4; n++) {
            nation[5 + n] = keepnation[n];
            kingdom[5 + n] = keepking[n];
        }
        std::remove(path);
    }
    // Writes straight into the global tables, cutting long texts to their fields. A leader equal
    // to n makes the nation its own leader; nation 7 gets leader 5, which makes it a disciple of
    // 5.
    static void set(int n, const char *name, const char *epithet, int controller, int leader)
    {
        std::snprintf(nation[n].name, sizeof nation[n].name, "%s", name);
        std::snprintf(nation[n].epithet, sizeof nation[n].epithet, "%s", epithet);
        kingdom[n].controller = static_cast<int16_t>(controller);
        kingdom[n].nationnr = static_cast<int16_t>(leader);
    }
    std::string page()
    {
        FILE *f = std::fopen(path, "rb");
        // A page that was never written reads as empty text, so the searches that expect a text
        // fail instead of crashing.
        if (!f) return "";
        std::string s;
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, got);
        std::fclose(f);
        return s;
    }
    nationrec keepnation[4];
    kingdomrec keepking[4];
    char path[200];
};

TEST_F(StatusPage, NamesEscapedAndStatesShown)
{
    // Indexed by nation number, not by row: entries 5 and 7 belong to the two nations with
    // controller 1.
    int16_t states[500] = {};
    states[5] = 2;
    states[7] = 1;
    writestatushtml(path, "g1", 4, 90000, states);
    const std::string s = page();
    EXPECT_NE(s.find("Vrn6 - g1"), std::string::npos);
    EXPECT_NE(s.find("content=\"1200\""), std::string::npos);
    // A time left of 90000, one and a half minutes in milliseconds, has to show as 2 minutes.
    EXPECT_NE(s.find("g1, turn 4 (time left: 2 minutes)"), std::string::npos);
    EXPECT_NE(s.find("&lt;b&gt;&amp;, the &quot;Bold&quot;"), std::string::npos);
    EXPECT_EQ(s.find("<b>&"), std::string::npos);
    EXPECT_NE(s.find("Turn played"), std::string::npos);
    EXPECT_NE(s.find("AI"), std::string::npos);
    EXPECT_NE(s.find("Eliminated"), std::string::npos);
    // The disciple follows its pretender's row.
    const size_t lead = s.find("&lt;b&gt;"), follower = s.find("Ash, Follower"), other = s.find("Quiet");
    // npos is the largest size_t, so without this stop a missing follower would pass the first
    // comparison below.
    ASSERT_NE(follower, std::string::npos);
    EXPECT_LT(lead, follower);
    EXPECT_LT(follower, other);
    EXPECT_NE(s.find("Turn unfinished"), std::string::npos);
}

TEST_F(StatusPage, NoTimerAndRefreshNearTheHosting)
{
    int16_t states[500] = {};
    writestatushtml(path, "g1", 4, 0, states);
    // The "<" directly after the turn number proves that no time left is printed when the timer is
    // 0.
    EXPECT_NE(page().find("g1, turn 4<"), std::string::npos);
    writestatushtml(path, "g1", 4, 2000, states);
    EXPECT_NE(page().find("content=\"300\""), std::string::npos);
}

TEST_F(StatusPage, UnwritablePageIsSkipped)
{
    int16_t states[500] = {};
    writestatushtml("/nonexistent-folder/x/status.html", "g1", 1, 0, states);
    EXPECT_FALSE(fileexists("/nonexistent-folder/x/status.html"));
}

}  // namespace
