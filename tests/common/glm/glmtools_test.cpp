// The model tools: measuring and fitting, reversed winding, smooth normals,
// generated texture coordinates, welding, the writer read back by the
// reader, and the VRML-style reader with its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/glm/glm.h"
#include "runtime/heap.h"

namespace {

const std::string objdir = std::string(VRN_FIXTURES) + "/obj/";

objmodel *cube() { return glmReadOBJ((objdir + "cube.obj").c_str()); }

// Reads a model from text alone. There is no callback for a library, so the text must not name
// one. EXPECT is used because ASSERT needs a function that returns nothing.
objmodel *fromtext(const std::string &text)
{
    objmodel *m = nullptr;
    std::string why;
    EXPECT_EQ(glmParseOBJ("mem/t.obj", text.data(), text.size(), nullptr, nullptr, &m, why), 0) << why;
    return m;
}

std::string temp(const std::string &name) { return testing::TempDir() + "glmtools_" + name; }

// Binary mode keeps the line ends as given. The stream closes on return, so a reader called next
// finds the whole text.
void spill(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// Vertex numbers count from 1. The pointer leads into the model's own array and lasts no longer
// than that array.
const float *vert(const objmodel *m, uint32_t i) { return &m->vertices[3 * i]; }

// Per group name: each triangle's three corners as vertex, texture and
// normal values, in the group's order.
using corners = std::vector<std::vector<float>>;
// Compares models by value and not by index, since a model written and read back may number its
// normals anew. Groups are keyed by name because the reader puts the newest first, which turns
// their order round. The model must have the arrays that the mode asks for.
std::map<std::string, corners> bygroup(const objmodel *m, unsigned mode)
{
    std::map<std::string, corners> out;
    for (const objgroup *g = m->groups; g; g = g->next) {
        corners &c = out[g->name];
        for (uint32_t i = 0; i < g->trianglecount; i++) {
            const objtriangle &t = m->triangles[g->triangles[i]];
            std::vector<float> row;
            for (int k = 0; k < 3; k++) {
                // A corner takes 3 floats, plus 2 for texture and 3 for a normal: smooth with
                // texture gives 8 for a corner and 24 for a triangle.
                row.insert(row.end(), vert(m, t.vertex[k]), vert(m, t.vertex[k]) + 3);
                if (mode & GLM_TEXTURE)
                    row.insert(row.end(), &m->texcoords[2 * t.texcoord[k]], &m->texcoords[2 * t.texcoord[k]] + 2);
                if (mode & GLM_SMOOTH)
                    row.insert(row.end(), &m->normals[3 * t.normal[k]], &m->normals[3 * t.normal[k]] + 3);
                // The facet normal is repeated at all three corners, so that a row has the same
                // shape as one with a normal for each corner.
                if (mode & GLM_FLAT)
                    row.insert(row.end(), &m->facetnorms[3 * t.facet], &m->facetnorms[3 * t.facet] + 3);
            }
            c.push_back(row);
        }
    }
    return out;
}

}  // namespace

TEST(ObjTools, ExtentIsLargestMinusSmallest)
{
    // x runs from 1 to 3, y from -2 to 4 and z from 5 to 7, which gives 2, 6 and 2.
    objmodel *m = fromtext("v 1 -2 5\nv 3 4 5\nv 2 0 7\nf 1 2 3\n");
    float d[3];
    glmExtent(m, d);
    EXPECT_FLOAT_EQ(d[0], 2);
    EXPECT_FLOAT_EQ(d[1], 6);
    EXPECT_FLOAT_EQ(d[2], 2);
    glmFree(m);
}

TEST(ObjTools, UnitCubeFitAnswersItsFactorOnce)
{
    objmodel *m = fromtext("v 1 -2 5\nv 3 4 5\nv 2 0 7\nf 1 2 3\n");
    // The largest extent, 6, is brought to 2, so the factor is 2 / 6. A second fit finds 2 already
    // there and must answer 1 and move nothing beyond rounding.
    EXPECT_FLOAT_EQ(glmFitUnitCube(m), 2.0f / 6);
    // Floats 3 to 11 are the three vertices; entry 0 is unused.
    std::vector<float> once(m->vertices + 3, m->vertices + 12);
    EXPECT_NEAR(glmFitUnitCube(m), 1.0f, 1e-6);
    for (int i = 0; i < 9; i++) EXPECT_NEAR(m->vertices[3 + i], once[i], 1e-6);
    float d[3];
    glmExtent(m, d);
    EXPECT_NEAR(std::fmax(d[0], std::fmax(d[1], d[2])), 2, 1e-6);
    glmFree(m);
}

TEST(ObjTools, FlippingTwiceRestoresTheModel)
{
    objmodel *m = cube();
    glmFacetNormals(m);
    glmVertexNormals(m, 90);
    std::vector<objtriangle> tris(m->triangles, m->triangles + m->trianglecount);
    // One more than the count, because the normals start at index 1.
    std::vector<float> fn(m->facetnorms, m->facetnorms + 3 * (m->facetnormcount + 1));
    std::vector<float> vn(m->normals, m->normals + 3 * (m->normalcount + 1));
    glmFlipWinding(m);
    // Flipping swaps the first and last corner with all they carry, and turns the normals round.
    EXPECT_EQ(m->triangles[0].vertex[0], tris[0].vertex[2]);
    EXPECT_EQ(m->triangles[0].texcoord[2], tris[0].texcoord[0]);
    EXPECT_FLOAT_EQ(m->facetnorms[4], -fn[4]);
    glmFlipWinding(m);
    // Two swaps and two changes of sign give back the same bits, so exact comparison is right
    // here.
    EXPECT_EQ(0, std::memcmp(tris.data(), m->triangles, tris.size() * sizeof(objtriangle)));
    EXPECT_TRUE(std::equal(fn.begin(), fn.end(), m->facetnorms));
    EXPECT_TRUE(std::equal(vn.begin(), vn.end(), m->normals));
    glmFree(m);
}

TEST(ObjTools, VertexNormalsByAngle)
{
    objmodel *m = cube();
    // The facet normals must exist first, since the vertex normals are made from them.
    glmFacetNormals(m);
    // At 0 nothing is averaged: every corner copies its own facet normal.
    testing::internal::CaptureStdout();
    // Twelve triangles with three corners each make 36 normals when nothing is shared.
    glmVertexNormals(m, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "glmVertexNormals(): 36 normals generated\n");
    for (uint32_t i = 0; i < m->trianglecount; i++)
        for (int k = 0; k < 3; k++)
            for (int c = 0; c < 3; c++)
                EXPECT_FLOAT_EQ(m->normals[3 * m->triangles[i].normal[k] + c], m->facetnorms[3 * m->triangles[i].facet + c]);

    // Every corner of the origin's triangles: at 89 its own face's normal,
    // at 91 the mean of the three faces.
    for (float angle : {89.0f, 91.0f}) {
        // Neighbouring faces of a cube stand 90 degrees apart, so 89 keeps them separate and 91
        // joins them.
        SCOPED_TRACE(angle);
        glmVertexNormals(m, angle);
        int seen = 0;
        for (uint32_t i = 0; i < m->trianglecount; i++) {
            const objtriangle &t = m->triangles[i];
            for (int k = 0; k < 3; k++) {
                // Vertex 1 is the corner at the origin, where three faces meet.
                if (t.vertex[k] != 1) continue;
                seen++;
                const float *n = &m->normals[3 * t.normal[k]];
                const float *f = &m->facetnorms[3 * t.facet];
                // The three faces look along -x, -y and -z. Their mean, brought to length 1, has
                // -1 / sqrt(3), about -0.577, in each part.
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(n[c], angle < 90 ? f[c] : -1 / std::sqrt(3.0f), 1e-5);
            }
        }
        // Two triangles from each of the three faces, so no face weighs more than another. The
        // count also catches a loop that compared nothing.
        EXPECT_EQ(seen, 6);
    }
    glmFree(m);
}

TEST(ObjTools, GeneratedTextureCoordinates)
{
    objmodel *m = fromtext("v -1 0 -1\nv 1 2 1\nv 1 0 -1\nvn 0 1 0\nvn 1 0 0\nvn 0 0 1\nf 1//1 2//2 3//3\n");
    // Makes one coordinate for each vertex: u is (x + 1) / 2 and v is (z + 1) / 2, so vertex 1
    // gets (0, 0) and vertex 2 gets (1, 1).
    glmPlanarTexture(m);
    ASSERT_EQ(m->texcoordcount, 3u);
    // The largest extent is 2, so x and z map from -1..1 onto 0..1.
    EXPECT_FLOAT_EQ(m->texcoords[2], 0);
    EXPECT_FLOAT_EQ(m->texcoords[3], 0);
    EXPECT_FLOAT_EQ(m->texcoords[4], 1);
    EXPECT_FLOAT_EQ(m->texcoords[5], 1);
    EXPECT_EQ(m->triangles[0].texcoord[1], 2u);
    glmSlantTexture(m);
    EXPECT_FLOAT_EQ(m->texcoords[4], 3);
    EXPECT_FLOAT_EQ(m->texcoords[5], 3);
    // Here the coordinates follow the normals, one for each, so a corner's texture index must
    // equal its normal index, as the last check says.
    glmSphereTexture(m);
    ASSERT_EQ(m->texcoordcount, 3u);
    // f is 1 / pi and brings the angles down to the range 0 to 1: pi becomes 1 and pi / 2 becomes
    // 0.5.
    const float pi = 3.14159265f, f = 0.3183098510851024f;
    // (0, 1, 0): phi = asin(1) + pi/2 = pi, theta = pi/2.
    EXPECT_NEAR(m->texcoords[2], pi * f, 1e-5);
    EXPECT_NEAR(m->texcoords[3], pi / 2 * f, 1e-5);
    // (1, 0, 0): r = 0, so both are 0.
    EXPECT_FLOAT_EQ(m->texcoords[4], 0);
    EXPECT_FLOAT_EQ(m->texcoords[5], 0);
    // (0, 0, 1): y is 0, so phi = pi/2; x is 0, so theta = pi/2.
    EXPECT_NEAR(m->texcoords[6], pi / 2 * f, 1e-5);
    EXPECT_NEAR(m->texcoords[7], pi / 2 * f, 1e-5);
    EXPECT_EQ(m->triangles[0].texcoord[2], m->triangles[0].normal[2]);
    glmFree(m);
}

TEST(ObjTools, RezoomSaysWhatItDid)
{
    struct row {
        const char *coords;
        const char *said;
        float u1;
    };
    // The first row already lies within 0 to 1. In the second u is 2 throughout, so there is no
    // width to scale. In the third u spans 2 and v spans 4; both are scaled by 1 / 4, the larger
    // span, to keep the proportions.
    const row rows[] = {
        {"vt 0 0\nvt 1 1\nvt 0.5 0.2\n", "no rezoom necessary\n", 0.5f},
        {"vt 2 0\nvt 2 1\nvt 2 3\n", "no rezoom possible\n", 2},
        {"vt -1 0\nvt 1 4\nvt 0 2\n", "rezoom scale 0.250000,0.250000\n", 0.25f},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.said);
        objmodel *m = fromtext(std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\n") + r.coords + "f 1/1 2/2 3/3\n");
        testing::internal::CaptureStdout();
        glmRezoomTexture(m);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.said);
        // Index 6 is the u of the third coordinate. In the last row it is 0, and (0 - -1) * 0.25 =
        // 0.25.
        EXPECT_FLOAT_EQ(m->texcoords[6], r.u1);
        glmFree(m);
    }
}

TEST(ObjTools, WeldingMergesToTheFirstKeptVertex)
{
    // Vertex 3 is a copy of vertex 1, and vertex 4 lies 0.001 away from vertex 2.
    objmodel *m = fromtext("v 0 0 0\nv 1 0 0\nv 0 0 0\nv 1 0.001 0\nf 1 2 3\nf 3 4 2\n");
    testing::internal::CaptureStdout();
    // Vectors merge when they differ by less than epsilon, so with 0 not even equal ones do.
    glmWeld(m, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "glmWeld(): 0 redundant vertices.\n");
    EXPECT_EQ(m->vertexcount, 4u);
    testing::internal::CaptureStdout();
    // Now vertex 3 goes to 1, and vertex 4 moves up to number 3. The faces 1 2 3 and 3 4 2 become
    // 1 2 1 and 1 3 2.
    glmWeld(m, 0.0001f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "glmWeld(): 1 redundant vertices.\n");
    EXPECT_EQ(m->vertexcount, 3u);
    EXPECT_EQ(m->triangles[0].vertex[2], 1u) << "the copy maps to the first";
    EXPECT_EQ(m->triangles[1].vertex[0], 1u);
    EXPECT_EQ(m->triangles[1].vertex[1], 3u);
    EXPECT_FLOAT_EQ(m->vertices[3 * 3 + 1], 0.001f);
    // 0.001 is below 0.01, so the last two vertices merge as well, and the index 3 becomes 2.
    glmWeld(m, 0.01f);
    EXPECT_EQ(m->vertexcount, 2u);
    EXPECT_EQ(m->triangles[1].vertex[1], 2u);
    glmFree(m);
}

TEST(ObjTools, TheGridWeldsAsTheWalkDoes)
{
    // A lattice with jitter: the grid's mapping must equal the plain walk's
    // (a non-finite epsilon takes the walk).
    std::string text;
    // A fixed seed and a plain generator on unsigned numbers, whose overflow wraps by the
    // language's rules. The shift comes before the mask and leaves 15 bits.
    unsigned seed = 7;
    auto next = [&]() { return (seed = seed * 1103515245u + 12345u) >> 16 & 0x7FFF; };
    // The jitter in x is 0, 0.003 or 0.006. With an epsilon of 0.004 the middle one is near both
    // others, but those two are not near each other, so the result depends on which came first. A
    // grid that ignored the order would differ from the walk.
    for (int i = 0; i < 600; i++)
        text += "v " + std::to_string((next() % 9) * 0.1 + (next() % 3) * 0.003) + " " +
                std::to_string((next() % 9) * 0.1) + " " + std::to_string((next() % 4) * 0.05) + "\n";
    std::vector<float> a, b;
    objmodel *m = fromtext(text);
    // The merge writes into the vectors it is given, so the walk needs its own copy from before.
    std::vector<float> copy(m->vertices, m->vertices + 3 * (m->vertexcount + 1));
    // The call changes n1 from the number of vectors going in to the number kept; n2 holds on to
    // the first.
    uint32_t n1 = m->vertexcount, n2 = m->vertexcount;
    float *k1 = _glmMergeVectors(m->vertices, &n1, 0.004f);
    // The walk: the same merge one vector at a time against a list.
    std::vector<float> kept;
    std::vector<uint32_t> map;
    for (uint32_t i = 1; i <= n2; i++) {
        const float *v = &copy[3 * i];
        uint32_t found = 0;
        // Stops at the first kept vector that is near enough, not the nearest. The answer is j + 1
        // because kept vectors are numbered from 1.
        for (uint32_t j = 0; j < kept.size() / 3 && !found; j++)
            if (std::fabs(v[0] - kept[3 * j]) < 0.004f && std::fabs(v[1] - kept[3 * j + 1]) < 0.004f &&
                std::fabs(v[2] - kept[3 * j + 2]) < 0.004f)
                found = j + 1;
        if (!found) {
            kept.insert(kept.end(), v, v + 3);
            found = static_cast<uint32_t>(kept.size() / 3);
        }
        map.push_back(found);
    }
    ASSERT_EQ(n1, kept.size() / 3);
    // Makes sure that the lattice did give something to merge.
    EXPECT_LT(n1, 600u);
    // The merge leaves each vector's new number in the place of its x.
    for (uint32_t i = 1; i <= m->vertexcount; i++) EXPECT_EQ(static_cast<uint32_t>(m->vertices[3 * i]), map[i - 1]);
    // Kept vectors are copied and not averaged, so they must match exactly. The result also starts
    // at entry 1, hence the + 3.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), k1 + 3));
    // The merged array belongs to the caller, apart from the model.
    myfree(k1);
    glmFree(m);
}

TEST(ObjTools, EveryWriterModeReadsBack)
{
    // Both kinds of normals are made before the loop, so the writer has what any of the modes asks
    // for.
    objmodel *m = cube();
    glmFacetNormals(m);
    glmVertexNormals(m, 45);
    const unsigned modes[] = {GLM_NONE,
                              GLM_FLAT,
                              GLM_SMOOTH,
                              GLM_TEXTURE,
                              GLM_FLAT | GLM_TEXTURE,
                              GLM_SMOOTH | GLM_TEXTURE,
                              GLM_FLAT | GLM_SMOOTH | GLM_TEXTURE | GLM_MATERIAL,
                              GLM_COLOR | GLM_MATERIAL};
    for (unsigned mode : modes) {
        SCOPED_TRACE(mode);
        const std::string path = temp("out" + std::to_string(mode) + ".obj");
        testing::internal::CaptureStdout();
        glmWriteOBJ(m, path.c_str(), mode);
        const std::string said = testing::internal::GetCapturedStdout();
        // Just these three flags change what a corner holds. When flat and smooth are both asked
        // for, the writer says so and smooth wins.
        unsigned served = mode & (GLM_FLAT | GLM_SMOOTH | GLM_TEXTURE);
        if ((served & GLM_FLAT) && (served & GLM_SMOOTH)) {
            EXPECT_NE(said.find("(using smooth)"), std::string::npos);
            served &= ~GLM_FLAT;
        }
        objmodel *back = glmReadOBJ(path.c_str());
        ASSERT_EQ(back->vertexcount, m->vertexcount);
        ASSERT_EQ(back->trianglecount, m->trianglecount);
        for (uint32_t i = 1; i <= m->vertexcount; i++)
            for (int c = 0; c < 3; c++) EXPECT_NEAR(back->vertices[3 * i + c], m->vertices[3 * i + c], 1e-6);
        // The flat form comes back as normals: one per facet.
        unsigned backmode = served;
        // The file has no form for facet normals other than as ordinary normals, so a flat model
        // is read from facetnorms on one side and compared with normals on the other.
        if (backmode & GLM_FLAT) backmode = (backmode & ~GLM_FLAT) | GLM_SMOOTH;
        const auto want = bygroup(m, served), got = bygroup(back, backmode);
        ASSERT_EQ(want.size(), got.size());
        for (const auto &[name, rows] : want) {
            SCOPED_TRACE(name);
            ASSERT_EQ(got.count(name), 1u);
            const corners &g = got.at(name);
            ASSERT_EQ(g.size(), rows.size());
            // The sizes of the lists were compared first, so the indexes below stay inside both.
            for (size_t r = 0; r < rows.size(); r++)
                for (size_t c = 0; c < rows[r].size(); c++) EXPECT_NEAR(g[r][c], rows[r][c], 1e-5);
        }
        if (!(served & (GLM_SMOOTH | GLM_FLAT))) {
            EXPECT_EQ(back->normalcount, 0u);
        }
        if (mode & GLM_MATERIAL) {
            ASSERT_EQ(back->materialcount, m->materialcount);
            for (const objgroup *g = m->groups; g; g = g->next) {
                // Looked up by name, since the order of the groups turns round on reading.
                const objgroup *bg = back->groups;
                while (bg && std::strcmp(bg->name, g->name) != 0) bg = bg->next;
                ASSERT_NE(bg, nullptr);
                const objmaterial &a = m->materials[g->material], &b = back->materials[bg->material];
                EXPECT_STREQ(a.name, b.name);
                // Shininess is scaled once by the writer and back by the reader, and passes
                // through decimal text between, hence the wider tolerance.
                EXPECT_NEAR(a.shininess, b.shininess, 1e-3) << "through both scalings";
                for (int c = 0; c < 3; c++) {
                    EXPECT_NEAR(a.diffuse[c], b.diffuse[c], 1e-6);
                    EXPECT_NEAR(a.ambient[c], b.ambient[c], 1e-6);
                    EXPECT_NEAR(a.specular[c], b.specular[c], 1e-6);
                }
            }
        } else {
            EXPECT_EQ(back->materials, nullptr);
        }
        glmFree(back);
        std::remove(path.c_str());
        std::remove(temp("cube.mtl").c_str());
    }
    glmFree(m);
}

TEST(ObjTools, WriterDropsWhatTheModelLacks)
{
    // The model has vertices and one face but no normals and no texture coordinates, so all three
    // flags must fall away, one warning for each, and the face is written with bare vertex
    // numbers.
    objmodel *m = fromtext("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::string path = temp("bare.obj");
    testing::internal::CaptureStdout();
    glmWriteOBJ(m, path.c_str(), GLM_FLAT | GLM_SMOOTH | GLM_TEXTURE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "glmWriteOBJ() warning: flat normal output requested with no facet normals defined.\n"
              "glmWriteOBJ() warning: smooth normal output requested with no normals defined.\n"
              "glmWriteOBJ() warning: texture coordinate output requested with no texture coordinates defined.\n");
    std::ifstream f(path);
    // The brackets around the first iterator are needed: without them the line would declare a
    // function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("#  Wavefront OBJ generated by GLM library\n"), std::string::npos);
    EXPECT_NE(text.find("\nf 1 2 3\n"), std::string::npos);
    std::remove(path.c_str());
    glmFree(m);
}

TEST(ObjToolsDeathTest, WriterEndsOnAFileItCannotCreate)
{
    // The block runs in a child process that ends inside the writer, so its model needs no
    // freeing.
    EXPECT_EXIT(
        {
            objmodel *m = fromtext("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
            glmWriteOBJ(m, "/nonexistent-folder/x.obj", GLM_NONE);
        },
        testing::ExitedWithCode(1), "glmWriteOBJ\\(\\) failed: can't open file \"/nonexistent-folder/x.obj\" to write");
}

TEST(Vrml, APyramidReadsUpright)
{
    testing::internal::CaptureStdout();
    objmodel *m = ReadVRMLObj((objdir + "pyramid.wrl").c_str());
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(said.find("Model: "), std::string::npos);
    // Five points and six triangles: two for the square base and one for each of the four sides.
    EXPECT_NE(said.find(" Vertices: 5\n Triangles: 6\n Groups: 1\n"), std::string::npos);
    EXPECT_EQ(m->vertexcount, 5u);
    EXPECT_EQ(m->trianglecount, 6u);
    // The apex (1, 1, 3) stands up: y is the old z, z the old -y.
    EXPECT_FLOAT_EQ(m->vertices[3 * 5], 1);
    EXPECT_FLOAT_EQ(m->vertices[3 * 5 + 1], 3);
    EXPECT_FLOAT_EQ(m->vertices[3 * 5 + 2], -1);
    // The square base fans from its first index, counted from 1.
    const uint32_t fan[2][3] = {{1, 4, 3}, {1, 3, 2}};
    for (int t = 0; t < 2; t++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(m->triangles[t].vertex[k], fan[t][k]);
    EXPECT_EQ(m->triangles[5].vertex[2], 5u);
    ASSERT_EQ(m->groupcount, 1u);
    EXPECT_STREQ(m->groups->name, "default");
    EXPECT_EQ(m->groups->trianglecount, 6u);
    EXPECT_EQ(m->normalcount, 0u);
    EXPECT_EQ(m->normals, nullptr);
    EXPECT_EQ(m->texcoordcount, 0u);
    EXPECT_EQ(m->texcoords, nullptr);
    glmFree(m);
}

TEST(Vrml, HostileTextsGiveAModelOrARefusal)
{
    // Three points and an open list of indexes, which most rows below finish in their own way.
    // Indexes count from 0 and -1 ends a polygon, so 3 is already past the points.
    const std::string head = "Coordinate3 {\n point [\n 0 0 0,\n 1 0 0,\n 1 1 0,\n ]\n}\ncoordIndex [\n";
    std::string bigpoly = head + "0, 1, 2";
    // With the three before, the polygon has 100003 corners, and a fan makes two triangles fewer
    // than corners: 100001.
    for (int i = 0; i < 100000; i++) bigpoly += ", " + std::to_string(i % 3);
    bigpoly += ", -1,\n]\n";
    struct row {
        std::string name;
        std::string text;
        int triangles;  // -1: refused
    };
    // Other negative numbers than -1 are refused and do not end a polygon. A text without any
    // lists is no error: it gives a model with no triangles.
    const std::vector<row> rows = {
        {"plain", head + "0, 1, 2, -1,\n]\n", 1},
        {"a polygon of 100000 more indices", bigpoly, 100001},
        {"an index past the points", head + "0, 1, 3, -1,\n]\n", -1},
        {"a negative index inside", head + "0, 1, 2, -5, 1, -1,\n]\n", -1},
        {"a negative first index", head + "-2, 1, 2, -1,\n]\n", -1},
        {"two indices", head + "0, 1, -1,\n]\n", -1},
        {"a point with missing numbers", "Coordinate3 {\n point [\n 0 0\n 1 0 0,\n]\n", -1},
        {"a word of 5000 characters", head + std::string(5000, 'x') + "\n0, 1, 2, -1,\n]\n", -1},
        {"a number of 5000 digits", head + std::string(5000, '7') + ", 1, 2, -1,\n]\n", -1},
        {"cut in a polygon", head + "0, 1", -1},
        {"cut in the points", "Coordinate3 {\n point [\n 0 0 0,\n 1 0", -1},
        {"no lists at all", "just words\n", 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = temp("hostile.wrl");
        spill(path, r.text);
        const long long before = heapinuse();
        testing::internal::CaptureStdout();
        objmodel *m = ReadVRMLObj(path.c_str());
        const std::string said = testing::internal::GetCapturedStdout();
        if (r.triangles < 0) {
            EXPECT_EQ(m, nullptr);
            EXPECT_NE(said.find("ReadVRMLObj() failed"), std::string::npos);
            EXPECT_NE(said.find(path), std::string::npos) << "the line names the file";
        } else {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->trianglecount, static_cast<uint32_t>(r.triangles));
            // The model numbers its vertices from 1, so an index equal to the count is still
            // inside.
            for (uint32_t i = 0; i < m->trianglecount; i++)
                for (int k = 0; k < 3; k++) ASSERT_LE(m->triangles[i].vertex[k], m->vertexcount);
            glmFree(m);
        }
        // Holds on both paths: after a refusal the reader has freed what it took, and after a
        // success glmFree has.
        EXPECT_EQ(heapinuse(), before);
        std::remove(path.c_str());
    }
    testing::internal::CaptureStdout();
    // A missing file gives nullptr and a line on standard output, where glmReadOBJ would end the
    // program, so callers of this reader must check the result.
    EXPECT_EQ(ReadVRMLObj("/nonexistent-folder/none.wrl"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ReadVRMLObj() failed: can't open file /nonexistent-folder/none.wrl.\n");
}
