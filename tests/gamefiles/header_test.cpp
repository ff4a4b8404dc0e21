// The header of every saved-game file: written, read back, and the gates
// that refuse files of other versions, games, nations and turns.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "../runtime/scratchdir.h"

namespace {

// Tests also use NAT + 1 as a second nation, so both must be valid indexes into nation; 500 serves
// as the index out of range.
constexpr int NAT = 7;

// Each test gets its own scratch folder as savepath, writes a file with make, may damage it with
// patch, and reads it back with open. The values rfh hands out land in the fixture's fields, so a
// later open overwrites those of an earlier one.
struct headerfix : testing::Test {
    scratchdir d;
    void SetUp() override
    {
        nocrashbox = 1;
        snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        snprintf(nation[NAT].filestem, sizeof nation[NAT].filestem, "%s", "ulmar");
        // This value comes back as flags 9 when a turn or order file of NAT is read; the world
        // file, which has no nation, gives 0.
        kingdom[NAT].kint2 = 9;
        // The hash and the design slot are globals that outlive a test, so each test starts with
        // both reset.
        masterhash[0] = 0;
        newlordslot = 0;
    }
    // Writes a file with a one-int body and closes it; answers its path.
    std::string make(int kind, int nat, int turnnbr, const char *s1 = "", int gnr = 4242, int tk = 777)
    {
        // The stream comes back positioned just after the header, so the int written next is the
        // whole body and the last four bytes of the file.
        FILE *f = createfileheader("rivers", gnr, turnnbr, kind, nat, s1, 0, tk);
        EXPECT_NE(f, nullptr);
        wrint(123456, f);
        EXPECT_EQ(closegamefile(f, 0), 0);
        return lastcreatedfile;
    }
    // Sets the 32-bit field at a byte offset of a file.
    void patch(const std::string &path, int offset, int32_t v)
    {
        std::string b = scratchdir::get(path);
        // Low byte first, as the header stores it: 594 is 0x252, so the bytes become 0x52, 0x02,
        // 0, 0.
        for (int k = 0; k < 4; k++)
            b[offset + k] = (char)((v >> (8 * k)) & 0xff);
        // put wants a name relative to the scratch folder, so the folder and the slash after it
        // are cut from the full path.
        d.put(path.substr(d.path.size() + 1), b);
    }
    // The defaults switch the gates off: turn -1 accepts any turn and game number 0 any game. With
    // quiet 0 some refusals end the program instead of answering null.
    FILE *open(int kind, int nat, int wantturn = -1, int quiet = 0, int wantgnr = 0)
    {
        return rfh("rivers", wantgnr, wantturn, kind, nat, &turnout, s1, quiet, &flags, &turnkey);
    }
    int turnout = 0, flags = 0, turnkey = 0;
    char s1[HDRSTRLEN];
};

}  // namespace

TEST_F(headerfix, WorldFileRoundTrip)
{
    setmasterpassword("keepers");
    std::string hash = masterhash;
    ASSERT_TRUE(ispasswordhash(masterhash));
    std::string p = make(1, -1, 12, "father");
    EXPECT_EQ(p, d.path + "/rivers/ftherlnd");
    // Emptied so that the comparison below can only succeed if reading the world file brings the
    // hash back.
    masterhash[0] = 0;
    FILE *f = open(1, -1, 3);  // the world file is never refused for its turn
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(rdint(f), 123456);
    fclose(f);
    EXPECT_EQ(turnout, 12);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(turnkey, 777);
    EXPECT_STREQ(s1, "father");
    EXPECT_EQ(fileversion, 620);
    EXPECT_EQ(filegamenumber, 4242);
    EXPECT_EQ(rfhresult, RFH_OK);
    EXPECT_EQ(std::string(masterhash), hash);
    EXPECT_TRUE(checkpassword(masterhash, "keepers"));
    EXPECT_FALSE(checkpassword(masterhash, "keeper"));
    // The first bytes are the magic, a reserved field and the version.
    std::string b = scratchdir::get(p);
    EXPECT_EQ(b.substr(0, 6), std::string("\x01\x02\x04VRN", 6));
    // 620 is 2 * 256 + 108, so byte 10 holds 108 and byte 11 holds 2.
    EXPECT_EQ((uint8_t)b[10] | ((uint8_t)b[11] << 8), 620);
}

TEST_F(headerfix, TurnAndOrderFilesNeverCarryTheMasterPassword)
{
    setmasterpassword("keepers");
    std::string t = make(1, NAT, 5, "");
    std::string o = make(0, NAT, 5, "secret");
    EXPECT_EQ(t, d.path + "/rivers/ulmar.trn");
    EXPECT_EQ(o, d.path + "/rivers/ulmar.2h");
    // The order file comes last on purpose: s1 is overwritten by each read, and the check after
    // the loop expects the order file's string in it.
    for (int kind : {1, 0}) {
        FILE *f = open(kind, NAT, 5);
        ASSERT_NE(f, nullptr) << kind;
        fclose(f);
        EXPECT_STREQ(lastheaderstr2, "") << kind;
        EXPECT_EQ(flags, 9) << kind;  // the nation's turn-state flags
    }
    EXPECT_STREQ(s1, "secret");
}

TEST_F(headerfix, TurnGateAppliesToNationFilesOnly)
{
    make(1, NAT, 5);
    FILE *f = open(1, NAT, 6);
    EXPECT_EQ(f, nullptr);
    // The turn is handed out even though the file is refused, so a caller can tell which turn it
    // found.
    EXPECT_EQ(turnout, 5);
    f = open(1, NAT, -1);
    ASSERT_NE(f, nullptr);
    fclose(f);
}

TEST_F(headerfix, GameNumberZeroMatchesAnyGame)
{
    make(1, NAT, 5, "", 4242);
    FILE *f = open(1, NAT, 5, 0, 0);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(open(1, NAT, 5, 0, 4243), nullptr);
    EXPECT_EQ(rfhresult, RFH_WRONGGAME);
}

TEST_F(headerfix, RefusedFilesAnswerNone)
{
    std::string p = make(1, NAT, 5);
    EXPECT_EQ(open(1, NAT + 1, 5), nullptr);  // another nation's name: no file
    // A missing file leaves RFH_OK, so a null stream with this result means there was nothing to
    // refuse.
    EXPECT_EQ(rfhresult, RFH_OK);
    // A file copied under another nation's name is refused for its nation.
    std::string other = scratchdir::get(p);
    snprintf(nation[NAT + 1].filestem, sizeof nation[NAT + 1].filestem, "%s", "brisk");
    d.put("rivers/brisk.trn", other);
    EXPECT_EQ(open(1, NAT + 1, 5), nullptr);
    // Bad magic.
    std::string b = other;
    // Index 3 is the V, the first letter after the three leading bytes of the magic.
    b[3] = 'X';
    d.put("rivers/ulmar.trn", b);
    EXPECT_EQ(open(1, NAT, 5), nullptr);
    EXPECT_EQ(rfhresult, RFH_BADMAGIC);
}

TEST_F(headerfix, VersionGates)
{
    std::string p = make(1, NAT, 5);
    // Both edges are tried from each side: 595 and 620 are read, 594 and 621 are not. Changing
    // only the version must not upset the record check, or the readable rows would fail too.
    struct row {
        int version;
        bool read;
    } rows[] = {{595, true}, {619, true}, {620, true}, {594, false}, {621, false}, {100, false}};
    for (const row &r : rows) {
        patch(p, 10, r.version);
        FILE *f = open(1, NAT, 5, 1);
        EXPECT_EQ(f != nullptr, r.read) << r.version;
        if (f) {
            EXPECT_EQ(fileversion, r.version);
            fclose(f);
        }
    }
}

TEST_F(headerfix, VersionRefusalsStopWhenNotQuiet)
{
    std::string p = make(1, NAT, 5);
    struct row {
        int version;
        const char *msg;
    } rows[] = {
        {594, "Save file too old\nDelete saved game\nmyversion620 fileversion594 nation7"},
        {621, "please update.\nmyversion620 fileversion621 nation7"},
        {574, "fifth edition"},
        {149, "first edition"},
    };
    for (const row &r : rows) {
        patch(p, 10, r.version);
        // The exit happens in a child process, so the test goes on and patches the same file for
        // the next row.
        EXPECT_EXIT(open(1, NAT, 5, 0), testing::ExitedWithCode(1), r.msg) << r.version;
    }
}

TEST_F(headerfix, BadRecordCheck)
{
    std::string p = make(1, NAT, 5);
    std::string b = scratchdir::get(p);
    // The check is the last header field, just before the 4-byte body.
    b[b.size() - 8] ^= 1;
    d.put("rivers/ulmar.trn", b);
    EXPECT_EQ(open(1, NAT, 5, 1), nullptr);
    EXPECT_EXIT(open(1, NAT, 5, 0), testing::ExitedWithCode(1), "rfh: bad CHECK");
    // A file cut inside the header strings is refused the same way.
    d.put("rivers/ulmar.trn", b.substr(0, 45));
    EXPECT_EQ(open(1, NAT, 5, 1), nullptr);
}

TEST_F(headerfix, LongHeaderStringIsCutAndTheStreamStaysInStep)
{
    std::string longpw(300, 'q');
    make(0, NAT, 5, longpw.c_str());
    FILE *f = open(0, NAT, 5);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(s1), std::string(HDRSTRLEN - 1, 'q'));
    EXPECT_EQ(turnkey, 777);
    // The body reads correctly only if the reader also consumed the part of the string that did
    // not fit in s1.
    EXPECT_EQ(rdint(f), 123456);
    fclose(f);
}

TEST_F(headerfix, StoredDesignsTakeTheFirstFreeSlot)
{
    FILE *f = createfileheader("newlords", -1, 0, 0, NAT, "", 0, 0);
    ASSERT_NE(f, nullptr);
    closegamefile(f, 0);
    EXPECT_EQ(std::string(lastcreatedfile), d.path + "/newlords/ulmar_0.2h");
    // Slot 1 is taken by a file that is no valid design, which shows that existence alone counts.
    // With 0 and 1 taken, the next file goes to slot 2.
    d.put("newlords/ulmar_1.2h", "x");
    f = createfileheader("newlords", -1, 0, 0, NAT, "", 0, 0);
    closegamefile(f, 0);
    EXPECT_EQ(std::string(lastcreatedfile), d.path + "/newlords/ulmar_2.2h");
    // Reading does not search for a slot; newlordslot names the one to open.
    newlordslot = 2;
    int t = 0;
    char s[HDRSTRLEN];
    f = rfh("newlords", 0, -1, 0, NAT, &t, s, 0, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
}

TEST_F(headerfix, AllDesignSlotsTakenStops)
{
    mkdir((d / "newlords").c_str(), 0700);
    for (int s = 0; s < NEWLORDSLOTS; s++)
        d.put("newlords/ulmar_" + std::to_string(s) + ".2h", "x");
    EXPECT_EXIT(createfileheader("newlords", -1, 0, 0, NAT, "", 0, 0), testing::ExitedWithCode(1),
                "too many saved gods");
}

TEST_F(headerfix, ProgrammingErrorsStop)
{
    EXPECT_EXIT(createfileheader("rivers", 1, 0, 1, 500, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad realmnbr");
    EXPECT_EXIT(createfileheader("", 1, 0, 1, NAT, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad gname");
    EXPECT_EXIT(createfileheader("rivers", 1, 30001, 1, NAT, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad turnnbr");
    EXPECT_EXIT(open(1, 500), testing::ExitedWithCode(1), "rfh: bad realmnbr");
    // The turn pointer is required, while flags and turnkey may be null, as the stored design test
    // does.
    EXPECT_EXIT(rfh("rivers", 0, -1, 1, NAT, nullptr, s1, 0, nullptr, nullptr), testing::ExitedWithCode(1),
                "rfh: bad pointer");
}

TEST_F(headerfix, GameNamesThatAreNoPlainNamesAreRefused)
{
    for (const char *g : {"../escape", "a/b", ".hidden", "x.y"}) {
        EXPECT_EXIT(createfileheader(g, 1, 0, 1, NAT, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad gname") << g;
        int t;
        EXPECT_EQ(rfh(g, 0, -1, 1, NAT, &t, s1, 1, nullptr, nullptr), nullptr) << g;
    }
}

TEST(RunningKeyStrings, RoundTripAndCut)
{
    FILE *f = tmpfile();
    const char *texts[] = {"", "a", "Warm winds over the Ulmar marches", "\xff\x01 edge bytes"};
    for (const char *t : texts)
        pcs(t, f);
    // A marker after the strings: it reads back as 99 only if each string was consumed exactly to
    // its end.
    wrint(99, f);
    rewind(f);
    for (const char *t : texts) {
        char buf[100];
        getlcstring(buf, f, sizeof buf);
        EXPECT_STREQ(buf, t);
    }
    EXPECT_EQ(rdint(f), 99);
    // A string stored as plain bytes would show; the running key hides even
    // a run of one letter.
    rewind(f);
    // Without the cut, the longer old contents would remain after the new string and the
    // end-of-file check below would fail.
    ftruncate(fileno(f), 0);
    pcs("aaaa", f);
    rewind(f);
    int b0 = fgetc(f), b1 = fgetc(f);
    EXPECT_NE(b0, b1);
    // The first byte is mixed with HEADERKEY itself; the key then changes, so the second a is
    // stored as a different byte.
    EXPECT_EQ(b0, 'a' ^ HEADERKEY);
    rewind(f);
    // Room for two characters and the terminator, so aaaa is cut to aa.
    char small[3];
    getlcstring(small, f, sizeof small);
    EXPECT_STREQ(small, "aa");
    EXPECT_EQ(fgetc(f), EOF);  // the whole string was consumed
    fclose(f);
}

TEST(RunningKeyStringsDeathTest, EndOfFileStops)
{
    nocrashbox = 1;
    FILE *f = tmpfile();
    pcs("abcdef", f);
    // The bytes must reach the file before it is cut, or the buffer would be written out
    // afterwards and undo the cut.
    fflush(f);
    ftruncate(fileno(f), 3);
    rewind(f);
    char buf[20];
    EXPECT_EQ(trygetlcstring(buf, f, sizeof buf), 0);
    // Also clears the end-of-file state left by the failed read, so the stopping variant meets the
    // same cut string from its start.
    rewind(f);
    EXPECT_EXIT(getlcstring(buf, f, sizeof buf), testing::ExitedWithCode(1), "getlcstring failed");
    fclose(f);
}
