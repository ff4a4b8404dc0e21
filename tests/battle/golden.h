// Golden files of the battle tests: a text dump compared with the file of
// the same name under tests/fixtures/battle/. Running the tests with
// VRN_REGOLD=1 writes the files anew instead (to be read and committed).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace golden {

inline std::string path(const char *name)
{
    return std::string(VRN_SOURCE_DIR) + "/tests/fixtures/battle/" + name;
}

inline void check(const char *name, const std::string &got)
{
    const std::string p = path(name);
    if (std::getenv("VRN_REGOLD")) {
        FILE *f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr) << p;
        std::fwrite(got.data(), 1, got.size(), f);
        std::fclose(f);
        return;
    }
    FILE *f = std::fopen(p.c_str(), "rb");
    ASSERT_NE(f, nullptr) << "missing golden file " << p;
    std::string want;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) want.append(buf, n);
    std::fclose(f);
    EXPECT_EQ(got, want) << "golden file " << p;
}

}  // namespace golden
