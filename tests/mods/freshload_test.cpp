// The first read of the game's data at the program's start leaves the event
// and monster rows the data never reaches as the program image left them.
// Each case runs in a new process (the only place where that read is
// allowed) and holds the result against the ordinary read of the same text:
// every byte must agree, the free rows kept below the last data row
// included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "world/tables/event.h"
#include "mods/core/builtindata.h"
#include "mods/core/modexec.h"
#include "mods/core/modtext.h"
#include "mods/core/tableops.h"
#include "world/tables/namefind.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "tests/mods/tablesums.h"
#include "tests/runtime/scratchdir.h"
#include "tests/runtime/selfrun.h"


namespace {

struct freshsums {
    uint32_t event, monster;
    int monend, last, evtfresh, monfresh;
};

freshsums takesums()
{
    return {checksum(event, sizeof event), checksum(monster, sizeof monster), monendrow(), lastmonster,
            evtfreshfrom, monfreshfrom};
}

int compare(const freshsums &a, const freshsums &b)
{
    int bad = 0;
    auto diff = [&bad](const char *what, long x, long y) {
        if (x == y) return;
        std::fprintf(stderr, "%s: fresh read %lx, full read %lx\n", what, x, y);
        bad = 1;
    };
    diff("event table", a.event, b.event);
    diff("monster table", a.monster, b.monster);
    diff("monster end row", a.monend, b.monend);
    diff("last monster", a.last, b.last);
    // Both reads end with every free row made.
    diff("waiting event rows", a.evtfresh, -1);
    diff("waiting monster rows", a.monfresh, -1);
    return bad;
}

// Back to the tables the program image holds, new sprites numbered from
// the first again.
void emptyasatload()
{
    resetevents();
    resetmonsters();
    lastmonspr = 0;
}

// Rows far apart, rows reached only by a selection, a copy from a free row,
// a lookup by name and rows taken by the free-row search: the free rows in
// the gaps below the last data row must hold what a free row holds.
const char *const gaps =
    "#newmonster 7\n#name \"Gap Seven\"\n#hp 4\n#end\n"
    "#newmonster 30\n#name \"Gap Thirty\"\n#copystats 60\n#name \"Gap Thirty\"\n#end\n"
    "#selectmonster 50\n#name \"Picked Fifty\"\n#end\n"
    "#selectmonster \"Gap Seven\"\n#att 3\n#end\n"
    "#newmonster\n#name \"Searched\"\n#copyspr 90\n#end\n"
    "#newevent 5\n#msg \"Five\"\n#rarity 1\n#end\n"
    "#newevent 40\n#msg \"Forty\"\n#rarity 2\n#end\n"
    "#newevent\n#msg \"Searched\"\n#rarity 1\n#end\n";

int gapfixture()
{
    nocrashbox = 1;
    modfreshstart = 1;
    loadbuiltintext(gaps, "gaps");
    modfreshstart = 0;
    const freshsums fresh = takesums();
    if (findmonster("Searched") != firstnewmonster || event[3500].rarity != 1 || monster[50].hp != 10) {
        std::fprintf(stderr, "the fixture did not land where it should\n");
        return 1;
    }
    emptyasatload();
    loadbuiltintext(gaps, "gaps");
    return compare(fresh, takesums());
}

TEST(FreshStart, RowsInTheGapsHoldWhatAFreeRowHolds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(gapfixture()), ::testing::ExitedWithCode(0), "");
}

// The sums of every table the data fills, read one way in a new run of this
// test program; empty when the run failed.
std::string sumsofarun(const scratchdir &tmp, const char *how)
{
    const std::string out = tmp / how;
    const int rc = runselftest("FreshStart.DISABLED_WriteSums",
                               {std::string("VRN_FRESH_HOW=") + how, "VRN_FRESH_OUT=" + out});
    return rc == 0 ? scratchdir::get(out) : "";
}

// Run only by sumsofarun, in a process of its own.
TEST(FreshStart, DISABLED_WriteSums)
{
    const char *how = std::getenv("VRN_FRESH_HOW"), *out = std::getenv("VRN_FRESH_OUT");
    ASSERT_TRUE(how && out);
    nocrashbox = 1;
    if (std::string(how) == "fresh")
        loadbuiltindataatstart();
    else
        loadbuiltindata();
    const std::string sums = tablesums();
    FILE *f = std::fopen(out, "wb");
    ASSERT_TRUE(f);
    std::fwrite(sums.data(), 1, sums.size(), f);
    std::fclose(f);
}

// Every table, not only the two read differently: the sums of the first read
// at a program's start and of the ordinary read, each in a new process.
TEST(FreshStart, EveryTableMatchesTheOrdinaryReadOfANewProcess)
{
    scratchdir tmp;
    const std::string fresh = sumsofarun(tmp, "fresh"), full = sumsofarun(tmp, "full");
    ASSERT_NE(fresh.find("event="), std::string::npos) << fresh;
    EXPECT_EQ(fresh, full);
}

}  // namespace
