/*
 * Builds small sprite files in memory and checks which of them checktrs accepts: a null result
 * means the file passes, anything else is a text saying what is wrong. goodfile makes the
 * undamaged bytes, the tests cut or overwrite them, and rd32 finds a sprite's data so that a cut
 * lands inside it. The last test takes the same kind of damage through the sprite store, which
 * ends the process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/sprite/sprcheck.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "media/sprite/sprwrite.h"
#include "tests/runtime/scratchdir.h"

namespace {

// A good two-sprite file of the version asked, one raw and one packed.
std::vector<uint8_t> goodfile(int version)
{
    static std::vector<uint8_t> px(4 * 4 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 3] = 255;
    const sprpic pics[2] = {{px.data(), 4, 4, 0, sprstore::raw}, {px.data(), 4, 4, 0, sprstore::packed}};
    const sprlabelrec labels[1] = {{1, "second"}};
    // Labels go in from version 3 on; older versions get a null table and a count of 0.
    return buildtrs(version, pics, 2, version >= 3 ? labels : nullptr, version >= 3 ? 1 : 0, 0);
}

uint32_t rd32(const std::vector<uint8_t> &f, size_t at)
{
    return uint32_t(f[at]) << 24 | uint32_t(f[at + 1]) << 16 | uint32_t(f[at + 2]) << 8 | f[at + 3];
}

TEST(SpriteFileBounds, WholeFilesOfEveryVersionPass)
{
    for (int v = 0; v <= 4; v++) {
        const std::vector<uint8_t> f = goodfile(v);
        EXPECT_EQ(checktrs(f.data(), static_cast<long long>(f.size())), nullptr) << "version " << v;
    }
}

TEST(SpriteFileBounds, DamagedFilesAreRefusedWithWhatIsWrong)
{
    struct damage {
        const char *what;
        int version;
        void (*hurt)(std::vector<uint8_t> &);
        const char *message;
    };
    // The header takes 12 bytes, with the sprite count in bytes 4 and 5 and the version in 6 and
    // 7; directory entries of 12 bytes follow. Setting byte 4 to 0x40 turns the count 2 into
    // 0x4002 = 16386. rd32(f, 12 + 12 + 8) reads the data offset in sprite 1's entry.
    const damage cases[] = {
        {"cut in the header", 4, [](std::vector<uint8_t> &f) { f.resize(6); }, "cut short"},
        {"not TCS", 4, [](std::vector<uint8_t> &f) { f[1] = 'X'; }, "no TCS header"},
        {"version past 127", 4, [](std::vector<uint8_t> &f) { f[6] = 0, f[7] = 200; }, "version 200"},
        {"more sprites than the directory holds", 4, [](std::vector<uint8_t> &f) { f[4] = 0x40; }, "directory of 16386"},
        {"raw pixels cut", 4, [](std::vector<uint8_t> &f) { f[16] = 0x7f; }, "sprite 0: its pixels"},
        {"packed data cut", 4,
         [](std::vector<uint8_t> &f) { f.resize(rd32(f, 12 + 12 + 8) + 5); }, "sprite 1: its packed data"},
        {"old packed data cut", 2,
         [](std::vector<uint8_t> &f) { f.resize(rd32(f, 12 + 12 + 8) + 3); }, "sprite 1: its packed data"},
        {"label table without its end", 3,
         [](std::vector<uint8_t> &f) {
             // Cut right after the label's name: the end marker is gone.
             f.resize(12 + 2 * 12 + 4 + 7);
         },
         "label"},
    };
    for (const damage &d : cases) {
        std::vector<uint8_t> f = goodfile(d.version);
        d.hurt(f);
        const char *why = checktrs(f.data(), static_cast<long long>(f.size()));
        ASSERT_NE(why, nullptr) << d.what;
        EXPECT_NE(std::string(why).find(d.message), std::string::npos) << d.what << ": " << why;
    }
}

TEST(SpriteFileBounds, EveryCutOfAGoodFileIsRefused)
{
    // Any shorter file loses data that a reader would look for.
    const std::vector<uint8_t> f = goodfile(4);
    for (size_t n = 0; n < f.size(); n++) EXPECT_NE(checktrs(f.data(), static_cast<long long>(n)), nullptr) << n << " bytes";
}

TEST(SpriteFileBounds, TheStoreEndsNamingADamagedFile)
{
    scratchdir dir;
    std::vector<uint8_t> f = goodfile(4);
    // Sprite 1's packed data ends the file, so losing three bytes cuts into it.
    f.resize(f.size() - 3);
    dir.put("weapon.trs", std::string(f.begin(), f.end()));
    // The exit happens in a child process, so the store opened there leaves this process
    // untouched.
    EXPECT_EXIT(
        {
            initsprites(dir.path.c_str());
            ctrsf(31);
        },
        testing::ExitedWithCode(1), "Sprite file 31 '.*/weapon.trs' is damaged: sprite 1: its packed data runs past");
}

}  // namespace
