// Pictures of drawn frames against their references in
// tests/fixtures/screens/: each channel within 8 on at least 99.5 % of the
// pixels. With VRN_REMAKE_SCREENS=1 the picture becomes the reference.
#pragma once

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/frame/frame.h"
#include "gui/frame/shot.h"

inline void matchesreference(const std::string &name, const std::string &shot)
{
    const std::string ref = std::string(VRN_FIXTURES) + "/screens/" + name + ".png";
    unsigned char *a = nullptr, *b = nullptr;
    unsigned aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_EQ(lodepng_decode32_file(&a, &aw, &ah, shot.c_str()), 0u) << "no picture was taken";
    if (const char *r = std::getenv("VRN_REMAKE_SCREENS"); r && *r == '1') {
        ASSERT_EQ(lodepng_encode32_file(ref.c_str(), a, aw, ah), 0u);
        std::free(a);
        return;
    }
    ASSERT_EQ(lodepng_decode32_file(&b, &bw, &bh, ref.c_str()), 0u) << "missing reference " << ref;
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    long bad = 0;
    for (size_t i = 0; i < static_cast<size_t>(aw) * ah; i++)
        for (int c = 0; c < 3; c++)
            if (std::abs(a[i * 4 + c] - b[i * 4 + c]) > 8) {
                bad++;
                break;
            }
    EXPECT_LE(bad, static_cast<long>(aw) * ah / 200) << name << ": " << bad << " pixels differ";
    std::free(a);
    std::free(b);
}

// The next frame of display mode `mode`, with the areas built so far, as a
// picture against its reference.
inline void modepicture(const std::string &name, int mode)
{
    const std::string shot = testing::TempDir() + name + ".png";
    std::remove(shot.c_str());
    shotnextframe(shot.c_str());
    modechange(0, mode);
    matchesreference(name, shot);
}
