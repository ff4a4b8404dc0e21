// The game's own mercenary bands: every era offers bands of every level,
// each led by a commander and made of soldiers of the game's own data.
#include <gtest/gtest.h>

#include <vector>

#include "world/tables/merctempl.h"
#include "world/nations/nation.h"
#include "mods/core/builtindata.h"
#include "tests/data/builtin.h"
#include "world/tables/monster.h"

namespace {

TEST(GameMercs, EveryEraOffersBandsOfEveryLevel)
{
    loadgamedata();
    EXPECT_GE(countmerctempls(), 15);
    for (int era = 1; era <= 3; era++)
        for (int level = 0; level <= 2; level++) {
            int n = 0;
            for (int t = 0; t < MERCTEMPLS && merctempl[t].level != merclevel_end; t++)
                n += (merctempl[t].eramask >> (era - 1) & 1) && merctempl[t].level == level;
            EXPECT_GE(n, 1) << "era " << era << " level " << level;
        }
    for (int t = 0; t < MERCTEMPLS && merctempl[t].level != merclevel_end; t++) {
        EXPECT_GT(merctempl[t].com, 0) << t;
        EXPECT_GT(merctempl[t].unit, 0) << t;
        EXPECT_GE(merctempl[t].nrunits, merctempl[t].minmen) << t;
        EXPECT_GE(merctempl[t].minpay, 50) << t;
    }
}

}  // namespace

namespace {

// Reading the game's data again, as every new game and every mod cycle
// does, holds its bands once: they are never added behind the last read's.
TEST(GameMercs, ReadingTheDataAgainKeepsOneCopyOfTheBands)
{
    loadbuiltindata();
    const int once = countmerctempls();
    ASSERT_GT(once, 0);
    for (int i = 0; i < 30; i++) loadbuiltindata();
    EXPECT_EQ(countmerctempls(), once);
}

}  // namespace

namespace {

// A nation's recruits are the entries up to the list's first -1.
std::vector<int32_t> recruits(int n)
{
    std::vector<int32_t> r;
    for (int i = 0; i < NATRECS && nation[n].rec[i] != -1; i++) r.push_back(nation[n].rec[i]);
    return r;
}

TEST(GameData, ReadingTheDataAgainKeepsEveryNationsRecruits)
{
    // Each nation's text clears its recruits and adds them again; on a
    // second read the cleared list still holds the first read's entries
    // behind its end, and those must not take the new ones in.
    loadbuiltindata();
    std::vector<std::vector<int32_t>> first;
    for (int n = 0; n < MAXNATIONS; n++) first.push_back(recruits(n));
    ASSERT_GT(first[5].size(), 5u);
    loadbuiltindata();
    for (int n = 0; n < MAXNATIONS; n++) EXPECT_EQ(recruits(n), first[n]) << n << " " << nation[n].name;
}

}  // namespace
