// The lobby server's game store against a save folder of its own.
#include "net/lobbyserver/store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "net/lobby/lobbycfg.h"
#include "net/lobby/lobbygame.h"
#include "runtime/binio.h"

namespace fs = std::filesystem;

namespace {

// Checks how lobby games are created, refused, saved, reloaded, aged and deleted, by looking at
// return codes, game records, the files on disk and the text of lobbylog.txt. The game table and
// the save folder setting belong to the whole process, so each test points the setting at a fresh
// temporary folder and empties the table afterwards. A restart is played by calling forget() and
// then loadlobbygames(): the records go, the files stay, and what comes back can only have come
// from disk.
constexpr int64_t ALICE = 0x0123456789LL, BOB = 4242;

class LobbyStore : public testing::Test {
public:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vrnlobbyXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Read before the setter replaces it; TearDown puts this value back.
        olddir = lobbysavedir();
        setlobbysavedir(dir.c_str());
    }
    void TearDown() override
    {
        // The table is emptied while the save folder is still the temporary one, so the calls made
        // on the way never work against the restored folder.
        forget();
        setlobbysavedir(olddir.c_str());
        setlobbydeletehook(nullptr);
        fs::remove_all(dir);
    }
    // Empties the table without touching the files, as a new start would.
    void forget()
    {
        setlobbydeletehook(nullptr);
        for (int i = lastlobbygame(); i >= 0; i--) {
            // A record marked empty loses its place in the table but keeps its files, which is
            // what lets loadlobbygames() find them again. Without this line deletelobbygame would
            // remove the configuration and the folder, as DeletingRemovesTheGamesFilesOnly shows.
            lobbyrec(i).status = LGST_EMPTY;
            deletelobbygame(i);
        }
        setlobbydeletehook(nullptr);
    }
    // A file that can't be opened reads as an empty string. A check that some text is present then
    // fails as it should, but a check that text is absent passes, so pair the latter with one that
    // proves the log was written.
    std::string text(const std::string &name)
    {
        std::ifstream in(dir + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writefile(const std::string &name, void (*write)(FILE *))
    {
        FILE *f = std::fopen((dir + "/" + name).c_str(), "wb");
        // ASSERT_NE leaves only this helper when it fails; the calling test runs on with a
        // recorded failure.
        ASSERT_NE(f, nullptr);
        write(f);
        std::fclose(f);
    }
    std::string dir, olddir;
};

TEST_F(LobbyStore, CreatedGamesAreSavedAndLoadedAtTheNextStart)
{
    // The password is given in mixed case and checked below as "tern", so letter case must not
    // matter.
    const int lg = createlobbygame("north_sea", "TeRn", 2, ALICE);
    ASSERT_GE(lg, 0);
    // A copy and not a reference: forget() clears the table record, and the values are still
    // needed to compare with the reloaded game.
    const lobbygame made = lobbyrec(lg);
    EXPECT_EQ(made.status, LGST_SETUP);
    EXPECT_NE(made.gameid, 0);
    EXPECT_EQ(made.creator, ALICE);
    EXPECT_EQ(made.quickhost, 1);
    EXPECT_EQ(made.timeleft, -1);
    // lastslot is an index, so 3 means four slots: 0 and 1 with control 0, then 2 and 3 with
    // control 12.
    EXPECT_EQ(made.lastslot, 3);
    const int ctrl[] = {0, 0, 12, 12};
    for (int s = 0; s < 4; s++) EXPECT_EQ(made.sctrl[s], ctrl[s]) << s;
    EXPECT_EQ(made.flags & LGF_PASSWORD, LGF_PASSWORD);
    EXPECT_EQ(checkpassword(made.joinpass, "tern"), 1);
    EXPECT_TRUE(fs::is_regular_file(dir + "/srvgame_north_sea.cfg"));
    EXPECT_TRUE(fs::is_directory(dir + "/srvgame_north_sea"));
    EXPECT_EQ(text("lobbylog.txt").find("creating lobbygame 'north_sea', era 2\n") != std::string::npos, true);

    forget();
    EXPECT_EQ(loadlobbygames(), 1);
    ASSERT_EQ(lastlobbygame(), 0);
    const lobbygame &back = lobbyrec(0);
    EXPECT_STREQ(back.name, "north_sea");
    EXPECT_EQ(back.gameid, made.gameid);
    EXPECT_EQ(back.creator, ALICE);
    // Compares the stored form of the password, which has to survive saving and loading unchanged.
    EXPECT_STREQ(back.joinpass, made.joinpass);
    EXPECT_EQ(back.lastslot, 3);
    const std::string log = text("lobbylog.txt");
    EXPECT_NE(log.find("loadlgconf 0 'north_sea' ver 9\n"), std::string::npos) << log;
    EXPECT_NE(log.find("loaded 1 lobbygames\n"), std::string::npos);
}

// BOB owns no game while the table of names runs, so those refusals come from the name and not
// from the limit on games per player. A name already in use gives -4, an unacceptable one -1, and
// the last of these is 40 characters long.
TEST_F(LobbyStore, CreationRefusals)
{
    ASSERT_GE(createlobbygame("taken", "", 1, ALICE), 0);
    struct row { const char *name; int64_t who; int want; };
    const row rows[] = {
        {"taken", BOB, -4},
        {"srvgame_x", BOB, -1},
        {"../x", BOB, -1},
        {"newlords", BOB, -1},
        {"", BOB, -1},
        {"a123456789012345678901234567890123456789", BOB, -1},
    };
    for (const row &r : rows) EXPECT_EQ(createlobbygame(r.name, "", 1, r.who), r.want) << r.name;
    // Starts at 1 because "taken" already counts for ALICE; after the loop she holds exactly
    // MAXGAMESPERPLAYER games.
    for (int i = 1; i < MAXGAMESPERPLAYER; i++) {
        const std::string name = "more" + std::to_string(i);
        EXPECT_GE(createlobbygame(name.c_str(), "", 1, ALICE), 0) << i;
    }
    EXPECT_EQ(createlobbygame("sixth", "", 1, ALICE), -6) << "a sixth active game of one player";
    // The same name works for BOB, so the refusal above was about the owner and didn't reserve the
    // name.
    EXPECT_GE(createlobbygame("sixth", "", 1, BOB), 0) << "another player still may";
    int cfgs = 0;
    // The comparison adds 1 for each .cfg file. The game folders have no extension and add 0.
    for (const auto &e : fs::directory_iterator(dir)) cfgs += e.path().extension() == ".cfg";
    EXPECT_EQ(cfgs, MAXGAMESPERPLAYER + 1) << "the refused names made no file";
}

TEST_F(LobbyStore, DeletingRemovesTheGamesFilesOnly)
{
    const int a = createlobbygame("keepme", "", 1, ALICE);
    const int b = createlobbygame("dropme", "", 1, ALICE);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::ofstream(dir + "/srvgame_dropme/ftherlnd") << "world";
    fs::create_directories(dir + "/www");
    std::ofstream(dir + "/www/dropme.html") << "page";
    deletelobbygame(b);
    EXPECT_FALSE(fs::exists(dir + "/srvgame_dropme"));
    EXPECT_FALSE(fs::exists(dir + "/srvgame_dropme.cfg"));
    EXPECT_FALSE(fs::exists(dir + "/www/dropme.html"));
    EXPECT_TRUE(fs::exists(dir + "/srvgame_keepme.cfg"));
    EXPECT_NE(text("lobbylog.txt").find("Deleting game 1 'dropme'\n"), std::string::npos);
    // With index 1 gone the last used index falls back to the remaining game.
    EXPECT_EQ(lastlobbygame(), a);
}

// lobbycleanup() returns the index of the game it removed, or -1 when none was due. Creation is
// asserted to give 0, 1 and 2 because the steps below use those indexes directly.
TEST_F(LobbyStore, IdleGamesGoAfter22DaysOnePerPass)
{
    ASSERT_EQ(createlobbygame("quiet", "", 1, ALICE), 0);
    ASSERT_EQ(createlobbygame("busy", "", 1, BOB), 1);
    ASSERT_EQ(createlobbygame("quiet2", "", 1, BOB), 2);
    lobbytick(LOBBYIDLELIMIT);
    EXPECT_EQ(lobbycleanup(), -1) << "exactly 22 days is not yet too long";
    lobbyrec(1).idle = 0;  // a player acted
    // One more step takes games 0 and 2 to LOBBYIDLELIMIT + 1, just over the limit, while game 1
    // restarts from 0 and stands at 1.
    lobbytick(1);
    EXPECT_EQ(lobbyrec(0).age, LOBBYIDLELIMIT + 1);
    EXPECT_EQ(lobbycleanup(), 0);
    EXPECT_EQ(lobbyrec(2).status, LGST_SETUP) << "one game a pass";
    EXPECT_EQ(lobbycleanup(), 2);
    EXPECT_EQ(lobbycleanup(), -1);
    EXPECT_FALSE(fs::exists(dir + "/srvgame_quiet.cfg"));
    EXPECT_TRUE(fs::exists(dir + "/srvgame_busy.cfg"));
    EXPECT_NE(text("lobbylog.txt").find("cleanup: removing game 0 'quiet' due to idle (status 1)\n"),
              std::string::npos);
}

// These three write a file that is nothing but a version number. 0 and 101 are refused as
// versions; 8 is one the loader accepts, so there it's the missing rest that makes the file
// corrupt.
void version0(FILE *f) { wrshort(0, f); }
void version101(FILE *f) { wrshort(101, f); }
void cut(FILE *f) { wrshort(8, f); }

TEST_F(LobbyStore, HostileConfigurationFilesAtStart)
{
    ASSERT_GE(createlobbygame("sound", "", 1, ALICE), 0);
    writefile("srvgame_bad0.cfg", version0);
    writefile("srvgame_bad101.cfg", version101);
    writefile("srvgame_cut.cfg", cut);
    // A broken file of a game that has a world keeps the game's files.
    writefile("srvgame_hasworld.cfg", cut);
    fs::create_directories(dir + "/srvgame_hasworld");
    // The world file makes the difference between "cut", whose files are deleted, and "hasworld",
    // whose identical configuration is kept.
    std::ofstream(dir + "/srvgame_hasworld/ftherlnd") << "world";
    // Names that are no game's are not read.
    writefile("srvgame_newlords.cfg", cut);
    forget();
    // Only "sound" counts as loaded; the broken files take no place in the table, so it gets index
    // 0.
    EXPECT_EQ(loadlobbygames(), 1);
    EXPECT_STREQ(lobbyrec(0).name, "sound");
    EXPECT_EQ(lastlobbygame(), 0);
    const std::string log = text("lobbylog.txt");
    EXPECT_NE(log.find("*** cfg-file has bad ver '" + dir + "/srvgame_bad0.cfg'\n"), std::string::npos) << log;
    EXPECT_NE(log.find("*** cfg-file has bad ver '" + dir + "/srvgame_bad101.cfg'\n"), std::string::npos);
    EXPECT_NE(log.find("Deleting corrupted game 'cut'\n"), std::string::npos);
    EXPECT_EQ(log.find("Deleting corrupted game 'hasworld'\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/srvgame_cut.cfg"));
    EXPECT_FALSE(fs::exists(dir + "/srvgame_bad0.cfg"));
    EXPECT_TRUE(fs::exists(dir + "/srvgame_hasworld/ftherlnd"));
    EXPECT_TRUE(fs::exists(dir + "/srvgame_hasworld.cfg"));
    // This file is as broken as "cut" but survives, because its name is rejected before its
    // content matters. Creation refuses the same name.
    EXPECT_TRUE(fs::exists(dir + "/srvgame_newlords.cfg"));
}

TEST_F(LobbyStore, AnOlderFileIsWrittenBackAsVersion9)
{
    const int lg = createlobbygame("oldone", "", 1, ALICE);
    ASSERT_GE(lg, 0);
    // Rewrite as version 8 with a password in clear.
    FILE *f = std::fopen((dir + "/srvgame_oldone.cfg").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // The "r+b" mode overwrites the leading version and leaves the rest of the file in place,
    // where "wb" would have emptied it.
    wrshort(8, f);
    std::fclose(f);
    forget();
    ASSERT_EQ(loadlobbygames(), 1);
    FILE *r = std::fopen((dir + "/srvgame_oldone.cfg").c_str(), "rb");
    ASSERT_NE(r, nullptr);
    // Read straight from the file, so this proves that loading wrote it back and didn't just
    // convert the record in memory.
    EXPECT_EQ(rdshort(r), LGCFGVERSION);
    std::fclose(r);
}

TEST_F(LobbyStore, AliasesAndAdministrators)
{
    // Includes both ends of the 64-bit range and a negative id, where arithmetic on the id could
    // overflow or lose the sign.
    const int64_t ids[] = {1, -1, ALICE, BOB, INT64_MAX, INT64_MIN};
    for (int64_t id : ids) {
        EXPECT_NE(lobbyalias(id), 0) << id;
        EXPECT_NE(lobbyalias(id), id) << id;
        EXPECT_EQ(lobbyalias(id), lobbyalias(id)) << "stable for a run";
    }
    EXPECT_NE(lobbyalias(ALICE), lobbyalias(BOB));
    EXPECT_EQ(islobbyadmin(ALICE), 0);
    // One entry is decimal and one hexadecimal: 0x1092 is 4096 + 9 * 16 + 2 = 4242, BOB's id. The
    // temporary stream closes at the end of the statement, so the text is on disk before the next
    // check.
    std::ofstream(dir + "/lobbyadmins") << "# the lobby's keepers\n" << ALICE << "\n0x1092\n";
    EXPECT_EQ(islobbyadmin(ALICE), 1);
    EXPECT_EQ(islobbyadmin(BOB), 1) << "4242 written in hexadecimal";
    EXPECT_EQ(islobbyadmin(7), 0);
    EXPECT_EQ(islobbyadmin(0), 0);
    char msg[64];
    // The message file's presence alone switches maintenance on: 0 without it, 1 with its text
    // copied once it exists.
    EXPECT_EQ(lobbymaintenance(msg, sizeof msg), 0);
    std::ofstream(dir + "/maintmsg.txt") << "Back at noon";
    EXPECT_EQ(lobbymaintenance(msg, sizeof msg), 1);
    EXPECT_STREQ(msg, "Back at noon");
}

}  // namespace
