// Drawing the height field: the visible chunks at their levels of detail by
// display lists, immediate mode or vertex buffers. Needs the GL context.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "media/gl/glcaps.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "runtime/exit.h"

namespace {

constexpr uint32_t GLARRAYBUFFER = 0x8892, GLELEMENTBUFFER = 0x8893, GLSTATICDRAW = 0x88E4;
constexpr int CHUNKMAXVERTS = 1536;  // 256 quads x 6

// One corner of a chunk quad.
struct vert {
    float x, y, z, s, t;
    uint8_t rgb[3];
};

// Builds the corner shared by all three chunk paths. getheightint clamps to the field, so a corner
// past the edge keeps its own position but takes the edge cell's height. The tile spans eight
// cells, so x = 20 gives s = 2.5 and the texture has to repeat.
vert cornervert(int x, int y, int step)
{
    vert v;
    v.x = static_cast<float>(x);
    v.y = getheightint(x, y);
    v.z = static_cast<float>(y);
    v.s = x / 8.0f;
    v.t = y / 8.0f;
    chunkvertexcolor(x, y, step, v.rgb);
    return v;
}

void emit(const vert &v)
{
    // glVertex3f takes over the current colour and texture coordinate, so both must be set before
    // it.
    glColor3ub(v.rgb[0], v.rgb[1], v.rgb[2]);
    glTexCoord2f(v.s, v.t);
    glVertex3f(v.x, v.y, v.z);
}

// Each quad as a strip split along (x, y + s)-(x + s, y).
void drawchunk_imm(int cx, int cy, int lod)
{
    const int s = chunkstep(lod);
    for (int y = cy * 16; y < cy * 16 + 16; y += s)
        for (int x = cx * 16; x < cx * 16 + 16; x += s) {
            // This corner order makes the triangles counter-clockwise seen from above;
            // terrainmaterial turns culling on, so another order could hide the ground.
            glBegin(GL_TRIANGLE_STRIP);
            emit(cornervert(x, y, s));
            emit(cornervert(x, y + s, s));
            emit(cornervert(x + s, y, s));
            emit(cornervert(x + s, y + s, s));
            glEnd();
        }
}

void drawchunk_dl(int cx, int cy, int lod)
{
    // A reference into the table: the name made below is kept for later frames until the chunk is
    // invalidated. The list holds heights and colours as they were when it was compiled.
    uint32_t &list = chunklist[cx][cy][lod];
    if (!list) {
        list = glGenLists(1);
        // GL_COMPILE only records, so the first frame needs the glCallList below as well.
        glNewList(list, GL_COMPILE);
        drawchunk_imm(cx, cy, lod);
        glEndList();
    }
    glCallList(list);
}

// The six corners of the quad (x, y) of side s as two triangles split along
// (x, y)-(x + s, y + s), appended to the position, texture and colour runs.
void cellverts(int x, int y, int s, float *&pos, float *&tex, float *&col)
{
    const vert c[6] = {cornervert(x, y, s),     cornervert(x, y + s, s), cornervert(x + s, y + s, s),
                       cornervert(x + s, y, s), cornervert(x, y, s),     cornervert(x + s, y + s, s)};
    for (const vert &v : c) {
        *pos++ = v.x, *pos++ = v.y, *pos++ = v.z;
        *tex++ = v.s, *tex++ = v.t;
        // The colour run is read as GL_FLOAT, where full intensity is 1, so 255 becomes 1.0.
        for (uint8_t b : v.rgb) *col++ = b / 255.0f;
    }
}

// Buffers hold two triangles a quad: positions first, then texture
// coordinates, then colours.
void buildchunkbuffer(int cx, int cy, int lod, uint32_t &name)
{
    const int s = chunkstep(lod);
    const int q = (16 / s) * (16 / s);
    // Six vertices of 3 + 2 + 3 floats make 48 a quad. The texture run starts at float 18 * q and
    // the colour run at 30 * q; drawchunk_vbo repeats this layout in bytes.
    std::vector<float> block(static_cast<size_t>(48) * q);
    float *pos = block.data(), *tex = pos + 18 * q, *col = tex + 12 * q;
    for (int y = cy * 16; y < cy * 16 + 16; y += s)
        for (int x = cx * 16; x < cx * 16 + 16; x += s) cellverts(x, y, s, pos, tex, col);
    // Writes the name into the caller's table entry and leaves the buffer bound, which
    // drawchunk_vbo relies on when it sets its pointers.
    glbuf.genbuffers(1, &name);
    glbuf.bindbuffer(GLARRAYBUFFER, name);
    glbuf.bufferdata(GLARRAYBUFFER, static_cast<std::ptrdiff_t>(block.size() * sizeof(float)), block.data(),
                     GLSTATICDRAW);
}

void drawchunk_vbo(int cx, int cy, int lod)
{
    uint32_t &name = chunklist[cx][cy][lod];
    const int s = chunkstep(lod);
    const int q = (16 / s) * (16 / s);
    if (!name) buildchunkbuffer(cx, cy, lod, name);
    else glbuf.bindbuffer(GLARRAYBUFFER, name);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // With a buffer bound, these pointers are byte offsets: 18 * q floats are 72 * q bytes and 30
    // * q are 120 * q. At level 4, q is 256 and the runs start at 0, 18432 and 30720.
    glVertexPointer(3, GL_FLOAT, 0, reinterpret_cast<const void *>(0));
    glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void *>(static_cast<uintptr_t>(72 * q)));
    glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void *>(static_cast<uintptr_t>(120 * q)));
    // The null pointer means offset 0 in the element buffer, which makeindexbuffer must have bound
    // beforehand.
    glDrawElements(GL_TRIANGLES, 6 * q, GL_UNSIGNED_INT, nullptr);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glbuf.bindbuffer(GLARRAYBUFFER, 0);
}

// The indices just count up, so one buffer serves every level: level 4 uses all 1536 and level 0
// the first 6. Both ways out leave it bound for the draws that follow.
void makeindexbuffer()
{
    if (chunkib) {
        glbuf.bindbuffer(GLELEMENTBUFFER, chunkib);
        return;
    }
    uint32_t idx[CHUNKMAXVERTS];
    for (int i = 0; i < CHUNKMAXVERTS; i++) idx[i] = static_cast<uint32_t>(i);
    glbuf.genbuffers(1, &chunkib);
    glbuf.bindbuffer(GLELEMENTBUFFER, chunkib);
    glbuf.bufferdata(GLELEMENTBUFFER, sizeof idx, idx, GLSTATICDRAW);
}

int rangestart(float c, int mn)
{
    // Rounds down to a chunk border: with c = 700, viewdist 600 and mn = 0, 100 becomes 96.
    const int v = static_cast<int>(std::max(c - viewdist, static_cast<float>(mn)));
    return v < 0 ? 0 : v / 16 * 16;
}

int rangeend(float c, int mx)
{
    // An exclusive end that need not lie on a chunk border; stepping by 16 from rangestart still
    // takes in a chunk that is only partly inside.
    return std::min(static_cast<int>(std::min(c + viewdist, static_cast<float>(mx))), HFCAP - 16);
}

// The range, the levels and the crack filling shared by the three paths.
template <class Draw>
void drawvisible(float cx, float cz, int minx, int minz, int maxx, int maxz, Draw draw)
{
    terrainmaterial();
    const int xs = rangestart(cx, minx), xe = rangeend(cx, maxx);
    const int ys = rangestart(cz, minz), ye = rangeend(cz, maxz);
    // The levels of the whole range are set before anything is drawn, because the second pass
    // compares each chunk with neighbours on all four sides.
    for (int x = xs; x < xe; x += 16)
        for (int y = ys; y < ye; y += 16) {
            const float dist = std::fabs(cx - (x + 8)) + std::fabs(cz - (y + 8));
            chunklod[x / 16][y / 16] = static_cast<int8_t>(chunklodat(dist));
        }
    const int cx0 = xs / 16, cxm = std::min((xe - 1) / 16, CHUNKCAP - 1);
    const int cy0 = ys / 16, cym = std::min((ye - 1) / 16, CHUNKCAP - 1);
    auto lodof = [&](int i, int j) {
        // Entries outside this frame's range may be left from earlier frames, or lie outside the
        // table, so they count as 99 and never ask for a crack filler.
        if (i < cx0 || i > cxm || j < cy0 || j > cym) return 99;
        return static_cast<int>(chunklod[i][j]);
    };
    for (int y = ys; y < ye; y += 16)
        for (int x = xs; x < xe; x += 16) {
            const int i = x / 16, j = y / 16, v = chunklod[i][j];
            if (v == 99 || x >= hfdata.w || y >= hfdata.h) continue;
            if (v >= 1) {
                // A coarser neighbour leaves cracks along the shared edge; the
                // chunk drawn once more one level coarser fills them.
                const int nb = std::min({lodof(i - 1, j), lodof(i + 1, j), lodof(i, j - 1), lodof(i, j + 1)});
                // A smaller number is coarser. With v = 3 and neighbours 3, 2, 4 and 99, nb is 2,
                // so level 2 is drawn and then level 3.
                if (nb < v) draw(i, j, v - 1);
            }
            draw(i, j, v);
        }
    // Leaves a fixed state for later drawing and turns normalizing back on; culling, lighting and
    // texturing stay as terrainmaterial set them.
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
}

}  // namespace

void terrainmaterial()
{
    glColor3f(1, 1, 1);
    glEnable(GL_CULL_FACE);
    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
    if (tiletex) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tiletex);
        glDisable(GL_ALPHA_TEST);
        // Modulating multiplies the tile by the vertex colour, so the ground colours tint it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    // With lighting off these do not affect the terrain, but they stay current for lit drawing
    // that follows.
    const GLfloat amb[4] = {0.5f, 0.5f, 0.5f, 1}, dif[4] = {0.4f, 0.4f, 0.4f, 1}, spec[4] = {0.1f, 0.1f, 0.1f, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, amb);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, dif);
    glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
}

void drawworld_imm(float cx, float cz, int minx, int minz, int maxx, int maxz)
{
    drawvisible(cx, cz, minx, minz, maxx, maxz, drawchunk_imm);
}

void drawworld_dl(float cx, float cz, int minx, int minz, int maxx, int maxz)
{
    // chunkkind decides how the stored names are deleted, so the old objects must go before it
    // changes; afterwards buffer names would be deleted as display lists.
    if (chunkkind == 1) freeworldchunks();
    chunkkind = 0;
    drawvisible(cx, cz, minx, minz, maxx, maxz, drawchunk_dl);
}

void drawworld_vbo(float cx, float cz, int minx, int minz, int maxx, int maxz)
{
    fatalif(!glcaps.vbo, "VBO not supported");
    if (chunkkind == 0) freeworldchunks();
    chunkkind = 1;
    makeindexbuffer();
    drawvisible(cx, cz, minx, minz, maxx, maxz, drawchunk_vbo);
    // Unbound so that later glDrawElements calls can pass index pointers in client memory again.
    glbuf.bindbuffer(GLELEMENTBUFFER, 0);
}

namespace {

// Texture coordinate of a cell corner: a corner on the far edge of the
// eighth cell of a tile gets 1 instead of 0.
float tilecoord(int cellv, int corner)
{
    // Cell 7 runs from 0.875 to 1; wrapping its far corner to 0 would squeeze the whole tile
    // backwards into that cell.
    const int m = cellv % 8;
    if (corner && m == 7) return 1;
    return ((cellv + corner) % 8) / 8.0f;
}

// Emits four vertices and needs an open GL_QUADS batch.
void drawcell(int x, int y)
{
    const int cs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto &c : cs) {
        // The far corners of the last cells lie at w or h, where there is no colour, so they
        // borrow the last column or row. getheight does its own clamping.
        const int px = std::min(x + c[0], hfdata.w - 1), py = std::min(y + c[1], hfdata.h - 1);
        const uint8_t *col = hfdata.rgba + (static_cast<long>(px) + static_cast<long>(py) * hfdata.w) * 4;
        glColor3ub(col[0], col[1], col[2]);
        glTexCoord2f(tilecoord(x, c[0]), tilecoord(y, c[1]));
        glVertex3f(static_cast<float>(x + c[0]), getheight(x + c[0], y + c[1]), static_cast<float>(y + c[1]));
    }
}

}  // namespace

void drawcells(int x0, int y0, int x1, int y1)
{
    terrainmaterial();
    // Without colours nothing is drawn, but the GL state is still set and left as after a full
    // draw.
    if (hfdata.rgba) {
        glBegin(GL_QUADS);
        for (int y = std::max(y0, 0); y < std::min({y1, 5104, hfdata.h}); y++)
            for (int x = std::max(x0, 0); x < std::min({x1, 5104, hfdata.w}); x++) drawcell(x, y);
        glEnd();
    }
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
}

void drawworldnear(float cx, float cz, int minx, int minz, int maxx, int maxz)
{
    terrainmaterial();
    if (hfdata.rgba) {
        // The range is a square whose start is rounded down, so it can begin up to 15 cells before
        // minx; the distance test below trims it to a diamond.
        const int xs = rangestart(cx, minx), xe = std::min(rangeend(cx, maxx), hfdata.w);
        const int ys = rangestart(cz, minz), ye = std::min(rangeend(cz, maxz), hfdata.h);
        glBegin(GL_QUADS);
        for (int y = ys; y < ye; y++)
            for (int x = xs; x < xe; x++)
                if (std::fabs(cx - x) + std::fabs(cz - y) < viewdist) drawcell(x, y);
        glEnd();
    }
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
}

void drawgroundgrid(int x0, int y0, int nx, int ny, float size, float offset, float lift)
{
    // A step of zero would never end the loops; written this way, the test also turns away NaN.
    if (!(size > 0)) return;
    auto point = [lift](float px, float py) { glVertex3f(px, getheight(px, py) + lift, py); };
    const float xe = x0 + nx * size, ye = y0 + ny * size;
    glBegin(GL_LINES);
    // Each square draws only its two near edges, so shared edges are not drawn twice. The two
    // loops after this close the far sides: a 3 x 2 grid takes 12 + 3 + 2 = 17 lines.
    for (float t = static_cast<float>(y0); t < ye; t += size)
        for (float u = static_cast<float>(x0); u < xe; u += size) {
            point(u + offset, t + offset);
            point(u + offset + size, t + offset);
            point(u + offset, t + offset);
            point(u + offset, t + offset + size);
        }
    for (float u = static_cast<float>(x0); u < xe; u += size) {
        point(u + offset, ye + offset);
        point(u + offset + size, ye + offset);
    }
    for (float t = static_cast<float>(y0); t < ye; t += size) {
        point(xe + offset, t + offset);
        point(xe + offset, t + offset + size);
    }
    glEnd();
}
