// The world reset: what every slot of every table holds after clearworld,
// what clearunit and clearcom keep, and the one-time preparation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "world/battle/battlefield.h"
#include "world/tables/item.h"
#include "world/provinces/landnames.h"
#include "world/provinces/plane.h"
#include "world/nations/nationend.h"
#include "world/orders/comsel.h"
#include "world/messages/msgstore.h"
#include "runtime/exit.h"
#include "world/provinces/income.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/provinces/scales.h"
#include "world/tables/guards.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace {

// Checks the reset of the global tables by writing junk into chosen slots, running clearworld and
// scanning the tables for the values a fresh world must hold. The fixture resets first and dirties
// afterwards, so its tests start from the same used world. The expect helpers are shared:
// expectgamestatefresh runs the checks that hold after clearworld(1) and clearworld(0) alike, and
// the tests add what differs for map and messages. Further tests cover index limits, the
// preparation done once per process, land name counts, planes, message removal, the nation end
// row, and the size and placement of the tables.
constexpr uint8_t GARBAGE = 0xA5;

template <typename T>
void scribble(T &rec)
{
    // Repeated 0xA5 bytes read as neither 0 nor -1 in an integer field of any width, so a field
    // that the reset forgets stands out against those defaults. Taking an array by reference lets
    // sizeof cover all of it.
    memset(&rec, GARBAGE, sizeof rec);
}

template <typename T>
bool allbytes(const T &rec, uint8_t v)
{
    const auto *p = reinterpret_cast<const uint8_t *>(&rec);
    for (size_t i = 0; i < sizeof rec; i++)
        if (p[i] != v)
            return false;
    return true;
}

// What a fresh unit slot must hold: zero but for the links that read "none".
unitrec freshunit()
{
    unitrec u;
    // Zeroing the memory first also sets any padding, which expectunitsfresh needs because it
    // compares whole records with memcmp.
    memset(&u, 0, sizeof u);
    u.lnr = u.homelnr = u.owner = -1;
    u.squad = u.master = u.cnr = u.batx = u.baty = -1;
    u.mount[0] = -1;
    return u;
}

// The slots a game has used: a few in every table, full of old values, and
// every counter raised.
void fillworld()
{
    // The first and last slots and a few between are dirtied, so a clearing loop that starts late
    // or stops one short leaves junk behind.
    for (int u : {0, 1, 123456, MAXUNITS - 1})
        scribble(unit[u]);
    for (int c : {0, 777, MAXCOMS - 1})
        scribble(com[c]);
    for (int l : {0, 1, 500, MAXLAND - 1}) {
        scribble(land[l]);
        scribble(landmap[l]);
    }
    // Nations 4 and 5 lie on both sides of a border that expectnations checks: up to 4 the
    // controller is 3 and kval1 is 10, from 5 on they are 0 and -1.
    for (int n : {0, 4, 5, 250, MAXNATIONS - 1}) {
        scribble(kingdom[n]);
        scribble(dominion[n]);
        scribble(spellstuff[n]);
        memset(spellbook[n], 0, sizeof spellbook[n]);
        memset(warmatrix[n], 7, MAXNATIONS);
        memset(lastdiplo[n], 3, MAXNATIONS);
        // This 9 must survive: the full reset test reads negdiplo[5][7] back and expects it.
        memset(negdiplo[n], 9, MAXNATIONS);
        scribble(passwd[n]);
    }
    for (int e : {0, MAXENCH - 1})
        scribble(ench[e]);
    for (auto &m : merc)
        scribble(m);
    scribble(merctaken);
    scribble(gameinfo);
    scribble(itemsinplay);
    scribble(hoflist);
    scribble(passwdkey);
    scribble(scoretab);
    scribble(worldtab1);
    scribble(worldtab2);
    scribble(worldtab3);
    scribble(battlefield);
    scribble(delayevt);
    scribble(fkr);
    for (int i : {0, 42, MAXMSG - 1}) {
        scribble(msg[i]);
        msg[i].msgtype = 3;
    }
    for (int n : {0, 499})
        for (int s : {0, 31}) {
            scribble(pmsg[n][s]);
            pmsg[n][s].to = 5;
        }
    highmsg = MAXMSG - 1;
    turnmsgcount = 12;
    plane[0].first = 1;
    plane[0].last = 40;
    highestplane = 0;
    highestunit = highestcom = highestench = highestland = 55;
    highestdelayed = highfarkillrit = highesthero = 55;
    highestbatunit = highestbatspell = 55;
    nvcr = 3;
    batrunning = 1;
    turn = 17;
    supcachenation[9] = 4;
    supcacheown[9] = 100;
    comsel[0] = 12;
    unitsel[0] = 12;
}

class WorldReset : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        // This reset clears what an earlier test left in slots that fillworld does not touch.
        // Filling comes last, since a reset after it would wipe the junk.
        clearworld(1);
        fillworld();
    }
};

void expectcountersempty()
{
    EXPECT_EQ(highestunit, -1);
    EXPECT_EQ(highestcom, -1);
    EXPECT_EQ(highestench, -1);
    EXPECT_EQ(highestland, -1);
    EXPECT_EQ(highestdelayed, -1);
    EXPECT_EQ(highfarkillrit, -1);
    EXPECT_EQ(highesthero, -1);
    EXPECT_EQ(highestbatunit, -1);
    EXPECT_EQ(highestbatspell, -1);
    EXPECT_EQ(nvcr, 0);
    EXPECT_EQ(batrunning, 0);
    EXPECT_EQ(turn, -1);
    // Every loop over a table runs zero times.
    int seen = 0;
    // With the counter at -1 the condition 0 <= -1 fails at once. A counter reset to 0 would let
    // this loop run once, though the land loop, which starts at 1, would not notice.
    for (int i = 0; i <= highestunit; i++)
        seen++;
    for (int i = 1; i <= highestland; i++)
        seen++;
    EXPECT_EQ(seen, 0);
}

void expectunitsfresh()
{
    const unitrec fresh = freshunit();
    // ASSERT stops at the first bad unit, which keeps one fault from printing up to 600000
    // failures.
    for (int u = 0; u < MAXUNITS; u++)
        ASSERT_EQ(memcmp(&unit[u], &fresh, sizeof fresh), 0) << "unit " << u;
}

void expectcomsfree()
{
    // Fields are checked one by one, not with memcmp, because clearcom leaves some of them, such
    // as keep and batorder, with their old bytes.
    for (int c = 0; c < MAXCOMS; c++) {
        const comrec &k = com[c];
        ASSERT_EQ(k.unr, -1) << "com " << c;
        ASSERT_EQ(k.name[0], 0) << "com " << c;
        for (int i = 0; i < COMSQUADS; i++) {
            ASSERT_EQ(k.squad[i], -1);
            ASSERT_EQ(k.squadval[i], -1);
            ASSERT_EQ(k.squadflag[i], 0);
        }
        for (int i = 0; i < ITEMSLOTS; i++)
            ASSERT_EQ(k.itemslot[i], 0);
        for (int i = 0; i < NPATHS; i++) {
            ASSERT_EQ(k.path[i], 0);
            ASSERT_EQ(k.gems[i], 0);
            ASSERT_EQ(k.battlegems[i], 0);
        }
        ASSERT_EQ(k.hostorder, 0);
        ASSERT_EQ(k.armynr, 0);
        ASSERT_EQ(k.domstr, 0);
        ASSERT_EQ(k.deaths, 0);
    }
}

void expectnations()
{
    for (int n = 0; n < MAXNATIONS; n++) {
        const kingdomrec &k = kingdom[n];
        ASSERT_EQ(k.nationnr, n);
        ASSERT_EQ(k.controller, n <= 4 ? 3 : 0) << "nation " << n;
        ASSERT_EQ(k.kval1, n <= 4 ? 10 : -1) << "nation " << n;
        ASSERT_EQ(k.god, -1);
        ASSERT_EQ(k.prophet, -1);
        ASSERT_EQ(k.capital, -1);
        ASSERT_EQ(k.gold, 0);
        ASSERT_EQ(k.rebirth, 0);
        ASSERT_EQ(k.kval4, 1);
        ASSERT_EQ(k.kint1, 79741);
        ASSERT_EQ(k.kint2, 0);
        ASSERT_STREQ(k.godname, "unknown");
        // The defaults are not uniform: slot 7 reads -1 among zeros here, and mercval below turns
        // from 0 to -1 at index 10, so a single fill value over either array would fail.
        for (int i = 0; i < 16; i++)
            ASSERT_EQ(k.aiset[i], i == 7 ? -1 : 0);
        for (int i = 0; i < 20; i++)
            ASSERT_EQ(k.mercval[i], i >= 10 ? -1 : 0);
        for (int i = 0; i < LABITEMS; i++)
            ASSERT_EQ(k.labitem[i], -1);
        for (int i = 0; i < MAXNATIONS; i++) {
            ASSERT_EQ(k.ntab1[i], -1);
            ASSERT_EQ(k.ntab2[i], -1);
            ASSERT_EQ(k.ntab3[i], -1);
            ASSERT_EQ(k.kset1[i], 0);
            ASSERT_EQ(warmatrix[n][i], 0);
            ASSERT_EQ(lastdiplo[n][i], 255);
        }
        for (int i = 0; i < 10; i++)
            ASSERT_EQ(k.gems[i], 0);
        ASSERT_TRUE(allbytes(dominion[n], 0)) << "dominion " << n;
        const spellstuffrec &s = spellstuff[n];
        ASSERT_EQ(s.check, 112233);
        ASSERT_EQ(s.resqueue[0], -1);
        ASSERT_EQ(s.resqueue[1], 0);
        ASSERT_EQ(s.spellval[0], -1);
        ASSERT_EQ(s.spellval[1], 0);
        for (int i = 0; i < NSCHOOLS; i++) {
            ASSERT_EQ(s.reslevel[i], 0);
            ASSERT_EQ(s.respoints[i], 0);
        }
        for (int i = 0; i < SPELLBOOKLEN; i++)
            ASSERT_EQ(spellbook[n][i], -1);
        ASSERT_TRUE(allbytes(passwd[n], 0));
    }
}

void expectgameinfo()
{
    // Each row widens a field to int, so one loop can compare settings of different types. The
    // loop uses EXPECT, which goes on after a mismatch, so one run names every wrong setting.
    struct row {
        const char *field;
        int got;
        int want;
    };
    const gameinforec &g = gameinfo;
    const row rows[] = {
        {"gmode", g.gmode, 2},         {"gmode2", g.gmode2, 1},
        {"indepstr", g.indepstr, 4},   {"sitefreq", g.sitefreq, 40},
        {"eventfreq", g.eventfreq, 1}, {"hofnow", g.hofnow, 0},
        {"research", g.research, 2},   {"research2", g.research2, -1},
        {"startprov", g.startprov, 1}, {"globslots", g.globslots, 0},
        {"hofsize", g.hofsize, 0},     {"humanai", g.humanai, 0},
        {"mercslots", g.mercslots, 5}, {"thrones0", g.thrones[0], 0},
        {"thrones2", g.thrones[2], 0}, {"nplayers", g.nplayers, -1},
        {"victory", g.victory, 0},     {"victoryval", g.victoryval, 0},
        {"resmult0", g.resmult[0], 100}, {"resmult1", g.resmult[1], 100},
        {"resmult2", g.resmult[2], 100}, {"era", g.era, 0},
        {"cataclysm", g.cataclysm, 0}, {"resmult4", g.resmult4, 100},
        {"yearning", g.yearning, 0},   {"gameflags", g.gameflags, 0},
        {"saildist", g.saildist, 2},         {"gameseed", g.gameseed, 0},
        {"nmods", g.nmods, -1},        {"mapfile", g.mapfile[0], 0},
        {"modname", g.modname[499][99], 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.got, r.want) << r.field;
}

void expectsmallarrays()
{
    for (int i = 0; i < MAXITEMS; i++)
        ASSERT_EQ(itemsinplay[i], -99);
    for (int i = 0; i < HOFLEN; i++)
        EXPECT_EQ(hoflist[i], -1);
    for (int e = 0; e < MAXENCH; e++)
        ASSERT_TRUE(allbytes(ench[e], 0)) << "ench " << e;
    for (auto &m : merc) {
        EXPECT_EQ(m.boss, -1);
        EXPECT_EQ(m.bandname[0], 0);
        EXPECT_EQ(m.mval[14], 0);
    }
    EXPECT_TRUE(allbytes(merctaken, 0));
    EXPECT_TRUE(allbytes(passwdkey, 0));
    EXPECT_TRUE(allbytes(scoretab, 0));
    EXPECT_TRUE(allbytes(worldtab1, 0));
    EXPECT_TRUE(allbytes(worldtab2, 0));
    EXPECT_TRUE(allbytes(worldtab3, 0));
    EXPECT_TRUE(allbytes(battlefield, 0));
    EXPECT_EQ(batland, -1);
    EXPECT_EQ(speclnr, -1);
    for (int i = 0; i < MAXDELAYED; i++)
        ASSERT_EQ(delayevt[i], -1);
    EXPECT_TRUE(allbytes(fkr, 0));
    for (int l = 0; l < MAXLAND; l++) {
        ASSERT_EQ(supcachenation[l], -1);
        ASSERT_EQ(supcacheown[l], -1);
        ASSERT_EQ(supcacheteam[l], -1);
    }
    EXPECT_EQ(comsel[0], -1);
    EXPECT_EQ(unitsel[MAXCOMSEL - 1], -1);
}

// The game state of every province: zero but for its defaults.
void expectlandsfresh()
{
    landrec fresh;
    memset(&fresh, 0, sizeof fresh);
    fresh.domnation = -1;
    fresh.popnr = -1;
    // No scale of a cleared province counts as worked out.
    for (auto &c : fresh.scalecache)
        c = SCALESTALE;
    for (int l = 0; l < MAXLAND; l++)
        ASSERT_EQ(memcmp(&land[l], &fresh, sizeof fresh), 0) << "province " << l;
}

// What both kinds of reset empty: everything but the map and the messages.
void expectgamestatefresh()
{
    // An ASSERT that fails inside one helper returns from that helper alone, so the others still
    // run and report.
    expectcountersempty();
    expectunitsfresh();
    expectcomsfree();
    expectnations();
    expectgameinfo();
    expectsmallarrays();
    expectlandsfresh();
}

TEST_F(WorldReset, FullResetEmptiesEveryTable)
{
    clearworld(1);
    expectgamestatefresh();
    // With the map dropped the geography is empty but for its defaults.
    landmaprec fresh;
    memset(&fresh, 0, sizeof fresh);
    for (int i = 0; i < 3; i++)
        fresh.groundcol[i] = fresh.rockcol[i] = fresh.fogcol[i] = -1;
    fresh.teamstart = -1;
    for (int l = 0; l < MAXLAND; l++)
        ASSERT_EQ(memcmp(&landmap[l], &fresh, sizeof fresh), 0) << "province " << l;
    // Plane 0 is the one plane left, without provinces.
    EXPECT_EQ(highestplane, 0);
    EXPECT_EQ(plane[0].first, 1);
    EXPECT_EQ(plane[0].last, 0);
    // Every turn message and player message is gone.
    EXPECT_EQ(highmsg, -1);
    EXPECT_EQ(turnmsgcount, 0);
    for (int i = 0; i < MAXMSG; i++)
        ASSERT_EQ(msg[i].msgtype, MSGFREE) << "message " << i;
    for (int n = 0; n < MSGNATIONS; n++)
        for (int s = 0; s < PMSGSLOTS; s++)
            ASSERT_EQ(pmsg[n][s].to, -1);
    // The loaders own negdiplo.
    EXPECT_EQ(negdiplo[5][7], 9);
}

// The nations' records and research read, byte for byte, as the first
// reset left them, however much of them a game wrote: whole records, one
// byte of every record anywhere in it, or nothing.
TEST_F(WorldReset, NationsReadAsTheFirstResetLeftThem)
{
    clearworld(1);
    const std::vector<unsigned char> kings(reinterpret_cast<const unsigned char *>(kingdom.data()),
                                           reinterpret_cast<const unsigned char *>(kingdom.data()) + sizeof kingdom);
    const std::vector<unsigned char> research(reinterpret_cast<const unsigned char *>(spellstuff.data()),
                                              reinterpret_cast<const unsigned char *>(spellstuff.data()) +
                                                  sizeof spellstuff);
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        if (round == 0) fillworld();
        if (round == 1)
            for (int n = 0; n < MAXNATIONS; n++) {
                // The offset moves by 97 bytes per nation and wraps at the record size: with 5408
                // bytes, nation 56 gets 5432 - 5408 = 24. XOR with 0x5a flips four bits, so the
                // byte is sure to change. A reset that skipped records it wrongly took for
                // untouched would leave such a byte behind.
                reinterpret_cast<unsigned char *>(&kingdom[n])[(size_t(n) * 97) % sizeof(kingdomrec)] ^= 0x5a;
                reinterpret_cast<unsigned char *>(&spellstuff[n])[(size_t(n) * 89) % sizeof(spellstuffrec)] ^= 0x5a;
            }
        clearworld(1);
        EXPECT_EQ(memcmp(kingdom.data(), kings.data(), kings.size()), 0);
        EXPECT_EQ(memcmp(spellstuff.data(), research.data(), research.size()), 0);
    }
    // Matching the saved bytes proves only that the resets agree; this checks that the saved state
    // itself holds the right defaults.
    expectnations();
}

TEST_F(WorldReset, KeepingTheMapLeavesGeographyAndMessages)
{
    landmaprec before = landmap[500];
    landmap[500].nbr[0] = 499;
    // Bit 37 lies above the low 32 bits, so a terrain value cut to 32 bits on the way would be
    // noticed.
    landmap[500].terrain = 1ull << 37;
    landmap[500].gate = 3;
    landmap[500].teamstart = 2;
    landmap[500].groundcol[1] = 40;
    // The copy is taken after the edits and before the reset. The fields that the reset changes
    // are then set in it by hand, and the rest must match byte for byte.
    before = landmap[500];
    clearworld(0);
    expectgamestatefresh();
    // The links, terrain and markers stay; the gate, the team start and the
    // battleground colours belong to the dropped game.
    for (int i = 0; i < 3; i++)
        before.groundcol[i] = before.rockcol[i] = before.fogcol[i] = -1;
    before.gate = 0;
    before.teamstart = -1;
    EXPECT_EQ(memcmp(&landmap[500], &before, sizeof before), 0);
    EXPECT_EQ(landmap[500].nbr[0], 499);
    // The last province still holds the junk from fillworld. The cast turns 0xA5A5 into the same
    // negative 16-bit number, -23131; without it the plain 42405 would not match.
    EXPECT_EQ(landmap[MAXLAND - 1].nbr[3], static_cast<int16_t>(0xA5A5));
    EXPECT_EQ(landmap[MAXLAND - 1].teamstart, -1);
    EXPECT_EQ(highestplane, 0);
    EXPECT_EQ(plane[0].last, 40);
    EXPECT_EQ(highmsg, MAXMSG - 1);
    EXPECT_EQ(msg[42].msgtype, 3);
    EXPECT_EQ(pmsg[499][31].to, 5);
    EXPECT_EQ(turnmsgcount, 12);
}

TEST_F(WorldReset, ClearcomKeepsWhatAReusedSlotCarries)
{
    clearcom(777);
    const comrec &c = com[777];
    EXPECT_EQ(c.unr, -1);
    EXPECT_EQ(c.name[0], 0);
    // Places 0 to 3 are emptied, while place 4 is expected below to keep its bytes, so clearcom
    // must not wipe the whole array.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(c.orderarg[i], 0);
    EXPECT_EQ(c.movearrow, 0);
    EXPECT_EQ(c.comx, 0);
    EXPECT_EQ(c.comtarget, 0);
    EXPECT_EQ(c.castcount, 0);
    EXPECT_EQ(c.heroabilityval, 0);
    // Left as they were.
    EXPECT_TRUE(allbytes(c.itemflag, GARBAGE));
    EXPECT_TRUE(allbytes(c.orderarg[4], GARBAGE));
    EXPECT_TRUE(allbytes(c.squadx, GARBAGE));
    EXPECT_TRUE(allbytes(c.squady, GARBAGE));
    EXPECT_TRUE(allbytes(c.batorder, GARBAGE));
    EXPECT_TRUE(allbytes(c.battarget, GARBAGE));
    EXPECT_TRUE(allbytes(c.keep, GARBAGE));
    // The whole-world reset goes through the same road.
    clearworld(1);
    EXPECT_TRUE(allbytes(com[MAXCOMS - 1].keep, GARBAGE));
}

TEST_F(WorldReset, NegativeNumbersChangeNothing)
{
    // Slot 0 of each table is full of junk, so a negative number mistaken for 0 would show as a
    // change.
    const unitrec u0 = unit[0];
    const comrec c0 = com[0];
    const landrec l0 = land[0];
    clearunit(-1);
    clearcom(-1);
    clearland(-1);
    EXPECT_EQ(memcmp(&unit[0], &u0, sizeof u0), 0);
    EXPECT_EQ(memcmp(&com[0], &c0, sizeof c0), 0);
    EXPECT_EQ(memcmp(&land[0], &l0, sizeof l0), 0);
    clearunit(MAXUNITS - 1);
    const unitrec fresh = freshunit();
    EXPECT_EQ(memcmp(&unit[MAXUNITS - 1], &fresh, sizeof fresh), 0);
}

TEST(WorldResetDeath, IndexesBeyondTheTablesStop)
{
    nocrashbox = 1;
    // Each call passes the first number past its table. The function exits with code 1 and its own
    // message, in a child process, so the test run goes on; negative numbers, in contrast, are
    // ignored.
    EXPECT_EXIT(clearunit(MAXUNITS), testing::ExitedWithCode(1), "clearunit: bad unr");
    EXPECT_EXIT(clearcom(MAXCOMS), testing::ExitedWithCode(1), "clearcom: bad cnr");
    EXPECT_EXIT(clearland(MAXLAND), testing::ExitedWithCode(1), "clearland: bad lnr");
    EXPECT_EXIT(clearlandcache(MAXLAND), testing::ExitedWithCode(1), "clearlandcache: bad lnr");
}

// Runs in a fresh copy of the program, so the preparation has not happened.
int firstresetonce()
{
    // The return value becomes the exit status of the child. Success is 0 and each failed check
    // has its own number from 2 to 6, so the status tells which one broke.
    if (worldprepruns() != 0)
        return 2;
    // Stand-ins for the shipped tables: an end row after nation 7 and the
    // monster end mark after row 3.
    nation[1].rowstate = 0;
    nation[7].rowstate = NATROW_END;
    resetmonsters();
    for (int i = 1; i <= 3; i++) {
        monster[i].spr = 100 * i;
        setmonname(i, "stand-in");
    }
    monster[4].spr = -1;
    setmonname(4, "end");
    // Items: the end mark after row 3; a row past it does not count.
    resetitems();
    // The highest number sits in row 2, between 40 and 7, so taking the first or the last row's
    // value would be wrong. Entry 0 is a filler that lets row numbers serve as indexes.
    const int itemsprs[] = {0, 40, 2005, 7};
    for (int i = 1; i <= 3; i++) {
        setitemname(i, "stand-in");
        setitemtype(i, it_misc, 1);
        item[i].spr = (int16_t)itemsprs[i];
    }
    setitemend(4);
    item[5].spr = 9999;
    clearworld(0);
    // Rows 1 to 3 carry 100, 200 and 300: lastmonster is the row before the end mark at 4, and
    // monsprmax comes out one above the highest number. By contrast itemsprmax, tested next, is
    // the highest number itself.
    if (worldprepruns() != 1 || lastmonster != 3 || monsprmax != 301)
        return 3;
    if (itemsprmax != 2005)
        return 6;
    if (nation[7].rowstate != NATROW_EMPTY || strcmp(nation[7].filestem, "modnat_7") != 0 ||
        nation[499].rec[0] != -2 || nation[499].rec[1] != -1 || nation[6].rowstate != 0)
        return 4;
    // A second reset neither recounts nor moves an end row again.
    nation[9].rowstate = NATROW_END;
    // These changes would alter the results if the preparation ran again: the monster end mark is
    // gone, item 2 holds 3000 instead of 2005, and nation 9 is a new end row. The second reset is
    // of the other kind, so neither argument may bring the preparation back.
    monster[4].spr = 7;
    item[2].spr = 3000;
    clearworld(1);
    if (worldprepruns() != 1 || lastmonster != 3 || nation[9].rowstate != NATROW_END ||
        itemsprmax != 2005)
        return 5;
    return 0;
}

TEST(WorldResetDeath, PreparationRunsOncePerProcess)
{
    // The threadsafe style starts the program anew for the child instead of only forking it. A
    // plain fork would inherit the count of earlier resets, and firstresetonce would return 2.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(exit(firstresetonce()), testing::ExitedWithCode(0), "");
}

TEST(LandNames, CountStopsBeforeTheEndWord)
{
    countlandnames();
    for (int k = 0; k < NLANDNAMELISTS; k++) {
        // The value in landnamelast is an index, not a count: the word after it must be the end
        // word, and the inner loop therefore includes the index itself.
        EXPECT_GE(landnamelast[k], 1) << "list " << k;
        EXPECT_EQ(landnameword(k, landnamelast[k] + 1), "end") << "list " << k;
        for (int i = 0; i <= landnamelast[k]; i++)
            EXPECT_NE(landnameword(k, i), "end");
    }
}

TEST(Planes, ProvinceToPlane)
{
    clearworld(1);
    plane[0].first = 1;
    plane[0].last = 100;
    plane[1].first = 101;
    plane[1].last = 150;
    highestplane = 1;
    // Both ends of both ranges are tried. Province 0, negative numbers, 151 just past the last
    // plane and 1990 just past the province table give -1.
    struct {
        int lnr, want;
    } rows[] = {{0, -1}, {1, 0}, {100, 0}, {101, 1}, {150, 1}, {151, -1}, {-5, -1}, {1990, -1}};
    for (auto r : rows)
        EXPECT_EQ(land2plane(r.lnr), r.want) << r.lnr;
    // After the reset plane 0 has the range 1 to 0, which is empty, so even province 1 belongs to
    // no plane.
    clearworld(1);
    EXPECT_EQ(land2plane(1), -1);
}

TEST(Messages, RemovingOneKindLowersTheCounterPastFreeSlots)
{
    clearworld(1);
    struct {
        int ordinary, diplomatic;
        uint8_t left[4];
        int highmsg;
    } rows[] = {
        {1, 0, {MSGFREE, 25, MSGFREE, MSGFREE}, 1},
        {0, 1, {3, MSGFREE, 4, MSGFREE}, 2},
        {1, 1, {MSGFREE, MSGFREE, MSGFREE, MSGFREE}, -1},
        {0, 0, {3, 25, 4, MSGFREE}, 2},
    };
    // Type 25 is the diplomatic one of the three. Removing the ordinary ones empties slots 0 and
    // 2, so the counter falls from 2 to 1. Removing just 25 leaves a hole at slot 1 and the
    // counter stays at 2, because slot 2 is still in use.
    for (auto &r : rows) {
        const uint8_t types[] = {3, 25, 4};
        for (int i = 0; i < 3; i++)
            msg[i].msgtype = types[i];
        highmsg = 2;
        remmsg(r.ordinary, r.diplomatic);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(msg[i].msgtype, r.left[i]) << r.ordinary << r.diplomatic << " slot " << i;
        EXPECT_EQ(highmsg, r.highmsg) << r.ordinary << r.diplomatic;
    }
}

TEST(NationTable, EndRowMovesBehindAddedNations)
{
    setbuiltinnations();
    EXPECT_STREQ(nation[0].name, "Independents");
    EXPECT_EQ(nation[1].rowstate, NATROW_END);
    // A mod has filled rows 1 and 2, pushing the end row to 3.
    nation[1].rowstate = 0;
    nation[2].rowstate = 0;
    nation[3].rowstate = NATROW_END;
    // Everything from the old end row up becomes an empty row with a file stem made from its
    // number, while row 2 before it keeps its state.
    movenationend();
    EXPECT_EQ(nation[2].rowstate, 0);
    for (int i = 3; i < MAXNATIONS; i++) {
        ASSERT_EQ(nation[i].rowstate, NATROW_EMPTY) << i;
        ASSERT_EQ(std::string(nation[i].filestem), "modnat_" + std::to_string(i));
        ASSERT_EQ(nation[i].rec[0], -2);
        ASSERT_EQ(nation[i].rec[1], -1);
        ASSERT_EQ(nation[i].name[0], 0);
    }
    // Without an end row nothing changes.
    nation[3].rowstate = 5;
    movenationend();
    EXPECT_EQ(nation[3].rowstate, 5);
    // The nation table outlives the test, so the built-in rows are put back for whatever runs
    // next.
    setbuiltinnations();
}

// The world tables are sized once for the life of the process; their total
// is part of the game's memory budget.
TEST(WorldMemory, StaticTablesStayWithinTheirBudget)
{
    const size_t total = sizeof unit + sizeof com + sizeof land + sizeof landmap +
                         sizeof kingdom + sizeof dominion + sizeof spellstuff + sizeof spellbook +
                         sizeof ench + sizeof merc + sizeof merctaken + sizeof delayevt +
                         sizeof delayval + sizeof delaylnr + sizeof delayturn + sizeof fkr +
                         sizeof gameinfo + sizeof warmatrix + sizeof lastdiplo + sizeof negdiplo +
                         sizeof itemsinplay + sizeof heroesseen + sizeof hoflist + sizeof passwd +
                         sizeof scoretab + sizeof worldtab1 + sizeof worldtab2 + sizeof worldtab3 +
                         sizeof msg + sizeof pmsg + sizeof plane + sizeof battlefield +
                         sizeof nation;
    const double mib = double(total) / (1024.0 * 1024.0);
    EXPECT_GT(mib, 280.0);
    EXPECT_LT(mib, 300.0);
    // The units alone take 153600000 bytes, about 146 MiB, roughly half the total. With the sizes
    // pinned, a record that grows fails here even while the sum still fits the budget.
    EXPECT_EQ(sizeof unit, size_t(600000) * 256);
    EXPECT_EQ(sizeof com, size_t(50000) * 272);
    EXPECT_EQ(sizeof land, size_t(1990) * 17856);
    EXPECT_EQ(sizeof kingdom, size_t(500) * 5408);
}

// The battle tick reads a unit's hit points and both its waits every pass,
// and much of the battle reads the hit points with the owner: the table is
// placed so that these share one cache line in every record, the record's
// first 248 bytes lie on four lines (its last two mount slots on the
// next record's first line) and no field straddles two lines.
TEST(WorldMemory, UnitRecordsKeepTheTicksFieldsOnOneCacheLine)
{
#if !(defined(__GNUC__) && defined(__ELF__) && defined(__x86_64__))
    GTEST_SKIP() << "the table is placed so on x86-64 ELF builds only";
#endif
    // Dividing an address by 64 numbers the cache lines, so two addresses share a line exactly
    // when the results are equal.
    auto line = [](const void *p) { return reinterpret_cast<uintptr_t>(p) / 64; };
    // A record is 256 bytes, four whole lines, so every record starts at the same offset within a
    // line as record 0. The sample checks that on neighbours, on an odd row further in and on the
    // last row.
    for (int u : {0, 1, 2, 3, 4, 4711, MAXUNITS - 1}) {
        SCOPED_TRACE(u);
        const unitrec &r = unit[u];
        EXPECT_EQ(line(&r.hp), line(&r.firedelay));
        EXPECT_EQ(line(&r.hp), line(&r.delay));
        EXPECT_EQ(line(&r.hp), line(&r.owner));
        EXPECT_EQ(line(&r.mnr), line(&r.fatigue));
        EXPECT_EQ(line(&r.affl), line(&r.master));
        EXPECT_EQ(line(&r.batx), line(&r.mount[1]));
        EXPECT_EQ(line(&r.effval[2]), line(&r.effval[UNITEFFECTS - 1]));
    }
    // The table's guard word still sits right after its last row, where a
    // write past the end lands.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&guardword1), reinterpret_cast<uintptr_t>(unit.data() + MAXUNITS));
    setguardwords();
    EXPECT_EQ(guardword(1), GUARDVALUE);
}

}  // namespace
