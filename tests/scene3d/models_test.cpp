// The program data the build makes: every model the terrain-object table
// names reads cleanly from the build's data folder with its materials, and
// fits the cell it stands on; the window icon is a 32 x 32 picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/glm/glm.h"
#include "scene3d/terrain/terrobj.h"

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool mtlfromfile(const char *path, std::string &out, void *)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

TEST(ProgramData, EveryTerrainModelReads)
{
    std::set<std::string> files;
    for (int k = 0; k < TERRKINDS; k++)
        if (terrobj[k].source == src_model) files.insert(terrobj[k].file1);
    EXPECT_EQ(files.size(), 21u);
    for (const std::string &name : files) {
        SCOPED_TRACE(name);
        const std::string path = std::string(VRN_BUILD_DATA) + "/" + name;
        const std::string text = slurp(path);
        ASSERT_FALSE(text.empty()) << path;
        objmodel *m = nullptr;
        std::string err;
        ASSERT_EQ(glmParseOBJ(path.c_str(), text.data(), text.size(), mtlfromfile, nullptr, &m, err), 0) << err;
        EXPECT_GT(m->trianglecount, 4u);
        EXPECT_GT(m->texcoordcount, 0u) << "the texture rectangle is fitted to the coordinates";
        EXPECT_GT(m->materialcount, 1u);
        // Drawn at half size, a model stands within its cell and its neighbours.
        for (uint32_t i = 1; i <= m->vertexcount; i++) {
            const float *v = &m->vertices[3 * i];
            EXPECT_LE(std::abs(v[0]), 1.6f);
            EXPECT_LE(std::abs(v[2]), 1.6f);
            EXPECT_GE(v[1], 0.0f);
            EXPECT_LE(v[1], 9.0f);
        }
        glmFree(m);
    }
}

TEST(ProgramData, TheWindowIcon)
{
    const std::string bmp = slurp(std::string(VRN_BUILD_DATA) + "/vrn6icon.bmp");
    ASSERT_EQ(bmp.size(), 54u + 32 * 32 * 3);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[18]), 32);
    EXPECT_EQ(static_cast<unsigned char>(bmp[22]), 32);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
}

}  // namespace
