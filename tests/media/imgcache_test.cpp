#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "media/image/imgfile.h"
#include "media/imgcache.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "tests/runtime/scratchdir.h"

namespace {

// A small picture whose pixels say where they are: R the column, G the row
// as written (row 0 the file's top), B the picture's number.
std::string picture(const scratchdir &d, int k, int w = 4, int h = 3)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(k), p[3] = 255;
        }
    const std::string path = d / ("pic" + std::to_string(k) + ".tga");
    savetga32(px.data(), w, h, path.c_str(), 0);
    return path;
}

struct rgba {
    int r = -1, g = -1, b = -1, a = -1;
};

int pixel(const std::string &path, int x, int y, int mode, rgba *out)
{
    return imgpixel(path.c_str(), x, y, &out->r, &out->g, &out->b, &out->a, mode);
}

class ImageCache : public testing::Test {
protected:
    scratchdir d;
    void SetUp() override
    {
        initconv();
        clearimgcache();
    }
    void TearDown() override { clearimgcache(); }
};

TEST_F(ImageCache, PixelModesWrapAndCountFromTheTop)
{
    const std::string p = picture(d, 1, 64, 5);
    rgba c;
    struct row { int x, y, mode, result, r, g; };
    const row rows[] = {
        {-1, 0, 2, 1, 63, 4},   // wraps to column 63 of the bottom row
        {64, -1, 2, 1, 0, 0},   // and to the top row from below
        {3, 0, 1, 1, 3, 0},     // mode 1: y 0 is the last stored row, the top
        {3, 0, 0, 1, 3, 4},     // mode 0: y 0 is the bottom
        {64, 0, 0, 0, 0, 0},    // outside
        {-1, 0, 1, 0, 0, 0},
        {0, 5, 1, 0, 0, 0},
    };
    for (const row &r : rows) {
        EXPECT_EQ(pixel(p, r.x, r.y, r.mode, &c), r.result) << r.x << "," << r.y << " mode " << r.mode;
        EXPECT_EQ(c.r, r.r) << r.x << "," << r.y << " mode " << r.mode;
        EXPECT_EQ(c.g, r.g) << r.x << "," << r.y << " mode " << r.mode;
    }
    EXPECT_EQ(pixel("", 0, 0, 0, &c), -1);
    EXPECT_EQ(pixel(d / "absent.tga", 0, 0, 0, &c), -1);
    EXPECT_EQ(c.a, 0);
}

TEST_F(ImageCache, CopiesComeFromTheCacheAndAFullCacheReplacesARandomSlot)
{
    std::vector<std::string> files;
    for (int k = 0; k < MAXIMAGECACHE + 1; k++) files.push_back(picture(d, k));
    rgba c;
    for (int k = 0; k < MAXIMAGECACHE; k++) ASSERT_EQ(pixel(files[k], 0, 0, 0, &c), 1) << k;
    EXPECT_EQ(imgcachehighest(), MAXIMAGECACHE - 1);
    // A cached picture is not read again: its file may go.
    std::remove(files[7].c_str());
    EXPECT_EQ(pixel(files[7], 1, 0, 0, &c), 1);
    EXPECT_EQ(c.b, 7);
    uint8_t *copy = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(loadcachedimg(files[7].c_str(), &w, &h, &copy), 1);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(copy[2], 7);
    myfree(copy);

    ASSERT_EQ(pixel(files[MAXIMAGECACHE], 0, 0, 0, &c), 1);
    const int slot = findcachedimg(files[MAXIMAGECACHE].c_str());
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, MAXIMAGECACHE);
    EXPECT_EQ(imgcachehighest(), MAXIMAGECACHE - 1);
    int kept = 0;
    for (int k = 0; k < MAXIMAGECACHE; k++) kept += findcachedimg(files[k].c_str()) >= 0;
    EXPECT_EQ(kept, MAXIMAGECACHE - 1);
    EXPECT_EQ(loadcachedimg((d / "absent.tga").c_str(), &w, &h, &copy), -1);
}

TEST_F(ImageCache, TrimmingFreesTheTopSlots)
{
    std::vector<std::string> files;
    rgba c;
    for (int k = 0; k < 230; k++) {
        files.push_back(picture(d, k));
        ASSERT_EQ(pixel(files[k], 0, 0, 0, &c), 1);
    }
    trimimgcache(50);
    EXPECT_EQ(imgcachehighest(), 205);
    EXPECT_EQ(findcachedimg(files[205].c_str()), 205);
    EXPECT_EQ(findcachedimg(files[206].c_str()), -1);
    EXPECT_EQ(findcachedimg(files[229].c_str()), -1);
    ASSERT_EQ(pixel(files[229], 0, 0, 0, &c), 1);
    EXPECT_EQ(findcachedimg(files[229].c_str()), 206);
}

// Asks every millisecond until the loader answers, at most five seconds.
unsigned waittexture(const std::string &path, int mode)
{
    for (int i = 0; i < 5000; i++) {
        const unsigned t = bgload_std(path.c_str(), mode, 100, 0, 0);
        if (t) return t;
        mysleep(1);
    }
    return 0;
}

void waitdone()
{
    // Every job done shows as a held job that no worker touches any more;
    // a short settle is enough once the workers are let go.
    for (int i = 0; i < 200; i++) mysleep(1);
}

class BackgroundLoader : public testing::Test {
protected:
    scratchdir d;
    void SetUp() override
    {
        // The start-up's own count, whichever test of this program starts
        // the loader first.
        bgload_init(9);
        bgloadhold(0);
    }
    void TearDown() override { bgloadhold(0); }
};

TEST_F(BackgroundLoader, OneFileAskedEveryFrame)
{
    const std::string p = picture(d, 1);
    const int before = bgloadjobs();
    bgloadhold(1);
    EXPECT_EQ(bgload_std(p.c_str(), 0, 100, 0, 0), 0u);  // posts
    EXPECT_EQ(bgloadjobs(), before + 1);
    EXPECT_EQ(bgload_std(p.c_str(), 0, 100, 0, 0), 0u);  // still waiting
    EXPECT_EQ(bgloadjobs(), before + 1);
    bgloadhold(0);
    EXPECT_NE(waittexture(p, 0), 0u);  // taken: the slot is free again
    EXPECT_EQ(bgloadjobs(), before);
    EXPECT_EQ(bgload_std(p.c_str(), 0, 100, 0, 0), 0u);  // a new job
    EXPECT_EQ(bgloadjobs(), before + 1);
    EXPECT_NE(waittexture(p, 0), 0u);
}

TEST_F(BackgroundLoader, TwoModesAreTwoJobsAndTwoTextures)
{
    const std::string p = picture(d, 2);
    bgloadhold(1);
    const int before = bgloadjobs();
    bgload_std(p.c_str(), 0, 100, 0, 0);
    bgload_std(p.c_str(), 4, 100, 0, 0);
    EXPECT_EQ(bgloadjobs(), before + 2);
    bgloadhold(0);
    const unsigned a = waittexture(p, 0), b = waittexture(p, 4);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
}

TEST_F(BackgroundLoader, AFullTableWaitsAndThenGivesUpItsOldestUntakenJob)
{
    ASSERT_EQ(bgloadjobs(), 0);
    std::vector<std::string> files;
    for (int k = 0; k < BGJOBS + 1; k++) files.push_back(picture(d, k));
    bgloadhold(1);
    for (int k = 0; k < BGJOBS; k++) EXPECT_EQ(bgload_std(files[k].c_str(), 0, 100, 0, 0), 0u);
    EXPECT_EQ(bgloadjobs(), BGJOBS);
    EXPECT_EQ(bgload_std(files[BGJOBS].c_str(), 0, 100, 0, 0), 0u);  // no room: not posted
    EXPECT_EQ(bgloadjobs(), BGJOBS);
    bgloadhold(0);
    waitdone();
    // Every job is done and none taken: the 21st picture takes the slot of
    // the one done first.
    EXPECT_NE(waittexture(files[BGJOBS], 0), 0u);
    EXPECT_EQ(bgloadjobs(), BGJOBS - 1);
    for (int k = 0; k < BGJOBS; k++) waittexture(files[k], 0);
    EXPECT_EQ(bgloadjobs(), 0);
}

TEST_F(BackgroundLoader, AFileThatDoesNotDecodeGivesThePlaceholder)
{
    const std::string bad = d.put("bad.tga", "this is no picture at all, only words");
    EXPECT_NE(waittexture(bad, 0), 0u);
    EXPECT_NE(waittexture(d / "absent.png", 0), 0u);
    EXPECT_EQ(bgloadjobs(), 0);
}

TEST_F(BackgroundLoader, PicturesAndSgiSavesByPolling)
{
    const std::string p = picture(d, 9, 5, 2);
    uint8_t *img = nullptr;
    int w = 0, h = 0, r = 0;
    for (int i = 0; i < 5000 && (r = bgloadimg(p.c_str(), &w, &h, 0, &img)) == 0; i++) mysleep(1);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(img[2], 9);
    const std::string out = d / "saved.sgi";
    for (int i = 0; i < 5000 && (r = bgsavesgi(img, w, h, out.c_str(), 1)) == 0; i++) mysleep(1);
    EXPECT_EQ(r, 1);
    int sw = 0, sh = 0;
    EXPECT_EQ(imgfiletype(out.c_str(), &sw, &sh), 4);
    myfree(img);
    // A second start changes nothing.
    const int workers = bgloadthreads();
    EXPECT_EQ(bgload_init(4), 1);
    EXPECT_EQ(bgloadthreads(), workers);
}

TEST(ImageLoader, WorkerCountIsClampedAndFixedOnce)
{
    bgload_init(9);
    EXPECT_EQ(bgloadthreads(), 4);
    bgload_init(1);
    EXPECT_EQ(bgloadthreads(), 4);
    initconv();
    initconv();
    EXPECT_EQ(imagecacheready(), 1);
}

}  // namespace
