/*
 * Checks the binary stream primitives by writing values to a temporary file, comparing the raw
 * bytes and reading them back. Most tests write, call written() to fetch the bytes and rewind,
 * then read; tests of damaged input put hand-made bytes in place with load(). Trouble shows as a
 * default value, as the global binreadfailed set to 1 while the stream stays usable, or as an end
 * of the process, which EXPECT_EXIT runs in a child.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/binio.h"
#include "runtime/scramble.h"
#include "runtime/exit.h"

namespace {

using bytes = std::vector<uint8_t>;

// A scratch file per test: written through the primitives, then rewound and
// read back, or preloaded with hand-made bytes to play a damaged file.
class BinFile : public testing::Test {
protected:
    FILE *f = nullptr;
    void SetUp() override
    {
        f = tmpfile();
        ASSERT_NE(f, nullptr);
        binreadfailed = 0;
        nocrashbox = 1;
    }
    void TearDown() override { fclose(f); }
    // Everything written so far; leaves the stream at the start for reading.
    bytes written()
    {
        fflush(f);
        rewind(f);
        bytes out;
        for (int c; (c = fgetc(f)) != EOF;)
            out.push_back((uint8_t)c);
        // Clears the end-of-file state as well as the position; several tests call written() just
        // for this and drop its result.
        rewind(f);
        return out;
    }
    void load(const bytes &b)
    {
        if (!b.empty())
            fwrite(b.data(), 1, b.size(), f);
        rewind(f);
    }
};

// A destination with a guard pattern after it, to prove a reader never
// writes past what it was given.
template <typename T, int CAP>
struct guarded {
    T data[CAP];
    // Single bytes need no alignment, so no padding separates the guard from data and the first
    // byte past data falls into it.
    uint8_t guard[16];
    guarded()
    {
        // The non-zero fill shows whether a zero read back was stored by the reader or was there
        // before.
        memset(data, 0x55, sizeof data);
        memset(guard, 0xa7, sizeof guard);
    }
    bool intact() const
    {
        for (uint8_t g : guard)
            if (g != 0xa7)
                return false;
        return true;
    }
};

}  // namespace

TEST_F(BinFile, CompactIntegersTakeTheirWidthAndReadBack)
{
    struct row { int32_t v; int width; };
    // The values sit on both sides of each width change. One byte covers -126 to 127 but not -127,
    // because the first bytes 0x81 and 0x80 announce a 16-bit and a 32-bit value; 32768 no longer
    // fits 16 bits and takes 1 + 4 = 5 bytes.
    const row rows[] = {
        {0, 1}, {-1, 1}, {127, 1}, {-126, 1}, {128, 3}, {-127, 3}, {32767, 3},
        {-32768, 3}, {32768, 5}, {-32769, 5}, {INT_MAX, 5}, {INT_MIN, 5},
    };
    int total = 0;
    for (const row &r : rows) {
        EXPECT_EQ(wrcompact(r.v, f), r.width) << r.v;
        total += r.width;
    }
    EXPECT_EQ((int)written().size(), total);
    for (const row &r : rows)
        EXPECT_EQ(rdcompact(f), r.v);
    EXPECT_EQ(rdcompact(f), -1);  // the end of the file
}

TEST_F(BinFile, CompactIntegerBytes)
{
    // -127 becomes the escape 0x81 and then 0xff81, low byte first. 70000 is 0x00011170, so 0x80
    // is followed by 0x70, 0x11, 0x01, 0x00.
    wrcompact(-127, f);
    wrcompact(128, f);
    wrcompact(70000, f);
    EXPECT_EQ(written(), (bytes{0x81, 0x81, 0xff, 0x81, 0x80, 0x00, 0x80, 0x70, 0x11, 0x01, 0x00}));
}

TEST_F(BinFile, CompactCutInsideAnEscapeReadsZero)
{
    // An escape without its full 2 or 4 bytes gives 0, not the -1 of the end. The broken read uses
    // up what is left, so the second call gives -1.
    const bytes cases[] = {{0x81, 0x05}, {0x80, 0x01, 0x02, 0x03}, {0x81}};
    for (const bytes &b : cases) {
        FILE *g = tmpfile();
        fwrite(b.data(), 1, b.size(), g);
        rewind(g);
        EXPECT_EQ(rdcompact(g), 0);
        EXPECT_EQ(rdcompact(g), -1);
        fclose(g);
    }
}

TEST_F(BinFile, IntegersAreLittleEndianAndImageWritersBigEndian)
{
    EXPECT_EQ(wrbyte(0x1ff, f), 1);
    EXPECT_EQ(wrshort(0x1234, f), 2);
    EXPECT_EQ(wrint(0x01020304, f), 4);
    EXPECT_EQ(wrint64(-2, f), 8);
    EXPECT_EQ(wrshort_be(0x1234, f), 2);
    EXPECT_EQ(wrint_be(0x01020304, f), 4);
    EXPECT_EQ(wrzeros(3, f), 3);
    EXPECT_EQ(written(), (bytes{0xff, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01,
                                0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0, 0, 0}));
    EXPECT_EQ(rdbyte(f), 0xff);
    EXPECT_EQ(rdshort(f), 0x1234);
    EXPECT_EQ(rdint(f), 0x01020304);
    EXPECT_EQ(rdint64(f), -2);
}

TEST_F(BinFile, SixteenBitReadersSignedAndUnsigned)
{
    load({0xff, 0xff, 0xff, 0xff, 0x02, 0x31});
    EXPECT_EQ(rdshort(f), -1);
    EXPECT_EQ(rdushort(f), 65535);
    EXPECT_EQ(rdushort(f), 12546);  // the record opener
}

TEST_F(BinFile, ReadersAtTheEndGiveTheirDefaults)
{
    EXPECT_EQ(rdbyte(f), 0);
    EXPECT_EQ(rdbyte_def(f, 7), 7);
    EXPECT_EQ(rdbyte_eof(f), -1);
    EXPECT_EQ(rdshort(f), 0);
    // 70000 - 65536 = 4464, so a default must fit 16 bits to come back unchanged.
    EXPECT_EQ(rdshort_def(f, 70000), (int16_t)4464);  // cut to 16 bits
    EXPECT_EQ(rdushort(f), 0);
    EXPECT_EQ(rdint(f), 0);
    EXPECT_EQ(rdint_def(f, -9), -9);
    EXPECT_EQ(rdint64(f), 0);
    EXPECT_EQ(rdfixed(f), 0.0f);
    EXPECT_EQ(binreadfailed, 0);
}

TEST_F(BinFile, AValueCutInTheMiddleReadsAsTheDefault)
{
    load({0x01, 0x02, 0x03});
    EXPECT_EQ(rdint_def(f, 42), 42);
}

TEST_F(BinFile, FixedPointKeepsTheFractionAboveTheFloor)
{
    struct row { float v; bytes b; };
    // Two bytes of fraction in steps of 1/65536 come first, then the floor in four bytes, both low
    // byte first. For -1.25 the floor is -2 and the fraction 0.75: 0.75 * 65536 = 49152 = 0xc000.
    // These values are exact in binary, so the floats can be compared for equality.
    const row rows[] = {
        {1.25f, {0x00, 0x40, 0x01, 0x00, 0x00, 0x00}},
        {-1.25f, {0x00, 0xc0, 0xfe, 0xff, 0xff, 0xff}},
        {0.0f, {0, 0, 0, 0, 0, 0}},
        {-0.5f, {0x00, 0x80, 0xff, 0xff, 0xff, 0xff}},
        {1000.75f, {0x00, 0xc0, 0xe8, 0x03, 0x00, 0x00}},
    };
    for (const row &r : rows) {
        FILE *g = tmpfile();
        EXPECT_EQ(wrfixed(r.v, g), 6);
        rewind(g);
        bytes got(6);
        ASSERT_EQ(fread(got.data(), 1, 6, g), 6u);
        EXPECT_EQ(got, r.b) << r.v;
        rewind(g);
        EXPECT_EQ(rdfixed(g), r.v);
        fclose(g);
    }
}

TEST_F(BinFile, SkipMovesForward)
{
    load({1, 2, 3, 4, 5});
    fskip(3, f);
    EXPECT_EQ(rdbyte(f), 4);
}

TEST_F(BinFile, StringsAreScrambledWithTheFixedKey)
{
    EXPECT_EQ(put_string("", f), 1);
    // The count includes the terminator, which is scrambled too: 0 ^ STRINGKEY is STRINGKEY, so
    // that byte ends a stored string.
    EXPECT_EQ(put_string("Ab", f), 3);
    EXPECT_EQ(written(), (bytes{STRINGKEY, (uint8_t)('A' ^ STRINGKEY), (uint8_t)('b' ^ STRINGKEY), STRINGKEY}));
    char buf[16];
    get_string(buf, f);
    EXPECT_STREQ(buf, "");
    get_string(buf, f);
    EXPECT_STREQ(buf, "Ab");
    EXPECT_EQ(binreadfailed, 0);
}

TEST_F(BinFile, GetnstringCutsAndLeavesTheStreamAfterTheString)
{
    put_string("abcdef", f);
    wrbyte(99, f);
    written();
    char buf[4];
    // The 4 includes the terminator, leaving three characters; the rest of the stored string is
    // read and dropped so that 99 comes next.
    getnstring(buf, f, 4);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(rdbyte(f), 99);
    EXPECT_EQ(binreadfailed, 0);  // cutting is what getnstring is for
}

TEST_F(BinFile, GetStringLongerThanItsBufferIsCutAndMarked)
{
    put_string("abcdefgh", f);
    wrbyte(99, f);
    written();
    guarded<char, 4> dst;
    // No size is passed, yet the text is cut at the array's 4 elements, so the argument has to be
    // the array itself and not a pointer to it.
    get_string(dst.data, f);
    EXPECT_STREQ(dst.data, "abc");
    EXPECT_TRUE(dst.intact());
    EXPECT_EQ(binreadfailed, 1);
    EXPECT_EQ(rdbyte(f), 99);
}

TEST_F(BinFile, LongestStringRoundTrips)
{
    static char in[10000], out[10000];
    memset(in, 'x', 9999);
    in[9999] = 0;
    put_string(in, f);
    written();
    get_string(out, f);
    EXPECT_EQ(strlen(out), 9999u);
}

TEST_F(BinFile, TrygetnstringAnswersZeroOnACutFile)
{
    load({(uint8_t)('a' ^ STRINGKEY), (uint8_t)('b' ^ STRINGKEY)});
    char buf[8];
    EXPECT_EQ(trygetnstring(buf, f, 8), 0);
    EXPECT_STREQ(buf, "ab");
    rewind(f);
    put_string("ok", f);
    rewind(f);
    EXPECT_EQ(trygetnstring(buf, f, 8), 1);
    EXPECT_STREQ(buf, "ok");
}

TEST_F(BinFile, StringStops)
{
    char buf[8];
    EXPECT_EXIT(get_string(buf, f), testing::ExitedWithCode(1), "getstring failed");
    EXPECT_EXIT(getnstring(buf, f, 8), testing::ExitedWithCode(1), "getnstring 8 failed");
    std::string huge(10000, 'x');
    EXPECT_EXIT(put_string(huge.c_str(), f), testing::ExitedWithCode(1), "put_string: string too long");
}

TEST_F(BinFile, OverlongStoredStringStops)
{
    bytes b(10001, (uint8_t)('x' ^ STRINGKEY));
    b.push_back(STRINGKEY);
    load(b);
    // The buffer has room for all 10001 characters, so it is the limit on the string's length that
    // stops the read.
    static char buf[20000];
    EXPECT_EXIT(get_string(buf, f), testing::ExitedWithCode(1), "get_string: string too long");
}

TEST_F(BinFile, TrimmedArrayDropsTrailingZeros)
{
    const int32_t in[5] = {5, 0, 7, 0, 0};
    // One byte of element size, a compact count of 3 and 3 * 4 = 12 bytes of data. The zero
    // between 5 and 7 stays; the two trailing ones are cut.
    EXPECT_EQ(putarray(in, 4, 5, f), 1 + 1 + 12);
    EXPECT_EQ(written(), (bytes{4, 3, 5, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}));
    guarded<int32_t, 5> dst;
    getarray(dst.data, 4, 5, f);
    EXPECT_EQ(std::vector<int32_t>(dst.data, dst.data + 5), (std::vector<int32_t>{5, 0, 7, 0, 0}));
    EXPECT_TRUE(dst.intact());
    EXPECT_EQ(binreadfailed, 0);
}

TEST_F(BinFile, AllZeroArrayIsTwoBytesAndReadsCleared)
{
    const int16_t zeros[6] = {};
    EXPECT_EQ(putarray(zeros, 2, 6, f), 2);
    EXPECT_EQ(putarray(zeros, 2, 0, f), 2);
    EXPECT_EQ(written(), (bytes{2, 0, 2, 0}));
    guarded<int16_t, 6> dst;
    getarray(dst.data, 2, 6, f);
    for (int16_t v : dst.data)
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(dst.intact());
}

TEST_F(BinFile, TrimmedArraysOfEveryWidthRoundTrip)
{
    const uint8_t a1[4] = {1, 255, 0, 0};
    const int16_t a2[3] = {-1, 0, 300};
    // INT64_MIN has its one set bit in the highest byte, so the trim has to test whole elements,
    // not their low bytes.
    const int64_t a8[2] = {INT64_MIN, 0};
    putarray(a1, 1, 4, f);
    putarray(a2, 2, 3, f);
    putarray(a8, 8, 2, f);
    written();
    uint8_t b1[6];
    int16_t b2[3];
    int64_t b8[2];
    getarray(b1, 1, 6, f);
    getarray(b2, 2, 3, f);
    getarray(b8, 8, 2, f);
    const uint8_t want1[6] = {1, 255, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(b1, want1, 6));
    EXPECT_EQ(0, memcmp(b2, a2, sizeof a2));
    EXPECT_EQ(0, memcmp(b8, a8, sizeof a8));
}

TEST_F(BinFile, ArrayAboveCapacityFillsItReadsPastAndMarksTheRead)
{
    const int32_t in[6] = {1, 2, 3, 4, 5, 6};
    putarray(in, 4, 6, f);
    wrbyte(99, f);
    written();
    guarded<int32_t, 3> dst;
    // Six elements are stored and three fit; the other 3 * 4 = 12 bytes are read past, and
    // binreadfailed tells that data was lost.
    getarray(dst.data, 4, 3, f);
    EXPECT_EQ(std::vector<int32_t>(dst.data, dst.data + 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(dst.intact());
    EXPECT_EQ(binreadfailed, 1);
    EXPECT_EQ(rdbyte(f), 99);  // the stream stays in step with the file
}

TEST_F(BinFile, HugeStoredCountOnACutFileEnds)
{
    // Element size 4, then the escape 0x80 with the count 0x7fffffff = 2147483647, but a single
    // element follows. The reader must stop at the end of the file and still clear the second
    // element.
    load({4, 0x80, 0xff, 0xff, 0xff, 0x7f, 1, 0, 0, 0});
    guarded<int32_t, 2> dst;
    getarray(dst.data, 4, 2, f);
    EXPECT_EQ(dst.data[0], 1);
    EXPECT_EQ(dst.data[1], 0);
    EXPECT_TRUE(dst.intact());
    EXPECT_EQ(binreadfailed, 1);
}

TEST_F(BinFile, ArrayStops)
{
    int32_t buf[4] = {};
    const struct { bytes b; const char *msg; } rows[] = {
        {{}, "getarray: bad fsize"},
        {{0, 1, 1}, "getarray: bad fsize"},
        {{9, 1, 1}, "getarray: bad fsize"},
    };
    for (const auto &r : rows) {
        FILE *g = tmpfile();
        if (!r.b.empty())
            fwrite(r.b.data(), 1, r.b.size(), g);
        rewind(g);
        EXPECT_EXIT(getarray(buf, 4, 4, g), testing::ExitedWithCode(1), r.msg);
        fclose(g);
    }
    // f is empty, which would give "bad fsize", so the message here shows that the caller's size
    // is checked before the file is read.
    EXPECT_EXIT(getarray(buf, 0, 4, f), testing::ExitedWithCode(1), "getarray: bad size");
    load({4, 1, 7, 0, 0, 0});
    EXPECT_EXIT(getarray(buf, 3, 1, f), testing::ExitedWithCode(1), "getarray: bad size");
    EXPECT_EXIT(putarray(buf, 3, 4, f), testing::ExitedWithCode(1), "putarray: bad size");
    EXPECT_EXIT(putmany(buf, 3, 4, f), testing::ExitedWithCode(1), "putmany: bad size");
    EXPECT_EXIT(getmany(buf, 5, 1, f), testing::ExitedWithCode(1), "getmany: bad size");
}

TEST_F(BinFile, RunsRoundTripAndMissingElementsReadZero)
{
    const int16_t in[3] = {-2, 0x1234, 7};
    EXPECT_EQ(putmany(in, 2, 3, f), 6);
    EXPECT_EQ(putmany(in, 2, 0, f), 0);
    EXPECT_EQ(written(), (bytes{0xfe, 0xff, 0x34, 0x12, 7, 0}));
    int16_t out[5] = {9, 9, 9, 9, 9};
    // The result is the 6 bytes found, not the 10 asked for.
    EXPECT_EQ(getmany(out, 2, 5, f), 6);
    EXPECT_EQ(std::vector<int16_t>(out, out + 5), (std::vector<int16_t>{-2, 0x1234, 7, 0, 0}));
}

TEST_F(BinFile, SparseArraysRoundTrip)
{
    const uint8_t u8[6] = {0, 3, 0, 0, 255, 0};
    const int16_t i16[4] = {-300, 0, 0, 32767};
    static int32_t i32[200];
    i32[1] = INT_MIN;
    i32[150] = 100000;
    putsparse_u8(u8, 6, f);
    putsparse_i16(i16, 4, f);
    putsparse_i32(i32, 200, f);
    written();
    // Cleared beforehand, because elements that are not in the file keep what the array held.
    uint8_t a[6] = {};
    int16_t b[4] = {};
    static int32_t c[200];
    getsparse_u8(a, 6, f);
    getsparse_i16(b, 4, f);
    getsparse_i32(c, 200, f);
    EXPECT_EQ(0, memcmp(a, u8, 6));
    EXPECT_EQ(0, memcmp(b, i16, sizeof b));
    EXPECT_EQ(0, memcmp(c, i32, sizeof c));
    EXPECT_EQ(rdbyte_eof(f), -1);
}

TEST_F(BinFile, SparseBytesLayoutAndIndicesPastTheCapacityDropped)
{
    uint8_t u8[300] = {};
    u8[2] = 9;
    u8[299] = 4;
    putsparse_u8(u8, 300, f);
    // Pairs of compact index and value, ended by the index -1 as 0xff. Index 299 is 0x012b and
    // takes the form 0x81, 0x2b, 0x01.
    EXPECT_EQ(written(), (bytes{2, 9, 0x81, 0x2b, 0x01, 4, 0xff}));
    guarded<uint8_t, 3> dst;
    memset(dst.data, 0, 3);
    getsparse_u8(dst.data, 3, f);
    EXPECT_EQ(dst.data[2], 9);
    EXPECT_TRUE(dst.intact());
}

TEST(NextNonZero, FindsTheFirstSetByteFromWhereItStarts)
{
    uint8_t buf[40] = {};
    buf[0] = 1;
    buf[8] = 2;
    buf[15] = 3;
    buf[16] = 4;
    buf[37] = 5;
    struct row {
        int count, from, want;
    };
    // The result is the first non-zero index at or after from, or count if there is none: from 9
    // gives 15, from 38 gives 40. A negative from starts at 0, and with count 5 the byte at 8 is
    // ignored.
    for (const row &r : {row{40, 0, 0}, row{40, 1, 8}, row{40, 9, 15}, row{40, 16, 16}, row{40, 17, 37},
                         row{40, 38, 40}, row{37, 17, 37}, row{38, 17, 37}, row{0, 0, 0}, row{5, 1, 5},
                         row{40, -3, 0}, row{40, 40, 40}})
        EXPECT_EQ(nextnonzero(buf, r.count, r.from), r.want) << r.count << " from " << r.from;
    // Long stretches of zeros, a set byte at every place of a long table.
    static uint8_t wide[300];
    for (int at = 0; at < 300; at++) {
        wide[at] = 9;
        for (int from : {0, at / 2, at, at + 1})
            EXPECT_EQ(nextnonzero(wide, 300, from), from <= at ? at : 300) << at << " from " << from;
        EXPECT_EQ(nextnonzero(wide, at, 0), at) << "a table that ends before it";
        wide[at] = 0;
    }
}

TEST_F(BinFile, SparseFromAnEmptyFileIsEmpty)
{
    int16_t b[3] = {1, 2, 3};
    // The compact reader gives -1 at the end of the file, which is also the end mark of a sparse
    // list, so an empty file reads as an empty list and the old values stay.
    getsparse_i16(b, 3, f);
    EXPECT_EQ(std::vector<int16_t>(b, b + 3), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(BinFile, ListsEndAtTheirTerminator)
{
    const int16_t in[5] = {4, 8, -1, 6, 7};
    EXPECT_EQ(wrlist16(in, 5, -1, f), 6);  // stops at the first terminator
    EXPECT_EQ(wrlist16(in, 2, -1, f), 6);  // or at the count
    wrbyte(99, f);
    EXPECT_EQ(written(), (bytes{4, 0, 8, 0, 0xff, 0xff, 4, 0, 8, 0, 0xff, 0xff, 99}));
    guarded<int16_t, 4> dst;
    rdlist16(dst.data, 4, -1, f);
    EXPECT_EQ(std::vector<int16_t>(dst.data, dst.data + 3), (std::vector<int16_t>{4, 8, -1}));
    guarded<int16_t, 2> small;
    // A full array holds no terminator, so a caller has to stop at the capacity too; this does not
    // count as a failed read.
    rdlist16(small.data, 2, -1, f);  // the terminator does not fit: dropped
    EXPECT_EQ(std::vector<int16_t>(small.data, small.data + 2), (std::vector<int16_t>{4, 8}));
    EXPECT_TRUE(small.intact());
    EXPECT_EQ(rdbyte(f), 99);
    EXPECT_EQ(binreadfailed, 0);
}

TEST_F(BinFile, ListCutByTheEndOfTheFileEndsAndMarksTheRead)
{
    // Four whole values, then half of one, and no -1. At the end rdshort gives 0, which is not the
    // terminator, so rdlist16 has to notice the end by itself.
    load({1, 0, 2, 0, 3, 0, 4, 0, 5});
    guarded<int16_t, 3> dst;
    rdlist16(dst.data, 3, -1, f);
    EXPECT_EQ(std::vector<int16_t>(dst.data, dst.data + 3), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_TRUE(dst.intact());
    EXPECT_EQ(binreadfailed, 1);
}
