// The first reset of a run lays the big tables out instead of writing them.
// What it leaves must be, byte for byte, what writing every row from the
// program image's zeros gives, and later resets must still reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "world/provinces/plane.h"
#include "runtime/checksum.h"
#include "world/messages/msgstore.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

struct sums {
    uint32_t unit, com, land, landmap, msg, pmsg;
    bool operator==(const sums &) const = default;
};

sums takesums()
{
    return {checksum(unit.data(), sizeof unit), checksum(com.data(), sizeof com),
            checksum(land.data(), sizeof land),  checksum(landmap.data(), sizeof landmap),
            checksum(msg.data(), sizeof msg),    checksum(pmsg, sizeof pmsg)};
}

int firstreset()
{
    if (worldprepruns() != 0) return 1;  // not the run's first reset
    clearworld(1);
    if (worldprepruns() != 1) return 2;
    const sums laid = takesums();

    // The same tables written row by row from zeros (the commanders' and
    // messages' resets leave some bytes as they find them), or from
    // garbage where a reset writes whole rows.
    std::memset(unit.data(), 0x5a, sizeof unit);
    for (int u = 0; u < MAXUNITS; u++) clearunit(u);
    std::memset(com.data(), 0, sizeof com);
    for (int c = 0; c < MAXCOMS; c++) clearcom(c);
    std::memset(land.data(), 0x5a, sizeof land);
    std::memset(landmap.data(), 0, sizeof landmap);
    for (int l = 0; l < MAXLAND; l++) clearland(l);
    std::memset(msg.data(), 0, sizeof msg);
    std::memset(pmsg, 0, sizeof pmsg);
    highmsg = 7;
    remmsg(1, 1);
    clearpmsgs();
    if (!(takesums() == laid) || highmsg != -1) return 3;

    // A later reset over a played game gives the same tables again.
    unit[123456].hp = 9;
    unit[599999].owner = 4;
    land[1000].owner = 3;
    msg[20].msgtype = 1;
    msg[20].ref[0] = 77;
    msg[20].player = 6;
    std::strcpy(msg[20].text, "The harvest failed.");
    msg[9999].msgtype = 30;
    msg[9999].val16 = 2;
    highmsg = 20;
    std::strcpy(pmsg[3][4].text, "x");
    pmsg[3][4].to = 2;
    pmsg[499][31].giftval = 40;
    clearworld(1);
    if (!(takesums() == laid) || highmsg != -1) return 4;
    // And a third, over a game that wrote its messages again.
    msg[5].msgtype = 2;
    msg[5].val[3] = 12;
    highmsg = 5;
    clearworld(1);
    if (!(takesums() == laid) || highmsg != -1) return 5;
    return 0;
}

TEST(FirstReset, LaysTablesOutAsWritingThemWould)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(std::exit(firstreset()), testing::ExitedWithCode(0), "");
}

}  // namespace
