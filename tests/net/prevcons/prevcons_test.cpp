// The remembered connections: what the list keeps, merges and drops, and
// the file it is kept in.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "net/client/client.h"
#include "net/prevcons/prevcons.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"

namespace {

// Checks the remembered connection list through its global array and highest index, prevcons and
// hprevcon, and through the files kept under confpath. The fixture points confpath at a fresh
// temporary folder before a test and puts the old path back afterwards, so what is saved, loaded
// or remembered stays inside that folder. The list is global too, so it is emptied on both sides
// of a test. Tests that go through the file save, empty the list in memory and load again, so that
// what they compare can only come from disk.
class Prevcons : public testing::Test {
protected:
    void SetUp() override
    {
        mystrcpy(keepconf, confpath, sizeof keepconf);
        char t[] = "/tmp/vrnprevXXXXXX";
        // mkdtemp writes the chosen name over the X's, so t has to be a writable array; dir takes
        // a copy because t ends with this function.
        dir = mkdtemp(t);
        mystrcpy(confpath, dir.c_str(), folderlen);
        oldlevel = debuglevel;
        debuglevel = 0;
        clear();
    }
    void TearDown() override
    {
        clear();
        for (const char *f : {"/prevcons", "/ipadr.old", "/portnbr.old", "/prevcons.tmp"})
            std::remove((dir + f).c_str());
        // rmdir takes only an empty folder, so the files above have to go first; removing one that
        // was not written fails harmlessly.
        rmdir(dir.c_str());
        mystrcpy(confpath, keepconf, folderlen);
        debuglevel = oldlevel;
    }
    // hprevcon is the highest used index, not a count: -1 is an empty list and 0 is one entry.
    static void clear()
    {
        for (auto &e : prevcons) e = prevcon{};
        hprevcon = -1;
    }
    std::string file() const { return dir + "/prevcons"; }
    std::string dir;

private:
    char keepconf[folderlen];
    int oldlevel = 0;
};

TEST_F(Prevcons, AThirteenthServerDropsTheOldest)
{
    for (int i = 0; i < 13; i++) addprevcon(("10.0.0." + std::to_string(i)).c_str(), 2000 + i, "g", "");
    EXPECT_EQ(hprevcon, 11);
    EXPECT_STREQ(prevcons[0].address, "10.0.0.1");
    EXPECT_STREQ(prevcons[11].address, "10.0.0.12");
}

struct addcase {
    const char *what;
    const char *addr1;
    int num1;
    const char *game1;
    const char *addr2;
    int num2;
    const char *game2;
    int entries;
    const char *lastgame;
};

// Servers merge on address and port, and the newer game name wins. Entries with the address
// "lobby" merge on the game name instead, so numbers 5 and 9 for "castle" give one entry.
TEST_F(Prevcons, EntriesMergeByAddressAndPortOrByLobbyGameNeverAcross)
{
    const addcase cases[] = {
        {"same server, another game", "10.0.0.1", 2000, "old", "10.0.0.1", 2000, "new", 1, "new"},
        {"same address, another port", "10.0.0.1", 2000, "a", "10.0.0.1", 2001, "a", 2, "a"},
        {"lobby games of one name", "lobby", 5, "castle", "lobby", 9, "castle", 1, "castle"},
        {"lobby games of two names", "lobby", 5, "castle", "lobby", 5, "keep", 2, "keep"},
        {"a lobby and a server", "lobby", 2000, "castle", "castle", 2000, "castle", 2, "castle"},
    };
    for (const addcase &k : cases) {
        SCOPED_TRACE(k.what);
        clear();
        EXPECT_EQ(addprevcon(k.addr1, k.num1, k.game1, ""), 0);
        addprevcon(k.addr2, k.num2, k.game2, "");
        EXPECT_EQ(hprevcon + 1, k.entries);
        EXPECT_STREQ(prevcons[hprevcon].gname, k.lastgame);
    }
}

TEST_F(Prevcons, TheListComesBackFromItsFileWithoutThePassword)
{
    addprevcon("lobby", 7, "castle", "hunter2");
    addprevcon("example.org", 3000, "ringfort", "");
    saveprevcons();
    std::ifstream in(file(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
    // magic, version and highest index lead the file.
    ASSERT_GE(bytes.size(), 12u);
    // The magic is stored low byte first: 999395 is 0x0F3FE3, so the bytes are E3 3F 0F. Without
    // the unsigned casts E3 could extend to a negative number and spoil the sum.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8 |
                  static_cast<unsigned char>(bytes[2]) << 16,
              999395);
    EXPECT_EQ(bytes[4], 2);
    // Two entries were saved, so the highest index is 1.
    EXPECT_EQ(bytes[8], 1);
    clear();
    loadprevcons();
    ASSERT_EQ(hprevcon, 1);
    EXPECT_STREQ(prevcons[0].address, "lobby");
    EXPECT_EQ(prevcons[0].number, 7);
    EXPECT_STREQ(prevcons[0].gname, "castle");
    EXPECT_STREQ(prevcons[0].password, "");
    EXPECT_STREQ(prevcons[1].address, "example.org");
    EXPECT_EQ(prevcons[1].number, 3000);
}

TEST_F(Prevcons, AFileOfAnotherVersionOrMagicShowsNoEntries)
{
    // One half of each pair is right, so either a wrong version, older or newer, or a wrong magic
    // is enough to refuse the file.
    const int heads[][2] = {{999395, 1}, {12345, 2}, {999395, 3}};
    for (const auto &h : heads) {
        SCOPED_TRACE(h[0] * 10 + h[1]);
        FILE *f = std::fopen(file().c_str(), "wb");
        wrint(h[0], f);
        wrint(h[1], f);
        wrint(0, f);
        put_string("10.0.0.1", f);
        wrint(2000, f);
        put_string("g", f);
        std::fclose(f);
        clear();
        loadprevcons();
        EXPECT_EQ(hprevcon, -1);
    }
}

TEST_F(Prevcons, ACutFileKeepsTheWholeEntriesOnly)
{
    addprevcon("10.0.0.1", 2000, "a", "");
    addprevcon("10.0.0.2", 2001, "b", "");
    saveprevcons();
    const int size = filesize(file().c_str());
    // Three bytes less cuts into the second entry, while the head still announces highest index 1;
    // loading has to stop at index 0.
    ASSERT_EQ(truncate(file().c_str(), size - 3), 0);
    clear();
    loadprevcons();
    EXPECT_EQ(hprevcon, 0);
    EXPECT_STREQ(prevcons[0].address, "10.0.0.1");
}

TEST_F(Prevcons, DeletingAnEntryMovesTheLaterOnesUp)
{
    for (int i = 0; i < 4; i++) addprevcon(("10.0.0." + std::to_string(i)).c_str(), 2000, "g", "");
    delprevcon(1);
    ASSERT_EQ(hprevcon, 2);
    EXPECT_STREQ(prevcons[1].address, "10.0.0.2");
    EXPECT_STREQ(prevcons[2].address, "10.0.0.3");
    // Index 7 lies past the highest one, 2, and leaves the list as it is.
    delprevcon(7);
    EXPECT_EQ(hprevcon, 2);
}

// The first character alone decides, which is why "2host" counts as needing no lookup although it
// is no numeric address.
TEST_F(Prevcons, ALetterFirstAddressIsLookedUpADigitFirstOneIsNot)
{
    const struct {
        const char *typed;
        int lookup;
    } cases[] = {{"localhost", 1}, {"example.org", 1}, {"127.0.0.1", 0}, {"10.1.2.3", 0}, {"2host", 0}};
    for (const auto &k : cases) EXPECT_EQ(needslookup(k.typed), k.lookup) << k.typed;
    char num[256];
    ASSERT_EQ(resolveaddress("localhost", num, sizeof num), 1);
    EXPECT_STREQ(num, "127.0.0.1");
    ASSERT_EQ(resolveaddress("10.1.2.3", num, sizeof num), 1);
    EXPECT_STREQ(num, "10.1.2.3");
    // The top-level name "invalid" is reserved and never resolves, so this failure does not hang
    // on the network's names.
    EXPECT_EQ(resolveaddress("no-such-host.invalid", num, sizeof num), 0);
}

TEST_F(Prevcons, TheRememberedAddressAndPortPresetThePrompts)
{
    char buf[100];
    lastaddress(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(lastport(), 0);
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // read back.
    std::ofstream(dir + "/ipadr.old") << "example.org";
    std::ofstream(dir + "/portnbr.old") << "2000";
    lastaddress(buf, sizeof buf);
    EXPECT_STREQ(buf, "example.org");
    EXPECT_EQ(lastport(), 2000);
    // A stored 80 is answered as 0, the same as no remembered port, while 1024 in the next test is
    // accepted.
    std::ofstream(dir + "/portnbr.old") << "80";
    EXPECT_EQ(lastport(), 0);
}

TEST_F(Prevcons, APortGivenOnTheCommandLineSkipsThePromptAndIsRemembered)
{
    const progsettings keep = settings;
    settings.textonly = 1;
    mystrcpy(settings.ipadr, "127.0.0.1", sizeof settings.ipadr);
    settings.port = 1024;
    clientreset();
    // Emptied first, so that the address checked below must come from clientaddress.
    cl().numaddr[0] = 0;
    EXPECT_EQ(clientaddress(), 1);
    EXPECT_STREQ(cl().numaddr, "127.0.0.1");
    EXPECT_EQ(cl().port, 1024);
    EXPECT_EQ(lastport(), 1024);
    char buf[100];
    lastaddress(buf, sizeof buf);
    EXPECT_STREQ(buf, "127.0.0.1");
    // The client state and the settings outlive the test, so both are put back for those that
    // follow.
    cl().numaddr[0] = 0;
    cl().typedaddr[0] = 0;
    cl().port = 0;
    settings = keep;
}

}  // namespace
