// What commanders sense and what finds them: the severed astral cord of a
// scrying mage, a province's strength against hidden units, horrors chosen
// for a victim (the doom horror that already walks the map), a nation's
// army strength and the first orders of new mages.
#include <gtest/gtest.h>

#include <cstring>

#include "host/armies/income.h"
#include "host/rituals/astralcord.h"
#include "units/horrors.h"
#include "host/units/sensing.h"
#include "units/unitfx.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitstrat.h"

namespace {

// Builds a world of four provinces and five monsters, then calls one host function at a time:
// severastralcord, randhorror, destealthstr, nationarmystr and autoorder. Tests place units and
// commanders directly in the global tables and read the outcome from return values, affliction and
// flag bits, orders or the message store. Since all of that is shared, SetUp clears the world
// before it fills in monsters, provinces and the random seed. Commanders come from comat without
// magic or orders, so whatever a test adds afterwards is what it is about.
constexpr int NAT = 5, ENEMY = 6;
// Rows of the monster table. LESSER, GREATER and the two DOOM rows carry horror grades 1, 2 and 3,
// and randhorror is asked for a grade by its negative: -1, -2 or -3.
constexpr int MAN = 1, LESSER = 2, GREATER = 3, DOOM1 = 4, DOOM2 = 5;

class Sensing : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        debuglevel = 0;
        clearworld(1);
        fxcommon::clearfixturerows(100, 20);
        // Both nations play: the host tells only nations in the game.
        kingdom[NAT].controller = kingdom[ENEMY].controller = 1;
        // Comes before the rows below are filled in, as it would wipe them otherwise.
        resetmonsters();
        monstats s;
        s.hp = 10;
        fxcommon::basemon(MAN, "Man", s, 0);
        fxcommon::basemon(LESSER, "Lurker", s, 0);
        setmonattr(LESSER, ukey::horror, 1);
        fxcommon::basemon(GREATER, "Maw", s, 0);
        setmonattr(GREATER, ukey::horror, 2);
        setmonattr(GREATER, static_cast<ukey>(517), 3);  // three more attacks
        fxcommon::basemon(DOOM1, "Endbringer", s, 0);
        setmonattr(DOOM1, ukey::horror, 3);
        fxcommon::basemon(DOOM2, "Last Night", s, 0);
        setmonattr(DOOM2, ukey::horror, 3);
        // The end is one past the last row, so 6 here while lastmonster is 5.
        setmonend(DOOM2 + 1);
        lastmonster = DOOM2;
        highestland = 4;
        for (int l = 1; l <= 4; l++) {
            land[l].owner = land[l].fortowner = NAT;
            landmap[l].terrain = 0;
        }
        // A fixed seed makes each test draw the same numbers whether it runs alone or after
        // others.
        setgamernd(11);
    }
    // The unit is made first because the commander's record is tied to it by number. Effect keys,
    // magic paths and the order are zeroed, so the caller must set paths and orders after this
    // call, not before. The name is copied without a length check and has to fit the record.
    static int comat(int c, int u, int owner, int lnr, const char *name)
    {
        fxcommon::baseunit(u, MAN, 10, lnr, owner);
        fxcommon::unlinkunit(unit[u]);
        std::memset(unit[u].effkey, 0, sizeof unit[u].effkey);
        comrec &k = fxcommon::basecom(c, u);
        std::strcpy(k.name, name);
        std::memset(k.path, 0, sizeof k.path);
        k.hostorder = 0;
        return c;
    }
    static int msgs(int nation, const char *needle)
    {
        int n = 0;
        // Both bounds are needed: highmsg is the last slot in use, and MAXMSG keeps the loop
        // inside the array. Free slots are passed over whatever text they hold.
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && msg[m].player == nation && std::strstr(msg[m].text, needle)) n++;
        return n;
    }
};

constexpr uint64_t FEEBLE = uint64_t{1} << 25;

TEST_F(Sensing, AHostileAstralMageSeversTheCordAndBothAreTold)
{
    // The scryer stands in province 9, far from the scried province 2. What counts is the mage in
    // the province he looks at, not where his own body is.
    comat(0, 10, ENEMY, 9, "Scryer Vohl");
    comat(1, 11, NAT, 2, "Warden Ilsa");
    com[1].path[4] = 3;  // a roll below 120 always succeeds
    // The -1 says there is no message to add to, so both nations get one of their own.
    EXPECT_EQ(severastralcord(0, 2, -1), 1);
    EXPECT_TRUE(unit[10].affl & FEEBLE);
    EXPECT_EQ(msgs(ENEMY, "A hostile mage discovered Scryer Vohl's astral cord and severed it. Scryer Vohl became "
                          "feeble minded and will probably never fully recover."),
              1);
    EXPECT_EQ(msgs(NAT, "Warden Ilsa discovered a hostile mage scrying upon your land. Warden Ilsa severed the astral "
                        "cord of the mage called Scryer Vohl. This will probably render the enemy insane for life."),
              1);
}

TEST_F(Sensing, TheCordNewsJoinsAGivenMessage)
{
    comat(0, 10, ENEMY, 9, "Scryer Vohl");
    comat(1, 11, NAT, 2, "Warden Ilsa");
    com[1].path[4] = 3;
    const int m = newmsg(-1, ENEMY, 1, 2);
    t2msg(m, "Scrying report. ");
    EXPECT_EQ(severastralcord(0, 2, m), 1);
    // The 41 characters are the 16 of "Scrying report. " and the 25 that follow, which shows the
    // news was added behind the old text and did not replace it.
    EXPECT_EQ(std::strncmp(msg[m].text, "Scrying report. A hostile mage discovered", 41), 0);
    // Exactly one match means that the news went into the given message and no second one was made
    // for it.
    EXPECT_EQ(msgs(ENEMY, "severed it"), 1);
}

TEST_F(Sensing, NoAstralMageOrAFriendlyOneLeavesTheCord)
{
    comat(0, 10, ENEMY, 9, "Scryer Vohl");
    comat(1, 11, NAT, 2, "Warden Ilsa");
    EXPECT_EQ(severastralcord(0, 2, -1), 0);
    comat(2, 12, ENEMY, 2, "Brother Kell");
    // He has the magic that the Warden lacks, but serves the scryer's own nation, so the cord
    // still holds.
    com[2].path[4] = 5;
    EXPECT_EQ(severastralcord(0, 2, -1), 0);
    EXPECT_FALSE(unit[10].affl & FEEBLE);
    EXPECT_EQ(severastralcord(-1, 2, -1), 0);
}

TEST_F(Sensing, DoomWalkingTheMapGivesAGreaterHorrorAfterFiftyDraws)
{
    fxcommon::baseunit(20, DOOM1, 10, 3, 1);
    fxcommon::baseunit(21, DOOM2, 10, 4, 1);
    fxcommon::baseunit(22, MAN, 10, 2, NAT);
    for (int seed = 1; seed <= 20; seed++) {
        setgamernd(seed);
        // An impossible starting value, so that a result of 3 or more can only have been written
        // by the call.
        int attacks = -5;
        EXPECT_EQ(randhorror(22, -1, -3, &attacks), GREATER);
        EXPECT_GE(attacks, 3);  // its dice were thrown
    }
    // With one of them gone, that one comes, and it attacks without count.
    unit[21].hp = 0;
    int attacks = 0;
    // DOOM1 is still alive in province 3, which leaves DOOM2 as the only doom horror that may
    // come.
    EXPECT_EQ(randhorror(22, -1, -3, &attacks), DOOM2);
    EXPECT_EQ(attacks, -1);
}

TEST_F(Sensing, HorrorKindsAndGivenTypes)
{
    fxcommon::baseunit(22, MAN, 10, 2, NAT);
    // Begins at 7 so that the 0 expected for an ordinary monster is seen to be written and not
    // left over.
    int attacks = 7;
    // Called from nowhere, a lesser horror comes at once.
    EXPECT_EQ(randhorror(22, -2, -1, &attacks), LESSER);
    EXPECT_EQ(randhorror(22, -2, -2, &attacks), GREATER);
    // A type above zero is a row of the table and is returned as it is, horror or not. Only the
    // number of attacks depends on the grade: 0 for MAN, -1 for a doom horror.
    EXPECT_EQ(randhorror(22, 2, MAN, &attacks), MAN);
    EXPECT_EQ(attacks, 0);
    EXPECT_EQ(randhorror(22, 2, DOOM1, &attacks), DOOM1);
    EXPECT_EQ(attacks, -1);
    // A caller with no use for the number of attacks may pass a null pointer.
    EXPECT_EQ(randhorror(22, 2, DOOM1, nullptr), DOOM1);
}

// The strength of a province against hidden units, by what helps it.
TEST_F(Sensing, DestealthStrength)
{
    // The fields full and defence are inputs, the latter going into the province's pd. want is the
    // strength returned, and wantss the separate one against spirits that comes back through the
    // pointer.
    struct row {
        const char *name;
        bool patroller, eyes, weavers, crows;
        int defence, full;
        int want, wantss;
    };
    fxcommon::baseunit(40, MAN, 10, 2, NAT);
    fxcommon::unlinkunit(unit[40]);
    // Unit 40 only serves to work out a patrol value for the table; the loop places its own
    // patroller, unit 30.
    const int pv = getpatrolvalue(40);
    ASSERT_GT(pv, 0);
    // The eyes of god add 500 before the division by 20, which is 25 in the result: crows alone
    // give 50, and with the eyes 75. Alone the eyes give 0.
    const row rows[] = {
        {"nothing", false, false, false, false, 0, 1, 0, 0},
        {"the eyes of god need something to add to", false, true, false, false, 0, 1, 0, 0},
        {"a patroller", true, false, false, false, 0, 0, pv / 20, 0},
        {"a patroller under the eyes of god", true, true, false, false, 0, 0, (pv + 500) / 20, 0},
        {"a strong defence counts in full", false, false, false, false, 20, 1, 6, 0},
        {"a weak defence does not", false, false, false, false, 14, 1, 0, 0},
        {"a defence not in full", false, false, false, false, 20, 0, 0, 0},
        {"the weavers see spirits too", false, false, true, false, 0, 1, 100, 100},
        {"crows see no spirits", false, false, false, true, 0, 1, 50, 0},
        {"crows and the eyes of god", false, true, false, true, 0, 1, 75, 0},
        {"enchantments only count in full", false, true, true, true, 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // Cleared for each row, so that the patroller of one row does not count in the next.
        fxcommon::clearfixturerows(100, 20);
        comat(0, 30, NAT, 2, "Captain Moro");
        if (r.patroller) com[0].hostorder = ho_patrol;
        land[2].pd = static_cast<uint8_t>(r.defence);
        land[2].domnation = NAT;
        land[2].domstr = 3;
        kingdom[NAT].nationnr = NAT;
        int slot = 0;
        // Fills the slots from 0 up and keeps highestench at the last one used, as the slot number
        // is raised only after it has been stored. A negative target stands for an enchantment
        // without a province of its own, and such a one is also marked as known.
        auto put = [&](int enchnr, int target) {
            ench[slot] = enchrec{};
            ench[slot].enchnr = static_cast<int16_t>(enchnr);
            ench[slot].target = static_cast<int16_t>(target);
            ench[slot].known = target < 0 ? 1 : 0;
            ench[slot].castnation = NAT;
            highestench = slot++;
        };
        if (r.eyes) put(15, -1);
        if (r.weavers) put(119, 2);
        if (r.crows) put(120, 2);
        // Starts at -1 because 0 is the right answer in most rows and has to be told apart from a
        // value never written.
        int ss = -1;
        // For a patroller the value is taken from unit 30 itself, so the figure in the table is
        // not used in those rows.
        const int want = r.patroller ? (r.eyes ? (getpatrolvalue(30) + 500) / 20 : getpatrolvalue(30) / 20) : r.want;
        EXPECT_EQ(destealthstr(2, r.full, &ss), want);
        EXPECT_EQ(ss, r.wantss);
    }
}

TEST_F(Sensing, ArmyStrengthCountsUpkeepOnTheMapOnly)
{
    monster[MAN].gcost = 45;
    fxcommon::baseunit(10, MAN, 10, 2, NAT);
    fxcommon::baseunit(11, MAN, 10, 3, NAT);
    fxcommon::baseunit(12, MAN, 10, -6, NAT);
    fxcommon::baseunit(13, MAN, 10, 3, ENEMY);
    fxcommon::baseunit(14, MAN, 0, 3, NAT);
    const int each = getupkeep(10);
    ASSERT_GT(each, 0);
    // Only units 10 and 11 count: 12 is off the map, 13 belongs to the enemy and 14 is dead. The
    // upkeep is added up before the division, which matters for rounding: two units of 10 give 20
    // / 15 = 1, while dividing each first would give 0.
    EXPECT_EQ(nationarmystr(NAT), 2 * each / 15);
}

TEST_F(Sensing, NewMagesBySomeLaboratoryStartResearching)
{
    land[2].lab = 1;
    land[2].fortnr = 1;
    for (int c = 0; c < 3; c++) {
        comat(c, 10 + c, NAT, c == 2 ? 3 : 2, "Adept");
        com[c].path[0] = 2;
        // Bit 35 marks a commander as new, and autoorder looks for it. All three carry it, so the
        // differing orders below come from magic and place alone.
        unit[10 + c].flags2 |= uint64_t{1} << 35;
    }
    com[1].path[0] = 0;  // no research in him
    settings.autoorder = 1;
    autoorder(NAT);
    EXPECT_EQ(com[0].hostorder, ho_research);
    EXPECT_EQ(com[1].hostorder, 0);
    EXPECT_EQ(com[2].hostorder, 0);  // no laboratory there
    // The mark goes from each of them, also from the two who got no order, so a mage without a
    // laboratory is not taken for new again later.
    for (int c = 0; c < 3; c++) EXPECT_FALSE(unit[10 + c].flags2 & (uint64_t{1} << 35));
    // Without automatic orders only the mark goes.
    comat(3, 13, NAT, 2, "Adept");
    com[3].path[0] = 2;
    unit[13].flags2 |= uint64_t{1} << 35;
    settings.autoorder = 0;
    autoorder(NAT);
    EXPECT_EQ(com[3].hostorder, 0);
    EXPECT_FALSE(unit[13].flags2 & (uint64_t{1} << 35));
}

}  // namespace
