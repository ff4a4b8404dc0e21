// Province records in game files: the full form round trips, the short form
// hides what a nation does not see, and an order file cannot change what
// only the host decides.

#include <cstring>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "gamefiles/landio.h"
#include "recfix.h"
#include "world/provinces/pdstart.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/tables/reset.h"

namespace {

// These tests write province 12 from the global land and landmap arrays to a scratch stream with
// put_land, then read it back with get_land. The fixture fills the province with varied values
// before each test, and a test copies the globals, clears or alters them, rewinds and compares.
// The last argument of get_land chooses between a plain load (0), the merge of an order file (1)
// and reading without storing (2). Other tests spoil a value or a byte and expect the load to be
// refused. Since the records are global, tests that run several cases restore or refill them
// between cases.
constexpr int LNR = 12;

// The stream is new for each test because the test framework builds a new fixture object, but the
// records and settings are globals, so SetUp has to put them right every time.
struct landfix : testing::Test {
    scratchstream s;
    void SetUp() override
    {
        // The reset comes before the fill because filland sets only part of the record; the fields
        // it skips keep whatever was there before.
        freshrecords();
        // Terrain is held back from strangers only while this is on; the visibility test turns it
        // off for one of its rows.
        settings.hiddenmap = 1;
        filland(LNR);
    }
    // Takes a province number because the tests also fill province 0 and refill province 12
    // between cases. It writes straight to the globals and leaves unnamed fields as they were.
    static void filland(int lnr)
    {
        landrec &l = land[lnr];
        landmaprec &m = landmap[lnr];
        snprintf(l.name, sizeof l.name, "Harrowmere");
        snprintf(l.name2, sizeof l.name2, "The Drowned Fields");
        // Slots 0 to 2 hold sites 40, 41 and 42 and the rest are empty. Further down nation 7 is
        // given knowledge of slots 0 and 2 but not of 1, which the visibility test relies on.
        for (int k = 0; k < LANDSITES; k++) l.sites[k] = (int16_t)(k < 3 ? 40 + k : 0);
        l.unrest = 55;
        l.ncomq = 2;
        l.nunitq = 3;
        l.lval1 = 11;
        l.lval2 = 12;
        l.owner = 7;
        l.fortowner = 7;
        l.domnation = 9;
        l.domstr = 4;
        l.lbyte1 = 1;
        l.lab = 1;
        l.temple = 1;
        l.fortnr = 5;
        l.pd = 20;
        // Starts at -3 and rises, so a load that lost the sign would show.
        for (int k = 0; k < NSCALES; k++) l.scale[k] = (int8_t)(k - 3);
        l.popnr = 33;
        l.searched[7][2] = 3;
        // Nation 499 with slot 9 is the very last place of the table, at flat index 499 * 10 + 9 =
        // 4999.
        l.searched[499][9] = 1;
        for (int k = 0; k < COMQLEN; k++) l.comq[k] = l.comqval[k] = 0;
        l.comq[0] = 301;
        l.comq[1] = 302;
        l.comqval[0] = 5;
        l.comqval[1] = 6;
        l.unitq[0] = 17;
        l.unitq[1] = 18;
        l.unitq[2] = 19;
        l.unitqval[2] = 9;
        for (int k = 0; k < 6; k++) {
            l.recval[k] = (int16_t)(100 + k);
            l.recval2[k] = (int16_t)(200 + k);
        }
        l.population = 2345;
        l.walls = -1;
        // All seven low bits are set so that the short form test can see which of them get
        // through.
        l.lval3 = 0x7f;
        l.lval4 = 4;
        l.lval5 = 5;
        l.recbyte[0] = 1;
        l.recbyte[1] = 2;
        l.fortbuild = 6;
        l.lbyte3 = 3;
        for (int k = 0; k < 12; k++) l.lint[k] = 1000 * k - 1;
        l.fortprogress = 40;
        l.lint1 = -77;
        l.lint2 = 78;
        l.claimed = 1;
        l.knows[7] = 3;
        l.knows[250] = 1;
        l.eventval = 8;
        snprintf(l.eventtext, sizeof l.eventtext, "The river has burst its banks.");
        // One more than 16 bits can hold, so saving this field as a short would bring back 0.
        l.lint3 = 65536;
        l.siteknown[7][0] = 1;
        l.siteknown[7][2] = 2;
        l.siteknown[400][11] = 1;
        l.landattrkey[0] = 12;
        l.landattrval[0] = -100000;
        l.landattrkey[1] = 13;
        l.landattrval[1] = 3;
        l.lval7 = -9;
        l.ncomq2 = 1;
        l.nunitq2 = 2;
        l.comq2[0] = 55;
        l.unitq2[0] = 56;
        l.unitq2[1] = 57;
        l.comq2val[0] = 1;
        l.unitq2val[1] = 2;
        m.x = 321;
        m.y = 654;
        for (int k = 0; k < MAXNBR; k++) {
            m.nbr[k] = (int16_t)(k < 4 ? 10 + k : 0);
            m.nbrflag[k] = (int16_t)(k < 4 ? k : 0);
        }
        for (int k = 0; k < 3; k++) {
            m.groundcol[k] = (int16_t)(k + 1);
            m.rockcol[k] = (int16_t)(k + 4);
            m.fogcol[k] = -1;
        }
        m.gate = 3;
        // Bits 40 and 63 need the full 64-bit width. Bits 2 and 40 are among those a stranger may
        // see on a hidden map, while 5 and 63 are not, so the visibility test has bits of both
        // kinds.
        m.terrain = (1ull << 2) | (1ull << 5) | (1ull << 40) | (1ull << 63);
        m.mapterrain = 1ull << 5;
        m.mapint = 0x11223344;
        snprintf(m.skybox, sizeof m.skybox, "dusk");
        snprintf(m.batmap, sizeof m.batmap, "swamp3");
        m.teamstart = 2;
    }
    // Everything a file keeps of a province, compared as a whole.
    static void expectsaved(const landrec &a, const landmaprec &am, const landrec &b, const landmaprec &bm)
    {
        // The comparison stops at lhost: that field and what follows it in the record are not
        // expected to come back from a file.
        EXPECT_EQ(0, memcmp(&a, &b, offsetof(landrec, lhost)));
        EXPECT_EQ(0, memcmp(&am, &bm, sizeof am));
    }
    void readback(int nat, int shortform, int merge)
    {
        put_land(nat, LNR, shortform, s.f);
        wrint(4711, s.f);
        s.rewind();
        get_land(LNR, s.f, merge);
        EXPECT_EQ(rdint(s.f), 4711);
    }
};

}  // namespace

TEST_F(landfix, FullFormRoundTripsEverySavedField)
{
    landrec l = land[LNR];
    landmaprec m = landmap[LNR];
    put_land(-1, LNR, 0, s.f);
    std::string first = s.bytes();
    clearland(LNR);
    s.rewind();
    get_land(LNR, s.f, 0);
    // The reader must use up exactly what the writer produced; in a file with more records after
    // this one, a difference would shift everything that follows.
    EXPECT_EQ(s.pos(), s.size());
    expectsaved(land[LNR], landmap[LNR], l, m);
    for (int8_t c : land[LNR].scalecache) EXPECT_EQ(c, -99);
    scratchstream again;
    put_land(-1, LNR, 0, again.f);
    // Writing the loaded province again must give the same bytes, which also catches a difference
    // in fields that the memory comparison leaves out.
    EXPECT_EQ(again.bytes(), first);
}

// The searches and known sites of many nations, at the first and last
// place of a table and on each side of an eight-byte step, come back in
// nation order and each once.
TEST_F(landfix, SearchesAndKnownSitesAtEveryPlaceRoundTrip)
{
    // A reference to the live record, not a copy: after the load it shows what get_land stored,
    // and clearing its tables later changes what put_land writes.
    landrec &x = land[LNR];
    std::memset(x.searched, 0, sizeof x.searched);
    std::memset(x.siteknown, 0, sizeof x.siteknown);
    int nsearched = 0, nknown = 0;
    // Flat indexes into rows of 10 slots: 1001 is nation 100, slot 1, and 4999 is nation 499, slot
    // 9. The value i % 250 + 1 stays between 1 and 250, so it fits a byte and is never the zero
    // that means no entry.
    for (int i : {0, 7, 8, 9, 15, 16, 63, 64, 65, 1001, 4991, 4999}) {
        (&x.searched[0][0])[i] = (uint8_t)(i % 250 + 1);
        nsearched++;
    }
    // Here a row has 12 slots, so 600 is nation 50, slot 0, and 5999 is nation 499, slot 11. The
    // levels run from 1 to 3.
    for (int i : {0, 1, 7, 8, 23, 24, 600, 5990, 5999}) {
        (&x.siteknown[0][0])[i] = (uint8_t)(i % 3 + 1);
        nknown++;
    }
    const landrec l = x;
    const landmaprec m = landmap[LNR];
    put_land(-1, LNR, 0, s.f);
    const std::string bytes = s.bytes();
    clearland(LNR);
    s.rewind();
    get_land(LNR, s.f, 0);
    expectsaved(land[LNR], landmap[LNR], l, m);
    // Each entry is a nation (2 bytes), a slot and a level: the file holds
    // exactly those and nothing for the zeros between them.
    std::memset(x.searched, 0, sizeof x.searched);
    std::memset(x.siteknown, 0, sizeof x.siteknown);
    scratchstream bare;
    put_land(-1, LNR, 0, bare.f);
    // Both writes differ only in the two tables, so the difference in size is the entries alone:
    // 12 searches and 9 known sites at 4 bytes each make 84 bytes.
    EXPECT_EQ(bytes.size(), bare.bytes().size() + 4u * (nsearched + nknown));
}

TEST_F(landfix, ShortFormKeepsTheMapAndHidesTheState)
{
    landrec l = land[LNR];
    landmaprec m = landmap[LNR];
    land[LNR].knows[8] = 1;
    clearland(LNR);
    land[LNR] = l;
    landmap[LNR] = m;
    land[LNR].knows[8] = 1;
    // Nation 8 knows the province but does not own it, and the 1 asks for the short form.
    put_land(8, LNR, 1, s.f);
    clearland(LNR);
    s.rewind();
    get_land(LNR, s.f, 0);
    EXPECT_EQ(s.pos(), s.size());
    const landrec &r = land[LNR];
    EXPECT_EQ(r.owner, 0);
    EXPECT_EQ(r.fortnr, 0);
    EXPECT_EQ(r.ncomq, 0);
    EXPECT_EQ(r.nunitq, 0);
    EXPECT_EQ(r.ncomq2, 0);
    EXPECT_EQ(r.population, 0);
    // The record held 0x7f and only its low three bits, 7, come back.
    EXPECT_EQ(r.lval3, 7);
    EXPECT_EQ(r.lval4, 0);
    EXPECT_EQ(r.unrest, 0);
    EXPECT_STREQ(r.name, l.name);
    EXPECT_STREQ(r.name2, l.name2);
    EXPECT_EQ(landmap[LNR].x, m.x);
    EXPECT_EQ(0, memcmp(landmap[LNR].nbr, m.nbr, sizeof m.nbr));
    // The table of who knows the province travels in the short form too, even the entry of a
    // nation other than the receiver.
    EXPECT_EQ(r.knows[7], 3);
    EXPECT_EQ(r.claimed, l.claimed);
    EXPECT_STREQ(r.eventtext, l.eventtext);
}

// A throne placed in a province shows its level in the record every other
// nation receives, and the story flags of the same word stay hidden.
TEST_F(landfix, ATronesLevelReachesNationsThatSeeOnlyTheShortForm)
{
    constexpr int THRONE = 1977;
    clearsite(THRONE);
    setsitename(THRONE, "Fixture Throne");
    site[THRONE].rarity = 12;  // a throne of level 2
    // Empties the site slots so that the new throne has room and is the only site in the province.
    for (int16_t &x : land[LNR].sites) x = 0;
    land[LNR].lval3 = int16_t(1 << 8);
    addfeatnr(LNR, THRONE, 0);
    // Adding the throne puts its level 2 in the low bits and keeps the flag at bit 8: 256 becomes
    // 258. The short form then brings back 2 alone.
    EXPECT_EQ(land[LNR].lval3, (1 << 8) | 2);
    put_land(8, LNR, 1, s.f);
    clearland(LNR);
    s.rewind();
    get_land(LNR, s.f, 0);
    EXPECT_EQ(land[LNR].lval3, 2);
    // The site table is global, so the made-up throne is taken out again at the end.
    clearsite(THRONE);
}

TEST_F(landfix, WhatANationSeesOfSitesFortsAndTerrain)
{
    struct row {
        const char *what;
        int nat;
        int hiddenmap;
        int knows;
        int site1;       // site slot 1 (unknown to nation 7, known to none)
        int site0;       // slot 0 (known to nation 7)
        uint64_t terrain;
    } const full = {"", 0, 0, 0, 0, 0, 0};
    (void)full;
    const uint64_t t = landmap[LNR].terrain;
    // Of the bits 2, 5, 40 and 63 in the fixture's terrain, the mask keeps 2 and 40. Bit 32 is
    // added to what a stranger receives, so the expected value has bits 2, 32 and 40.
    const uint64_t hidden = (t & ((1ull << 2) | (1ull << 12) | (1ull << 40) | (1ull << 59) | (1ull << 60))) | (1ull << 32);
    // Sites and terrain follow separate rules. A stranger who knows the province, or plays with an
    // open map, gets the whole terrain but still no sites, since those depend on siteknown. The
    // host, nation -1, gets everything, even site 41 that no nation knows.
    row rows[] = {
        {"the host", -1, 1, 0, 41, 40, t},
        {"owner, known", 7, 1, 3, 0, 40, t},
        {"stranger, never known", 9, 1, 0, 0, 0, hidden},
        {"stranger, known", 9, 1, 1, 0, 0, t},
        {"stranger, map not hidden", 9, 0, 0, 0, 0, t},
        {"special monsters", 3, 1, 0, 0, 0, t},
    };
    landrec l = land[LNR];
    for (const row &r : rows) {
        // The load stores the filtered record back into the globals, so each row has to start from
        // the full copy.
        land[LNR] = l;
        land[LNR].knows[9] = (uint8_t)r.knows;
        settings.hiddenmap = r.hiddenmap;
        scratchstream u;
        put_land(r.nat, LNR, 0, u.f);
        u.rewind();
        get_land(LNR, u.f, 0);
        EXPECT_EQ(land[LNR].sites[1], r.site1) << r.what;
        EXPECT_EQ(land[LNR].sites[0], r.site0) << r.what;
        EXPECT_EQ(landmap[LNR].terrain, r.terrain) << r.what;
        // Every nation sees the true fort until illusions exist.
        EXPECT_EQ(land[LNR].fortnr, 5) << r.what;
        // The hidden row leaves a reduced terrain in landmap, which the copy of land does not
        // cover; without this the next row would write the reduced value.
        landmap[LNR].terrain = t;
    }
}

TEST_F(landfix, OrderFileCannotChangeWhatTheHostDecides)
{
    // These copies stand for the host's world; the globals are next changed to act as the
    // player's, written out, and then put back before the merge.
    landrec world = land[LNR];
    landmaprec wmap = landmap[LNR];
    // The player's copy: an order changes the recruitment queue; the rest
    // are changes no order screen makes.
    landrec &l = land[LNR];
    l.comq[0] = 999;
    l.ncomq = 1;
    l.pd = 30;
    pdstart(l) = 0;  // to sell the month's first defence back
    l.owner = 8;
    l.fortowner = 8;
    l.fortnr = 9;
    l.population = 9999;
    snprintf(l.name, sizeof l.name, "Mine Now");
    l.sites[5] = 77;
    l.scale[0] = 3;
    l.landattrkey[0] = 99;
    landmap[LNR].terrain = 1;
    landmap[LNR].x = 1;
    landmap[LNR].nbr[0] = 1989;
    landmap[LNR].gate = 1;
    put_land(7, LNR, 0, s.f);
    land[LNR] = world;
    landmap[LNR] = wmap;
    s.rewind();
    // With merge 1 the loader takes the recruitment queue and the province defence from the file
    // and keeps the host's value for the other fields compared below.
    get_land(LNR, s.f, 1);
    EXPECT_EQ(s.pos(), s.size());
    const landrec &r = land[LNR];
    EXPECT_EQ(r.ncomq, 1);
    EXPECT_EQ(r.comq[0], 999);
    EXPECT_EQ(r.pd, 30);
    // The defence rises from 20 to 30 as ordered, but the month's starting value stays the host's,
    // so a file cannot lower it to gain a sale.
    EXPECT_EQ(pdstart(r), pdstart(world));
    EXPECT_EQ(r.owner, world.owner);
    EXPECT_EQ(r.fortowner, world.fortowner);
    EXPECT_EQ(r.fortnr, world.fortnr);
    EXPECT_EQ(r.population, world.population);
    EXPECT_STREQ(r.name, world.name);
    EXPECT_EQ(0, memcmp(r.sites, world.sites, sizeof world.sites));
    EXPECT_EQ(0, memcmp(r.scale, world.scale, sizeof world.scale));
    EXPECT_EQ(r.landattrkey[0], world.landattrkey[0]);
    EXPECT_EQ(0, memcmp(&landmap[LNR], &wmap, sizeof wmap));

    // Read and dropped: another nation's province.
    s.rewind();
    landrec before = land[LNR];
    // With merge 2 the record is still read to its end, so that a following one would start at the
    // right place, but not a byte of the province changes, host fields included.
    get_land(LNR, s.f, 2);
    EXPECT_EQ(s.pos(), s.size());
    EXPECT_EQ(0, memcmp(&land[LNR], &before, sizeof before));
}

TEST_F(landfix, FiveAttributePairsKeepTheFirstFour)
{
    for (int k = 0; k < LANDATTRS; k++) {
        land[LNR].landattrkey[k] = (int16_t)(20 + k);
        land[LNR].landattrval[k] = 100 + k;
    }
    put_land(-1, LNR, 0, s.f);
    std::string b = s.bytes();
    // The record ends with the key 0, teamstart, lval7 and the check.
    std::string fifth;
    // Key 30 as two bytes, low byte first, then the value 5 as four. The explicit length below is
    // needed because the string would otherwise end at the first zero byte.
    fifth += (char)30;
    fifth += (char)0;
    fifth += std::string("\x05\x00\x00\x00", 4);
    // The tail is 7 bytes: two for the key 0, three for teamstart and lval7 together and two for
    // the check. The extra pair goes just before that ending key.
    b.insert(b.size() - 7, fifth);
    s.setbytes(b);
    get_land(LNR, s.f, 0);
    EXPECT_EQ(s.pos(), s.size());
    for (int k = 0; k < LANDATTRS; k++) EXPECT_EQ(land[LNR].landattrkey[k], 20 + k);
    // A right teamstart shows that the fifth pair was read and dropped, not mistaken for the
    // fields after it.
    EXPECT_EQ(landmap[LNR].teamstart, 2);
}

TEST_F(landfix, BadValuesStopTheLoad)
{
    struct row {
        const char *msg;
        // A lambda without captures turns into a plain function pointer; it can still spoil the
        // record because land is global.
        void (*spoil)();
    } rows[] = {
        {"getland: bad owner 12 500", [] { land[LNR].owner = 500; }},
        {"getland: bad fortowner 12 -2", [] { land[LNR].fortowner = -2; }},
        {"getland: bad def", [] { land[LNR].pd = 101; }},
        {"getland: bad pt 12 250", [] { land[LNR].popnr = 250; }},
    };
    for (const row &r : rows) {
        // Undoes the previous row's damage; otherwise the bad owner of the first row would stop
        // every later load before its own value was reached.
        filland(LNR);
        r.spoil();
        scratchstream t;
        put_land(-1, LNR, 0, t.f);
        t.rewind();
        // The call runs in a child process, so the exit does not end the test run, and the message
        // is matched as a pattern against its error output.
        EXPECT_EXIT(get_land(LNR, t.f, 0), testing::ExitedWithCode(1), r.msg);
    }
}

TEST_F(landfix, DamagedRecordsAreRefused)
{
    put_land(-1, LNR, 0, s.f);
    std::string good = s.bytes();
    landrec world = land[LNR];
    struct row {
        const char *what;
        std::string bytes;
        const char *msg;
    } rows[] = {
        {"cut short", good.substr(0, good.size() - 3), "bad land magic 538"},
        {"wrong end", good.substr(0, good.size() - 2) + "\x1b\x03", "bad land magic 538 \\(795\\)"},
        {"too long a queue", [&] {
             std::string b = good;
             // Both names are stored with their ending zero, and 26 more bytes stand before ncomq:
             // 11 + 19 + 26 puts it at offset 56. Writing 11 there gives the message its 11, and
             // the 3 is the untouched nunitq.
             size_t at = strlen(world.name) + 1 + strlen(world.name2) + 1 + 24 + 2;  // ncomq
             b[at] = 11;
             return b;
         }(), "getland: bad queue 11 3"},
    };
    for (const row &r : rows) {
        s.setbytes(r.bytes);
        // Inside softread a refusal is noted in binreadfailed and gfrefusal and control returns
        // here; the same call made plainly further down ends the program.
        softread([&] { get_land(LNR, s.f, 0); });
        EXPECT_EQ(binreadfailed, 1) << r.what;
        EXPECT_TRUE(testing::internal::RE::PartialMatch(gfrefusal, r.msg)) << r.what << ": " << gfrefusal;
        // A refused record must leave the saved fields alone, even when the damage is in the
        // closing mark and shows up only after all the rest was read.
        EXPECT_EQ(0, memcmp(&land[LNR], &world, offsetof(landrec, lhost))) << r.what;
        s.rewind();
        EXPECT_EXIT(get_land(LNR, s.f, 0), testing::ExitedWithCode(1), r.msg) << r.what;
    }
}

TEST_F(landfix, ScratchProvinceOwnerFromASpecialPlaceReadsAsIndependent)
{
    filland(0);
    // In province 12 an owner of 500 stops the load, but for province 0 owners beyond the nation
    // table are turned into 0.
    land[0].owner = 700;
    land[0].fortowner = 701;
    put_land(-1, 0, 0, s.f);
    s.rewind();
    get_land(0, s.f, 0);
    EXPECT_EQ(land[0].owner, 0);
    EXPECT_EQ(land[0].fortowner, 0);
}
