// Battle replays: written before a battle, closed with the checksum table,
// read back into a cleared world, and found one by one inside a turn file.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "world/battle/battlefield.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "recfix.h"
#include "richworld.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/provinces/scales.h"
#include "../runtime/scratchdir.h"

namespace {

// The replay reader brings back this province together with the two capitals, provinces 1 and 3.
// Province 4 is therefore the nearest one that must stay empty after a read.
constexpr int BATTLELAND = 2;

// Every test starts from the same globals: a scratch folder as the temp path, the rich world on
// turn 7, known replay settings and an empty checksum table. The writers and readers work on those
// globals, so a test has to overwrite or clear them between writing and reading, or its checks
// would pass on leftovers.
struct vcrfix : testing::Test {
    scratchdir tmp;
    void SetUp() override
    {
        nocrashbox = 1;
        snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
        rich::build();
        turn = 7;
        vcrsetup = {};
        vcrsetup.setting = 21;
        vcrsetup.mode = 2;
        vcrsetup.extra = 5;
        snprintf(vcrsetup.mapname, sizeof vcrsetup.mapname, "%s", "ruins.zemp");
        std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
        // With -1 a walk can start on replays placed at the first byte of the stream, as
        // ArrayLongerThanItsTableIsRefused does. Tests that put a body in front of the replays set
        // the offset themselves.
        trnvcrstart = -1;
    }
    // Writes a whole replay of the nation as the host step does: the battle's
    // start, the checksum table and, when asked, the battle counts. Answers
    // the file's bytes.
    std::string write(int nat, int seed, bool counts = true, int32_t sum2 = 0)
    {
        // The seed stands between the first and the second of the four plain values, so 11 comes
        // back as v1 and 12, 13 and 14 as v2, v3 and v4.
        FILE *f = crvcr(nat, BATTLELAND, rich::HUMAN, rich::RIVAL, 11, seed, 12, 13, 14);
        EXPECT_NE(f, nullptr);
        if (!f)
            return "";
        // Slot 0 repeats the seed, and slot 1 is negative to show that the sign survives. With
        // sum2 at zero nothing follows them, and readchecksums then answers 2.
        battlefield.crctab[0] = seed;
        battlefield.crctab[1] = (uint32_t)-3;
        battlefield.crctab[2] = sum2;
        battlefield.crctab[3] = sum2 ? 0x5243565f : 0;
        putchecksums(f);
        // The counts are an optional tail. A walk over several replays has to step across both
        // forms, so one replay in FindvcrWalksTheReplaysOfATurnFile is written without them.
        if (counts) {
            const uint8_t mark[6] = {66, 67, 68, 23, 25, 100};
            fwrite(mark, 1, 6, f);
            for (int v : {1, 30, 4, 1, 4, 1, 2, 0})
                wrcompact(v, f);
            wrcompact(-1, f);
            wrint(556, f);
        }
        // The file must be closed before it is read back by name, or bytes still in the stream's
        // buffer would be missing from the answer.
        fclose(f);
        // Clearing the table here means that a checksum seen later can only come from a read.
        std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
        return scratchdir::get(lastvcr(nat));
    }
    // Counts up from 0 and stops at the first file that is missing or empty, so a gap in the
    // numbers hides what lies behind it. With 5_0.vcr and 5_1.vcr present the answer is 5_1.vcr;
    // with none it is an empty string.
    std::string lastvcr(int nat)
    {
        std::string last;
        for (int n = 0; n < MAXVCR; n++) {
            std::string p = tmp / (std::to_string(nat) + "_" + std::to_string(n) + ".vcr");
            if (scratchdir::get(p).empty())
                break;
            last = p;
        }
        return last;
    }
};

// Reads "_vcr" as findvcr leaves the stream, then the rest.
int readafter(FILE *f, int world, int *lnr, int *seed, int *val4)
{
    char m[4];
    // The answer -1 is kept for a missing first mark. It stays apart from readvcr's own 0, which
    // means that the second mark, "_VCR", is wrong.
    if (fread(m, 1, 4, f) != 4 || std::memcmp(m, "_vcr", 4) != 0)
        return -1;
    int d, a, v1, v2, v3;
    return readvcr(lnr, &d, &a, &v1, seed, &v2, &v3, val4, world, f);
}

}  // namespace

TEST_F(vcrfix, ReplayReadsBackTheBattlesWorld)
{
    std::string bytes = write(rich::HUMAN, 4242);
    ASSERT_EQ(bytes.substr(0, 8), "_vcr_VCR");
    clearworld(1);
    // Turn and settings are spoiled on purpose after the write, so the 7, 21, 2, 5 and the map
    // name expected below must come out of the replay.
    turn = 1;
    vcrsetup = {};
    scratchstream s;
    s.setbytes(bytes);

    int lnr = 0, def = 0, att = 0, v1 = 0, seed = 0, v2 = 0, v3 = 0, v4 = 0;
    char m[4];
    ASSERT_EQ(fread(m, 1, 4, s.f), 4u);
    ASSERT_EQ(readvcr(&lnr, &def, &att, &v1, &seed, &v2, &v3, &v4, 1, s.f), 1);
    EXPECT_EQ(lnr, BATTLELAND);
    EXPECT_EQ(def, rich::HUMAN);
    EXPECT_EQ(att, rich::RIVAL);
    EXPECT_EQ(seed, 4242);
    // The weights check four values at once and notice a swap: the right order gives 12344, while
    // exchanging v1 and v2 would give 13244.
    EXPECT_EQ(v1 * 1000 + v2 * 100 + v3 * 10 + v4, 11000 + 1200 + 130 + 14);
    EXPECT_EQ(turn, 7);
    EXPECT_EQ(vcrsetup.setting, 21);
    EXPECT_EQ(vcrsetup.mode, 2);
    EXPECT_EQ(vcrsetup.extra, 5);
    EXPECT_STREQ(vcrsetup.mapname, "ruins.zemp");

    // The battle province and both capitals, nothing else of the map.
    EXPECT_EQ(land[BATTLELAND].owner, rich::HUMAN);
    EXPECT_STREQ(land[1].name, "Vale 1");
    EXPECT_STREQ(land[3].name, "Vale 3");
    EXPECT_EQ(land[4].name[0], 0);

    EXPECT_EQ(kingdom[rich::RIVAL].controller, 2);
    EXPECT_EQ(dominion[rich::ALLY].prison, 1);
    EXPECT_EQ(spellstuff[rich::HUMAN].respoints[1], 50 * rich::HUMAN);
    // Living units only; the dead one is not in the replay.
    EXPECT_EQ(unit[rich::OWNLIVE].mnr, 30);
    EXPECT_EQ(unit[rich::OWNDEAD].mnr, 0);
    EXPECT_EQ(unit[rich::RIVALHIDDEN].mnr, 38);
    EXPECT_EQ(highestunit, rich::RIVALHIDDEN);
    EXPECT_EQ(unit[rich::OWNRIDER].mount[0], rich::OWNMOUNT) << "mount groups are rebuilt";
    EXPECT_STREQ(com[rich::FAMOUSCOM].name, "Cetha the Fallen");
    EXPECT_EQ(highestcom, rich::FAMOUSCOM);
    // Every watcher sees another caster's enchantment known at most once.
    EXPECT_EQ(ench[0].known, 1);
    EXPECT_EQ(ench[2].known, 1);
    // Slot 1 is empty in the rich world, so the highest index is 2 although only slots 0 and 2
    // hold an enchantment.
    EXPECT_EQ(highestench, 2);

    // This read goes on exactly where readvcr stopped. It finds the table only if readvcr used up
    // the whole world part and nothing more.
    EXPECT_EQ(readchecksums(s.f), 2);
    EXPECT_EQ((int32_t)battlefield.crctab[0], 4242);
    EXPECT_EQ((int32_t)battlefield.crctab[1], -3);
    EXPECT_EQ((int32_t)battlefield.crctab[2], 0);
}

TEST_F(vcrfix, WithoutTheWorldFlagOnlyTheBattleProvincesAreRead)
{
    std::string bytes = write(rich::HUMAN, 77);
    clearworld(1);
    // A sentinel set after the clearing: it survives only if the reader leaves the units alone
    // when the world flag is 0.
    unit[0].mnr = 99;
    scratchstream s;
    s.setbytes(bytes);
    int lnr = 0, seed = 0, v4 = 0;
    ASSERT_EQ(readafter(s.f, 0, &lnr, &seed, &v4), 1);
    EXPECT_EQ(seed, 77);
    EXPECT_EQ(land[BATTLELAND].owner, rich::HUMAN);
    EXPECT_EQ(unit[0].mnr, 99);
    EXPECT_EQ(kingdom[rich::HUMAN].controller, 0);
    EXPECT_EQ(highestunit, -1);
}

TEST_F(vcrfix, SummaryReadsTheOpeningPartOnly)
{
    std::string bytes = write(rich::HUMAN, 31);
    scratchstream s;
    // rvcri starts at "_VCR", so the four bytes of "_vcr" are dropped first.
    s.setbytes(bytes.substr(4));
    int lnr = 0, v4 = 0, def = 0, att = 0, seed = 0, mode = 0;
    // Eight bytes hold seven characters and the closing zero, which is why "ruins.zemp" comes back
    // as "ruins.z".
    char map[8];
    ASSERT_EQ(rvcri(&lnr, &v4, &def, &att, &seed, &mode, map, sizeof map, s.f), 1);
    EXPECT_EQ(lnr, BATTLELAND);
    EXPECT_EQ(v4, 14);
    EXPECT_EQ(seed, 31);
    EXPECT_EQ(mode, 2);
    EXPECT_STREQ(map, "ruins.z") << "cut to the caller's buffer";
}

TEST_F(vcrfix, ReplayNumbersRunFromZeroTo998)
{
    write(rich::HUMAN, 1);
    write(rich::HUMAN, 2);
    EXPECT_EQ(lastvcr(rich::HUMAN), tmp / "5_1.vcr");
    // Numbers 0 and 1 are real replays; one-byte placeholders take the rest up to MAXVCR - 1, so
    // that no free number is left for the next crvcr.
    for (int n = 2; n < MAXVCR; n++)
        tmp.put("5_" + std::to_string(n) + ".vcr", "x");
    EXPECT_EQ(crvcr(rich::HUMAN, BATTLELAND, rich::HUMAN, rich::RIVAL, 0, 9, 0, 0, 0), nullptr)
        << "the 999th replay of a turn is not written";
    EXPECT_TRUE(scratchdir::get(tmp / "5_999.vcr").empty());
    // Placeholders and real replays count alike: 2 + (MAXVCR - 2). The refused call has added no
    // file.
    EXPECT_EQ(clearvcrfiles(), MAXVCR);
}

TEST_F(vcrfix, VersionOneReplayHasNoMapNameNorLastValue)
{
    scratchstream s;
    fwrite("_VCR", 1, 4, s.f);
    // Twelve numbers follow the mark, with the version first. The sixth, 99, is read as the seed,
    // the eleventh, 4, as the turn and the twelfth, 1, as the mode.
    for (int v : {1, BATTLELAND, 5, 6, 0, 99, 0, 0, 8, 3, 4, 1})
        wrint(v, s.f);
    wrint(-1, s.f);  // no provinces
    s.rewind();
    // A stale value, like the map name left by SetUp: the reader must reset what a version 1
    // replay does not carry, not leave it standing.
    vcrsetup.extra = 123;
    int lnr = 0, d, a, v1, seed = 0, v2, v3, v4;
    ASSERT_EQ(readvcr(&lnr, &d, &a, &v1, &seed, &v2, &v3, &v4, 0, s.f), 1);
    EXPECT_EQ(seed, 99);
    EXPECT_EQ(turn, 4);
    EXPECT_EQ(vcrsetup.mode, 1);
    EXPECT_STREQ(vcrsetup.mapname, "");
    EXPECT_EQ(vcrsetup.extra, 0);
}

TEST_F(vcrfix, OnlyABareBattleMapNameIsKept)
{
    const struct { const char *name; const char *kept; } rows[] = {
        {"pub.zemp", "pub.zemp"},
        {"../../etc/passwd", ""},
        {"maps/pub.zemp", ""},
        {"pub.txt", ""},
        {"", ""},
    };
    // The name goes out from vcrsetup and comes back into the same field. An empty result for a
    // refused name is therefore a real change and not a leftover.
    for (const auto &r : rows) {
        snprintf(vcrsetup.mapname, sizeof vcrsetup.mapname, "%s", r.name);
        std::string bytes = write(rich::HUMAN, 5);
        scratchstream s;
        s.setbytes(bytes);
        int lnr, seed, v4;
        ASSERT_EQ(readafter(s.f, 0, &lnr, &seed, &v4), 1);
        EXPECT_STREQ(vcrsetup.mapname, r.kept) << r.name;
        clearvcrfiles();
    }
}

TEST_F(vcrfix, ReplayRefusals)
{
    std::string good = write(rich::HUMAN, 3);
    // Where the nations' list begins: after the provinces and the settings.
    long nations = 0;
    {
        scratchstream s;
        s.setbytes(good);
        int lnr, seed, v4;
        ASSERT_EQ(readafter(s.f, 0, &lnr, &seed, &v4), 1);
        scratchstream g;
        put_gameinfo(g.f);
        // A read without the world flag stops after the provinces, in front of the game settings.
        // Writing those settings to a second stream gives their length, and the sum is the offset
        // of the first nation index.
        nations = s.pos() + g.size();
    }
    // Gives a copy of the good replay with one 32-bit number replaced, low byte first. The version
    // is at offset 8, behind the two marks, and the seed five numbers later, at 8 + 4 * 5 = 28.
    auto at = [&](int offset, int32_t v) {
        std::string b = good;
        for (int k = 0; k < 4; k++)
            b[offset + k] = (char)((v >> (8 * k)) & 0xff);
        return b;
    };
    // The seed row runs with the world flag off, so a zero seed is caught in the opening part.
    // MAXNATIONS is the first index past the nation table.
    const struct { std::string bytes; int world; const char *message; } rows[] = {
        {at(8, 4), 1, "bad vcr ver"},
        {at(8, 0), 1, "bad vcr ver"},
        {at(8 + 4 * 5, 0), 0, "rv: 0 seed"},
        {good.substr(0, nations), 1, "readvcr: file is truncated"},
        {at(nations, MAXNATIONS), 1, "readvcr: bad kdm"},
    };
    for (const auto &r : rows) {
        scratchstream s;
        s.setbytes(r.bytes);
        int lnr, seed, v4;
        // The exit happens in a child process, so neither it nor a half-read world reaches the
        // next row.
        EXPECT_EXIT(readafter(s.f, r.world, &lnr, &seed, &v4), testing::ExitedWithCode(1),
                    r.message);
    }
    scratchstream s;
    s.setbytes("_vcr_XXX" + good.substr(8));
    int lnr, seed, v4;
    EXPECT_EQ(readafter(s.f, 1, &lnr, &seed, &v4), 0) << "a wrong marker is no replay";
    // The same wrong mark that makes readvcr answer 0 ends the program in rvcri, whose stream
    // starts without "_vcr".
    s.setbytes("_XXX" + good.substr(8));
    int d, a, mode;
    char map[100];
    EXPECT_EXIT(rvcri(&lnr, &v4, &d, &a, &seed, &mode, map, sizeof map, s.f),
                testing::ExitedWithCode(1), "bad vcr header");
}

// A research table longer than the game's own is no replay this game wrote:
// reading it is refused, and the walk through a turn file stops at it.
TEST_F(vcrfix, ArrayLongerThanItsTableIsRefused)
{
    // Filling the whole table forces the array out at its full length and gives it a byte pattern
    // that can be searched for.
    for (int16_t &v : spellstuff[rich::HUMAN].spellval)
        v = 0x1234;
    const std::string good = write(rich::HUMAN, 5);
    const std::string full("\x02\x81\xe8\x03\x34\x12", 6);  // width 2, 1000 values
    const size_t at = good.find(full);
    ASSERT_NE(at, std::string::npos);
    std::string big = good;
    big[at + 2] = '\xe9';  // 1001 values
    // One more value goes in to match the raised count. Everything behind the array stays in step,
    // so the length alone is the reason for the refusal.
    big.insert(at + 4, "\x34\x12", 2);

    int lnr, seed, v4;
    {
        scratchstream s;
        s.setbytes(good);
        EXPECT_EQ(readafter(s.f, 1, &lnr, &seed, &v4), 1) << "a full table reads";
        EXPECT_EQ(spellstuff[rich::HUMAN].spellval[999], 0x1234);
    }
    scratchstream s;
    s.setbytes(big);
    EXPECT_EXIT(readafter(s.f, 1, &lnr, &seed, &v4), testing::ExitedWithCode(1),
                "readvcr: corrupt replay \\(a field exceeds its table\\)");

    // Replays are numbered from 0, so asking for 1 makes the walk pass the first one. It cannot
    // pass the damaged one and answers 0, where readvcr would end the program.
    scratchstream t;
    t.setbytes(big + good);
    EXPECT_EQ(findvcr(1, t.f), 0) << "the walk does not pass a damaged replay";
    t.setbytes(good + good);
    EXPECT_EQ(findvcr(1, t.f), 1);
}

TEST_F(vcrfix, ChecksumTableForms)
{
    // No entry is zero, so the table is written at full length: 4 bytes of mark, 2 of count, 4000
    // of values and 4 of end mark, 4010 in all.
    for (int k = 0; k < BATCHECKSUMS; k++)
        battlefield.crctab[k] = k + 1;
    scratchstream s;
    putchecksums(s.f);
    std::string full = s.bytes();
    ASSERT_EQ(full.size(), 4u + 2 + 4 * 1000 + 4);
    EXPECT_EQ((uint8_t)full[4] | ((uint8_t)full[5] << 8), 1000) << "the count in 16 bits";

    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    s.rewind();
    EXPECT_EQ(readchecksums(s.f), 1000);
    EXPECT_EQ((int32_t)battlefield.crctab[999], 1000);

    // The long count form.
    s.setbytes("");
    wrint(VCRSUMMARK, s.f);
    // 30000 in the short count is no count itself; it announces that the real one, here 2, follows
    // as a 32-bit number.
    wrshort(30000, s.f);
    wrint(2, s.f);
    wrint(8, s.f);
    wrint(9, s.f);
    wrint(VCRSUMEND, s.f);
    s.rewind();
    EXPECT_EQ(readchecksums(s.f), 2);
    EXPECT_EQ((int32_t)battlefield.crctab[1], 9);
    // The read before this one left 3 in slot 2, so the zero shows that the slots past the count
    // are cleared.
    EXPECT_EQ((int32_t)battlefield.crctab[2], 0) << "the rest is cleared";

    // No table: everything cleared.
    s.setbytes(std::string(8, '\0'));
    EXPECT_EQ(readchecksums(s.f), -1);
    EXPECT_EQ((int32_t)battlefield.crctab[0], 0);

    // A count beyond the table ends at the end mark's place.
    s.setbytes("");
    wrint(VCRSUMMARK, s.f);
    // One value more than the table holds, so the value 1001 stands where the end mark of a full
    // table would be.
    wrshort(1001, s.f);
    for (int k = 0; k < 1001; k++)
        wrint(k + 1, s.f);
    wrint(VCRSUMEND, s.f);
    s.rewind();
    EXPECT_EXIT(readchecksums(s.f), testing::ExitedWithCode(1), "readchecksums: bad check");
}

TEST_F(vcrfix, FindvcrWalksTheReplaysOfATurnFile)
{
    // The second replay holds the marker's bytes among its checksums, as any
    // binary value may; a byte search would stop there.
    std::string a = write(rich::HUMAN, 101);
    // Stored low byte first, 0x7263765f is "_vcr" and the 0x5243565f that write() puts behind it
    // is "_VCR".
    std::string b = write(rich::HUMAN, 202, false, 0x7263765f);  // "_vcr_VCR" 
    // The search starts at 8 to skip the replay's own opening marks.
    ASSERT_NE(b.find("_vcr_VCR", 8), std::string::npos);
    std::string c = write(rich::HUMAN, 303);

    const std::string body = "turn file body";
    scratchstream s;
    // Two bytes follow the last replay, as in a whole turn file. The walk must end there, so
    // number 3 is not found.
    s.setbytes(body + a + b + c + "\x12\x34");
    trnvcrstart = (long)body.size();

    const struct { int n; int found; int seed; } rows[] = {
        {0, 1, 101}, {1, 1, 202}, {2, 1, 303}, {3, 0, 0}, {9, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.n);
        s.rewind();
        ASSERT_EQ(findvcr(r.n, s.f), r.found);
        if (!r.found)
            continue;
        int lnr, d, att, seed, mode, v4;
        char map[100];
        // findvcr leaves the stream behind "_vcr", in front of "_VCR", which is where rvcri
        // begins.
        ASSERT_EQ(rvcri(&lnr, &v4, &d, &att, &seed, &mode, map, sizeof map, s.f), 1);
        EXPECT_EQ(seed, r.seed);
    }
    // Finding a replay reads nothing into the world.
    EXPECT_EQ(turn, 7);
    EXPECT_EQ((int32_t)battlefield.crctab[0], 0);
}

TEST_F(vcrfix, TurnFileWithoutReplaysFindsNone)
{
    scratchstream s;
    s.setbytes("body\x22\x11");
    // The offset points at the two closing bytes behind the four-byte body, so the walk ends
    // before it has met a replay.
    trnvcrstart = 4;
    EXPECT_EQ(findvcr(0, s.f), 0);
}
