// Every GL call of the texture makers and the render-mode switch goes
// through this table, so that they run without a context (the box toolkit's
// recording mode and the tests): then no GL call is made and texture names
// come from a counter, while every size stays right. A test may install a
// table of its own that records the calls.
#pragma once

#include <cstdint>

struct glfns {
    void (*enable)(unsigned cap);
    void (*disable)(unsigned cap);
    void (*bindtexture)(unsigned tex);
    void (*blendfunc)(unsigned sfactor, unsigned dfactor);
    void (*depthmask)(int on);
    void (*alphafunc)(unsigned func, float ref);
    void (*texenvmode)(int mode);
    void (*materialfv)(unsigned pname, const float *v);
    void (*materialf)(unsigned pname, float v);
    unsigned (*gentexture)();
    void (*deletetexture)(unsigned tex);
    void (*teximage)(int level, int internal, int w, int h, unsigned format, unsigned type, const void *px);
    void (*texparameter)(unsigned pname, int v);
    void (*pixelstore)(unsigned pname, int v);
    // 0 on success, as the mipmap builder of the GL utility library answers.
    int (*buildmipmaps)(int internal, int w, int h, unsigned format, unsigned type, const void *px);
    // Replaces a w x h part at (x, y) of level 0 of the bound texture; rows
    // of the source are stride texels apart.
    void (*texsubimage)(int x, int y, int w, int h, int stride, unsigned format, unsigned type, const void *px);
};

extern const glfns *gl;
extern const glfns glreal;  // the context's own calls
extern const glfns glnone;  // no context: nothing drawn, names counted

// The window layer switches to the real calls once its context exists and
// back when it is gone.
void glusecontext(int on);
int glhascontext();
