// The domes over a target province met by remote spells cast from the
// order: what each stops, deflects or strikes back with, and what it tells
// the caster and the dome's nation.
#include "tests/host/rituals/ritfix.h"

#include "magic/items/ench.h"
#include "host/rituals/passdome.h"
#include "battle/magic/magicrules.h"
#include "world/game/evtstate.h"
#include "world/messages/newmsg.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitpred.h"

using namespace ritfix;

namespace {

// Calls passdome for a caster of CASTNAT against domes that ENEMY holds over province 3. The call
// returns 0 for a spell that is stopped, 1 for one that passes and 2 for one sent to a neighbour,
// whose number it writes into the province argument. Many outcomes are drawn at random, so the
// tests repeat the call and check counts or wide bounds. What the caster is told gathers in told,
// while said counts the lines a nation received. The last two tests reach the domes through
// queuespellevent and a whole cast instead.
constexpr int TARGET = 3;
constexpr int s_hit = s_first;

class Domes : public Ritual {
protected:
    int m = -1;  // the caster's message for the dome's lines
    void SetUp() override
    {
        Ritual::SetUp();
        m = newmsg(-1, CASTNAT, 2, caster);
        // A caster no blast of a dome kills.
        monstats big;
        big.hp = 30000;
        setmonstats(mon_mage, big);
        unit[com[caster].unr].hp = 30000;
    }
    // The enchantment is made without a casting unit (-1), so the nation that holds the dome has
    // to be written in by hand.
    int dome(int enchnr, int target = TARGET)
    {
        const int e = newench(enchnr, target, -1, 1);
        ench[e].castnation = ENEMY;
        return e;
    }
    // The caster's lines of every try, one message's worth each.
    std::string told;
    // passdome tried n times on the target; the count of each result.
    std::array<int, 3> tries(int n, int snr = 0)
    {
        std::array<int, 3> r{};
        for (int i = 0; i < n; i++) {
            // The text is emptied before each call, so what is added to told afterwards belongs to
            // this try alone.
            msg[m].text[0] = 0;
            // A fresh copy for each try, because passdome may change the province it is given.
            int l = TARGET;
            r[static_cast<size_t>(passdome(caster, &l, m, snr))]++;
            told += msg[m].text;
            // The bar keeps a search from matching across the end of one try and the start of the
            // next.
            told += '|';
        }
        return r;
    }
    // Counts over everything in told since it was last cleared, not just over the latest call of
    // tries.
    int casterlines(const std::string &part) const
    {
        int n = 0;
        for (size_t p = told.find(part); p != std::string::npos; p = told.find(part, p + 1)) n++;
        return n;
    }
};

TEST_F(Domes, NoDomeAndOwnProvincePass)
{
    EXPECT_EQ(tries(20)[1], 20);
    dome(61, HOME);
    int l = HOME;
    EXPECT_EQ(passdome(caster, &l, m, 0), 1);
    // A target of -1 is no province, so no dome can meet the spell.
    l = -1;
    EXPECT_EQ(passdome(caster, &l, m, 0), 1);
    // The bad commander number ends the process with code 1; EXPECT_EXIT runs the call in a child
    // process, so the test itself goes on.
    EXPECT_EXIT(passdome(50000, &l, m, 0), ::testing::ExitedWithCode(1), "passdome: bad cnr");
}

TEST_F(Domes, FrostBlastsEveryCasterButStopsOnlyThirtyInAHundred)
{
    dome(62);
    const std::array<int, 3> r = tries(400);
    EXPECT_EQ(casterlines("was hit by a powerful frost blast shortly after casting the spell"), 400);
    // Thirty in a hundred of 400 is 120; the bounds lie 35 to either side, nearly four standard
    // deviations (about 9.2 each), so chance hardly ever breaks them.
    EXPECT_GT(r[0], 85);
    EXPECT_LT(r[0], 155);
    EXPECT_EQ(r[0] + r[1], 400);
    EXPECT_EQ(said(ENEMY, "A spell has been cast at the Frost Dome which in turn blasted the enemy spell caster"),
              400);
}

TEST_F(Domes, SevenSealsStopSixWithTheSealsLeftAndTheSeventhWithItsEnd)
{
    const int e = dome(132);
    const std::array<int, 3> r = tries(7);
    EXPECT_EQ(r[0], 7);
    // The seals are used up across the seven tries on the same dome: the first stop leaves 6 and
    // the sixth leaves 1. The seventh has its own message, checked below.
    for (int left = 6; left >= 1; left--)
        EXPECT_EQ(said(ENEMY, "There are " + std::to_string(left) + " seals remaining."), 1) << left;
    EXPECT_EQ(said(ENEMY, "stopped by the last seal of the Seven Seals Dome. The Dome has now expired."), 1);
    EXPECT_EQ(ench[e].enchnr, 0);
    EXPECT_EQ(tries(3)[1], 3);
    // told holds ten tries by now, but the three after the dome's end passed and added no such
    // line.
    EXPECT_EQ(casterlines("The spell was destroyed by something that protects the province of Ritual Row 3."), 7);
}

TEST_F(Domes, SevenSealsLetTheDomeNationsAlliedMagesPass)
{
    dome(132);
    // Sharing a team with the dome's nation is what lets the caster through; the dome stands as in
    // the test before, where it stopped seven out of seven.
    kingdom[CASTNAT].nationnr = ENEMY;  // one team
    com[caster].path[4] = 1;
    EXPECT_EQ(tries(5)[1], 5);
}

TEST_F(Domes, EachDomeWithItsMessage)
{
    struct row {
        int enchnr;
        const char *domenation;  // a line the dome's nation gets at least once
        int stopsatleast;
    } rows[] = {
        {64, "A hostile spell has been stopped by the astral dome.", 1},
        {61, "A hostile spell has been stopped by the dome of solid air.", 1},
        {66, "A spell has been absorbed by the Forest Dome. The dome was not damaged in the process.", 1},
        {68, "When casting", 0},
        {60, "A spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell caster with "
             "fire.",
         0},
    };
    for (const row &r : rows) {
        // Clears the dome of the row before, so that the next one alone meets the spells. The
        // messages to ENEMY stay, which is why each row looks for a wording of its own.
        for (enchrec &x : ench) x.enchnr = 0;
        highestench = -1;
        told.clear();
        dome(r.enchnr);
        const std::array<int, 3> res = tries(60);
        // This dome is checked by what the caster reads, one strike for each of the 60 tries.
        if (r.enchnr == 68) {
            EXPECT_EQ(casterlines("was struck by horrifying patterns"), 60);
        } else {
            EXPECT_GE(said(ENEMY, r.domenation), 1) << r.enchnr;
            EXPECT_EQ(casterlines("The spell was destroyed by something that protects"), res[0]) << r.enchnr;
        }
        EXPECT_GE(res[0], r.stopsatleast) << r.enchnr;
        if (r.enchnr == 60) {
            // The fire dome blasts the caster but stops nothing, so all 60 tries pass.
            EXPECT_EQ(res[1], 60);
        }
    }
}

TEST_F(Domes, SolidAirShattersWhenASpellPasses)
{
    const int e = dome(61);
    std::array<int, 3> r{};
    // Ends as soon as the dome's record is cleared; the limit of 100 keeps the loop finite if that
    // never happens.
    for (int i = 0; i < 100 && ench[e].enchnr != 0; i++) {
        int l = TARGET;
        r[static_cast<size_t>(passdome(caster, &l, m, 0))]++;
    }
    EXPECT_EQ(ench[e].enchnr, 0);
    // The first spell to pass breaks the dome and ends the loop, so there is exactly one, however
    // many were stopped before it.
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(said(ENEMY, "A spell has passed through the Dome of Solid Air which in turn shattered into pieces."), 1);
}

TEST_F(Domes, CorruptionStrikesTheCasterInsaneOnce)
{
    dome(68);
    monster[mon_mage].mr = -200;
    tries(10);
    EXPECT_TRUE(unit[com[caster].unr].affl & (uint64_t{1} << 25));
    EXPECT_EQ(said(ENEMY, "struck the enemy spell caster with insanity."), 1);
    // Ten tries give one strike of insanity and nine reports of no harm: a caster already struck
    // is not struck again.
    EXPECT_EQ(casterlines("was struck insane by the event."), 1);
    EXPECT_EQ(casterlines("was unharmed by the event."), 9);
}

TEST_F(Domes, MisdirectionTurnsTheSpellToANeighbourOrLetsItFizzle)
{
    dome(67);
    int moved = 0, fizzled = 0;
    for (int i = 0; i < 40; i++) {
        int l = TARGET;
        msg[m].text[0] = 0;
        const int r = passdome(caster, &l, m, 0);
        told += msg[m].text;
        if (r == 2) {
            // The provinces lie in a row, so the neighbours of 3 are 2 and 4.
            EXPECT_TRUE(l == 2 || l == 4) << l;
            moved++;
        }
    }
    EXPECT_GT(moved, 15);
    EXPECT_GE(said(ENEMY, "A hostile spell has been averted by the dome of misdirection."), moved);
    EXPECT_EQ(casterlines("The spell missed its intended target province and hit the neighboring"), moved);
    // A spell whose target rules refuse every neighbour fizzles instead.
    ritual(s_hit, "Fixture Remote", 10085);  // reaches no further than home
    for (int i = 0; i < 40; i++) {
        int l = TARGET;
        msg[m].text[0] = 0;
        // This time the spell number is given, so passdome can test its target rules against the
        // neighbour it picks. A refusal shows as 0 with the province unchanged.
        const int r = passdome(caster, &l, m, s_hit);
        told += msg[m].text;
        if (r == 0 && l == TARGET) fizzled++;
        EXPECT_NE(r, 2);
    }
    EXPECT_GT(fizzled, 15);
    EXPECT_GE(casterlines("fizzled out before hitting the neighboring"), 1);
}

TEST_F(Domes, RainbowAvertsSpellsAtItsTeamByMisfortune)
{
    // The target -1 lays the rainbow over the whole world instead of one province.
    const int e = newench(90, -1, -1, 1);
    ench[e].castnation = ENEMY;
    land[TARGET].scale[4] = -5;  // great luck: half the spells
    // The scale was written straight into the province, so a cached value could still be the old
    // one.
    clearscalecache(TARGET);
    const std::array<int, 3> r = tries(60);
    // Half of 60 tries is 30; the lower bound of 15 leaves room for chance.
    EXPECT_GT(r[0], 15);
    EXPECT_EQ(said(ENEMY, "A hostile spell attack has been averted thanks to the giant rainbow."), r[0]);
    // The rainbow's own team is never turned away.
    kingdom[CASTNAT].nationnr = ENEMY;
    EXPECT_EQ(tries(20)[1], 20);
}

TEST_F(Domes, DomeArtifactReportGoesToTheProvinceOwner)
{
    const int holder = commander(ENEMY, TARGET);
    // The attribute is set on the monster type, not on the one commander, and at 100 it stops
    // three tries out of three.
    setmonattr(mon_mage, static_cast<ukey>(1055), 100);
    // Keeps the caster at home, away from the target province where the holder stands.
    unit[com[caster].unr].lnr = HOME;
    const std::array<int, 3> r = tries(3);
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(said(land[TARGET].owner, "A hostile spell has been stopped by the dome artifact."), 3);
    (void)holder;
}

TEST_F(Domes, SpellEventsMeetTheDomes)
{
    dome(132);
    // -1 is an empty event queue, so the first event accepted gets index 0.
    highestspellevent = -1;
    queuespellevent(caster, 5, TARGET);
    // The seals stop the event before it is queued, while province 4 below has no dome and takes
    // it.
    EXPECT_EQ(highestspellevent, -1);
    queuespellevent(caster, 5, 4);
    EXPECT_EQ(highestspellevent, 0);
    // The queue is global, so it is emptied again for the tests that follow.
    highestspellevent = -1;
}

TEST_F(Domes, ARemoteRitualStoppedByADomeDoesNothing)
{
    dome(132);
    ritual(s_hit, "Fixture Quake", 10070);
    spell[s_hit].damage = -5;
    // A fort with walls gives the ritual something to change; walls still at 20 afterwards show
    // that its effect never ran.
    land[TARGET].fortnr = 1;
    land[TARGET].walls = 20;
    order(TARGET);
    cast(s_hit);
    EXPECT_EQ(land[TARGET].walls, 20);
    EXPECT_EQ(said(CASTNAT, "The spell was destroyed by something that protects the province of Ritual Row 3."), 1);
}

}  // namespace
