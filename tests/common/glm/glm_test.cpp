/*
 * Checks the OBJ reader in two ways: through glmReadOBJ on fixture files, and through its core,
 * glmParseOBJ, on texts in memory with a material library handed over by a callback. The file
 * reader ends the program on bad input, so its refusals run in child processes; the core returns
 * -1 with a reason and must give back its memory, which is measured against the heap count. The
 * models read are also fitted, scaled and mirrored. Vertices, texture coordinates and normals are
 * numbered from 1 as in the file, so index 0 means none, while triangles and materials count from
 * 0. A model that was read must be released with glmFree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/glm/glm.h"
#include "runtime/heap.h"
#include "runtime/exit.h"

namespace {

const std::string fixtures = std::string(VRN_FIXTURES) + "/obj/";

// Needs no check for null, as a file that cannot be read ends the program. The caller frees the
// model.
objmodel *load(const char *name) { return glmReadOBJ((fixtures + name).c_str()); }

objgroup *group(objmodel *m, const char *name)
{
    // Walks the linked list of groups and answers nullptr when none has the name.
    for (objgroup *g = m->groups; g; g = g->next)
        if (std::strcmp(g->name, name) == 0)
            return g;
    return nullptr;
}

// The reader core over a text, with a material library from memory.
int parse(const std::string &text, objmodel **m, std::string &why, const char *mtl = nullptr)
{
    // The library's text travels as the callback's context, because a lambda that captures
    // something could not become a plain function pointer. The const_cast is there for the void
    // pointer; the lambda just reads the text.
    return glmParseOBJ("mem/model.obj", text.data(), text.size(),
                       [](const char *, std::string &out, void *ctx) {
                           // Without a text the library counts as one that cannot be opened, which
                           // a refusal below relies on.
                           if (!ctx)
                               return false;
                           out = static_cast<const char *>(ctx);
                           return true;
                       },
                       const_cast<char *>(mtl), m, why);
}

}  // namespace

TEST(Obj, FacesFanAroundTheirFirstVertexInEveryForm)
{
    // Four faces of five corners, one for each way to write a corner: v, v/t, v/t/n and v//n. Five
    // corners give three triangles, so there are 12.
    objmodel *m = load("fans.obj");
    ASSERT_EQ(m->vertexcount, 5u);
    ASSERT_EQ(m->texcoordcount, 5u);
    ASSERT_EQ(m->normalcount, 5u);
    ASSERT_EQ(m->trianglecount, 12u);
    // Vertices take three floats and texture coordinates two, with entry 0 unused: 3 * 4 + 1 is
    // the y of vertex 4, and 2 * 4 the u of texture coordinate 4.
    EXPECT_FLOAT_EQ(m->vertices[3 * 4 + 1], 1.5f);
    EXPECT_FLOAT_EQ(m->texcoords[2 * 4], 0.5f);
    for (int face = 0; face < 4; face++) {
        for (int k = 0; k < 3; k++) {
            const objtriangle &t = m->triangles[3 * face + k];
            // A fan keeps corner 1 and moves along the others: 1 2 3, then 1 3 4, then 1 4 5.
            const uint32_t want[3] = {1, (uint32_t)k + 2, (uint32_t)k + 3};
            for (int c = 0; c < 3; c++) {
                EXPECT_EQ(t.vertex[c], want[c]) << face << k << c;
                // Forms with texture coordinates or normals fan them alike.
                EXPECT_EQ(t.texcoord[c], (face == 1 || face == 2) ? want[c] : 0u) << face;
                EXPECT_EQ(t.normal[c], (face == 2 || face == 3) ? want[c] : 0u) << face;
            }
        }
    }
    ASSERT_EQ(m->groupcount, 1u);
    EXPECT_STREQ(m->groups->name, "default");
    EXPECT_EQ(m->groups->trianglecount, 12u);
    EXPECT_EQ(m->materials, nullptr);
    glmFree(m);
}

TEST(Obj, GroupsAndMaterials)
{
    testing::internal::CaptureStdout();
    objmodel *m = load("groups.obj");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("_glmFindMaterial():  can't find material \"nosuch\".\n"), std::string::npos);
    EXPECT_STREQ(m->mtllib, "groups.mtl");
    // Newest first: "default" was made first, so it is last and drawn last.
    ASSERT_EQ(m->groupcount, 3u);
    EXPECT_STREQ(m->groups->name, "roof");
    EXPECT_STREQ(m->groups->next->name, "wall");
    EXPECT_STREQ(m->groups->next->next->name, "default");
    EXPECT_EQ(m->groups->next->next->next, nullptr);
    objgroup *wall = group(m, "wall");
    objgroup *roof = group(m, "roof");
    objgroup *def = group(m, "default");
    ASSERT_EQ(wall->trianglecount, 2u);
    // A group holds indexes into the model's triangles, counted from 0. The wall is taken up again
    // after another group, and its later triangle joins the same group instead of starting a
    // second one.
    EXPECT_EQ(wall->triangles[0], 1u);
    EXPECT_EQ(wall->triangles[1], 3u);
    EXPECT_EQ(def->trianglecount, 1u);
    EXPECT_EQ(def->triangles[0], 0u);
    EXPECT_EQ(roof->trianglecount, 1u);

    ASSERT_EQ(m->materialcount, 3u);
    // Material 0 is made by the reader itself, so the library's own materials start at 1 and a
    // group without a known material still has one to use.
    EXPECT_STREQ(m->materials[0].name, "default");
    EXPECT_STREQ(m->materials[1].name, "stone");
    EXPECT_STREQ(m->materials[2].name, "red");
    // Going back to the wall gave it the latest material; the unknown one
    // falls back to material 0.
    EXPECT_EQ(wall->material, 2u);
    EXPECT_EQ(roof->material, 0u);
    EXPECT_EQ(def->material, 0u);
    const objmaterial &stone = m->materials[1];
    EXPECT_FLOAT_EQ(stone.shininess, 128);
    EXPECT_FLOAT_EQ(m->materials[2].shininess, 64);
    const float kd[4] = {0.5f, 0.4f, 0.3f, 1};
    for (int c = 0; c < 4; c++)
        EXPECT_FLOAT_EQ(stone.diffuse[c], kd[c]);
    EXPECT_FLOAT_EQ(stone.ambient[0], 0.1f);
    EXPECT_FLOAT_EQ(stone.ambient[3], 1);
    EXPECT_FLOAT_EQ(stone.specular[0], 0);
    EXPECT_FLOAT_EQ(m->materials[2].specular[1], 0.2f);
    EXPECT_FLOAT_EQ(m->materials[0].diffuse[0], 0.8f);
    glmFree(m);
}

// A missing material is reported once for the model, however many faces
// or groups use it.
TEST(Obj, MissingMaterialIsReportedOncePerMaterial)
{
    std::string text = "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Fifty faces switch between two unknown names with a known one in between, so dropping
    // immediate repeats would not be enough to pass. The reports come in the order of first use.
    for (int i = 0; i < 50; i++) text += i % 2 ? "usemtl nosuch\nf 1 2 3\n" : "usemtl other\nf 1 2 3\nusemtl red\n";
    objmodel *m = nullptr;
    std::string why;
    testing::internal::CaptureStdout();
    ASSERT_EQ(parse(text, &m, why, "newmtl red\nKd 1 0 0\n"), 0) << why;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "_glmFindMaterial():  can't find material \"other\".\n"
                   "_glmFindMaterial():  can't find material \"nosuch\".\n");
    glmFree(m);
}

TEST(Obj, PlainModelDropsWhatItCannotServe)
{
    objmodel *m = load("plain.obj");
    EXPECT_EQ(m->materials, nullptr);
    EXPECT_EQ(m->texcoords, nullptr);
    EXPECT_EQ(m->normals, nullptr);
    // Must do nothing to a model without texture coordinates.
    glmFitTextureRect(m, 0.5f, 0.5f, 1, 1);
    glmFacetNormals(m);
    testing::internal::CaptureStdout();
    // Flat stays because the facet normals were made above; texture and material are taken out of
    // the mode, with a warning for each.
    const unsigned mode = glmServedMode(m, GLM_FLAT | GLM_TEXTURE | GLM_MATERIAL);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mode, GLM_FLAT);
    EXPECT_NE(out.find("texture render mode requested with no texture coordinates defined"),
              std::string::npos);
    EXPECT_NE(out.find("material render mode requested with no materials defined"),
              std::string::npos);
    testing::internal::CaptureStdout();
    // Smooth and colour drop out for want of normals and materials. The output is caught just to
    // keep the warnings off the test's log.
    EXPECT_EQ(glmServedMode(m, GLM_FLAT | GLM_SMOOTH | GLM_COLOR), GLM_FLAT);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(m->facetnormcount, 2u);
    // Facet normals are numbered from 1 too, so 3 * 1 + 1 is the y of the first.
    EXPECT_EQ(m->triangles[0].facet, 1u);
    EXPECT_FLOAT_EQ(m->facetnorms[3 * 1 + 1], -1);
    // The second triangle has no area: it gets an upward normal.
    EXPECT_FLOAT_EQ(m->facetnorms[3 * 2 + 1], 1);
    glmScaleVertices(m, 0.5f);
    glmMirrorZ(m);
    // This z has been halved and then had its sign turned; mirroring leaves the x below alone.
    EXPECT_FLOAT_EQ(m->vertices[3 * 3 + 2], -0.5f);
    EXPECT_FLOAT_EQ(m->vertices[3 * 4 + 0], 1);
    glmFree(m);
}

TEST(Obj, TextureRectangle)
{
    objmodel *m = load("groups.obj");
    // The first two numbers are one corner of the rectangle and the last two the opposite one.
    glmFitTextureRect(m, 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_FLOAT_EQ(m->texcoords[2 * 1 + 0], 0.25f);
    EXPECT_FLOAT_EQ(m->texcoords[2 * 1 + 1], 0.5f);
    EXPECT_FLOAT_EQ(m->texcoords[2 * 2 + 0], 0.75f);
    EXPECT_FLOAT_EQ(m->texcoords[2 * 2 + 1], 1.0f);
    glmFree(m);
}

TEST(Obj, CoreRefusesWhatItCannotReadAndKeepsNothing)
{
    struct row {
        std::string text;
        const char *mtl;
        const char *why;
    };
    // The index rows go one past the end, to 0, below 0, and to a texture coordinate in a model
    // that has none. In the last row one line holds two vertices: the first pass counts one, and
    // the second must stop before it writes past the array.
    const row rows[] = {
        {"v 0 0 0\nvp 0.5\n", nullptr, "_glmFirstPass(): Unknown token \"vp\"."},
        {"mtllib lib.mtl\n", nullptr, "can't open material file \"mem/lib.mtl\""},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", nullptr, "face index out of range"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", nullptr, "face index out of range"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 2 3\n", nullptr, "face index out of range"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n", nullptr, "face index out of range"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", nullptr, "fewer than three vertices"},
        {"g " + std::string(200, 'x') + "\n", nullptr, "word over 127 characters"},
        {"v 0 0 0 " + std::string(128, '1') + "\n" + std::string(130, 'q'), nullptr,
         "word over 127 characters"},
        {"v 0 0 0 v 1 1 1\n", nullptr, "more vertices than the first pass counted"},
    };
    const long long before = heapinuse();
    for (const row &r : rows) {
        // A pointer that is not null shows that the core itself sets it to null on failure. It is
        // never followed.
        objmodel *m = reinterpret_cast<objmodel *>(1);
        std::string why;
        EXPECT_EQ(parse(r.text, &m, why, r.mtl), -1) << r.text;
        EXPECT_EQ(m, nullptr);
        EXPECT_NE(why.find(r.why), std::string::npos) << why;
        // A refusal can come after arrays or names were allocated, so the count must be back where
        // it was before.
        EXPECT_EQ(heapinuse(), before) << r.text;
    }
}

TEST(Obj, CoreReadsAnOddButValidModel)
{
    // Every word beginning with "N" is a shininess and with "m" a library;
    // a long comment line is skipped whole.
    const char *mtl = "newmtl a b\nNi 500\nKx 1 2 3\nKs 0.5 0.5 0.5\n";
    objmodel *m = nullptr;
    std::string why;
    const std::string text = "# " + std::string(300, 'c') + "\nmaplib x.mtl\nv 1 2 3\nv 4 5 6\n"
                             "v 7 8 9\ns 1\no thing\nusemtl b\nf 1 2 3\n";
    ASSERT_EQ(parse(text, &m, why, mtl), 0) << why;
    EXPECT_STREQ(m->mtllib, "x.mtl");
    ASSERT_EQ(m->materialcount, 2u);
    // Of the two words after newmtl the second is the one kept, and usemtl finds the material
    // under it.
    EXPECT_STREQ(m->materials[1].name, "b");
    // The file's range up to 1000 is scaled to 128: 500 * 128 / 1000 = 64.
    EXPECT_FLOAT_EQ(m->materials[1].shininess, 64);
    EXPECT_FLOAT_EQ(m->materials[1].specular[0], 0.5f);
    EXPECT_EQ(m->groups->material, 1u);
    EXPECT_EQ(m->trianglecount, 1u);
    EXPECT_FLOAT_EQ(m->vertices[3 * 3 + 2], 9);
    glmFree(m);
}

TEST(Obj, MissingOrBrokenModelFileEndsTheProgram)
{
    nocrashbox = 1;
    // The text is a regular expression matched against the child's error output, hence the escaped
    // brackets and the ".*" for the folder.
    EXPECT_EXIT(load("nosuch.obj"), testing::ExitedWithCode(1),
                "glmReadOBJ\\(\\) failed: can't open data file \".*nosuch.obj\"");
    // The library is looked for beside the model, not in the working folder.
    EXPECT_EXIT(load("missingmtl.obj"), testing::ExitedWithCode(1),
                "_glmReadMTL\\(\\) failed: can't open material file \".*obj/nothere.mtl\"");
    EXPECT_EXIT(load("badtoken.obj"), testing::ExitedWithCode(1), "Unknown token \"vp\"");
    EXPECT_EXIT(load("badindex.obj"), testing::ExitedWithCode(1), "face index out of range");
}
