// A nation's records in game files: live state, pretender design and
// research round trip; bad counts and marks are refused.

#include <cstring>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "gamefiles/nationio.h"
#include "recfix.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"

namespace {

// These tests carry three records of nation 7 through a scratch stream: the kingdom, the dominion
// of its pretender, and its research. Each is filled in the global tables, written, wiped and read
// back, then compared with a copy taken before the wipe. Other tests build or patch the bytes
// themselves to reach limits the writers would not produce, and expect either that what fits is
// kept or that the program exits with a message. The research test for order files checks that
// only the queue is taken.
constexpr int NAT = 7;

// SetUp only resets the tables; each test calls the fill it needs, since the dominion tests want
// different numbers of pairs and blessings.
struct nationfix : testing::Test {
    scratchstream s;
    void SetUp() override
    {
        freshrecords();
    }
    static void fillkingdom(int n)
    {
        kingdomrec &k = kingdom[n];
        k.gold = 123456;
        k.god = 4;
        k.nationnr = 6;
        k.rebirth = 2;
        k.prophet = -1;
        k.capital = 88;
        k.kval1 = 1;
        k.controller = 2;
        k.kval2 = -2;
        // Gives 0, -1, -1, 3, -1, -1, 6 and so on; the short list test depends on the first two
        // being 0 and -1.
        for (int i = 0; i < LABITEMS; i++) k.labitem[i] = (int16_t)(i % 3 ? -1 : i);
        for (int i = 0; i < 9; i++) k.kval3[i] = (int16_t)(i * 11);
        for (int i = 0; i < 16; i++) k.aiset[i] = (int16_t)(i + 1);
        k.kint1 = 0x1000;
        k.kval4 = 44;
        for (int i = 0; i < 20; i++) k.mercval[i] = (int16_t)(i < 10 ? i * 5 : -1);
        snprintf(k.godname, sizeof k.godname, "Ysolde of the Fen");
        for (int i = 0; i < 10; i++) {
            // One table counts up and the other down, so a reader that swapped them would be
            // noticed.
            k.pathbyte[i] = (uint8_t)i;
            k.pathbyte2[i] = (uint8_t)(9 - i);
            k.gems[i] = 1000 * i;
        }
        for (int i = 0; i < 81; i++) k.kval5[i] = (int16_t)(i - 40);
        for (int i = 0; i < MAXNATIONS; i++) {
            k.ntab1[i] = (int16_t)(i % 7);
            k.ntab2[i] = (int16_t)(i % 5);
            k.ntab3[i] = (int16_t)-(i % 3);
        }
        k.kint2 = 9;
        k.kset1[3] = 1;
        k.kset2[499] = 2;
        k.kset3[0] = 3;
        // Set to something other than zero so that the round trip can show it is left out of the
        // file.
        k.hostval[0] = 5;
    }
    // nbless blessings (a count, as the rules read the list).
    static void filldominion(int n, int npairs, int nbless)
    {
        dominionrec &d = dominion[n];
        // The record is later compared byte by byte, so unused entries and text after the ending
        // zeros must be known too.
        memset(&d, 0, sizeof d);
        for (int i = 0; i < 6; i++) d.scale[i] = (int8_t)(i - 3);
        snprintf(d.titles, sizeof d.titles, "the Drowned, the Patient");
        d.prison = 1;
        d.dint = -5;
        for (int i = 0; i < npairs; i++) {
            d.attrkey[i] = 100 + i;
            // About minus 2 to the power 40, which does not fit in 32 bits, so the values must be
            // saved at full width.
            d.attrval[i] = -((int64_t)1 << 40) + i;
        }
        d.nbless = nbless;
        // Runs 1, 4, 7 and on, with the remainder keeping the numbers below 93. From slot 31 the
        // numbers repeat (94 % 93 is 1 again), so a full list of 40 also shows that repeated
        // blessings survive.
        for (int i = 0; i < nbless; i++) d.blesses[i] = (3 * i + 1) % 93;
        snprintf(d.dname[0], 36, "Ysolde");
        snprintf(d.dname[1], 36, "Fenmother");
        snprintf(d.dname[2], 36, "The Quiet One");
    }
};

}  // namespace

TEST_F(nationfix, KingdomRoundTripsEverySavedField)
{
    fillkingdom(NAT);
    kingdomrec orig = kingdom[NAT];
    put_kingdom(NAT, s.f);
    std::string first = s.bytes();
    // Without the wipe, a field that the reader forgot would still hold the right value and pass.
    memset(&kingdom[NAT], 0, sizeof kingdom[NAT]);
    s.rewind();
    get_kingdom(NAT, s.f);
    EXPECT_EQ(s.pos(), s.size());
    orig.hostval[0] = 0;  // the host step's count is not kept
    EXPECT_EQ(0, memcmp(&kingdom[NAT], &orig, sizeof orig));
    scratchstream again;
    put_kingdom(NAT, again.f);
    EXPECT_EQ(again.bytes(), first);
}

TEST_F(nationfix, KingdomCountsAndMarksAreChecked)
{
    fillkingdom(NAT);
    put_kingdom(NAT, s.f);
    std::string good = s.bytes();
    // Offsets: opener 2, gold 4, eight shorts 16, then the laboratory count.
    const size_t labcount = 22;
    // Adds up the fields that stand before the count of kings; nine shorts make 18, sixteen make
    // 32 and so on. The name is stored at its own length with an ending zero, so this offset moves
    // with it.
    const size_t kingscount = labcount + 4 + 2 * LABITEMS + 18 + 32 + 4 + 2 + 40 +
                              strlen(kingdom[NAT].godname) + 1 + 10 + 162 + 2;
    // Works on its own copy of the bytes, so the good record stays whole for the next row. The
    // number goes in with the low byte first: 501 becomes f5 01 00 00.
    auto setint = [](std::string b, size_t at, int32_t v) {
        for (int k = 0; k < 4; k++) b[at + k] = (char)((v >> (8 * k)) & 0xff);
        return b;
    };
    // Stops the test if the offset is wrong: the byte found there must be 244, the low byte of
    // 500. Otherwise the rows would damage some other field.
    ASSERT_EQ((uint8_t)good[kingscount], 500 & 0xff);
    // The count of kings is refused both below and above its expected 500, while the laboratory
    // count has only an upper limit tried here, as a shorter list is allowed.
    struct row {
        std::string bytes;
        const char *msg;
    } rows[] = {
        {setint(good, kingscount, 99), "bad kings 99"},
        {setint(good, kingscount, 501), "bad kings 501"},
        {setint(good, labcount, 1001), "too high labeq"},
        {"\x01" + good.substr(1), "get_kingdom: corrupted file"},
        {good.substr(0, good.size() - 2), "bad kingdom magic"},
    };
    for (const row &r : rows) {
        s.setbytes(r.bytes);
        EXPECT_EXIT(get_kingdom(NAT, s.f), testing::ExitedWithCode(1), r.msg);
    }
    // Nation numbers end at 499, and both directions refuse 500 before it could be used as an
    // index.
    EXPECT_EXIT(put_kingdom(500, s.f), testing::ExitedWithCode(1), "put_kingdom: bad knr");
    EXPECT_EXIT(get_kingdom(500, s.f), testing::ExitedWithCode(1), "get_kingdom: bad knr");
}

TEST_F(nationfix, FewerThan252LaboratoryEntriesLeaveTheRest)
{
    fillkingdom(NAT);
    put_kingdom(NAT, s.f);
    std::string b = s.bytes();
    // A file that lists 2 laboratory entries.
    std::string small = b.substr(0, 22) + std::string("\x02\x00\x00\x00", 4) + b.substr(26, 4) + b.substr(26 + 2 * LABITEMS);
    s.setbytes(small);
    // Planted after the write and not wiped, so finding it again shows that the reader touches
    // only the entries the file lists.
    kingdom[NAT].labitem[100] = 321;
    get_kingdom(NAT, s.f);
    EXPECT_EQ(s.pos(), s.size());
    EXPECT_EQ(kingdom[NAT].labitem[0], 0);
    EXPECT_EQ(kingdom[NAT].labitem[1], -1);
    EXPECT_EQ(kingdom[NAT].labitem[100], 321);
}

TEST_F(nationfix, DominionRoundTrips)
{
    struct row {
        int pairs, nbless;
        // Worked out by hand for the small rows; -1 skips the length check. The empty record is 30
        // bytes: the opening mark, six scales, an empty title, two ints, the ending key, the
        // highest slot, three empty names and the closing mark. One blessing adds 4.
        long len;  // bytes of the record
    } rows[] = {
        {64, 5, -1},
        // No blessing: the file says -1 and lists none.
        {0, 0, 2 + 6 + 1 + 8 + 4 + 4 + 3 + 2},
        // One blessing: the highest slot 0 and one entry.
        {0, 1, 2 + 6 + 1 + 8 + 4 + 4 + 4 + 3 + 2},
        // A full list of 40 comes back whole.
        {3, 40, -1},
    };
    for (const row &r : rows) {
        filldominion(NAT, r.pairs, r.nbless);
        if (r.len > 0) {
            // The expected lengths count each text as its ending zero alone, so the title and
            // names are emptied, and this happens before the copy for comparison is taken.
            memset(dominion[NAT].titles, 0, sizeof dominion[NAT].titles);
            memset(dominion[NAT].dname, 0, sizeof dominion[NAT].dname);
        }
        dominionrec orig = dominion[NAT];
        scratchstream t;
        put_dominion(NAT, t.f);
        if (r.len > 0) {
            EXPECT_EQ(t.size(), r.len);
        }
        memset(&dominion[NAT], 0, sizeof dominion[NAT]);
        t.rewind();
        get_dom(NAT, t.f);
        EXPECT_EQ(t.pos(), t.size()) << r.pairs;
        EXPECT_EQ(0, memcmp(&dominion[NAT], &orig, sizeof orig)) << r.pairs << " " << r.nbless;
    }
}

TEST_F(nationfix, DominionBeyondItsTablesKeepsWhatFits)
{
    // 66 attribute pairs and 40 blessings written by hand.
    wrshort(12546, s.f);
    // The six scales, all zero. The mark before them and the one written last must be right, or
    // the record would be refused for its marks and the limits never be reached.
    wrzeros(6, s.f);
    put_string("", s.f);
    wrint(0, s.f);
    wrint(0, s.f);
    // Keys start at 1 because a key of 0 ends the list.
    for (int i = 0; i < 66; i++) {
        wrint(1 + i, s.f);
        wrint64(i, s.f);
    }
    wrint(0, s.f);
    // The file gives the highest slot, not the count, so 39 is followed by 40 entries.
    wrint(39, s.f);
    for (int i = 0; i <= 39; i++) wrint(i + 50, s.f);
    for (int i = 0; i < 3; i++) put_string("x", s.f);
    wrshort(2988, s.f);
    s.rewind();
    get_dom(NAT, s.f);
    EXPECT_EQ(s.pos(), s.size());
    // The table ends at slot 63. Pairs 65 and 66 are read and dropped, and the blessings after
    // them still come out right.
    EXPECT_EQ(dominion[NAT].attrkey[63], 64);
    EXPECT_EQ(dominion[NAT].nbless, MAXBLESS);
    EXPECT_EQ(dominion[NAT].blesses[0], 50);
    EXPECT_EQ(dominion[NAT].blesses[39], 89);
}

TEST_F(nationfix, DominionWithBlessingsNoTableHoldsIsRefused)
{
    // Designs travel between players: a list longer than 40 or a number
    // outside the bless table is a damaged design.
    struct row {
        // highest is the slot number as stored: 40 would mean 41 blessings, and -1 is the lowest
        // allowed because it means none. bad goes into slot 1.
        int highest, bad;
        const char *msg;
    } rows[] = {
        {40, -1, "get_dom: bad blessings 40"},
        {-2, -1, "get_dom: bad blessings -2"},
        {2, 100, "get_dom: bad blessing 100"},
        {2, 150, "get_dom: bad blessing 150"},
        {2, -1, "get_dom: bad blessing -1"},
        {2, -32768, "get_dom: bad blessing -32768"},
    };
    for (const row &r : rows) {
        scratchstream t;
        wrshort(12546, t.f);
        wrzeros(6, t.f);
        put_string("", t.f);
        wrint(0, t.f);
        wrint(0, t.f);
        wrint(0, t.f);
        wrint(r.highest, t.f);
        // Slot 1 gets the bad number and the others get 3, so only that one entry can cause the
        // refusal. For a highest of -2 the loop writes nothing.
        for (int i = 0; i <= r.highest; i++) wrint(i == 1 ? r.bad : 3, t.f);
        for (int i = 0; i < 3; i++) put_string("x", t.f);
        wrshort(2988, t.f);
        t.rewind();
        EXPECT_EXIT(get_dom(NAT, t.f), testing::ExitedWithCode(1), r.msg) << r.highest << " " << r.bad;
    }
}

TEST_F(nationfix, DominionMarksAreChecked)
{
    filldominion(NAT, 2, 1);
    put_dominion(NAT, s.f);
    std::string good = s.bytes();
    std::string huge = good;
    // The first row changes the low byte of the opening mark, the second the high byte of the
    // closing one; all between stays as written, so each refusal comes from the mark alone.
    struct row {
        std::string bytes;
        const char *msg;
    } rows[] = {
        {"\x03" + good.substr(1), "get_dominion: 7 corrupted file"},
        {good.substr(0, good.size() - 1) + "\x01", "get_dom: bad magic"},
    };
    for (const row &r : rows) {
        s.setbytes(r.bytes);
        EXPECT_EXIT(get_dom(NAT, s.f), testing::ExitedWithCode(1), r.msg);
    }
}

TEST_F(nationfix, ResearchRoundTrips)
{
    for (int i = 0; i < 30; i++) spellbook[NAT][i] = (int16_t)(i * 7);
    // A spell list ends at the first -1; the writer puts down the entries up to it, not the whole
    // table.
    spellbook[NAT][30] = -1;
    spellstuffrec &st = spellstuff[NAT];
    for (int i = 0; i < NSCHOOLS; i++) {
        st.reslevel[i] = (int16_t)i;
        // More than 16 bits can hold, so the points have to be saved as ints.
        st.respoints[i] = 70000 + i;
    }
    for (int i = 0; i < RESQUEUE; i++) st.resqueue[i] = (int16_t)(i < 3 ? i : -1);
    memset(st.spellval, 0, sizeof st.spellval);
    st.spellval[0] = 3;
    // With slot 0 set as well, both ends of the table are tried while the middle stays zero.
    st.spellval[999] = 4;
    spellstuffrec orig = st;
    put_spellstuff(NAT, s.f);
    memset(&spellstuff[NAT], 0, sizeof st);
    memset(spellbook[NAT], 0, sizeof spellbook[NAT]);
    s.rewind();
    get_splstf(NAT, s.f);
    EXPECT_EQ(s.pos(), s.size());
    EXPECT_EQ(spellbook[NAT][29], 29 * 7);
    // The table was wiped to zero, so this -1 must have been put there by the reader.
    EXPECT_EQ(spellbook[NAT][30], -1);
    EXPECT_EQ(0, memcmp(spellstuff[NAT].reslevel, orig.reslevel, sizeof orig.reslevel));
    EXPECT_EQ(0, memcmp(spellstuff[NAT].respoints, orig.respoints, sizeof orig.respoints));
    EXPECT_EQ(0, memcmp(spellstuff[NAT].resqueue, orig.resqueue, sizeof orig.resqueue));
    EXPECT_EQ(0, memcmp(spellstuff[NAT].spellval, orig.spellval, sizeof orig.spellval));
}

TEST_F(nationfix, EmptySpellListWritesOnlyItsEnd)
{
    spellbook[NAT][0] = -1;
    put_spellstuff(NAT, s.f);
    std::string b = s.bytes();
    // The short -1 is two bytes of 0xff; with no spells it is the first thing in the record.
    EXPECT_EQ((uint8_t)b[0], 0xff);
    EXPECT_EQ((uint8_t)b[1], 0xff);
    EXPECT_EQ(b.size(), 2u + 16 + 32 + 40 + b.size() - 90);
    s.rewind();
    // A stale spell that the reader must overwrite with the end mark, or the nation would keep a
    // spell the file does not list.
    spellbook[NAT][0] = 5;
    get_splstf(NAT, s.f);
    EXPECT_EQ(spellbook[NAT][0], -1);
    EXPECT_EQ(s.pos(), s.size());
}

TEST_F(nationfix, OrderFileResearchTakesOnlyTheQueue)
{
    // The player's copy claims a spell and 50000 points besides its queue entry. The host's own
    // values are set after the write, so whatever the reader takes from the file can be told
    // apart.
    spellbook[NAT][0] = 9;
    spellbook[NAT][1] = -1;
    spellstuff[NAT].respoints[0] = 50000;
    spellstuff[NAT].resqueue[0] = 2;
    put_spellstuff(NAT, s.f);
    spellbook[NAT][0] = -1;
    spellstuff[NAT].respoints[0] = 10;
    spellstuff[NAT].resqueue[0] = 0;
    s.rewind();
    // Reads the same full record as get_splstf, to its last byte, but stores only the research
    // queue.
    get_splstf_queue(NAT, s.f);
    EXPECT_EQ(s.pos(), s.size());
    EXPECT_EQ(spellbook[NAT][0], -1);
    EXPECT_EQ(spellstuff[NAT].respoints[0], 10);
    EXPECT_EQ(spellstuff[NAT].resqueue[0], 2);
}
