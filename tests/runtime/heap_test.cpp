/*
 * Pins down the guarded heap: how a block is laid out around the pointer handed out, what the
 * counters show, and the exact message with which each misuse ends the program. Misuse is run in
 * death-test children, so the damaged blocks never touch the heap of the test program itself. The
 * second fixture builds on the first and adds a scratch folder, from which whole files are loaded
 * into heap blocks; those blocks are checked and released with the same calls as others.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/heap.h"
#include "runtime/exit.h"
#include "literal.h"

namespace {

// Builds the pattern for a fatal stop: a fixed headline, the message and a newline. It is escaped
// as a whole because messages such as "[12]" would otherwise be read as character classes.
std::string fatalline(const std::string &msg) { return literal("Något gick fel!\n" + msg + "\n"); }

// Sets nocrashbox before the test body runs, so the children started by EXPECT_EXIT have it set as
// well.
class Heap : public testing::Test {
protected:
    void SetUp() override { nocrashbox = 1; }
};

// With no bytes in between, the two low guard bytes at -2 and -1 meet the two high ones at 0 and
// 1. The counters are compared with values taken beforehand, since other tests in the same process
// may have moved them.
TEST_F(Heap, EmptyBlockHasTouchingGuardsAndReleasesCleanly)
{
    int a = heapallocs(), f = heapfrees();
    long long used = heapinuse();
    void *p = mymalloc(0);
    ASSERT_NE(p, nullptr);
    auto *b = static_cast<unsigned char *>(p);
    EXPECT_EQ(b[-2], 0x31);
    EXPECT_EQ(b[-1], 0x31);
    EXPECT_EQ(b[0], 0x31);
    EXPECT_EQ(b[1], 0x31);
    EXPECT_EQ(mymemcheck(p), 0);
    myfree(p);
    EXPECT_EQ(heapallocs(), a + 1);
    EXPECT_EQ(heapfrees(), f + 1);
    EXPECT_EQ(heapinuse(), used);
}

// Reads the header straight from memory: six size bytes from p - 8, lowest first, then the two low
// guard bytes. 0x10203 is therefore stored as 03 02 01 00 00 00.
TEST_F(Heap, SizeIsStoredLittleEndianInSixBytes)
{
    auto *p = static_cast<unsigned char *>(mymalloc(0x10203));
    const unsigned char head[8] = {0x03, 0x02, 0x01, 0, 0, 0, 0x31, 0x31};
    EXPECT_EQ(std::memcmp(p - 8, head, 8), 0);
    EXPECT_EQ(mymemcheck(p), 0x10203);
    EXPECT_EQ(heapinuse() >= 0x10203, true);
    myfree(p);
}

TEST_F(Heap, ReallocToSameSizeKeepsPointerAndCounters)
{
    auto *p = static_cast<char *>(mymalloc(16));
    std::memcpy(p, "0123456789abcdef", 16);
    int a = heapallocs(), f = heapfrees();
    // An equal size must hand back the same block without counting an allocation or a release, so
    // p is still valid for the next call.
    EXPECT_EQ(myrealloc(p, 16), p);
    EXPECT_EQ(heapallocs(), a);
    EXPECT_EQ(heapfrees(), f);

    // From here on the old pointer is given up at each step. Growing keeps all 16 bytes, shrinking
    // to 4 keeps the first four, and one myfree at the end releases the block.
    auto *q = static_cast<char *>(myrealloc(p, 100));
    EXPECT_EQ(std::memcmp(q, "0123456789abcdef", 16), 0);
    EXPECT_EQ(mymemcheck(q), 100);
    auto *r = static_cast<char *>(myrealloc(q, 4));
    EXPECT_EQ(std::memcmp(r, "0123", 4), 0);
    myfree(r);
}

// The quiet counterpart of mymalloc, for which a negative size is fatal (see the misuse table).
TEST_F(Heap, TryMallocRefusesANegativeSizeQuietly) { EXPECT_EQ(trymalloc(-1), nullptr); }

TEST_F(Heap, MemCheckAllIsEmpty) { EXPECT_EQ(mymemcheckall(), 0); }

// The ways a block is misused, each with the message it stops with.
struct misuse {
    const char *name;
    // Called inside the child process; it is expected not to return, since the heap should end the
    // program with exit code 1.
    void (*act)();
    const char *message;
};

void overrunhigh()
{
    auto *p = static_cast<char *>(mymalloc(12));
    // Valid indexes are 0 to 11, so this hits the first high guard byte.
    p[12] = 0;
    myfree(p);
}
void overrunlowshort()
{
    auto *p = static_cast<char *>(mymalloc(5));
    // Hits the guard byte next to the data. For this 5-byte block the message gives the size
    // alone, while the 8-byte case below also lists contents.
    p[-1] = 0;
    myfree(p);
}
void overrunlowlong()
{
    auto *p = static_cast<unsigned char *>(mymalloc(8));
    // Fills in 250 to 255 and then 250, 251. Values above 127 show that the message prints the
    // bytes as unsigned numbers.
    for (int i = 0; i < 8; i++) p[i] = static_cast<unsigned char>(250 + i % 6);
    p[-2] = 'x';
    myfree(p);
}
void doublefree()
{
    // The message still names the size, 40, so the header has to stay readable after the first
    // release.
    void *p = mymalloc(40);
    myfree(p);
    myfree(p);
}
// The released block stays recognisable while other blocks come and go.
void doublefreeafterothers()
{
    void *p = mymalloc(24);
    myfree(p);
    // Twenty blocks of 0 to 19 bytes are taken and released in between; the 24-byte block must
    // still be known as freed, with its size.
    for (int i = 0; i < 20; i++) myfree(mymalloc(i));
    myfree(p);
}
void checkafterfree()
{
    void *p = mymalloc(7);
    myfree(p);
    // The expected message begins with "myfree:" although the call is mymemcheck.
    mymemcheck(p);
}
// Unlike the standard free, releasing a null pointer is fatal here.
void nullfree() { myfree(nullptr); }
void nullrealloc() { myrealloc(nullptr, 5); }
void nullcheck() { mymemcheck(nullptr); }
void negative() { mymalloc(-5); }

const misuse misuses[] = {
    {"overrun high", overrunhigh, "myfree: corrupted mem block (high) [12]"},
    {"overrun low, short block", overrunlowshort, "myfree: corrupted mem block (low) [5]"},
    {"overrun low, long block", overrunlowlong, "myfree: corrupted mem block (low) [8: 250,251,252,253,254,255,250,251]"},
    {"double free", doublefree, "myfree: freeing already freed memory [40]"},
    {"double free after others", doublefreeafterothers, "myfree: freeing already freed memory [24]"},
    {"check after free", checkafterfree, "myfree: freeing already freed memory [7]"},
    {"null free", nullfree, "myfree: adr==0"},
    {"null realloc", nullrealloc, "myrealloc: adr==0"},
    {"null check", nullcheck, "mymemcheck: adr==0"},
    {"negative size", negative, "bad mymalloc -5"},
};

TEST_F(Heap, MisuseStopsTheProgramWithItsMessage)
{
    // Every row gets its own child, so one broken heap cannot influence the next case.
    for (const auto &m : misuses) {
        SCOPED_TRACE(m.name);
        EXPECT_EXIT(m.act(), testing::ExitedWithCode(1), fatalline(m.message));
    }
}

// The address checker reserves far more address space than the limit below
// allows, so the test is left out of that build (GCC and clang say so
// differently).
#if defined(__SANITIZE_ADDRESS__)
#define VRN_ADDRESSCHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRN_ADDRESSCHECK 1
#endif
#endif
#if !defined(VRN_ADDRESSCHECK)
// A request the heap refuses: the address space of the dying child is held
// to 1 GB so that 5 GB can never be granted.
void hugerequest()
{
    rlimit lim{1LL << 30, 1LL << 30};
    setrlimit(RLIMIT_AS, &lim);
    // 5 << 30 bytes is 5 * 1024 = 5120 MB, the figure in the expected message.
    mymalloc(5LL << 30);
}

TEST_F(Heap, RefusedHugeRequestIsReportedInMegabytes)
{
    // Only the fixed start is escaped. The memory in use and the two numbers after it are left as
    // a live pattern because they are not known in advance.
    EXPECT_EXIT(hugerequest(), testing::ExitedWithCode(1),
                literal("Något gick fel!\nout of memory! 5120 MB wanted. Used: ") + "[0-9]+ MB, [0-9]+:[0-9]+\n");
}
#endif

// Whole-file loads, in a scratch folder of their own.
class Load : public Heap {
protected:
    void SetUp() override
    {
        // The override hides the base version, so it has to be called here for nocrashbox to be
        // set.
        Heap::SetUp();
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/vrnloadXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        write("ten.txt", "0123456789");
        write("empty.txt", "");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const char *name, const std::string &text)
    {
        std::ofstream f(dir / name, std::ios::binary);
        f << text;
    }
    std::string path(const char *name) { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(Load, WholeFileIntoABlock)
{
    auto *p = static_cast<char *>(myloadmalloc(path("ten.txt").c_str()));
    EXPECT_EQ(myloadsize, 10);
    // The block is exactly as long as the file, 10 bytes with no terminator, hence the explicit
    // length.
    EXPECT_EQ(std::string(p, 10), "0123456789");
    EXPECT_EQ(mymemcheck(p), 10);
    myfree(p);

    p = static_cast<char *>(myloadmallocf("%s/%s", dir.c_str(), "ten.txt"));
    EXPECT_EQ(myloadsize, 10);
    myfree(p);

    p = static_cast<char *>(tryloadmalloc(path("ten.txt").c_str()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(myloadsize, 10);
    myfree(p);
}

TEST_F(Load, MissingOrEmptyFileStopsTheStrictLoad)
{
    for (const char *name : {"missing.txt", "empty.txt"}) {
        std::string p = path(name);
        EXPECT_EXIT(myloadmalloc(p.c_str()), testing::ExitedWithCode(1),
                    fatalline("myloadmalloc: can't open " + p));
    }
    // A folder is no file to load either.
    EXPECT_EXIT(myloadmalloc(dir.c_str()), testing::ExitedWithCode(1), "can't open");
}

TEST_F(Load, TryLoadAnswersNullForMissingOrEmpty)
{
    for (const char *name : {"missing.txt", "empty.txt"}) {
        // A stale value that cannot be mistaken for the result: the failed load has to write the 0
        // itself.
        myloadsize = 99;
        EXPECT_EQ(tryloadmalloc(path(name).c_str()), nullptr) << name;
        EXPECT_EQ(myloadsize, 0) << name;
        myloadsize = 99;
        EXPECT_EQ(loadmallocpad(path(name).c_str(), 4), nullptr) << name;
        EXPECT_EQ(myloadsize, 0) << name;
    }
}

struct padcase {
    long long extra;
    long long size;
};

TEST_F(Load, PaddedLoadIsZeroFilled)
{
    // The file has 10 bytes, so extra 6 gives a block of 16 with bytes 10 to 15 zero. A negative
    // extra counts as none: -3 still gives 10.
    const padcase cases[] = {{1, 11}, {6, 16}, {0, 10}, {-3, 10}};
    for (const auto &c : cases) {
        auto *p = static_cast<unsigned char *>(loadmallocpad(path("ten.txt").c_str(), c.extra));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(myloadsize, c.size) << "extra " << c.extra;
        EXPECT_EQ(mymemcheck(p), c.size);
        EXPECT_EQ(std::memcmp(p, "0123456789", 10), 0);
        for (long long i = 10; i < c.size; i++) EXPECT_EQ(p[i], 0);
        myfree(p);
    }
}

}  // namespace
