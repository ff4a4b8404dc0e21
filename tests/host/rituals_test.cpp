// The ritual phases of the month driven from the order: commanders with a
// cast order hosted through "Magic rituals", and queued remote attacks
// through "Resolving Far Kill Rituals".
#include <vector>

#include "world/units/unitlists.h"
#include "host/phases/phases.h"
#include "host/rituals/rituals.h"
#include "host/rituals/farkill.h"
#include "magic/spells/spellbook.h"
#include "tests/host/armies/armiesfix.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/armies/hostorder.h"
#include "world/provinces/landname.h"
#include "world/tables/item.h"

using namespace armiesfix;

namespace {

constexpr int s_unique = 40;    // one casting per target province
constexpr int s_plain = 41;     // a ritual made only of its attributes
constexpr int s_search = 42;    // monthly search of the land
constexpr int s_teleport = 43;  // a ritual the phase fights a battle after
constexpr int s_farkill = 44;   // a queued remote attack
constexpr int OTHER = 13;       // a third nation
constexpr int i_wand = 30;

// The spell table as the game data left it: the tests here make a small
// table of their own and put the game's back afterwards.
std::vector<spellrec> keptspells;

class Rituals : public Armies {
protected:
    void SetUp() override
    {
        keptspells.assign(spell, spell + MAXSPELLS);
        Armies::SetUp();
        kingdom[OTHER].controller = 2;
        kingdom[OTHER].nationnr = OTHER;
        spellfx::emptytable();
        ritual(s_unique, "Fixture Ward", 10085, {{725, 1}});
        ritual(s_plain, "Fixture Rite", 10085, {});
        ritual(s_search, "Fixture Search", 10048, {});
        ritual(s_teleport, "Fixture Leap", 10019, {});
        ritual(s_farkill, "Fixture Far Strike", 10091, {});
        consistent::makeconsistent(runfix::mon_captain, GODLAND);
    }
    void TearDown() override
    {
        std::copy(keptspells.begin(), keptspells.end(), spell);
        Armies::TearDown();
    }
    static void ritual(int snr, const char *name, int effect, std::initializer_list<spellfx::kv> attrs)
    {
        spellfx::mkspell(snr, {name, 0, 1, 0, 1, effect, attrs});
        spell[snr].fatigue = 100;  // one fire gem
    }
    // A mage of the nation in the province ordered to cast the spell with
    // the gems at the target; the spell goes into the nation's book.
    static int mage(int nation, int lnr, int snr, int gems, int target, int order = ho_ritual, bool book = true)
    {
        const int c = newcom(runfix::mon_captain, nation, lnr);
        com[c].path[0] = 2;
        com[c].hostorder = static_cast<uint8_t>(order);
        com[c].orderarg[0] = snr;
        com[c].orderarg[1] = gems;
        com[c].orderarg[2] = target;
        if (book) addtospellbook(snr, nation);
        return c;
    }
    static int casts(int nation)
    {
        int n = 0;
        for (const std::string &t : texts(nation))
            if (t.find(" has cast ") != std::string::npos) n++;
        return n;
    }
    static int count(int nation, const std::string &part)
    {
        int n = 0;
        for (const std::string &t : texts(nation))
            if (t.find(part) != std::string::npos) n++;
        return n;
    }
};

TEST_F(Rituals, OneCastingPerTargetGoesToTheLaterCaster)
{
    const int a = mage(ATT, 1, s_unique, 1, 3);
    const int b = mage(DEF, 2, s_unique, 1, 3);
    // The phase's shuffle, drawn ahead on a copy of the generator.
    const gamerndstate g = gamernd;
    pushunitlist();
    makeunitlist(-1, -1, 1, 0);
    int last = -1;
    for (int u = nextunit(); u >= 0; u = nextunit())
        if (unit[u].cnr == a || unit[u].cnr == b) last = unit[u].cnr;
    popunitlist();
    gamernd = g;
    host_c();
    const int winner = last, loser = last == a ? b : a;
    const int wn = unit[com[winner].unr].owner, ln = unit[com[loser].unr].owner;
    EXPECT_EQ(casts(wn), 1);
    EXPECT_EQ(casts(ln), 0);
    const std::string where = landname(3, ln, 1);
    EXPECT_EQ(count(ln, "failed to cast Fixture Ward at " + where + " due to another similar ritual interfering."), 1);
    EXPECT_EQ(count(wn, "interfering"), 0);
    EXPECT_EQ(com[a].hostorder, 0);
    EXPECT_EQ(com[b].hostorder, 0);
}

TEST_F(Rituals, ItemRitualNeedsNoBookNorCostAndItsMonthlyOrderTakesNoGems)
{
    fxcommon::baseitem(i_wand);
    std::snprintf(item[i_wand].spell, sizeof item[i_wand].spell, "%s", "Fixture Rite");
    kingdom[ATT].gems[0] = 5;
    const int c = mage(ATT, 1, s_plain, 0, 1, ho_monthlyritual, false);
    com[c].path[0] = 0;  // too low for the ritual by the book
    com[c].itemslot[0] = i_wand;
    host_c();
    EXPECT_EQ(casts(ATT), 1);
    EXPECT_EQ(com[c].hostorder, ho_monthlyritual);
    EXPECT_EQ(kingdom[ATT].gems[0], 5);
}

TEST_F(Rituals, RitualMissingFromTheBookIsNeverCast)
{
    kingdom[ATT].gems[0] = 5;
    const int once = mage(ATT, 1, s_plain, 1, 1, ho_ritual, false);
    const int monthly = mage(ATT, 1, s_plain, 1, 1, ho_monthlyritual, false);
    host_c();
    EXPECT_EQ(casts(ATT), 0);
    EXPECT_EQ(com[once].hostorder, 0);
    EXPECT_EQ(com[monthly].hostorder, 0);
    EXPECT_EQ(kingdom[ATT].gems[0], 5);
}

TEST_F(Rituals, MonthlyOrderSetsNextMonthsGemsAsideOrEnds)
{
    kingdom[ATT].gems[0] = 3;    // pays next month's two
    kingdom[OTHER].gems[0] = 1;  // cannot
    const int payer = mage(ATT, 1, s_plain, 2, 1, ho_monthlyritual);
    const int poor = mage(OTHER, 2, s_plain, 2, 2, ho_monthlyritual);
    host_c();
    EXPECT_EQ(casts(ATT), 1);
    EXPECT_EQ(casts(OTHER), 1);
    EXPECT_EQ(com[payer].hostorder, ho_monthlyritual);
    EXPECT_EQ(kingdom[ATT].gems[0], 1);
    EXPECT_EQ(com[poor].hostorder, 0);
    EXPECT_EQ(kingdom[OTHER].gems[0], 1);
}

TEST_F(Rituals, MonthlySearchWithNoTargetLeftEnds)
{
    kingdom[ATT].gems[0] = 5;
    const int c = mage(ATT, 1, s_search, 1, 1, ho_monthlyritual);
    host_c();
    EXPECT_EQ(casts(ATT), 1);
    EXPECT_EQ(com[c].hostorder, 0);
    EXPECT_LE(com[c].orderarg[2], 0);
    EXPECT_EQ(kingdom[ATT].gems[0], 5);
}

TEST_F(Rituals, OnlyTheFirstThousandBattlesAreRecordedWhileEveryoneCasts)
{
    for (int i = 0; i < SPELLBATTLES + 1; i++) mage(ATT, 1, s_teleport, 1, 2);
    host_c();
    EXPECT_EQ(spellbattlecount(), SPELLBATTLES);
    EXPECT_EQ(casts(ATT), SPELLBATTLES + 1);
    for (int i = 0; i < spellbattlecount(); i++) {
        EXPECT_EQ(spellbattleentry(i).lnr, 2);
        EXPECT_EQ(spellbattleentry(i).nation, ATT);
    }
}

TEST_F(Rituals, EachNationsRemoteAttacksOnAProvinceAreFoughtOnce)
{
    army(DEF, 4, 3);
    int casters[4];
    for (int i = 0; i < 3; i++) casters[i] = mage(ATT, 1, s_farkill, 1, 4);
    casters[3] = mage(OTHER, 1, s_farkill, 1, 4);
    for (int c : casters) ASSERT_GE(queuefarkill(c, s_farkill, 4, 1), 0);
    EXPECT_EQ(countfarkill(4), 4);
    host_farkill();
    EXPECT_EQ(highfarkillrit, -1);
    for (int n : {ATT, OTHER, DEF}) {
        const std::string said = std::string("There was an incident in ") + landname(4, n, 1) + ".";
        EXPECT_EQ(count(n, said), n == DEF ? 2 : 1) << n;
    }
}

TEST_F(Rituals, CastingFromTheOrderQueuesTheRemoteAttack)
{
    kingdom[ATT].gems[0] = 5;
    const int c = mage(ATT, 1, s_farkill, 1, 4);
    host_c();
    EXPECT_EQ(casts(ATT), 1);
    EXPECT_EQ(highfarkillrit, 0);
    EXPECT_EQ(fkr[0][fkr_caster], c);
    EXPECT_EQ(fkr[0][fkr_target], 4);
    EXPECT_GT(fkr[0][fkr_value], 0);
    EXPECT_EQ(com[c].hostorder, 0);
}

}  // namespace
