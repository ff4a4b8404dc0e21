// The unit phases of the month: lone riders and mounts walking home a
// province at a time, or dying on the way, and promotions by experience.
#include <gtest/gtest.h>

#include <cstring>

#include "host/mounts/repair.h"
#include "host/phases/phases.h"
#include "units/unitfx.h"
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
#include "world/units/unitflags.h"

namespace {

// Checks two monthly unit phases on four provinces in a row: lonehorse, which moves parted riders
// and mounts towards home or lets them die, and host_promotions, which changes a unit's type once
// it has enough experience. Each test places units by hand, sets their flags, effects or type
// attributes, runs the phase and then reads the unit and the messages sent to its nation. One call
// stands for one month, so a longer walk takes several calls.
constexpr int NAT = 5;
// The order of the numbers matters: promotion by experience goes to the next type number, so
// RECRUIT 3 becomes VETERAN 4 and SAGE 5 becomes ELDER 6.
constexpr int KNIGHT = 1, HORSE = 2, RECRUIT = 3, VETERAN = 4, SAGE = 5, ELDER = 6;
constexpr uint64_t MOUNTLESS = ufbit(uf2_squadskip49);
constexpr uint64_t RIDERLESS = ufbit(uf2_squadskip50);
// Holds the province a walking unit has reached so far, while its lnr stays at PLACE_WALKHOME.
constexpr ukey WANDERLNR = static_cast<ukey>(1022);

class UnitPhases : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        debuglevel = 0;
        clearworld(1);
        fxcommon::clearfixturerows(100, 20);
        resetmonsters();
        monstats s;
        s.hp = 10;
        s.mor = 30;  // steady enough never to desert
        for (int m : {KNIGHT, HORSE, RECRUIT, VETERAN, SAGE, ELDER})
            fxcommon::basemon(m, m == KNIGHT ? "Knight" : m == HORSE ? "Horse" : m == RECRUIT ? "Recruit"
                                 : m == VETERAN ? "Veteran" : m == SAGE ? "Sage" : "Elder",
                              s, 0);
        setmonend(ELDER + 1);
        lastmonster = ELDER;
        highestland = 4;
        for (int l = 1; l <= 4; l++) {
            land[l].owner = land[l].fortowner = NAT;
            std::snprintf(land[l].name, sizeof land[l].name, "Vale %d", l);
            landmap[l].terrain = 0;
        }
        fxcommon::linkprovs(1, 2);
        fxcommon::linkprovs(2, 3);
        fxcommon::linkprovs(3, 4);
        kingdom[NAT].controller = 1;
        setgamernd(3);
    }
    static unitrec &at(int u, int mnr, int lnr)
    {
        unitrec &r = fxcommon::baseunit(u, mnr, 10, lnr, NAT);
        fxcommon::unlinkunit(r);
        // Leaves no effects on the unit, so the only one lonehorse can find is the one a test
        // sets.
        std::memset(r.effkey, 0, sizeof r.effkey);
        return r;
    }
    static int msgs(const char *needle)
    {
        int n = 0;
        // A free slot may still hold old text, so its type is checked before the text is searched.
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && msg[m].player == NAT && std::strstr(msg[m].text, needle)) n++;
        return n;
    }
};

// From province 1 to home in 3 is two steps: the first call moves the effect from 1 to 2 without a
// message, the second brings the rider home.
TEST_F(UnitPhases, ALoneRiderWalksHomeOneProvinceAMonth)
{
    unitrec &r = at(10, KNIGHT, PLACE_WALKHOME);
    r.flags2 |= MOUNTLESS;
    r.homelnr = 3;
    setunitfx(10, WANDERLNR, 1);
    lonehorse();
    EXPECT_EQ(r.lnr, PLACE_WALKHOME);
    EXPECT_EQ(getunitfx(10, WANDERLNR), 2);
    EXPECT_EQ(msgs("made their way back"), 0);
    lonehorse();
    EXPECT_EQ(r.lnr, PLACE_ATHOME);
    EXPECT_GT(r.hp, 0);
    EXPECT_EQ(msgs("1 riders without mounts have made their way back home and are ready to be recruited again."), 1);
}

// Two different causes share one message: the horse has a home but lacks the attribute to find it,
// and the knight has no home at all.
TEST_F(UnitPhases, ADumbHorseAloneIsLostAtOnce)
{
    unitrec &h = at(10, HORSE, PLACE_WALKHOME);
    h.flags2 |= RIDERLESS;
    h.homelnr = 3;
    setunitfx(10, WANDERLNR, 1);
    unitrec &k = at(11, KNIGHT, PLACE_WALKHOME);
    k.flags2 |= MOUNTLESS;
    k.homelnr = 0;  // nowhere to go
    setunitfx(11, WANDERLNR, 1);
    lonehorse();
    EXPECT_LE(h.hp, 0);
    EXPECT_LE(k.hp, 0);
    EXPECT_EQ(msgs("2 units or mounts on their way back have deserted or died."), 1);
}

TEST_F(UnitPhases, ASmartHorseFindsItsWayAndOthersAreLeftAlone)
{
    // This attribute is the difference from the lost horse of the test before; at 100 the horse
    // survives the walk.
    setmonattr(HORSE, static_cast<ukey>(1020), 100);
    unitrec &h = at(10, HORSE, PLACE_WALKHOME);
    h.flags2 |= RIDERLESS;
    h.homelnr = 2;
    setunitfx(10, WANDERLNR, 1);
    // Riderless too, but standing in an ordinary province: only units at PLACE_WALKHOME are moved.
    unitrec &other = at(11, HORSE, 2);
    other.flags2 |= RIDERLESS;
    lonehorse();
    EXPECT_EQ(h.lnr, PLACE_ATHOME);
    EXPECT_EQ(other.lnr, 2);
    EXPECT_EQ(msgs("1 mounts without riders have made their way back home"), 1);
}

TEST_F(UnitPhases, PromotionsByExperienceAndBesideTheLaboratory)
{
    // The threshold is inclusive: with 10 needed, 12 and 10 are promoted and 9 is not.
    setmonattr(RECRUIT, static_cast<ukey>(1145), 10);
    at(10, RECRUIT, 2).xp = 12;
    at(11, RECRUIT, 2).xp = 10;
    at(12, RECRUIT, 2).xp = 9;
    lonehorse();  // nothing walks: no message
    host_promotions();
    EXPECT_EQ(unit[10].mnr, VETERAN);
    EXPECT_EQ(unit[11].mnr, VETERAN);
    EXPECT_EQ(unit[12].mnr, RECRUIT);
    EXPECT_EQ(msgs("2 Recruits were promoted in Vale 2."), 1);
}

// The sage first becomes ELDER by experience, then VETERAN through ELDER's own laboratory
// attributes, in a single call. The message still counts one unit, under the name it began with.
TEST_F(UnitPhases, BothPromotionsInOneMonthCountOnce)
{
    setmonattr(SAGE, static_cast<ukey>(1145), 5);
    setmonattr(SAGE, static_cast<ukey>(1146), 5);
    setmonattr(SAGE, static_cast<ukey>(1147), ELDER);
    setmonattr(SAGE, static_cast<ukey>(1148), 50);
    setmonattr(ELDER, static_cast<ukey>(1146), 5);
    setmonattr(ELDER, static_cast<ukey>(1147), VETERAN);
    land[3].lab = 1;
    at(10, SAGE, 3).xp = 40;
    host_promotions();
    EXPECT_EQ(unit[10].mnr, VETERAN);
    EXPECT_EQ(unit[10].xp, 20);
    EXPECT_EQ(msgs("A Sage was promoted in Vale 3."), 1);
    // Away from a laboratory of his nation only the first one comes.
    land[2].lab = 1;
    // A laboratory in a fort held by another nation does not help, so this sage stops at ELDER.
    land[2].fortowner = NAT + 1;
    at(11, SAGE, 2).xp = 40;
    host_promotions();
    EXPECT_EQ(unit[11].mnr, ELDER);
}

}  // namespace
