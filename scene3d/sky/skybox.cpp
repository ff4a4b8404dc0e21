/*
 * Keeps one sky texture at a time and draws it as a box around the camera's eye. A draw call names
 * a picture; loadsky swaps the texture only when that name differs from the last one, skyboxquads
 * or fixed corners supply the quads, and emit sends them to GL. DrawSkybox and DrawSkybox2 share
 * the one texture, so alternating them with different pictures reloads at each switch. The folders
 * must be set before the first draw.
 */
#include "scene3d/sky/skybox.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/view/camera.h"
#include "scene3d/view/scene.h"
#include "world/game/settings.h"

int skyloads = 0;

namespace {

// Slots 1 and 2 are skipped when empty; slot 0 is tried in any case.
char dirs[3][2500];
unsigned skytex = 0;
char skyname[100];

// The pictures of the sky kinds, in the order of the kinds.
constexpr const char *kindpictures[] = {
    "sky_day.tga",    // day
    "sky_bright.tga", // bright day
    "sky_cold.tga",   // cold
    "sky_grey.tga",   // cold and grey
    "sky_day.tga",    // an encounter scene
    "sky_void.tga",   // the void
    "sky_nexus.tga",  // the nexus
    "sky_dusk.tga",   // the arena
    "sky_fire.tga",   // the inferno
    "sky_ice.tga",    // the frozen underworld
    "sky_grey.tga",   // a province's own fog
    "sky_night.tga",  // darkness
    "sky_doom.tga",   // doom
    "sky_green.tga",  // green
};
constexpr int kindcount = static_cast<int>(sizeof kindpictures / sizeof kindpictures[0]);
// Breaks the build when the table's last index is no longer sky_green, since skypicture indexes
// the table by kind.
static_assert(kindcount == sky_green + 1);

// Makes the texture of a picture whose name differs from the one in use.
void loadsky(const char *picture, const char *failmsg)
{
    if (std::strcmp(picture, skyname) == 0) return;
    dbg("create skybox tex '%s'\n", picture);
    if (skytex) deletetex(skytex);
    skytex = 0;
    skyname[0] = 0;
    // Room for a folder, the slash, a name and the closing zero.
    char path[sizeof dirs[0] + sizeof skyname + 2];
    bool found = false;
    for (int i = 0; i < 3 && !found; i++) {
        if (i > 0 && !dirs[i][0]) continue;
        mystrcpy(path, dirs[i], sizeof path);
        mystrcat(path, "/", sizeof path);
        mystrcat(path, picture, sizeof path);
        found = fileexists(path);
    }
    if (found) {
        skytex = CreateTexture2(path, 0, 100, 0, 0, 1, 1, 0, settings.texqual <= 2 ? 1 : 0);
        skyloads++;
    } else {
        dbg(failmsg, picture);
        std::fprintf(stderr, failmsg, picture);
    }
    // The name is kept after a failed load too, so a missing picture costs one search and one
    // message rather than one per frame.
    mystrcpy(skyname, picture, sizeof skyname);
    dbg("create skybox tex done %d\n", skytex);
}

// The matrix is saved per quad so that one wall's turn does not carry over to the next; the caller
// has already moved the origin to the eye.
void emit(const skyquad &q)
{
    glPushMatrix();
    if (q.rot != 0) glRotatef(q.rot, 0, 1, 0);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; k++) {
        glTexCoord2f(q.tc[k][0], q.tc[k][1]);
        glVertex3f(q.v[k][0], q.v[k][1], q.v[k][2]);
    }
    glEnd();
    glPopMatrix();
}

void setquad(skyquad &q, float rot, const float tc[4][2], const float v[4][3])
{
    q.rot = rot;
    std::memcpy(q.tc, tc, sizeof q.tc);
    std::memcpy(q.v, v, sizeof q.v);
}

}  // namespace

// A kind outside the table gives an empty name, which both draw functions take as nothing to draw.
const char *skypicture(int kind)
{
    if (kind < 0 || kind >= kindcount) return "";
    return kindpictures[kind];
}

void setskyboxdirs(const char *a, const char *b, const char *c)
{
    mystrcpy(dirs[0], a ? a : "", sizeof dirs[0]);
    mystrcpy(dirs[1], b ? b : "", sizeof dirs[1]);
    mystrcpy(dirs[2], c ? c : "", sizeof dirs[2]);
}

// Forgetting the name along with the texture makes the next draw load again, even for the same
// picture.
void freeskybox()
{
    if (!skytex) return;
    deletetex(skytex);
    skytex = 0;
    skyname[0] = 0;
}

unsigned skytexture() { return skytex; }
const char *skytexname() { return skyname; }

// Heights are relative to the eye. The picture spans -0.5H to 0.5H, and v is both the share cut
// off at the bottom and the texture row there. With D 100, horizon 0.25 and E 10, H is 120, k is
// 20, the walls start at -40 and v is 1/6. From v = 1 on no wall is left and only the lid is
// returned.
int skyboxquads(float horizon, float D, float E, skyquad out[4])
{
    const float H = 1.2f * D;
    const float h = horizon > 0 ? horizon : 0;
    const float k = h * H - E;
    const float B = k - 0.5f * H;
    const float v = k / H;
    if (horizon < -50) {
        const float tc[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        const float p[4][3] = {{-D - 0.2f, 0.2f * D, -0.74f * D},
                               {-D - 0.2f, -1.8f * D, -0.74f * D},
                               {D + 0.2f, -1.8f * D, -0.74f * D},
                               {D + 0.2f, 0.2f * D, -0.74f * D}};
        setquad(out[0], 0, tc, p);
        return 1;
    }
    int n = 0;
    if (v < 1) {
        const float top = 0.5f * H + 0.2f;
        const float p[4][3] = {{-D - 0.2f, top, -D}, {-D - 0.2f, B, -D}, {D + 0.2f, B, -D}, {D + 0.2f, top, -D}};
        const float front[4][2] = {{0, 1}, {0, v}, {1, v}, {1, 1}};
        // The side walls run the picture backwards so that they meet the front wall on the same
        // picture column at both corners.
        const float mirrored[4][2] = {{1, 1}, {1, v}, {0, v}, {0, 1}};
        setquad(out[n++], 0, front, p);
        setquad(out[n++], -90, mirrored, p);
        setquad(out[n++], 90, mirrored, p);
    }
    const float y = 0.5f * H;
    // Turned by 180 degrees, the lid's front edge shows the picture's top row, matching the top of
    // the front wall.
    const float lid[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const float p[4][3] = {{-D, y, -D}, {-D, y, D}, {D, y, D}, {D, y, -D}};
    setquad(out[n++], 180, lid, p);
    return n;
}

void DrawSkybox(const char *picture, float horizon, float r, float g, float b)
{
    if (!picture) fatalerror("DrawSkybox, bad pic");
    if (!picture[0]) return;
    loadsky(picture, "*** failed to load skybox '%s'\n");
    skyquad q[4];
    const int n = skyboxquads(horizon, viewdist, camera.y + camera.oy, q);
    setrendermode(static_cast<int>(skytex), 22);
    if (!glhascontext()) return;
    glColor3f(r, g, b);
    glPushMatrix();
    glTranslatef(camera.x + camera.ox, camera.y + camera.oy, camera.z + camera.oz);
    for (int i = 0; i < n; i++) emit(q[i]);
    glPopMatrix();
    // Back to white so that the tint does not colour what is drawn next.
    glColor3f(1, 1, 1);
}

// Ignores the horizon: the walls have fixed heights and show the whole picture, unmirrored. It
// sets no colour, so the current GL colour applies.
void DrawSkybox2(const char *picture)
{
    if (!picture) fatalerror("DrawSkybox, bad pic");
    if (!picture[0]) return;
    loadsky(picture, "*** failed to load skybox2 '%s'\n");
    setrendermode(static_cast<int>(skytex), 6);
    if (!glhascontext()) return;
    const float D = viewdist, lo = -0.6f * D, hi = 0.6f * D + 0.2f;
    const float tc[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const float p[4][3] = {{-hi, hi, -0.6f * D}, {-hi, lo, -0.6f * D}, {hi, lo, -0.6f * D}, {hi, hi, -0.6f * D}};
    const float lidp[4][3] = {{-hi, 0.6f * D, -hi}, {-hi, 0.6f * D, hi}, {hi, 0.6f * D, hi}, {hi, 0.6f * D, -hi}};
    skyquad q[4];
    setquad(q[0], 0, tc, p);
    setquad(q[1], -90, tc, p);
    setquad(q[2], 90, tc, p);
    setquad(q[3], 180, tc, lidp);
    glPushMatrix();
    glTranslatef(camera.x + camera.ox, camera.y + camera.oy, camera.z + camera.oz);
    for (const skyquad &s : q) emit(s);
    glPopMatrix();
}
