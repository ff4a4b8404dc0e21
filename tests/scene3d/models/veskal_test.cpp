// The model tables and their file: what is written reads back at the same
// indices, appending moves texture indices, old versions fill their
// defaults, and every hostile file is refused with both tables exactly as
// they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/heap.h"
#include "runtime/log.h"
#include "scene3d/models/veskal.h"
#include "scene3d/models/vmdraw.h"

namespace {

std::string vskfixture(const std::string &name) { return std::string(VRN_FIXTURES) + "/veskal/" + name; }

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not a failure, so the caller has to check the size.
std::string vskbytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Truncating matters where one path is written again and again, since nothing of an earlier,
// longer file may stay behind. The stream is closed on return, so a reader that follows sees every
// byte.
void vskwrite(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Adds a model of n triangles whose texture indices are given; corner
// values follow the triangle's number so every field is told apart.
int addmodel(const char *name, std::vector<int> texs, int flags = 0)
{
    const int nr = NewVmod();
    EXPECT_GE(nr, 0);
    vmod &m = vmods[nr];
    std::snprintf(m.name, sizeof m.name, "%s", name);
    const int n = static_cast<int>(texs.size());
    m.flags = flags;
    m.numtris = n;
    // The tag depends on the index, so a record that came back in another place would not compare
    // equal.
    m.tag = 40 + nr;
    // Bytes per triangle: nine floats (36) for corners and for normals, one int (4) for the
    // texture index, six floats (24) for the texture coordinates.
    m.verts = static_cast<float *>(mymalloc(36LL * n));
    m.norms = static_cast<float *>(mymalloc(36LL * n));
    m.texs = static_cast<int *>(mymalloc(4LL * n));
    m.uvs = static_cast<float *>(mymalloc(24LL * n));
    for (int i = 0; i < n; i++) {
        // The steps are quarters, which a float holds exactly, so later comparisons need no
        // tolerance. Model 1, triangle 2, float 3 gives 1 + 1 + 0.75 = 2.75.
        for (int k = 0; k < 9; k++) m.verts[9 * i + k] = nr + i * 0.5f + k * 0.25f;
        for (int k = 0; k < 9; k++) m.norms[9 * i + k] = k % 3 == 2 ? 1.0f : 0.0f;
        for (int k = 0; k < 6; k++) m.uvs[6 * i + k] = k / 8.0f + i / 64.0f;
        m.texs[i] = texs[i];
    }
    return nr;
}

int addtex(int w, int h, uint8_t fill)
{
    const int nr = NewVtex();
    EXPECT_GE(nr, 0);
    vtex &t = vtexs[nr];
    // The width marks a texture record as taken. It has to be set before the next NewVtex, which
    // hands out the first record it finds free.
    t.w = w;
    t.h = h;
    t.alpha = 1;
    t.data = static_cast<uint8_t *>(mymalloc(4LL * w * h));
    // The bytes count up from the fill value, so each texture has its own pixels: a 2 x 2 one
    // filled from 10 holds 10 to 25.
    for (int i = 0; i < 4 * w * h; i++) t.data[i] = static_cast<uint8_t>(fill + i);
    t.specular[0] = 0.3f;
    return nr;
}

// A deep copy of both tables: the records byte for byte (pointers
// included) and what their arrays hold.
struct tablecopy {
    std::vector<uint8_t> mods, texs;
    std::vector<std::vector<uint8_t>> arrays;
    int hmod = 0, htex = 0;
    long long heap = 0;
};

// The arrays are copied whole, records above the highest index included, so a refused read that
// wrote into a spare record and then put the highest index back would still show.
tablecopy takecopy()
{
    tablecopy c;
    c.mods.assign(reinterpret_cast<const uint8_t *>(vmods), reinterpret_cast<const uint8_t *>(vmods) + sizeof vmods);
    c.texs.assign(reinterpret_cast<const uint8_t *>(vtexs), reinterpret_cast<const uint8_t *>(vtexs) + sizeof vtexs);
    // A null array gives an empty entry and not a skipped one, so entries of two copies line up
    // model by model.
    auto keep = [&](const void *p, size_t n) {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        c.arrays.emplace_back(b ? std::vector<uint8_t>(b, b + n) : std::vector<uint8_t>());
    };
    for (int i = 0; i <= highestvmod; i++) {
        const vmod &m = vmods[i];
        keep(m.verts, 36ULL * m.numtris);
        keep(m.norms, 36ULL * m.numtris);
        keep(m.texs, 4ULL * m.numtris);
        keep(m.uvs, 24ULL * m.numtris);
    }
    // A freed texture object has width 0 and its pixel pointer isn't followed.
    for (int i = 0; i <= highestvtex; i++)
        if (vtexs[i].w > 0) keep(vtexs[i].data, 4ULL * vtexs[i].w * vtexs[i].h);
    c.hmod = highestvmod;
    c.htex = highestvtex;
    c.heap = heapinuse();
    return c;
}

// The record bytes include the pointers, so equality also means that no array was moved to a new
// block, even one with the same contents. Comparing inside EXPECT_TRUE makes a failure print its
// short message instead of table bytes.
void expectsame(const tablecopy &a, const tablecopy &b)
{
    EXPECT_EQ(a.hmod, b.hmod);
    EXPECT_EQ(a.htex, b.htex);
    EXPECT_TRUE(a.mods == b.mods) << "a model record changed";
    EXPECT_TRUE(a.texs == b.texs) << "a texture record changed";
    EXPECT_TRUE(a.arrays == b.arrays) << "triangles or pixels changed";
    EXPECT_EQ(a.heap, b.heap) << "the refusal kept or lost memory";
}

// Every field of a record that the file keeps, by value.
struct modelcopy {
    std::string name;
    int flags, numtris, tag, lodkind, lodtex;
    std::vector<float> verts, norms, uvs, lodrect;
    std::vector<int> texs;
    // Member by member, and for the float vectors by exact value: a round trip through the file
    // may not change a single number.
    bool operator==(const modelcopy &) const = default;
};

// The far texture and rectangle count only when lodkind is above 0. Otherwise they are replaced by
// -1 and an empty vector, so leftover values can't make two records differ. An emptied record has
// no corner array, and all four of its arrays stay empty here.
modelcopy copyof(const vmod &m)
{
    modelcopy c{m.name, m.flags, m.numtris, m.tag, m.lodkind, m.lodkind > 0 ? m.lodtex : -1, {}, {}, {}, {}, {}};
    const size_t n = m.verts ? static_cast<size_t>(m.numtris) : 0;
    if (n) {
        c.verts.assign(m.verts, m.verts + 9 * n);
        c.norms.assign(m.norms, m.norms + 9 * n);
        c.uvs.assign(m.uvs, m.uvs + 6 * n);
        c.texs.assign(m.texs, m.texs + n);
    }
    if (m.lodkind > 0) c.lodrect.assign(m.lodrect, m.lodrect + 4);
    return c;
}

struct texcopy {
    int w, h;
    std::vector<float> material;
    int alpha;
    std::vector<uint8_t> px;
    bool operator==(const texcopy &) const = default;
};

texcopy copyof(const vtex &t)
{
    // A free record is reduced to its width, so height, material and pixels left in it from
    // earlier use aren't compared.
    if (t.w <= 0) return {t.w, 0, {}, 0, {}};
    texcopy c{t.w, t.h, std::vector<float>(t.ambient, t.ambient + 4), t.alpha, {}};
    // The material is thirteen floats in a row: ambient, diffuse and specular with four each, then
    // the shininess.
    c.material.insert(c.material.end(), t.diffuse, t.diffuse + 4);
    c.material.insert(c.material.end(), t.specular, t.specular + 4);
    c.material.push_back(t.shininess);
    c.px.assign(t.data, t.data + 4 * t.w * t.h);
    return c;
}

// Keeps the log's lines of one call.
struct logged {
    // This initializer runs before the constructor's body, so it holds the level from before the
    // change to 3.
    int saved = debuglevel;
    logged()
    {
        debuglevel = 3;
        testing::internal::CaptureStdout();
    }
    // To be called once for each object. It puts the level back and ends the capture, and
    // googletest allows only one capture of stdout at a time, so the next object can't be made
    // before this has run.
    std::string text()
    {
        debuglevel = saved;
        return testing::internal::GetCapturedStdout();
    }
};

class Veskal : public testing::Test {
protected:
    // The tables are globals shared by all tests. Each test starts with them empty, which is why
    // the first model it adds has index 0.
    void SetUp() override { DeinitVeskalModel(); }
    void TearDown() override
    {
        DeinitVeskalModel();
        for (const std::string &p : made) std::remove(p.c_str());
    }
    // The path is noted before the file exists, so TearDown removes it even when an assertion ends
    // the test early. Asking for the same name twice is harmless: the second removal finds nothing
    // and its result is ignored.
    std::string temp(const std::string &name)
    {
        made.push_back(testing::TempDir() + "veskal_" + name);
        return made.back();
    }
    std::vector<std::string> made;
};

TEST_F(Veskal, WrittenTablesReadBackAtTheSameIndices)
{
    addtex(2, 2, 10);
    addtex(1, 3, 90);
    addtex(4, 1, 200);
    // Alpha 0 where addtex sets 1, and a shininess of its own, so that a reader that merely filled
    // in fixed values would be caught.
    vtexs[1].alpha = 0;
    vtexs[1].shininess = 17;
    addmodel("tower", {0, 1, -1, 0});
    const int gap = addmodel("gap", {1});
    const int last = addmodel("last of the line", {0, 0});
    vmods[last].lodkind = 2;
    vmods[last].lodtex = 1;
    const float rect[4] = {-1, 1, 0.5f, 3};
    std::memcpy(vmods[last].lodrect, rect, sizeof rect);
    // An emptied record in the middle keeps its place in the file, and so
    // does a freed texture record (its width alone).
    DeleteVmod(gap);
    // Done by hand in the way the tables expect: pixels freed, pointer cleared, width 0. The
    // height and material stay in the record, and copyof leaves them out.
    myfree(vtexs[2].data);
    vtexs[2].data = nullptr;
    vtexs[2].w = 0;

    const std::string path = temp("roundtrip.vsk");
    ASSERT_EQ(WriteVeskalFile(path.c_str()), 1);
    // These are deep copies, taken before the tables are emptied, so they don't depend on the
    // arrays the records point to.
    const modelcopy mods[3] = {copyof(vmods[0]), copyof(vmods[1]), copyof(vmods[2])};
    const texcopy texs[3] = {copyof(vtexs[0]), copyof(vtexs[1]), copyof(vtexs[2])};
    DeinitVeskalModel();
    // The result is the index of the first model read, here 0 because the tables are empty. The
    // next test reads behind one model and gets 1.
    ASSERT_EQ(ReadVeskalFile(path.c_str()), 0);
    EXPECT_EQ(highestvmod, 2);
    EXPECT_EQ(highestvtex, 2);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(copyof(vmods[i]) == mods[i]);
        EXPECT_TRUE(copyof(vtexs[i]) == texs[i]);
        // Draw parts and texture names aren't restored from the file: -1 means no parts have been
        // built, 0 means no texture has been made.
        EXPECT_EQ(vmods[i].numparts, -1);
        EXPECT_EQ(vtexs[i].texname, 0u);
    }
}

TEST_F(Veskal, ReadingIntoFilledTablesMovesTextureIndices)
{
    const std::string path = vskfixture("v1040.vsk");
    ASSERT_EQ(ReadVeskalFile(path.c_str()), 0);
    // Read into empty tables, the indices are those stored in the file. They are copied out
    // because the tables are emptied before the comparison.
    const std::vector<int> plain(vmods[0].texs, vmods[0].texs + vmods[0].numtris);
    const int plainlod = vmods[0].lodtex;
    DeinitVeskalModel();
    for (int k : {1, 3}) {
        SCOPED_TRACE(k);
        DeinitVeskalModel();
        for (int i = 0; i < k; i++) addtex(1, 1, 5);
        addmodel("held", {0});
        const int first = ReadVeskalFile(path.c_str());
        ASSERT_EQ(first, 1);
        // The file brings three texture records, which go behind the k already held: the highest
        // index is 3 for k = 1 and 5 for k = 3.
        EXPECT_EQ(highestvtex, k - 1 + 3);
        const vmod &m = vmods[first];
        for (int i = 0; i < m.numtris; i++)
            EXPECT_EQ(m.texs[i], plain[i] >= 0 ? plain[i] + k : plain[i]) << "triangle " << i;
        // The far texture is an index into the same table and has to move by the same amount as
        // those of the triangles.
        EXPECT_EQ(m.lodtex, plainlod + k);
    }
}

TEST_F(Veskal, OlderVersionsFillTheirDefaults)
{
    struct row {
        const char *file;
        const char *name;
        int tag;
        int lodkind;
    };
    // Each row shows what its version lacks. The tag is read from 1011 on and is 1 before that,
    // the name is "?" in the two oldest, and only 1040 has the far picture. Without it lodkind is
    // 0 and lodtex -1.
    const row rows[] = {
        {"v1010.vsk", "?", 1, 0},
        {"v1011.vsk", "?", 7, 0},
        {"v1030.vsk", "tower", 7, 0},
        {"v1040.vsk", "tower", 7, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.file);
        DeinitVeskalModel();
        ASSERT_EQ(ReadVeskalFile(vskfixture(r.file).c_str()), 0);
        EXPECT_STREQ(vmods[0].name, r.name);
        EXPECT_EQ(vmods[0].tag, r.tag);
        EXPECT_EQ(vmods[0].lodkind, r.lodkind);
        EXPECT_EQ(vmods[0].lodtex, r.lodkind ? 1 : -1);
        EXPECT_EQ(vmods[0].numtris, 3);
        EXPECT_EQ(vmods[0].texs[2], -1) << "an untextured triangle stays untextured";
        EXPECT_EQ(highestvmod, 1);
        EXPECT_EQ(highestvtex, 2);
        // The file's third texture record is a free one, and it still takes up index 2.
        EXPECT_EQ(vtexs[2].w, 0);
    }
}

TEST_F(Veskal, HostileFilesLeaveBothTablesAsTheyWere)
{
    struct row {
        const char *file;
        const char *line;
    };
    // The log text is checked along with the refusal, because a file could be refused for another
    // reason than the one it was made for and -1 alone wouldn't tell.
    const row rows[] = {
        {"version1041.vsk", "Veskal file is too new"},
        {"toomanymodels.vsk", "too many models"},
        {"hugemodelcount.vsk", "too many models"},
        {"hugetexcount.vsk", "too many texture objects"},
        {"toomanytextures.vsk", "too many texture objects"},
        {"negativetris.vsk", "bad triangle count"},
        {"bigtris.vsk", "cut short"},
        {"overflowsize.vsk", "cut short"},
        {"longname.vsk", "name too long"},
        {"badcheck1.vsk", "bad check1"},
        {"badcheck2.vsk", "bad check2"},
        {"missingtex.vsk", "missing texture"},
        {"notveskal.vsk", "Not a veskal file"},
        {"nosuchfile.vsk", "Can't open file"},
    };
    // Tables that already hold models and texture objects, a freed one
    // among them.
    addtex(2, 2, 1);
    addtex(1, 1, 2);
    addmodel("standing", {0, 1, -1});
    for (const row &r : rows) {
        SCOPED_TRACE(r.file);
        const tablecopy before = takecopy();
        logged log;
        EXPECT_EQ(ReadVeskalFile(vskfixture(r.file).c_str()), -1);
        // Reading the text ends the capture, so what expectsame reports afterwards reaches the
        // real output.
        EXPECT_NE(log.text().find(r.line), std::string::npos);
        expectsame(before, takecopy());
    }
    // The longest name a model keeps is 27 characters.
    EXPECT_EQ(ReadVeskalFile(vskfixture("name27.vsk").c_str()), 1);
    // 27 is accepted with the model placed behind the standing one, which pins the limit from
    // below; longname.vsk above pins it from the other side.
    EXPECT_EQ(std::strlen(vmods[1].name), 27u);
}

TEST_F(Veskal, EveryCutOfAGoodFileIsRefused)
{
    addtex(1, 1, 3);
    addmodel("standing", {0});
    for (const char *file : {"v1010.vsk", "v1011.vsk", "v1030.vsk", "v1040.vsk"}) {
        SCOPED_TRACE(file);
        const std::string whole = vskbytes(vskfixture(file));
        // A fixture that could not be read would give an empty string, and the loop below would
        // then pass without testing a single cut.
        ASSERT_GT(whole.size(), 100u);
        const std::string path = temp("cut.vsk");
        // Every length short of the whole file, so every field is cut.
        for (size_t n = 0; n < whole.size(); n++) {
            vskwrite(path, whole.substr(0, n));
            const tablecopy before = takecopy();
            // An assertion, not an expectation: the first cut that gets through ends the test,
            // since the tables no longer hold what later cuts rely on.
            ASSERT_EQ(ReadVeskalFile(path.c_str()), -1) << "cut at " << n;
            expectsame(before, takecopy());
        }
        // The uncut file must be accepted from the same path, which shows that the refusals came
        // from the cuts and not from the file or the way it was written.
        vskwrite(path, whole);
        EXPECT_EQ(ReadVeskalFile(path.c_str()), 1);
        DeinitVeskalModel();
        addtex(1, 1, 3);
        addmodel("standing", {0});
    }
}

TEST_F(Veskal, DeletingTheHighestLowersPastEmptyRecords)
{
    addmodel("a", {-1});
    const int b = addmodel("b", {-1});
    const int c = addmodel("c", {-1});
    const int d = addmodel("d", {-1});
    // With b and c emptied below it, d at index 3 stays the highest. Deleting d then steps down
    // over 2 and 1 to a at 0.
    DeleteVmod(b);
    EXPECT_EQ(highestvmod, d) << "a lower record leaves the highest index";
    DeleteVmod(c);
    EXPECT_EQ(highestvmod, d);
    DeleteVmod(d);
    EXPECT_EQ(highestvmod, 0) << "past every empty record below";
    EXPECT_EQ(vmods[d].numtris, 0);
    EXPECT_EQ(vmods[d].verts, nullptr);
    EXPECT_STREQ(vmods[d].name, "");
    // An index of -1 is ignored.
    DeleteVmod(-1);
    EXPECT_EQ(highestvmod, 0);
}

TEST_F(Veskal, CopyingRaisesTheHighestAndCutsTheName)
{
    // The name has 27 characters, the most a record keeps, while a copy keeps 24, so the cut is
    // visible in both records.
    const int src = addmodel("abcdefghijklmnopqrstuvwxyz0", {-1, 0});
    vmods[src].lodkind = 1;
    vmods[src].lodtex = 0;
    CopyVmod(src, 40);
    EXPECT_EQ(highestvmod, 40);
    EXPECT_STREQ(vmods[40].name, "abcdefghijklmnopqrstuvwx");
    EXPECT_STREQ(vmods[src].name, "abcdefghijklmnopqrstuvwx") << "the source is cut as well";
    EXPECT_EQ(vmods[40].numtris, 2);
    // The copy has arrays of its own with equal contents. Two triangles of 36 bytes make the 72
    // compared below.
    EXPECT_NE(vmods[40].verts, vmods[src].verts);
    EXPECT_EQ(0, std::memcmp(vmods[40].verts, vmods[src].verts, 72));
    EXPECT_EQ(vmods[40].texs[1], 0);
    EXPECT_EQ(vmods[40].lodkind, 1);
    EXPECT_EQ(vmods[40].numparts, -1);
    // Outside the table, or from a record above the highest: refused.
    for (auto [from, to] : {std::pair{src, 1000}, std::pair{src, 5000}, std::pair{41, 2}, std::pair{999, 3}}) {
        // The copy above raised the highest index to 40, so 41 is the first source beyond it. The
        // targets differ in every pair and so name the failing one.
        SCOPED_TRACE(to);
        const tablecopy before = takecopy();
        CopyVmod(from, to);
        expectsame(before, takecopy());
    }
}

TEST_F(Veskal, NewRecordsWhereTheTablesHaveRoom)
{
    // None of these records gets any triangles, yet each call moves on to the next index: a model
    // record counts as taken without them. A full table gives -1 and leaves the highest index
    // alone.
    for (int i = 0; i < MAXVMOD; i++) ASSERT_EQ(NewVmod(), i);
    EXPECT_EQ(NewVmod(), -1);
    EXPECT_EQ(highestvmod, MAXVMOD - 1);
    EXPECT_EQ(vmods[7].lodtex, -1);
    EXPECT_FLOAT_EQ(vmods[7].colour[3], 0.7f);
    EXPECT_FLOAT_EQ(vmods[7].height, 1);

    addtex(1, 1, 0);
    const int b = addtex(1, 1, 0);
    addtex(1, 1, 0);
    myfree(vtexs[b].data);
    vtexs[b].data = nullptr;
    vtexs[b].w = 0;
    // A leftover value in the freed record, to show that NewVtex writes the defaults again when it
    // reuses one.
    vtexs[b].ambient[0] = 9;
    EXPECT_EQ(NewVtex(), b) << "the first free record";
    EXPECT_FLOAT_EQ(vtexs[b].ambient[0], 0.5f);
    EXPECT_FLOAT_EQ(vtexs[b].diffuse[1], 0.35f);
    EXPECT_FLOAT_EQ(vtexs[b].specular[2], 0.15f);
    // With its width set the record is taken again, so the search passes 0 to 2 and ends at 3.
    vtexs[b].w = 1;
    EXPECT_EQ(NewVtex(), 3);
}

TEST_F(Veskal, ScalingMovesCornersAndTheFarRectangle)
{
    const int nr = addmodel("s", {0});
    vmods[nr].lodrect[1] = 2;
    // Corner value 4 of model 0 is 4 * 0.25 = 1 and becomes 3. Normals are directions, and scaling
    // must leave their length alone.
    const float x = vmods[nr].verts[4], n = vmods[nr].norms[2];
    ScaleVmods(3);
    EXPECT_FLOAT_EQ(vmods[nr].verts[4], 3 * x);
    EXPECT_FLOAT_EQ(vmods[nr].norms[2], n);
    EXPECT_FLOAT_EQ(vmods[nr].lodrect[1], 6);
}

TEST_F(Veskal, LoadReplacesWhatTheTablesHeld)
{
    addmodel("old", {-1});
    addtex(1, 1, 0);
    // LoadVeskal answers 1 or 0, unlike ReadVeskalFile, which gives an index or -1. That "tower"
    // is at index 0 shows that the old model was dropped first and not appended to.
    EXPECT_EQ(LoadVeskal(vskfixture("v1030.vsk").c_str()), 1);
    EXPECT_EQ(highestvmod, 1);
    EXPECT_STREQ(vmods[0].name, "tower");
    EXPECT_EQ(LoadVeskal(vskfixture("badcheck2.vsk").c_str()), 0);
}

TEST_F(Veskal, ReleasingKeepsTrianglesAndPixels)
{
    addtex(2, 2, 0);
    const int nr = addmodel("r", {0, 0}, VM_BILLBOARD);
    // Both calls make textures, so they need a working drawing context. The two triangles share
    // texture object 0 and so make one part.
    OptimizeVmod(nr);
    MakeSimpleBillboard(nr);
    EXPECT_EQ(vmods[nr].numparts, 1);
    EXPECT_NE(vtexs[0].texname, 0u);
    EXPECT_NE(vmods[nr].bbtex, 0u);
    // Only what belongs to the context goes. Triangles and pixels stay in memory, and with
    // numparts back at -1 the model can be optimised again.
    ReleaseVeskalGL();
    EXPECT_EQ(vtexs[0].texname, 0u);
    EXPECT_EQ(vmods[nr].numparts, -1);
    EXPECT_EQ(vmods[nr].bbtex, 0u);
    EXPECT_NE(vtexs[0].data, nullptr);
    EXPECT_EQ(vmods[nr].numtris, 2);
}

}  // namespace
