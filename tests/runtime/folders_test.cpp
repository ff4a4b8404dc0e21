#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamefiles/vcrfiles.h"
#include "runtime/fileops.h"
#include "runtime/paths.h"
#include "runtime/tempfiles.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"

namespace {

constexpr const char *folderenv[] = {"VRN6_DATA",     "VRN6_CONF", "VRN6_SAVE",       "VRN6_LOCALMAPS",
                                     "VRN6_MODS",     "HOME",      "XDG_RUNTIME_DIR", "TEMP",
                                     "TMP"};

// Each test starts from an environment that names none of the game's
// folders, with HOME in a scratch folder, and puts the old one back.
class Folders : public testing::Test {
protected:
    scratchdir d;
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> unset;

    void SetUp() override
    {
        nocrashbox = 1;
        for (const char *v : folderenv) {
            if (const char *o = std::getenv(v))
                saved.emplace_back(v, o);
            else
                unset.emplace_back(v);
            unsetenv(v);
        }
        mkdir((d / "home").c_str(), 0755);
        setenv("HOME", (d / "home").c_str(), 1);
        mkdir((d / "tmproot").c_str(), 0755);
        setenv("TMP", (d / "tmproot").c_str(), 1);
        temppath[0] = 0;
    }
    void TearDown() override
    {
        deletetempfiles();
        temppath[0] = 0;
        for (auto &[k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
        for (auto &k : unset) unsetenv(k.c_str());
    }

    void makedata(const std::string &dir)
    {
        mkdirs(dir.c_str());
        d.put(dir.substr(d.path.size() + 1) + "/monster.trs", "x");
        d.put(dir.substr(d.path.size() + 1) + "/flag.trs", "x");
    }

    // The "vrn6_" folders under a root.
    static int tempfolders(const std::string &root)
    {
        int n = 0;
        if (DIR *dir = opendir(root.c_str())) {
            while (dirent *e = readdir(dir))
                if (!std::strncmp(e->d_name, "vrn6_", 5)) n++;
            closedir(dir);
        }
        return n;
    }
};

bool isdir(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST_F(Folders, EnvironmentOverridesEveryFolder)
{
    makedata(d / "gamedata");
    setenv("VRN6_DATA", (d / "gamedata").c_str(), 1);
    setenv("VRN6_CONF", (d / "conf").c_str(), 1);
    setenv("VRN6_SAVE", (d / "saves/").c_str(), 1);
    setenv("VRN6_LOCALMAPS", (d / "lm").c_str(), 1);
    setenv("VRN6_MODS", "~/mymods", 1);
    setuppaths("/opt/vrn6/bin/Varnholde6");

    EXPECT_STREQ(exepath, "/opt/vrn6/bin/Varnholde6");
    EXPECT_STREQ(installpath, "/opt/vrn6/bin");
    EXPECT_EQ(std::string(datapath), d / "gamedata");
    EXPECT_EQ(std::string(confpath), d / "conf");
    EXPECT_EQ(std::string(savepath), d / "saves");
    EXPECT_EQ(std::string(localmappath), d / "lm");
    EXPECT_EQ(std::string(modpath), d / "home/mymods");
    EXPECT_TRUE(isdir(d / "conf"));
    EXPECT_TRUE(isdir(d / "saves"));
    // The mod and local-map folders wait for makeuserdirs.
    EXPECT_FALSE(isdir(d / "lm"));
    makeuserdirs();
    EXPECT_TRUE(isdir(d / "lm"));
    EXPECT_TRUE(isdir(d / "home/mymods"));
    EXPECT_EQ(temppath[0], 0);  // made only after the command line
}

struct confcase {
    const char *name;
    std::vector<const char *> existing;  // folders under HOME before the start
    const char *conf;
};

TEST_F(Folders, ConfigurationFolderUnderHome)
{
    const confcase cases[] = {
        {"fresh start: hidden folder made", {}, "home/.varnholde6"},
        {"visible folder kept", {"varnholde6"}, "home/varnholde6"},
        {"hidden folder wins", {"varnholde6", ".varnholde6"}, "home/.varnholde6"},
    };
    for (const confcase &c : cases) {
        scratchdir h;
        setenv("HOME", h.path.c_str(), 1);
        for (const char *e : c.existing) mkdir((h / e).c_str(), 0755);
        setuppaths("prog");
        std::string want = h.path + std::string(c.conf).substr(4);
        EXPECT_EQ(std::string(confpath), want) << c.name;
        EXPECT_EQ(std::string(savepath), want + "/savedgames") << c.name;
        EXPECT_EQ(std::string(modpath), want + "/mods") << c.name;
        EXPECT_EQ(std::string(localmappath), want + "/maps") << c.name;
        EXPECT_TRUE(isdir(want + "/savedgames")) << c.name;
        EXPECT_STREQ(installpath, ".") << c.name;
    }
}

TEST_F(Folders, DataFolderNeedsItsMarkerFiles)
{
    mkdirs((d / "lacking").c_str());
    d.put("lacking/monster.trs", "x");  // flag.trs missing
    setenv("VRN6_DATA", (d / "lacking").c_str(), 1);
    makedata(d / "inst/bin/data");
    std::string prog = d / "inst/bin/Varnholde6";
    setuppaths(prog.c_str());
    EXPECT_EQ(std::string(datapath), d / "inst/bin/data");

    // Next to the program's folder.
    makedata(d / "inst2/data");
    mkdirs((d / "inst2/bin").c_str());
    prog = d / "inst2/bin/Varnholde6";
    setuppaths(prog.c_str());
    EXPECT_EQ(std::string(datapath), d / "inst2/bin/../data");

    // Found nowhere: the last candidate all the same.
    prog = d / "nowhere/Varnholde6";
    setuppaths(prog.c_str());
    EXPECT_STREQ(datapath, "../data");
}

TEST_F(Folders, LongEnvironmentValuesAreCut)
{
    std::string longpath = d.path + "/" + std::string(2100, 'm');
    setenv("VRN6_MODS", longpath.c_str(), 1);
    setuppaths("prog");
    EXPECT_EQ(std::strlen(modpath), 1999u);
    EXPECT_EQ(std::string(modpath), longpath.substr(0, 1999));
}

TEST_F(Folders, ConfigurationFolderThatCannotBeMade)
{
    d.put("file", "x");
    std::string bad = d / "file/conf";
    setenv("VRN6_CONF", bad.c_str(), 1);
    EXPECT_EXIT(setuppaths("prog"), testing::ExitedWithCode(1),
                "Något gick fel!\nFailed to create conf dir '" + bad + "'");
    setenv("VRN6_CONF", (d / "conf").c_str(), 1);
    setenv("VRN6_SAVE", (d / "file/saves").c_str(), 1);
    EXPECT_EXIT(setuppaths("prog"), testing::ExitedWithCode(1), "Failed to create save dir '.*/file/saves'");
}

TEST_F(Folders, PrivateTemporaryFolder)
{
    setenv("TEMP", (d / "home").c_str(), 1);  // TMP wins over TEMP
    setuppaths("prog");
    maketempdir();
    std::string first = temppath;
    EXPECT_EQ(first.rfind(d / "tmproot/vrn6_", 0), 0u) << first;
    struct stat st;
    ASSERT_EQ(lstat(temppath, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(scratchdir::get(first + "/tmp_ingt"), "inget");

    // Made afresh: a new name, and the old folder is gone.
    maketempdir();
    EXPECT_NE(std::string(temppath), first);
    EXPECT_EQ(tempfolders(d / "tmproot"), 1);
    EXPECT_FALSE(isdir(first));
    deletetempfiles();
    EXPECT_EQ(tempfolders(d / "tmproot"), 0);
}

TEST_F(Folders, TemporaryFolderComesBack)
{
    setuppaths("prog");
    maketempdir();
    std::string path = temppath;
    deletetempfiles();
    ASSERT_FALSE(isdir(path));
    testing::internal::CaptureStdout();
    ensuretempdir();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(temppath), path);
    struct stat st;
    ASSERT_EQ(lstat(temppath, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ensuretempdir();  // present: nothing to do
    EXPECT_EQ(std::string(temppath), path);

    // A folder of that name opened to others is not taken over.
    deletetempfiles();
    mkdir(path.c_str(), 0777);
    chmod(path.c_str(), 0777);
    testing::internal::CaptureStdout();
    ensuretempdir();
    testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string(temppath), path);
    rmdir(path.c_str());
}

TEST_F(Folders, TempFilesAndReplaysRemoved)
{
    setuppaths("prog");
    maketempdir();
    const char *files[] = {"tmp_fl", "tmp_gm3", "ai_5.tmp", "ai_499.tmp", "12_7.vcr", "3_1.vcr", "x.vcr", "other.dat"};
    for (const char *f : files) d.put(std::string(temppath).substr(d.path.size() + 1) + "/" + f, "x");
    EXPECT_EQ(clearvcrfiles(), 2);
    EXPECT_TRUE(fileexistsf("%s/x.vcr", temppath));
    std::string kill = std::string(confpath) + "/.killvrn6_" + std::to_string(getpid());
    d.put(kill.substr(d.path.size() + 1), "");
    deletetempfiles();
    EXPECT_EQ(tempfolders(d / "tmproot"), 0);
    EXPECT_FALSE(fileexists(kill.c_str()));
    // Before the folder is made there is nothing to remove.
    temppath[0] = 0;
    deletetempfiles();
    EXPECT_EQ(clearvcrfiles(), 0);
}

TEST_F(Folders, ForkedChildLeavesTheFolderAlone)
{
    setuppaths("prog");
    maketempdir();
    std::string path = temppath;
    EXPECT_EXIT(
        {
            deletetempfiles();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(isdir(path));
    EXPECT_TRUE(fileexists((path + "/tmp_ingt").c_str()));
}

struct exitcase {
    const char *name;
    const char *msg;
    int code;
};

TEST_F(Folders, NoTemporaryFolderOutlivesTheProgram)
{
    const exitcase cases[] = {{"orderly quit", "", 0}, {"fatal error", "c2u: bad cnr", 1}};
    for (const exitcase &c : cases) {
        auto run = [&c, this]() {
            setuppaths("prog");
            maketempdir();
            // The folder must exist for its removal to mean anything.
            if (tempfolders(d / "tmproot") != 1) std::_Exit(3);
            FILE *f = std::fopen((std::string(temppath) + "/17_3.vcr").c_str(), "wb");
            if (f) std::fclose(f);
            mkdir((std::string(temppath) + "/sub").c_str(), 0700);
            fatalerror(c.msg);
        };
        EXPECT_EXIT(run(), testing::ExitedWithCode(c.code), "") << c.name;
        EXPECT_EQ(tempfolders(d / "tmproot"), 0) << c.name;
    }
}

struct signalcase {
    const char *name;
    int sig;
};

// A shell's background job starts with SIGINT and SIGQUIT ignored, and the
// program leaves a signal ignored at its start ignored (the hang-up test
// below). The tests of the end signals are of a program started from a
// terminal: the test program puts both back before any test runs, so that
// the first folder made catches them as such a program's would.
[[maybe_unused]] const bool fromaterminal = (signal(SIGINT, SIG_DFL), signal(SIGQUIT, SIG_DFL), true);

// An end from outside takes the private folder with it, files, replays and
// sub-folders included, and the process still ends by that signal.
TEST_F(Folders, EndSignalsRemoveTheTemporaryFolder)
{
    const signalcase cases[] = {
        {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}};
    for (const signalcase &c : cases) {
        auto run = [&c, this]() {
            setuppaths("prog");
            maketempdir();
            if (tempfolders(d / "tmproot") != 1) std::_Exit(3);
            for (const char *f : {"tmp_fl", "17_3.vcr", "ai_7.tmp"}) {
                FILE *fp = std::fopen((std::string(temppath) + "/" + f).c_str(), "wb");
                if (fp) std::fclose(fp);
            }
            mkdir((std::string(temppath) + "/sub").c_str(), 0700);
            FILE *fp = std::fopen((std::string(temppath) + "/sub/deeper").c_str(), "wb");
            if (fp) std::fclose(fp);
            raise(c.sig);
            std::_Exit(4);
        };
        EXPECT_EXIT(run(), testing::KilledBySignal(c.sig), "") << c.name;
        EXPECT_EQ(tempfolders(d / "tmproot"), 0) << c.name;
    }
}

// Started with SIGHUP ignored (under nohup), the program keeps ignoring it.
TEST_F(Folders, IgnoredHangUpStaysIgnored)
{
    auto run = [this]() {
        signal(SIGHUP, SIG_IGN);
        setuppaths("prog");
        maketempdir();
        raise(SIGHUP);
        const bool kept = tempfolders(d / "tmproot") == 1;
        deletetempfiles();
        std::_Exit(kept ? 0 : 2);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(tempfolders(d / "tmproot"), 0);
}

// The room probe of a temporary root writes its file inside the private
// folder: ended half-way (here by a file-size limit that turns into a
// SIGTERM), it leaves nothing in the root.
TEST_F(Folders, EndDuringTheRoomProbeLeavesNothing)
{
    mkdir((d / "runtime").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (d / "runtime").c_str(), 1);
    auto run = []() {
        setuppaths("prog");
        signal(SIGXFSZ, [](int) { raise(SIGTERM); });
        struct rlimit lim = {1000000, 1000000};
        setrlimit(RLIMIT_FSIZE, &lim);
        maketempdir();
        std::_Exit(4);
    };
    EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(countentries((d / "runtime").c_str()), 0);

    // With room, the folder is made there and the probe is gone.
    setuppaths("prog");
    maketempdir();
    EXPECT_EQ(std::string(temppath).rfind(d / "runtime/vrn6_", 0), 0u) << temppath;
    EXPECT_EQ(countentries(temppath), 1);  // the marker alone
}

// A folder renamed away and replaced by a link before the end: the known
// names are removed in the folder that was made, never in the link's
// target.
TEST_F(Folders, SwappedFolderCannotRedirectTheRemoval)
{
    setuppaths("prog");
    maketempdir();
    const std::string path = temppath;
    const std::string moved = d / "tmproot/moved";
    const char *names[] = {"tmp_fl", "tmp_gm3", "ai_5.tmp", "3_1.vcr", "tmp_ingt"};
    for (const char *n : names) d.put(path.substr(d.path.size() + 1) + "/" + n, "ours");
    mkdir((d / "victim").c_str(), 0700);
    for (const char *n : names) d.put(std::string("victim/") + n, "theirs");
    ASSERT_EQ(rename(path.c_str(), moved.c_str()), 0);
    ASSERT_EQ(symlink((d / "victim").c_str(), path.c_str()), 0);

    deletetempfiles();
    for (const char *n : names) EXPECT_EQ(scratchdir::get(d / (std::string("victim/") + n)), "theirs") << n;
    EXPECT_EQ(countentries(moved.c_str()), 0);
    struct stat st;
    EXPECT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    unlink(path.c_str());
    rmdir(moved.c_str());
}

TEST_F(Folders, InstallRecords)
{
    mkdirs((d / "home/.install_locations").c_str());
    d.put("home/.install_locations/vrn6test", "/opt/games/vrn6\r\n");
    char buf[1000];
    EXPECT_EQ(findinstall("vrn6test", buf), 1);
    EXPECT_STREQ(buf, "/opt/games/vrn6");
    EXPECT_EQ(findinstall("vrn6none", buf), 0);
    EXPECT_STREQ(buf, "");
    // A name that would leave the record folder is refused.
    d.put("home/secret", "x");
    EXPECT_EQ(findinstall("../secret", buf), 0);
    unsetenv("HOME");
    EXPECT_EQ(findinstall("vrn6test", buf), 0);
}

}  // namespace
