// Rituals on the caster, his units and provinces cast from the commander:
// the blood feast, lichcraft, unit effects, ravens, forts, gold, and the
// immune caster who ends the whole call.
#include "tests/host/rituals/ritfix.h"

#include <cstdio>
#include <cstring>

#include "units/unitfx.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fort.h"
#include "world/units/unitattr.h"

using namespace ritfix;

namespace {

// Casts rituals that act on the caster, on his nation's units, or on land and treasury, and checks
// the resulting state beside the message. The helper rite() rebuilds one shared row and hands it
// to cast, but leaves the order untouched, so a test that needs a target sets it first. Several
// tests cast repeatedly in one world and therefore reset the field they measure, or build on what
// the cast before left there.
constexpr int s_self = s_first;
constexpr int mon_lich = 178;

class Self : public Ritual {
protected:
    int rite(int effect, int64_t damage = 0, std::initializer_list<spellfx::kv> attrs = {})
    {
        ritual(s_self, "Fixture Rite", effect, attrs);
        spell[s_self].damage = damage;
        return s_self;
    }
};

TEST_F(Self, ABloodFeastConsumesAHalfToOneAndAHalfTimesItsDamage)
{
    for (int seed = 1; seed <= 30; seed++) {
        // The old messages are freed for each seed, so the count below sees this feast alone.
        for (int m = 0; m < MAXMSG; m++) msg[m].msgtype = MSGFREE;
        land[HOME].population = 5000;
        setgamernd(seed);
        cast(rite(10118, 50));
        const int n = 5000 - land[HOME].population;
        // Population is stored in tens: a damage of 50 takes 25 to 75 units, and the message names
        // ten times that number of people.
        EXPECT_GE(n, 25);
        EXPECT_LE(n, 75);
        char want[100];
        std::snprintf(want, sizeof want, " consumed %d people", 10 * n);
        EXPECT_EQ(said(CASTNAT, want), 1) << seed;
    }
}

TEST_F(Self, ABloodFeastNeedsPeople)
{
    // 20 is below even the smallest meal of 25, so the refusal does not depend on the roll.
    land[HOME].population = 20;
    cast(rite(10118, 50));
    EXPECT_EQ(land[HOME].population, 20);
    EXPECT_EQ(said(CASTNAT, "There were too few people living in"), 1);
}

TEST_F(Self, LichcraftLeavesDeathTenAtTen)
{
    monstats s;
    fxcommon::basemon(mon_lich, "Fixture Lich", s, mf_undead);
    for (int death : {10, 4}) {
        const int c = commander(CASTNAT, HOME);
        com[c].path[5] = static_cast<uint8_t>(death);
        // This attribute of the mage's type names the monster he turns into.
        setmonattr(mon_mage, static_cast<ukey>(1132), mon_lich);
        ritual(s_self, "Fixture Lichcraft", 10167);
        castlabspell(c, s_self, 1);
        EXPECT_EQ(unit[com[c].unr].mnr, mon_lich);
        // Death 4 rises to 5, while 10 is the ceiling and stays. The message claims more power in
        // both cases.
        EXPECT_EQ(com[c].path[5], death == 10 ? 10 : 5);
        EXPECT_EQ(com[c].deaths, 1);
    }
    EXPECT_EQ(said(CASTNAT, "with even more power in the path of death."), 2);
}

TEST_F(Self, AUnitEffectRitualGivesTheEffectWithItsValue)
{
    const int target = commander(CASTNAT, 2);
    // For this effect the order argument holds a unit number, not a province.
    com[caster].orderarg[2] = com[target].unr;
    cast(rite(10501, 1086));
    EXPECT_EQ(getunitfx(com[target].unr, static_cast<ukey>(1086)), 2);
    EXPECT_EQ(said(CASTNAT, " is affected."), 1);
    const int stranger = commander(ENEMY, 2);
    com[caster].orderarg[2] = com[stranger].unr;
    cast(rite(10503, 1086));
    // The second rite must leave a unit of the other nation without the effect.
    EXPECT_EQ(getunitfx(com[stranger].unr, static_cast<ukey>(1086)), 0);
}

TEST_F(Self, RavensTurnCorpsesIntoDeathGems)
{
    struct row {
        int a, b, gems;
    } rows[] = {{10, 7, 3}, {1, 0, 1}, {100, 0, 5}};
    for (const row &x : rows) {
        kingdom[CASTNAT].gems[5] = 0;
        corpses(3) = static_cast<int16_t>(x.a);
        corpses2(3) = static_cast<int16_t>(x.b);
        order(3);
        cast(rite(10135));
        EXPECT_EQ(kingdom[CASTNAT].gems[5], x.gems) << x.a + x.b;
        EXPECT_EQ(corpses(3), 0);
        EXPECT_EQ(corpses2(3), 0);
    }
    // The last round emptied province 3 and the order still points there, so this cast finds
    // nothing.
    cast(rite(10135));
    EXPECT_EQ(said(CASTNAT, "The ravens did not find any corpses"), 1);
}

TEST_F(Self, AFortOnAFortFailsForAnUnknownReason)
{
    setfortname(2, "Fixture Keep");
    land[HOME].fortnr = 3;
    // The damage is the number of the fort to build, and the existing fort 3 must not be replaced
    // by it.
    cast(rite(10063, 2));
    EXPECT_EQ(land[HOME].fortnr, 3);
    EXPECT_EQ(said(CASTNAT, "The spell failed for some unknown reason."), 1);
    land[HOME].fortnr = 0;
    cast(rite(10063, 2));
    EXPECT_EQ(land[HOME].fortnr, 2);
    EXPECT_EQ(said(CASTNAT, "A Fixture Keep was created in "), 1);
}

TEST_F(Self, AlchemyMakesGold)
{
    kingdom[CASTNAT].gold = 0;
    cast(rite(10164, 250));
    EXPECT_EQ(kingdom[CASTNAT].gold, 250);
    // This gold comes from the extra gems alone. One gem just pays the cost, so nothing is made.
    cast(rite(10117, 10), 1);
    EXPECT_EQ(said(CASTNAT, "Spell failed to create any gold."), 1);
    cast(rite(10117, 10), 4);
    EXPECT_EQ(kingdom[CASTNAT].gold, 250 + 10 * 3);  // 3 extra gems of strength 10
}

TEST_F(Self, AnImmuneCasterEndsTheWholeCall)
{
    // New flags that only an animal's body takes: for the mage the whole
    // call ends, and the dominion change of the spell's attributes with it.
    ritual(s_self, "Fixture Flags", 10010, {{740, 2}});
    spell[s_self].damage = 1 << 4;
    // Bit 48 brings in the body restriction. The second cast clears it, and the same row then
    // gives the flag.
    spell[s_self].sflags = uint64_t{1} << 48;
    land[HOME].domstr = 1;
    cast(s_self);
    EXPECT_EQ(land[HOME].domstr, 1);
    EXPECT_EQ(unit[com[caster].unr].flags & (1 << 4), 0u);
    spell[s_self].sflags = 0;
    cast(s_self);
    EXPECT_NE(unit[com[caster].unr].flags & (1 << 4), 0u);
    EXPECT_NE(land[HOME].domstr, 1);  // the after-effects ran
}

}  // namespace
