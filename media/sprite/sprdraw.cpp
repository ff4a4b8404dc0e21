/*
 * Turns a sprite number and a rectangle into one textured quad. The draw functions check the
 * address, compute four corners and hand the quad to emit, which fetches the texture, switches to
 * a page texture when the sprite has one, and either joins the open run of quads or draws under
 * its own matrix. The 3D draws pass their coordinates on as given, while the 2D ones first scale
 * virtual-screen units to pixels. The quad is recorded in lastsprquad even without a GL context.
 */
#include "media/sprite/sprdraw.h"

#include <GL/gl.h>

#include <algorithm>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/glstate.h"
#include "media/gl/quadbatch.h"
#include "media/gl/texture.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprpage.h"
#include "media/sprite/sprstore.h"
#include "runtime/exit.h"

sprquad lastsprquad;

namespace {

// Screen scale from the virtual screen to the drawable's pixels.
float scalex() { return static_cast<float>(scrw) / static_cast<float>(std::max(sprvirtw, 1)); }
float scaley() { return static_cast<float>(scrh) / static_cast<float>(std::max(sprvirth, 1)); }

bool badaddress(int file, int nr, const char *filemsg, const char *nrfmt)
{
    // As unsigned, a negative file number becomes huge, so one comparison rejects both ends.
    if (static_cast<unsigned>(file) > 37) {
        fatal(filemsg, file);
        return true;
    }
    if (nr < 0 || nr > MAXSPRNBR) {
        fatal(nrfmt, file, nr);
        return true;
    }
    return false;
}

// Fetch, bind with the render mode, and draw the quad: from the sprite's
// page when it has one, in the open run of quads when the texture and mode
// are the run's.
void emit(int file, int nr, int variant, int mode, sprquad &q)
{
    const int slot = fsa(file, nr, variant, 0);
    q.texture = static_cast<int>(sprtexture(file, nr, slot));
    q.mode = mode;
    float uv[4];
    const unsigned page = sprpagetex(file, nr, variant, static_cast<unsigned>(q.texture), uv);
    if (page) {
        q.texture = static_cast<int>(page);
        for (auto &t : q.t) {
            // Maps the sprite's own 0..1 range into its rectangle on the page: with uv[0] 0.25 and
            // uv[2] 0.5, a coordinate of 0 becomes 0.25 and 1 becomes 0.5.
            t[0] = uv[0] + t[0] * (uv[2] - uv[0]);
            t[1] = uv[1] + t[1] * (uv[3] - uv[1]);
        }
    }
    // Recorded after the page mapping but before the mode may become 22, so it holds the mode the
    // caller chose.
    lastsprquad = q;
    const bool moved = q.tx != 0 || q.ty != 0 || q.angle != 0;
    // On the 2D screen, with no depth test, the plain and tinted modes draw
    // as the text mode does (the plain one in white): icons, names and
    // boxes of a map frame then share runs.
    if (batchingquads() && !moved && page && (mode == 2 || mode == 5)) {
        if (mode == 2 && glhascontext()) glColor4f(1, 1, 1, 1);
        mode = 22;
    }
    if (moved) {
        // A turned quad changes the matrix, which no run may span.
        endquadrun();
        setrendermode2(q.texture, mode);
        if (!glhascontext()) return;
        glPushMatrix();
        // The translation is issued before the rotation, so the corners turn about their own
        // origin and are then moved to (tx, ty). The angle goes to OpenGL with its sign reversed.
        glTranslatef(q.tx, q.ty, 0);
        if (q.angle != 0) glRotatef(-q.angle, 0, 0, 1);
        glBegin(GL_QUADS);
    } else {
        beginquad(q.texture, mode);
        // beginquad has already run here, so endquad must still be called to close the pair.
        if (!glhascontext()) {
            endquad();
            return;
        }
    }
    for (int i = 0; i < 4; i++) {
        glTexCoord2f(q.t[i][0], q.t[i][1]);
        glVertex3f(q.v[i][0], q.v[i][1], q.v[i][2]);
    }
    if (moved) {
        glEnd();
        glPopMatrix();
    } else {
        endquad();
    }
}

void corners(sprquad &q, const float v[4][3], const float t[4][2])
{
    for (int i = 0; i < 4; i++) {
        for (int k = 0; k < 3; k++) q.v[i][k] = v[i][k];
        for (int k = 0; k < 2; k++) q.t[i][k] = t[i][k];
    }
}

constexpr float whole[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

int dsarendermode(int variant)
{
    switch (variant) {
    case 0: return 0;
    case 8:
    case 14:
    case 15:
    case 19: return 5;
    case 24: return 24;
    default: return 2;
    }
}

// Only variant 14 gets mode 5 here; 8, 15, 19 and 24, which dsarendermode treats specially, fall
// to mode 2.
int dcsprendermode(int variant)
{
    if (variant == 0) return 0;
    if (variant == 14) return 5;
    return 2;
}

// Only the edge at y + h moves: with x 10, w 4 and skew 3, the edge at y spans 8 to 12 and the
// other 11 to 15. The mode is 20 whatever the variant.
void d3dsskew(int file, int nr, int variant, float x, float y, float z, float w, float h, float skew)
{
    if (badaddress(file, nr, "bad sprite filenbr", "d3ds: bad spritenbr %d %d")) return;
    sprquad q{};
    const float v[4][3] = {{x - w / 2, y, z}, {x + w / 2, y, z}, {x + w / 2 + skew, y + h, z}, {x - w / 2 + skew, y + h, z}};
    corners(q, v, whole);
    emit(file, nr, variant, 20, q);
}

void d3ds(int file, int nr, int variant, float x, float y, float z, float w, float h)
{
    d3dsskew(file, nr, variant, x, y, z, w, h, 0);
}

// Lies flat at height y and is centred on both x and z, whereas d3ds takes y as the edge it stands
// on.
void d3dgs(int file, int nr, int variant, float x, float y, float z, float w, float d)
{
    if (badaddress(file, nr, "d3dgs: bad sprite filenbr", "d3dgs: bad spritenbr %d %d")) return;
    sprquad q{};
    const float v[4][3] = {
        {x - w / 2, y, z - d / 2}, {x + w / 2, y, z - d / 2}, {x + w / 2, y, z + d / 2}, {x - w / 2, y, z + d / 2}};
    corners(q, v, whole);
    emit(file, nr, variant, 20, q);
}

// The rectangle keeps its size whatever s and t are: s 0.5 with t 1 stretches the left half of the
// picture over all of it. Only exactly -1 mirrors.
void dsa(int file, int nr, int variant, float x, float y, float w, float h, float s, float t)
{
    if (badaddress(file, nr, "bad sprite filenbr", "dsa: bad spritenbr %d %d")) return;
    const float sx = scalex(), sy = scaley();
    sprquad q{};
    const float v[4][3] = {{x * sx, y * sy, 0}, {(x + w) * sx, y * sy, 0}, {(x + w) * sx, (y + h) * sy, 0},
                           {x * sx, (y + h) * sy, 0}};
    const float mirrored[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    const float part[4][2] = {{0, 0}, {s, 0}, {s, t}, {0, t}};
    corners(q, v, s == -1 ? mirrored : part);
    emit(file, nr, variant, dsarendermode(variant), q);
}

void dsa_std(int file, int nr, int variant, float x, float y, float w, float h)
{
    dsa(file, nr, variant, x, y, w, h, 1, 1);
}

void dsacent(int file, int nr, int variant, float x, float y, float w, float h)
{
    dsa(file, nr, variant, x - w / 2, y, w, h, 1, 1);
}

// Unlike the other draws, a bad file or sprite number draws nothing and raises no error. The count
// check must come before the size readers, which do not test the number themselves.
void dsaaspect(int file, int nr, int variant, int centre, float x, float y, float h)
{
    if (nr > MAXSPRNBR || nr < 0 || file > 37 || file < 0) return;
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    if (!f || nr >= sfs(f)) return;
    // A 32 by 64 sprite at h 100 becomes 50 wide, and centring moves it right by 25. A sprite
    // wider than high gets a negative shift and sticks out evenly on both sides.
    const float w = static_cast<float>(tcswidth(f, nr)) / static_cast<float>(std::max(tcsheight(f, nr), 1)) * h;
    if (centre == 1) x += (h - w) / 2;
    dsa(file, nr, variant, x, y, w, h, 1, 1);
}

void dsaskew(int file, int nr, int variant, float x, float y, float w, float h, float skew)
{
    if (badaddress(file, nr, "bad sprite filenbr", "dss: bad spritenbr %d %d")) return;
    const float sx = scalex(), sy = scaley();
    sprquad q{};
    const float v[4][3] = {{x * sx, y * sy, 0}, {(x + w) * sx, y * sy, 0}, {(x + w + skew) * sx, (y + h) * sy, 0},
                           {(x + skew) * sx, (y + h) * sy, 0}};
    corners(q, v, whole);
    emit(file, nr, variant, dcsprendermode(variant), q);
}

namespace {

// The corners are built around the origin and (x, y) becomes the translation. half sets which
// point of the full rectangle lands there: with w 100, 0.5 spans -50 to 50 and 0 spans 0 to 100. A
// part keeps its place in the full rectangle, so x0 0.5 with half 0.5 covers 0 to 50.
void partquad(int file, int nr, int variant, float x, float y, float w, float h, float angle, float x0, float x1,
              float y0, float y1, float s0, float s1, float t0, float t1, float half)
{
    // The fetch comes first: a width or height of 0 takes the shown size.
    const int slot = fsa(file, nr, variant, 0);
    (void)slot;
    if (w == 0) w = spritewidth(file, nr);
    if (h == 0) h = spriteheight(file, nr);
    const float sx = scalex(), sy = scaley();
    sprquad q{};
    q.tx = x * sx;
    q.ty = y * sy;
    q.angle = angle;
    const float v[4][3] = {{(x0 - half) * w * sx, (y0 - half) * h * sy, 0},
                           {(x1 - half) * w * sx, (y0 - half) * h * sy, 0},
                           {(x1 - half) * w * sx, (y1 - half) * h * sy, 0},
                           {(x0 - half) * w * sx, (y1 - half) * h * sy, 0}};
    const float t[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    corners(q, v, t);
    emit(file, nr, variant, dcsprendermode(variant), q);
}

}  // namespace

void dcsp(int file, int nr, int variant, float x, float y, float w, float h, float angle, float x0, float x1,
          float y0, float y1, float s0, float s1, float t0, float t1)
{
    if (badaddress(file, nr, "bad sprite filenbr %d", "dcsp: bad spritenbr %d %d")) return;
    partquad(file, nr, variant, x, y, w, h, angle, x0, x1, y0, y1, s0, s1, t0, t1, 0.5f);
}

void dcsp_std(int file, int nr, int variant, float x, float y, float w, float h, float angle)
{
    dcsp(file, nr, variant, x, y, w, h, angle, 0, 1, 0, 1, 0, 1, 0, 1);
}

// Although nothing turns, the position is still a translation, so a draw away from (0, 0) takes
// emit's matrix path and ends the open run.
void dsp(int file, int nr, int variant, float x, float y, float w, float h, float x0, float x1, float y0, float y1,
         float s0, float s1, float t0, float t1)
{
    if (badaddress(file, nr, "dsp: bad sprite filenbr %d", "dsp: bad spritenbr %d %d")) return;
    partquad(file, nr, variant, x, y, w, h, 0, x0, x1, y0, y1, s0, s1, t0, t1, 0);
}
