// Records cut short: every record with a closing check is refused at any
// cut point, and while an order file is checked the refusal leaves the
// world as it was.

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "units/mounts.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/gfread.h"
#include "gamefiles/landio.h"
#include "gamefiles/nationio.h"
#include "gamefiles/smallrecs.h"
#include "world/provinces/plane.h"
#include "recfix.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace {

// One kind of record with its writer, its reader and a snapshot of the memory the reader fills.
// The main test runs the same steps over a table of these, so a new record kind needs only a new
// row.
struct recordkind {
    const char *name;
    std::function<void(FILE *)> put;
    std::function<void(FILE *)> get;
    std::function<std::string()> state;  // the world the record lands in
    const char *msg;                     // refusal of a record cut short
};

// Copies raw memory into a string, so that two snapshots can be compared byte for byte.
std::string bytesof(const void *p, size_t n)
{
    return std::string((const char *)p, n);
}

}  // namespace

TEST(CutRecords, EveryCutIsRefusedAndChangesNothing)
{
    nocrashbox = 1;
    clearworld(1);
    setfileversion(FILEVERSION);
    // The values set here differ from a cleared world, so a reader that stored half a record or
    // wiped the old one would show up in the snapshot.
    snprintf(land[3].name, sizeof land[3].name, "Cutmoor");
    land[3].owner = 7;
    kingdom[7].gold = 999;
    snprintf(dominion[7].titles, sizeof dominion[7].titles, "the Severed");
    merc[2].boss = 5;
    snprintf(plane[1].name, sizeof plane[1].name, "Below");
    // The province snapshot stops at the lhost field and adds the province's landmap entry; the
    // others take the whole record.
    const recordkind kinds[] = {
        {"province", [](FILE *f) { put_land(-1, 3, 0, f); }, [](FILE *f) { get_land(3, f, 0); },
         [] { return bytesof(&land[3], offsetof(landrec, lhost)) + bytesof(&landmap[3], sizeof landmap[3]); },
         "bad land magic 538"},
        {"kingdom", [](FILE *f) { put_kingdom(7, f); }, [](FILE *f) { get_kingdom(7, f); },
         [] { return bytesof(&kingdom[7], sizeof kingdom[7]); }, "bad kingdom magic"},
        {"design", [](FILE *f) { put_dominion(7, f); }, [](FILE *f) { get_dom(7, f); },
         [] { return bytesof(&dominion[7], sizeof dominion[7]); }, "get_dom: bad magic"},
        {"settings", [](FILE *f) { put_gameinfo(f); }, [](FILE *f) { get_gameinfo(f); },
         [] { return bytesof(&gameinfo, sizeof gameinfo); }, "bad magic 5377"},
        {"mercenaries", [](FILE *f) { put_merc(2, f); }, [](FILE *f) { get_merc(2, f); },
         [] { return bytesof(&merc[2], sizeof merc[2]); }, "get_merc: bad check"},
        {"plane", [](FILE *f) { put_plane(1, f); }, [](FILE *f) { get_plane(1, f); },
         [] { return bytesof(&plane[1], sizeof plane[1]); }, "bad 5530"},
    };
    for (const recordkind &k : kinds) {
        scratchstream s;
        k.put(s.f);
        std::string good = s.bytes();
        const std::string before = k.state();
        // Cuts inside the closing check, by one byte and by two, and in the middle of the record.
        for (size_t cut : {good.size() - 1, good.size() - 2, good.size() / 2}) {
            s.setbytes(good.substr(0, cut));
            // Under softread a refusal sets binreadfailed and leaves its text in gfrefusal, and
            // control returns here.
            softread([&] { k.get(s.f); });
            EXPECT_EQ(binreadfailed, 1) << k.name << " cut at " << cut;
            EXPECT_NE(gfrefusal[0], 0) << k.name << " cut at " << cut;
            EXPECT_TRUE(k.state() == before) << k.name << " cut at " << cut;
        }
        // The last cut ends the program when the file is a world or turn file.
        s.setbytes(good.substr(0, good.size() - 1));
        // The same read outside softread must exit with code 1 and the record's own message.
        EXPECT_EXIT(k.get(s.f), testing::ExitedWithCode(1), k.msg) << k.name;
    }
}

TEST(CutRecords, DroppingACommandersUnitTakesItsMountsAlong)
{
    clearworld(1);
    highestunit = 3;
    com[4].unr = 1;
    unit[1].hp = 10;
    unit[1].master = -2;
    unit[1].mount[0] = 2;
    // Ends the list of mounts, so unit 2 is the only one.
    unit[1].mount[1] = -1;
    unit[2].hp = 8;
    unit[2].master = 1;
    unit[3].hp = 5;
    // Goes from commander 4 to unit 1 and on to its mount, unit 2. Unit 3 is tied to neither and
    // keeps its 5 hit points.
    killcomunit(4);
    EXPECT_LE(unit[1].hp, 0);
    EXPECT_LE(unit[2].hp, 0);
    EXPECT_EQ(unit[3].hp, 5);
    // The link is cleared too, so the commander no longer points at a dead unit.
    EXPECT_EQ(com[4].unr, -1);
    killcomunit(50000);  // ignored
}
