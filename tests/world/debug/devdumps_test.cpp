// The developer's small readers: flag names, a site's terrain words and
// the two commander changes of test battles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/debug/devdumps.h"
#include "world/units/unit.h"

namespace devdumpstest {

// Set bits give their names from the lowest up, joined by '+': 5 is bits 0 and 2, hence two names.
// An empty word still gives a name.
TEST(DevDumps, FlagNames)
{
    struct row {
        uint32_t flags;
        const char *text;
    };
    const row rows[] = {{0, "res_nil"},
                        {5, "res_heal+res_animal"},
                        {1u << 31, "res_female"},
                        {(1u << 12) | (1u << 27), "res_fly+res_sneak"}};
    for (const row &r : rows) EXPECT_STREQ(resflagnames(r.flags), r.text) << r.flags;
    EXPECT_EQ(std::string(resflagnames(0xffffffffu)).size(), 350u) << "every name, the last '+' cut";
}

// Copies the words into strings so they compare by text and not by pointer. The returned count
// says how many entries were filled.
std::vector<std::string> words(int32_t loc)
{
    const char *w[20];
    const int n = siteterrainwords(loc, w, 20);
    return std::vector<std::string>(w, w + n);
}

TEST(DevDumps, SiteTerrainWords)
{
    // Bits 0 to 4, 6 and 7. Together they collapse into the single word "anyland", while bits 5
    // and 8 are named apart.
    const int32_t land = 0x1f | (1 << 6) | (1 << 7);
    using v = std::vector<std::string>;
    EXPECT_EQ(words(land | (1 << 5) | (1 << 8)), (v{"anyland", "sea", "deep"}));
    EXPECT_EQ(words(0x3ff | (1 << 16) | (1 << 17) | (1 << 14)), (v{"any", "unique"}));
    // Words do not follow bit order: "nocave" comes before "unique" although bit 15 lies above bit
    // 14.
    EXPECT_EQ(words((1 << 1) | (1 << 15) | (1 << 14)), (v{"forest", "nocave", "unique"}));
    EXPECT_EQ(words(0), v{});
}

TEST(DevDumps, RaisePathAndMarkItems)
{
    // The commander row is global, so it is put back at the end for other tests.
    const comrec kept = com[7];
    com[7] = comrec{};
    com[7].unr = 3;
    raisepath(7);
    for (int p = 0; p < NPATHS; p++) EXPECT_EQ(com[7].path[p], 0) << "a commander without magic stays";
    com[7].path[2] = 1;
    com[7].path[5] = 3;
    raisepath(7);
    EXPECT_EQ(com[7].path[2], 2);
    EXPECT_EQ(com[7].path[5], 3);

    com[7].itemslot[0] = 12;
    com[7].itemslot[4] = 30;
    // A flag already set must survive the marking: 1 joined with 6 gives 7.
    com[7].itemflag[4] = 1;
    markitems(7, 6);
    EXPECT_EQ(com[7].itemflag[0], 6);
    EXPECT_EQ(com[7].itemflag[1], 0) << "an empty slot keeps its flags";
    EXPECT_EQ(com[7].itemflag[4], 7);
    markitems(-1, 6);
    com[7].unr = -1;
    markitems(7, 8);
    EXPECT_EQ(com[7].itemflag[0], 6) << "no unit, nothing marked";
    com[7] = kept;
}

}  // namespace devdumpstest
