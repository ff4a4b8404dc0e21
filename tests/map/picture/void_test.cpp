// The Void's plane of a new game, added without a window: its picture
// "nexus.tga" is rendered through LoadBigMap and its provinces come from
// the picture's marker dots.
#include "../mapfx.h"

#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "world/provinces/terrain.h"

namespace {

using mapfx::mapfolders;

TEST_F(mapfolders, VoidPlaneRendersNexusWithoutAWindow)
{
    settings.textonly = 1;
    settings.nothread = 1;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int p = addvoid("nexus.tga", "nexus.map", "");
    const std::string log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    debuglevel = 0;
    ASSERT_GT(p, 0) << maperror;
    EXPECT_NE(log.find("RenderMapTGA pnr" + std::to_string(p)), std::string::npos)
        << "the picture is rendered when the plane is added";
    // The map file's size command lets the picture go; the next look renders
    // it again.
    activeplane = p;
    ASSERT_EQ(LoadBigMap(), 1) << maperror;
    activeplane = 0;
    const bigmaprec &b = bigmap[p];
    ASSERT_NE(b.rgba, nullptr);
    EXPECT_GT(b.width, 0);
    EXPECT_GT(b.height, 0);
    EXPECT_NE(std::string(b.imagepath).find("nexus.tga"), std::string::npos);
    ASSERT_GE(plane[p].last, plane[p].first) << "provinces from the marker dots";
    for (int l = plane[p].first; l <= plane[p].last; l++) EXPECT_TRUE(landmap[l].terrain & tmask(tb_void));
    // Nothing of The Void is hidden: its picture keeps the file's alpha.
    int opaque = 0;
    for (long long i = 0; i < static_cast<long long>(b.width) * b.height; i++) opaque += b.rgba[i * 4 + 3] == 255;
    EXPECT_EQ(opaque, b.width * b.height);
    settings.textonly = 0;
    settings.nothread = 0;
}

}  // namespace
