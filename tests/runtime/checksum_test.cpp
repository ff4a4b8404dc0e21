/*
 * Compares the checksum of buffers, strings and files, and the two text hashes, with fixed
 * numbers. A file must give the same sum as its bytes in memory, and one that is missing or empty
 * ends the process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/checksum.h"
#include "runtime/heap.h"
#include "runtime/exit.h"
#include "scratchdir.h"

namespace {

struct ckcase {
    std::string bytes;
    // For "a" the state 0 rotates to 0, XOR 97 gives 97, and 98 * 1 * 256 = 25088 is added: 25185.
    uint32_t expected;
};

// Values worked by hand from the rule: rotate left 6, XOR the byte, add
// (byte + 1) * (position + 1) * 256.
const ckcase ckcases[] = {
    {"", 0},
    {std::string(1, '\0'), 256},
    {std::string(1, '\xFF'), 65791},
    {"a", 25185},
    {"ab", 1662498},
    {"abc", 106476771},
};

TEST(Checksum, HandWorkedValues)
{
    for (const ckcase &c : ckcases) {
        EXPECT_EQ(checksum(c.bytes.data(), static_cast<int64_t>(c.bytes.size())), c.expected)
            << "bytes of length " << c.bytes.size();
    }
    EXPECT_EQ(checksum("abc", 0), 0u);
    EXPECT_EQ(checksum("abc", -5), 0u);
    EXPECT_EQ(strchecksum("abc"), 106476771u);
    EXPECT_EQ(strchecksum(""), 0u);
}

TEST(Checksum, FileAgreesWithLoadedBytes)
{
    scratchdir d;
    // Long enough for the added product to wrap past 32 bits and to span
    // several read blocks.
    std::string bytes;
    for (int i = 0; i < 70001; i++) bytes += static_cast<char>(i % 7 == 0 ? 0xFF : i * 31);
    std::string path = d.put("big.bin", bytes);
    // An arbitrary marker: filechecksum has to leave this global as it found it, so a caller's
    // earlier load size survives.
    myloadsize = 4242;
    EXPECT_EQ(filechecksum("%s", path.c_str()), checksum(bytes.data(), static_cast<int64_t>(bytes.size())));
    EXPECT_EQ(myloadsize, 4242);
    d.put("abc.txt", "abc");
    EXPECT_EQ(filechecksum("%s/%s", d.path.c_str(), "abc.txt"), 106476771u);
}

TEST(ChecksumDeath, MissingOrEmptyFileEndsTheProgram)
{
    nocrashbox = 1;
    scratchdir d;
    std::string empty = d.put("empty", "");
    EXPECT_EXIT(filechecksum("%s/none", d.path.c_str()), testing::ExitedWithCode(1), "myloadmalloc: can't open .*/none");
    EXPECT_EXIT(filechecksum("%s", empty.c_str()), testing::ExitedWithCode(1), "myloadmalloc: can't open");
}

struct hashcase {
    const char *text;
    // The two hashes agree on the ASCII text and part at the byte 0xE9, so one cannot replace the
    // other for such text.
    uint32_t str, buf;
};

const hashcase hashcases[] = {
    {"", 0, 0},
    {"abc", 306637791, 306637791},
    {"\xE9", 3419589409u, 835860763},
};

TEST(StrHash, SignedAndUnsignedBytes)
{
    for (const hashcase &c : hashcases) {
        EXPECT_EQ(strhash(c.text), c.str) << c.text;
        EXPECT_EQ(bufhash(c.text, static_cast<int>(std::strlen(c.text))), c.buf) << c.text;
    }
    EXPECT_EQ(bufhash("abc", 0), 0u);
}

}  // namespace
