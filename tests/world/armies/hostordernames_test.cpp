// Order texts that name a province show it as the commander's nation knows
// it; the fixed names of unique beings are filled by the first world reset
// only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/orders/infolevel.h"
#include "world/armies/hostorder.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/nations/names.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int cnr = 9, unr = 90, home = 6, target = 8, nation = 12;

class OrderNames : public testing::Test {
protected:
    comrec savedcom;
    unitrec savedunit;
    landrec savedland;
    landmaprec savedmap[2];
    int savedhighcom = -1, savedhighunit = -1, savedhighland = -1, savedwinner = -1;

    void SetUp() override
    {
        savedcom = com[cnr];
        savedunit = unit[unr];
        savedland = land[target];
        savedmap[0] = landmap[home];
        savedmap[1] = landmap[target];
        savedhighcom = highestcom;
        savedhighunit = highestunit;
        savedhighland = highestland;
        savedwinner = gameinfo.research2;
        gameinfo.research2 = -1;  // a game still going on
        std::memset(&com[cnr], 0, sizeof com[cnr]);
        std::memset(&unit[unr], 0, sizeof unit[unr]);
        com[cnr].unr = unr;
        unit[unr].cnr = cnr;
        unit[unr].hp = 10;
        unit[unr].lnr = home;
        unit[unr].owner = nation;
        if (highestcom < cnr) highestcom = cnr;
        if (highestunit < unr) highestunit = unr;
        if (highestland < target) highestland = target;
        // What the nation knows of the target is only what each case gives
        // it: nobody holds the province, and the commander's home is no
        // neighbour of it whatever map an earlier test linked.
        clearland(target);
        landmap[home].nbr[0] = 0;
        landmap[target].nbr[0] = 0;
        std::strcpy(land[target].name, "Greywater");
        std::strcpy(land[target].name2, "Drowned Vale");
        com[cnr].hostorder = ho_ritual;
        com[cnr].orderarg[0] = 5;
        com[cnr].orderarg[2] = target;
    }
    void TearDown() override
    {
        com[cnr] = savedcom;
        unit[unr] = savedunit;
        land[target] = savedland;
        landmap[home] = savedmap[0];
        landmap[target] = savedmap[1];
        highestcom = savedhighcom;
        highestunit = savedhighunit;
        highestland = savedhighland;
        gameinfo.research2 = int8_t(savedwinner);
    }
};

std::string tail(const std::string &s, size_t n)
{
    return s.size() < n ? s : s.substr(s.size() - n);
}

TEST_F(OrderNames, RitualTargetAsTheNationKnowsIt)
{
    struct row {
        uint8_t knows;
        const char *want;
    } rows[] = {
        {0, " at ??? (8)"},  // an unknown province still shows its number
        {1, " at Greywater"},
        {0x20 | 1, " at Greywater"},
    };
    for (const row &r : rows) {
        land[target].knows[nation] = r.knows;
        clearinfocache();  // what the nation knows changed
        char buf[HOSTORDERTEXTLEN];
        const std::string t = hostordertext(cnr, buf);
        EXPECT_EQ(tail(t, std::strlen(r.want)), r.want) << t;
    }
}

TEST(FixedNamesReset, FilledOnceByTheFirstReset)
{
    clearworld(1);
    EXPECT_STREQ(fixedname[157], "Echidna");
    EXPECT_STREQ(fixedname[305], "Buriol");
    // Later resets leave the table alone (mods may have changed it).
    std::strcpy(fixedname[157], "Renamed");
    clearworld(1);
    EXPECT_STREQ(fixedname[157], "Renamed");
    setfixednames();
    EXPECT_STREQ(fixedname[157], "Echidna");
}

}  // namespace
