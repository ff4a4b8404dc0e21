// The order letters of the turn screen: each letter's order for the
// selected commanders, P and W chosen by the province, V gathering blood
// slaves, the letter acting on the token under the pointer when nothing is
// selected, and commanders of other nations left alone.
#include "tests/screens/turn/screenfix.h"

#include "screens/orders/shortcuts.h"
#include "world/orders/comsel.h"

using namespace turnfx;

namespace orderletterstest {

constexpr int holy = 9, blood = 8;

class OrderLetters : public TurnWorld {
protected:
    // Puts a "-" line before the first command and after each one, so that a frame passes between
    // them. {"type R", "type e"} becomes "-", "type R", "-", "type e", "-".
    static std::string script(std::initializer_list<std::string> lines)
    {
        std::string s = "-\n";
        for (const std::string &l : lines) s += l + "\n-\n";
        return s;
    }
};

TEST_F(OrderLetters, EachLetterGivesItsOrder)
{
    struct lettercase {
        const char *what;
        int lnr, mnr;
        const char *keys;
        int order;
    } cases[] = {
        {"R researches", homeprov, mon_mage, "type R", ho_research},
        {"X patrols", homeprov, mon_mage, "type X", ho_patrol},
        {"S searches", homeprov, mon_mage, "type S", ho_search},
        {"D defends", homeprov, mon_mage, "type D", ho_defend},
        {"P preaches at home", homeprov, mon_mage, "type P", ho_preach},
        {"P hides and preaches abroad", 5, mon_scout, "type P", ho_preach2},
        {"W waits at home", homeprov, mon_mage, "type W", ho_wait},
        {"W hides and waits abroad", 5, mon_scout, "type W", ho_hidewait},
        {"L pillages", homeprov, mon_mage, "type L", ho_pillage},
    };
    for (const lettercase &k : cases) {
        SCOPED_TRACE(k.what);
        mkcom(1, k.lnr, k.mnr);
        com[1].path[holy] = 1;
        // The starting order must differ from the expected one, or a letter that did nothing would
        // pass. Defend serves for every row but D, which starts from research.
        com[1].hostorder = static_cast<uint8_t>(k.order == ho_defend ? ho_research : ho_defend);
        play.first = k.lnr;
        const std::string t1 = areamiddle(recordscreen(screen, "-\n"), 600001);
        // An empty answer means the token was not found, and the click below would have no
        // position.
        ASSERT_FALSE(t1.empty());
        recordscreen(screen, script({"click " + t1, k.keys, "type e"}).c_str());
        EXPECT_EQ(com[1].hostorder, k.order);
    }
}

TEST_F(OrderLetters, WithNothingSelectedTheTokenUnderThePointerIsOrdered)
{
    mkcom(1, homeprov);
    mkcom(2, homeprov);
    const std::string look = recordscreen(screen, "-\n");
    const std::string t2 = areamiddle(look, 600002);
    ASSERT_FALSE(t2.empty());
    // The pointer is only moved, never clicked, so commander 2 is not selected when the letter
    // arrives. Commander 1 stands in the same province and shows that the order goes to one token,
    // not to the whole province.
    recordscreen(screen, script({"move " + t2, "type R", "type e"}).c_str());
    EXPECT_EQ(com[2].hostorder, ho_research);
    EXPECT_EQ(com[1].hostorder, ho_defend);
    // Over the map, nobody.
    recordscreen(screen, script({"move " + at(5), "type X", "type e"}).c_str());
    EXPECT_EQ(com[1].hostorder, ho_defend);
}

TEST_F(OrderLetters, VGathersTheBloodSlavesOfTheProvince)
{
    mkcom(1, homeprov);
    mkcom(2, homeprov);
    mkcom(3, homeprov);
    com[2].gems[blood] = 4;
    com[3].gems[blood] = 9;
    const std::string t1 = areamiddle(recordscreen(screen, "-\n"), 600001);
    recordscreen(screen, script({"click " + t1, "type V", "type e"}).c_str());
    // The selected commander starts with none and ends with 4 + 9 = 13. The zero sum below shows
    // that the slaves were moved, not copied.
    EXPECT_EQ(com[1].gems[blood], 13);
    EXPECT_EQ(com[2].gems[blood] + com[3].gems[blood], 0);
}

TEST_F(OrderLetters, TheSpaceBarOpensTheMenuOfTheSelected)
{
    mkcom(1, homeprov);
    const std::string t1 = areamiddle(recordscreen(screen, "-\n"), 600001);
    const std::string rec =
        recordscreen(screen, script({"click " + t1, "key space", "clickon Research", "type e"}).c_str());
    EXPECT_NE(rec.find("'Mage 1'"), std::string::npos) << "the menu's title";
    EXPECT_EQ(com[1].hostorder, ho_research);
}

TEST_F(OrderLetters, TheOrderLineOfATokenOpensItsMenu)
{
    mkcom(1, homeprov);
    // This is the id of the order line, not of the token, and nothing is selected first: the click
    // alone has to lead to the right commander's menu.
    const std::string line = areamiddle(recordscreen(screen, "-\n"), 100001);
    ASSERT_FALSE(line.empty());
    recordscreen(screen, script({"click " + line, "clickon Patrol Province", "type e"}).c_str());
    EXPECT_EQ(com[1].hostorder, ho_patrol);
}

TEST_F(OrderLetters, AnotherNationsCommanderInTheSelectionIsLeftAlone)
{
    mkcom(1, homeprov);
    mkcom(2, homeprov, mon_mage, nat_b);
    // The rival's commander comes first on purpose: a walk that stopped at it would leave
    // commander 1 without its order. The list ends at -1.
    comsel[0] = 2;
    comsel[1] = 1;
    comsel[2] = -1;
    ordershortcut(104, nat_a);
    EXPECT_EQ(com[1].hostorder, ho_research);
    EXPECT_EQ(com[2].hostorder, ho_defend);
    // Stale codes of commanders that are gone or not the nation's.
    com[1].hostorder = ho_defend;
    // A rival's commander, a number past the table and a negative one: each call must return
    // without touching an order.
    orderline(2, nat_a);
    orderline(MAXCOMS + 5, nat_a);
    orderline(-3, nat_a);
    // Commander 1 no longer has a unit but is still selected, so the shortcut meets an entry with
    // no unit number to look up.
    com[1].unr = -1;
    comsel[0] = 1;
    comsel[1] = -1;
    ordershortcut(104, nat_a);
    EXPECT_EQ(com[2].hostorder, ho_defend);
}

}  // namespace orderletterstest
