// Reading the VRML-style model text: a "Coordinate3" block whose "point"
// list holds one point a line, and a "coordIndex" list of polygons, one a
// line, each ended by -1. Points are z-up and become y-up; polygons become
// fans of triangles in the one group "default".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/glm/glm.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"

namespace {

// The longest word the format's reader takes; a longer one refuses the file.
constexpr size_t VRMLWORD = 999;

enum class vstate { nothing, coordinates, points, faces };

struct vrmlreader {
    const char *p, *end;
    std::string why;  // empty while the file is good
};

bool isws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool word(vrmlreader &r, std::string_view &w)
{
    while (r.p < r.end && isws(*r.p)) r.p++;
    if (r.p >= r.end || !r.why.empty()) return false;
    const char *s = r.p;
    while (r.p < r.end && !isws(*r.p)) r.p++;
    if (static_cast<size_t>(r.p - s) > VRMLWORD) {
        r.why = "word over 999 characters";
        return false;
    }
    w = std::string_view(s, static_cast<size_t>(r.p - s));
    return true;
}

void skipline(vrmlreader &r)
{
    while (r.p < r.end && *r.p != '\n') r.p++;
    if (r.p < r.end) r.p++;
}

// A number at the front of a word, with what follows it; false when the
// word does not start with one.
bool numberword(std::string_view w, double &v, bool integer)
{
    if (w.empty() || w.size() > VRMLWORD) return false;
    char buf[VRMLWORD + 1];
    std::memcpy(buf, w.data(), w.size());
    buf[w.size()] = 0;
    char *e = nullptr;
    v = integer ? static_cast<double>(std::strtol(buf, &e, 10)) : std::strtod(buf, &e);
    if (e == buf) return false;
    // Only the list's comma may follow the number.
    return *e == 0 || (*e == ',' && e[1] == 0);
}

// The next number on the same line, for a point's second and third value.
bool linenumber(vrmlreader &r, double &v)
{
    while (r.p < r.end && *r.p != '\n' && isws(*r.p)) r.p++;
    if (r.p >= r.end || *r.p == '\n') return false;
    std::string_view w;
    return word(r, w) && numberword(w, v, false);
}

// The next index of a polygon, read over line ends as the list runs on: a
// number, then its comma if any. False where no number follows.
bool nextindex(vrmlreader &r, long &v)
{
    const char *save = r.p;
    while (r.p < r.end && isws(*r.p)) r.p++;
    const char *s = r.p;
    if (r.p < r.end && (*r.p == '-' || *r.p == '+')) r.p++;
    const char *digits = r.p;
    while (r.p < r.end && *r.p >= '0' && *r.p <= '9' && r.p - s < 18) r.p++;
    if (r.p == digits) {
        r.p = save;
        return false;
    }
    v = std::strtol(std::string(s, static_cast<size_t>(r.p - s)).c_str(), nullptr, 10);
    if (r.p < r.end && *r.p == ',') r.p++;
    return true;
}

struct pass {
    uint32_t points = 0;
    uint32_t triangles = 0;
};

// One walk over the text. Without a model it counts; with one it stores
// and checks every index against the points the file holds.
void walk(vrmlreader &r, pass &n, objmodel *m, objgroup *g)
{
    vstate st = vstate::nothing;
    std::string_view w;
    while (word(r, w)) {
        if (w == "Coordinate3") {
            skipline(r);
            st = vstate::coordinates;
        } else if (w == "point" && st == vstate::coordinates) {
            skipline(r);
            st = vstate::points;
        } else if (w == "]") {
            skipline(r);
            st = vstate::nothing;
        } else if (w == "coordIndex") {
            skipline(r);
            st = vstate::faces;
        } else if (st == vstate::points) {
            double p[3];
            if (!numberword(w, p[0], false)) {
                skipline(r);
                continue;
            }
            if (!linenumber(r, p[1]) || !linenumber(r, p[2])) {
                if (r.why.empty()) r.why = "point with missing numbers";
                return;
            }
            n.points++;
            if (m) {
                float *v = &m->vertices[3 * n.points];
                v[0] = static_cast<float>(p[0]);
                v[1] = static_cast<float>(p[2]);
                v[2] = static_cast<float>(-p[1]);
            }
            skipline(r);
        } else if (st == vstate::faces) {
            double first = 0;
            if (!numberword(w, first, true)) {
                skipline(r);
                continue;
            }
            long idx[3] = {static_cast<long>(first), -1, -1};
            int got = 1;
            bool bad = idx[0] < 0;
            long v = 0;
            while (!bad && got < 3 && nextindex(r, v)) {
                if (v < 0) {
                    bad = true;
                    break;
                }
                idx[got++] = v;
            }
            if (got < 3 || bad) {
                r.why = "polygon with fewer than three indices";
                return;
            }
            auto check = [&](long i) {
                if (m && (i < 0 || static_cast<uint64_t>(i) >= m->vertexcount)) {
                    r.why = "index past the points of the file";
                    return false;
                }
                return true;
            };
            auto store = [&](long a, long b, long c) {
                if (m) {
                    objtriangle &t = m->triangles[n.triangles];
                    t.vertex[0] = static_cast<uint32_t>(a + 1);
                    t.vertex[1] = static_cast<uint32_t>(b + 1);
                    t.vertex[2] = static_cast<uint32_t>(c + 1);
                    g->triangles[g->trianglecount++] = n.triangles;
                }
                n.triangles++;
            };
            if (!check(idx[0]) || !check(idx[1]) || !check(idx[2])) return;
            store(idx[0], idx[1], idx[2]);
            long prev = idx[2];
            while (nextindex(r, v)) {
                if (v == -1) break;
                if (v < 0) {
                    r.why = "negative index inside a polygon";
                    return;
                }
                if (!check(v)) return;
                store(idx[0], prev, v);
                prev = v;
            }
            skipline(r);
        }
    }
}

bool readtext(const char *path, std::string &out)
{
    FILE *f = openregular(path);
    if (!f) return false;
    char buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, got);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

void counts(const pass &n)
{
    printf(" Vertices: %d\n", static_cast<int>(n.points));
    printf(" Triangles: %d\n", static_cast<int>(n.triangles));
    printf(" Groups: %d\n", 1);
}

}  // namespace

objmodel *ReadVRMLObj(const char *path)
{
    std::string text;
    if (!path || !readtext(path, text)) {
        printf("ReadVRMLObj() failed: can't open file %s.\n", path ? path : "");
        return nullptr;
    }
    printf("Model: %s\n", path);
    vrmlreader r{text.data(), text.data() + text.size(), {}};
    pass n;
    walk(r, n, nullptr, nullptr);
    if (r.why.empty()) counts(n);
    if (!r.why.empty()) {
        printf("ReadVRMLObj() failed: %s in %s.\n", r.why.c_str(), path);
        return nullptr;
    }
    objmodel *m = static_cast<objmodel *>(mymalloc(sizeof(objmodel)));
    std::memset(m, 0, sizeof *m);
    const size_t plen = std::strlen(path);
    m->path = static_cast<char *>(mymalloc(static_cast<long long>(plen) + 1));
    std::memcpy(m->path, path, plen + 1);
    objgroup *g = static_cast<objgroup *>(mymalloc(sizeof(objgroup)));
    std::memset(g, 0, sizeof *g);
    g->name = static_cast<char *>(mymalloc(8));
    std::memcpy(g->name, "default", 8);
    g->capacity = n.triangles;
    g->triangles = static_cast<uint32_t *>(mymalloc(4LL * (n.triangles + 1)));
    m->groups = g;
    m->groupcount = 1;
    m->vertexcount = n.points;
    m->vertices = static_cast<float *>(mymalloc(12LL * (n.points + 1)));
    std::memset(m->vertices, 0, 12ULL * (n.points + 1));
    m->trianglecount = n.triangles;
    m->triangles = static_cast<objtriangle *>(mymalloc(static_cast<long long>(sizeof(objtriangle)) * (n.triangles + 1)));
    std::memset(m->triangles, 0, sizeof(objtriangle) * (n.triangles + 1));

    vrmlreader r2{text.data(), text.data() + text.size(), {}};
    pass n2;
    walk(r2, n2, m, g);
    if (!r2.why.empty() || n2.points != n.points || n2.triangles != n.triangles) {
        printf("ReadVRMLObj() failed: %s in %s.\n", r2.why.empty() ? "a changing count" : r2.why.c_str(), path);
        glmFree(m);
        return nullptr;
    }
    counts(n2);
    return m;
}
