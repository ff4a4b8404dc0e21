// Summoning rituals cast from the commander: counts with their bonuses, the
// dead a summons uses up, hosts sent into another province in groups, the
// summoner's own bonus and the Jinn that takes its lamp.
#include "tests/host/rituals/ritfix.h"

#include <algorithm>

#include "magic/items/ench.h"
#include "host/rituals/summons.h"
#include "magic/summon.h"
#include "world/magic/enchquery.h"
#include "world/provinces/evtfields.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"

using namespace ritfix;

namespace {

// Each test builds one spell in slot s_sum with summon(), casts it from the caster commander and
// then checks the world tables. The number of creatures is read by scanning living units by type,
// owner and province, so a test needs no handle on what was made. Tests that send a host abroad
// set the target with order() before the cast. Two tests call summonbonus and longdeadtype
// directly instead. The creature types must be registered in SetUp before a cast can make them.
constexpr int s_sum = s_first;
constexpr int mon_soulless = 197, mon_longdead = 191, mon_jinn = 490;
constexpr int i_lamp = 40;

class Summons : public Ritual {
protected:
    void SetUp() override
    {
        Ritual::SetUp();
        monstats s;
        fxcommon::basemon(mon_soulless, "Soulless", s, 0);
        fxcommon::basemon(mon_longdead, "Longdead Horseman", s, 0);
        for (int m : {914, 915, 2119}) fxcommon::basemon(m, "Soulless Warrior", s, 0);
        fxcommon::basemon(mon_jinn, "Jinn", s, 0);
    }
    // Fills the one spell slot and returns its number, so the call can stand inside cast(). The
    // code goes into damage and is either a monster number or a negative code for a choice among
    // the dead. A second call overwrites the first spell, so a test has to cast before it builds
    // another.
    int summon(int effect, int code, int nreff, std::initializer_list<spellfx::kv> attrs = {})
    {
        ritual(s_sum, "Fixture Summoning", effect, attrs);
        spell[s_sum].damage = code;
        spell[s_sum].nbr = static_cast<int16_t>(nreff);
        return s_sum;
    }
    // Commanders of the caster's nation in the province other than him.
    std::vector<int> leaders(int lnr)
    {
        std::vector<int> v;
        for (int c = 0; c <= highestcom; c++) {
            const int u = com[c].unr;
            // The test for u >= 0 must come before the unit lookups, because a commander row
            // without a unit would otherwise index the table below zero.
            if (c != caster && u >= 0 && unit[u].hp > 0 && unit[u].owner == CASTNAT && unit[u].lnr == lnr)
                v.push_back(c);
        }
        return v;
    }
    static int squadsize(int sq)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].squad == sq) n++;
        return n;
    }
};

TEST_F(Summons, CountZeroWithoutBonusCreatesNothing)
{
    cast(summon(10001, mon_soldier, 0));
    EXPECT_EQ(units(mon_soldier, CASTNAT, HOME), 0);
}

TEST_F(Summons, EnchantmentBonusesCanLiftANegativeCount)
{
    const int e = newench(77, HOME, -1, 1);
    ASSERT_GE(e, 0);
    // Both 754 and 758 name the active enchantment 77 and together add 6. The pair 757 names 78,
    // which was never created, and so adds nothing.
    cast(summon(10001, mon_soldier, -3, {{754, 77}, {758, 77}, {757, 78}}));
    EXPECT_EQ(units(mon_soldier, CASTNAT, HOME), 3);  // -3 + 1 + 5
}

TEST_F(Summons, SoullessFromAProvinceWithoutDead)
{
    corpses(HOME) = 0;
    corpses2(HOME) = 0;
    // Code -1 still makes both soulless when the province has no dead, and neither corpse count
    // may drop below zero.
    cast(summon(10001, -1, 2));
    EXPECT_EQ(units(mon_soulless, CASTNAT, HOME), 2);
    EXPECT_EQ(corpses(HOME), 0);
    EXPECT_EQ(corpses2(HOME), 0);
}

TEST_F(Summons, AHostOfSoullessUsesUpTheTargetsDead)
{
    corpses(3) = 3;
    corpses2(3) = 5;
    order(3);
    // Ten are asked for, but the province holds only 3 + 5 = 8 dead, so eight come and both counts
    // end at zero.
    cast(summon(10037, -3, 10));
    EXPECT_EQ(corpses(3), 0);
    EXPECT_EQ(corpses2(3), 0);
    int made = 0;
    // Counts by owner and province rather than by type, so the total holds whichever of the
    // registered soulless types arrive.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == CASTNAT && unit[u].lnr == 3) made++;
    EXPECT_EQ(made, 8);  // one leader and seven: h = 8 in one group
}

TEST_F(Summons, AHostSplitsIntoGroupsEachWithALeader)
{
    order(4);
    cast(summon(10037, mon_soldier, 12, {{791, -5}}));
    const std::vector<int> l = leaders(4);
    // Stops the test here when the number of groups is wrong, since the sizes below would then
    // mean nothing.
    ASSERT_EQ(l.size(), 3u);
    std::vector<int> sizes;
    for (int c : l) sizes.push_back(squadsize(com[c].squad[0]));
    // Sorted so that the check does not depend on the order in which the groups got their
    // commander rows. The squads hold 3, 4 and 4, so no two differ by more than one.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{3, 4, 4}));
}

TEST_F(Summons, AHostNeedsAProvinceOnTheMap)
{
    // The targets 0 and ROW + 1 lie just outside the row of provinces on either side, and the loop
    // below covers both ends too, so a leader placed off the map would be found.
    order(0);
    cast(summon(10037, mon_soldier, 5));
    order(ROW + 1);
    cast(summon(10037, mon_soldier, 5));
    for (int l = 0; l <= ROW + 1; l++) EXPECT_TRUE(leaders(l).empty()) << l;
}

TEST_F(Summons, UndeadBonusForTheCodeAndTheNamedType)
{
    // The attributes sit on the caster's monster type. Value 2 serves code -2 and the two named
    // undead types, and value 4 serves monster 259; the two are not added together. A plain
    // soldier gets 0, and so does a caster of -1.
    setmonattr(mon_mage, static_cast<ukey>(365), 2);
    setmonattr(mon_mage, static_cast<ukey>(102), 4);
    EXPECT_EQ(summonbonus(caster, -2), 2);
    EXPECT_EQ(summonbonus(caster, mon_longdead), 2);
    EXPECT_EQ(summonbonus(caster, mon_soulless), 2);
    EXPECT_EQ(summonbonus(caster, 259), 4);
    EXPECT_EQ(summonbonus(caster, mon_soldier), 0);
    EXPECT_EQ(summonbonus(-1, -2), 0);
}

TEST_F(Summons, LongdeadWithChanceZeroStillDrawsTwice)
{
    // Makes the expected two draws by hand, keeps the generator state they lead to, then winds
    // back so that longdeadtype starts from the same place. If d is 4, the expected type is 195.
    const gamerndstate g = gamernd;
    const int d = rndn(6);
    rndn(100);
    const gamerndstate expected = gamernd;
    gamernd = g;
    EXPECT_EQ(longdeadtype(CASTNAT, 0), 191 + d);
    // Comparing the whole state shows that the second draw is made even at chance 0. Skipping it
    // would shift every later random result of the turn.
    EXPECT_EQ(std::memcmp(&gamernd, &expected, sizeof expected), 0);
}

TEST_F(Summons, AJinnTakesTheLamp)
{
    fxcommon::attritem(i_lamp, 6, {{static_cast<ukey>(1430), 1}});
    com[caster].itemslot[2] = i_lamp;
    // The count is 0, yet one Jinn comes, so this effect does not take its number from nbr.
    cast(summon(10021, mon_jinn, 0));
    EXPECT_EQ(units(mon_jinn, CASTNAT, HOME), 1);
    EXPECT_EQ(com[caster].itemslot[2], 0);
}

TEST_F(Summons, AUniqueMonsterComesOnlyWhenNoneLives)
{
    cast(summon(10093, mon_jinn, 0));
    EXPECT_EQ(units(mon_jinn, CASTNAT, HOME), 1);
    // The Jinn of the first cast is still alive, so the count stays at one and the caster's nation
    // is told that no one answered.
    cast(summon(10093, mon_jinn, 0));
    EXPECT_EQ(units(mon_jinn, CASTNAT, HOME), 1);
    EXPECT_EQ(said(CASTNAT, "No one answered the spell."), 1);
}

}  // namespace

namespace {

TEST_F(Summons, BreakingTheSealKillsNineTenthsAndDarkensTheWorld)
{
    for (int m : {1490, 2497, 2498, 2499, 2500}) fxcommon::basemon(m, "Fixture Shade", monstats{}, 0);
    land[HOME].population = 400;
    land[HOME].sites[0] = 112;
    corpses(HOME) = 0;
    cast(summon(10116, 0, 0));
    EXPECT_EQ(land[HOME].sites[0], 165);
    // Nine tenths of 400 is 360, which leaves 40. The corpses gain those 360 less 36, and 36 is
    // also the sum of the 9 and 27 creatures counted below.
    EXPECT_EQ(land[HOME].population, 40);
    EXPECT_EQ(corpses(HOME), 360 - 36);
    EXPECT_EQ(units(1490, CASTNAT, HOME), 9);
    EXPECT_EQ(units(2497, CASTNAT, HOME), 27);
    EXPECT_GE(findench(98, -1, -1), 0);
    int everyone = 0;
    // Free message slots are skipped so that text left in them is not counted, and only a record
    // addressed to player -2 qualifies.
    for (const msgrec &m : msg)
        if (m.msgtype != MSGFREE && m.player == -2 && std::strstr(m.text, "has broken the Seal")) everyone++;
    EXPECT_EQ(everyone, 1);
}

}  // namespace
