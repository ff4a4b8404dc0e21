// The spending screens drawn with a real GL context (the window of
// screens_test.cpp): the recruitment screen with its prediction (two of
// five bright under a monthly limit of two), the forging screen, "Hire
// Mercenaries" and "Magic Gems", compared with their references "wealth-*"
// in tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include "tests/orders/ofx.h"

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "host/mercs/mercs.h"
#include "orders/recqueue.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/magic/gems.h"
#include "screens/recruit/mercs.h"
#include "screens/recruit/recruit.h"
#include "screens/treasury/treasury.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"
#include "world/provinces/recruit.h"
#include "world/provinces/recvals.h"
#include "world/tables/worldrecs.h"

namespace wealthpictures {

using namespace ofx;

// Fixture for pictures of the screens that spend a nation's wealth. SetUp lays a small recruit
// list and a rich province over the OrderWorld base, each test adds what its screen shows, and
// shoot takes the picture.
struct WealthPicture : OrderWorld {
    themedwindow window;
    int32_t keptlist[RECLISTLEN]{};
    // Copied when the fixture is constructed, so before OrderWorld::SetUp runs; keptlist is filled
    // after it. The copy covers rows 0 to 79, so a test that changes an item row from 80 up must
    // put it back itself.
    std::vector<itemrec> keptitems{item, item + 80};
    void SetUp() override
    {
        OrderWorld::SetUp();
        window.start();
        std::memcpy(keptlist, natreclist[nat_a], sizeof keptlist);
        // Units stand before the -2 and commanders after it; -1 ends the list.
        const int32_t list[] = {mon_soldier, mon_rider, -2, mon_mage, -1};
        // The copy below fills just five entries, so the rest are set to -1 first and nothing of
        // the nation's former list stays behind.
        for (int i = 0; i < RECLISTLEN; i++) natreclist[nat_a][i] = -1;
        std::memcpy(natreclist[nat_a], list, sizeof list);
        setmonname(mon_soldier, "Spearman");
        setmonname(mon_rider, "Lancer");
        setmonname(mon_mage, "Hedge Mage");
        for (int m : {mon_soldier, mon_rider, mon_mage}) monster[m].spr = static_cast<int16_t>(1 + m % 7);
        land[home].population = 3000;
        land[home].recval[rv_comres] = 200;
        land[home].recval[rv_unitres] = 200;
        std::snprintf(land[home].name, sizeof land[home].name, "Ashford");
    }
    void TearDown() override
    {
        clearrecqueue(home, 0);
        std::memcpy(natreclist[nat_a], keptlist, sizeof keptlist);
        for (int i = 0; i < 80; i++) item[i] = keptitems[i];
        // A zeroed boss would name commander 0, so each emptied row gets -1.
        for (mercrec &m : merc) m = mercrec{}, m.boss = -1;
        // The door as it was found: the pictures after these draw from the
        // fixed generator the window's start left.
        window.end();
        OrderWorld::TearDown();
    }
    static void shoot(void (*screen)(), const std::string &name)
    {
        // The screen comes as a plain function pointer, so the lambdas passed in capture nothing
        // and their arguments must be globals or constants.
        scriptedpicture(screen, name, "", 10, "key esc\n-\nkey esc\n");
    }
};

TEST_F(WealthPicture, RecruitmentWithItsPrediction)
{
    // With five queued below against a limit of two, three are left over.
    setmonattr(mon_soldier, ukey::reclimit, 2);
    for (int i = 0; i < 5; i++) queueunit(home, mon_soldier);
    queuecommander(home, mon_mage);
    shoot([] { buildarmy(home, nat_a); }, "wealth-recruit");
}

TEST_F(WealthPicture, Forging)
{
    // Only the fixture's items, whatever table an earlier suite loaded.
    for (int i = 1; i < 73; i++) clearitem(i);
    mkitem(73, "Ember Sword", 0, 1, -1, 0);
    mkitem(74, "Frost Brand", 2, 2, -1, 0);
    mkitem(75, "Crown of Embers", 0, 1, -1, 0);
    setitemattr(75, static_cast<ukey>(1403), 1);
    itemsinplay[75] = 1;
    // The sprite numbers come out as 3, 4 and 0 for items 73, 74 and 75.
    for (int i : {73, 74, 75}) item[i].type = 1, item[i].spr = static_cast<int16_t>(i % 5);
    // One past the last item made, 75.
    setitemend(76);
    shoot([] { forge(nat_a, home, mage, 0, -1); }, "wealth-forge");
    // Put back by hand, since TearDown restores the item rows but not this table.
    itemsinplay[75] = 0;
}

TEST_F(WealthPicture, HireMercenaries)
{
    for (mercrec &m : merc) m.boss = -1;
    const char *names[2] = {"The Grey Lances", "Sons of the Ford"};
    for (int b = 0; b < 2; b++) {
        merc[b] = mercrec{};
        std::snprintf(merc[b].bandname, sizeof merc[b].bandname, "%s", names[b]);
        // Band 0 gets commander 10 on unit 110, band 1 commander 11 on unit 111.
        const int c = 10 + b, u = 110 + b;
        fxcommon::baseunit(u, mon_soldier, 10, rival, 2).homelnr = -2;
        fxcommon::unlinkunit(unit[u]);
        comrec &k = fxcommon::basecom(c, u);
        std::snprintf(k.name, sizeof k.name, "Captain %c", 'A' + b);
        merc[b].boss = c;
        mercemployerf(b) = -1;
        // Prices 120 and 160.
        mercprice_f(b) = static_cast<short>(120 + 40 * b);
        mercmonths(b) = static_cast<short>(b);
    }
    merc[1].mval[0] = nat_a;
    merc[1].mval[1] = 80;
    // The bid of 128 is 80 percent of this band's price of 160.
    mercbid(nat_a, 1) = 128;
    mercdest(nat_a, 1) = home;
    shoot([] { hiremercs(nat_a, home); }, "wealth-mercs");
    mercbid(nat_a, 1) = 0;
}

TEST_F(WealthPicture, MagicGems)
{
    // The gems are carried by the mage, while the screen is opened for the whole nation.
    com[mage].gems[0] = 6;
    com[mage].gems[4] = 3;
    shoot([] { viewgems(nat_a); }, "wealth-gems");
}

}  // namespace wealthpictures
