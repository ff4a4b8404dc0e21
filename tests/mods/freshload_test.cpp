// The first read of the game's data at the program's start leaves the event
// and monster rows the data never reaches as the program image left them.
// Each case runs in a fresh process (the only place where that read is
// allowed) and holds the result against the ordinary read of the same text
// over the same tables emptied again: every byte must agree, the free rows
// kept below the last data row included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "events/event.h"
#include "mods/core/builtindata.h"
#include "mods/core/modexec.h"
#include "mods/core/modtext.h"
#include "mods/core/tableops.h"
#include "newgame/namefind.h"
#include "runtime/checksum.h"
#include "startup/exit.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"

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

int shippeddata()
{
    nocrashbox = 1;
    loadbuiltindataatstart();
    const freshsums fresh = takesums();
    emptyasatload();
    loadbuiltindata();
    return compare(fresh, takesums());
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

int run(int which) { return which == 0 ? shippeddata() : gapfixture(); }

TEST(FreshStart, ShippedDataGivesTheBytesOfAFullRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(run(0)), ::testing::ExitedWithCode(0), "");
}

TEST(FreshStart, RowsInTheGapsHoldWhatAFreeRowHolds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(run(1)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
