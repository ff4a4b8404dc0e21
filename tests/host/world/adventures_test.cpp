// Site adventures: the first visit is safe from traps and finds nothing, a
// commander sent to Inferno ends his adventure there, the dead bring home
// no gold, and traps and treasures fit the site's level.
#include "host/world/adventures.h"

#include <set>
#include <string>

#include "host/phases/sequence.h"
#include "host/world/land.h"
#include "host/world/works.h"
#include "runtime/seam.h"
#include "tests/host/world/worldfix.h"
#include "world/armies/hostorder.h"
#include "world/provinces/income.h"
#include "world/messages/newmsg.h"

using namespace wfix;

namespace {

constexpr int RUIN = MAXSITES - 4;

class Adventures : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        testsite(RUIN, "Sunken Vault", {{192, 1}});
        site[RUIN].path = 3;
    }
    void hero(int hp = 30000)
    {
        wipeunits();
        mon(20).flags = 0;
        comat(0, 0, 20, FIELD, NAT, "Wanderer");
        unit[0].hp = int16_t(hp);
        unit[0].xp = 0;
        kingdom[NAT].gold = 1000;
    }
    // The adventure's own message (the guardians' battle sends its report
    // apart).
    static std::string lastmsg(int nation)
    {
        for (int m = highmsg; m >= 0; m--)
            if (msg[m].player == nation && msg[m].msgtype != MSGFREE &&
                std::strncmp(msg[m].text, "Wanderer has entered", 20) == 0)
                return msg[m].text;
        return "";
    }
    static int goldin(const std::string &text)
    {
        int sum = 0;
        for (size_t p = text.find("worth "); p != std::string::npos; p = text.find("worth ", p + 1))
            sum += std::atoi(text.c_str() + p + 6);
        return sum;
    }
};

TEST_F(Adventures, FirstVisitSpringsNoTrapAndFindsNothing)
{
    for (int seed = 1; seed <= 40; seed++) {
        hero();
        setgamernd(seed);
        h_par(0, RUIN, 0);
        // Guardians may still come and fight him, but no trap springs and
        // nothing is found.
        EXPECT_EQ(kingdom[NAT].gold, 1000) << seed;
        const std::string entered = "Wanderer has entered Sunken Vault. ";
        if (unit[0].hp > 0) {
            EXPECT_EQ(lastmsg(NAT), entered) << seed;
            EXPECT_GE(unit[0].xp, 20) << seed;
        } else {
            EXPECT_EQ(lastmsg(NAT), entered + "Wanderer died before he managed to return with any treasure. ") << seed;
        }
    }
}

TEST_F(Adventures, SentToInfernoTheAdventureEnds)
{
    int gates = 0;
    for (int seed = 1; seed <= 600 && gates < 5; seed++) {
        hero();
        setgamernd(seed);
        h_par(0, RUIN, 12);
        const std::string text = lastmsg(NAT);
        const size_t at = text.find("one way gate to Inferno. ");
        if (at == std::string::npos) continue;
        gates++;
        // Nothing happened after the gate.
        EXPECT_EQ(at + std::strlen("one way gate to Inferno. "), text.size()) << seed << text;
        ASSERT_GT(unit[0].hp, 0) << seed;
        EXPECT_EQ(unit[0].lnr, -12) << seed;
        EXPECT_EQ(unit[0].xp, 20) << seed;
        EXPECT_EQ(kingdom[NAT].gold, 1000 + goldin(text)) << seed;
    }
    EXPECT_GT(gates, 0);
}

TEST_F(Adventures, TheDeadBringNoGold)
{
    int deaths = 0, richdeaths = 0, payouts = 0;
    for (int seed = 1; seed <= 400; seed++) {
        hero(30);
        setgamernd(seed);
        h_par(0, RUIN, 10);
        const std::string text = lastmsg(NAT);
        const int found = goldin(text);
        if (unit[0].hp <= 0) {
            deaths++;
            richdeaths += found > 0;
            EXPECT_EQ(kingdom[NAT].gold, 1000) << seed;
            EXPECT_NE(text.find("died before he managed to return with any treasure. "), std::string::npos) << seed;
        } else {
            EXPECT_EQ(kingdom[NAT].gold, 1000 + found) << seed;
            payouts += found > 0;
        }
    }
    EXPECT_GT(deaths, 0);
    EXPECT_GT(richdeaths, 0);
    EXPECT_GT(payouts, 0);
}

struct trapcase {
    int level;
    int kinds;  // traps that fit the level
};

TEST_F(Adventures, TrapsFitTheLevel)
{
    const char *starts[10] = {"A crossbow", "A huge ballista", "A dozen", "A huge burst", "A deadly cold",
                              "A sword",    "Wanderer got cursed", "Wanderer got blasted", "Wanderer got hit by a disintegration",
                              "Wanderer entered a one way gate"};
    const int needs[10] = {1, 2, 3, 5, 5, 1, 4, 10, 6, 7};
    const trapcase cases[] = {{0, 0}, {1, 2}, {3, 4}, {5, 7}, {7, 9}, {10, 10}};
    for (const auto &c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 150; i++) {
            hero();
            const int m = newmsg(-1, NAT, 0, 0);
            advtrap(0, c.level, m);
            const std::string text = msg[m].text;
            if (text.empty()) continue;
            int kind = -1;
            for (int k = 0; k < 10; k++)
                if (text.rfind(starts[k], 0) == 0) kind = k;
            ASSERT_GE(kind, 0) << text;
            EXPECT_LE(needs[kind], c.level) << text;
            seen.insert(kind);
        }
        EXPECT_EQ(int(seen.size()), c.kinds) << c.level;
    }
    EXPECT_EXIT(advtrap(-1, 1, -1), testing::ExitedWithCode(1), "h_rndt");
    unit[0].owner = -1;
    EXPECT_EXIT(advtrap(0, 1, -1), testing::ExitedWithCode(1), "h_rndt2");
    EXPECT_EXIT(h_par(-1, RUIN, 1), testing::ExitedWithCode(1), "h_par");
}

TEST_F(Adventures, TreasureAtLevelZeroIsOnlySmallGold)
{
    hero();
    for (int i = 0; i < 200; i++) {
        const int m = newmsg(-1, NAT, 0, 0);
        const int gold = advtreasure(0, 0, m);
        EXPECT_GE(gold, 1);
        EXPECT_NE(std::string(msg[m].text).find("found treasures worth"), std::string::npos);
    }
    // Higher levels bring magic items too.
    int items = 0;
    for (int i = 0; i < 200; i++) {
        const int m = newmsg(-1, NAT, 0, 0);
        if (advtreasure(0, 9, m) == 0) items++;
    }
    EXPECT_GT(items, 0);
}

}  // namespace

namespace {

// Each Enter Site order counts a visit to its own slot, and the monthly
// supply counts stored beside the visits leave them alone. The count is the
// province's: it goes up whatever the guardians do to the visitor, so each
// month a fresh hero goes in. A lost fight with the guardians kills him, and
// the clock the battle seeds the generator from decides that fight from the
// second month on: the table fixes the clock to values where he comes out
// alive and where he falls.
TEST_F(Adventures, VisitsAreCountedPerSlotBesideTheSupplyCounts)
{
    land[FIELD].sites[1] = RUIN;
    land[FIELD].siteknown[NAT][1] = 1;
    int lived = 0, fell = 0;
    for (uint32_t clock : {1u, 51u, 65u, 116u}) {
        SCOPED_TRACE(testing::Message() << "clock " << clock);
        seamfix(clock);
        setgamernd(1);
        land[FIELD].lint[0] = 0;
        bool died = false;
        for (int month = 1; month <= 3; month++) {
            hero();
            com[0].hostorder = ho_entersite;
            com[0].orderarg[0] = 1;
            comstuff();
            supplyusage();
            died = died || unit[0].hp <= 0;
            EXPECT_EQ(sitevisits(FIELD, 1), month);
            EXPECT_EQ(sitevisits(FIELD, 0), 0);
            EXPECT_EQ(storedteamsupply(FIELD), landsupplyused(FIELD, land[FIELD].owner, 1));
        }
        (died ? fell : lived)++;
    }
    EXPECT_GT(lived, 0);
    EXPECT_GT(fell, 0);
    for (int i = 0; i < 70000; i++) addsitevisit(FIELD, 11);
    EXPECT_EQ(sitevisits(FIELD, 11), 65535);
    EXPECT_EQ(sitevisits(FIELD, 10), 0);
    EXPECT_EQ(sitevisits(FIELD, 1), 3);
}

}  // namespace
