// The spare boxes of the turn screen under scripted input: the list of
// units waiting off the map, and a heading on its band.
#include "tests/screens/turn/screenfix.h"

#include <vector>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/layout/layout.h"
#include "screens/turn/spareroutines.h"

using namespace turnfx;

namespace spareboxestest {

int filternation = -1, filterhome = -1;
void waiting() { bpu(filternation, filterhome); }
void banded()
{
    clearbox();
    headingband(300, "Fixture Heading");
    boxtext(9, "Exit");
    showbox(-1, -1);
    modechange(1, 0);
}

class SpareBoxes : public TurnWorld {};

TEST_F(SpareBoxes, PartialUnitsAvailable)
{
    struct waitcase {
        const char *what;
        int nation, home;
        std::vector<int> listed, left;
    } cases[] = {
        {"everyone waiting", -1, -1, {110, 111, 112}, {113}},
        {"the nation's", nat_a, -1, {110, 111}, {112, 113}},
        {"of one home value", -1, 4, {111}, {110, 112, 113}},
    };
    for (const waitcase &k : cases) {
        SCOPED_TRACE(k.what);
        for (int u = 110; u <= 113; u++) fxcommon::baseunit(u, mon_mage, 10, -20, nat_a).homelnr = 2;
        unit[111].homelnr = 4;
        unit[112].owner = nat_b;
        unit[113].lnr = homeprov;
        filternation = k.nation, filterhome = k.home;
        const std::string rec = recordscreen(waiting, "-\ntype i\n");
        EXPECT_NE(rec.find("'Partial Units Available'"), std::string::npos);
        EXPECT_NE(rec.find("screen returned"), std::string::npos) << "i leaves";
        for (int u : k.listed) EXPECT_NE(rec.find("| id " + std::to_string(100000 + u) + " "), std::string::npos) << u;
        for (int u : k.left) EXPECT_EQ(rec.find("| id " + std::to_string(100000 + u) + " "), std::string::npos) << u;
    }
}

TEST_F(SpareBoxes, AHeadingOnItsBand)
{
    const std::string rec = recordscreen(banded, "-\n");
    // The box's items in their order: the band, the gap that centres the
    // heading, the heading, the band closed.
    const size_t items = rec.find("boxitem 0 ");
    ASSERT_NE(items, std::string::npos);
    const size_t text = rec.find("'Fixture Heading'", items);
    ASSERT_NE(text, std::string::npos);
    const size_t open = rec.find("Type100", items);
    EXPECT_LT(open, text) << "a band opens before the heading";
    EXPECT_NE(rec.find("Type100", text), std::string::npos) << "and closes after it";
}

}  // namespace spareboxestest
