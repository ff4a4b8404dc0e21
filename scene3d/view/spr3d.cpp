#include "scene3d/view/spr3d.h"

#include <GL/gl.h>

#include <set>
#include <utility>

#include "media/sprite/sprdraw.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "runtime/log.h"

spr3d spr3dlist[MAX3DSPR];
int hspr3d = -1;

namespace {
float cur[4] = {1, 1, 1, 1};

// A look past the sprites of its file (a mod's number, or a file that
// holds fewer pictures than the looks name) is not drawn, where the sprite
// store would end the game; each such sprite is said once in the log.
bool drawable(int file, int nr)
{
    if (file < 0 || file >= SPRFILES || nr > MAXSPRNBR) return false;
    if (replacedsprite(file, nr)) return true;
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    if (f && nr < sfs(f)) return true;
    static std::set<std::pair<int, int>> told;
    if (told.insert({file, nr}).second)
        mess("Sprite %d of %s is past the file's %d sprites: not drawn\n", nr, sprfilename(file), f ? sfs(f) : 0);
    return false;
}
}  // namespace

void set3dspritecolor(float r, float g, float b, float a)
{
    cur[0] = r;
    cur[1] = g;
    cur[2] = b;
    cur[3] = a;
}

int add3dsprite(int file, int number, int variant, float x, float y, float z, float width,
                float height)
{
    if (number < 0 || hspr3d >= MAX3DSPR - 1)
        return -1;
    const int i = ++hspr3d;
    spr3dlist[i] = spr3d{file, number, variant, x, y, z, width, height, cur[0], cur[1], cur[2], cur[3]};
    return i;
}

void clear3dsprites() { hspr3d = -1; }

void draw3dsprites()
{
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    for (int i = 0; i <= hspr3d; i++) {
        const spr3d &s = spr3dlist[i];
        if (s.file < 0 || !drawable(s.file, s.number))
            continue;
        glColor4f(s.r, s.g, s.b, s.a);
        d3ds(s.file, s.number, s.variant, s.x, s.y, s.z, s.width, s.height);
    }
    glColor3f(1, 1, 1);
    glAlphaFunc(GL_GREATER, 0.25f);
}
