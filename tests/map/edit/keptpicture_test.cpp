// The editor's kept copy of the shown picture: made without copying at the
// entry, each row copied only before a highlight first colours it, the
// picture's own colours read through it throughout, and the shown picture
// given back whole.
#include "editfx.h"

#include <cstring>
#include <vector>

#include "map/picture/bigmap.h"
#include "runtime/heap.h"

namespace {

using editfx::drawrows;
using editfx::editworld;

class KeptPicture : public editworld {
protected:
    static constexpr int W = 8, H = 6;
    std::vector<uint8_t> own;
    void SetUp() override
    {
        editworld::SetUp();
        editfx::plane0(W, H, 3);
        drawrows({"11111111", "11111111", "11222211", "11222211", "33333333", "33333333"});
        bigmap[0].rgba = static_cast<uint8_t *>(mymalloc(W * H * 4));
        own.resize(W * H * 4);
        for (int i = 0; i < W * H * 4; i++) own[i] = static_cast<uint8_t>(i * 7 + 3);
        std::memcpy(bigmap[0].rgba, own.data(), own.size());
    }
    void TearDown() override
    {
        freekeptpictures();
        myfree(bigmap[0].rgba);
        bigmap[0].rgba = nullptr;
        editworld::TearDown();
    }
    // Every pixel as the picture's own colour through the kept picture.
    void readsown()
    {
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                uint8_t c[4];
                ASSERT_EQ(getmappixel(x, y, c), 1);
                EXPECT_EQ(std::memcmp(c, &own[(y * W + x) * 4], 4), 0) << x << "," << y;
            }
    }
    static std::vector<uint8_t> keptrows() { return editpic[0].kept; }
};

TEST_F(KeptPicture, RowsAreCopiedOnlyWhenColouredAndGivenBackWhole)
{
    struct row {
        const char *what;
        int province;  // 0: every province coloured
        std::vector<uint8_t> kept;
    };
    const row rows[] = {
        {"the middle province", 2, {0, 0, 1, 1, 0, 0}},
        {"the bottom province", 3, {0, 0, 0, 0, 1, 1}},
        {"every province", 0, {1, 1, 1, 1, 1, 1}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        freekeptpictures();
        ASSERT_EQ(keeppicture(0), 1);
        EXPECT_EQ(keptrows(), std::vector<uint8_t>(H, 0)) << "the entry copies no row";
        readsown();
        if (r.province)
            CP(r.province, 100, 50, 200, 150);
        else
            CAP(150);
        EXPECT_EQ(keptrows(), r.kept);
        EXPECT_NE(std::memcmp(bigmap[0].rgba, own.data(), own.size()), 0) << "the highlight shows";
        readsown();
        ASSERT_EQ(restorepicture(0), 1);
        EXPECT_EQ(std::memcmp(bigmap[0].rgba, own.data(), own.size()), 0) << "the picture is given back";
        readsown();
    }
}

}  // namespace
