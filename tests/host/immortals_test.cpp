// The return of the waiting dead: immortals reforming at home with one
// summary message for many, immortals whose home was conquered, the killed
// without a death-return shape, and beings coming back from their home plane.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/units/immortals.h"
#include "units/unitfx.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int NAT = 5;
constexpr int ENEMY = 6;
constexpr int SPIRIT = 1;

// Each test parks dead units with waiting(), calls repositionimmortals_final() and then reads the
// unit and message tables. SetUp gives them a cleared world at turn 10 in which NAT holds both
// land and fort of provinces 1 to 8, so a homecoming fails only where a test changes something.
class Immortals : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        debuglevel = 0;
        clearworld(1);
        resetmonsters();
        // Both nations play: the host tells only nations in the game.
        kingdom[NAT].controller = kingdom[ENEMY].controller = 1;
        monstats s;
        s.hp = 12;
        fxcommon::basemon(SPIRIT, "Spirit", s, 0);
        setmonend(SPIRIT + 1);
        lastmonster = SPIRIT;
        highestland = 8;
        for (int l = 1; l <= 8; l++) {
            land[l].owner = NAT;
            land[l].fortowner = NAT;
            landmap[l].terrain = 0;
        }
        turn = 10;
    }
    // A dead unit waiting at place, due this turn, with its home.
    static int waiting(int u, int place, int home)
    {
        fxcommon::baseunit(u, SPIRIT, 0, place, NAT);
        fxcommon::unlinkunit(unit[u]);
        // Effects left on the unit are wiped before the return turn is set, so that it is the only
        // one the unit carries.
        std::memset(unit[u].effkey, 0, sizeof unit[u].effkey);
        unit[u].homelnr = static_cast<int16_t>(home);
        // Equal to the turn in SetUp, so the unit is due at once; NotYetDueWaits moves it to 11.
        setunitfx(u, ukey::reformturn, 10);
        return u;
    }
    // Counts only what NAT is told. The type matters as much as the text: the tests expect 0 for
    // the summary, 1 for a lost home, 2 for a commander and 3 for a single unit.
    static int msgs(int type, const char *needle)
    {
        int n = 0;
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype == type && msg[m].player == NAT && std::strstr(msg[m].text, needle))
                n++;
        return n;
    }
};

TEST_F(Immortals, ManyReformingGiveOneSummaryAndCommandersTheirOwn)
{
    waiting(10, PLACE_IMMORTALDEAD, 2);
    waiting(11, PLACE_IMMORTALDEAD, 3);
    waiting(12, PLACE_IMMORTALDEAD, 4);
    waiting(13, PLACE_IMMORTALDEAD, 5);
    // Unit 13 leads as commander 0, so it is left out of the summary: four units return, yet the
    // summary says 3.
    comrec &c = fxcommon::basecom(0, 13);
    std::strcpy(c.name, "Thalor");
    // Any order but 0 would do; the last check shows that the return clears it.
    c.hostorder = 7;
    repositionimmortals_final();
    for (int u : {10, 11, 12})
        EXPECT_EQ(unit[u].lnr, unit[u].homelnr) << u;
    EXPECT_EQ(unit[10].hp, 12);
    EXPECT_EQ(unit[13].lnr, 5);
    EXPECT_EQ(msgs(0, "3 units have now fully reformed their bodies and live once again."), 1);
    EXPECT_EQ(msgs(3, "fully reformed"), 0);
    EXPECT_EQ(msgs(2, "Thalor has now fully reformed his body and lives once again."), 1);
    EXPECT_EQ(com[0].hostorder, 0);
}

TEST_F(Immortals, OneReformingGetsItsOwnMessage)
{
    waiting(10, PLACE_IMMORTALDEAD, 2);
    repositionimmortals_final();
    EXPECT_EQ(msgs(3, "A Spirit has now fully reformed his body and lives once again."), 1);
}

TEST_F(Immortals, AConqueredHomeLeavesTheImmortalDead)
{
    waiting(10, PLACE_IMMORTALDEAD, 2);
    // Only the fort changes hands. NAT still owns the land, so the fort's owner alone decides that
    // the home is lost.
    land[2].fortowner = ENEMY;
    repositionimmortals_final();
    EXPECT_NE(unit[10].lnr, 2);
    EXPECT_LE(unit[10].hp, 0);
    EXPECT_EQ(msgs(1, "Spirit failed to reform his body as his home has been conquered by the enemy."), 1);
}

TEST_F(Immortals, NotYetDueWaits)
{
    waiting(10, PLACE_IMMORTALDEAD, 2);
    setunitfx(10, ukey::reformturn, 11);
    repositionimmortals_final();
    EXPECT_EQ(unit[10].lnr, PLACE_IMMORTALDEAD);
}

TEST_F(Immortals, NoDeathReturnShapeStaysDead)
{
    waiting(10, PLACE_DEATHRETURN, 2);
    repositionimmortals_final();
    EXPECT_EQ(unit[10].lnr, -1);
    // At -18 the same unit comes home.
    waiting(11, PLACE_RETURNING, 2);
    // The monster, the home and the due turn are the same as for unit 10; only the waiting place
    // differs, and it decides between life and death.
    repositionimmortals_final();
    EXPECT_EQ(unit[11].lnr, 2);
    EXPECT_EQ(unit[11].hp, 12);
}

TEST_F(Immortals, BeingsFromTheirHomePlaneComeBackIndependent)
{
    waiting(10, PLACE_HOMEPLANE, 3);
    // Province 99 lies past highestland, which SetUp puts at 8.
    waiting(11, PLACE_HOMEPLANE, 99);
    repositionimmortals_final();
    // The unit waited as NAT's and comes back under owner 0, though NAT holds province 3.
    EXPECT_EQ(unit[10].owner, 0);
    EXPECT_EQ(unit[10].lnr, 3);
    EXPECT_EQ(unit[10].hp, 12);
    // No such home: kept at the place of those who cannot return.
    EXPECT_EQ(unit[11].lnr, PLACE_NORETURN);
}

}  // namespace
