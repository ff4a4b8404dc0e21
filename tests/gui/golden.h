// Golden records of the gui under tests/fixtures/gui/: a record equal to its
// file passes; with VRN_REGOLD set the record becomes the file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string dialoggolden(const std::string &name)
{
    return std::string(VRN_SOURCE_DIR) + "/tests/fixtures/gui/" + name;
}

inline void expectrecord(const std::string &name, const std::string &got)
{
    const std::string p = dialoggolden(name);
    if (std::getenv("VRN_REGOLD")) {
        std::ofstream(p, std::ios::binary) << got;
        return;
    }
    std::ifstream f(p, std::ios::binary);
    ASSERT_TRUE(f.good()) << "no golden record " << p;
    std::stringstream want;
    want << f.rdbuf();
    EXPECT_EQ(got, want.str()) << "the record differs from " << p << "; if the change is meant, run\n"
                               << "    scripts/remake-gui-records\nand commit the new record with the change.";
}
