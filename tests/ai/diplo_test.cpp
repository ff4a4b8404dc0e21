// Diplomacy of computer nations: when a personality may start a war, wars
// that cool down, proposals declined after a declaration, and the final
// war.
#include <gtest/gtest.h>

#include <string>

#include "events/diplomacy/warlevel.h"
#include "tests/ai/aifx.h"
#include "world/messages/msgstore.h"

namespace {

using namespace aifx;

constexpr int N = 5, O = 7;

class AiDiplo : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        addnation(1);
    }
};

TEST_F(AiDiplo, WarlikeFromTheFirstTurnOrOnlyFromTheThirteenth)
{
    kingdom[N].aiset[ai_personality] = 3;
    for (int t : {1, 5}) {
        turn = t;
        for (int seed = 1; seed <= 30; seed++) {
            setgamernd(seed);
            const bool expect = rndnpeek(100) < t;
            EXPECT_EQ(otsw(N), expect ? 1 : 0) << t << " " << seed;
        }
    }
    kingdom[N].aiset[ai_personality] = 1;
    for (int t : {1, 12}) {
        turn = t;
        for (int seed = 1; seed <= 30; seed++) {
            setgamernd(seed);
            EXPECT_EQ(otsw(N), 0);
        }
    }
    turn = 13;
    for (int seed = 1; seed <= 30; seed++) {
        setgamernd(seed);
        const bool expect = rndnpeek(200) < 13;
        EXPECT_EQ(otsw(N), expect ? 1 : 0);
    }
    turn = 40;
    kingdom[N].aiset[ai_personality] = 2;
    EXPECT_EQ(otsw(N), 1);
}

TEST_F(AiDiplo, WarsCoolByOneAMonth)
{
    kingdom[N].aiset[ai_personality] = 2;
    turn = 3;
    setwarlevel(N, O, 5);
    aidiplo(N);
    EXPECT_EQ(getwarlevel(N, O), 4);
    aidiplo(N);
    EXPECT_EQ(getwarlevel(N, O), 3);
}

TEST_F(AiDiplo, ProposalsAfterADeclarationAreDeclined)
{
    kingdom[N].aiset[ai_personality] = 2;
    turn = 3;
    msg[0] = msgrec{};
    msg[0].msgtype = 20;
    msg[0].player = N;
    msg[0].val16 = O;  // the proposing nation
    highmsg = 0;
    negdiplo[N][O] = 4;  // declared war on O lately
    debuglevel = 2;
    testing::internal::CaptureStdout();
    aidiplo(N);
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    EXPECT_NE(out.find("aidiplo: declined nap"), std::string::npos);
    EXPECT_EQ(out.find("aidiplo: accepted nap"), std::string::npos);
    EXPECT_EQ(negdiplo[N][O], 3) << "the memory ages first";
}

TEST_F(AiDiplo, WithOneRivalLeftTheWarStartsAtOnce)
{
    // The two capitals made neighbours.
    land[CAPS[0] + 2].owner = land[CAPS[0] + 2].fortowner = O;
    kingdom[N].aiset[ai_personality] = 1;
    turn = 2;
    ASSERT_EQ(getwarlevel(N, O), 0);
    aidiplo(N);
    // Declared at 10, then cooled by the month's step like every war.
    EXPECT_EQ(getwarlevel(N, O), 9);
    EXPECT_EQ(lastdiplo[N][O], 0);
    EXPECT_GE(negdiplo[N][O], 2);
}

}  // namespace
