// Things from beyond the world: hordes that need a throne to find, the
// cataclysm turn that a forced one never delays, the growing chance of a
// void summoner, the labyrinth's tricks and the Ordeal by Fire.
#include "host/world/hordes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/setup/aftermath.h"

#include "host/nations/labuse.h"
#include "host/phases/phases.h"
#include "host/nations/startturn.h"
#include "units/unitfx.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "tests/host/consistent.h"
#include "tests/host/world/worldfix.h"
#include "world/game/settings.h"
#include "world/tables/attrkeys.h"
#include "world/tables/item.h"
#include "world/tables/lifekeys.h"
#include "world/units/combatval.h"
#include "world/units/unitattr.h"

using namespace wfix;

namespace {

class Hordes : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        settings.forcecataclysm = 0;
        settings.endturn = 0;
    }
    void TearDown() override
    {
        settings.forcecataclysm = 0;
        World::TearDown();
    }
    static int units(int mnr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].mnr == mnr) n++;
        return n;
    }
    static void worldench(int slot, int enchnr)
    {
        ench[slot] = enchrec{};
        ench[slot].enchnr = int16_t(enchnr);
        ench[slot].target = -1;
        ench[slot].known = 1;
        ench[slot].castnation = RIVAL;
        if (slot > highestench) highestench = slot;
    }
};

TEST_F(Hordes, WithoutAThroneTheThroneHordesFindNoProvince)
{
    EXPECT_EQ(throneprovince(), 0);
    const gamerndstate before = gamernd;
    EXPECT_EQ(monsterhordeattack(2, 6, 2212, 40, 2211, 3, 0), 0);
    EXPECT_TRUE(samerng(before));
    EXPECT_EQ(highestunit, -1);
    // Ten cataclysm months: the random-province monsters may come, the
    // throne horrors and hordes never do.
    gameinfo.cataclysm = int16_t(turn);
    for (int i = 0; i < 10; i++, turn++) thronehorrors();
    for (int mnr : {1271, 651, 1913, 2211, 2212, 2209, 2214, 2215, 2216}) EXPECT_EQ(units(mnr), 0) << mnr;
}

TEST_F(Hordes, AHordeOnAProvinceIsToldToItsOwner)
{
    const int made = monsterhordeattack(2, 2, 198, 5, 191, 1, FIELD);
    EXPECT_NE(made, 1);
    EXPECT_EQ(units(198), 10);
    EXPECT_EQ(units(191), 1);
    EXPECT_EQ(messages(NAT, "was suddenly attacked by 11 "), 1);
    // The short form: one commander with count - 1 followers.
    monsterhordeattack_s(2, 197, 4, WILD);
    EXPECT_EQ(units(197), 4);
    // A unit code of -1 brings nothing.
    EXPECT_EQ(monsterhordeattack(2, 2, -1, 5, 191, 1, FIELD), 0);
}

struct catcase {
    int set, forced, expect, pending;
};

TEST_F(Hordes, AForcedCataclysmNeverDelaysAnEarlierOne)
{
    turn = 10;
    const catcase cases[] = {
        {0, 1, 12, 0}, {30, 1, 12, 0}, {13, 1, 12, 0}, {12, 1, 12, 1}, {11, 1, 11, 1}, {5, 1, 5, 1}, {30, 0, 30, 0},
    };
    for (const auto &c : cases) {
        gameinfo.cataclysm = int16_t(c.set);
        settings.forcecataclysm = c.forced;
        thronehorrors();
        EXPECT_EQ(gameinfo.cataclysm, c.expect) << c.set;
        EXPECT_EQ(settings.forcecataclysm, c.pending) << c.set;
        wipeunits();
    }
}

TEST_F(Hordes, VoidSummonerGathersFiftyAMonthUntilHeSucceeds)
{
    for (int seed = 1; seed <= 12; seed++) {
        wipeunits();
        setgamernd(seed);
        comat(0, 0, 20, FIELD, NAT, "Void Seer");
        com[0].path[4] = 1;
        setunitfx(0, ukey(206), 30);
        int months = 0;
        for (; months < 5; months++) {
            const int before = int(getunitfx(0, ukey(205)));
            voidsummon(0);
            const int now = int(getunitfx(0, ukey(205)));
            if (now == 0) break;
            EXPECT_EQ(now, before + 50) << seed;
        }
        EXPECT_LE(months, 1) << seed;
        EXPECT_GE(getunitfx(0, ukey(206)), 31) << seed;
    }
}

TEST_F(Hordes, NoAstralNoVoid)
{
    comat(0, 0, 20, FIELD, NAT, "Deaf Seer");
    const gamerndstate before = gamernd;
    voidsummon(0);
    EXPECT_TRUE(samerng(before));
    EXPECT_EQ(getunitfx(0, ukey(205)), 0);
}

TEST_F(Hordes, LabyrinthTricksGreaterHorrorsHalfAsOften)
{
    struct labcase {
        int kind;
        bool labyrinth;
        int pct;
    };
    const labcase cases[] = {{-1, true, 60}, {-2, true, 60}, {-3, true, 30},
                             {-1, false, 0}, {-2, false, 0}, {-3, false, 0}};
    for (const auto &c : cases) {
        highestench = -1;
        ench[0] = enchrec{};
        if (c.labyrinth) {
            ench[0].enchnr = 69;
            ench[0].target = FIELD;
            ench[0].castnation = NAT;
            highestench = 0;
        }
        EXPECT_EQ(labyrinthchance(c.kind, FIELD, NAT), c.pct) << c.kind;
        EXPECT_EQ(labyrinthchance(c.kind, HOME, NAT), 0) << c.kind;
    }
}

TEST_F(Hordes, OrdealByFireBurnsTheCasterWhoSpendsGems)
{
    worldench(0, 131);
    comat(0, 0, 20, FIELD, NAT, "Smith");
    unit[0].hp = 1000;
    const int nexus = labusecount;
    hgu(0, 3, 40, -2);
    EXPECT_LT(unit[0].hp, 1000);
    EXPECT_EQ(labusecount, nexus + 40);
    EXPECT_EQ(messages(NAT, "was wounded in the laboratory"), 1);
    // Blood magic and the Ordeal's own casting spare him; astral and blood
    // gems do not feed the nexus.
    const int hp = unit[0].hp;
    hgu(0, 8, 40, -2);
    hgu(0, 4, 0, -3);
    const int ordeal = spellname2nbr("Ordeal by Fire");
    if (ordeal > 0) hgu(0, 0, 400, ordeal);
    EXPECT_EQ(labusecount, nexus + 40 + (ordeal > 0 ? 400 : 0));
    EXPECT_EQ(unit[0].hp, hp);
    // A weak caster dies of it.
    unit[0].hp = 1;
    hgu(0, 0, 400, -2);
    EXPECT_LE(unit[0].hp, 0);
    EXPECT_EQ(messages(NAT, "died in the laboratory"), 1);
    EXPECT_EXIT(hgu(-1, 0, 1, -2), testing::ExitedWithCode(1), "hgu: bad cnr");
}

// The Ordeal's caster is spared by the spell's number in the table of the
// moment: a spell table read after the first laboratory work of the
// program (the game's data, a mod) moves the Ordeal to a row of its own.
TEST_F(Hordes, TheOrdealSparesItsCasterByTheSpellTableOfTheMoment)
{
    worldench(0, 131);
    comat(0, 0, 20, FIELD, NAT, "Smith");
    unit[0].hp = 1000;
    // The table as found: the game's data when it is loaded, else the
    // end row alone.
    int end = 0;
    while (end < MAXSPELLS - 2 && !isspellend(end)) end++;
    const int found = spellname2nbr("Ordeal by Fire");
    const spellrec keptend = spell[end], keptnext = spell[end + 1];
    spellrec keptfound{};
    if (found >= 0) {
        keptfound = spell[found];
        setspellname(found, "Ordeal Spent");
    }
    // Work before the table holds the Ordeal burns whatever is cast.
    hgu(0, 0, 40, end);
    EXPECT_LT(unit[0].hp, 1000);
    EXPECT_EQ(messages(NAT, "was wounded in the laboratory"), 1);
    // A mod brings the Ordeal in at the row that ended the table.
    clearspell(end);
    setspellname(end, "Ordeal by Fire");
    setspellend(end + 1);
    ASSERT_EQ(spellname2nbr("Ordeal by Fire"), end);
    const int hp = unit[0].hp;
    hgu(0, 0, 400, end);
    EXPECT_EQ(unit[0].hp, hp) << "the Ordeal's own casting burned its caster";
    hgu(0, 0, 40, -2);
    EXPECT_LT(unit[0].hp, hp) << "other laboratory work still burns";

    spell[end] = keptend;
    spell[end + 1] = keptnext;
    if (found >= 0) spell[found] = keptfound;
    // Written again through the table's own door, which forgets what was
    // looked up in the rows above.
    setspellname(end, keptend.name);
    EXPECT_EQ(spellname2nbr("Ordeal by Fire"), found);
}

// A horde on a province nobody defends fights no battle: what an earlier
// battle of the month found is not told again in the horde's report.
TEST_F(Hordes, AnUndefendedProvinceTellsNoOldFinds)
{
    batfinder = NAT;
    std::snprintf(batfoundtext, sizeof batfoundtext, " Somebody found a Stale Ring.");
    monsterhordeattack(2, 2, 198, 5, 191, 1, FIELD);
    EXPECT_EQ(messages(NAT, "was suddenly attacked by 11 "), 1);
    EXPECT_EQ(messages(NAT, "something interesting was found"), 0);
    EXPECT_EQ(messages(NAT, "Stale Ring"), 0);
}

}  // namespace

namespace {

// A horde's captain carries a jar that anybody may pick up; the owner's
// army in the province beats the horde, its commander picks up the jar, and
// the horde's report tells what was found after the attack.
TEST_F(Hordes, TheOwnersFindsAfterTheAttackAreToldInTheReport)
{
    constexpr int JAR = 2;  // "Fire in a Jar"
    const itemrec keptjar = item[JAR];
    item[JAR].constlevel = 6;  // so great a thing that it is always free to take
    for (int m : {195, 196}) {
        monrec &r = mon(m);
        r.hp = 1;
        r.att = r.str = 1;
        r.mor = 50;  // they stand and fall
    }
    setmonattr(195, lk::startitem, JAR);
    mon(190).mor = 50;  // the owner's captain holds his ground
    const int captain = comat(0, 0, 190, FIELD, NAT, "Hjalmar Stone");
    com[captain].squad[0] = 77;
    for (int u = 1; u <= 20; u++) {
        unitat(u, 194, FIELD, NAT);
        unit[u].hp = int16_t(getmaxhp(u));
        unit[u].squad = 77;
    }
    unit[0].hp = int16_t(getmaxhp(0));
    consistent::makeconsistent(20, HOME);
    gameinfo.gmode = 0;  // a hosted game: the finds of a battle are handed out
    monsterhordeattack(2, 1, 196, 2, 195, 1, FIELD);
    item[JAR] = keptjar;
    bool carried = false;
    for (int16_t i : com[captain].itemslot) carried |= i == JAR;
    ASSERT_TRUE(carried) << "the captain picked up the jar";
    // The report of the attack, with the battle's reference, ends with the
    // finds.
    int report = -1;
    for (int m = 0; m <= highmsg; m++)
        if (msg[m].player == NAT && std::strstr(msg[m].text, "was suddenly attacked")) report = m;
    ASSERT_GE(report, 0) << scen::messagesfor(NAT);
    EXPECT_STREQ(msg[report].text,
                 "Test Vale 2 was suddenly attacked by 3 Longdead Giants.\n\nAfter the attack was taken care of "
                 "something interesting was found. Hjalmar Stone found the Fire in a Jar.");
    EXPECT_EQ(msg[report].msgtype, 4);
    EXPECT_EQ(msg[report].ref[1], FIELD);
}

}  // namespace
