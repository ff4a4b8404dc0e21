// --verify: one report beside each order file and one for the world file.

#include <dirent.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/verify.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "../runtime/scratchdir.h"

namespace {

constexpr int ULMAR = 5, BRISK = 6, CORDA = 7;
constexpr int GNR = 4242, TURN = 6, KEY = 777;

struct verifyfix : testing::Test {
    scratchdir d;
    std::array<nationrec, MAXNATIONS> keep;
    void SetUp() override
    {
        nocrashbox = 1;
        keep = nation;
        snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        // The shipped rows end after Corda; rows a mod may add follow.
        for (int k = 0; k <= CORDA; k++)
            if (nation[k].rowstate == NATROW_END)
                nation[k].rowstate = NATROW_EMPTY;
        const char *stems[] = {"ulmar", "brisk", "corda"};
        for (int k = 0; k < 3; k++) {
            nation[ULMAR + k].rowstate = 0;
            snprintf(nation[ULMAR + k].filestem, sizeof nation[ULMAR + k].filestem, "%s", stems[k]);
        }
        nation[CORDA + 1].rowstate = NATROW_END;
        masterhash[0] = 0;
    }
    void TearDown() override { nation = keep; }

    std::string makefile(int kind, int nat, int version = FILEVERSION)
    {
        FILE *f = createfileheader("rivers", GNR, TURN, kind, nat, "", 0, KEY);
        EXPECT_NE(f, nullptr);
        wrint(1, f);
        closegamefile(f, 0);
        std::string path = lastcreatedfile;
        if (version != FILEVERSION) {
            std::string b = scratchdir::get(path);
            for (int k = 0; k < 4; k++)
                b[10 + k] = (char)((version >> (8 * k)) & 0xff);
            d.put(path.substr(d.path.size() + 1), b);
        }
        if (kind == 0)
            addcrc(path.c_str());
        return path;
    }
    std::string report(const char *stem) { return scratchdir::get(d / ("rivers/" + std::string(stem) + ".chk")); }
    std::set<std::string> reports()
    {
        std::set<std::string> out;
        if (DIR *dir = opendir((d / "rivers").c_str())) {
            while (dirent *e = readdir(dir)) {
                std::string n = e->d_name;
                if (n.size() > 4 && n.substr(n.size() - 4) == ".chk")
                    out.insert(n);
            }
            closedir(dir);
        }
        return out;
    }
};

}  // namespace

TEST_F(verifyfix, ReportsTellIntactDamagedAndForeignOrderFiles)
{
    makefile(1, -1);
    std::string own = makefile(0, ULMAR);
    std::string brisk = makefile(0, BRISK);
    std::string b = scratchdir::get(brisk);
    b[b.size() - 3] ^= 1;
    d.put("rivers/brisk.2h", b);
    // Corda's order file is a copy of Ulmar's.
    d.put("rivers/corda.2h", scratchdir::get(own));

    verifygame("rivers");
    EXPECT_EQ(report("ulmar"), "2h file is OK!\n  gamenbr 4242\n  turnnbr 6\n  stardate 777");
    EXPECT_EQ(report("brisk"), "Error: corrupted file\n");
    EXPECT_EQ(report("corda"), "Error: something is rotten\n");
    EXPECT_EQ(report("ftherlnd"), "Fatherland file\n  gamenbr 4242\n  turnnbr 6\n  stardate 777\n");
}

TEST_F(verifyfix, GameWithoutOrdersGetsOnlyTheWorldReport)
{
    makefile(1, -1);
    // A report left from an earlier check whose order file is gone.
    d.put("rivers/ulmar.chk", "2h file is OK!\n");
    verifygame("rivers");
    EXPECT_EQ(reports(), std::set<std::string>{"ftherlnd.chk"});
}

TEST_F(verifyfix, AnOrderFileOfAnotherVersionIsReportedAndTheCheckGoesOn)
{
    makefile(1, -1);
    makefile(0, ULMAR, FILEVERSION + 1);
    makefile(0, BRISK, OLDESTVERSION - 1);
    makefile(0, CORDA);
    verifygame("rivers");
    EXPECT_EQ(report("ulmar"), "Error: something is rotten\n");
    EXPECT_EQ(report("brisk"), "Error: something is rotten\n");
    EXPECT_EQ(report("corda").substr(0, 15), "2h file is OK!\n");
}

TEST_F(verifyfix, WorldFileCases)
{
    // No world file: nothing, quietly.
    verifygame("rivers");
    EXPECT_TRUE(reports().empty());

    // A world file that is not one: no report either.
    d.put("rivers/ftherlnd", "not a saved game");
    verifygame("rivers");
    EXPECT_TRUE(reports().empty());

    // A damaged record check ends the program, as for every world file.
    std::string w = makefile(1, -1);
    std::string b = scratchdir::get(w);
    b[b.size() - 5] ^= 1;  // inside the check before the one-value body
    d.put("rivers/ftherlnd", b);
    EXPECT_EXIT(verifygame("rivers"), testing::ExitedWithCode(1), "rfh: bad CHECK");

    // A name that may not become a path is refused before any path is made.
    verifygame("../rivers");
    EXPECT_TRUE(reports().empty());
}

// A sound order file the host would not merge is reported stale, with the
// reason, after the lines of its header.
TEST_F(verifyfix, OrderFilesTheHostWouldNotMergeAreStale)
{
    makefile(1, -1);
    struct row {
        int nat, gnr, turn, key;
        const char *stale;
    } rows[] = {
        {ULMAR, GNR, TURN, KEY, ""},
        {BRISK, GNR, TURN - 2, KEY, "\nStale: too old, the game is at turn 6\n"},
        {CORDA, GNR, TURN, KEY + 1, "\nStale: from an alternate universe (turn 6, stardate 777)\n"},
    };
    for (const row &r : rows) {
        FILE *f = createfileheader("rivers", r.gnr, r.turn, 0, r.nat, "", 0, r.key);
        ASSERT_NE(f, nullptr);
        wrint(1, f);
        closegamefile(f, 1);
    }
    verifygame("rivers");
    for (const row &r : rows) {
        char want[300];
        snprintf(want, sizeof want, "2h file is OK!\n  gamenbr %d\n  turnnbr %d\n  stardate %d%s", r.gnr, r.turn,
                 r.key, r.stale);
        EXPECT_EQ(report(nation[r.nat].filestem), want) << nation[r.nat].filestem;
    }
    // Another game's order file.
    FILE *f = createfileheader("rivers", GNR + 1, TURN, 0, ULMAR, "", 0, KEY);
    wrint(1, f);
    closegamefile(f, 1);
    verifygame("rivers");
    EXPECT_EQ(report("ulmar"),
              "2h file is OK!\n  gamenbr 4243\n  turnnbr 6\n  stardate 777\nStale: from another saved game (gamenbr 4242)\n");
}
