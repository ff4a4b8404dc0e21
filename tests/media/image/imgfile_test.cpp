/*
 * Checks the picture readers and writers against files in a scratch directory, some built byte by
 * byte and some made by the writers themselves. The writer tests compare exact bytes or load the
 * file again, and the reader tests feed chosen headers and look at the pixels. The loader hands
 * out RGBA with the bottom row first, so the TGA and PNG round trips flip the result before
 * comparing, while the SGI one does not. Loaded buffers belong to the caller and go back through
 * myfree. The last groups feed damaged files, which must give null, and check the packing into 16
 * bits.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "runtime/heap.h"
#include "tests/runtime/scratchdir.h"

namespace {

using px = std::array<uint8_t, 4>;

// Joins the pixels in list order, so a list reads as rows from left to right, one after another.
std::vector<uint8_t> pixels(std::initializer_list<px> list)
{
    std::vector<uint8_t> v;
    for (const px &p : list) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Takes ints so that values above 127 can be written plainly. Each must lie in 0 to 255, since
// only the low byte is kept.
std::string bytesof(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// A tga header: image type, size, bits and descriptor.
std::string tgahead(int type, int w, int h, int bits, int desc)
{
    // Width and height are stored low byte first: 30000 becomes 48, 117, as 117 * 256 + 48 =
    // 30000. The id length and the colour map fields stay 0, so the pixel data begins right after
    // these 18 bytes.
    return bytesof({0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, w & 255, w >> 8, h & 255, h >> 8, bits, desc});
}

// An SGI header: storage, channels, size; bytes per channel and dimension
// as given.
std::string sgihead(int storage, int w, int h, int channels, int bpc = 1, int dim = 3)
{
    // The header is always 512 bytes, and whatever is not set below stays 0. Numbers are stored
    // high byte first, the opposite of TGA. Only the low bytes of dimension and channels are
    // written, so both must stay below 256.
    std::string s(512, '\0');
    s[0] = 0x01, s[1] = static_cast<char>(0xDA);
    s[2] = static_cast<char>(storage), s[3] = static_cast<char>(bpc);
    s[5] = static_cast<char>(dim);
    s[6] = static_cast<char>(w >> 8), s[7] = static_cast<char>(w);
    s[8] = static_cast<char>(h >> 8), s[9] = static_cast<char>(h);
    s[11] = static_cast<char>(channels);
    return s;
}

// Owns a buffer returned by loadimg and frees it at the end of the scope, also when an ASSERT
// leaves the test early. It must not be copied, because both copies would free the same buffer.
struct loaded {
    uint8_t *img = nullptr;
    int w = 0, h = 0;
    ~loaded() { if (img) myfree(img); }
    // Row 0 is the first stored row, which after loadimg is the bottom of the picture. The picture
    // must have loaded, as img is not checked.
    px at(int x, int y) const
    {
        const uint8_t *p = img + (static_cast<size_t>(y) * w + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Red, green and blue differ within each colour, so a swapped channel order cannot go unnoticed.
const px A = {10, 20, 30, 255}, B = {200, 100, 50, 255};

TEST(TgaWriter, RunAndLiteralPacketsAsTheyAreWritten)
{
    scratchdir d;
    struct row { const char *name; std::vector<uint8_t> img; int w; std::string data; };
    // The top bit of a packet's first byte marks a run and the low seven bits hold the count less
    // one: 0x82 is a run of three, 0x81 a run of two and 0x00 a single literal pixel. Pixels are
    // stored as blue, green, red, alpha, so A appears as 30, 20, 10, 255.
    const row rows[] = {
        {"three equal pixels: one run", pixels({A, A, A}), 3, bytesof({0x82, 30, 20, 10, 255})},
        {"A then three B: literal then run", pixels({A, B, B, B}), 4,
         bytesof({0x00, 30, 20, 10, 255, 0x82, 50, 100, 200, 255})},
        {"two equal then one: a run of two and a literal", pixels({B, B, A}), 3,
         bytesof({0x81, 50, 100, 200, 255, 0x00, 30, 20, 10, 255})},
    };
    for (const row &r : rows) {
        const std::string p = d / "out.tga";
        ASSERT_EQ(savetga(r.img.data(), r.w, 1, p.c_str()), 1) << r.name;
        // The whole file is compared, so extra bytes after the last packet would fail too.
        // Descriptor 0x28 means 8 alpha bits and the top row first.
        const std::string want = tgahead(10, r.w, 1, 32, 0x28) + r.data;
        EXPECT_EQ(scratchdir::get(p), want) << r.name;
    }
}

TEST(TgaWriter, PacketsNeverCrossRowsAndRoundTripFlipped)
{
    scratchdir d;
    // 130 equal pixels make a run of 128 and a run of 2; the second row
    // starts its own packets.
    const int w = 130, h = 3;
    std::vector<uint8_t> img(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const px &c = y == 1 ? B : A;
            std::memcpy(&img[(static_cast<size_t>(y) * w + x) * 4], c.data(), 4);
        }
    // Rows 0 and 2 are otherwise both A, so without this pixel the picture would equal its own
    // flipped copy and a wrong row order would pass. It also makes row 0 one single pixel followed
    // by 129 equal ones.
    img[0] = 99;  // one odd pixel at the top-left corner
    for (int compress : {0, 1}) {
        const std::string p = d / "r.tga";
        ASSERT_EQ(savetga32(img.data(), w, h, p.c_str(), compress), 1);
        loaded l;
        l.img = loadimg(p.c_str(), &l.w, &l.h, 0);
        ASSERT_NE(l.img, nullptr);
        ASSERT_EQ(l.w, w);
        ASSERT_EQ(l.h, h);
        // The writer took the top row first and the loader returned the bottom row first, so the
        // rows are turned over before the bytes are compared.
        flipimg32(l.img, w, h);
        EXPECT_EQ(std::memcmp(l.img, img.data(), img.size()), 0) << compress;
    }
}

TEST(TgaReader, RowOrderFollowsTheDescriptor)
{
    scratchdir d;
    // File rows red then blue: with bit 0x20 clear the first is the bottom,
    // with it set the first is the top; both load bottom row first.
    const std::string red = bytesof({0, 0, 255}), blue = bytesof({255, 0, 0});
    const std::string bottomfirst = d.put("b.tga", tgahead(2, 1, 2, 24, 0x00) + red + blue);
    // The two rows are swapped together with the bit, so both files describe the same picture with
    // red below blue.
    const std::string topfirst = d.put("t.tga", tgahead(2, 1, 2, 24, 0x20) + blue + red);
    for (const std::string &p : {bottomfirst, topfirst}) {
        loaded l;
        l.img = loadimg(p.c_str(), &l.w, &l.h, 0);
        ASSERT_NE(l.img, nullptr) << p;
        EXPECT_EQ(l.at(0, 0), (px{255, 0, 0, 255})) << p;
        EXPECT_EQ(l.at(0, 1), (px{0, 0, 255, 255})) << p;
    }
}

TEST(TgaReader, OwnTransparencySkipsTheColourKeys)
{
    // Magenta and black under mode 4: an opaque 32-bit file is keyed like a
    // 24-bit one; one see-through pixel keeps the file's alpha.
    const std::string magenta = bytesof({255, 0, 255, 255}), black = bytesof({0, 0, 0, 255});
    // Both pixels have alpha 255, so the file's alpha says nothing and the keys of mode 4 apply:
    // magenta becomes a half-transparent black shadow and black becomes transparent.
    const std::string opaque = tgahead(2, 2, 1, 32, 0) + magenta + black;
    // The third pixel, with alpha 0, changes how the whole picture is treated: magenta and black
    // before it now come through untouched and opaque. The return value differs as well, so the
    // caller can tell which way was taken.
    const std::string seethrough = tgahead(2, 3, 1, 32, 0) + magenta + black + bytesof({9, 9, 9, 0});
    uint8_t dst[12];
    int w = 0, h = 0;
    EXPECT_EQ(tga2rgba32(reinterpret_cast<const uint8_t *>(opaque.data()), static_cast<long long>(opaque.size()), dst,
                         4, &w, &h),
              0);
    EXPECT_EQ((px{dst[0], dst[1], dst[2], dst[3]}), (px{0, 0, 0, 128}));
    EXPECT_EQ(dst[7], 0);
    EXPECT_EQ(tga2rgba32(reinterpret_cast<const uint8_t *>(seethrough.data()),
                         static_cast<long long>(seethrough.size()), dst, 4, &w, &h),
              3202);
    EXPECT_EQ((px{dst[0], dst[1], dst[2], dst[3]}), (px{255, 0, 255, 255}));
    EXPECT_EQ(dst[7], 255);
}

TEST(SgiWriter, RepeatedRowsAreWrittenOnce)
{
    scratchdir d;
    // Rows 0 and 1 equal, row 2 different.
    const int w = 5, h = 3;
    std::vector<uint8_t> img(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Row 2 differs from rows 0 and 1 in all four channels, alpha included, so the check
            // on its offset holds for every channel.
            const px c = y < 2 ? px{uint8_t(x * 10), 7, 7, 255} : px{1, 2, 3, 4};
            std::memcpy(&img[(static_cast<size_t>(y) * w + x) * 4], c.data(), 4);
        }
    const std::string p = d / "s.sgi";
    ASSERT_EQ(savesgi32(img.data(), w, h, p.c_str(), 1), 1);
    const std::string f = scratchdir::get(p);
    // Reads a number stored high byte first. The casts to uint8_t matter: where char is signed, a
    // byte above 127 would otherwise spread its sign over the upper bits.
    auto u32 = [&](size_t at) {
        return (uint32_t(uint8_t(f[at])) << 24) | (uint32_t(uint8_t(f[at + 1])) << 16) |
               (uint32_t(uint8_t(f[at + 2])) << 8) | uint8_t(f[at + 3]);
    };
    for (int c = 0; c < 4; c++) {
        // Both tables hold one 4-byte entry for each row of each channel, ordered by channel and
        // then row. With h = 3 the offsets start at 512, the lengths at 512 + 48 = 560 and the row
        // data at 512 + 96 = 608.
        const size_t off0 = 512 + 4 * (c * h), len0 = 512 + 16 * h + 4 * (c * h);
        // Row 1 points at the bytes of row 0 and has the same length, while row 2 has a place of
        // its own.
        EXPECT_EQ(u32(off0 + 4), u32(off0)) << c;
        EXPECT_EQ(u32(len0 + 4), u32(len0)) << c;
        EXPECT_NE(u32(off0 + 8), u32(off0)) << c;
    }
    // Row data starts after both tables; channel 1 of row 0 (five 7s) is one
    // run packet and the closing 0.
    EXPECT_EQ(u32(512), 512u + 32 * h);
    // Channel 1 starts after only two stored rows of channel 0, rows 0 and 2. Row 1 adds no bytes,
    // so its length is left out of the sum.
    EXPECT_EQ(u32(512 + 4 * h), 512u + 32 * h + u32(512 + 16 * h) + u32(512 + 16 * h + 8));
    const size_t g = u32(512 + 4 * h);
    EXPECT_EQ(f.substr(g, 3), bytesof({5, 7, 0}));
    for (int storage : {0, 1}) {
        ASSERT_EQ(savesgi32(img.data(), w, h, p.c_str(), storage), 1);
        loaded l;
        l.img = loadimg(p.c_str(), &l.w, &l.h, 0);
        ASSERT_NE(l.img, nullptr);
        // No flip here: savesgi32 and loadimg agree on which row comes first.
        EXPECT_EQ(std::memcmp(l.img, img.data(), img.size()), 0) << storage;
    }
}

TEST(SgiReader, ThreeChannelsLoadOpaque)
{
    scratchdir d;
    // The samples lie channel by channel: reds 10, 20, then greens 30, 40, then blues 50, 60.
    // Pixel 0 takes the first of each, and the missing alpha is filled with 255.
    const std::string p = d.put("three.sgi", sgihead(0, 2, 1, 3) + bytesof({10, 20, 30, 40, 50, 60}));
    loaded l;
    l.img = loadimg(p.c_str(), &l.w, &l.h, 0);
    ASSERT_NE(l.img, nullptr);
    EXPECT_EQ(l.at(0, 0), (px{10, 30, 50, 255}));
    EXPECT_EQ(l.at(1, 0), (px{20, 40, 60, 255}));
}

TEST(SgiReader, AnUnsupportedSgiHeaderIsNotTriedAsAnythingElse)
{
    scratchdir d;
    const std::string body(64, '\0');
    // Two bytes per channel is the unsupported part. TGA has no signature at its start, so a file
    // that falls through to that reader could be taken for a picture; the SGI mark has to settle
    // the type.
    const std::string p = d.put("two.sgi", sgihead(0, 2, 1, 3, 2) + body);
    int w = 0, h = 0;
    EXPECT_EQ(loadimg(p.c_str(), &w, &h, 0), nullptr);
    EXPECT_EQ(imgfiletype(p.c_str(), &w, &h), -2);
}

TEST(PngFiles, RoundTripAndProbe)
{
    scratchdir d;
    // The transparent and the half-transparent pixel show that alpha survives the trip and that
    // colour is not multiplied by it.
    const std::vector<uint8_t> img = pixels({A, B, {0, 0, 0, 0}, {1, 2, 3, 128}, A, B});
    const std::string p = d / "p.png";
    ASSERT_EQ(rgba32_2_pngfile(img.data(), 2, 3, p.c_str()), 1);
    int w = 0, h = 0;
    EXPECT_EQ(imgfiletype(p.c_str(), &w, &h), IMG_PNG);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(pngfileinfo(p.c_str(), &w, &h), 1);
    loaded l;
    l.img = loadimg(p.c_str(), &l.w, &l.h, 0);
    ASSERT_NE(l.img, nullptr);
    flipimg32(l.img, 2, 3);
    EXPECT_EQ(std::memcmp(l.img, img.data(), img.size()), 0);
}

TEST(JpegFiles, OnlyTheSizeIsRead)
{
    scratchdir d;
    // Start, an application segment of 16 bytes, then a progressive frame
    // of 300 x 200.
    std::string j = bytesof({0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
    j += std::string(14, 'x');
    // After the length 17 and the sample depth 8 comes the height, then the width, each high byte
    // first: 0, 200 is 200 and 1, 44 is 256 + 44 = 300.
    j += bytesof({0xFF, 0xC2, 0, 17, 8, 0, 200, 1, 44, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::string p = d.put("p.jpg", j);
    int w = 0, h = 0;
    EXPECT_EQ(imgfiletype(p.c_str(), &w, &h), IMG_JPEG);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    // Cut inside the frame: the size is beyond what is there.
    const std::string cut = j.substr(0, 24);
    EXPECT_EQ(jpeginfo(reinterpret_cast<const uint8_t *>(cut.data()), static_cast<long long>(cut.size()), &w, &h), 1);
    EXPECT_EQ(imgfiletype((d / "none.tga").c_str(), &w, &h), IMG_MISSING);
}

TEST(HostileImages, CutAndCorruptFilesGiveNull)
{
    scratchdir d;
    const std::string rle3 = tgahead(10, 4, 1, 24, 0) + bytesof({0x83, 1, 2, 3});
    std::string sgirle = sgihead(1, 2, 1, 3);
    // Row table of three channels pointing at one row; lengths unused.
    for (int c = 0; c < 3; c++) sgirle += bytesof({0, 0, 2, 0x18});
    // The header of 512 bytes and two tables of 12 bytes each end at 536, which is the 0x218
    // written as each channel's offset. Whatever is appended next is therefore the row that all
    // three channels read.
    sgirle += std::string(12, '\0');
    const std::string goodrow = bytesof({2, 9, 0});
    std::string png;
    {
        // The damaged PNG rows start from a file that the writer made, so each differs from a
        // valid one only in what its row changes.
        const std::vector<uint8_t> img = pixels({A, B, A, B});
        const std::string p = d / "src.png";
        rgba32_2_pngfile(img.data(), 2, 2, p.c_str());
        png = scratchdir::get(p);
    }
    struct row { const char *name; std::string bytes; };
    // The SGI rows break a picture 2 wide: 0x82 promises two literals with one present, 5 and 0x83
    // give five and three values, and 1, 9 stops without the closing 0. The PNG rows overwrite
    // bytes 16 to 23, the width and height, with 30000 or 2^31 - 1 a side. New rows belong at the
    // end, because rows[4], the huge TGA header, is used by position below.
    const row rows[] = {
        {"raw tga cut", tgahead(2, 4, 4, 24, 0) + bytesof({1, 2, 3, 4, 5, 6})},
        {"rle tga cut in a literal", tgahead(10, 4, 1, 24, 0) + bytesof({0x03, 1, 2, 3, 4, 5, 6})},
        {"rle tga short of pixels", tgahead(10, 4, 2, 24, 0) + bytesof({0x83, 1, 2, 3})},
        {"tga id past the end", bytesof({200}) + tgahead(2, 1, 1, 24, 0).substr(1) + bytesof({1, 2, 3})},
        {"huge tga header", tgahead(2, 30000, 30000, 32, 0) + std::string(64, '\1')},
        {"huge rle tga header", tgahead(10, 30000, 30000, 32, 0) + std::string(64, '\1')},
        {"sgi verbatim cut", sgihead(0, 4, 4, 4) + std::string(10, '\1')},
        {"sgi row table cut", sgihead(1, 4, 100, 4) + std::string(10, '\1')},
        {"sgi offset past the end", sgihead(1, 2, 1, 3) + bytesof({0x7F, 0, 0, 0}) + std::string(20, '\0')},
        {"sgi row runs past the data", sgirle + bytesof({0x82, 1})},
        {"sgi row wider than the picture", sgirle + bytesof({5, 9, 0})},
        {"sgi literal wider than the picture", sgirle + bytesof({0x83, 1, 2, 3, 0})},
        {"sgi row without its end", sgirle + bytesof({1, 9})},
        {"png cut", png.substr(0, png.size() / 2)},
        {"png with a lying size", png.substr(0, 16) + bytesof({0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30}) + png.substr(24)},
        {"png signature only", png.substr(0, 30)},
        {"png claiming 2^31 a side", png.substr(0, 16) + bytesof({0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}) +
                                         png.substr(24)},
    };
    // The good SGI row loads, so the rows above fail for what they break.
    {
        const std::string p = d.put("good.sgi", sgirle + goodrow);
        loaded l;
        l.img = loadimg(p.c_str(), &l.w, &l.h, 0);
        ASSERT_NE(l.img, nullptr);
        // The row 2, 9, 0 is a run of two 9s and the end mark, read once for each channel, so both
        // pixels are (9, 9, 9) and opaque.
        EXPECT_EQ(l.at(1, 0), (px{9, 9, 9, 255}));
    }
    for (const row &r : rows) {
        const std::string p = d.put("bad.img", r.bytes);
        int w = 0, h = 0;
        uint8_t *img = loadimg(p.c_str(), &w, &h, 0);
        EXPECT_EQ(img, nullptr) << r.name;
        // The check above does not stop the test, so a buffer that was returned after all is freed
        // and the remaining rows still run.
        if (img) myfree(img);
        // The 16-bit loader is given the same damaged file, so both loaders must refuse it.
        uint16_t *img16 = loadimg16(p.c_str(), &w, &h, 0);
        EXPECT_EQ(img16, nullptr) << r.name;
        if (img16) myfree(img16);
    }
    // A missing file is a refusal, not the end of the program.
    int w = 0, h = 0;
    EXPECT_EQ(loadimg((d / "absent.tga").c_str(), &w, &h, 0), nullptr);
    // The header asks for 30000 * 30000 * 4 = 3.6 billion bytes of pixels and only 64 follow, so
    // the size check alone must answer 0.
    EXPECT_EQ(imgdatafits(reinterpret_cast<const uint8_t *>(rows[4].bytes.data()),
                          static_cast<long long>(rows[4].bytes.size())),
              0);
}

TEST(SixteenBitLoads, TgaPacksWithTheGivenDither)
{
    scratchdir d;
    const std::string p = d.put("c.tga", tgahead(2, 2, 1, 24, 0) + bytesof({0, 0, 255, 255, 255, 255}));
    int w = 0, h = 0;
    uint16_t *img = loadtga16(p.c_str(), &w, &h, 0, 0);
    ASSERT_NE(img, nullptr);
    // Pure red fills its five bits. With 0 as the last argument they sit at bit 11, 31 << 11 =
    // 0xF800; with 1 they sit at bit 10, 31 << 10 = 0x7C00.
    EXPECT_EQ(img[0], 0xF800);
    EXPECT_EQ(img[1], 0xFFFF);
    myfree(img);
    img = loadtga16(p.c_str(), &w, &h, 0, 1);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img[0], 0x7C00);
    myfree(img);
}

}  // namespace
