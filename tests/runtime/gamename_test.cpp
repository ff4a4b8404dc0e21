/*
 * Checks which names badgamename refuses as a game's folder name, with blanks and points permitted
 * or not by its two flags, and how sanitizename rewrites a name in place.
 */
#include <gtest/gtest.h>

#include "runtime/gamename.h"

namespace {

TEST(Gamename, RefusesWhatCannotBeAFolder)
{
    // The flags matter only for their own character: "my game" passes once spaces is 1, "map.v2"
    // once dots is 1, while "a/b" is refused with both set.
    const struct {
        const char *name;
        int spaces, dots, bad;
    } rows[] = {
        {"Ravenmoor_2", 0, 0, 0},
        {"", 0, 0, 1},
        {"_", 0, 0, 1},
        {"__", 0, 0, 1},
        {"___", 0, 0, 0},
        {"newlords", 0, 0, 1},
        {"srvgame_7", 0, 0, 1},
        {"my game", 0, 0, 1},
        {"my game", 1, 0, 0},
        {"map.v2", 0, 0, 1},
        {"map.v2", 0, 1, 0},
        {"a.b.c", 0, 1, 1},
        {"..", 0, 1, 1},
        {"../x", 1, 1, 1},
        {"a/b", 1, 1, 1},
        {"a\\b", 1, 1, 1},
        {"caf\xc3\xa9", 1, 1, 1},
    };
    for (const auto &r : rows) EXPECT_EQ(badgamename(r.name, r.spaces, r.dots), r.bad) << '"' << r.name << '"';
    EXPECT_EQ(badgamename(nullptr, 1, 1), 1);
}

TEST(Gamename, SanitizedNamesTurnBlanksAndPointsIntoUnderscores)
{
    char a[] = "a b.c_d 9";
    sanitizename(a);
    EXPECT_STREQ(a, "a_b_c_d_9");
    char empty[] = "";
    sanitizename(empty);
    EXPECT_STREQ(empty, "");
    sanitizename(nullptr);
}

}  // namespace
