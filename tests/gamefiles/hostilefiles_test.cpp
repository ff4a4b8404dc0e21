// What a host admin or a hostile player may leave in a game's folder in place
// of a game file: a FIFO, a folder, a huge sparse file. Each is refused from
// a look at its name and size, at once and without reading it. And a host
// step killed while its new files take their names leaves a record that the
// next reader completes: the folder holds the old turn or the new one.

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/filebounds.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/worldfile.h"
#include "richworld.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/nations/nation.h"
#include "../runtime/scratchdir.h"

namespace {

struct hostilefiles : testing::Test {
    scratchdir d;
    std::string order, world, turnfile;
    void SetUp() override
    {
        nocrashbox = 1;
        unsetenv("VRN6_STOPAT");
        snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        rich::build();
        snprintf(nation[rich::HUMAN].filestem, sizeof nation[rich::HUMAN].filestem, "%s", "ulmar");
        save2hfile(rich::HUMAN, "rivers", 3, 4242, 777, "sesame");
        order = lastcreatedfile;
        world = d / "rivers/ftherlnd";
        turnfile = d / "rivers/ulmar.trn";
    }
    void TearDown() override { unsetenv("VRN6_STOPAT"); }
    // The folder's files and their bytes.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> out;
        if (DIR *dir = opendir((d / "rivers").c_str())) {
            while (dirent *e = readdir(dir)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") out[n] = scratchdir::get(d / ("rivers/" + n));
            }
            closedir(dir);
        }
        return out;
    }
};

// Writes a game file of the kind for turn t with a marker in its body.
void writeone(int kind, int nat, int t, int marker, bool hold)
{
    FILE *f = createfileheader("rivers", 4242, t, kind, nat, nat < 0 ? "father" : "", 0, 700 + t);
    ASSERT_NE(f, nullptr);
    if (nat < 0)
        putfatherland(f);
    wrint(marker, f);
    if (hold)
        ASSERT_GE(holdgamefile(f, nat < 0 ? 0 : 1), 0);
    else
        ASSERT_GE(closegamefile(f, nat < 0 ? 0 : 1), 0);
}

// The turn that rfh finds in the file, -1 when it refuses it.
int turnof(int kind, int nat)
{
    int t = -1;
    FILE *f = rfh("rivers", 0, -1, kind, nat, &t, nullptr, 1, nullptr, nullptr);
    if (!f)
        return -1;
    fclose(f);
    return t;
}

struct placecase {
    const char *what;
    int kind, nat;
    const char *file;
};
const placecase places[] = {
    {"world file", 1, -1, "ftherlnd"},
    {"turn file", 1, rich::HUMAN, "ulmar.trn"},
    {"order file", 0, rich::HUMAN, "ulmar.2h"},
};

}  // namespace

TEST(FileBounds, EveryKindHasABoundThatHoldsItsLargestFile)
{
    for (int k = 0; k < static_cast<int>(filekind::count); k++) {
        const filekind fk = static_cast<filekind>(k);
        EXPECT_GT(filebound(fk), 64 * 1024) << filekindname(fk);
        EXPECT_LT(filebound(fk), int64_t{1} << 36) << filekindname(fk);
    }
    EXPECT_GE(filebound(filekind::turn), filebound(filekind::world)) << "a turn file holds a world view and replays";
    EXPECT_GE(filebound(filekind::world), filebound(filekind::orders));
    EXPECT_LT(filebound(filekind::design), filebound(filekind::orders));
    // The order file of a three-gigabyte attack is far beyond any bound.
    EXPECT_LT(filebound(filekind::orders), int64_t{3} << 30);
    EXPECT_STREQ(filekindname(filekind::orders), "order file");
}

TEST_F(hostilefiles, AFifoInPlaceOfAGameFileIsRefusedAtOnce)
{
    for (const placecase &c : places) {
        SCOPED_TRACE(c.what);
        const std::string p = d / (std::string("rivers/") + c.file);
        unlink(p.c_str());
        ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
        EXPECT_EQ(turnof(c.kind, c.nat), -1);
        EXPECT_EQ(rfhresult, RFH_NOTFILE);
        EXPECT_EQ(checkfilefit(p.c_str(), filekind::orders), filefit::notregular);
        unlink(p.c_str());
        ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
        EXPECT_EQ(turnof(c.kind, c.nat), -1);
        EXPECT_EQ(rfhresult, RFH_NOTFILE);
        rmdir(p.c_str());
    }
}

TEST_F(hostilefiles, AFileLargerThanItsKindIsRefusedUnread)
{
    writeone(1, -1, 4, 1, false);
    writeone(1, rich::HUMAN, 4, 2, false);
    for (const placecase &c : places) {
        SCOPED_TRACE(c.what);
        const std::string p = d / (std::string("rivers/") + c.file);
        const filekind fk = c.nat < 0 ? filekind::world : c.kind ? filekind::turn : filekind::orders;
        const std::string whole = scratchdir::get(p);
        ASSERT_GT(turnof(c.kind, c.nat), 0);
        // A valid header, then a hole up to one byte past the bound: the disk
        // holds a few blocks, the size says more than any game can write.
        ASSERT_EQ(truncate(p.c_str(), filebound(fk) + 1), 0);
        EXPECT_EQ(turnof(c.kind, c.nat), -1);
        EXPECT_EQ(rfhresult, RFH_TOOBIG);
        ASSERT_EQ(truncate(p.c_str(), filebound(fk)), 0);
        EXPECT_EQ(checkfilefit(p.c_str(), fk), filefit::fits) << "the bound itself is allowed";
        d.put(std::string("rivers/") + c.file, whole);
    }
}

TEST_F(hostilefiles, AFatalEndDropsEveryHeldAndHalfWrittenFile)
{
    const auto before = files();
    EXPECT_EXIT(
        {
            writeone(1, -1, 4, 1, true);
            writeone(1, rich::HUMAN, 4, 2, true);
            FILE *f = createfileheader("rivers", 4242, 4, 0, rich::HUMAN, "sesame", 0, 704);
            wrint(3, f);
            fflush(f);
            fatalerror("Can't write to file! Disc full???");
        },
        testing::ExitedWithCode(1), "Disc full");
    EXPECT_EQ(files(), before) << "no .tmp is left, the old files stay";
}

// Kills the commit at every named point, and at none: each time the folder
// read through rfh holds the old turn whole or the new one whole, never a
// mix, and the files are those of a commit that was not stopped.
TEST_F(hostilefiles, ACommitKilledAnywhereLeavesAWholeTurn)
{
    writeone(1, -1, 3, 10, false);
    writeone(1, rich::HUMAN, 3, 11, false);
    const std::string gone = d.put("rivers/gone.trn", "a nation that left");
    const auto old = files();

    // The uninterrupted commit, for its files.
    writeone(1, -1, 4, 20, true);
    writeone(1, rich::HUMAN, 4, 21, true);
    ASSERT_EQ(holddelete(gone.c_str()), 1);
    ASSERT_EQ(commitgamefiles(), 1);
    const auto fresh = files();
    EXPECT_EQ(fresh.count("gone.trn"), 0u);
    EXPECT_EQ(fresh.count(COMMITRECORD), 0u);
    EXPECT_NE(fresh.at("ftherlnd"), old.at("ftherlnd"));

    const char *points[] = {"commit-record", "commit-rename-0", "commit-rename-1", "commit-rename-2",
                            "commit-done"};
    for (const char *point : points) {
        SCOPED_TRACE(point);
        for (const auto &[name, bytes] : fresh)
            unlink((d / ("rivers/" + name)).c_str());
        for (const auto &[name, bytes] : old)
            d.put("rivers/" + name, bytes);
        EXPECT_EXIT(
            {
                setenv("VRN6_STOPAT", point, 1);
                writeone(1, -1, 4, 20, true);
                writeone(1, rich::HUMAN, 4, 21, true);
                holddelete(gone.c_str());
                commitgamefiles();
                std::exit(3);
            },
            testing::KilledBySignal(SIGKILL), "");
        // The reader completes what the record lists, then reads.
        const int wt = turnof(1, -1), tt = turnof(1, rich::HUMAN);
        ASSERT_EQ(wt, tt) << "world and turn file of one turn";
        auto now = files();
        // Before the record the step had not begun to commit: the old turn,
        // with the unused new files under their temporary names, which the
        // next write of the step replaces.
        if (std::string(point) == "commit-record") {
            EXPECT_EQ(wt, 3);
            for (auto it = now.begin(); it != now.end();)
                it = it->first.size() > 4 && it->first.compare(it->first.size() - 4, 4, ".tmp") == 0
                         ? now.erase(it)
                         : std::next(it);
            EXPECT_EQ(now, old);
        } else {
            EXPECT_EQ(wt, 4);
            EXPECT_EQ(now, fresh);
        }
    }
}

TEST_F(hostilefiles, ADamagedCommitRecordRefusesTheFolder)
{
    writeone(1, -1, 3, 10, false);
    const std::string rec = d.put(std::string("rivers/") + COMMITRECORD, "Varnholde commit 1\nR ftherlnd\n");
    EXPECT_EQ(turnof(1, -1), -1) << "a record cut before its end";
    EXPECT_EQ(rfhresult, RFH_HALFDONE);
    d.put(std::string("rivers/") + COMMITRECORD, "Varnholde commit 1\nR ../../etc/passwd\nend\n");
    EXPECT_EQ(turnof(1, -1), -1) << "a name that leaves the folder";
    EXPECT_EXIT(
        {
            int t;
            rfh("rivers", 0, -1, 1, -1, &t, nullptr, 0, nullptr, nullptr);
        },
        testing::ExitedWithCode(1), "last turn of rivers was not completed");
    // A whole record whose files are all in place already is simply removed.
    d.put(std::string("rivers/") + COMMITRECORD, "Varnholde commit 1\nR ftherlnd\nD gone.trn\nend\n");
    EXPECT_EQ(turnof(1, -1), 3);
    EXPECT_NE(access(rec.c_str(), F_OK), 0);
}
