// Building and reading packets field by field.
#include "net/packet/packet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/log.h"

namespace {

using bytes = std::vector<unsigned char>;

// Builds with the transport marked as started and hands the built bytes
// over as the current packet, as a receiving end would see them.
class Fields : public testing::Test {
public:
    void SetUp() override
    {
        oldlevel = debuglevel;
        // The transport must count as started before tcp_newpacket(), which otherwise ends the
        // process, as NeedsTheTransport checks.
        tcp_setstarted(1);
        tcp_newpacket();
    }
    void TearDown() override
    {
        // tcp_takecurrent() hands over the buffer that read() allocated, so it's freed here.
        std::free(tcp_takecurrent());
        tcp_freebuild();
        tcp_setstarted(0);
        debuglevel = oldlevel;
    }
    // Returns a copy, which stays valid when the next tcp_newpacket() reuses the build buffer.
    bytes built() { return bytes(tcp_builtdata(), tcp_builtdata() + tcp_builtlen()); }
    void read(const bytes &b)
    {
        // Frees the packet of the previous read() before replacing it, so a case may call read()
        // as often as it likes. The new buffer comes from malloc to match that free, with one
        // spare byte so that an empty packet still asks for a nonzero size.
        std::free(tcp_takecurrent());
        auto *p = static_cast<unsigned char *>(std::malloc(b.size() + 1));
        if (!b.empty()) std::memcpy(p, b.data(), b.size());
        tcp_setcurrent(p, static_cast<int>(b.size()));
    }
    int oldlevel = 1;
};

TEST(Building, NeedsTheTransport)
{
    tcp_setstarted(0);
    // EXPECT_EXIT runs the call in a child process, so the exit doesn't end the test run; the text
    // is matched against the child's stderr.
    EXPECT_EXIT(tcp_newpacket(), testing::ExitedWithCode(1), "tcp not inited");
}

// The field encodings' edge cases, one row each.
struct fieldcase {
    const char *name;
    void (*run)(Fields &t);
};

const fieldcase fieldcases[] = {
    {"dynamic ints take one three or five bytes",
     [](Fields &t) {
        struct row {
            int v;
            bytes want;
        };
        // The lead bytes 0x80 and 0x81 announce a four-byte and a two-byte value, so a single byte
        // covers only -126 to 127. -127 would itself be 0x81 and has to take the longer form 81 81
        // FF. 32768 no longer fits a signed short and takes five bytes.
        const row rows[] = {
            {127, {0x7F}},
            {-126, {0x82}},
            {-127, {0x81, 0x81, 0xFF}},
            {128, {0x81, 0x80, 0x00}},
            {32768, {0x80, 0x00, 0x80, 0x00, 0x00}},
            {-1, {0xFF}},
            {0, {0x00}},
            {-32768, {0x81, 0x00, 0x80}},
            {-2147483647 - 1, {0x80, 0x00, 0x00, 0x00, 0x80}},
        };
        for (const row &r : rows) {
            tcp_newpacket();
            putdynint(r.v);
            EXPECT_EQ(t.built(), r.want) << r.v;
            t.read(t.built());
            EXPECT_EQ(getdynint(), r.v);
            EXPECT_EQ(tcp_remaining(), 0);
        }
     }},
    {"sparse arrays carry only what is not zero",
     [](Fields &t) {
        const int a[5] = {0, 7, 0, 0, -2};
        tcp_psi(a, 5);
        // Each nonzero element is its index followed by the value, lowest byte first: 01 with 7,
        // 04 with -2, and then the end marker FF.
        EXPECT_EQ(t.built(), (bytes{0x01, 0x07, 0, 0, 0, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}));
        t.read(t.built());
        // Filled with nines to prove that reading also sets the elements that weren't sent to
        // zero.
        int back[5] = {9, 9, 9, 9, 9};
        tcp_gsi(back, 5);
        EXPECT_EQ(std::vector<int>(back, back + 5), (std::vector<int>{0, 7, 0, 0, -2}));

        const short z[4] = {};
        tcp_newpacket();
        tcp_pss(z, 4);
        EXPECT_EQ(t.built(), bytes{0xFF});
        const short s[3] = {0, 0, -300};
        tcp_newpacket();
        tcp_pss(s, 3);
        t.read(t.built());
        short sb[3] = {1, 1, 1};
        tcp_gss(sb, 3);
        EXPECT_EQ(sb[0], 0);
        EXPECT_EQ(sb[2], -300);
     }},
    {"a bad sparse index is logged and the next index read after it",
     [](Fields &t) {
        // Index 9 of an array of 5; its value bytes are then read as indexes.
        t.read({0x09, 0x01, 0x05, 0x00, 0x00, 0x00, 0xFF});
        // The bad index 9 is reported and only that byte is skipped. The next byte, 01, is then
        // taken as an index and 05 00 00 00 as its value, so a[1] becomes 5 before FF ends the
        // array.
        int a[5];
        testing::internal::CaptureStdout();
        tcp_gsi(a, 5);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("tcp_gsi, bad 9/5"), std::string::npos) << said;
        EXPECT_EQ(a[1], 5);
        // A packet that ends without the end marker ends the array there.
        t.read({0x02, 0x03, 0x00, 0x00, 0x00});
        tcp_gsi(a, 5);
        EXPECT_EQ(a[2], 3);
     }},
    {"every field round trips",
     [](Fields &t) {
        tcp_pb(200);
        tcp_ps(-12345);
        tcp_pi(-7);
        // All eight bytes differ, so a swapped or dropped byte can't go unnoticed.
        tcp_pi64(0x0102030405060708LL);
        tcp_pstr("Ostvall");
        tcp_pbs("xyz", 3);
        // A length of 0 must add nothing even though the pointer is valid; tcp_remaining() would
        // show any leftover at the end.
        tcp_pbs("nothing", 0);
        t.read(t.built());
        // Peeking leaves the position alone, so getbyte() returns the same 200. From here the
        // reads must follow the order of the writes.
        EXPECT_EQ(peekbyte(), 200);
        EXPECT_EQ(getbyte(), 200);
        EXPECT_EQ(getshort(), -12345);
        EXPECT_EQ(getint(), -7);
        EXPECT_EQ(getint64(), 0x0102030405060708LL);
        char name[32];
        getstring(name, sizeof name);
        EXPECT_STREQ(name, "Ostvall");
        char xyz[3];
        getbytes(xyz, 3);
        EXPECT_EQ(std::string(xyz, 3), "xyz");
        EXPECT_EQ(tcp_remaining(), 0);
     }},
    {"reading past the end gives the default and keeps the position",
     [](Fields &t) {
        struct row {
            const char *name;
            int (*get)();
            int fallback;
            const char *warning;
        };
        // getint2 differs from getint in giving -1 and not 0 when the data runs out. getint64
        // returns another type and can't sit in this table, so it's checked further down.
        const row rows[] = {
            {"getbyte", getbyte, 0, "*** Warning: getbyte past end\n"},
            {"getshort", getshort, 0, "*** Warning: getshort past end\n"},
            {"getint", getint, 0, "*** Warning: getint past end\n"},
            {"getint2", getint2, -1, "*** Warning: getint2 past end\n"},
            {"getdynint", getdynint, 0, "*** Warning: getdynint past end\n"},
        };
        for (const row &r : rows) {
            t.read({});
            testing::internal::CaptureStdout();
            EXPECT_EQ(r.get(), r.fallback) << r.name;
            EXPECT_EQ(testing::internal::GetCapturedStdout(), r.warning);
        }
        // Three bytes left: the int is refused and the next byte read is the
        // first of the three.
        t.read({0xAA, 0xBB, 0xCC});
        testing::internal::CaptureStdout();
        EXPECT_EQ(getint(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** Warning: getint past end\n");
        EXPECT_EQ(getbyte(), 0xAA);
        // A dynamic int whose short is cut.
        t.read({0x81, 0x01});
        debuglevel = 0;
        // 0x81 promises a two-byte value but one byte is left, so the read gives 0 and the
        // position returns to the lead byte, not to the one after it.
        EXPECT_EQ(getdynint(), 0);
        EXPECT_EQ(tcp_readpos(), 0);
        EXPECT_EQ(getint64(), 0);
     }},
    {"a long string is cut to the buffer and consumed whole",
     [](Fields &t) {
        const std::string forty(40, 'q');
        tcp_pstr(forty.c_str());
        tcp_pb(9);
        t.read(t.built());
        char buf[32];
        // The return value counts what was consumed, 40 characters and the terminator, while the
        // buffer keeps 31 and its own terminator. The 9 read next proves the position is past the
        // whole string.
        EXPECT_EQ(getstring(buf, sizeof buf), 41);
        EXPECT_EQ(std::string(buf), forty.substr(0, 31));
        EXPECT_EQ(getbyte(), 9);
        // A string the packet cuts ends where the packet ends.
        t.read({'a', 'b'});
        debuglevel = 0;
        getstring(buf, sizeof buf);
        EXPECT_STREQ(buf, "ab");
     }},
    {"file fields are bounded by the caller",
     [](Fields &t) {
        // The process id keeps test runs going on at the same time out of each other's files.
        const auto dir = std::filesystem::temp_directory_path() / ("vrnpacket" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string src = (dir / "orders.2h").string(), dst = (dir / "copy.2h").string();
        std::ofstream(src) << "the orders of Ostvall";
        putfile2(src.c_str());
        t.read(t.built());
        // The file has 21 bytes and the caller allows 10, so it's refused.
        EXPECT_EQ(getfile2(dst.c_str(), 10), -1);
        EXPECT_EQ(tcp_readpos(), 4);  // the size is read, the file's bytes are not
        EXPECT_EQ(getbyte(), 't');
        t.read(t.built());
        EXPECT_EQ(getfile2(dst.c_str(), 1000), 21);
        std::ifstream in(dst);
        std::string got;
        std::getline(in, got);
        EXPECT_EQ(got, "the orders of Ostvall");
        // A size beyond the packet's end is refused, not filled with zeros.
        bytes cut = t.built();
        // Leaves the four size bytes, which still say 21, and only six bytes of content.
        cut.resize(10);
        t.read(cut);
        debuglevel = 0;
        // The copy from the successful read has to go first, or the check that nothing was written
        // would find it.
        std::filesystem::remove(dst);
        EXPECT_EQ(getfile2(dst.c_str(), 1000), -1);
        EXPECT_FALSE(std::filesystem::exists(dst));
        std::filesystem::remove_all(dir);
     }},
    {"a field ending at the capacity fits and one byte more stops",
     [](Fields &) {
        tcp_newpacket();
        // The fill takes 9999996 bytes, so the four-byte int ends exactly at the capacity of
        // 10000000.
        std::vector<unsigned char> fill(10000000 - 4, 1);
        tcp_pbs(fill.data(), static_cast<int>(fill.size()));
        tcp_pi(5);
        EXPECT_EQ(tcp_builtlen(), 10000000);
        // The failing call happens in a child process, so the full packet is still intact here for
        // the growth check below.
        EXPECT_EXIT(tcp_pb(1), testing::ExitedWithCode(1), "tcp_pb: too large packet \\(10000000\\)");
        // A grown buffer keeps what was built.
        tcp_growbuffer(10000100);
        tcp_pb(7);
        EXPECT_EQ(tcp_builtlen(), 10000001);
        // The int 5 is stored lowest byte first, so its last byte, at index 9999999, is 0. The new
        // 7 follows directly after it.
        EXPECT_EQ(tcp_builtdata()[9999999], 0);
        EXPECT_EQ(tcp_builtdata()[10000000], 7);
     }},
    {"the dump shows rows of four bytes at level two",
     [](Fields &t) {
        // Six bytes give one full row and one short row. Values are shown in hexadecimal, padded
        // to two columns.
        t.read({1, 2, 3, 4, 0xab, 6});
        debuglevel = 2;
        testing::internal::CaptureStdout();
        tcp_dumppacket();
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("Packet Len: 6\n"), std::string::npos);
        EXPECT_NE(said.find(" 1  2  3  4\n"), std::string::npos);
        EXPECT_NE(said.find("ab  6"), std::string::npos);
        debuglevel = 1;
        testing::internal::CaptureStdout();
        tcp_dumppacket();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
     }},
};

class Encodings : public Fields, public testing::WithParamInterface<fieldcase> {};

TEST_P(Encodings, Hold)
{
    // In this style a death test runs the test binary again and repeats the case up to the exit
    // check, so the steps before that check must be repeatable.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Edges, Encodings, testing::ValuesIn(fieldcases), [](const auto &info) {
    std::string n;
    // googletest accepts only letters, digits and underscores in these names, and they must be
    // unique, so two case names may not differ in punctuation alone. The cast is needed because
    // isalnum is undefined for negative char values.
    for (const char *c = info.param.name; *c; c++) n += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});


}  // namespace
