// The Enchantments phase and the rituals of this family hosted by the built
// program: the fixture game with one enchantment in force at a time, and
// with casters of each family (a global enchantment against a rival, a
// dispel, a teleport, a transformation and a wish of each kind), each
// hosted twice with the seam fixed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "magic/items/ench.h"
#include "magic/rituals/wishparse.h"
#include "magic/spells/spellbook.h"
#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "world/armies/hostorder.h"
#include "world/provinces/terrain.h"

using namespace scen;

namespace {

constexpr int s_global = 57;  // the built-in enchantment ritual row: "Scrying"

// Hosts the game twice from the same files: both runs must write the same
// bytes.
void hostedtwicethesame(sandbox &box, const std::map<std::string, std::string> &env = {})
{
    const result r = hosttwicesame(box, {}, env);
    ASSERT_EQ(r.code, 0) << r.err << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
}

class EnchantmentWorld : public ::testing::TestWithParam<int> {
protected:
    sandbox box;
};

TEST_P(EnchantmentWorld, HostedTwiceWritesTheSameFiles)
{
    buildworld();
    // The computer nation's god holds the enchantment; the other nations'
    // troops stand where the month's rules reach them.
    for (int l = 1; l <= 6; l++) {
        land[l].domnation = COMP;
        land[l].domstr = 3;
    }
    landmap[2].terrain |= tmask(tb_forest) | tmask(tb_coastal);
    landmap[4].terrain |= tmask(tb_freshwater);
    land[6].fortnr = 1;
    land[6].fortowner = HUMAN;
    land[6].owner = COMP;
    const int nr = GetParam();
    const int target = (nr == 37 || nr == 68 || nr == 99 || (nr >= 134 && nr <= 137)) ? 6 : -1;
    const int e = newench(nr, target, 4, target > 0 ? 5 : 1000);
    ASSERT_GE(e, 0);
    ench[e].enchval = s_global;
    if (nr == 80) ench[e].eint[0] = ench[e].eint[1] = ench[e].eint[2] = 1;
    if (nr == 43) {
        ench[e].eint[0] = -200;
        for (int k = 1; k < 5; k++) ench[e].eint[k] = 1;
    }
    if (nr == 87) ench[e].ench18 = 5;
    if (nr == 133) ench[e].target = 5;
    writeworld();
    hostedtwicethesame(box);
}

INSTANTIATE_TEST_SUITE_P(Blocks, EnchantmentWorld,
                         ::testing::Values(10, 14, 18, 19, 24, 26, 29, 30, 37, 42, 43, 44, 49, 50, 52, 56, 68, 75,
                                           79, 80, 82, 87, 90, 93, 99, 118, 124, 125, 133, 134, 135, 136, 137));

// The fixture mod's ritual rows, one of each family.
constexpr int s_quell = 3000, s_break = 3001, s_leap = 3002, s_change = 3003, s_wish = 3004;

const char *fixturemod = R"(#modname "Fixture rituals"
#description "Rituals of every family for the host tests"
#selectspell 3000
#clear
#name "Fixture Winter"
#school 0
#researchlevel 0
#path 0 0
#pathlevel 0 1
#fatiguecost 100
#effect 10081
#damage 44
#nreff 1
#end
#selectspell 3001
#clear
#name "Fixture Breaking"
#school 0
#researchlevel 0
#path 0 0
#pathlevel 0 1
#fatiguecost 100
#effect 10157
#damage 0
#nreff 1
#end
#selectspell 3002
#clear
#name "Fixture Leap"
#school 0
#researchlevel 0
#path 0 0
#pathlevel 0 1
#fatiguecost 100
#effect 10019
#damage 0
#nreff 1
#end
#selectspell 3003
#clear
#name "Fixture Changing"
#school 0
#researchlevel 0
#path 0 0
#pathlevel 0 1
#fatiguecost 100
#effect 10044
#damage 0
#nreff 1
#end
#selectspell 3004
#clear
#name "Fixture Wishing"
#school 0
#researchlevel 0
#path 0 0
#pathlevel 0 1
#fatiguecost 100
#effect 10034
#damage 0
#nreff 1
#end
)";

class RitualFamilies : public ::testing::Test {
protected:
    sandbox box;
    int next = 20;  // the next free unit and commander numbers
    int nextcom = 3;
    // A mage of the human nation in its capital ordered to cast the spell.
    int caster(int snr, int arg2, int arg3)
    {
        const int u = next++;
        const int c = nextcom++;
        setunit(u, 20, 10, 1, HUMAN);
        setcom(c, u, "Fixture Adept");
        com[c].path[0] = 3;
        com[c].hostorder = ho_ritual;
        com[c].orderarg[0] = snr;
        com[c].orderarg[1] = 1;
        com[c].orderarg[2] = arg2;
        com[c].orderarg[3] = arg3;
        return c;
    }
};

TEST_F(RitualFamilies, CastsOfEveryFamilyHostedTwiceWriteTheSameFiles)
{
    const std::string mods = box.root + "/mods";
    mkdir(mods.c_str(), 0700);
    mkdir((mods + "/fix").c_str(), 0700);
    std::ofstream(mods + "/fix/fixrit.zqm") << fixturemod;
    buildworld();
    gameinfo.nmods = 0;
    std::snprintf(gameinfo.modname[0], sizeof gameinfo.modname[0], "fixrit.zqm");
    std::snprintf(gameinfo.modfolder[0], sizeof gameinfo.modfolder[0], "fix");
    land[1].lab = 1;
    kingdom[HUMAN].gems[0] = 200;
    spellstuff[HUMAN].reslevel[0] = 3;
    for (int s : {s_quell, s_break, s_leap, s_change, s_wish}) addtospellbook(s, HUMAN);
    // The rival: the computer nation's winter.
    const int rival = newench(44, -1, 4, 1000);
    ench[rival].enchval = s_global;
    ench[rival].known = 2;
    caster(s_quell, 0, 0);
    caster(s_break, 0, 0);
    caster(s_leap, 2, 0);
    caster(s_change, 0, 0);
    for (int kind : {wk_item, wk_monster, wk_bloodslaves, wk_gold, wk_gems, wk_magic, wk_strength, wk_armageddon,
                     wk_dominion, wk_troops, wk_food, wk_population, wk_death, wk_goddeath, wk_provinces,
                     wk_experience, wk_horror, wk_uncurse, wk_nothing})
        caster(s_wish, kind, kind == wk_goddeath ? COMP : kind == wk_item ? 1 : kind == wk_monster ? 21 : 100);
    writeworld();
    writeorders(HUMAN, PASSWORD);
    hostedtwicethesame(box, {{"VRN6_MODS", mods}});
    ASSERT_TRUE(loadhosted());
    const std::string said = messagesfor(HUMAN);
    EXPECT_NE(said.find("has cast Fixture Winter."), std::string::npos) << said;
    EXPECT_NE(said.find("has cast Fixture Wishing."), std::string::npos) << said;
    EXPECT_NE(said.find("has cast Fixture Leap."), std::string::npos) << said;
    EXPECT_NE(said.find("Suddenly huge amounts of magic gems appeared in the laboratory."), std::string::npos) << said;
    EXPECT_NE(said.find("The entire earth trembled"), std::string::npos) << said;
}

}  // namespace
