// The game's settings, event calendar, hall of fame, end statistics,
// messages, matrices, planes, mercenaries, enchantments and far-kill queue
// in game files.

#include <cstring>

#include <gtest/gtest.h>

#include "world/game/calendar.h"
#include "gamefiles/diploio.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/gfread.h"
#include "gamefiles/msgio.h"
#include "gamefiles/smallrecs.h"
#include "world/provinces/plane.h"
#include "recfix.h"
#include "world/game/endstats.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

// Gives each test an empty stream and freshly reset records. The stream is both written and read,
// so a test must rewind it, or load it with setbytes, before reading back.
struct gamefix : testing::Test {
    scratchstream s;
    void SetUp() override
    {
        freshrecords();
        // The world reset leaves the negotiation memory to the loaders; the
        // tests here write it, so each starts from the loaders' default.
        memset(negdiplo, 0, sizeof negdiplo);
        cleargec();
        clearendstats();
    }
    // Fills the settings with values that differ by field and index, so that a field left out or
    // swapped in the file shows. It also sets highestplane to 1, which a test must restore after
    // clearing the world.
    static void fillgameinfo()
    {
        gameinforec &g = gameinfo;
        g.gmode = 3;
        g.autohost = 1;
        g.research2 = -4;
        g.mercslots = 7;
        g.hofsize = 15;
        g.nplayers = 2;
        g.victory = 1;
        g.victoryval = 12;
        g.resmult[2] = 150;
        // nplayers is used as the highest index, so its value of 2 fills three slots; nmods below
        // works the same way, with two slots for a value of 1.
        for (int i = 0; i <= 2; i++) {
            g.plval[i][0] = (int16_t)(5 + i);
            g.plval[i][1] = (int16_t)-i;
            // For players 1 and 2 the numbers exceed 16 bits, so storing them in a short would
            // lose part of them.
            for (int k = 0; k < 4; k++) g.plint[i][k] = 100000 * i + k;
            snprintf(g.pltext[i], sizeof g.pltext[i], "player %d", i);
        }
        g.era = 2;
        g.gameflags = 0x80;
        g.gameseed = 0x12345678;
        g.saildist = 2;
        g.gint2 = -3;
        g.nmods = 1;
        for (int i = 0; i <= 1; i++) {
            g.modval[i][0] = (int16_t)(i + 1);
            g.modint[i][1] = -i;
            snprintf(g.modname[i], sizeof g.modname[i], "Mod %d", i);
            snprintf(g.modfolder[i], sizeof g.modfolder[i], "mod%d", i);
        }
        snprintf(g.mapimage, sizeof g.mapimage, "marsh.tga");
        snprintf(g.mapfile, sizeof g.mapfile, "marsh.map");
        g.mapval[3] = 9;
        g.cataclysm = 120;
        g.resmult4 = 80;
        g.yearning = 33;
        g.thrones[0] = 3;
        g.thrones[2] = 1;
        highestplane = 1;
        g.planedomcol[0][1] = 200;
        g.planedomcol[1][3] = 17;
    }
};

}  // namespace

TEST_F(gamefix, GameSettingsRoundTrip)
{
    fillgameinfo();
    static gameinforec orig;
    orig = gameinfo;
    put_gameinfo(s.f);
    std::string first = s.bytes();
    clearworld(1);
    // clearworld has reset the world, so highestplane gets back the value it had when the record
    // was written.
    highestplane = 1;
    s.rewind();
    get_trninfo(s.f);
    // Ending exactly at the end of the stream shows that the reader takes as many bytes as the
    // writer put.
    EXPECT_EQ(s.pos(), s.size());
    const gameinforec &g = gameinfo;
    EXPECT_EQ(g.gmode, 3);
    EXPECT_EQ(g.autohost, 1);
    EXPECT_EQ(g.research2, -4);
    EXPECT_EQ(g.mercslots, 7);
    EXPECT_EQ(g.nplayers, 2);
    EXPECT_EQ(0, memcmp(g.plval, orig.plval, sizeof g.plval));
    EXPECT_EQ(0, memcmp(g.plint, orig.plint, sizeof g.plint));
    EXPECT_STREQ(g.pltext[2], "player 2");
    EXPECT_EQ(g.gameseed, orig.gameseed);
    EXPECT_EQ(g.gint2, -3);
    EXPECT_EQ(g.nmods, 1);
    EXPECT_STREQ(g.modfolder[1], "mod1");
    EXPECT_EQ(g.modint[1][1], -1);
    EXPECT_STREQ(g.mapfile, "marsh.map");
    EXPECT_EQ(g.cataclysm, 120);
    EXPECT_EQ(0, memcmp(g.planedomcol, orig.planedomcol, sizeof g.planedomcol));
    EXPECT_EQ(g.yearning, 33);
    EXPECT_EQ(0, memcmp(g.thrones, orig.thrones, 3));
    scratchstream again;
    put_gameinfo(again.f);
    // Writing the loaded settings again must give the same bytes, which also covers stored fields
    // not compared one by one above.
    EXPECT_EQ(again.bytes(), first);
}

TEST_F(gamefix, GameSettingsCountsAreChecked)
{
    fillgameinfo();
    put_gameinfo(s.f);
    std::string good = s.bytes();
    // Returns a copy of the good record with one 16-bit number replaced, low byte first.
    auto with = [&](size_t at, int16_t v) {
        std::string b = good;
        b[at] = (char)(v & 0xff);
        b[at + 1] = (char)((v >> 8) & 0xff);
        return b;
    };
    struct row {
        std::string bytes;
        const char *msg;
    } rows[] = {
        {with(14, 100), "get_gameinfo: se"},
        {with(14, -2), "get_gameinfo: se"},
        {good.substr(0, good.size() - 1), "bad magic 5377"},
    };
    // The first two rows put a count at offset 14 out of range, above and below; the third loses
    // the last byte of the closing mark.
    for (const row &r : rows) {
        s.setbytes(r.bytes);
        EXPECT_EXIT(get_gameinfo(s.f), testing::ExitedWithCode(1), r.msg);
    }
}

TEST_F(gamefix, EventCalendar)
{
    put_gec(s.f);
    // An empty calendar is just the end mark -1 and the closing number 8283, which is 0x205b.
    EXPECT_EQ(s.bytes(), std::string("\xff\xff\xff\xff\x5b\x20\x00\x00", 8));
    gecevt[0] = 5;
    geclnr[0] = 17;
    gecevt[999] = 2;
    geclnr[999] = 1;
    scratchstream t;
    put_gec(t.f);
    // A foreign number behind the record: reading it back intact shows that get_gec stops where
    // its record ends.
    wrint(4711, t.f);
    cleargec();
    t.rewind();
    get_gec(t.f);
    EXPECT_EQ(rdint(t.f), 4711);
    EXPECT_EQ(gecevt[0], 5);
    EXPECT_EQ(geclnr[0], 17);
    EXPECT_EQ(gecevt[999], 2);
    // A turn beyond the calendar is read and dropped.
    scratchstream u;
    // Entries are turn, event, province. Turn 1000 lies past the last slot, 999, so its two nines
    // are dropped, and the reading goes on to turn 3 with event 4 in province 5.
    for (int v : {1000, 9, 9, 3, 4, 5, -1, 8283}) wrint(v, u.f);
    cleargec();
    u.rewind();
    get_gec(u.f);
    EXPECT_EQ(u.pos(), u.size());
    EXPECT_EQ(gecevt[3], 4);
    EXPECT_EQ(geclnr[3], 5);
}

TEST_F(gamefix, HallOfFame)
{
    for (int i = 0; i < HOFLEN; i++) hoflist[i] = 100 + i;
    for (int i = 0; i < HOFLEN; i++) put_score(i, s.f);
    for (int i = 0; i < HOFLEN; i++) hoflist[i] = -1;
    s.rewind();
    for (int i = 0; i < HOFLEN; i++) get_score(i, s.f);
    // The last slot, 100 + 19. Index 20 is the first one refused.
    EXPECT_EQ(hoflist[19], 119);
    EXPECT_EXIT(get_score(20, s.f), testing::ExitedWithCode(1), "get_score");
}

TEST_F(gamefix, EndStatisticsShowWhatEachNationMaySee)
{
    highestland = 3;
    endstats.turns = 2;  // turns 0..2 recorded
    for (int n : {7, 9}) kingdom[n].controller = 1;
    for (int t = 0; t <= 2; t++)
        for (int n : {7, 9}) {
            // The value spells out its own indices: value 8 of nation 9 at turn 1 is 1000 + 90 + 8
            // = 1098, so a misplaced number can be recognised.
            for (int v = 0; v < 9; v++) endstats.natval[v][t][n] = (int16_t)(1000 * t + 10 * n + v);
        }
    for (int t = 0; t <= 2; t++)
        for (int l = 0; l <= 3; l++) {
            endstats.landval[2][t][l] = (int16_t)(t * 10 + l);
            endstats.landbyte[1][t][l] = (uint8_t)(l + 1);
        }
    // Nation 7 has seen nation 9's graphs up to turn 1 and its own fully.
    kingdom[7].ntab2[9] = 1;
    kingdom[7].ntab1[7] = 2;
    static endstatsrec orig;
    // Kept because each round clears the statistics before reading, and the next must start from
    // the full set.
    orig = endstats;

    // entries counts the pairs of nation and turn written. The host gets 3 turns for 2 nations, 6
    // in all. Nation 7 gets its own 3 turns and turns 0 and 1 of nation 9, 5 in all. The province
    // history goes to the host, and to a nation once kint2 is set.
    struct row {
        const char *what;
        int nat;
        int ended;
        int entries;
        bool history;
    } rows[] = {
        {"host", -1, 0, 6, true},
        {"nation 7 during the game", 7, 0, 5, false},
        {"nation 7 after the end", 7, 8, 5, true},
    };
    for (const row &r : rows) {
        endstats = orig;
        kingdom[7].kint2 = r.ended;
        scratchstream t;
        put_endstats(r.nat, t.f);
        // Three leading ints take 12 bytes, each entry 22, and two closing shorts 4. The history
        // adds 8 bytes for each of 3 turns and 4 provinces, 96 in all. The host's file is thus 244
        // bytes, and nation 7's 126 during the game and 222 after it.
        long expect = 12 + r.entries * 22 + 2 + 2 + (r.history ? 3 * 4 * 8 : 0);
        EXPECT_EQ(t.size(), expect) << r.what;
        clearendstats();
        t.rewind();
        get_endstats(t.f);
        EXPECT_EQ(t.pos(), t.size()) << r.what;
        EXPECT_EQ(endstats.turns, 2) << r.what;
        EXPECT_EQ(endstats.natval[8][1][9], orig.natval[8][1][9]) << r.what;
        // Turn 2 of nation 9 lies beyond what nation 7 has seen and so reads back as 0.
        EXPECT_EQ(endstats.natval[8][2][9], r.nat < 0 ? orig.natval[8][2][9] : 0) << r.what;
        EXPECT_EQ(endstats.landval[2][2][3], r.history ? 23 : 0) << r.what;
        EXPECT_EQ(endstats.landbyte[1][1][0], r.history ? 1 : 0) << r.what;
    }
}

TEST_F(gamefix, NoStatisticsYet)
{
    highestland = 3;
    put_endstats(-1, s.f);
    // With no turn recorded just the leading ints and the two closing shorts remain, and turns
    // reads back as -1.
    EXPECT_EQ(s.size(), 12 + 2 + 2);
    s.rewind();
    get_endstats(s.f);
    EXPECT_EQ(endstats.turns, -1);
    EXPECT_EQ(s.pos(), s.size());
}

TEST_F(gamefix, EndStatisticsCountsAreChecked)
{
    struct row {
        int turns, mp, hl;
        const char *msg;
    } rows[] = {
        {251, 500, 3, "ges: turns too high"},
        {1, 501, 3, "ges: mp too high"},
        {1, 500, 1990, "ges: hl too high"},
    };
    // Each row has a single figure out of range. The last row also shows that 500 is still
    // accepted for the second one, since the reader gets past it to the third.
    for (const row &r : rows) {
        s.setbytes("");
        wrint(r.turns, s.f);
        wrint(r.mp, s.f);
        wrint(r.hl, s.f);
        s.rewind();
        EXPECT_EXIT(get_endstats(s.f), testing::ExitedWithCode(1), r.msg);
    }
}

TEST_F(gamefix, MessagesRoundTrip)
{
    msgrec &m = msg[9999];
    for (int k = 0; k < 4; k++) {
        m.ref[k] = 1000 + k;
        m.val[k] = -k;
    }
    m.player = 1007;
    m.val16 = 12;
    m.msgtype = 5;
    std::string longtext(3600, 'w');
    // The longest text that fits, with the last byte kept for the terminator.
    memcpy(m.text, longtext.data(), MSGTEXTLEN - 1);
    m.text[MSGTEXTLEN - 1] = 0;
    msgrec orig = m;
    put_mess(9999, s.f);
    // A longer text written by hand: read whole, first 3499 kept.
    wrint(1, s.f);
    // Seven more ints complete the four references and four values; the recipient, the second
    // value, the type and the text follow in that order.
    for (int k = 0; k < 7; k++) wrint(0, s.f);
    wrshort(-2, s.f);
    wrshort(0, s.f);
    wrbyte(2, s.f);
    pcs(longtext.c_str(), s.f);
    wrint(4711, s.f);
    memset(&msg[9999], 0, sizeof msg[9999]);
    s.rewind();
    get_mess(9999, s.f);
    EXPECT_EQ(0, memcmp(&msg[9999], &orig, sizeof orig));
    get_mess(3, s.f);
    EXPECT_EQ(strlen(msg[3].text), 3499u);
    EXPECT_EQ(msg[3].player, -2);
    // The reader must consume the whole text even though it keeps less, or the next read would
    // start in the middle of the w's.
    EXPECT_EQ(rdint(s.f), 4711);
    EXPECT_EXIT(get_mess(10000, s.f), testing::ExitedWithCode(1), "get_mess 10000");
}

TEST_F(gamefix, OlderMessagesHaveNoSecondValue)
{
    msg[4].val16 = 77;
    msg[4].msgtype = 1;
    snprintf(msg[4].text, sizeof msg[4].text, "A storm");
    put_mess(4, s.f);
    std::string b = s.bytes();
    // Offset 34 is the 32 bytes of the eight ints plus 2 for the recipient.
    b.erase(34, 2);  // the second 16-bit value follows 32 bytes and the recipient
    s.setbytes(b);
    setfileversion(608);
    get_mess(5, s.f);
    // The older layout has no such field, so the reader supplies -1 and must not take the next two
    // bytes for it.
    EXPECT_EQ(msg[5].val16, -1);
    EXPECT_STREQ(msg[5].text, "A storm");
}

// A short message read after a long one holds nothing of the long one past
// its own text: the store's bytes are those of the file alone, so a world
// read twice, or kept in memory and put back, compares equal.
TEST_F(gamefix, AShortMessageReadAfterALongOneKeepsNothingOfIt)
{
    msg[1] = {};
    msg[1].msgtype = 1;
    memset(msg[1].text, 'w', MSGTEXTLEN - 1);
    msg[2] = {};
    msg[2].msgtype = 1;
    snprintf(msg[2].text, sizeof msg[2].text, "Rain");
    put_mess(1, s.f);
    put_mess(2, s.f);
    pmsg[3][0] = {4, 0, 0, ""};
    memset(pmsg[3][0].text, 'w', MSGTEXTLEN - 1);
    pmsg[3][1] = {4, 0, 0, "Hail"};
    put_pmess(3, 0, s.f);
    put_pmess(3, 1, s.f);
    const msgrec shortmsg = msg[2];
    const pmsgrec shortpmsg = pmsg[3][1];
    s.rewind();
    // The long message is read directly before the short one, so a buffer shared between calls
    // would still be full of w's.
    get_mess(1, s.f);
    get_mess(2, s.f);
    get_pmess(3, 0, s.f);
    get_pmess(3, 1, s.f);
    EXPECT_EQ(0, memcmp(&msg[2], &shortmsg, sizeof shortmsg));
    // Comparing the whole array, not just the string, covers the bytes after the terminator.
    EXPECT_EQ(0, memcmp(pmsg[3][1].text, shortpmsg.text, sizeof shortpmsg.text));
}

TEST_F(gamefix, PlayerMessages)
{
    pmsg[7][31] = {9, 1, 500, "Gold for your trouble"};
    pmsg[7][0].to = -1;
    put_pmess(7, 0, s.f);
    // A recipient of -1 marks an empty slot, for which nothing at all is written.
    EXPECT_EQ(s.size(), 0);
    put_pmess(7, 31, s.f);
    pmsg[7][31] = {};
    s.rewind();
    get_pmess(7, 31, s.f);
    EXPECT_EQ(pmsg[7][31].to, 9);
    EXPECT_EQ(pmsg[7][31].giftval, 500);
    EXPECT_STREQ(pmsg[7][31].text, "Gold for your trouble");
    EXPECT_EXIT(get_pmess(500, 0, s.f), testing::ExitedWithCode(1), "get_pmess: from");
    // Slot 31, used above, is the last; 32 is the first one refused.
    EXPECT_EXIT(get_pmess(7, 32, s.f), testing::ExitedWithCode(1), "get_pmess: msgnr");
}

TEST_F(gamefix, MatricesAreStoredSparsely)
{
    put_warmatrix(s.f);
    put_lastdiplo(s.f);
    put_negdiplo(s.f);
    // Each empty matrix costs 6 bytes: an int as its mark and a short of -1 as its end.
    EXPECT_EQ(s.size(), 18);
    warmatrix[5][499] = 100;
    lastdiplo[7][8] = 3;
    lastdiplo[8][7] = 255;
    negdiplo[499][0] = 1;
    scratchstream t;
    put_warmatrix(t.f);
    put_lastdiplo(t.f);
    put_negdiplo(t.f);
    // Each entry that is not at its default adds 5 bytes, two shorts for the indices and one byte
    // for the value, making 33 in all.
    EXPECT_EQ(t.size(), 18 + 3 * 5);
    clearworld(1);
    // Filled with nines, so the 0 expected at [0][499] shows that the reader resets entries the
    // file does not mention.
    memset(negdiplo, 9, sizeof negdiplo);
    t.rewind();
    get_warmatrix(t.f);
    get_lastdiplo(t.f);
    get_negdiplo(t.f);
    EXPECT_EQ(warmatrix[5][499], 100);
    EXPECT_EQ(lastdiplo[7][8], 3);
    EXPECT_EQ(lastdiplo[8][7], 255);
    EXPECT_EQ(negdiplo[499][0], 1);
    EXPECT_EQ(negdiplo[0][499], 0);
    // Files older than a matrix leave it at its default and read nothing.
    scratchstream old;
    put_warmatrix(old.f);
    old.rewind();
    // At this version the file holds the war matrix alone, so the other two readers must not touch
    // the stream.
    setfileversion(612);
    lastdiplo[7][8] = 3;
    get_warmatrix(old.f);
    get_lastdiplo(old.f);
    get_negdiplo(old.f);
    EXPECT_EQ(old.pos(), old.size());
    // The 3 set just before is replaced by the default of 255, so nothing of an earlier world
    // stays behind.
    EXPECT_EQ(lastdiplo[7][8], 255);
}

TEST_F(gamefix, MatrixEntriesAreChecked)
{
    struct row {
        void (*get)(FILE *);
        int mark, a, b;
        const char *msg;
    } rows[] = {
        {get_warmatrix, 7711, 500, 1, "bad warmatrix 500 1 7"},
        {get_lastdiplo, 7751, 1, -3, "bad lastdiplo 1 -3 7"},
        {get_negdiplo, 7761, -2, 0, "bad negdiplo -2 0 7"},
        {get_warmatrix, 7712, 1, 1, "bad warmatrix header"},
    };
    // Writes by hand a matrix with one entry and its end mark. Three rows have an index outside
    // the matrix, and the last has a mark one off.
    for (const row &r : rows) {
        s.setbytes("");
        wrint(r.mark, s.f);
        wrshort(r.a, s.f);
        wrshort(r.b, s.f);
        wrbyte(7, s.f);
        wrshort(-1, s.f);
        s.rewind();
        EXPECT_EXIT(r.get(s.f), testing::ExitedWithCode(1), r.msg);
    }
}

TEST_F(gamefix, PlanesRoundTrip)
{
    plane[2] = {"The Underdeep", "caverns", "Deep below", 1, 300, 450, 0x108};
    planerec orig = plane[2];
    put_plane(2, s.f);
    plane[2] = {};
    // With no demiplane the flags come back whole, 0x108.
    demiplane = -1;
    s.rewind();
    get_plane(2, s.f);
    EXPECT_EQ(0, memcmp(&plane[2], &orig, sizeof orig));
    // The demiplane never keeps bit 3 of its flags.
    demiplane = 2;
    s.rewind();
    get_plane(2, s.f);
    // Bit 3 is the 8 in 0x108; dropping it leaves 0x100 and no other flag changes.
    EXPECT_EQ(plane[2].pflags, 0x100);
    // A version-582 plane: no first text, no flags.
    std::string b;
    {
        scratchstream t;
        put_string("Old", t.f);
        put_string("second", t.f);
        wrbyte(2, t.f);
        wrint(1, t.f);
        wrint(9, t.f);
        // The closing mark follows directly on the first and last province, where newer files have
        // the flags.
        wrshort(5530, t.f);
        b = t.bytes();
    }
    s.setbytes(b);
    setfileversion(582);
    get_plane(3, s.f);
    // What the old layout lacks must be set to empty by the reader, not left as it was.
    EXPECT_STREQ(plane[3].text1, "");
    EXPECT_STREQ(plane[3].text2, "second");
    EXPECT_EQ(plane[3].pflags, 0);
    EXPECT_EQ(plane[3].last, 9);
    EXPECT_EXIT(get_plane(10, s.f), testing::ExitedWithCode(1), "get_plane: bad plnr");
}

TEST_F(gamefix, MercenariesRoundTrip)
{
    mercrec &m = merc[9];
    snprintf(m.bandname, sizeof m.bandname, "The Grey Lances");
    m.boss = 44;
    for (int k = 0; k < 15; k++) m.mval[k] = (int16_t)(k * 3);
    m.mterm[1] = 2;
    m.mterm2[0] = -1;
    m.mval2[2] = 8;
    mercrec orig = m;
    put_merc(9, s.f);
    merc[9] = {};
    s.rewind();
    get_merc(9, s.f);
    EXPECT_EQ(0, memcmp(&merc[9], &orig, sizeof orig));
    // Losing a single byte hits the closing check, the last thing in the record.
    s.setbytes(s.bytes().substr(0, s.size() - 1));
    EXPECT_EXIT(get_merc(9, s.f), testing::ExitedWithCode(1), "get_merc: bad check");
    EXPECT_EXIT(get_merc(10, s.f), testing::ExitedWithCode(1), "get_merc");
}

TEST_F(gamefix, EnchantmentKnowledgeByReader)
{
    // The last number, 99, goes to a field that is not stored: it reads back as 0 for every reader
    // below.
    ench[3] = {1234, 55, 6, 7, -1, 20, 3, 9, 8, {1, 2, 3, 4, 5}, 99};
    struct row {
        int nat;
        int known;
    } rows[] = {{-1, 3}, {7, 3}, {9, 1}, {-2, 1}};
    // The knowledge written depends on who the file is for: readers -1 and 7 get the full 3, while
    // 9 and -2 get 1.
    for (const row &r : rows) {
        scratchstream t;
        put_ench(r.nat, 3, t.f);
        t.rewind();
        // Read into another slot than it was written from, so the expected values can only come
        // from the file.
        get_ench(4, t.f);
        EXPECT_EQ(ench[4].known, r.known) << r.nat;
        EXPECT_EQ(ench[4].ench16, 9);
        EXPECT_EQ(ench[4].ench18, 8);
        EXPECT_EQ(ench[4].eint[4], 5);
        EXPECT_EQ(ench[4].escratch, 0);
        EXPECT_EQ(t.pos(), t.size());
    }
    s.setbytes("\x01\x02");
    EXPECT_EXIT(get_ench(4, s.f), testing::ExitedWithCode(1), "get_ench: corrupted file");
}

TEST_F(gamefix, FarKillQueue)
{
    highfarkillrit = -1;
    put_fkrlist(s.f);
    // highfarkillrit is the highest index, so -1 is an empty queue. It is stored as that one
    // number, with no closing mark.
    EXPECT_EQ(s.bytes(), std::string("\xff\xff\xff\xff", 4));
    highfarkillrit = 1;
    fkr[0][0] = 5;
    fkr[1][2] = -6;
    scratchstream t;
    put_fkrlist(t.f);
    highfarkillrit = -1;
    memset(fkr, 0, sizeof fkr);
    t.rewind();
    get_fkrlist(t.f);
    EXPECT_EQ(highfarkillrit, 1);
    EXPECT_EQ(fkr[0][0], 5);
    EXPECT_EQ(fkr[1][2], -6);
    // The bytes are 0x1f4 with the low byte first. The count is refused before any entry is read.
    s.setbytes(std::string("\xf4\x01\x00\x00", 4));  // 500 entries
    EXPECT_EXIT(get_fkrlist(s.f), testing::ExitedWithCode(1), "get_fkr");
    // A highest index of 0 announces one entry of twelve bytes; the two zero bytes after it stand
    // where the closing mark belongs.
    s.setbytes(std::string("\x00\x00\x00\x00", 4) + std::string(12, '\0') + "\x00\x00");
    EXPECT_EXIT(get_fkrlist(s.f), testing::ExitedWithCode(1), "get_fkr: bad magic");
}
