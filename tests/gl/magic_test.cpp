// The magic screens drawn with a real GL context (the window of
// screens_test.cpp): the spell chooser of a mage with four paths, a school
// screen, a spell card with its chain of follow-on spells and the research
// screen, compared with their references "magic-*" in
// tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include "tests/screens/magic/magicfix.h"

#include "gui/areas/areas.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "runtime/folders.h"
#include "screens/magic/researchscreen.h"
#include "screens/magic/spellcard.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"
#include "world/nations/rescost.h"

namespace magicpictures {

using namespace magicfx;

struct MagicPicture : OrderWorld {
    themedwindow window;
    void SetUp() override
    {
        OrderWorld::SetUp();
        window.start();
        makemagic();
        resetspellscroll();
        resetschoolfilter();
        com[mage].path[0] = 2;
        com[mage].path[1] = 1;
        com[mage].path[3] = 1;
        com[mage].path[5] = 1;
    }
    void TearDown() override
    {
        window.end();
        resetschoolfilter();
        for (int s = 1; s < sp_end; s++) clearspell(s);
        setspellend(1);
        OrderWorld::TearDown();
    }
    static void shoot(void (*screen)(), const std::string &name)
    {
        const std::string p = testing::TempDir() + name + ".png";
        std::remove(p.c_str());
        std::string script;
        for (int i = 0; i < 10; i++) script += "-\n";
        script += "shot " + p + "\n-\nkey esc\n-\nkey esc\n-\nkey esc\n";
        std::string err;
        ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
        screen();
        stopscriptinput();
        matchesreference(name, p);
    }
};

TEST_F(MagicPicture, TheSpellChooserOfAMageWithFourPaths)
{
    shoot([] { choosespell("Choose spell", mage, 0, nullptr); }, "magic-choosespell");
}

TEST_F(MagicPicture, ASchoolScreen)
{
    shoot([] { viewschool(nat_a, 0, 2, 0, 0); }, "magic-school");
}

TEST_F(MagicPicture, ASpellCardWithAChain)
{
    spell[sp_chain1].nextspell = sp_chain2;
    spell[sp_chain2].nextspell = -sp_chain3;
    shoot([] { spellcard_all(sp_chain1); }, "magic-spellcard");
}

TEST_F(MagicPicture, TheResearchScreen)
{
    for (int s = 0; s < NSCHOOLS; s++) {
        spellstuff[nat_a].reslevel[s] = static_cast<int16_t>(s + 1);
        spellstuff[nat_a].respoints[s] = researchcost(s + 2) * s / 8;
    }
    const int16_t q[] = {2, 2, 4, -1};
    std::copy(std::begin(q), std::end(q), spellstuff[nat_a].resqueue);
    shoot([] { viewresearch(nat_a); }, "magic-research");
}

}  // namespace magicpictures
