// A test's game hosted twice from the same files.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/host/scenario.h"

namespace scen {

// Hosts the game twice from the files it holds now: the second run must end
// as the first and write the same bytes. Answers the first run.
inline result hosttwicesame(const sandbox &box, std::vector<std::string> extra = {},
                            const std::map<std::string, std::string> &env = {})
{
    const auto start = gamefiles(box);
    result r = hostgame(box, extra, 1, GAME, env);
    const auto first = gamefiles(box);
    restorefiles(box, start);
    const result again = hostgame(box, extra, 1, GAME, env);
    EXPECT_EQ(r.code, again.code) << again.err;
    const auto second = gamefiles(box);
    EXPECT_EQ(first.size(), second.size());
    for (const auto &[name, bytes] : first)
        EXPECT_TRUE(second.count(name) && second.at(name) == bytes) << name;
    return r;
}

}  // namespace scen
