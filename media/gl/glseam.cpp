/*
 * Routes GL calls through a table of function pointers held in gl, which starts at the table that
 * does nothing. glusecontext swaps the whole table, so callers need no test of their own.
 * glhascontext compares the pointer with glreal, so a table installed by other code counts as
 * having no context.
 */
#include "media/gl/glseam.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <atomic>

namespace {

// Counted up before use, so the first name is 1 and not 0, which newtexture takes for a failure.
std::atomic<unsigned> countednames{0};

// Entries are matched to glfns by position; swapping two of the same signature, such as enable and
// disable, would still compile.
const glfns realfns = {
    [](unsigned cap) { glEnable(cap); },
    [](unsigned cap) { glDisable(cap); },
    [](unsigned tex) { glBindTexture(GL_TEXTURE_2D, tex); },
    [](unsigned s, unsigned d) { glBlendFunc(s, d); },
    [](int on) { glDepthMask(on ? GL_TRUE : GL_FALSE); },
    [](unsigned f, float ref) { glAlphaFunc(f, ref); },
    [](int mode) { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode); },
    [](unsigned pname, const float *v) { glMaterialfv(GL_FRONT_AND_BACK, pname, v); },
    [](unsigned pname, float v) { glMaterialf(GL_FRONT_AND_BACK, pname, v); },
    []() -> unsigned {
        GLuint t = 0;
        glGenTextures(1, &t);
        return t;
    },
    [](unsigned tex) {
        GLuint t = tex;
        glDeleteTextures(1, &t);
    },
    [](int level, int internal, int w, int h, unsigned format, unsigned type, const void *px) {
        glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, type, px);
    },
    [](unsigned pname, int v) { glTexParameteri(GL_TEXTURE_2D, pname, v); },
    [](unsigned pname, int v) { glPixelStorei(pname, v); },
    [](int internal, int w, int h, unsigned format, unsigned type, const void *px) -> int {
        return gluBuild2DMipmaps(GL_TEXTURE_2D, internal, w, h, format, type, px);
    },
    [](int x, int y, int w, int h, int stride, unsigned format, unsigned type, const void *px) {
        // The row length is lasting unpack state: left set, it would skew later teximage uploads,
        // whose rows are tightly packed.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, type, px);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    },
};

// The mipmap builder answers 0, success, so texture makers do not start their retry.
const glfns nonefns = {
    [](unsigned) {},
    [](unsigned) {},
    [](unsigned) {},
    [](unsigned, unsigned) {},
    [](int) {},
    [](unsigned, float) {},
    [](int) {},
    [](unsigned, const float *) {},
    [](unsigned, float) {},
    []() -> unsigned { return ++countednames; },
    [](unsigned) {},
    [](int, int, int, int, unsigned, unsigned, const void *) {},
    [](unsigned, int) {},
    [](unsigned, int) {},
    [](int, int, int, unsigned, unsigned, const void *) -> int { return 0; },
    [](int, int, int, int, int, unsigned, unsigned, const void *) {},
};

}  // namespace

const glfns glreal = realfns;
const glfns glnone = nonefns;
const glfns *gl = &glnone;

void glusecontext(int on) { gl = on ? &glreal : &glnone; }

int glhascontext() { return gl == &glreal; }
