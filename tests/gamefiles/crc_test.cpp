// The checksum at the end of turn files, order files and stored designs.

#include <cstring>

#include <gtest/gtest.h>

#include "gamefiles/crc.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "../runtime/scratchdir.h"

namespace {

// Sums the whole string, with no trailer set aside.
int crcof(const std::string &s)
{
    return calccrc((const uint8_t *)s.data(), (int64_t)s.size(), 0);
}

}  // namespace

TEST(FileChecksum, ExactValuesOfTheRule)
{
    // s := (s + randtab[(b + s) mod 256]) mod 65536, worked by hand.
    unsigned s = 0;
    // Each step depends on the sum so far, so the order of the bytes matters and not just their
    // values.
    for (uint8_t b : {(uint8_t)'a', (uint8_t)'b', (uint8_t)'c'})
        s = (s + randtab[(b + s) & 0xff]) & 0xffff;
    struct row {
        std::string bytes;
        int crc;
    } rows[] = {
        {"", 0},
        {std::string(1, '\0'), (int)(randtab[0] & 0xffff)},
        {"abc", (int)s},
    };
    for (const row &r : rows)
        EXPECT_EQ(crcof(r.bytes), r.crc) << r.bytes.size();
    // The same sums from the constant table, so a changed table shows.
    EXPECT_EQ(crcof(std::string(1, '\0')), 1804289383 & 0xffff);
    EXPECT_EQ(crcof("abc"), 9257);
}

TEST(FileChecksum, TrailerIsTheStoredValue)
{
    std::string b = "abc";
    int c = crcof(b);
    b.push_back((char)(c & 0xff));
    b.push_back((char)(c >> 8));
    // With the last argument 1 the final two bytes, low byte first, are taken as the stored
    // checksum: they go to readcrc and stay out of the sum.
    EXPECT_EQ(calccrc((const uint8_t *)b.data(), (int64_t)b.size(), 1), c);
    EXPECT_EQ(readcrc, c);
}

TEST(FileChecksum, AddedChecksumIsAcceptedAndDamageRefused)
{
    scratchdir d;
    std::string body;
    // Since 7 is odd, the bytes run through all 256 values before repeating and neighbours always
    // differ, so losing or doubling one really changes the data.
    for (int k = 0; k < 3000; k++)
        body.push_back((char)(k * 7 + 3));
    std::string path = d.put("f.trn", body);
    int c = addcrc(path.c_str());
    std::string good = scratchdir::get(path);
    ASSERT_EQ(good.size(), body.size() + 2);
    // The casts stop a byte above 127 from turning negative before the two are joined.
    EXPECT_EQ((uint8_t)good[good.size() - 2] | ((uint8_t)good.back() << 8), c);
    EXPECT_EQ(checkcrc(path.c_str()), 1);

    // Each row damages the good file in one way; the last two are too short to hold a checksum at
    // all.
    struct row {
        const char *what;
        std::string bytes;
    } rows[] = {
        {"changed body byte", good.substr(0, 100) + (char)(good[100] ^ 1) + good.substr(101)},
        {"changed checksum byte", good.substr(0, good.size() - 1) + (char)(good.back() ^ 0x40)},
        {"lost byte", good.substr(0, 50) + good.substr(51)},
        {"doubled byte", good.substr(0, 51) + good.substr(50)},
        {"cut end", good.substr(0, good.size() - 1)},
        {"one byte", std::string(1, 'x')},
        {"empty", ""},
    };
    for (const row &r : rows) {
        std::string p = d.put("bad.trn", r.bytes);
        EXPECT_EQ(checkcrc(p.c_str()), 0) << r.what;
    }
    EXPECT_EQ(checkcrc((d / "missing.trn").c_str()), 0);

    // The checksum written twice: the first copy then counts as data.
    std::string twice = good + good.substr(good.size() - 2);
    EXPECT_EQ(checkcrc(d.put("twice.trn", twice).c_str()), 0);
}

TEST(FileChecksumDeathTest, NullBufferStops)
{
    nocrashbox = 1;
    // The null pointer comes with a length of 3, and the refusal must end the program with code 1.
    EXPECT_EXIT(calccrc(nullptr, 3, 0), testing::ExitedWithCode(1), "calccrc: bad ptr");
}
