// The new-game settings file: what the Game Settings screen saves comes back
// whole, older versions leave their missing fields alone, and a damaged or
// hand-made file changes nothing or only within the screen's ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "newgame/create/gameinfo.h"
#include "newgame/create/gamesettings.h"
#include "runtime/folders.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

// A settings file built byte by byte, little-endian.
struct filebytes {
    // The bytes in file order. The writers append here and return the object, so a file is spelled
    // as one chain of calls.
    std::vector<uint8_t> b;
    // Keeps the low eight bits, so -1 goes in as 255; the wider writers rely on this cut.
    filebytes &i8(int v)
    {
        b.push_back(uint8_t(v));
        return *this;
    }
    // Low byte first: 999 is 0x3e7 and becomes e7 03.
    filebytes &i16(int v) { return i8(v).i8(v >> 8); }
    // The upper half is shifted as unsigned, so a flag word with its top bit set splits without
    // sign bits coming in. 0x10000 becomes 00 00 01 00.
    filebytes &i32(int32_t v) { return i16(v & 0xffff).i16(int32_t(uint32_t(v) >> 16)); }
};

// Every field of a version 3 file, in the file's order.
struct fields {
    // The thrones are 32 bits wide here because the file stores them so, although the game record
    // keeps a byte for each. The defaults of this struct mostly differ from fillcurrent, so a
    // loaded value can be told from one that was already there.
    int32_t thrones[3] = {4, 2, 1};
    int indepstr = 7, sitefreq = 35, eventfreq = 2, research = 3, startprov = 4;
    int globslots = 11, hofsize = 15, humanai = 5;
    int victory = 6, victoryval = 9, cataclysm = 120;
    int money = 150, resources = 80, supplies = 200;
    int32_t gameflags = gf_disciples | gf_clustered | gf_renaming;
    int recruitment = 175, mercslots = 8;
};

// Builds the expected file independently of savegamesettings. Header 4 bytes, thrones 12, eight
// single bytes, six 16-bit values 12 and flags 4 make 40; version 2 adds 2 for recruitment,
// version 3 one more for mercenaries, and the end mark takes 2. That gives 42, 44 and 45 bytes for
// versions 1 to 3. Any higher version gets the layout of 3, and 0 or less that of 1.
filebytes settingsbytes(const fields &v, int version, int magic = GAMESETTINGSMAGIC, int end = GAMESETTINGSEND)
{
    filebytes f;
    f.i16(magic).i16(version);
    for (int32_t t : v.thrones) f.i32(t);
    f.i8(v.indepstr).i8(v.sitefreq).i8(v.eventfreq).i8(v.research).i8(v.startprov);
    f.i8(v.globslots).i8(v.hofsize).i8(v.humanai);
    f.i16(v.victory).i16(v.victoryval).i16(v.cataclysm);
    f.i16(v.money).i16(v.resources).i16(v.supplies);
    f.i32(v.gameflags);
    if (version > 1) f.i16(v.recruitment);
    if (version > 2) f.i8(v.mercslots);
    f.i16(end);
    return f;
}

// Points the global confpath at a fresh temporary folder, where the save and load functions then
// look for their file. Tests either write raw bytes with writefile and load them, or fill gameinfo
// with putfields and save, and check the outcome with expectfields or by comparing snapshots.
class GameSettingsFile : public ::testing::Test {
protected:
    char saved[folderlen];
    std::string dir;

    void SetUp() override
    {
        std::memcpy(saved, confpath, sizeof saved);
        // Must be a writable array, since mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/vrn_gsfile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::snprintf(confpath, sizeof confpath, "%s", tmpl);
        clearworld(1);
        fillcurrent();
    }
    void TearDown() override
    {
        // The file has to go first because rmdir removes only an empty folder. Tests that never
        // wrote one lose nothing, as the failed remove is ignored.
        std::remove(path().c_str());
        rmdir(dir.c_str());
        std::memcpy(confpath, saved, sizeof saved);
    }
    // Built from dir and not from confpath, so it stays right while a test points confpath
    // elsewhere.
    std::string path() const { return dir + "/newgamesettings"; }
    void writefile(const filebytes &f) const
    {
        FILE *fp = std::fopen(path().c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        std::fwrite(f.b.data(), 1, f.b.size(), fp);
        std::fclose(fp);
    }
    // A file that can't be opened gives an empty vector. The character is held in an int so that a
    // byte of 255 is not mistaken for EOF.
    std::vector<uint8_t> readfile() const
    {
        std::vector<uint8_t> r;
        FILE *fp = std::fopen(path().c_str(), "rb");
        if (!fp) return r;
        for (int c; (c = std::fgetc(fp)) != EOF;) r.push_back(uint8_t(c));
        std::fclose(fp);
        return r;
    }
    // The game info of a game being set up, unlike any file of the tests.
    static void fillcurrent()
    {
        gameinforec &g = gameinfo;
        // Era, autohost and yearning are not stored in the file; the round trip checks that a load
        // leaves these three values standing.
        g.era = 2;
        g.autohost = 1;
        g.yearning = 45;
        g.thrones[0] = 3;
        g.indepstr = 4;
        g.sitefreq = 55;
        g.eventfreq = 1;
        g.research = 2;
        g.startprov = 1;
        g.globslots = 5;
        g.hofsize = 10;
        g.humanai = 2;
        g.victory = 6;
        g.victoryval = 3;
        g.cataclysm = 0;
        g.resmult[0] = g.resmult[1] = g.resmult[2] = 100;
        g.gameflags = gf_randres | gf_artrest;
        g.resmult4 = 100;
        g.mercslots = 5;
    }
    // Copies the raw bytes of the whole record, so a comparison also notices changes in fields
    // that expectfields does not look at.
    static std::vector<uint8_t> snapshot()
    {
        const auto *p = reinterpret_cast<const uint8_t *>(&gameinfo);
        return std::vector<uint8_t>(p, p + sizeof gameinfo);
    }
};

// Also shows where the file's names land in the record: money, resources and supplies are
// resmult[0] to [2], and recruitment is resmult4.
void expectfields(const fields &v)
{
    const gameinforec &g = gameinfo;
    EXPECT_EQ(g.thrones[0], v.thrones[0]);
    EXPECT_EQ(g.thrones[1], v.thrones[1]);
    EXPECT_EQ(g.thrones[2], v.thrones[2]);
    EXPECT_EQ(g.indepstr, v.indepstr);
    EXPECT_EQ(g.sitefreq, v.sitefreq);
    EXPECT_EQ(g.eventfreq, v.eventfreq);
    EXPECT_EQ(g.research, v.research);
    EXPECT_EQ(g.startprov, v.startprov);
    EXPECT_EQ(g.globslots, v.globslots);
    EXPECT_EQ(g.hofsize, v.hofsize);
    EXPECT_EQ(g.humanai, v.humanai);
    EXPECT_EQ(g.victory, v.victory);
    EXPECT_EQ(g.victoryval, v.victoryval);
    EXPECT_EQ(g.cataclysm, v.cataclysm);
    EXPECT_EQ(g.resmult[0], v.money);
    EXPECT_EQ(g.resmult[1], v.resources);
    EXPECT_EQ(g.resmult[2], v.supplies);
    EXPECT_EQ(g.gameflags, v.gameflags);
    EXPECT_EQ(g.resmult4, v.recruitment);
    EXPECT_EQ(g.mercslots, v.mercslots);
}

// The record's fields are narrower than these ints, so callers must pass values that fit. A throne
// count of 261 would be cut to 5 here, which is why out-of-range values are tested through raw
// bytes instead.
void putfields(const fields &v)
{
    gameinforec &g = gameinfo;
    for (int k = 0; k < 3; k++) g.thrones[k] = uint8_t(v.thrones[k]);
    g.indepstr = uint8_t(v.indepstr);
    g.sitefreq = uint8_t(v.sitefreq);
    g.eventfreq = uint8_t(v.eventfreq);
    g.research = uint8_t(v.research);
    g.startprov = uint8_t(v.startprov);
    g.globslots = uint8_t(v.globslots);
    g.hofsize = uint8_t(v.hofsize);
    g.humanai = uint8_t(v.humanai);
    g.victory = int16_t(v.victory);
    g.victoryval = int16_t(v.victoryval);
    g.cataclysm = int16_t(v.cataclysm);
    g.resmult[0] = int16_t(v.money);
    g.resmult[1] = int16_t(v.resources);
    g.resmult[2] = int16_t(v.supplies);
    g.gameflags = v.gameflags;
    g.resmult4 = int16_t(v.recruitment);
    g.mercslots = uint8_t(v.mercslots);
}

}  // namespace

TEST_F(GameSettingsFile, SaveWritesTheFormat)
{
    fields v;
    putfields(v);
    ASSERT_EQ(savegamesettings(), 1);
    EXPECT_EQ(readfile(), settingsbytes(v, 3).b);
    EXPECT_EQ(readfile().size(), 45u);
}

TEST_F(GameSettingsFile, RoundTripsEveryField)
{
    // Screen values at both ends of their ranges, and flag words that bring
    // back a disciple game with clustered or edge starts.
    fields low;
    low.thrones[0] = 0, low.thrones[1] = 0, low.thrones[2] = 0;
    low.indepstr = 0, low.sitefreq = 0, low.eventfreq = 1, low.research = 0, low.startprov = 1;
    low.globslots = 3, low.hofsize = 5, low.humanai = 255, low.victory = 0, low.victoryval = 0;
    low.cataclysm = 0, low.money = 50, low.resources = 50, low.supplies = 50, low.recruitment = 50;
    low.mercslots = 0, low.gameflags = 0;
    fields high;
    // Twenty, fifteen and ten thrones are worth 20 + 30 + 30 = 80 points, so 80 is the highest
    // victory value that loading lets through for them.
    high.thrones[0] = 20, high.thrones[1] = 15, high.thrones[2] = 10;
    high.indepstr = 9, high.sitefreq = 75, high.eventfreq = 2, high.research = 4, high.startprov = 9;
    high.globslots = 15, high.hofsize = 20, high.humanai = 6, high.victory = 6, high.victoryval = 80;
    high.cataclysm = 999, high.money = 250, high.resources = 250, high.supplies = 250;
    high.recruitment = 250, high.mercslots = 10;
    high.gameflags = gf_nonationinfo | gf_renaming | gf_nocheatdet | gf_artrest | gf_disciples | gf_storyall |
                     gf_randres | gf_lvl9rest | gf_edgestart | gf_randwrapew | gf_randwrapns | gf_nodiplo |
                     gf_anyonestarts;
    const fields cases[] = {fields{}, low, high};
    for (const fields &v : cases) {
        putfields(v);
        ASSERT_EQ(savegamesettings(), 1);
        // Overwrites what was just saved, so that the values checked below have to come out of the
        // file.
        fillcurrent();
        gameinfo.humanai = 3;
        ASSERT_EQ(loadgamesettings(), 1);
        expectfields(v);
        // Not part of the file.
        EXPECT_EQ(gameinfo.era, 2);
        EXPECT_EQ(gameinfo.autohost, 1);
        EXPECT_EQ(gameinfo.yearning, 45);
    }
}

TEST_F(GameSettingsFile, OlderVersionsLeaveTheirMissingFields)
{
    fields v;
    writefile(settingsbytes(v, 1));
    ASSERT_EQ(loadgamesettings(), 1);
    // A version 1 file ends its data at the flags, so recruitment stays 100 and mercenaries 5
    // instead of the 175 and 8 held in v.
    fields expect = v;
    expect.recruitment = 100;  // as the game info had them
    expect.mercslots = 5;
    expectfields(expect);

    // The first load replaced the current values, so they are put back. Version 2 then brings
    // recruitment 175, while mercenaries stay at 5.
    fillcurrent();
    writefile(settingsbytes(v, 2));
    ASSERT_EQ(loadgamesettings(), 1);
    expect.recruitment = v.recruitment;
    expectfields(expect);
}

TEST_F(GameSettingsFile, UnknownFilesChangeNothing)
{
    struct refusal {
        const char *what;
        filebytes bytes;
        // A file that is there but refused still answers 1; 0 is kept for one that is missing. The
        // caller can't tell a refusal from a load by the answer alone.
        int answer;
    };
    fields v;
    filebytes wrongend = settingsbytes(v, 3);
    // The end mark fills bytes 43 and 44 of the 45, so this flips one bit of its first byte and
    // leaves the data before it intact.
    wrongend.b[43] ^= 1;
    filebytes trailing = settingsbytes(v, 3, GAMESETTINGSMAGIC, 0);
    const refusal cases[] = {
        {"version 4", settingsbytes(v, 4), 1},
        {"version 0", settingsbytes(v, 0), 1},
        {"version -1", settingsbytes(v, -1), 1},
        {"bad magic", settingsbytes(v, 3, 1419), 1},
        {"wrong end mark", wrongend, 1},
        {"no end mark", trailing, 1},
        {"empty file", filebytes{}, 1},
    };
    for (const refusal &c : cases) {
        fillcurrent();
        writefile(c.bytes);
        const std::vector<uint8_t> before = snapshot();
        EXPECT_EQ(loadgamesettings(), c.answer) << c.what;
        EXPECT_TRUE(snapshot() == before) << c.what << " changed the game info";
    }
}

TEST_F(GameSettingsFile, CutFilesAreNeverTakenHalfRead)
{
    fields v;
    const filebytes whole = settingsbytes(v, 3);
    // Tries every length from 0 to 44. With 8 bytes the first throne count, 4, is already complete
    // while the record holds 3, so a loader that stored fields as it read them would be caught.
    // The last cut lacks only the second byte of the end mark.
    for (size_t n = 0; n < whole.b.size(); n++) {
        filebytes cut;
        cut.b.assign(whole.b.begin(), whole.b.begin() + long(n));
        fillcurrent();
        writefile(cut);
        const std::vector<uint8_t> before = snapshot();
        EXPECT_EQ(loadgamesettings(), 1) << n << " bytes";
        EXPECT_TRUE(snapshot() == before) << n << " bytes changed the game info";
    }
}

TEST_F(GameSettingsFile, MissingFileAnswersZero)
{
    const std::vector<uint8_t> before = snapshot();
    EXPECT_EQ(loadgamesettings(), 0);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(GameSettingsFile, SaveIntoMissingFolderFails)
{
    // Opening a file for writing does not create the folders above it, so the save has to report
    // 0.
    std::snprintf(confpath, sizeof confpath, "%s/no/such/folder", dir.c_str());
    EXPECT_EQ(savegamesettings(), 0);
    std::snprintf(confpath, sizeof confpath, "%s", dir.c_str());
}

TEST_F(GameSettingsFile, ValuesAreHeldToTheScreensRanges)
{
    fields wild;
    // The limits must be applied before the value is narrowed to a byte: 261 would otherwise turn
    // into 5 and 0x10000 into 0, where 20 and 10 are expected.
    wild.thrones[0] = 261, wild.thrones[1] = -1, wild.thrones[2] = 0x10000;
    wild.indepstr = 20, wild.sitefreq = 200, wild.eventfreq = 0, wild.research = 9, wild.startprov = 0;
    wild.globslots = 1, wild.hofsize = 255, wild.humanai = 7, wild.victory = 6, wild.victoryval = 500;
    wild.cataclysm = 3, wild.money = 10, wild.resources = 9000, wild.supplies = -4;
    // Sets bit 3 and bits 19 to 31 beside the disciple flag; just the disciple flag may survive
    // the load.
    wild.gameflags = int32_t(0xfff80008u) | gf_disciples;
    wild.recruitment = 32767, wild.mercslots = 200;
    writefile(settingsbytes(wild, 3));
    ASSERT_EQ(loadgamesettings(), 1);

    fields held;
    held.thrones[0] = 20, held.thrones[1] = 0, held.thrones[2] = 10;
    held.indepstr = 9, held.sitefreq = 75, held.eventfreq = 1, held.research = 4, held.startprov = 1;
    held.globslots = 3, held.hofsize = 20, held.humanai = 6, held.victory = 6;
    held.victoryval = 50;  // at most the thrones' points (20 + 0 + 30), never below 50
    // A cataclysm of 3 is raised to 5, though 0 stays 0 in the round trip, since it means none.
    // Supplies of -4 end at the lower limit 50, so the field is read as signed.
    held.cataclysm = 5, held.money = 50, held.resources = 250, held.supplies = 50;
    held.gameflags = gf_disciples;
    held.recruitment = 250, held.mercslots = 10;
    expectfields(held);
}

TEST_F(GameSettingsFile, ThronesTravelAsThirtyTwoBits)
{
    fields v;
    v.thrones[0] = 20, v.thrones[1] = 15, v.thrones[2] = 10;
    putfields(v);
    ASSERT_EQ(savegamesettings(), 1);
    const std::vector<uint8_t> b = readfile();
    ASSERT_EQ(b.size(), 45u);
    const uint8_t expect[12] = {20, 0, 0, 0, 15, 0, 0, 0, 10, 0, 0, 0};
    // The thrones start at offset 4, after the 16-bit magic and version.
    EXPECT_EQ(0, std::memcmp(b.data() + 4, expect, sizeof expect));

    // Read back into the record's bytes.
    fillcurrent();
    ASSERT_EQ(loadgamesettings(), 1);
    EXPECT_EQ(gameinfo.thrones[0], 20);
    EXPECT_EQ(gameinfo.thrones[1], 15);
    EXPECT_EQ(gameinfo.thrones[2], 10);
}

TEST_F(GameSettingsFile, UnknownVictoryKeepsTheCurrentOne)
{
    fields v;
    v.victory = 5;
    writefile(settingsbytes(v, 3));
    // Differs from the 6 of fillcurrent, so the check shows that the current value is kept and not
    // replaced by a fixed default. The rest of the file is still taken, as indepstr shows.
    gameinfo.victory = 0;
    ASSERT_EQ(loadgamesettings(), 1);
    EXPECT_EQ(gameinfo.victory, 0);
    EXPECT_EQ(gameinfo.indepstr, v.indepstr);
}

TEST_F(GameSettingsFile, WhatSetGameInfoMakesRoundTrips)
{
    // A game set up from the command line, stored and loaded into a fresh
    // set-up: the stored part comes back as it was.
    gameinfo.era = 1;
    setgameinfo(GI_ONEHUMAN, 8);
    gameinfo.gameflags |= gf_disciples | gf_clustered;
    static gameinforec made;
    made = gameinfo;
    ASSERT_EQ(savegamesettings(), 1);
    // Wipes the record, so everything compared below must come from the file. The era is not in it
    // and is set again by hand.
    clearworld(1);
    gameinfo.era = 1;
    ASSERT_EQ(loadgamesettings(), 1);
    EXPECT_EQ(0, std::memcmp(gameinfo.thrones, made.thrones, 3));
    EXPECT_EQ(gameinfo.sitefreq, made.sitefreq);
    EXPECT_EQ(gameinfo.eventfreq, made.eventfreq);
    EXPECT_EQ(gameinfo.victoryval, made.victoryval);
    EXPECT_EQ(gameinfo.gameflags, made.gameflags);
    EXPECT_EQ(gameinfo.humanai, made.humanai);
    EXPECT_EQ(gameinfo.mercslots, made.mercslots);
}
