// fullpathname: the absolute form of a path as text, the working folder in
// front of a relative one, "." and ".." resolved, bounded by the output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "runtime/paths.h"

namespace {

struct fullpathrow {
    const char *path;
    const char *expect;  // with "CWD" standing for the working folder
};

const fullpathrow fullpathrows[] = {
    {"/a/b", "/a/b"},
    {"/a//b/", "/a/b"},
    {"/a/./b/../c", "/a/c"},
    {"/..", "/"},
    {"/", "/"},
    {"maps/my map", "CWD/maps/my map"},
    {"./maps/../mods/it's \"quoted\"", "CWD/mods/it's \"quoted\""},
    {".", "CWD"},
};

TEST(fullpathname, makes_the_absolute_form)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    for (const fullpathrow &r : fullpathrows) {
        std::string want = r.expect;
        if (want.rfind("CWD", 0) == 0) want = std::string(cwd == std::string("/") ? "" : cwd) + want.substr(3);
        char out[5000];
        ASSERT_EQ(fullpathname(r.path, out, sizeof out), 1) << r.path;
        EXPECT_EQ(out, want) << r.path;
    }
}

TEST(fullpathname, refuses_what_does_not_fit_and_empty_input)
{
    char out[8] = "xxxxxxx";
    EXPECT_EQ(fullpathname("/abcdefg", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(fullpathname("/abcdef", out, sizeof out), 1);
    EXPECT_STREQ(out, "/abcdef");
    EXPECT_EQ(fullpathname("", out, sizeof out), 0);
    EXPECT_EQ(fullpathname(nullptr, out, sizeof out), 0);
    EXPECT_EQ(fullpathname("/a", out, 0), 0);
}

}  // namespace
