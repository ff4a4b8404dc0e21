// Opening documents and folders: the desktop's opener gets the path as its
// one argument, whatever the path holds, and a missing opener is said.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gui/dialogs/opendoc.h"
#include "tests/runtime/scratchdir.h"

namespace {

// A stand-in opener first on PATH writes its argument count and arguments,
// one a line, into a file that appears whole.
struct openerfixture : testing::Test {
    scratchdir d;
    std::string savedpath = std::getenv("PATH") ? std::getenv("PATH") : "";
    void SetUp() override
    {
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + d.path + "/args.tmp\"\nmv \"" +
                                   d.path + "/args.tmp\" \"" + d.path + "/args\"\n";
        d.put("xdg-open", script);
        chmod((d / "xdg-open").c_str(), 0755);
        setenv("PATH", (d.path + ":" + savedpath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedpath.c_str(), 1); }
    // The stand-in runs detached: wait for its record.
    std::string args()
    {
        for (int i = 0; i < 500 && access((d / "args").c_str(), F_OK) != 0; i++) usleep(10000);
        return scratchdir::get(d / "args");
    }
};

}  // namespace

TEST_F(openerfixture, ThePathIsOneArgumentWhateverItHolds)
{
    const std::string path = d.path + "/my maps/it's \"odd\"; rm -rf x $(touch " + d.path + "/pwned) `id`.map";
    EXPECT_EQ(opendoc(path.c_str()), 1);
    EXPECT_EQ(args(), "1\n" + path + "\n");
    EXPECT_NE(access((d / "pwned").c_str(), F_OK), 0);
}

TEST_F(openerfixture, AFolderOpensTheSameWay)
{
    const std::string path = d.path + "/user data";
    EXPECT_EQ(openfolder(path.c_str()), 1);
    EXPECT_EQ(args(), "1\n" + path + "\n");
}

TEST_F(openerfixture, APathThatLooksLikeAnOptionStaysAPath)
{
    EXPECT_EQ(opendoc("--help"), 1);
    EXPECT_EQ(args(), "1\n./--help\n");
}

TEST_F(openerfixture, AMissingOpenerIsLoggedAndAnswersMinusOne)
{
    setenv("PATH", d.path.c_str(), 1);
    unlink((d / "xdg-open").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(opendoc("/tmp/a.txt"), -1);
    EXPECT_EQ(openfolder("/tmp"), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not start xdg-open to open the document '/tmp/a.txt'"), std::string::npos) << err;
    EXPECT_NE(err.find("Could not start xdg-open to open the folder '/tmp'"), std::string::npos) << err;
}
