// Laying out a table of like rows: every byte of every row as the model row
// has it, nothing outside the table touched, rows independent once laid out,
// and tables too small for the mapping left for the caller to write.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/rowfill.h"

namespace {

constexpr size_t AREA = size_t(24) << 20;
constexpr unsigned char GUARD = 0xc3;

// A model row whose bytes all differ from their neighbours and the guard.
std::vector<unsigned char> modelrow(size_t size)
{
    std::vector<unsigned char> r(size);
    for (size_t i = 0; i < size; i++) r[i] = static_cast<unsigned char>((i * 7 + 1) % 251);
    return r;
}

// Fresh private pages, none in memory yet and each its own small page,
// for the tests that count what zeroing brings in; nullptr if none.
unsigned char *rowfillpages(size_t bytes)
{
    void *m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    madvise(m, bytes, MADV_NOHUGEPAGE);
    return static_cast<unsigned char *>(m);
}

class RowFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        void *p = mmap(nullptr, AREA, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(p, MAP_FAILED);
        area = static_cast<unsigned char *>(p);
        std::memset(area, GUARD, AREA);
    }
    void TearDown() override
    {
        forgetrows(area, AREA);
        munmap(area, AREA);
    }
    unsigned char *area = nullptr;

    // The first byte that is not what it should be: inside the table the
    // model row, outside it the guard. -1 when all agree.
    long firstwrong(size_t at, size_t count, const std::vector<unsigned char> &row) const
    {
        const size_t size = row.size(), end = at + count * size;
        for (size_t i = 0; i < AREA; i++) {
            const unsigned char want = i >= at && i < end ? row[(i - at) % size] : GUARD;
            if (area[i] != want) return long(i);
        }
        return -1;
    }
};

TEST_F(RowFill, EveryRowAsTheModelAndNothingOutside)
{
    struct row {
        size_t size, count, at;
        bool laid;  // taken over by the mapping, or left to the caller
    };
    const row rows[] = {
        {256, 60000, 4096, true},          // rows fit the page
        {255, 60000, 4096 + 13, true},     // odd rows, table off the page
        {3540, 5000, 8192 + 100, true},    // rows of message size
        {17856, 1000, 3, true},            // rows wider than a page
        {4096, 3000, 4096 * 5, true},      // a row is a page
        {1, 10000000, 777, true},          // one-byte rows
        {256, 10, 4096, false},            // too small to map
        {3540, 1000, 4096, false},         // shorter than two runs
        {300000, 10, 0, false},            // the run would be too long
    };
    for (const row &c : rows) {
        SCOPED_TRACE(testing::Message() << c.size << " x " << c.count << " at " << c.at);
        ASSERT_LE(c.at + c.size * c.count + 4096, AREA);
        std::memset(area, GUARD, AREA);
        const auto model = modelrow(c.size);
        const bool laid = fillrows(area + c.at, c.count, model.data(), c.size);
        EXPECT_EQ(laid, c.laid);
        if (laid) {
            EXPECT_EQ(firstwrong(c.at, c.count, model), -1);
        } else {
            EXPECT_EQ(firstwrong(0, 0, model), -1);  // nothing changed
        }
    }
}

// The rows share their pages only until written: a write lands in one row
// alone, and laying the table out again gives back the model everywhere.
TEST_F(RowFill, RowsAreTheirOwnOnceWritten)
{
    const size_t size = 272, count = 50000, at = 4096 + 8;
    const auto model = modelrow(size);
    ASSERT_TRUE(fillrows(area + at, count, model.data(), size));
    unsigned char *first = area + at + 5 * size;
    std::memset(first, 0x11, size);
    for (size_t r = 0; r < count; r++) {
        if (r == 5) continue;
        ASSERT_EQ(std::memcmp(area + at + r * size, model.data(), size), 0) << r;
    }
    EXPECT_EQ(first[0], 0x11);
    ASSERT_TRUE(fillrows(area + at, count, model.data(), size));
    EXPECT_EQ(firstwrong(at, count, model), -1);
}

// A row's own reset that leaves its tail alone, as a commander's reset
// leaves the values it keeps for the next holder of the slot.
constexpr size_t KEEPSIZE = 272, KEPTPART = 200;
std::vector<unsigned char> keepmodel;
void resetfront(void *row) { std::memcpy(row, keepmodel.data(), KEPTPART); }

// The reset that brings back only the pages written since the layout leaves
// the table as resetting every row does, round after round: rows written
// anywhere, across page ends, in the ragged ends, in the kept part alone or
// all over, and rounds with nothing written.
TEST_F(RowFill, KeptResetIsTheResetOfEveryRow)
{
    const size_t count = 50000, at = 4096 + 8;
    keepmodel = modelrow(KEEPSIZE);
    unsigned char *t = area + at;
    ASSERT_TRUE(fillrows(t, count, keepmodel.data(), KEEPSIZE));
    std::vector<unsigned char> shadow(t, t + count * KEEPSIZE);
    uint32_t draw = 12345;
    auto next = [&draw] { return draw = draw * 1103515245u + 12345u; };
    for (int round = 0; round < 12; round++) {
        SCOPED_TRACE(round);
        // Round 5 writes every row: more pages than are written back.
        const int writes = round == 5 ? int(count) : round % 4 == 3 ? 0 : 1 + round * 7;
        for (int w = 0; w < writes; w++) {
            const size_t r = round == 5 ? size_t(w) : w == 0 ? 0 : w == 1 ? count - 1 : next() % count;
            const size_t from = w % 3 == 0 ? KEPTPART : 0, to = w % 3 == 1 ? KEPTPART : KEEPSIZE;
            for (size_t i = from; i < to; i++) {
                const auto b = static_cast<unsigned char>(next() >> 13);
                t[r * KEEPSIZE + i] = b;
                shadow[r * KEEPSIZE + i] = b;
            }
        }
        ASSERT_TRUE(keeprows(t, count, KEEPSIZE, resetfront));
        for (size_t r = 0; r < count; r++) resetfront(shadow.data() + r * KEEPSIZE);
        ASSERT_EQ(std::memcmp(t, shadow.data(), shadow.size()), 0);
        EXPECT_EQ(area[at - 1], GUARD);
        EXPECT_EQ(area[at + count * KEEPSIZE], GUARD);
    }
    // Laid out afresh, every row reads as the model again.
    ASSERT_TRUE(fillrows(t, count, keepmodel.data(), KEEPSIZE));
    EXPECT_EQ(firstwrong(at, count, keepmodel), -1);
}

// A forked child (a death test, a child process run) tells its own written
// pages, not its parent's.
TEST_F(RowFill, KeptResetInAForkedChild)
{
    const size_t count = 50000, at = 4096 + 8;
    keepmodel = modelrow(KEEPSIZE);
    unsigned char *t = area + at;
    ASSERT_TRUE(fillrows(t, count, keepmodel.data(), KEEPSIZE));
    ASSERT_TRUE(keeprows(t, count, KEEPSIZE, resetfront));
    EXPECT_EXIT(
        {
            unsigned char *r = t + 30000 * KEEPSIZE;
            std::memset(r, 0x77, KEEPSIZE);
            const bool kept = keeprows(t, count, KEEPSIZE, resetfront);
            const bool front = std::memcmp(r, keepmodel.data(), KEPTPART) == 0;
            const bool tail = r[KEPTPART] == 0x77 && r[KEEPSIZE - 1] == 0x77;
            std::_Exit(kept && front && tail ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A table with no layout kept is left to the caller, as is every table on
// the plain road.
TEST_F(RowFill, KeptResetNeedsAKeptLayout)
{
    const size_t count = 50000, at = 4096 + 8;
    keepmodel = modelrow(KEEPSIZE);
    EXPECT_FALSE(keeprows(area + at, count, KEEPSIZE, resetfront));
    ASSERT_TRUE(fillrows(area + at, count, keepmodel.data(), KEEPSIZE));
    EXPECT_FALSE(keeprows(area + at, count - 1, KEEPSIZE, resetfront)) << "another table";
    rowfillplain = 1;
    EXPECT_FALSE(keeprows(area + at, count, KEEPSIZE, resetfront));
    rowfillplain = 0;
    EXPECT_TRUE(keeprows(area + at, count, KEEPSIZE, resetfront));
    zerorows(area + at, count * KEEPSIZE);
    EXPECT_FALSE(keeprows(area + at, count, KEEPSIZE, resetfront)) << "zeroed over";
}

// Laid out again from the same row, a table that was written all over, or
// mapped over behind the layout's back, reads as the model everywhere.
TEST_F(RowFill, LayingOutAgainBringsBackEveryRow)
{
    const size_t size = 256, count = 60000, at = 4096;
    const auto model = modelrow(size);
    ASSERT_TRUE(fillrows(area + at, count, model.data(), size));
    std::memset(area + at, 0x5a, count * size);
    ASSERT_TRUE(fillrows(area + at, count, model.data(), size));
    EXPECT_EQ(firstwrong(at, count, model), -1);
    // Fresh pages over the table that nobody reported.
    ASSERT_NE(mmap(area, AREA, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0), MAP_FAILED);
    std::memset(area, GUARD, AREA);
    ASSERT_TRUE(fillrows(area + at, count, model.data(), size));
    EXPECT_EQ(firstwrong(at, count, model), -1);
    // Another row: the table is laid out from it.
    const auto other = modelrow(size + 1);
    const std::vector<unsigned char> second(other.begin() + 1, other.end());
    ASSERT_TRUE(fillrows(area + at, count, second.data(), size));
    EXPECT_EQ(firstwrong(at, count, second), -1);
}

// Zeroing what was written: the span reads zero after, whatever was written
// in it, nothing outside it changes, and the pages nothing wrote are left
// alone (still not in memory).
TEST_F(RowFill, ZeroingWhatWasWrittenLeavesTheRestAlone)
{
    constexpr size_t PAGES = 600, PG = 4096;
    unsigned char *const z = rowfillpages(PAGES * PG);
    ASSERT_NE(z, nullptr);
    const size_t at = 3 * PG + 100, size = 500 * PG + 77;
    const size_t wrote[] = {2 * PG + 5, at, at + 1, 10 * PG, 10 * PG + 4095, 11 * PG, 250 * PG + 9, at + size - 1,
                            at + size, 590 * PG};
    for (size_t w : wrote) z[w] = 0x5a;
    zerowritten(z + at, size);
    // Before anything reads the span: a page read comes into memory too.
    std::vector<unsigned char> in(PAGES);
    ASSERT_EQ(mincore(z, PAGES * PG, in.data()), 0);
    size_t resident = 0;
    for (unsigned char c : in) resident += c & 1;
    // The pages written (2, 3, 10, 11, 250, 503 and 590) and no more.
    EXPECT_EQ(resident, 7u);
    for (size_t i = at; i < at + size; i++) ASSERT_EQ(z[i], 0) << i;
    EXPECT_EQ(z[2 * PG + 5], 0x5a);
    EXPECT_EQ(z[at + size], 0x5a);
    EXPECT_EQ(z[590 * PG], 0x5a);
    munmap(z, PAGES * PG);
}

// A written page that reads zero again (a table zeroed twice with nothing
// written in between) is only read: made read-only, it is passed over
// without a fault, while the pages around it that hold something are zeroed,
// by the span, by the rectangle of rows and by the look at every line alike.
TEST_F(RowFill, ZeroingPassesOverWrittenPagesThatReadZero)
{
    constexpr size_t PAGES = 64, PG = 4096;
    unsigned char *const z = rowfillpages(PAGES * PG);
    ASSERT_NE(z, nullptr);
    enum how { written, rows, lines };
    struct span {
        const char *what;
        how by;
    } spans[] = {{"the span", written}, {"the rows", rows}, {"every line", lines}};
    for (const span &c : spans) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mprotect(z, PAGES * PG, PROT_READ | PROT_WRITE), 0);
        std::memset(z, 0, PAGES * PG);
        // Pages 5 and 40 are written with zeros, then made read-only; around
        // them, one byte in a line, a line's last byte, and whole pages.
        const size_t wrote[] = {4 * PG + 63, 6 * PG, 6 * PG + 64 * 9 + 1, 39 * PG + 4095, 41 * PG + 2048};
        for (size_t w : wrote) z[w] = 0x5a;
        std::memset(z + 20 * PG, 0x33, 3 * PG);
        ASSERT_EQ(mprotect(z + 5 * PG, PG, PROT_READ), 0);
        ASSERT_EQ(mprotect(z + 40 * PG, PG, PROT_READ), 0);
        if (c.by == rows) {
            // Rows of a whole page each: every byte of them lies in the corner.
            zerowrittenrows(z + PG, PAGES - 2, PG, PG);
        } else if (c.by == lines) {
            zerolines(z + 3, PAGES * PG - 6);
        } else {
            zerowritten(z + 3, PAGES * PG - 6);
        }
        for (size_t i = 3; i < PAGES * PG - 6; i++) ASSERT_EQ(z[i], 0) << i;
    }
    munmap(z, PAGES * PG);
}

// Zeroing: every byte of the span zero, nothing outside touched, whether the
// span is smaller than a page, ragged at both ends, or was laid out from a
// model row before.
TEST_F(RowFill, ZeroingLeavesZerosInsideOnly)
{
    struct row {
        size_t at, size;
        bool laidfirst;
    };
    const row rows[] = {
        {100, 50, false},
        {4096 - 7, 4096 * 300 + 19, false},
        {8192, 4096 * 64, false},
        {4096 + 8, 272 * 50000, true},
    };
    const std::vector<unsigned char> zeros(1);
    for (const row &c : rows) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.at);
        std::memset(area, GUARD, AREA);
        if (c.laidfirst) {
            const auto model = modelrow(272);
            ASSERT_TRUE(fillrows(area + c.at, c.size / 272, model.data(), 272));
        }
        zerorows(area + c.at, c.size);
        EXPECT_EQ(firstwrong(c.at, c.size, std::vector<unsigned char>(1, 0)), -1);
    }
}

// Zeroing the written part of a rectangle of rows: every byte of every row's
// head reads zero, whatever was written there, the bytes of a row past its
// head and everything outside the rows keep what they held, and only the
// pages written come into memory. Rows closer than a page, rows a page or
// more apart, and heads that cross a page boundary.
TEST_F(RowFill, ZeroingWrittenRowsLeavesTheirTailsAlone)
{
    constexpr size_t PAGES = 400, PG = 4096;
    struct row {
        size_t at, rows, stride, bytes;
    };
    const row rows[] = {
        {100, 300, 1000, 40},
        {PG - 10, 60, 5 * PG, 2 * PG + 20},
        {3 * PG, 90, 3 * PG + 8, 100},
        {7, 12, 30 * PG, 30 * PG},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.bytes << " every " << c.stride);
        unsigned char *const z = rowfillpages(PAGES * PG);
        ASSERT_NE(z, nullptr);
        const size_t end = c.at + (c.rows - 1) * c.stride + c.bytes;
        ASSERT_LE(end, PAGES * PG);
        auto inhead = [&](size_t i) { return i >= c.at && i < end && (i - c.at) % c.stride < c.bytes; };
        // Bytes in heads and tails of rows, before and after: every 37th
        // byte of every 5th page, and a few edges.
        std::vector<size_t> wrote;
        for (size_t p = 0; p < PAGES; p += 5)
            for (size_t i = p * PG; i < (p + 1) * PG; i += 37) wrote.push_back(i);
        for (size_t i : {c.at, c.at + c.bytes - 1, c.at + c.bytes, end - 1, end}) wrote.push_back(i);
        std::vector<bool> page(PAGES, false);
        for (size_t i : wrote) {
            z[i] = 0x5a;
            page[i / PG] = true;
        }
        zerowrittenrows(z + c.at, c.rows, c.stride, c.bytes);
        std::vector<unsigned char> in(PAGES);
        ASSERT_EQ(mincore(z, PAGES * PG, in.data()), 0);
        for (size_t p = 0; p < PAGES; p++) EXPECT_EQ(in[p] & 1, page[p] ? 1 : 0) << "page " << p;
        for (size_t i : wrote) EXPECT_EQ(z[i], inhead(i) ? 0 : 0x5a) << i;
        for (size_t i = 0; i < PAGES * PG; i++)
            if (z[i] != 0 && z[i] != 0x5a) ADD_FAILURE() << "byte " << i << " reads " << int(z[i]);
        munmap(z, PAGES * PG);
    }
}

}  // namespace
