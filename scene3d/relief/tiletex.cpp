// The ground tile texture that repeats every 8 cells over the height field.
#include <GL/gl.h>

#include <cstdio>

#include "media/gl/texture.h"
#include "runtime/log.h"
#include "scene3d/relief/chunks.h"

void loadtiletex(const char *dir, int trilinear)
{
    char path[2500];
    std::snprintf(path, sizeof path, "%s/tile.tga", dir ? dir : ".");
    dbg2("Create tex %s\n", path);
    const int old = textrilinear;
    textrilinear = trilinear;
    tiletex = CreateMaxTexture(path, 0, 100, 1);
    textrilinear = old;
}

void freetiletex()
{
    if (!tiletex) return;
    const GLuint t = tiletex;
    glDeleteTextures(1, &t);
    tiletex = 0;
}
