// A game file takes the place of the old one only when it is written whole:
// a writer that stops part-way, or a disk that fills up, leaves the player's
// previous file as it was, and no half-written file behind.

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/worldfile.h"
#include "richworld.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/nations/nation.h"
#include "../runtime/scratchdir.h"
#include "../runtime/synctrace.h"

namespace {

struct safewrite : testing::Test {
    scratchdir d;
    std::string order, old;
    void SetUp() override
    {
        nocrashbox = 1;
        snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        rich::build();
        snprintf(nation[rich::HUMAN].filestem, sizeof nation[rich::HUMAN].filestem, "%s", "ulmar");
        // Last turn's orders, whole and checked.
        save2hfile(rich::HUMAN, "rivers", 3, 4242, 777, "sesame");
        order = lastcreatedfile;
        old = scratchdir::get(order);
        ASSERT_GT(old.size(), 200u);
        ASSERT_EQ(checkcrc(order.c_str()), 1);
    }
    std::set<std::string> names() const
    {
        std::set<std::string> out;
        if (DIR *dir = opendir((d / "rivers").c_str())) {
            while (dirent *e = readdir(dir)) {
                std::string n = e->d_name;
                if (n != "." && n != "..")
                    out.insert(n);
            }
            closedir(dir);
        }
        return out;
    }
};

// In a death test's child: writes past the size fail as on a full disk.
void diskroom(size_t bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit r = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &r);
}

}  // namespace

TEST_F(safewrite, WriterStoppingPartWayKeepsTheOldFile)
{
    EXPECT_EXIT(
        {
            FILE *f = createfileheader("rivers", 4242, 4, 0, rich::HUMAN, "sesame", 0, 778);
            wrint(1, f);
            fflush(f);
            fatalerror("stopped while writing");
        },
        testing::ExitedWithCode(1), "stopped while writing");
    EXPECT_EQ(scratchdir::get(order), old);
    EXPECT_EQ(checkcrc(order.c_str()), 1);
}

TEST_F(safewrite, FullDiskKeepsTheOldFile)
{
    const size_t room = old.size() / 2;
    EXPECT_EXIT((diskroom(room), save2hfile(rich::HUMAN, "rivers", 4, 4242, 778, "sesame")),
                testing::ExitedWithCode(1), "Can't write to file! Disc full");
    EXPECT_EQ(scratchdir::get(order), old);
    EXPECT_EQ(names(), std::set<std::string>{"ulmar.2h"}) << "no half-written file is left";
}

TEST_F(safewrite, ChecksumOnAFullDiskKeepsTheFile)
{
    const std::string body(5000, 'x');
    const std::string p = d.put("body.bin", body);
    EXPECT_EXIT((diskroom(2500), addcrc(p.c_str())), testing::ExitedWithCode(1),
                "addcrc: can't write file");
    EXPECT_EQ(scratchdir::get(p), body);
    EXPECT_EQ(scratchdir::get(p + ".tmp"), "");
    addcrc(p.c_str());
    EXPECT_EQ(checkcrc(p.c_str()), 1);
}

// The path as the kernel names an open file of it.
std::string real(const std::string &p)
{
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// Where the event stands in the trace, -1 when it is not there.
int at(const std::vector<std::string> &trace, const std::string &event)
{
    for (size_t i = 0; i < trace.size(); i++)
        if (trace[i] == event) return static_cast<int>(i);
    return -1;
}

// A game file is synced under its temporary name, renamed over the old
// one, and then its folder is synced, so that a power loss cannot undo the
// rename itself: the game files written whole, and the checksum added to a
// file.
TEST_F(safewrite, TheFolderIsSyncedAfterTheRename)
{
    const std::string dir = real(d / "rivers");
    struct row {
        const char *what;
        std::function<std::string()> write;
    };
    const row rows[] = {
        {"order file", [] { save2hfile(rich::HUMAN, "rivers", 4, 4242, 778, "sesame"); return std::string(lastcreatedfile); }},
        {"world file",
         [] {
             FILE *f = createfileheader("rivers", 4242, 4, 1, -1, "father", 0, 778);
             putfatherland(f);
             closegamefile(f, 0);
             return std::string(lastcreatedfile);
         }},
        {"checksum added",
         [this] {
             const std::string p = d.put("rivers/body.bin", std::string(300, 'x'));
             addcrc(p.c_str());
             return p;
         }},
    };
    for (const row &r : rows) {
        synctrace::start();
        const std::string file = real(r.write());
        const std::vector<std::string> trace = synctrace::stop();
        std::string all;
        for (const std::string &e : trace) all += e + "\n";
        const int synced = at(trace, "fsync " + file + ".tmp"), renamed = at(trace, "rename " + file);
        const int folder = at(trace, "fsync " + dir);
        EXPECT_GE(synced, 0) << r.what << "\n" << all;
        EXPECT_GT(renamed, synced) << r.what << "\n" << all;
        EXPECT_GT(folder, renamed) << r.what << "\n" << all;
    }
}

TEST_F(safewrite, WholeFilesReplaceTheOldOnes)
{
    // The world file carries no checksum; the turn file and the order file do.
    FILE *f = createfileheader("rivers", 4242, 4, 1, -1, "father", 0, 778);
    ASSERT_NE(f, nullptr);
    putfatherland(f);
    EXPECT_EQ(names().count("ftherlnd"), 0u) << "not there before it is complete";
    EXPECT_EQ(closegamefile(f, 0), 0);
    f = createfileheader("rivers", 4242, 4, 1, rich::HUMAN, "", 0, 778);
    ASSERT_NE(f, nullptr);
    wrint(5, f);
    const int crc = closegamefile(f, 1);
    EXPECT_GE(crc, 0);
    EXPECT_EQ(checkcrc(lastcreatedfile), 1);
    EXPECT_EQ(readcrc, crc);
    save2hfile(rich::HUMAN, "rivers", 4, 4242, 778, "sesame");
    EXPECT_NE(scratchdir::get(order), old) << "the new turn's orders";
    EXPECT_EQ(checkcrc(order.c_str()), 1);
    EXPECT_EQ(names(), (std::set<std::string>{"ftherlnd", "ulmar.2h", "ulmar.trn"}));

    int t = 0;
    char s1[HDRSTRLEN];
    f = rfh("rivers", 4242, -1, 1, -1, &t, s1, 1, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(t, 4);
}

TEST_F(safewrite, LinkAtTheTemporaryNameIsNotFollowed)
{
    const std::string victim = d.put("victim", "keep me");
    ASSERT_EQ(symlink(victim.c_str(), (order + ".tmp").c_str()), 0);
    save2hfile(rich::HUMAN, "rivers", 4, 4242, 778, "sesame");
    EXPECT_EQ(scratchdir::get(victim), "keep me");
    EXPECT_EQ(checkcrc(order.c_str()), 1);
    EXPECT_EQ(names(), std::set<std::string>{"ulmar.2h"});
}

TEST_F(safewrite, OnlyAGameFileBeingWrittenIsClosed)
{
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EXIT(closegamefile(f, 0), testing::ExitedWithCode(1), "closegamefile: not a game file");
    fclose(f);
}

// A step that ends part-way on a fatal error leaves none of its temporary
// files: neither the one being written nor the ones held for the commit.
TEST_F(safewrite, AFatalEndRemovesTheTemporaryFiles)
{
    EXPECT_EXIT(
        {
            FILE *held = createfileheader("rivers", 4242, 4, 1, -1, "father", 0, 778);
            wrint(1, held);
            holdgamefile(held, 0);
            FILE *f = createfileheader("rivers", 4242, 4, 0, rich::HUMAN, "sesame", 0, 778);
            wrint(1, f);
            fflush(f);
            fatalerror("stopped while writing");
        },
        testing::ExitedWithCode(1), "stopped while writing");
    EXPECT_EQ(names(), std::set<std::string>{"ulmar.2h"}) << "no temporary file is left";
    EXPECT_EQ(scratchdir::get(order), old);
}
