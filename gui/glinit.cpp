#include "gui/glinit.h"

#include "runtime/log.h"
#include "runtime/platform.h"

displayinfo dispinfo = {0, 0, 0, 0, -2, -2, 0, 0, 0, -1, 0, 0, 0};
char iconpath[2500];

void seticonpath(const char *path)
{
    mystrcpy(iconpath, path ? path : "", sizeof iconpath);
}

void usedisplay(int n)
{
    if (n < 0) n = -1;
    dispinfo.display = n;
    dbg("use display nbr: %d\n", n);
}

// The window layer is not in this build yet: no mode can be set and no
// window opens, so a windowed start ends with its "Failed to init OpenGL"
// and only the text-only roads run.
int checkdisplaymode(int w, int h, int)
{
    dbg("Checking display mode: %d*%d\n", w, h);
    return 0;
}

int opengl_init(const char *, int, int, int, int, int, int, int)
{
    dbg("opengl_init: no window layer in this build\n");
    return 0;
}

void setfullres(int w, int h)
{
    dispinfo.fullxres = w;
    dispinfo.fullyres = h;
}

void setwinres(int w, int h)
{
    dispinfo.winxres = w;
    dispinfo.winyres = h;
}

int initgamepads()
{
    dispinfo.gamepads = 0;
    return 0;
}

void InitGLStuff() {}

int goodgraphicscard()
{
    dbg("goodgraphicscard 0 (%s)\n", "");
    return 0;
}
