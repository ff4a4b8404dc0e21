// Child processes started with an argument vector: the words arrive as they
// were given, nothing reaches a shell, the folder, output and environment
// are the child's, a program without a '/' is found on the search path,
// failures to start are told, and a detached child leaves no zombie.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/fileops.h"
#include "runtime/platform.h"
#include "runtime/spawn.h"
#include "scratchdir.h"
#include "tests/runtime/ourchildren.h"

namespace {

// Waits for a child of ours: its exit code, or -1 after 10 s (ended then).
int waitcode(int pid)
{
    int code = -1;
    for (int i = 0; i < 1000; i++) {
        if (spawnended(pid, &code) != 0) return code;
        mysleep(10);
    }
    spawnkill(pid);
    return -1;
}

// Waits up to 10 s for a file with content.
std::string waitfor(const std::string &path)
{
    for (int i = 0; i < 1000; i++) {
        const std::string s = scratchdir::get(path);
        if (!s.empty() && s.back() == '\n' && s.find("end\n") != std::string::npos) return s;
        mysleep(10);
    }
    return scratchdir::get(path);
}

// A stand-in program that writes each word it was given on a line of its
// own, then "end".
void standin(const scratchdir &d, const std::string &name, const std::string &record)
{
    const std::string p = d.put(name, "#!/bin/sh\nfor w in \"$0\" \"$@\"; do printf '%s\\n' \"$w\"; done > '" +
                                          record + "'\necho end >> '" + record + "'\n");
    chmod(p.c_str(), 0755);
}

struct PathSwap {
    std::string kept;
    bool had;
    explicit PathSwap(const std::string &path)
    {
        const char *p = std::getenv("PATH");
        had = p != nullptr;
        kept = p ? p : "";
        setenv("PATH", path.c_str(), 1);
    }
    ~PathSwap()
    {
        if (had)
            setenv("PATH", kept.c_str(), 1);
        else
            unsetenv("PATH");
    }
};

const std::string nasty = "x; touch pwned $(touch pwned2) `touch pwned3` &";

TEST(Spawn, WordsArriveVerbatimWithoutAShell)
{
    scratchdir d;
    spawnopts o;
    o.folder = d.path.c_str();
    const std::string log = d / "log.txt";
    o.output = log.c_str();
    const int pid = spawnprocess("/bin/echo", {nasty, "*", "\"q\""}, o);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitcode(pid), 0);
    EXPECT_EQ(scratchdir::get(log), nasty + " * \"q\"\n");
    for (const char *f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fileexists((d / f).c_str())) << f;
}

TEST(Spawn, TheChildGetsItsFolderAndEnvironment)
{
    scratchdir d;
    setenv("VRN6_SPAWNTEST", "ours", 1);
    spawnopts o;
    o.folder = d.path.c_str();
    const std::string env = d / "env.txt", pwd = d / "pwd.txt";
    o.output = env.c_str();
    o.env = {"VRN6_SPAWNTEST=theirs", "VRN6_EXTRA=1"};
    EXPECT_EQ(waitcode(spawnprocess("/usr/bin/env", {}, o)), 0);
    const std::string e = scratchdir::get(env);
    EXPECT_NE(e.find("VRN6_SPAWNTEST=theirs\n"), std::string::npos);
    EXPECT_EQ(e.find("VRN6_SPAWNTEST=ours"), std::string::npos) << "the inherited value is replaced";
    EXPECT_NE(e.find("VRN6_EXTRA=1\n"), std::string::npos);
    unsetenv("VRN6_SPAWNTEST");
    o.output = pwd.c_str();
    o.env.clear();
    EXPECT_EQ(waitcode(spawnprocess("/bin/pwd", {}, o)), 0);
    char real[4096];
    ASSERT_NE(realpath(d.path.c_str(), real), nullptr);
    EXPECT_EQ(scratchdir::get(pwd), std::string(real) + "\n");
}

// Programs that cannot be started are told at once, as -1, for both kinds
// of start; a program that runs and fails gives its own code.
TEST(Spawn, FailuresToStartAreTold)
{
    scratchdir d;
    const std::string plain = d.put("plain", "not a program\n");
    chmod(plain.c_str(), 0644);
    PathSwap path(d.path);
    spawnopts o;
    struct row {
        const char *what;
        std::string program;
        const char *folder;
    };
    const row rows[] = {
        {"missing program", d / "nothere", nullptr},
        {"not executable", plain, nullptr},
        {"not on the search path", "nothere", nullptr},
        {"empty name", "", nullptr},
        {"missing folder", "/bin/true", "/nonexistent/folder/x"},
    };
    for (const row &r : rows) {
        o.folder = r.folder;
        EXPECT_EQ(spawnprocess(r.program.c_str(), {}, o), -1) << r.what;
        EXPECT_EQ(spawndetached(r.program.c_str(), {}, o), -1) << r.what;
    }
    EXPECT_TRUE(ourchildren().empty()) << "the failed starts were reaped";
    o.folder = nullptr;
    EXPECT_EQ(waitcode(spawnprocess("/bin/false", {}, o)), 1);
}

TEST(Spawn, ARunningChildIsEndedAndReaped)
{
    spawnopts o;
    o.owngroup = 1;
    const int pid = spawnprocess("/bin/sleep", {"600"}, o);
    ASSERT_GT(pid, 0);
    int code = 0;
    EXPECT_EQ(spawnended(pid, &code), 0);
    spawnkill(pid);
    EXPECT_EQ(spawnended(pid, &code), -1) << "already reaped";
    EXPECT_TRUE(ourchildren().empty());
}

// A detached child found on the search path runs with its words and ends on
// its own; nothing of ours is left behind, not even while it still runs.
TEST(Spawn, ADetachedChildFromTheSearchPathLeavesNoZombie)
{
    scratchdir d;
    const std::string record = d / "words.txt";
    standin(d, "vrn6standin", record);
    PathSwap path("/nonexistent:" + d.path + ":/usr/bin:/bin");
    spawnopts o;
    ASSERT_EQ(spawndetached("vrn6standin", {"--makemap", "a b", nasty}, o), 1);
    EXPECT_TRUE(ourchildren().empty()) << "the go-between is reaped at once and the child is not ours";
    // A script sees the path it was found at as its own name.
    EXPECT_EQ(waitfor(record), d / "vrn6standin\n--makemap\na b\n" + nasty + "\nend\n");
    for (const char *f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fileexists((d / f).c_str())) << f;
}

TEST(Spawn, ADetachedChildOutlivesItsStart)
{
    scratchdir d;
    const std::string marker = d / "late.txt";
    spawnopts o;
    ASSERT_EQ(spawndetached("/bin/sh", {"-c", "sleep 0.3; echo end > \"$0\"", marker}, o), 1);
    EXPECT_FALSE(fileexists(marker.c_str())) << "the start did not wait for the child";
    EXPECT_EQ(waitfor(marker), "end\n");
    EXPECT_TRUE(ourchildren().empty());
}

}  // namespace
