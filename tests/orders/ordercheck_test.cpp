// Orders from a player's order file are checked, never trusted: each row
// writes an order file whose one order or queue entry no honest order
// screen can give, merges it as the host does and runs the check. The bad
// order becomes Defend, the bad entry goes, nothing is refunded, and an
// honest order in the same file stands.
#include "ofx.h"

#include <cstdio>
#include <functional>
#include <string>

#include "gamefiles/orderfile.h"
#include "orders/ordercheck.h"
#include "world/armies/hostorder.h"

using namespace ofx;

namespace {

constexpr int honest = 1;  // a second commander with an honest order

struct hostilerow {
    const char *name;
    std::function<void()> write;  // the hostile part of the file
    const char *line;             // what the log names
    bool queue;                   // a queue entry rather than an order
};

void setorder(int code, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0, int a5 = 0)
{
    com[mage].hostorder = static_cast<uint8_t>(code);
    const int a[5] = {a1, a2, a3, a4, a5};
    for (int i = 0; i < 5; i++) com[mage].orderarg[i] = a[i];
}

class OrderFile : public OrderWorld {
protected:
    void SetUp() override
    {
        OrderWorld::SetUp();
        nocrashbox = 1;
        spellstuff[nat_a].check = SPELLCHECK;
        mkmage(honest, home);
        com[honest].hostorder = ho_move;
        com[honest].orderarg[0] = field;
        land[home].nunitq = 1;
        land[home].unitq[0] = mon_soldier;
        land[home].unitqval[0] = 10;
    }
    int gemtotal()
    {
        int t = 0;
        for (int g : kingdom[nat_a].gems) t += g > 0 ? g : 0;
        return t;
    }
};

}  // namespace

TEST_F(OrderFile, HostileOrdersAreRefusedOneByOne)
{
    const hostilerow rows[] = {
        {"unknown code", [] { setorder(250); }, "order 250: bad code", false},
        {"move past the map", [] { setorder(ho_move, 1990); }, "order 1: bad destination", false},
        {"spell past the table", [] { setorder(ho_ritual, 8000, 5); }, "order 9: bad spell", false},
        {"negative gems paid", [] { setorder(ho_ritual, spell_bolt, -5); }, "order 9: bad gems paid", false},
        {"gems paid above the stores", [] { setorder(ho_ritual, spell_bolt, 100000); },
         "order 9: bad gems paid", false},
        {"wish of no kind", [] { setorder(ho_ritual, spell_wish, 1, 600); }, "order 9: bad wish", false},
        {"wish of kind 10020", [] { setorder(ho_ritual, spell_wish, 1, 10020); }, "order 9: bad wish", false},
        {"item past the table", [] { setorder(ho_forge, 2000, 5); }, "order 11: bad item", false},
        {"Call God of no nation", [] { setorder(ho_callgod, 600); }, "order 14: bad nation", false},
        {"fort type 0", [] { setorder(ho_buildfort, 0); }, "order 20: bad fort type", false},
        {"site slot 12", [] { setorder(ho_entersite, 12); }, "order 50: bad site slot", false},
        {"path 9", [] { setorder(ho_empower, 9); }, "order 5: bad path", false},
        {"pearl yield 101", [] { setorder(ho_pearls, 101); }, "order 70: bad yield", false},
        {"queued type -1", [] { land[home].unitq[0] = -1; }, "unit queue 0 type -1", true},
        {"queued gold 30000", [] { land[home].unitqval[0] = 30000; }, "unit queue 0 type 333 gold 30000",
         true},
    };
    for (const hostilerow &r : rows) {
        SetUp();
        const int bound = gemtotal();
        const stores was = stores::of(nat_a);
        // The player's side writes the file with the hostile part in it.
        const comrec honestcom = com[mage];
        const landrec honestland = land[home];
        r.write();
        std::FILE *f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        p2hd(nat_a, f);
        // The host's world knows nothing of it until the merge.
        com[mage] = honestcom;
        land[home] = honestland;
        std::rewind(f);
        ASSERT_EQ(get2hdata(nat_a, f, 1), 1) << r.name;
        std::fclose(f);
        testing::internal::CaptureStdout();
        const int refused = checkorderfields(nat_a, bound);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(refused, 1) << r.name;
        EXPECT_NE(log.find(r.line), std::string::npos) << r.name << ": " << log;
        EXPECT_NE(log.find("nation 8"), std::string::npos) << r.name;
        EXPECT_TRUE(stores::of(nat_a) == was) << r.name;
        if (r.queue) {
            EXPECT_EQ(land[home].nunitq, 0) << r.name;
        } else {
            EXPECT_EQ(com[mage].hostorder, ho_defend) << r.name;
            for (int i = 0; i < 5; i++) EXPECT_EQ(com[mage].orderarg[i], 0) << r.name;
            EXPECT_EQ(land[home].nunitq, 1) << r.name;
        }
        EXPECT_EQ(com[honest].hostorder, ho_move) << r.name;
        EXPECT_EQ(com[honest].orderarg[0], field) << r.name;
    }
}

TEST_F(OrderFile, AWishKeepsItsKindAndValue)
{
    setorder(ho_ritual, spell_wish, 1, 10004, 20000);
    EXPECT_EQ(checkorderfields(nat_a, 1000), 0);
    EXPECT_EQ(com[mage].hostorder, ho_ritual);
    EXPECT_EQ(com[mage].orderarg[2], 10004);
    EXPECT_EQ(com[mage].orderarg[3], 20000);
}

TEST_F(OrderFile, HonestOrdersPass)
{
    setorder(ho_ritual, spell_bolt, 5, rival, 0, item_lab);
    mkmage(2, home);
    com[2].hostorder = ho_pearls;
    com[2].orderarg[0] = 100;
    land[home].nunitq = 2;
    land[home].unitq[1] = mon_rider;
    land[home].unitqval[1] = -15;  // a half-price rider
    EXPECT_EQ(checkorderfields(nat_a, 1000), 0);
    EXPECT_EQ(com[mage].hostorder, ho_ritual);
    EXPECT_EQ(land[home].nunitq, 2);
    // Below the half-price mark is more than was ever refunded.
    land[home].unitqval[1] = -16;
    EXPECT_EQ(checkorderfields(nat_a, 1000), 1);
    EXPECT_EQ(land[home].nunitq, 1);
}
