// Battle positions: a commander keeps within 12 squares of the middle, a
// squad further in the larger it is; and the order check's repair of a
// battle set-up that came from an order file.
#include <gtest/gtest.h>

#include "orders/batorders.h"
#include "orders/batpos.h"
#include "orders/ordercheck.h"
#include "tests/orders/batfix.h"

using namespace batfix;

namespace {

// Drives enfpos on records written straight into com, then reads the same records back to see
// where the position was cut. Slot -1 stands for the commander's own position and slots from 0 up
// for a squad, whose limit depends on how many units were put into it. The last test goes through
// checkorderfields instead, which must mend several bad fields of one commander and leave a second
// one byte for byte alone.
class BatPos : public BatFix {};

TEST_F(BatPos, ACommanderStopsAtTwelve)
{
    const int c = comat(0, 0);
    struct row {
        int x, y, wx, wy;
    };
    // Each axis is cut on its own and keeps its sign: -13, 13 becomes -12, 12, while 3, -4 stays.
    const row rows[] = {{-13, 13, -12, 12}, {12, -12, 12, -12}, {100, -100, 12, -12}, {3, -4, 3, -4}};
    for (const row &r : rows) {
        com[c].comx = static_cast<int8_t>(r.x);
        com[c].comy = static_cast<int8_t>(r.y);
        enfpos(c, -1);
        EXPECT_EQ(com[c].comx, r.wx) << r.x;
        EXPECT_EQ(com[c].comy, r.wy) << r.y;
    }
}

TEST_F(BatPos, LargerSquadsStandFurtherIn)
{
    struct row {
        int units, edge;
    };
    // The rows stand on both sides of a step: 19 units still reach 12, 20 only 11; 44 give 11, 45
    // give 10. From 80 to 1000 the limit stays 9.
    const row rows[] = {{0, 12}, {1, 12}, {19, 12}, {20, 11}, {44, 11}, {45, 10}, {80, 9}, {100, 9}, {1000, 9}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.units);
        const int c = comat(0, 0, FOOT, HOME, true);
        for (int u = 0; u < r.units; u++) insquad(unitat(1000 + u, FOOT), keyof(c, 2));
        com[c].squadx[2] = 12;
        com[c].squady[2] = -12;
        enfpos(c, 2);
        EXPECT_EQ(com[c].squadx[2], r.edge);
        EXPECT_EQ(com[c].squady[2], -r.edge);
        com[c].squadx[2] = -20;
        com[c].squady[2] = 5;
        enfpos(c, 2);
        EXPECT_EQ(com[c].squadx[2], -r.edge);
        EXPECT_EQ(com[c].squady[2], 5);
    }
}

TEST_F(BatPos, AnUndisciplinedSquadSkirmishes)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    insquad(unitat(10, WILD), keyof(c, 0));
    com[c].squadflag[0] = 1;
    enfpos(c, 0);
    // Flag 1 was set beforehand, so 3 shows that 2 is added and the old bit kept.
    EXPECT_EQ(com[c].squadflag[0], 3);
}

TEST_F(BatPos, BadSlotsStopTheProgram)
{
    comat(0, 0);
    EXPECT_EXIT(enfpos(0, 5), testing::ExitedWithCode(1), "enfpos");
    EXPECT_EXIT(enfpos(0, -2), testing::ExitedWithCode(1), "enfpos");
    EXPECT_EXIT(enfpos(-1, 0), testing::ExitedWithCode(1), "enfpos");
}

TEST_F(BatPos, TheOrderCheckRepairsAHostileSetUp)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    const int calm = comat(1, 1, FOOT, HOME, true);
    // A hundred units bring squad 0's limit down to 9, which is why its squadx of 12 must end at
    // 9.
    for (int u = 0; u < 100; u++) insquad(unitat(1000 + u, FOOT), keyof(c, 0));
    insquad(unitat(2000, FOOT), keyof(c, 1));
    comrec &m = com[c];
    m.comorder = 12;
    m.comtarget = 10;
    m.squadval[0] = -7;
    m.squadval[1] = 8000;
    m.squadval[2] = -4;
    m.batorder[0] = 8;
    m.battarget[1] = 200;
    m.squadflag[1] = 5;
    m.squadx[0] = 12;
    m.comy = -100;
    com[calm].batorder[0] = 1;
    com[calm].squadval[0] = -3;
    const comrec before = com[calm];
    // Mended battle fields do not count as refused orders, so the result is 0 although m changes.
    EXPECT_EQ(checkorderfields(NAT, 0), 0);
    EXPECT_EQ(m.comorder, 0);
    EXPECT_EQ(m.comtarget, 0);
    EXPECT_EQ(m.squadval[0], -1);
    EXPECT_EQ(m.squadval[1], -1);
    EXPECT_EQ(m.squadval[2], -4);
    EXPECT_EQ(m.batorder[0], 0);
    EXPECT_EQ(m.battarget[1], 0);
    EXPECT_EQ(m.squadflag[1], 0);
    EXPECT_EQ(m.squadx[0], 9);
    EXPECT_EQ(m.comy, -12);
    // An honest set-up is left as it was.
    EXPECT_EQ(std::memcmp(&before, &com[calm], sizeof before), 0);
}

}  // namespace
