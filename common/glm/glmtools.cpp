// Operations that measure, normalise and re-dress a model: extent and unit
// cube, reversed winding, smooth vertex normals, generated texture
// coordinates and the merging of duplicate vertices.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "common/glm/glm.h"
#include "runtime/exit.h"
#include "runtime/heap.h"

namespace {

// Vertices are numbered from 1, so vertex i lies at floats 3i to 3i + 2 and the first three floats
// are not read. The box starts as vertex 1 on both sides, which is why the callers must refuse a
// model with no vertices before coming here.
void bounds(const objmodel *m, float lo[3], float hi[3])
{
    for (int k = 0; k < 3; k++) lo[k] = hi[k] = m->vertices[3 + k];
    for (uint32_t i = 1; i <= m->vertexcount; i++)
        for (int k = 0; k < 3; k++) {
            const float v = m->vertices[3 * i + k];
            if (v < lo[k]) lo[k] = v;
            if (v > hi[k]) hi[k] = v;
        }
}

// The zero fill matters: slot 0 of these 1-based arrays is not written by the loops that fill
// them, yet it is copied along with the rest. The block is released with myfree.
float *newfloats(long long n)
{
    float *a = static_cast<float *>(mymalloc(static_cast<long long>(sizeof(float)) * n));
    std::memset(a, 0, sizeof(float) * static_cast<size_t>(n));
    return a;
}

// Every triangle that a group lists takes the texture coordinate of the
// same number as its vertex (or normal) at each corner.
void texbycorner(objmodel *m, bool bynormal)
{
    // The walk goes through the groups, so a triangle that no group lists keeps its old texcoord
    // numbers.
    for (const objgroup *g = m->groups; g; g = g->next)
        for (uint32_t i = 0; i < g->trianglecount; i++) {
            objtriangle &t = m->triangles[g->triangles[i]];
            for (int k = 0; k < 3; k++) t.texcoord[k] = bynormal ? t.normal[k] : t.vertex[k];
        }
}

}  // namespace

void glmExtent(objmodel *m, float dimensions[3])
{
    fatalif(!m || !m->vertices || !dimensions || m->vertexcount < 1, "glmExtent: no model");
    float lo[3], hi[3];
    bounds(m, lo, hi);
    for (int k = 0; k < 3; k++) dimensions[k] = hi[k] - lo[k];
}

float glmFitUnitCube(objmodel *m)
{
    fatalif(!m || !m->vertices || m->vertexcount < 1, "glmFitUnitCube: no model");
    float lo[3], hi[3];
    bounds(m, lo, hi);
    float big = 0;
    for (int k = 0; k < 3; k++) big = std::fmax(big, hi[k] - lo[k]);
    // A model that is one point has no size to fit; it is only centred.
    const float scale = big > 0 ? 2 / big : 1;
    float centre[3];
    for (int k = 0; k < 3; k++) centre[k] = (hi[k] + lo[k]) / 2;
    // The centre is taken off before scaling, so the box ends up around the origin and its longest
    // axis runs from -1 to 1.
    for (uint32_t i = 1; i <= m->vertexcount; i++)
        for (int k = 0; k < 3; k++) m->vertices[3 * i + k] = (m->vertices[3 * i + k] - centre[k]) * scale;
    return scale;
}

// Swapping corners 0 and 2 reverses the order of a triangle while corner 1 stays. The normal and
// texture numbers are swapped along with the vertices, so each vertex keeps the ones it had. The
// stored normals are then negated to point to the side that the new winding faces.
void glmFlipWinding(objmodel *m)
{
    fatalif(!m, "glmFlipWinding: no model");
    for (uint32_t i = 0; i < m->trianglecount; i++) {
        objtriangle &t = m->triangles[i];
        std::swap(t.vertex[0], t.vertex[2]);
        if (m->normalcount > 0) std::swap(t.normal[0], t.normal[2]);
        if (m->texcoordcount > 0) std::swap(t.texcoord[0], t.texcoord[2]);
    }
    // Entry 0 is skipped: with two facet normals the loop covers floats 3 to 8.
    if (m->facetnorms)
        for (uint32_t i = 3; i < 3 * (m->facetnormcount + 1); i++) m->facetnorms[i] = -m->facetnorms[i];
    if (m->normals)
        for (uint32_t i = 3; i < 3 * (m->normalcount + 1); i++) m->normals[i] = -m->normals[i];
}

// For each vertex, the facet normals within the angle of a reference facet are averaged into one
// shared normal, and each remaining corner gets a copy of its own facet's normal, which keeps hard
// edges sharp. The facet normals and each triangle's facet number must be in place first. Existing
// normals are replaced.
void glmVertexNormals(objmodel *m, float angle)
{
    fatalif(!m || !m->facetnorms, "glmVertexNormals: no facet normals");
    // The angle is given in degrees; 60 gives a cosine of about 0.5. A larger angle gives a
    // smaller cosine and so lets more facets join.
    const double cosangle = std::cos(angle * 0.017453294444444444);
    if (m->normals) myfree(m->normals);
    // This is room for the worst case, in which each corner of each triangle gets a normal of its
    // own, plus the unused slot 0.
    float *normals = newfloats(3LL * (3LL * m->trianglecount + 1) + 3);

    // The triangles of each vertex, the highest triangle first.
    struct entry {
        uint32_t tri;
        bool averaged;
        // Index into entries of the next triangle at the same vertex; -1 ends the chain.
        int32_t next;
    };
    std::vector<entry> entries;
    entries.reserve(3ULL * m->trianglecount);
    std::vector<int32_t> head(m->vertexcount + 1, -1);
    for (uint32_t i = 0; i < m->trianglecount; i++)
        for (int k = 0; k < 3; k++) {
            const uint32_t v = m->triangles[i].vertex[k];
            // A corner whose number is outside the vertex array joins no chain, so its normal
            // number is left as it was.
            if (v < 1 || v > m->vertexcount) continue;
            entries.push_back({i, false, head[v]});
            head[v] = static_cast<int32_t>(entries.size() - 1);
        }

    uint32_t next = 1;
    for (uint32_t j = 1; j <= m->vertexcount; j++) {
        if (head[j] < 0) {
            fprintf(stderr, "glmVertexNormals(): vertex w/o a triangle\n");
            continue;
        }
        // The reference is the head of the chain, the highest triangle at this vertex. Facets are
        // compared with it and not with each other, so changing the chain order can change the
        // smoothing.
        const float *first = &m->facetnorms[3 * m->triangles[entries[head[j]].tri].facet];
        double sum[3] = {0, 0, 0};
        bool any = false;
        for (int32_t e = head[j]; e >= 0; e = entries[e].next) {
            const float *fn = &m->facetnorms[3 * m->triangles[entries[e].tri].facet];
            const double dot = static_cast<double>(fn[0]) * first[0] + static_cast<double>(fn[1]) * first[1] +
                               static_cast<double>(fn[2]) * first[2];
            // The comparison is strict. With facet normals of unit length and an angle of 0, even
            // the reference fails (1 > 1), so nothing is averaged and the corners all stay flat.
            entries[e].averaged = dot > cosangle;
            if (entries[e].averaged) {
                for (int k = 0; k < 3; k++) sum[k] += fn[k];
                any = true;
            }
        }
        uint32_t avg = 0;
        if (any) {
            const double len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            avg = next++;
            // Facet normals that cancel out sum to zero length; the sum is then stored undivided
            // to avoid a division by zero.
            for (int k = 0; k < 3; k++) normals[3 * avg + k] = static_cast<float>(len > 0 ? sum[k] / len : sum[k]);
        }
        for (int32_t e = head[j]; e >= 0; e = entries[e].next) {
            objtriangle &t = m->triangles[entries[e].tri];
            // Only corners 0 and 1 are tested. The triangle is in this vertex's chain, so if
            // neither matches it must be corner 2.
            int corner = 0;
            while (corner < 2 && t.vertex[corner] != j) corner++;
            if (entries[e].averaged) {
                t.normal[corner] = avg;
            } else {
                std::memcpy(&normals[3 * next], &m->facetnorms[3 * t.facet], 3 * sizeof(float));
                t.normal[corner] = next++;
            }
        }
    }
    // Numbering began at 1, so next is one past the last normal written. The used part, slot 0
    // included, is then copied to an array of the exact size.
    m->normalcount = next - 1;
    m->normals = newfloats(3LL * (m->normalcount + 1));
    std::memcpy(m->normals, normals, sizeof(float) * 3 * (m->normalcount + 1));
    myfree(normals);
    printf("glmVertexNormals(): %d normals generated\n", static_cast<int>(m->normalcount));
}

// Projects along y: x becomes u and z becomes v. There is one texture coordinate per vertex under
// the same number, which is what lets texbycorner copy the vertex numbers over.
void glmPlanarTexture(objmodel *m)
{
    fatalif(!m || !m->vertices || m->vertexcount < 1, "glmPlanarTexture: no model");
    if (m->texcoords) myfree(m->texcoords);
    m->texcoordcount = m->vertexcount;
    m->texcoords = newfloats(2LL * (m->texcoordcount + 1));
    float dim[3];
    glmExtent(m, dim);
    const float big = std::fmax(dim[0], std::fmax(dim[1], dim[2]));
    const float scale = big > 0 ? 2 / std::fabs(big) : 1;
    for (uint32_t i = 1; i <= m->vertexcount; i++) {
        // For a model centred on the origin this maps to 0..1: with a longest side of 4 the scale
        // is 0.5, and x = 2 gives (1 + 1) / 2 = 1, x = -2 gives 0. Off-centre models can fall
        // outside that range.
        m->texcoords[2 * i] = (scale * m->vertices[3 * i] + 1) / 2;
        m->texcoords[2 * i + 1] = (scale * m->vertices[3 * i + 2] + 1) / 2;
    }
    texbycorner(m, false);
}

void glmSlantTexture(objmodel *m)
{
    fatalif(!m || !m->vertices, "glmSlantTexture: no model");
    if (m->texcoords) myfree(m->texcoords);
    m->texcoordcount = m->vertexcount;
    m->texcoords = newfloats(2LL * (m->texcoordcount + 1));
    for (uint32_t i = 1; i <= m->vertexcount; i++) {
        const float *v = &m->vertices[3 * i];
        // The sums are not scaled, so they may lie outside 0..1; glmRezoomTexture can bring them
        // back.
        m->texcoords[2 * i] = v[0] + v[1];
        m->texcoords[2 * i + 1] = v[2] + v[1];
    }
    texbycorner(m, false);
}

// Makes one texture coordinate per normal, not per vertex, so the corners take their normal
// numbers. Normals must exist beforehand, for example from glmVertexNormals.
void glmSphereTexture(objmodel *m)
{
    fatalif(!m || !m->normals, "glmSphereTexture: no normals");
    if (m->texcoords) myfree(m->texcoords);
    m->texcoordcount = m->normalcount;
    m->texcoords = newfloats(2LL * (m->texcoordcount + 1));
    constexpr double halfpi = 1.5707965;
    for (uint32_t i = 1; i <= m->normalcount; i++) {
        const double x = m->normals[3 * i], y = m->normals[3 * i + 1], z = m->normals[3 * i + 2];
        const double r = std::sqrt(y * y + z * z);
        double u = 0, v = 0;
        // A normal lying along the x axis has no angle around it, and y / r would divide by zero,
        // so it keeps u = v = 0.
        if (r != 0) {
            const double theta = x != 0 ? std::acos(x / std::sqrt(x * x + r * r)) : halfpi;
            const double phi = y != 0 ? std::asin(y / r) + halfpi : halfpi;
            // Both angles run from 0 to about pi and are scaled to 0..1. The normal (0, 1, 0)
            // gives theta of half pi and phi of pi, hence u near 1 and v near 0.5. The sign of z
            // plays no part, so front and back share coordinates.
            u = phi * 0.3183098510851024;
            v = theta * 0.3183098510851024;
        }
        m->texcoords[2 * i] = static_cast<float>(u);
        m->texcoords[2 * i + 1] = static_cast<float>(v);
    }
    texbycorner(m, true);
}

void glmRezoomTexture(objmodel *m)
{
    if (!m) {
        fprintf(stderr, "glmRezoomTexture: no model\n");
        return;
    }
    if (!m->texcoords) return;
    float umin = 999999, vmin = 999999, umax = -999999, vmax = -999999;
    for (uint32_t i = 1; i <= m->texcoordcount; i++) {
        const float u = m->texcoords[2 * i], v = m->texcoords[2 * i + 1];
        umin = std::fmin(umin, u), umax = std::fmax(umax, u);
        vmin = std::fmin(vmin, v), vmax = std::fmax(vmax, v);
    }
    if (m->texcoordcount == 0 || (umin >= 0 && umax <= 1 && vmin >= 0 && vmax <= 1)) {
        printf("no rezoom necessary\n");
        return;
    }
    if (umax != umin && vmax != vmin) {
        // One scale serves both axes to keep the proportions. A spread of 4 in u and 2 in v gives
        // 0.25, so u fills 0..1 and v 0..0.5.
        const float s = std::fmin(1 / (vmax - vmin), 1 / (umax - umin));
        printf("rezoom scale %f,%f\n", s, s);
        for (uint32_t i = 1; i <= m->texcoordcount; i++) {
            m->texcoords[2 * i] = (m->texcoords[2 * i] - umin) * s;
            m->texcoords[2 * i + 1] = (m->texcoords[2 * i + 1] - vmin) * s;
        }
        return;
    }
    printf("no rezoom possible\n");
}

// Returns a new 1-based array of the vectors kept, which the caller owns, and sets count to their
// number. The input is used for a second result: the first float of each vector is overwritten
// with the number of the kept vector that stands for it.
float *_glmMergeVectors(float *vectors, uint32_t *count, float epsilon)
{
    const uint32_t n = *count;
    float *kept = newfloats(3LL * (n + 1));
    uint32_t nkept = 0;
    // The test is per axis and strict, so an epsilon of 0 matches nothing, not even equal vectors.
    auto close = [&](const float *a, const float *b) {
        return std::fabs(a[0] - b[0]) < epsilon && std::fabs(a[1] - b[1]) < epsilon &&
               std::fabs(a[2] - b[2]) < epsilon;
    };
    // A grid of cells epsilon wide finds the candidates among the kept
    // vectors in the 27 cells around a vector; the first kept match wins,
    // as a walk over all kept vectors in order would find it.
    bool usegrid = epsilon > 0 && std::isfinite(epsilon);
    for (uint32_t i = 1; i <= n && usegrid; i++)
        for (int k = 0; k < 3; k++)
            if (!std::isfinite(vectors[3 * i + k]) || std::fabs(vectors[3 * i + k] / epsilon) > 1e9f) usegrid = false;
    std::unordered_map<uint64_t, std::vector<uint32_t>> grid;
    auto cellof = [&](const float *v, int k) { return static_cast<int64_t>(std::floor(v[k] / epsilon)); };
    // Each axis keeps 21 bits, so cells 2097152 apart share a key. That only adds candidates,
    // since close still decides.
    auto key = [](int64_t x, int64_t y, int64_t z) {
        return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
               static_cast<uint64_t>(z & 0x1FFFFF);
    };
    for (uint32_t i = 1; i <= n; i++) {
        float *v = &vectors[3 * i];
        uint32_t match = 0;
        if (usegrid) {
            const int64_t cx = cellof(v, 0), cy = cellof(v, 1), cz = cellof(v, 2);
            for (int64_t dx = -1; dx <= 1; dx++)
                for (int64_t dy = -1; dy <= 1; dy++)
                    for (int64_t dz = -1; dz <= 1; dz++) {
                        const auto it = grid.find(key(cx + dx, cy + dy, cz + dz));
                        if (it == grid.end()) continue;
                        for (uint32_t j : it->second)
                            if ((match == 0 || j < match) && close(v, &kept[3 * j])) match = j;
                    }
        } else {
            for (uint32_t j = 1; j <= nkept && match == 0; j++)
                if (close(v, &kept[3 * j])) match = j;
        }
        // Comparison is with kept vectors only. With epsilon 0.1 and x of 0, 0.05 and 0.12, the
        // second joins the first but the third is kept. Storing and keying must come before v[0]
        // is overwritten below.
        if (match == 0) {
            match = ++nkept;
            std::memcpy(&kept[3 * match], v, 3 * sizeof(float));
            if (usegrid) grid[key(cellof(v, 0), cellof(v, 1), cellof(v, 2))].push_back(match);
        }
        v[0] = static_cast<float>(match);
    }
    *count = nkept;
    float *out = newfloats(3LL * (nkept + 1));
    std::memcpy(out, kept, sizeof(float) * 3 * (nkept + 1));
    myfree(kept);
    return out;
}

void glmWeld(objmodel *m, float epsilon)
{
    fatalif(!m || !m->vertices, "glmWeld: no model");
    uint32_t count = m->vertexcount;
    float *kept = _glmMergeVectors(m->vertices, &count, epsilon);
    printf("glmWeld(): %d redundant vertices.\n", static_cast<int>(m->vertexcount - count));
    for (uint32_t i = 0; i < m->trianglecount; i++)
        for (int k = 0; k < 3; k++) {
            const uint32_t v = m->triangles[i].vertex[k];
            // The old vertex array now holds the new numbers in its x values, so it may be freed
            // only after this loop, and the range check needs the old vertexcount.
            if (v >= 1 && v <= m->vertexcount) m->triangles[i].vertex[k] = static_cast<uint32_t>(m->vertices[3 * v]);
        }
    myfree(m->vertices);
    m->vertices = kept;
    m->vertexcount = count;
}
