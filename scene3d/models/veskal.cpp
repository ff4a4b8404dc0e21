/*
 * Keeps the two tables of models and texture objects: reads them from and writes them to a binary
 * file, and hands out, copies, scales and frees their records. Reading fills staged records first
 * and moves them into the tables only after the last check value, shifting their texture numbers
 * past the objects already loaded. Table records own their heap arrays and GL objects, and the
 * free helpers null what they free, so freeing a record twice does no harm. A billboard may borrow
 * the GL texture of a texture object, so billboards have to be released before the texture
 * objects.
 */
#include "scene3d/models/veskal.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"

vtex vtexs[MAXVTEX];
vmod vmods[MAXVMOD];
int highestvtex = -1, highestvmod = -1;

namespace {

// Room for n triangles: three corners and three normals of three floats,
// a texture and three pairs of texture places each.
void alloctris(vmod &m, int n)
{
    // Nine floats of four bytes make 36 a triangle, six make 24; the LL factors keep the products
    // in 64 bits.
    m.verts = static_cast<float *>(mymalloc(36LL * n));
    m.norms = static_cast<float *>(mymalloc(36LL * n));
    m.texs = static_cast<int *>(mymalloc(4LL * n));
    m.uvs = static_cast<float *>(mymalloc(24LL * n));
}

// Bytes of one triangle in the file and in memory: 9 + 9 corner floats,
// the texture index and 6 texture coordinates.
constexpr long long TRIBYTES = 100;
// ambient, diffuse, specular and shininess
constexpr int MATFLOATS = 13;

void setrgba(float *c, float r, float g, float b, float a)
{
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

// The nulled pointers make a second call harmless. numtris is left alone, so a caller that keeps
// the record has to reset it.
void freetris(vmod &m)
{
    for (float *a : {m.verts, m.norms, m.uvs})
        if (a) myfree(a);
    if (m.texs) myfree(m.texs);
    m.verts = m.norms = m.uvs = nullptr;
    m.texs = nullptr;
}

void freeparts(vmod &m)
{
    if (m.partstate) myfree(m.partstate);
    if (m.parttex) myfree(m.parttex);
    m.partstate = nullptr;
    m.parttex = nullptr;
    // The loop still needs the old part count, which is why numparts drops to -1 only at the end.
    if (m.partlist) {
        for (int i = 0; i < m.numparts; i++) {
            fatalif(m.partlist[i] == 0, "delmod: trying to delete dl 0");
            if (glhascontext()) glDeleteLists(m.partlist[i], 1);
        }
        myfree(m.partlist);
        m.partlist = nullptr;
    }
    // Without lists (no context, or nothing textured) the parts are made
    // again at the next drawing all the same.
    m.numparts = -1;
}

// A simple or far billboard shows a texture object's own texture; only a
// texture the billboard made for itself (a snapshot) is deleted with it.
bool ownstexture(unsigned tex)
{
    // The names are compared as they stand now, so the answer holds only while highestvtex still
    // covers the objects and their texnames are still set.
    for (int i = 0; i <= highestvtex; i++)
        if (vtexs[i].texname == tex) return false;
    return true;
}

void freebillboard(vmod &m)
{
    if (m.bbtex && ownstexture(m.bbtex)) deletetex(m.bbtex);
    if (m.bblist && glhascontext()) glDeleteLists(m.bblist, 1);
    m.bbtex = 0;
    m.bblist = 0;
}

// Releases what the record owns but leaves its flags, name and counts; both callers fill the
// record anew right after.
void freemod(vmod &m)
{
    freetris(m);
    freeparts(m);
    freebillboard(m);
}

// Leaves w and h, by which a record counts as used or free; DeinitVeskalModel clears them itself.
void freetex(vtex &t)
{
    if (t.texname) deletetex(t.texname);
    t.texname = 0;
    if (t.data) myfree(t.data);
    t.data = nullptr;
}

// Overwrites the pointers without freeing them, so a record that has been in use must go through
// freemod first. The name is not touched.
void blankmod(vmod &m)
{
    m.flags = 0;
    m.numtris = 0;
    m.tag = 0;
    m.verts = m.norms = m.uvs = nullptr;
    m.texs = nullptr;
    m.lodkind = 0;
    m.lodtex = -1;
    std::memset(m.lodrect, 0, sizeof m.lodrect);
    m.numparts = -1;
    m.partstate = nullptr;
    m.parttex = nullptr;
    m.partlist = nullptr;
    m.bbtex = m.bblist = 0;
    std::memset(m.bbrect, 0, sizeof m.bbrect);
    // Colour and height hold these values until OptimizeVmod works them out from the triangles and
    // the first texture.
    setrgba(m.colour, 1, 0, 1, 0.7f);
    m.height = 1;
}

// These are the greys vmdraw.cpp gives to triangles without a texture. texname is zeroed, not
// deleted, so freetex comes first.
void blanktexmaterial(vtex &t)
{
    setrgba(t.ambient, 0.5f, 0.5f, 0.5f, 1);
    setrgba(t.diffuse, 0.35f, 0.35f, 0.35f, 1);
    setrgba(t.specular, 0.15f, 0.15f, 0.15f, 1);
    t.shininess = 0;
    t.texname = 0;
}

// A model file being read: every read first asks whether the file still
// holds the bytes, so a cut file is refused instead of read as zeros, and
// nothing is allocated for more than the file can hold.
struct vreader {
    FILE *f;
    long long size;
    const char *path;

    long long left() const
    {
        // When ftell fails nothing counts as left, and so a read of one byte or more is refused.
        const long long pos = ftell(f);
        return pos < 0 ? 0 : size - pos;
    }
    // A negative n, as a damaged count could give, is refused as well.
    bool has(long long n) const { return n >= 0 && left() >= n; }
    bool i32(int32_t &v)
    {
        if (!has(4)) return false;
        v = rdint(f);
        return true;
    }
    bool f32(float *dst, int n)
    {
        if (!has(4LL * n)) return false;
        getmany(dst, 4, n, f);
        return true;
    }
};

// What one call reads, kept aside until the whole file has proved good.
struct staged {
    std::vector<vmod> mods;
    std::vector<vtex> texs;
    // Runs on each refusal and frees what was read so far. After a good read the pointers have
    // been nulled, so the arrays now in the tables stay alive.
    ~staged()
    {
        for (vmod &m : mods) freetris(m);
        for (vtex &t : texs)
            if (t.data) myfree(t.data);
    }
};

bool readname(vreader &r, char *name)
{
    // The stored form ends with its terminator; a name that does not end
    // within the file, or runs past what a model keeps, is refused.
    char buf[VMODNAMELEN + 2];
    // A name of 27 characters takes 28 bytes with its terminator and passes both tests; one of 28
    // characters fails here or already in the read.
    const long long start = ftell(r.f);
    if (!trygetnstring(buf, r.f, sizeof buf)) return false;
    if (ftell(r.f) - start > VMODNAMELEN + 1 || std::strlen(buf) > VMODNAMELEN) return false;
    mystrcpy(name, buf, VMODNAMELEN + 1);
    return true;
}

// Reads one model into m; a refusal names its reason in why.
bool readmod(vreader &r, int version, vmod &m, const char *&why)
{
    // Comes before the first read, so that a refusal halfway leaves null pointers, not stray ones,
    // for the staged destructor.
    blankmod(m);
    m.name[0] = 0;
    // The reason is set in advance for all the short reads below; the other refusals replace it
    // before they return.
    why = "Veskal file is cut short (%s)\n";
    if (version >= 1030) {
        if (!r.has(1)) return false;
        if (!readname(r, m.name)) {
            why = "Veskal model name too long (%s)\n";
            return false;
        }
    } else {
        mystrcpy(m.name, "?", sizeof m.name);
    }
    // Files before version 1011 carry no tag, and their models get 1.
    int32_t flags = 0, n = 0, tag = 1;
    if (!r.i32(flags) || !r.i32(n)) return false;
    if (version >= 1011 && !r.i32(tag)) return false;
    m.flags = flags;
    m.tag = tag;
    if (n < 0) {
        why = "Veskal model with a bad triangle count (%s)\n";
        return false;
    }
    // Asks for the whole block at once, 300 bytes for 3 triangles. The reads in the loop are
    // covered by this, which is why their results are not looked at.
    if (!r.has(TRIBYTES * n)) return false;
    m.numtris = n;
    if (n > 0) {
        alloctris(m, n);
        for (int i = 0; i < n; i++) {
            r.f32(&m.verts[9 * i], 9);
            r.f32(&m.norms[9 * i], 9);
            int32_t t = 0;
            r.i32(t);
            m.texs[i] = t;
            r.f32(&m.uvs[6 * i], 6);
        }
    }
    // Older files have no far billboard fields and keep blankmod's kind 0 and texture -1.
    if (version >= 1040) {
        int32_t kind = 0;
        if (!r.i32(kind)) return false;
        m.lodkind = kind;
        if (kind > 0) {
            int32_t lt = 0;
            if (!r.i32(lt) || !r.f32(m.lodrect, 4)) return false;
            m.lodtex = lt;
        }
    }
    return true;
}

bool readtex(vreader &r, vtex &t, const char *&why)
{
    // Zeroing gives a null data pointer and no GL name, so the record can be freed at whichever
    // point the read stops.
    std::memset(&t, 0, sizeof t);
    why = "Veskal file is cut short (%s)\n";
    int32_t w = 0;
    if (!r.i32(w)) return false;
    t.w = w;
    // An empty record is stored as its width alone. It still takes a place, so that the texture
    // numbers of the triangles keep their meaning.
    if (w <= 0) return true;
    int32_t h = 0;
    float mat[MATFLOATS];
    // The one byte asked for last is the alpha flag, read below without a check of its own.
    if (!r.i32(h) || !r.f32(mat, MATFLOATS) || !r.has(1)) return false;
    if (h < 1) {
        why = "Veskal texture object with a bad size (%s)\n";
        return false;
    }
    t.h = h;
    std::memcpy(t.ambient, mat, 16);
    std::memcpy(t.diffuse, mat + 4, 16);
    std::memcpy(t.specular, mat + 8, 16);
    t.shininess = mat[12];
    t.alpha = static_cast<uint8_t>(rdbyte(r.f));
    // 64-bit: w x h x 4 of two large sides passes 32 bits.
    const long long bytes = 4LL * w * h;
    if (!r.has(bytes)) return false;
    t.data = static_cast<uint8_t *>(trymalloc(bytes));
    fatalif(!t.data, "out of memory");
    if (fread(t.data, 1, static_cast<size_t>(bytes), r.f) != static_cast<size_t>(bytes)) {
        myfree(t.data);
        t.data = nullptr;
        return false;
    }
    return true;
}

// Logs, closes and answers -1 together, so a refusal is one return statement. A format without %s
// just leaves path unused.
int refusefile(FILE *f, const char *fmt, const char *path)
{
    dbg(fmt, path);
    fclose(f);
    return -1;
}

}  // namespace

int ReadVeskalFile(const char *path)
{
    FILE *f = openregular(path);
    if (!f) {
        dbg("Can't open file (%s)\n", path);
        return -1;
    }
    long long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    if (size < 0 || fseek(f, 0, SEEK_SET) != 0) return refusefile(f, "Can't open file (%s)\n", path);
    vreader r{f, size, path};
    uint8_t magic[6] = {};
    if (!r.has(6)) return refusefile(f, "Not a veskal file (%s)\n", path);
    getmany(magic, 1, 6, f);
    // The first three bytes decide; the other three are read past and may differ.
    if (std::memcmp(magic, veskalmagic, 3) != 0) return refusefile(f, "Not a veskal file (%s)\n", path);
    int32_t version = 0;
    if (!r.i32(version)) return refusefile(f, "Veskal file is cut short (%s)\n", path);
    dbg("Veskal file version %d\n", version);
    // Older versions go on, and readmod leaves out the fields they lack.
    if (version > veskalversion) return refusefile(f, "Veskal file is too new\n", path);

    int32_t fhigh = 0;
    if (!r.i32(fhigh)) return refusefile(f, "Veskal file is cut short (%s)\n", path);
    // The file stores the highest index, not a count: 9 means ten models and -1 none. The sum is
    // done in 64 bits so that the largest index cannot overflow.
    const long long m = static_cast<long long>(fhigh) + 1;
    if (m < 0) return refusefile(f, "Veskal file with a bad model count (%s)\n", path);
    // highestvmod + 1 records are in use already: with 990 of them, 10 more still fit and 11 are
    // refused.
    if (highestvmod + 1 + m > MAXVMOD) return refusefile(f, "Veskal file has too many models (%s)\n", path);
    // Every model takes at least its flags and triangle count.
    if (m * 8 > r.left()) return refusefile(f, "Veskal file is cut short (%s)\n", path);
    dbg("Veskal highestvmod %d (filemods %d)\n", highestvmod + static_cast<int>(m), static_cast<int>(m));

    staged st;
    st.mods.reserve(static_cast<size_t>(m));
    for (long long i = 0; i < m; i++) {
        st.mods.emplace_back();
        const char *why = nullptr;
        if (!readmod(r, version, st.mods.back(), why)) return refusefile(f, why, path);
    }
    int32_t check = 0;
    if (!r.i32(check) || check != veskalcheck) return refusefile(f, "bad check1\n", path);

    int32_t thigh = 0;
    if (!r.i32(thigh)) return refusefile(f, "Veskal file is cut short (%s)\n", path);
    const long long t = static_cast<long long>(thigh) + 1;
    if (t < 0) return refusefile(f, "Veskal file with a bad texture object count (%s)\n", path);
    if (highestvtex + 1 + t > MAXVTEX)
        return refusefile(f, "Veskal file has too many texture objects (%s)\n", path);
    // A texture object takes at least the four bytes of its width, so this bounds the count before
    // room is reserved.
    if (t * 4 > r.left()) return refusefile(f, "Veskal file is cut short (%s)\n", path);
    dbg("Veskal highestvtex %d (filevtex %d)\n", highestvtex + static_cast<int>(t), static_cast<int>(t));
    // A triangle or far billboard naming a texture object the file lacks
    // would stop the drawing later; the file is refused now instead.
    for (const vmod &md : st.mods) {
        // Negative numbers mean no texture and pass. The test has to wait until the texture object
        // count has been read.
        for (int i = 0; i < md.numtris; i++)
            if (md.texs[i] >= t) return refusefile(f, "Veskal model names a missing texture (%s)\n", path);
        if (md.lodkind > 0 && (md.lodtex < 0 || md.lodtex >= t))
            return refusefile(f, "Veskal model names a missing texture (%s)\n", path);
    }
    st.texs.reserve(static_cast<size_t>(t));
    for (long long i = 0; i < t; i++) {
        st.texs.emplace_back();
        const char *why = nullptr;
        if (!readtex(r, st.texs.back(), why)) return refusefile(f, why, path);
    }
    if (!r.i32(check) || check != veskalcheck) return refusefile(f, "bad check2\n", path);
    fclose(f);

    // The whole file is good: it joins the tables.
    const int base = highestvtex + 1;
    const int first = highestvmod + 1;
    for (size_t i = 0; i < st.mods.size(); i++) {
        vmod &dst = vmods[first + static_cast<int>(i)];
        // A record above the mark can still own arrays or a billboard, which the copy below would
        // lose.
        freemod(dst);
        dst = st.mods[i];
        // The struct copy handed the arrays to the table; without these nulls the staged
        // destructor would free them under it.
        st.mods[i].verts = st.mods[i].norms = st.mods[i].uvs = nullptr;
        st.mods[i].texs = nullptr;
        // An untextured triangle stays untextured wherever the file lands.
        for (int k = 0; k < dst.numtris; k++)
            if (dst.texs[k] >= 0) dst.texs[k] += base;
        if (dst.lodkind > 0) dst.lodtex += base;
    }
    for (size_t i = 0; i < st.texs.size(); i++) {
        vtex &dst = vtexs[base + static_cast<int>(i)];
        freetex(dst);
        dst = st.texs[i];
        st.texs[i].data = nullptr;
    }
    highestvmod += static_cast<int>(m);
    highestvtex += static_cast<int>(t);
    return first;
}

// The old models go before the file is even opened, so a refused file leaves no models loaded.
int LoadVeskal(const char *path)
{
    const int start = ticks();
    if (highestvmod >= 0) DeinitVeskalModel();
    const int r = ReadVeskalFile(path);
    dbg("LoadVeskal, time %d\n", ticks() - start);
    // ReadVeskalFile answers the index of the first model, so 0 is a success too.
    return r >= 0 ? 1 : 0;
}

int WriteVeskalFile(const char *path)
{
    FILE *f = fopen(path, "wb");
    if (!f) return 0;
    putmany(veskalmagic, 1, 6, f);
    wrint(veskalversion, f);
    wrint(highestvmod, f);
    for (int i = 0; i <= highestvmod; i++) {
        const vmod &m = vmods[i];
        put_string(m.name, f);
        wrint(m.flags, f);
        // A model lacking one of its arrays is written with no triangles, so that the count agrees
        // with the data after it.
        const int n = m.verts && m.norms && m.texs && m.uvs ? m.numtris : 0;
        wrint(n, f);
        wrint(m.tag, f);
        for (int k = 0; k < n; k++) {
            putmany(&m.verts[9 * k], 4, 9, f);
            putmany(&m.norms[9 * k], 4, 9, f);
            wrint(m.texs[k], f);
            putmany(&m.uvs[6 * k], 4, 6, f);
        }
        wrint(m.lodkind, f);
        if (m.lodkind > 0) {
            wrint(m.lodtex, f);
            putmany(m.lodrect, 4, 4, f);
        }
    }
    wrint(veskalcheck, f);
    wrint(highestvtex, f);
    for (int i = 0; i <= highestvtex; i++) {
        const vtex &t = vtexs[i];
        // A positive width promises pixels to the reader, so a record without them is written with
        // width 0. Widths of 0 or less go out unchanged.
        const int w = t.data ? t.w : (t.w > 0 ? 0 : t.w);
        wrint(w, f);
        if (w <= 0) continue;
        wrint(t.h, f);
        putmany(t.ambient, 4, 4, f);
        putmany(t.diffuse, 4, 4, f);
        putmany(t.specular, 4, 4, f);
        putmany(&t.shininess, 4, 1, f);
        wrbyte(t.alpha, f);
        fwrite(t.data, 1, static_cast<size_t>(4LL * t.w * t.h), f);
    }
    wrint(veskalcheck, f);
    // The error flag has to be read while the stream is open. fclose writes out what is still
    // buffered, so its failure counts as well.
    const bool ok = !ferror(f);
    return fclose(f) == 0 && ok ? 1 : 0;
}

// Takes the record after the highest and does not look for gaps, unlike NewVtex; -1 when the table
// is full.
int NewVmod()
{
    const int nr = highestvmod + 1;
    if (nr >= MAXVMOD) return -1;
    highestvmod = nr;
    vmod &m = vmods[nr];
    // A record above the highest holds nothing worth keeping.
    freemod(m);
    blankmod(m);
    return nr;
}

// Takes the first record with width 0, be it a gap or the place after the last. As long as the
// caller leaves the width at 0, the next call picks the same record again.
int NewVtex()
{
    int nr = 0;
    while (nr <= highestvtex && vtexs[nr].w != 0) nr++;
    if (nr >= MAXVTEX) return -1;
    if (nr > highestvtex) highestvtex = nr;
    vtex &t = vtexs[nr];
    freetex(t);
    blanktexmaterial(t);
    return nr;
}

// Frees only the drawing parts; triangles and billboard stay, and the next drawing compiles the
// parts anew.
void delmod(int nr)
{
    fatalif(nr < 0 || nr >= MAXVMOD, "delmod: bad nr");
    freeparts(vmods[nr]);
}

// Empties the record in place, so other models keep their numbers, then lowers highestvmod past
// the empty records at the end. With models 0 to 4 and 3 already empty, deleting 4 leaves the mark
// at 2.
void DeleteVmod(int nr)
{
    dbg3("DeleteVmod %d\n", nr);
    if (nr < 0) return;
    fatalif(nr >= MAXVMOD, "DeleteVmod: bad nr");
    vmod &m = vmods[nr];
    m.name[0] = 0;
    freetris(m);
    m.numtris = 0;
    freeparts(m);
    freebillboard(m);
    while (highestvmod >= 0 && vmods[highestvmod].numtris == 0) highestvmod--;
}

void CopyVmod(int src, int dst)
{
    dbg("CopyVmod %d to %d (highestvmod %d)\n", src, dst, highestvmod);
    if (src < 0 || dst < 0) return;
    if (dst >= MAXVMOD || src > highestvmod) {
        dbg("CopyVmod refused: %d to %d\n", src, dst);
        return;
    }
    if (src == dst) return;
    // Frees what the target held and may lower highestvmod, so the mark is raised only after it.
    DeleteVmod(dst);
    if (dst > highestvmod) highestvmod = dst;
    vmod &s = vmods[src];
    vmod &d = vmods[dst];
    // This cuts the source's own name to 24 characters as well, so both records end with the same
    // name.
    s.name[VMODCOPYNAME] = 0;
    mystrcpy(d.name, s.name, sizeof d.name);
    d.flags = s.flags;
    d.tag = s.tag;
    const int n = s.verts && s.norms && s.texs && s.uvs ? s.numtris : 0;
    d.numtris = n;
    if (n > 0) {
        alloctris(d, n);
        std::memcpy(d.verts, s.verts, 36ULL * n);
        std::memcpy(d.norms, s.norms, 36ULL * n);
        std::memcpy(d.texs, s.texs, 4ULL * n);
        std::memcpy(d.uvs, s.uvs, 24ULL * n);
    }
    d.lodkind = s.lodkind;
    d.lodtex = s.lodtex;
    std::memcpy(d.lodrect, s.lodrect, sizeof d.lodrect);
    // The lists belong to the source and would be deleted twice if shared; -1 makes the copy build
    // its own.
    d.numparts = -1;
    d.partstate = nullptr;
    d.parttex = nullptr;
    d.partlist = nullptr;
}

void DeinitVeskalModel()
{
    dbg("DeinitVeskalModel %d %d\n", highestvmod, highestvtex);
    // The models first: their billboards tell their own textures from the
    // texture objects' by the names the objects still hold.
    for (int i = 0; i <= highestvmod; i++) {
        freeparts(vmods[i]);
        freebillboard(vmods[i]);
    }
    for (int i = 0; i <= highestvtex; i++) {
        freetex(vtexs[i]);
        vtexs[i].w = 0;
        vtexs[i].h = 0;
    }
    highestvtex = -1;
    // Each call may lower highestvmod, so the loop counts on its own index. The billboards are
    // gone by now, and no texture name is looked up again.
    for (int i = highestvmod; i >= 0; i--) DeleteVmod(i);
    highestvmod = -1;
}

// Drops only what lives in the GL context. Triangles and pixels stay, and from them the next
// drawing makes lists and textures again. Billboards go first here too, while the texture names
// can still be compared.
void ReleaseVeskalGL()
{
    for (int i = 0; i <= highestvmod; i++) {
        freeparts(vmods[i]);
        freebillboard(vmods[i]);
    }
    for (int i = 0; i <= highestvtex; i++) {
        if (vtexs[i].texname) deletetex(vtexs[i].texname);
        vtexs[i].texname = 0;
    }
}

// Scales corners and far billboard; normals and texture places do not depend on size. Lists,
// height and a billboard already made keep the old size, so scaling belongs before the first
// drawing.
void ScaleVmod(int nr, float factor)
{
    fatalif(nr < 0 || nr >= MAXVMOD, "ScaleVmod: bad nr");
    vmod &m = vmods[nr];
    if (m.verts)
        for (long long i = 0; i < 9LL * m.numtris; i++) m.verts[i] *= factor;
    for (float &v : m.lodrect) v *= factor;
}

void ScaleVmods(float factor)
{
    for (int i = 0; i <= highestvmod; i++) ScaleVmod(i, factor);
}
