/*
 * Checks the text shown for a commander's order, which depends on the order number, its first
 * argument and the state of the commander's province, nation and monster type. The fixture writes
 * these records straight into the global tables and restores them after each test. The text helper
 * stores an order in the commander and returns its wording. Tests change one record between calls,
 * so their lines build on each other and cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/exit.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

constexpr int cnr = 7, unr = 70, lnr = 5, nation = 6, mnr = 3;

// One commander of nation 6 standing in province 5, which his nation owns
// with its fort. The records are put back afterwards.
class HostOrderWorld : public testing::Test {
protected:
    comrec savedcom;
    unitrec savedunit;
    landrec savedland;
    kingdomrec savedking[2];
    monrec savedmon;
    int savedhighcom = -1, savedhighunit = -1;

    void SetUp() override
    {
        savedcom = com[cnr];
        savedunit = unit[unr];
        savedland = land[lnr];
        savedking[0] = kingdom[nation];
        savedking[1] = kingdom[nation + 1];
        savedmon = monster[mnr];

        // Zeroing first means that nothing an earlier test left in the slot can affect the
        // wording; only the fields that must not be zero are set after it.
        std::memset(&com[cnr], 0, sizeof com[cnr]);
        com[cnr].unr = unr;
        std::memset(&unit[unr], 0, sizeof unit[unr]);
        unit[unr].hp = 10;
        unit[unr].mnr = mnr;
        unit[unr].lnr = lnr;
        unit[unr].owner = nation;
        // The commander and its unit name each other, as in any world.
        unit[unr].cnr = cnr;
        savedhighcom = highestcom;
        savedhighunit = highestunit;
        // The limits are only ever raised, so records in higher slots stay in range.
        if (highestcom < cnr) highestcom = cnr;
        if (highestunit < unr) highestunit = unr;
        land[lnr].owner = nation;
        land[lnr].fortowner = nation;
        land[lnr].fortbuild = 0;
        kingdom[nation].nationnr = nation;
        kingdom[nation + 1].nationnr = nation;  // a disciple of nation 6
        // Attributes left on the type could change a text, as attribute 686 does for the slaves
        // order.
        clearmon(mnr);
    }
    void TearDown() override
    {
        com[cnr] = savedcom;
        unit[unr] = savedunit;
        land[lnr] = savedland;
        kingdom[nation] = savedking[0];
        kingdom[nation + 1] = savedking[1];
        monster[mnr] = savedmon;
        highestcom = savedhighcom;
        highestunit = savedhighunit;
    }
    std::string text(int order, int arg0 = 0)
    {
        // Both fields are written on every call, so an argument from an earlier order cannot
        // linger; without one it is 0.
        com[cnr].hostorder = static_cast<uint8_t>(order);
        com[cnr].orderarg[0] = arg0;
        char buf[HOSTORDERTEXTLEN];
        return hostordertext(cnr, buf);
    }
};

}  // namespace

TEST_F(HostOrderWorld, ReadsTheCommanderAndHisProvince)
{
    EXPECT_EQ(text(ho_move), "Move");
    EXPECT_EQ(text(ho_defend), "Defend");
    // A foreign fort in a province his own nation holds turns defending into a siege.
    land[lnr].fortowner = nation + 3;
    EXPECT_EQ(text(ho_defend), "Siege");
    // Someone else's province with someone else's fort is no siege of his.
    land[lnr].owner = nation + 3;
    EXPECT_EQ(text(ho_defend), "Defend");

    EXPECT_EQ(text(ho_hide, lnr), "Hide");
    // The argument is a province: his own, 5, reads as hiding, and another, 6, as sneaking.
    EXPECT_EQ(text(ho_hide, lnr + 1), "Sneak");
    EXPECT_EQ(text(ho_callgod, nation), "Call God");
    EXPECT_EQ(text(ho_callgod, nation + 1), "Call Disciple");
    // A number far beyond the nations falls back to the plain wording.
    EXPECT_EQ(text(ho_callgod, 100000), "Call God");
    EXPECT_EQ(text(ho_slaves), "Capture Slaves");
    setmonattr(mnr, static_cast<ukey>(686), 1);
    EXPECT_EQ(text(ho_slaves), "Mobilize Heathens");
    land[lnr].fortbuild = -1;
    EXPECT_EQ(text(ho_buildfort), "Build fort ???");
    EXPECT_EQ(text(ho_cultrite, 1), "The stars are right");
    EXPECT_EQ(text(200), "Unknown order");
}

using HostOrderWorldDeath = HostOrderWorld;

TEST_F(HostOrderWorldDeath, BadCommanderOrSpellStops)
{
    nocrashbox = 1;
    char buf[HOSTORDERTEXTLEN];
    EXPECT_EXIT(hostordertext(MAXCOMS, buf), testing::ExitedWithCode(1), "hostordertext: bad cnr");
    EXPECT_EXIT(hostordertext(-1, buf), testing::ExitedWithCode(1), "hostordertext: bad cnr");
    com[cnr].unr = -1;
    EXPECT_EXIT(hostordertext(cnr, buf), testing::ExitedWithCode(1), "hostordertext: bad unr");
    // The unit link is put back so that the last call gets past the unit check and stops at the
    // spell number.
    com[cnr].unr = unr;
    EXPECT_EXIT(text(ho_ritual, 8000), testing::ExitedWithCode(1), "hot: bad spell");
}
