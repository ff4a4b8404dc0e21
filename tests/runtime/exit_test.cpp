/*
 * Checks how the program ends: its exit code, its text on standard error, its log and its clean-up
 * steps. Ends that leave the process run in a child under EXPECT_EXIT, so their effects are seen
 * through standard error or files, not through variables. With fatalexithook set the routine
 * returns instead, and one process can go through several ends. The dialog tests fork a child of
 * their own and put fake tools on its PATH that write down what they were given.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "host/aiproc.h"
#include "runtime/log.h"
#include "runtime/threads.h"
#include "runtime/exit.h"
#include "startup/startcheck.h"
#include "../runtime/literal.h"

namespace {

class Exit : public testing::Test {
protected:
    void SetUp() override { nocrashbox = 1; }
};

struct ending {
    const char *name;
    const char *msg;
    int code;
    // A regular expression searched for in the output, so "^$" demands silence while text without
    // anchors may match in part.
    const char *stderrtext;
};

TEST_F(Exit, CodeAndStandardErrorOfEachEnd)
{
    const ending cases[] = {
        {"orderly quit is silent", "", 0, "^$"},
        {"fatal error", "c2u: bad cnr", 1, "^Något gick fel!\nc2u: bad cnr\n$"},
        {"message with format signs", "save: 100% of %s", 1, "^Något gick fel!\nsave: 100% of %s\n$"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(fatalerror(c.msg), testing::ExitedWithCode(c.code), c.stderrtext);
    }
}

TEST_F(Exit, FatalReachesTheLogAtLevelOne)
{
    char tmpl[] = "/tmp/vrnexitXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string log = std::string(tmpl) + "/log.txt";
    // Runs in the child that EXPECT_EXIT makes, so the changed folder, logtofile and debuglevel
    // end with it and the test itself keeps its own; the log file is what remains to be read.
    auto dying = [&] {
        // Code 3 keeps a failed set-up apart from the codes 0 and 1 that the test expects.
        if (chdir(tmpl) != 0) std::_Exit(3);
        logtofile = 1;
        debuglevel = 1;
        fatalerror("mod: bad row");
    };
    EXPECT_EXIT(dying(), testing::ExitedWithCode(1), "mod: bad row");
    std::ifstream f(log);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "Något gick fel!\nmod: bad row\n");
    auto quitting = [&] {
        if (chdir(tmpl) != 0) std::_Exit(3);
        logtofile = 1;
        debuglevel = 3;
        fatalerror("");
    };
    EXPECT_EXIT(quitting(), testing::ExitedWithCode(0), "^$");
    std::ifstream again(log);
    std::stringstream s2;
    s2 << again.rdbuf();
    EXPECT_EQ(s2.str(), s.str());  // the orderly quit logs nothing
    std::filesystem::remove_all(tmpl);
}

TEST_F(Exit, ChecksLookAtTheLowSixteenBitsOnly)
{
    fatalif(0, "never");
    // 65536 is 0x10000, whose low 16 bits are 0, so it counts as false; 65537 leaves 1 and -1
    // leaves 0xffff, which both end the process. A flag above bit 15 is therefore not seen.
    fatalif(65536, "high bits only");
    bugcheck(0x10000, "never %d", 1);
    EXPECT_EXIT(fatalif(65537, "getdef: bad unr"), testing::ExitedWithCode(1), "\ngetdef: bad unr\n");
    EXPECT_EXIT(bugcheck(-1, "bad lnr %d", 2000), testing::ExitedWithCode(1), "\nbad lnr 2000\n");
    // The parentheses in the message would form a group in a regular expression, hence literal().
    EXPECT_EXIT(fatal("savefile: error '%s' (%d)", "x", 5), testing::ExitedWithCode(1),
                literal("\nsavefile: error 'x' (5)\n"));
}

TEST_F(Exit, FalseBugcheckDoesNotFormat)
{
    // Formatting this pointer as a text would crash the test.
    const char *poison = reinterpret_cast<const char *>(16);
    bugcheck(0, "never %s", poison);
    SUCCEED();
}

// Through the hook the routine returns, so what it wrote can be compared
// byte for byte, and the next end starts afresh.
int hookcalls;
int hookcode;
void recordexit(int code)
{
    hookcalls++;
    hookcode = code;
}

class ExitHook : public Exit {
protected:
    void SetUp() override
    {
        Exit::SetUp();
        hookcalls = 0;
        hookcode = -1;
        fatalexithook = recordexit;
        savedlevel = debuglevel;
        debuglevel = 0;
    }
    void TearDown() override
    {
        // With the hook left in place, a later fatal end would return to its caller and the
        // EXPECT_EXIT tests would see no exit.
        fatalexithook = nullptr;
        debuglevel = savedlevel;
    }
    int savedlevel = 0;
};

TEST_F(ExitHook, LongMessageArrivesCutTo4999)
{
    std::string big(6000, 'y');
    testing::internal::CaptureStderr();
    fatal("%s", big.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Något gick fel!\n" + std::string(4999, 'y') + "\n");
    EXPECT_EQ(hookcalls, 1);
    EXPECT_EQ(hookcode, 1);
}

TEST_F(ExitHook, EveryEndReachesTheHookWithItsCode)
{
    // More ends than the routine would take nested: each starts afresh.
    for (int i = 0; i < 8; i++) {
        testing::internal::CaptureStderr();
        fatalerror(i % 2 ? "x" : "");
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(hookcode, i % 2);
    }
    EXPECT_EQ(hookcalls, 8);
}

TEST_F(ExitHook, RecordedComputerPlayerChildrenAreEnded)
{
    int pid = fork();
    if (pid == 0) {
        for (;;) pause();
    }
    // A failed fork gives -1, and a signal sent to process -1 goes to all processes the user may
    // signal, so that value must not get into aiproc.
    ASSERT_GT(pid, 0);
    aiprocmode = 1;
    aiproc[7] = pid;
    testing::internal::CaptureStderr();
    fatalerror("host: bad order");
    testing::internal::GetCapturedStderr();
    aiprocmode = 0;
    EXPECT_EQ(aiproc[7], 0);
    // Already reaped by the exit routine.
    EXPECT_EQ(kill(pid, 0), -1);
}

// A forked child that works for the process that made it (a computer
// player's turn) ends without its maker's steps: a fatal end there leaves
// the maker's children, held game files, lock and temporary folder alone,
// and still says why it ended.
std::string markerpath;
// Leaves its trace in a file because it runs in the child of EXPECT_EXIT, where a counter would be
// lost; the path is global because the step takes no arguments.
void markstep() { std::ofstream(markerpath, std::ios::app) << "ran\n"; }

TEST_F(Exit, AForkedChildsFatalEndRunsNoStepOfItsMaker)
{
    char tmpl[] = "/tmp/vrnexitXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    markerpath = std::string(tmpl) + "/steps";
    const struct {
        const char *what;
        bool forked;
        bool stepsran;
    } cases[] = {{"the maker's own end", false, true}, {"a forked child's end", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the mark from the first case would count as a step run in the second.
        std::filesystem::remove(markerpath);
        auto dying = [&] {
            for (teardown t : {teardown::aichildren, teardown::hostack, teardown::gamefiles, teardown::hostlock,
                               teardown::tempfiles, teardown::workshop})
                setteardown(t, markstep);
            if (c.forked) forkedchild();
            fatalerror("ai_turn: bad unit");
        };
        EXPECT_EXIT(dying(), testing::ExitedWithCode(1), "^Något gick fel!\nai_turn: bad unit\n$");
        EXPECT_EQ(std::filesystem::exists(markerpath), c.stepsran);
    }
    std::filesystem::remove_all(tmpl);
}

TEST_F(Exit, EndFromAnotherThreadKeepsMessageAndCode)
{
    auto dying = [] {
        markmainthread();
        std::thread t([] { fatalerror("tcp: bad packet from server"); });
        // If the thread merely finished, join would return and the lambda with it, which
        // EXPECT_EXIT counts as a failure.
        t.join();
    };
    EXPECT_EXIT(dying(), testing::ExitedWithCode(1), "^Något gick fel!\ntcp: bad packet from server\n$");
}

TEST_F(Exit, DamagedGeneratorTableRefusesToStart)
{
    checkrandtab("main");  // the built-in table is sound
    std::array<uint32_t, 500> zeroed{};
    EXPECT_EXIT(checkrandtab("main", zeroed.data()), testing::ExitedWithCode(1),
                "^Något gick fel!\nmain: corrupt randtab\n$");
    EXPECT_EXIT(checkrandtab("main3", zeroed.data()), testing::ExitedWithCode(1), "\nmain3: corrupt randtab\n$");
}

// The error dialog runs its tool with the message as one argument, never
// through a shell: fake tools on PATH record what they were given.
class Dialog : public Exit {
protected:
    void SetUp() override
    {
        Exit::SetUp();
        char tmpl[] = "/tmp/vrnboxXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void tool(const char *name, const char *body)
    {
        std::string p = dir + "/" + name;
        // The script sets PATH again because showbox leaves only the fake folder on it, and cat or
        // touch would not be found. The unnamed stream closes at the end of the statement, before
        // the tool is run.
        std::ofstream(p) << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << body << "\n";
        chmod(p.c_str(), 0755);
    }
    std::string read(const char *name)
    {
        std::ifstream f(dir + "/" + name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Runs errorbox in a child with the given display and PATH, so the
    // test's own environment stays as it is.
    void showbox(const char *display, const char *msg)
    {
        int pid = fork();
        if (pid == 0) {
            unsetenv("WAYLAND_DISPLAY");
            if (display)
                setenv("DISPLAY", display, 1);
            else
                unsetenv("DISPLAY");
            setenv("PATH", dir.c_str(), 1);  // only the fake tools
            setenv("OUT", dir.c_str(), 1);
            errorbox(msg);
            // Leaves without the exit handlers and buffered output that the child copied from the
            // test process.
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        int st = 0;
        waitpid(pid, &st, 0);
    }
    std::string dir;
};

// Holds both forms of command substitution, quotes, a semicolon and an option-like word; a shell
// reading it would create the file pwned.
const char *nasty = "load: bad file $(touch pwned) `touch pwned2`; \"quoted\" -x";

TEST_F(Dialog, MessageIsOneArgumentOfTheFirstTool)
{
    tool("zenity", "for a in \"$@\"; do printf '%s|' \"$a\"; done > \"$OUT/args\"");
    showbox(":99", nasty);
    EXPECT_EQ(read("args"), std::string("--error|--no-markup|--title=Något gick fel!|--text=Nagot gick fel: ") + nasty + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
}

TEST_F(Dialog, FallbackToolReadsTheMessageFromItsInput)
{
    // No zenity is in the folder, and PATH holds nothing else, so xmessage is the tool that gets
    // run.
    tool("xmessage", "cat > \"$OUT/text\"; printf '%s|' \"$@\" > \"$OUT/args\"");
    showbox(":99", nasty);
    EXPECT_EQ(read("text"), std::string("Nagot gick fel: ") + nasty);
    EXPECT_EQ(read("args"), "-center|-buttons|OK|-file|-|");
}

TEST_F(Dialog, NothingWithoutADisplay)
{
    // The tool is there to be found, so the missing display is what keeps it from running.
    tool("zenity", "touch \"$OUT/ran\"");
    showbox(nullptr, "no display");
    EXPECT_FALSE(std::filesystem::exists(dir + "/ran"));
}

}  // namespace
