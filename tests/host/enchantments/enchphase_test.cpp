// The Enchantments phase driven from enchantments in force: who is struck
// and where, the enchantments that cancel others, the owners' messages,
// the months counted down, and the roaming enchantments' ends.
#include <algorithm>
#include <vector>

#include "host/nations/startturn.h"
#include "host/phases/phases.h"
#include "magic/items/ench.h"
#include "tests/host/armies/armiesfix.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/game/evtstate.h"
#include "world/magic/enchquery.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/terrain.h"
#include "world/tables/spell.h"
#include "world/provinces/scales.h"
#include "world/units/combatval.h"
#include "world/units/unitattr.h"
#include "units/unitfx.h"

using namespace armiesfix;

namespace {

constexpr int s_ench = 40;  // the spell behind every enchantment here
// A third nation beside ATT and DEF. The strands test also needs its number to be above DEF's and
// asserts that itself.
constexpr int OTHER = 13;

// The spell table as it stood before SetUp rewrote it. TearDown copies it back, so the fixture's
// rows do not reach the next test.
std::vector<spellrec> keptspells;

// Sets the stage for one call of host_ench: ATT has a lone caster in province 1, and DEF holds the
// whole row. A test puts enchantments in force by hand, runs the phase, then reads messages, units
// and provinces.
class Month : public Armies {
protected:
    int mage = -1;  // ATT's caster
    void SetUp() override
    {
        // Taken before anything below writes to the table; a later copy would keep the fixture's
        // rows and TearDown would restore those.
        keptspells.assign(spell, spell + MAXSPELLS);
        Armies::SetUp();
        kingdom[OTHER].controller = 2;
        kingdom[OTHER].nationnr = OTHER;
        spellfx::emptytable();
        spellfx::mkspell(s_ench, {"Fixture Enchantment", 0, 1, 0, 1, 10081, {}});
        mage = army(ATT, 1, 0);
        // Province 1 is included, so ATT's caster stands on DEF's land and ATT owns nothing in the
        // row.
        for (int l = 1; l <= ROW; l++) land[l].owner = land[l].fortowner = DEF;
    }
    void TearDown() override
    {
        std::copy(keptspells.begin(), keptspells.end(), spell);
        Armies::TearDown();
    }
    // An enchantment of ATT's caster over the whole world.
    int worldench(int nr, int nation = ATT)
    {
        // ATT's enchantments share the one caster, while a call for another nation makes a new
        // commander in province 1 each time. The 1000 months keep the countdown from ending the
        // enchantment during a test.
        const int caster = nation == ATT ? com[mage].unr : com[army(nation, 1, 0)].unr;
        const int e = newench(nr, -1, caster, 1000);
        ench[e].enchval = s_ench;
        return e;
    }
    // Counts wounded or dead soldiers by the home province that soldiers() stamped on them. A
    // living one must still stand in the province; a dead one counts wherever his record now
    // points.
    static int hurt(int nation, int lnr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == nation && unit[u].cnr < 0 && unit[u].mnr == runfix::mon_soldier &&
                (unit[u].hp < getmaxhp(u) || unit[u].hp <= 0) && (unit[u].lnr == lnr || unit[u].hp <= 0) &&
                unit[u].homelnr == lnr)
                n++;
        return n;
    }
    // A squad of soldiers of the nation in the province; each remembers it
    // as home, so the dead can be told apart.
    static void soldiers(int nation, int lnr, int n)
    {
        // Only the commander's first squad is stamped, so hurt() passes over units that came into
        // the world another way.
        const int c = army(nation, lnr, n);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].squad == com[c].squad[0]) unit[u].homelnr = static_cast<int16_t>(lnr);
    }
};

TEST_F(Month, WithoutWrathOfTheSeaARavagedProvinceStaysSoThreeTimesInFour)
{
    for (int l = 1; l <= highestland; l++) landmap[l].terrain |= tmask(tb_flooded);
    // The expected result is drawn first: one rndn(100) for each province in ascending order,
    // where 24 clears the flag and 25 keeps it. Setting the same seed again rewinds the generator,
    // so the phase must draw in that same order, with no draw before or between.
    setgamernd(77);
    std::vector<bool> kept;
    for (int l = 1; l <= highestland; l++) kept.push_back(!(rndn(100) < 25));
    setgamernd(77);
    host_ench();
    for (int l = 1; l <= highestland; l++)
        EXPECT_EQ((landmap[l].terrain & tmask(tb_flooded)) != 0, kept[l - 1]) << l;
}

TEST_F(Month, TheWrathOfGodStrikesEverywhereButSeasAndCaves)
{
    worldench(14);
    land[2].scale[0] = -5;  // order, and no dominion of the caster's
    landmap[3].terrain |= tmask(tb_sea);
    landmap[4].terrain |= tmask(tb_cave);
    // Forty soldiers stand in the sea and the cave as well; without them a count of zero there
    // would prove nothing.
    for (int l : {2, 3, 4}) soldiers(DEF, l, 40);
    // The wounds are judged after 25 months together, so no single month has to bring a hit.
    for (int month = 0; month < 25; month++) {
        debuglevel = 1;
        host_ench();
        debuglevel = 0;
        clearallscales();
    }
    EXPECT_GT(hurt(DEF, 2), 0);
    EXPECT_EQ(hurt(DEF, 3), 0);
    EXPECT_EQ(hurt(DEF, 4), 0);
    EXPECT_TRUE(said(ATT, "The Wrath of God has wounded "));
    EXPECT_TRUE(said(DEF, "Lightning from a malicious Pretender God has been striking our troops."));
}

// The dome artifacts are read as the wrath's block begins: one carried in a
// province turns every bolt away from it, while the blocks of enchantments
// not in play read nothing.
TEST_F(Month, ADomeArtifactTurnsTheWrathOfGodAwayFromItsProvince)
{
    worldench(14);
    for (int l : {2, 3}) {
        land[l].scale[0] = -5;
        soldiers(DEF, l, 40);
    }
    const int keeper = army(DEF, 2, 0);
    setunitfx(com[keeper].unr, static_cast<ukey>(1055), 100);
    for (int month = 0; month < 25; month++) {
        host_ench();
        clearallscales();
    }
    EXPECT_EQ(hurt(DEF, 2), 0);
    // Province 3 is the control. It has the same scale, the same forty soldiers and the same
    // months, so the zero in province 2 comes from the artifact and not from a lack of bolts.
    EXPECT_GT(hurt(DEF, 3), 0);
}

TEST_F(Month, TheLureOfTheDeepUnderTheSeaOfIceOnlyTellsItsOwner)
{
    worldench(50);
    worldench(28, DEF);
    // A coast with forty soldiers gives the lure victims to take, so the missing drowning message
    // shows that the frozen seas stopped it. The ice belongs to DEF, so another nation's
    // enchantment is enough.
    landmap[2].terrain |= tmask(tb_coastal);
    soldiers(DEF, 2, 40);
    host_ench();
    EXPECT_TRUE(said(ATT, "The Lure of the Deep is of no use as all seas are frozen."));
    EXPECT_FALSE(said(ATT, "has drowned"));
    EXPECT_EQ(hurt(DEF, 2), 0);
}

TEST_F(Month, EternalTwilightAndTheSuns)
{
    // Each row says which enchantments stand beside 118: second adds 41, theft adds 101. Either
    // one alone stops the twilight with its own message, while both together give the same result
    // as neither.
    struct row {
        bool second, theft;
        const char *said;
    } rows[] = {
        {true, false, "while Second Sun is in effect."},
        {false, true, "while there is no sun."},
        {true, true, "The Eternal Twilight has tricked "},
        {false, false, "The Eternal Twilight has tricked "},
    };
    for (const row &r : rows) {
        // Enchantments of 1000 months would outlast their row, so the slots are freed by hand. The
        // messages go too: the last two rows expect the same sentence, and one left over from the
        // third would let the fourth pass.
        for (auto &e : ench) e.enchnr = 0;
        for (msgrec &m : msg) m.msgtype = MSGFREE;
        worldench(118);
        if (r.second) worldench(41, DEF);
        if (r.theft) worldench(101, DEF);
        debuglevel = 1;
        host_ench();
        debuglevel = 0;
        EXPECT_TRUE(said(ATT, r.said)) << r.second << r.theft;
    }
}

TEST_F(Month, TheNexusGivesNothingInAMonthItsOwnerChanged)
{
    worldench(19);
    // Set once for both calls. The first month pays nothing because nexusnation names DEF; the
    // second still finds the 40 and turns it into 10 pearls.
    labusecount = 40;
    kingdom[ATT].gems[4] = 0;
    nexusnation = DEF;
    host_ench();
    EXPECT_EQ(kingdom[ATT].gems[4], 0);
    nexusnation = ATT;
    host_ench();
    EXPECT_EQ(kingdom[ATT].gems[4], 10);
    EXPECT_TRUE(said(ATT, "The Arcane Nexus has absorbed magic power equal to 10 astral pearls."));
}

TEST_F(Month, AStrandsCasterStruckBackSparesTheOtherNations)
{
    worldench(79);
    com[mage].path[4] = 1;
    // The test relies on nations being struck in ascending order: DEF's mages hit back first, and
    // the caster is out before OTHER's turn comes.
    ASSERT_LT(DEF, OTHER);
    for (int l : {2, 3}) {
        land[l].domnation = ATT;
        land[l].domstr = 5;
    }
    std::vector<int> others;
    // Six mages a side, all at level 9 against the caster's 1, so that the retaliation does not
    // hang on one single target.
    for (int i = 0; i < 6; i++) {
        const int d = army(DEF, 2, 0);
        com[d].path[4] = 9;  // always strikes back
        const int o = army(OTHER, 3, 0);
        com[o].path[4] = 9;
        others.push_back(o);
    }
    monster[runfix::mon_captain].mr = 0;
    host_ench();
    // Bit 25 of affl is the mark the retaliation leaves on the caster. The same bit must stay
    // clear on OTHER's mages, who were never reached.
    EXPECT_NE(unit[com[mage].unr].affl & (uint64_t{1} << 25), 0u);
    EXPECT_TRUE(said(DEF, "managed to retaliate at the hostile presence"));
    EXPECT_FALSE(said(OTHER, "A powerful astral mage has been attacking our mages"));
    for (int o : others) EXPECT_EQ(unit[com[o].unr].affl & (uint64_t{1} << 25), 0u);
    EXPECT_TRUE(said(ATT, "A talented hostile astral mage managed to retaliate at "));
}

TEST_F(Month, TheBurdenOfTimeAgesTheOwnersOwnTroops)
{
    worldench(29);
    soldiers(ATT, 2, 30);
    std::vector<int> before;
    for (int u = 0; u <= highestunit; u++) before.push_back(unit[u].age);
    host_ench();
    int older = 0;
    // Only the owner is checked, so ATT's caster may count here beside the thirty soldiers.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == ATT && unit[u].age > before[u]) older++;
    EXPECT_GT(older, 0);
}

TEST_F(Month, TheDyingSeasSickenTheOwnersOwnTroops)
{
    worldench(124);
    landmap[2].terrain |= tmask(tb_sea);
    land[2].scale[3] = 5;
    soldiers(ATT, 2, 60);
    host_ench();
    int sick = 0;
    // Bit 0 of affl is read as the disease that the message reports.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == ATT && (unit[u].affl & 1)) sick++;
    EXPECT_GT(sick, 0);
    EXPECT_TRUE(said(ATT, "units have been diseased by the Dying Seas."));
}

TEST_F(Month, AHumoursMessageNamesTheProvinceThenTheHumour)
{
    // Bound to province 3 instead of the whole world. The message goes to DEF, who owns that
    // province, and not to the caster's nation.
    const int e = newench(136, 3, com[mage].unr, 10);
    ench[e].enchval = s_ench;
    land[3].domstr = 4;
    land[3].scale[1] = 1;
    host_ench();
    EXPECT_TRUE(said(DEF, "The population of Row 3 has become passive and quiet."));
    EXPECT_EQ(land[3].scale[1], 4);
    EXPECT_LT(land[3].domstr, 4);
}

TEST_F(Month, MonthsRunOutAndNegativeCountsNever)
{
    // The last argument ends up in power as the months left. A count of 1 is freed by the first
    // call, 2 drops to 1 and is freed by the second, and -1 is never counted down. A freed slot
    // has enchnr 0.
    const int one = newench(77, 2, com[mage].unr, 1);
    const int two = newench(78, 2, com[mage].unr, 2);
    const int never = newench(79 + 100, 2, com[mage].unr, -1);
    for (int e : {one, two, never}) ench[e].enchval = s_ench;
    host_ench();
    EXPECT_EQ(ench[one].enchnr, 0);
    EXPECT_EQ(ench[two].enchnr, 78);
    EXPECT_EQ(ench[two].power, 1);
    EXPECT_EQ(ench[never].enchnr, 179);
    host_ench();
    EXPECT_EQ(ench[two].enchnr, 0);
    EXPECT_EQ(ench[never].enchnr, 179);
    EXPECT_EQ(ench[never].power, -1);
}

TEST_F(Month, TheArmadaSunkWholeEnds)
{
    const int e = worldench(43);
    // Each of the five eint entries stands for a fleet, and 1 means sunk. With all five at 1 the
    // enchantment ends at once, though its months have not run out.
    for (int k = 0; k < 5; k++) ench[e].eint[k] = 1;
    host_ench();
    EXPECT_EQ(ench[e].enchnr, 0);
    EXPECT_TRUE(said(ATT, "Admiral Torgrin and his entire armada has been defeated"));
}

TEST_F(Month, WithoutTheAdmiralNoOtherFleetLands)
{
    const int e = worldench(43);
    ench[e].eint[0] = 1;  // the admiral's fleet is sunk
    ench[e].eint[1] = 0;  // another sails
    for (int l = 1; l <= ROW; l++) landmap[l].terrain |= tmask(tb_coastal);
    // Units made by the phase get numbers above this one, so a landed crew of ATT's would show up
    // there.
    const int before = highestunit;
    host_ench();
    for (int u = before + 1; u <= highestunit; u++) EXPECT_NE(unit[u].owner, ATT) << u;
    EXPECT_EQ(ench[e].eint[1], 0);
    EXPECT_EQ(ench[e].enchnr, 43);
}

TEST_F(Month, TheKindlyOnesEndOnlyWhenAllThreeAreDead)
{
    const int e = worldench(80);
    // The flags run the other way from the armada's: here 0 means dead and 1 means still walking.
    ench[e].eint[0] = ench[e].eint[1] = 0;
    ench[e].eint[2] = 1;  // one still walks, with no one to hunt on this map
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].owner != ATT) unit[com[c].unr].hp = 0;
    host_ench();
    EXPECT_EQ(ench[e].enchnr, 80);
    ench[e].eint[2] = 0;
    host_ench();
    EXPECT_EQ(ench[e].enchnr, 0);
    EXPECT_TRUE(said(ATT, "All the Kindly Ones have been defeated."));
}

TEST_F(Month, TheBloodVortexDrawsItsProvincesPeople)
{
    const int e = worldench(87);
    // The enchantment covers the whole world, so its place says nothing of a province; ench18 is
    // set to 2, and province 2 is where the people are lost.
    ench[e].ench18 = 2;
    kingdom[ATT].gems[8] = 0;
    land[2].population = 3000;
    host_ench();
    EXPECT_LT(land[2].population, 3000);
    EXPECT_TRUE(said(ATT, "people have thrown themselves into the blood vortex"));
    EXPECT_GT(kingdom[ATT].gems[8], 0);
}

TEST_F(Month, TheGaleGateQueuesHurricanes)
{
    worldench(49);
    // Empties the queue, so the loop below sees only the events this phase added.
    highestspellevent = -1;
    host_ench();
    int storms = 0;
    for (int i = 0; i <= highestspellevent; i++) {
        EXPECT_EQ(spelleventkind[i], 7);
        EXPECT_GE(spelleventland[i], 1);
        storms++;
    }
    EXPECT_GT(storms, 0);
    EXPECT_TRUE(said(ATT, "The Gale Gate released "));
}

TEST_F(Month, TheRainbowPaysItsOwner)
{
    worldench(90);
    kingdom[ATT].gold = 0;
    host_ench();
    EXPECT_GE(kingdom[ATT].gold, 505);
    EXPECT_TRUE(said(ATT, "Thanks to the rainbow, "));
}

}  // namespace

namespace {

TEST_F(Month, TheArmadaPlundersUndefendedCoastsAndItsLootRaisesASunkFleet)
{
    // Two fleets sail (the admiral's and one more), two are sunk; every
    // province of the row is an undefended coast of the defender's.
    // The armada's crews and officers, as this world's monster table has
    // none of its own.
    monstats crew;
    crew.hp = 40;
    crew.str = 16;
    crew.att = 14;
    crew.prot = 10;
    const int rows[] = {3348, 3349, 3350, 3351, 3352};
    const char *names[] = {"Fixture Admiral", "Fixture Captain", "Fixture Boatswain", "Fixture Corsair",
                           "Fixture Corsair Veteran"};
    for (int i = 0; i < 5; i++) fxcommon::basemon(rows[i], names[i], crew, mf_undead);
    const int e = worldench(43);
    // The admiral's entry does two jobs: 1 means sunk, while zero or less means he sails and holds
    // the plundered gold as a negative number.
    ench[e].eint[0] = -340;  // the admiral's fleet, with 340 gold plundered before
    ench[e].eint[1] = 0;
    ench[e].eint[2] = ench[e].eint[3] = ench[e].eint[4] = 1;
    for (int l = 1; l <= ROW; l++) landmap[l].terrain |= tmask(tb_coastal);
    int people = 0;
    for (int l = 1; l <= ROW; l++) people += land[l].population;
    const int gold = kingdom[ATT].gold;
    host_ench();
    int plundered = 0, after = 0;
    for (int l = 1; l <= ROW; l++) {
        // The whole row was DEF's before the call, so an owner of 0 marks a province that a fleet
        // has plundered.
        plundered += land[l].owner == 0;
        after += land[l].population;
    }
    ASSERT_GT(plundered, 0) << "a fleet landed and won";
    const int loot = kingdom[ATT].gold - gold;
    EXPECT_GT(loot, 0);
    EXPECT_LT(after, people);
    // The message sums the provinces, the dead (in tens of people) and the
    // gold over every fleet that landed.
    char want[300];
    // One province and several have different sentences, not just a different number. Population
    // is stored in tens, so a drop of 30 must read as 300 people killed.
    if (plundered == 1)
        std::snprintf(want, sizeof want,
                      "Admiral Torgrin and his armada plundered one province, killing %d people and gathering "
                      "valuables worth %d gold.",
                      (people - after) * 10, loot);
    else
        std::snprintf(want, sizeof want,
                      "Admiral Torgrin and his armada has plundered %d provinces, killing %d people and gathering "
                      "valuables worth %d gold.",
                      plundered, (people - after) * 10, loot);
    EXPECT_TRUE(said(ATT, want)) << want;
    // Past 350 gold of loot a sunk fleet rises again, paid from the tally.
    if (340 + loot > 350) {
        EXPECT_TRUE(said(ATT, "Admiral Torgrin has created a new undead armada"));
        EXPECT_EQ(ench[e].eint[2], 0);
        // Raising a fleet costs 350 from the tally. With 60 gold of new loot, -340 becomes -400
        // and then -50, and the first sunk entry goes back to 0.
        EXPECT_EQ(ench[e].eint[0], -340 - loot + 350);
    } else {
        EXPECT_EQ(ench[e].eint[0], -340 - loot);
    }
    EXPECT_EQ(ench[e].enchnr, 43);
}

}  // namespace

namespace {

TEST_F(Month, TheWildHuntEndsWhenItsLordFalls)
{
    // The hunt's beasts of this world are frail; the prey is a priest of the
    // defender in a forest with a squad of soldiers: the Lord falls or flees.
    monstats beast;
    beast.hp = 1;
    beast.att = beast.str = 1;
    // These are the rows of the wolf, the hound and the Lord himself. With one hit point each they
    // should lose to the priest's twenty soldiers.
    for (int m : {284, 1768, 780}) {
        fxcommon::basemon(m, "Fixture Hunter", beast, 0);
        addmonweapon(m, runfix::weap_sword);
    }
    for (int l = 1; l <= ROW; l++) landmap[l].terrain |= tmask(tb_forest);
    const int priest = army(DEF, 3, 20);
    com[priest].path[9] = 4;  // holy
    const int e = worldench(75);  // the Wild Hunt
    host_ench();
    EXPECT_EQ(ench[e].enchnr, 0);
    EXPECT_GT(unit[com[priest].unr].hp, 0);
    // The fight takes the priest out of his province, so he has to be put back in 3 afterwards.
    EXPECT_EQ(unit[com[priest].unr].lnr, 3) << "the prey is back home";
}

}  // namespace
