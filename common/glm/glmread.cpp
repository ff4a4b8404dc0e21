/*
 * Turns model text into an objmodel. glmReadOBJ loads a file into memory and hands the text to
 * glmParseOBJ, which walks it twice with one cursor: the first walk totals the elements and the
 * triangles of each group, the arrays are allocated from those totals, the cursor goes back to the
 * start, and secondpass fills them. Both walks split faces through readface, so the same rule
 * applies each time. A refusal sets a flag in the shared reader that makes word() answer false,
 * which ends the running loop, and glmParseOBJ then frees the half-built model.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "common/glm/glm.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/exit.h"

// Reading a model: two passes over the text, the first counting and reading
// the material library, the second filling the arrays. Both read the text as
// whitespace-separated words and decide a statement by its first letter.

namespace {

constexpr size_t wordcap = 128;  // a word longer than 127 characters is refused

// A cursor over text it does not own: the text must outlive the reader. start is kept so that a
// second walk can rewind, and bad, once set, stays set.
struct reader {
    const char *p;
    const char *end;
    const char *start;
    bool bad;
    std::string *err;
};

bool isws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first reason is kept, since later refusals are mostly consequences of it.
void refuse(reader &r, const std::string &why)
{
    if (!r.bad)
        *r.err = why;
    r.bad = true;
}

// The next word, or false at the end of the text (or after a refusal).
bool word(reader &r, std::string_view &w)
{
    // A newline counts as plain white space here, so a statement may run on over several lines.
    // Only skipline and linename treat the line end as a border.
    while (r.p < r.end && isws(*r.p))
        r.p++;
    if (r.bad || r.p >= r.end)
        return false;
    const char *s = r.p;
    while (r.p < r.end && !isws(*r.p))
        r.p++;
    // A word of 127 characters still fits the 128-byte buffers of wholeint and wholefloat together
    // with its closing zero.
    if ((size_t)(r.p - s) >= wordcap) {
        refuse(r, "glmReadOBJ(): word over 127 characters");
        return false;
    }
    w = std::string_view(s, (size_t)(r.p - s));
    return true;
}

// The next word without taking it.
bool peekword(reader &r, std::string_view &w)
{
    // Only the position is restored. An overlong word met while peeking still refuses the text.
    const char *save = r.p;
    const bool ok = word(r, w);
    r.p = save;
    return ok;
}

// Drops the rest of the current line, however long.
void skipline(reader &r)
{
    // word() stops in front of the newline that ends its word, so calling this after a keyword
    // drops the rest of that same line and not the next one.
    while (r.p < r.end && *r.p != '\n')
        r.p++;
    if (r.p < r.end)
        r.p++;
}

// The rest of the current line's name statement: its first word, or its
// second when there is one.
std::string linename(reader &r, const char *none)
{
    // The whole line is consumed whatever it holds. "g" alone gives none, "g wall" gives "wall",
    // and "g 7 wall left" gives "wall", the third word being ignored.
    const char *s = r.p;
    while (r.p < r.end && *r.p != '\n')
        r.p++;
    std::string_view line(s, (size_t)(r.p - s));
    if (r.p < r.end)
        r.p++;
    std::string_view words[2];
    int n = 0;
    size_t i = 0;
    while (n < 2) {
        while (i < line.size() && isws(line[i]))
            i++;
        if (i >= line.size())
            break;
        const size_t b = i;
        while (i < line.size() && !isws(line[i]))
            i++;
        words[n++] = line.substr(b, i - b);
    }
    if (n == 0)
        return none;
    const std::string_view w = words[n - 1];
    if (w.size() >= wordcap) {
        refuse(r, "glmReadOBJ(): word over 127 characters");
        return none;
    }
    return std::string(w);
}

// A whole word as a number of its kind.
bool wholeint(std::string_view w, long &v)
{
    // The view has no closing zero, which strtol needs, so the word is copied first. The end test
    // demands that the whole word was used: "12" passes, "12a" and "1/2" do not. Negative numbers
    // pass here and are turned away by the index check in readface.
    if (w.empty() || w.size() >= wordcap)
        return false;
    char buf[wordcap];
    memcpy(buf, w.data(), w.size());
    buf[w.size()] = 0;
    char *e = nullptr;
    v = strtol(buf, &e, 10);
    return e != buf && *e == 0;
}

bool wholefloat(std::string_view w, float &v)
{
    if (w.empty() || w.size() >= wordcap)
        return false;
    char buf[wordcap];
    memcpy(buf, w.data(), w.size());
    buf[w.size()] = 0;
    char *e = nullptr;
    v = strtof(buf, &e);
    return e != buf && *e == 0;
}

// Reads up to n floats; a word that is no number is left unread.
void readfloats(reader &r, float *dst, int n)
{
    // Places without a number keep what dst held before, so callers preset their defaults. For "v
    // 1 2" followed by a line "v 3 4 5", the first vertex keeps its zeroed z and the second "v" is
    // left to begin the next statement.
    for (int k = 0; k < n; k++) {
        std::string_view w;
        float v = 0;
        if (!peekword(r, w) || !wholefloat(w, v))
            return;
        word(r, w);
        dst[k] = v;
    }
}

// The four forms a face's vertices are written in.
enum class faceform { v, vt, vtn, vn };

// Indices as written in the text, counted from 1; 0 stands for a part that the form does not have.
struct corner {
    long v, t, n;
};

// Splits the word at each slash and accepts it only if the number of parts fits the form exactly.
// "5//7" gives "5", an empty part and "7", which only the form vn accepts.
bool parsecorner(std::string_view w, faceform f, corner &c)
{
    c = {0, 0, 0};
    std::string_view parts[3];
    int n = 0;
    size_t b = 0;
    // The loop runs one step past the last character so that the end of the word closes the last
    // part just as a slash does.
    for (size_t i = 0; i <= w.size(); i++) {
        if (i == w.size() || w[i] == '/') {
            if (n >= 3)
                return false;
            parts[n++] = w.substr(b, i - b);
            b = i + 1;
        }
    }
    switch (f) {
    case faceform::v: return n == 1 && wholeint(parts[0], c.v);
    case faceform::vt: return n == 2 && wholeint(parts[0], c.v) && wholeint(parts[1], c.t);
    case faceform::vtn:
        return n == 3 && wholeint(parts[0], c.v) && wholeint(parts[1], c.t) &&
               wholeint(parts[2], c.n);
    case faceform::vn:
        return n == 3 && parts[1].empty() && wholeint(parts[0], c.v) && wholeint(parts[2], c.n);
    }
    return false;
}

// Picks the form that the rest of the face must follow. The last answer is a fallback, not a
// proof: a word such as "abc" also comes out as v, and readface finds out when it parses the word
// again.
faceform formof(std::string_view w)
{
    if (w.find("//") != std::string_view::npos)
        return faceform::vn;
    corner c;
    if (parsecorner(w, faceform::vtn, c))
        return faceform::vtn;
    if (parsecorner(w, faceform::vt, c))
        return faceform::vt;
    return faceform::v;
}

// The copy comes from mymalloc and belongs to the model, to be released with myfree.
char *ownedtext(std::string_view s)
{
    char *t = (char *)mymalloc((long long)s.size() + 1);
    memcpy(t, s.data(), s.size());
    t[s.size()] = 0;
    return t;
}

objgroup *findgroup(objmodel *m, std::string_view name)
{
    for (objgroup *g = m->groups; g; g = g->next)
        if (name == g->name)
            return g;
    return nullptr;
}

// Answers the existing group when the name is known, so a group named twice in the text gathers
// its triangles in one record. New groups go to the front of the list. capacity is filled in
// later, when the first pass has ended.
objgroup *addgroup(objmodel *m, std::string_view name)
{
    objgroup *g = findgroup(m, name);
    if (g)
        return g;
    g = (objgroup *)mymalloc(sizeof(objgroup));
    g->name = ownedtext(name);
    g->trianglecount = 0;
    g->triangles = nullptr;
    g->material = 0;
    g->next = m->groups;
    m->groups = g;
    m->groupcount++;
    return g;
}

// Leaves a null pointer and a zero count behind, so that a following library can be stored or
// glmFree can run without releasing anything twice.
void freematerials(objmodel *m)
{
    for (uint32_t i = 0; i < m->materialcount && m->materials; i++)
        if (m->materials[i].name)
            myfree(m->materials[i].name);
    if (m->materials)
        myfree(m->materials);
    m->materials = nullptr;
    m->materialcount = 0;
}

void setrgba(float *c, float r, float g, float b)
{
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = 1;
}

// The material library, read at once when the first pass meets it.
void readmtl(reader &obj, objmodel *m, const std::string &name, glmmtlsource src, void *ctx)
{
    // The library is looked for beside the model: "data/wall.obj" naming "wall.mtl" opens
    // "data/wall.mtl". A model path without a slash leaves the name as it is.
    std::string dir(m->path);
    const size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    const std::string path = dir + name;
    std::string text;
    if (!src || !src(path.c_str(), text, ctx)) {
        refuse(obj, "_glmReadMTL() failed: can't open material file \"" + path + "\".");
        return;
    }
    std::string why;
    // The library gets its own cursor and its own reason text, so the position in the model text
    // is untouched. A refusal in here is passed on to the model's reader.
    reader r{text.data(), text.data() + text.size(), text.data(), false, &why};
    // Starts at 1 because material 0 is the default one, which the library does not name.
    uint32_t count = 1;
    std::string_view w;
    while (word(r, w)) {
        if (w[0] == 'n')
            count++;
        skipline(r);
    }
    if (r.bad) {
        refuse(obj, why);
        return;
    }
    // An earlier library is dropped whole, so with two library statements the materials of the
    // last one remain.
    freematerials(m);
    m->materials = (objmaterial *)mymalloc((long long)sizeof(objmaterial) * count);
    m->materialcount = count;
    for (uint32_t i = 0; i < count; i++) {
        objmaterial &mt = m->materials[i];
        // Null marks a material that has no name yet; the loop at the end looks for it.
        mt.name = nullptr;
        mt.shininess = 0;
        setrgba(mt.diffuse, 0.8f, 0.8f, 0.8f);
        setrgba(mt.ambient, 0.2f, 0.2f, 0.2f);
        setrgba(mt.specular, 0, 0, 0);
    }
    m->materials[0].name = ownedtext("default");
    r.p = r.start;
    // Values given before the first material name change material 0.
    uint32_t cur = 0;
    while (word(r, w)) {
        switch (w[0]) {
        case 'n': {
            const std::string nm = linename(r, "");
            // A material name hidden after numbers on another line can
            // outnumber the count; it is not a new material then.
            if (cur + 1 < count) {
                cur++;
                m->materials[cur].name = ownedtext(nm);
            }
            break;
        }
        case 'N': {
            // v starts as the inverse of the conversion below, so a statement without a number
            // keeps the old shininess. The conversion multiplies by 0.128, taking 0..1000 to
            // 0..128: 500 becomes 64.
            float v = m->materials[cur].shininess / 0.128f;
            readfloats(r, &v, 1);
            m->materials[cur].shininess = v * 0.001f * 128;
            break;
        }
        case 'K':
            if (w.size() > 1 && (w[1] == 'd' || w[1] == 'a' || w[1] == 's')) {
                objmaterial &mt = m->materials[cur];
                float *c = w[1] == 'd' ? mt.diffuse : w[1] == 'a' ? mt.ambient : mt.specular;
                // Three values are read and the fourth, alpha, stays at the 1 that setrgba gave
                // it. Components missing from the text keep their defaults.
                readfloats(r, c, 3);
            } else {
                skipline(r);
            }
            break;
        default:
            skipline(r);
            break;
        }
    }
    // Fewer names may have been stored than were counted. The rest get an empty string because
    // secondpass compares a std::string with every name up to a match, which must not be done with
    // a null pointer.
    for (uint32_t i = 0; i < count; i++)
        if (!m->materials[i].name)
            m->materials[i].name = ownedtext("");
    if (r.bad)
        refuse(obj, why);
}

// Reads one face in the form of its first vertex word; answers the number of
// triangles (0 on a refusal) and, when fill is set, stores them.
int readface(reader &r, objmodel *m, objgroup *g, bool fill, uint32_t &nexttri)
{
    std::string_view w;
    if (!word(r, w)) {
        refuse(r, "glmReadOBJ(): face without vertices");
        return 0;
    }
    const faceform f = formof(w);
    corner c[3];
    if (!parsecorner(w, f, c[0])) {
        refuse(r, "glmReadOBJ(): bad face vertex \"" + std::string(w) + "\"");
        return 0;
    }
    for (int k = 1; k < 3; k++) {
        if (!word(r, w) || !parsecorner(w, f, c[k])) {
            refuse(r, "glmReadOBJ(): face with fewer than three vertices");
            return 0;
        }
    }
    // An index is valid from 1 up to the count. Texture and normal indices are checked only in the
    // forms that carry them, as elsewhere they are 0. Testing for below 1 first makes the cast to
    // unsigned harmless for negative numbers.
    auto check = [&](const corner &cc) {
        if (cc.v < 1 || (uint64_t)cc.v > m->vertexcount)
            return false;
        if ((f == faceform::vt || f == faceform::vtn) && (cc.t < 1 || (uint64_t)cc.t > m->texcoordcount))
            return false;
        if ((f == faceform::vn || f == faceform::vtn) && (cc.n < 1 || (uint64_t)cc.n > m->normalcount))
            return false;
        return true;
    };
    auto store = [&](const corner *k0, const corner *k1, const corner *k2) {
        // Both limits come from the first pass, and this test keeps the writes below inside the
        // two arrays even if the passes disagree.
        if (nexttri >= m->trianglecount || g->trianglecount >= g->capacity) {
            refuse(r, "glmReadOBJ(): more faces than the first pass counted");
            return;
        }
        const corner *cs[3] = {k0, k1, k2};
        objtriangle &t = m->triangles[nexttri];
        for (int k = 0; k < 3; k++) {
            if (!check(*cs[k])) {
                refuse(r, "glmReadOBJ(): face index out of range");
                return;
            }
            t.vertex[k] = (uint32_t)cs[k]->v;
            t.texcoord[k] = (uint32_t)cs[k]->t;
            t.normal[k] = (uint32_t)cs[k]->n;
        }
        t.facet = 0;
        // The group stores the triangle's number, counted from 0, and both counters advance
        // together only after all three corners have passed the check.
        g->triangles[g->trianglecount++] = nexttri++;
    };
    int tris = 1;
    if (fill)
        store(&c[0], &c[1], &c[2]);
    // Further vertices fan around the first one until a word is no vertex
    // of this form; that word begins the next statement.
    for (;;) {
        // A face a b c d e becomes a b c, then a c d, then a d e, so tris ends at 3. c[0] stays
        // fixed while c[2] moves down into c[1]. The next word is only peeked at, so the keyword
        // after the face is still there for the caller.
        corner nc;
        if (r.bad || !peekword(r, w) || !parsecorner(w, f, nc))
            break;
        word(r, w);
        tris++;
        if (fill) {
            c[1] = c[2];
            c[2] = nc;
            store(&c[0], &c[1], &c[2]);
        }
    }
    return r.bad ? 0 : tris;
}

// Reads one face for counting: its triangles, 0 on a refusal.
int countface(reader &r)
{
    // With fill off, readface touches neither the model nor the group, so empty ones will do and
    // no index is checked against their zero counts.
    objmodel none{};
    objgroup g{};
    uint32_t n = 0;
    return readface(r, &none, &g, false, n);
}

}  // namespace

namespace {

// Second pass: fill the arrays the first pass sized.
void secondpass(reader &r, objmodel *m)
{
    // The element counters start at 1 to leave slot 0 unused, while triangles count from 0.
    // material outlives a change of group.
    uint32_t nv = 1, nn = 1, nt = 1, ntri = 0, material = 0;
    std::set<std::string> unknown;  // material names already reported missing
    // glmParseOBJ adds this group before its first pass, so it is there even when the text names
    // no group.
    objgroup *g = findgroup(m, "default");
    std::string_view w;
    while (word(r, w)) {
        switch (w[0]) {
        case 'v':
            if (w.size() == 1) {
                // The passes can disagree: the first drops the rest of the line after "v", this
                // one reads on after the numbers. "v 1 2 v 3 4" counts as one vertex there and
                // would be two here, so the array needs this guard.
                if (nv > m->vertexcount) {
                    refuse(r, "glmReadOBJ(): more vertices than the first pass counted");
                    break;
                }
                readfloats(r, &m->vertices[3 * nv++], 3);
            } else if (w[1] == 'n') {
                if (nn > m->normalcount) {
                    refuse(r, "glmReadOBJ(): more normals than the first pass counted");
                    break;
                }
                readfloats(r, &m->normals[3 * nn++], 3);
            } else if (w[1] == 't') {
                if (nt > m->texcoordcount) {
                    refuse(r, "glmReadOBJ(): more texture coordinates than the first pass counted");
                    break;
                }
                readfloats(r, &m->texcoords[2 * nt++], 2);
            } else {
                skipline(r);
            }
            break;
        case 'f':
            readface(r, m, g, true, ntri);
            break;
        case 'u': {
            const std::string name = linename(r, "");
            // An unknown name falls back to material 0.
            uint32_t found = 0;
            bool ok = false;
            for (uint32_t i = 0; i < m->materialcount && m->materials; i++) {
                if (name == m->materials[i].name) {
                    found = i;
                    ok = true;
                    break;
                }
            }
            // Said once for each missing material of the model, not at
            // every use of it.
            if (!ok && unknown.insert(name).second)
                printf("_glmFindMaterial():  can't find material \"%s\".\n", name.c_str());
            material = found;
            // A group holds one material for all its triangles, so the last such statement within
            // a group decides for those read earlier too.
            g->material = material;
            break;
        }
        case 'g': {
            objgroup *ng = findgroup(m, linename(r, "default"));
            if (!ng) {
                refuse(r, "glmReadOBJ(): group missing from the first pass");
                break;
            }
            g = ng;
            // The new group takes over the material in force, and a group entered again has its
            // earlier material replaced.
            g->material = material;
            break;
        }
        default:
            skipline(r);
            break;
        }
    }
}

}  // namespace

int glmParseOBJ(const char *path, const char *data, size_t len, glmmtlsource mtl, void *ctx,
                objmodel **out, std::string &err)
{
    *out = nullptr;
    // Zeroed at once, because every refusal from here on ends in glmFree, which relies on unset
    // pointers being null.
    objmodel *m = (objmodel *)mymalloc(sizeof(objmodel));
    memset(m, 0, sizeof *m);
    m->path = ownedtext(path ? path : "");
    reader r{data, data + len, data, false, &err};

    // First pass: count, and read the material library when it is named.
    objgroup *g = addgroup(m, "default");
    uint32_t nv = 0, nn = 0, nt = 0, ntri = 0;
    std::string_view w;
    while (word(r, w)) {
        switch (w[0]) {
        case 'v':
            // "v", "vn" and "vt" are told apart by the second letter. Another word starting with v
            // is refused here, before anything is allocated for it.
            if (w.size() == 1)
                nv++;
            else if (w[1] == 'n')
                nn++;
            else if (w[1] == 't')
                nt++;
            else {
                refuse(r, "_glmFirstPass(): Unknown token \"" + std::string(w) + "\".");
                break;
            }
            skipline(r);
            break;
        case 'm': {
            const std::string name = linename(r, "");
            if (r.bad)
                break;
            if (m->mtllib)
                myfree(m->mtllib);
            m->mtllib = ownedtext(name);
            readmtl(r, m, name, mtl, ctx);
            break;
        }
        case 'g':
            g = addgroup(m, linename(r, "default"));
            break;
        case 'f': {
            // Counting reads the face without storing it, so indices are
            // checked in the second pass when every count is known.
            const int t = countface(r);
            ntri += (uint32_t)t;
            // During this pass trianglecount is a plain tally, with no triangle list behind it
            // yet.
            g->trianglecount += (uint32_t)t;
            break;
        }
        default:
            skipline(r);
            break;
        }
    }
    if (!r.bad) {
        m->vertexcount = nv;
        m->normalcount = nn;
        m->texcoordcount = nt;
        m->trianglecount = ntri;
        for (objgroup *gg = m->groups; gg; gg = gg->next) {
            // The tally becomes the fixed limit and the count restarts at 0, to be raised again as
            // secondpass stores triangles. The extra element keeps the request above zero bytes
            // for a group without faces.
            gg->capacity = gg->trianglecount;
            gg->triangles = (uint32_t *)mymalloc((long long)sizeof(uint32_t) * (gg->capacity + 1));
            gg->trianglecount = 0;
        }
        m->vertices = (float *)mymalloc((long long)sizeof(float) * 3 * (nv + 1));
        // Zeroing matters beyond slot 0: a vertex line with too few numbers leaves its remaining
        // coordinates as they are here.
        memset(m->vertices, 0, sizeof(float) * 3 * (nv + 1));
        m->triangles = (objtriangle *)mymalloc((long long)sizeof(objtriangle) * (ntri + 1));
        memset(m->triangles, 0, sizeof(objtriangle) * (ntri + 1));
        // Without such statements the array stays null, which is how glmServedMode knows to drop
        // smooth drawing; the texture coordinates below work the same way.
        if (nn > 0) {
            m->normals = (float *)mymalloc((long long)sizeof(float) * 3 * (nn + 1));
            memset(m->normals, 0, sizeof(float) * 3 * (nn + 1));
        }
        if (nt > 0) {
            m->texcoords = (float *)mymalloc((long long)sizeof(float) * 2 * (nt + 1));
            memset(m->texcoords, 0, sizeof(float) * 2 * (nt + 1));
        }
        r.p = r.start;
        secondpass(r, m);
    }
    // Catches a refusal of either pass. The reason is already in err, and the caller's pointer is
    // still null.
    if (r.bad) {
        glmFree(m);
        return -1;
    }
    *out = m;
    return 0;
}

namespace {

// Reads to the end in 64 KiB pieces. fread answers 0 both at the end and on an error, so ferror
// decides afterwards whether the text is complete; on a failed read out may hold a part of it.
bool readfile(const char *path, std::string &out)
{
    FILE *f = openregular(path);
    if (!f)
        return false;
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// Fits readfile to the glmmtlsource signature; the context is not needed, as the path says
// everything.
bool mtlfromfile(const char *path, std::string &out, void *) { return readfile(path, out); }

}  // namespace

// The text buffer is gone when this returns, which the model survives because it holds copies of
// its names and numbers. The caller owns the model and releases it with glmFree.
objmodel *glmReadOBJ(const char *path)
{
    std::string text;
    if (!readfile(path, text)) {
        const std::string msg = std::string("glmReadOBJ() failed: can't open data file \"") + path + "\".";
        fatalerror(msg.c_str());
        return nullptr;
    }
    objmodel *m = nullptr;
    std::string why;
    if (glmParseOBJ(path, text.data(), text.size(), mtlfromfile, nullptr, &m, why) != 0) {
        // The models are shipped with the program: one it cannot read is a
        // broken installation, and the message says which file.
        const std::string msg = why + " (" + path + ")";
        fatalerror(msg.c_str());
        return nullptr;
    }
    return m;
}
