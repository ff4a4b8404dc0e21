// Remote attacks and curses cast from the commander, without the small
// battles (those are the host's, tested there): whirlwinds, arrows, storms,
// beckoning, converted people, horror seeds and the resistance test.
#include "tests/host/rituals/ritfix.h"

#include "host/rituals/remote.h"
#include "magic/spells/spellbook.h"
#include "host/rituals/ritual.h"
#include "world/provinces/terrain.h"
#include "world/units/combatval.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

using namespace ritfix;

namespace {

// Casts rituals at other provinces and checks what they do to the units, forts and people there.
// Most tests go through remote(), which rebuilds one shared spell row and aims the caster at
// TARGET, and then pass the returned row to cast. Results are read from the units and land, or
// from the message texts of the two nations, which often see different accounts of the same event.
// Extreme resistances of -200 and 200 take the dice out of tests that are not about chance.
constexpr int s_rem = s_first;
constexpr int TARGET = 3;

class Remote : public Ritual {
protected:
    // Rewrites the shared row on each call and resets the order to TARGET. A test that wants
    // another province must call order afterwards and cast s_rem directly.
    int remote(int effect, int64_t damage, int nreff, std::initializer_list<spellfx::kv> attrs = {})
    {
        ritual(s_rem, "Fixture Remote", effect, attrs);
        spell[s_rem].damage = damage;
        spell[s_rem].nbr = static_cast<int16_t>(nreff);
        order(TARGET);
        return s_rem;
    }
    // n soldiers of the nation in the province, each at hp.
    static std::vector<int> soldiers(int nation, int lnr, int n, int hp = 10)
    {
        std::vector<int> v;
        for (int i = 0; i < n; i++) {
            const int c = newcom(mon_soldier, nation, lnr);
            // The unit number is taken before the link is cut, since com[c].unr no longer leads to
            // the unit afterwards.
            const int u = com[c].unr;
            // Plain units, no commanders of their own.
            com[c].unr = -1;
            unit[u].cnr = -1;
            unit[u].hp = static_cast<int16_t>(hp);
            v.push_back(u);
        }
        return v;
    }
};

TEST_F(Remote, WhirlwindAtTheCastersOwnProvinceDoesNothing)
{
    const int v = commander(ENEMY, HOME);
    const std::string before = texts(CASTNAT).empty() ? "" : texts(CASTNAT)[0];
    ritual(s_rem, "Fixture Whirlwind", 10049);
    order(HOME);
    cast(s_rem);
    EXPECT_EQ(unit[com[v].unr].lnr, HOME);
    EXPECT_EQ(texts(ENEMY).size(), 0u);
    const int m = ritualmsg();
    ASSERT_GE(m, 0);
    // The whole text is compared, so the bare cast line proves that no result was reported to the
    // caster.
    EXPECT_EQ(std::string(msg[m].text), std::string(com[caster].name) + " has cast Fixture Whirlwind.\n\n");
}

TEST_F(Remote, WhirlwindCannotHoldAnEtherealCommander)
{
    // The flag is set on the monster type, so it holds for each soldier of this test. The monster
    // table is restored in TearDown.
    monster[mon_soldier].flags |= mf_ethereal;
    const int v = commander(ENEMY, TARGET, mon_soldier);
    ritual(s_rem, "Fixture Whirlwind", 10049);
    order(TARGET);
    cast(s_rem);
    EXPECT_EQ(unit[com[v].unr].lnr, TARGET);
    ASSERT_EQ(texts(ENEMY).size(), 1u);
    EXPECT_NE(texts(ENEMY)[0].find("could not get any hold on the ethereal commander."), std::string::npos);
    const int m = ritualmsg();
    // The reason for the failure is told to the victim's nation alone; the caster's message ends
    // after the cast line.
    EXPECT_EQ(std::string(msg[m].text), std::string(com[caster].name) + " has cast Fixture Whirlwind.\n\n");
}

TEST_F(Remote, AfterTheFirstDeflectedArrowEveryLaterArrowHasNoStrength)
{
    const int v = commander(ENEMY, TARGET);
    const int vu = com[v].unr;
    unit[vu].flags |= uint64_t{1} << 3;  // magical missile protection
    unit[vu].hp = 500;
    cast(remote(10040, 400, 30));
    // Nine in ten arrows are knocked aside; those that get through carry
    // no strength once one was deflected, and a scratch is all they do.
    EXPECT_GE(said(ENEMY, "missile protection knocked the arrow"), 1);
    // The margin rests on the fixed random seed. An arrow that got through before the first
    // deflection would still have its strength of 400 and could take the commander from 500 to
    // about 100.
    EXPECT_GT(unit[vu].hp, 400);
    // Deflected arrows count here too, because finding the target is reported for each of the 30
    // before the protection matters.
    EXPECT_EQ(said(CASTNAT, "The enchanted arrow found a suitable target"), 30);
    // The same arrows at an unprotected commander kill him.
    const int w = commander(ENEMY, 4);
    unit[com[w].unr].hp = 500;
    order(4);
    // The row is cast again as it stands. Calling remote() here would turn the order back to
    // TARGET.
    cast(s_rem);
    // A killed commander may be gone already or still hold his slot without hit points, so both
    // states count as dead.
    EXPECT_TRUE(unitaway(com[w].unr) || unit[com[w].unr].hp <= 0);
}

TEST_F(Remote, StormHitsEachUnitWithHalfChanceUnlessTheSpellSaysOtherwise)
{
    // With 1000 hit points against a strength of 1 nobody dies, so the hit count depends on the
    // chance alone.
    soldiers(ENEMY, TARGET, 200, 1000);
    cast(remote(10041, 1, 0));
    const int m = ritualmsg();
    ASSERT_GE(m, 0);
    // Both start at -1, so a message that was not found or not parsed fails the checks below
    // instead of passing as zero killed.
    int hits = -1, killed = -1;
    for (const std::string &t : texts(ENEMY)) {
        const size_t p = t.find("struck the army located here. ");
        // The offset 30 is the length of the searched phrase with its closing space, which puts
        // the scan on the first number.
        if (p != std::string::npos) std::sscanf(t.c_str() + p + 30, "%d units were hit and of these %d", &hits, &killed);
    }
    // Half of 200 is 100. The bounds lie 40 away on either side, more than five standard
    // deviations, so a change of seed should not break the test.
    EXPECT_GT(hits, 60);
    EXPECT_LT(hits, 140);
    EXPECT_EQ(killed, 0);
}

TEST_F(Remote, StormWithCertainChanceHitsEveryUnit)
{
    soldiers(ENEMY, TARGET, 40, 1000);
    // Attribute 726 replaces the half chance, and at 100 each of the 40 units is hit.
    cast(remote(10041, 1, 0, {{726, 100}}));
    EXPECT_EQ(said(ENEMY, "40 units were hit and of these 0 units were killed."), 1);
    EXPECT_EQ(said(CASTNAT, "The Fixture Remote hit an army in "), 1);
}

// A cave takes 10 down to 6, a commander takes off 3 more, and each step of cold adds 2. A cold
// province of 2 thus gives 10 + 2 * 2 = 14, and 14 - 3 = 11 against a commander.
TEST_F(Remote, ColdStormStrengthInACaveAndAgainstCommanders)
{
    struct row {
        const char *why;
        int strength, cold;
        bool cave, commander;
        int expected;
    } rows[] = {
        {"fire storm in the open", 10, 0, false, false, 10},
        {"fire storm in a cave", 10, 0, true, false, 6},
        {"cold storm in a cave", 10, 0, true, false, 6},
        {"cold storm in a cave on a commander", 10, 0, true, true, 3},
        {"cold storm in a cold province", 10, 2, false, false, 14},
        {"cold storm in a cold province on a commander", 10, 2, false, true, 11},
    };
    for (const row &r : rows) {
        // The kind of storm is read from the start of the row's description, so rewording a row
        // can change what it tests.
        const bool cold = std::string(r.why).find("cold storm") == 0;
        EXPECT_EQ(stormstrength(r.strength, cold ? r.cold : 0, cold, r.cave, r.commander), r.expected) << r.why;
    }
}

// The caster's nation owns the land and the enemy holds the fort, so the victims must be found
// through the fort owner. Morale 0 makes the units easy to lure.
TEST_F(Remote, BeckoningLuresTheFortOwnersUnitsWhenTheCasterOwnsTheForest)
{
    landmap[TARGET].terrain |= uint64_t{1} << tb_forest;
    land[TARGET].owner = CASTNAT;
    land[TARGET].fortowner = ENEMY;
    soldiers(ENEMY, TARGET, 30, 1);
    monster[mon_soldier].mor = 0;
    cast(remote(10094, 50, 30));
    EXPECT_GE(said(ENEMY, "units went into the forest"), 1);
    EXPECT_EQ(said(CASTNAT, "units were lured into the forest"), 1);
}

TEST_F(Remote, BeckoningNeedsAForest)
{
    // SetUp clears the terrain of all six provinces, so the target has no forest bit here.
    cast(remote(10094, 50, 5));
    EXPECT_EQ(said(CASTNAT, "The spell wasn't targeted at a forest and had no effect."), 1);
}

TEST_F(Remote, ConvertingAProvincesPeople)
{
    land[TARGET].population = 3;
    cast(remote(10092, 100, 0));
    EXPECT_EQ(land[TARGET].population, 0);
    // t = 15 of the 30 people taken (3 tens): the other 15 died.
    int c = -1, d = -1, m = -1;
    for (const std::string &t : texts(CASTNAT)) {
        const size_t p = t.find(" people were successfully converted");
        if (p == std::string::npos) continue;
        // The first number stands before the phrase that was found, so the scan has to start at
        // the beginning of that line, or at 0 when the text has no earlier line break.
        size_t s = t.rfind("\n", p);
        s = s == std::string::npos ? 0 : s + 1;
        std::sscanf(t.c_str() + s, "%d people were successfully converted, %d died and %d", &c, &d, &m);
    }
    // How the 15 survivors split between the two counts is left to the dice; only their sum is
    // fixed.
    EXPECT_EQ(c + m, 15);
    EXPECT_EQ(d, 15);
    cast(remote(10092, 100, 0));
    EXPECT_EQ(said(CASTNAT, "There were no people left in Ritual Row 3 to assimilate."), 1);
}

// Replays the rolls by hand from a saved generator state and then lets ritpierces roll from the
// same state. Equal totals go to the caster.
TEST_F(Remote, ResistanceRollsTheVictimsDiceFirst)
{
    const int v = commander(ENEMY, TARGET);
    const int vu = com[v].unr;
    ritualcast r;
    r.pen = 2;
    for (int margin : {11, 13, 15}) {
        for (int trial = 0; trial < 20; trial++) {
            const gamerndstate g = gamernd;
            // The two rolls stand in separate statements because C++ does not fix the order in
            // which the operands of one expression are evaluated.
            const int def = getmr(vu) + drnsum(6, 2);
            const int att = r.pen + drnsum(6, 2) + margin;
            gamernd = g;
            EXPECT_EQ(ritpierces(r, vu, margin), att >= def) << margin;
        }
    }
}

TEST_F(Remote, HorrorSeedTakesRootUnlessResisted)
{
    const std::vector<int> v = soldiers(ENEMY, TARGET, 1);
    monster[mon_soldier].mor = 10;
    monster[mon_soldier].mr = -200;
    cast(remote(10102, 0, 0));
    EXPECT_EQ(getunitfx(v[0], static_cast<ukey>(289)), 2);
    EXPECT_EQ(said(CASTNAT, "The horror seed was planted in an unsuspecting enemy unit."), 1);
    // The type's resistance is changed and the unit standing in the province follows at once, so
    // no new victim is needed.
    monster[mon_soldier].mr = 200;
    cast(remote(10102, 0, 0));
    EXPECT_EQ(said(CASTNAT, "The enemy unit resisted the spell."), 1);
}

TEST_F(Remote, CurseStrikesAnEnemyCommanderOnce)
{
    const int v = commander(ENEMY, TARGET);
    // The caster is of the same monster type, so his resistance drops as well; this ritual is not
    // aimed at him.
    monster[mon_mage].mr = -200;
    cast(remote(10136, 2, 0));
    EXPECT_TRUE(unit[com[v].unr].affl & 2);
    // The spell's damage is the affliction bit itself. The one enemy commander there already has
    // it, so he no longer counts as a target.
    cast(remote(10136, 2, 0));
    EXPECT_EQ(said(CASTNAT, "There was no suitable target for the ritual."), 1);
}

TEST_F(Remote, ShatteringAFortBreachesItsWalls)
{
    land[TARGET].fortnr = 1;
    land[TARGET].walls = 3;
    cast(remote(10070, -50, 0));
    // A blow of 50 against walls of 3 leaves 0, not a negative value.
    EXPECT_EQ(land[TARGET].walls, 0);
    EXPECT_EQ(said(CASTNAT, "The fortification in this province was temporarily breached by the spell."), 1);
}

TEST_F(Remote, ArmyNationIsTheStrongestOutsideTheCastersTeam)
{
    soldiers(ENEMY, TARGET, 10);
    soldiers(CASTNAT, TARGET, 50);
    // The caster's own 50 soldiers are passed over although they outnumber the 10 enemies.
    // Province 5 has an owner but no troops, which gives -1.
    EXPECT_EQ(ewla(CASTNAT, TARGET, 0), ENEMY);
    EXPECT_EQ(ewla(ENEMY, TARGET, 0), CASTNAT);
    EXPECT_EQ(ewla(CASTNAT, 5, 0), -1);
}

}  // namespace

namespace {

class Abductions : public Remote {};

TEST_F(Abductions, SilverCordYanksTheWeakerVictimToTheCaster)
{
    const int v = commander(ENEMY, TARGET, mon_soldier);
    monster[mon_soldier].mr = -200;
    monster[mon_soldier].str = 0;
    // Type and unit both get 200 hit points, so the victim can survive being pulled and be found
    // at the caster's side.
    monster[mon_soldier].hp = 200;
    unit[com[v].unr].hp = 200;
    monster[mon_mage].str = 60;
    com[caster].path[4] = 5;
    cast(remote(10113, 0, 0));
    EXPECT_EQ(unit[com[v].unr].lnr, HOME);
    EXPECT_EQ(com[v].hostorder, 0);
    EXPECT_EQ(said(CASTNAT, "The target was successfully yanked through the void."), 1);
}

TEST_F(Abductions, SilverCordCannotMoveTheUnteleportable)
{
    const int v = commander(ENEMY, TARGET, mon_soldier);
    monster[mon_soldier].mr = -200;
    monster[mon_soldier].hp = 200;
    unit[com[v].unr].hp = 200;
    // The resistance is as low as in the test before, so this attribute is what keeps the victim
    // in place.
    setmonattr(mon_soldier, static_cast<ukey>(376), 1);
    cast(remote(10113, 0, 0));
    EXPECT_EQ(unit[com[v].unr].lnr, TARGET);
    EXPECT_EQ(said(CASTNAT, "The target was much too heavy to be pulled by the silver cord."), 1);
}

TEST_F(Abductions, WhirlwindCarriesItsCatchTowardsTheCaster)
{
    const int v = commander(ENEMY, 2, mon_soldier);
    monster[mon_soldier].hp = 200;
    unit[com[v].unr].hp = 200;
    ritual(s_rem, "Fixture Whirlwind", 10049);
    order(2);
    cast(s_rem);
    const int at = unit[com[v].unr].lnr;
    // Both endings are accepted, but each must agree with its own message: a victim at home was
    // carried, and one left in province 2 goes with an empty return.
    if (at == HOME) {
        EXPECT_EQ(said(CASTNAT, "The whirlwind successfully transported"), 1);
        EXPECT_EQ(said(ENEMY, "was transported safely to Ritual Row 1 (1)."), 1);
    } else {
        EXPECT_EQ(at, 2);
        EXPECT_EQ(said(CASTNAT, "The whirlwind returned empty for unknown reasons."), 1);
    }
}

TEST_F(Abductions, MindHuntNeedsAMentalAttackSpell)
{
    commander(ENEMY, TARGET);
    cast(remote(10057, 0, 0));
    EXPECT_EQ(said(CASTNAT, "has no mental attack spell."), 1);
}

TEST_F(Abductions, MindHuntWithSoulSlayKillsTheVictim)
{
    const int v = commander(ENEMY, TARGET, mon_soldier);
    monster[mon_soldier].mr = -200;
    // The row lies five above the first so that remote(), which rewrites s_rem, leaves it intact.
    // It must also be in the spellbook of the caster's nation, or the hunt finds no attack to use.
    const int snr = ritual(s_first + 5, "Soul Slay", 10085);
    addtospellbook(snr, CASTNAT);
    cast(remote(10057, 0, 0));
    EXPECT_TRUE(unitaway(com[v].unr) || unit[com[v].unr].hp <= 0);
    EXPECT_EQ(said(CASTNAT, "The mental attack on "), 1);
    EXPECT_EQ(said(ENEMY, "was killed by the attack."), 1);
}

TEST_F(Abductions, StealthyMonsterHidesInTheTarget)
{
    setmonattr(mon_soldier, ukey::stealthy, 20);
    // The damage field carries the number of the monster type to send.
    cast(remote(10119, mon_soldier, 0));
    int c = -1;
    for (int k = 0; k <= highestcom; k++)
        if (com[k].unr >= 0 && unit[com[k].unr].mnr == mon_soldier && unit[com[k].unr].lnr == TARGET) c = k;
    ASSERT_GE(c, 0);
    EXPECT_EQ(unit[com[c].unr].owner, CASTNAT);
    EXPECT_EQ(com[c].hostorder, 2);
    EXPECT_EQ(com[c].orderarg[0], -1);
}

}  // namespace
