/*
 * Brings up GL and the GUI from the settings and offers the 2D and 3D projections. InitGLStuff is
 * the main path: GL state and extensions, then the GUI's borders and colours, then fonts, so that
 * pleasewait can show a frame before the slower texture loading. The choices are kept in glstart.
 * The smaller functions can also be called alone to apply a changed setting.
 */
#include "gui/frame/glstart.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/guistep.h"
#include "gui/draw/guidraw.h"
#include "gui/areas/keys.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/scene/steer.h"
#include "gui/window/glext.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/text/print.h"
#include "runtime/log.h"
#include "scene3d/camera/freecam.h"
#include "scene3d/particles/partdraw.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/sky/skybox.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

glstartrec glstart = {{0, 0, 0}, {1, 1}, 0, -1, 111111, 1, 1, 10};

namespace {

// The box text colour the style setters share.
constexpr float boxtext[4] = {0.83f, 0.83f, 0.83f, 1};

void setlowtex(int on)
{
    for (int &f : glstart.lowtex) f = on;
}

void borderfiles(const char *border, int plate, int a, int b, int c, int d)
{
    // The 40 characters beyond the folder length leave room for the slash and the file name.
    char f[folderlen + 40];
    std::snprintf(f, sizeof f, "%s/%s", datapath, border);
    setborderdefault(f);
    setborderimage(f);
    std::snprintf(f, sizeof f, "%s/guititle.tga", datapath);
    settitletexture(f, plate);
    settitleoffset(-1);
    setborderslice(a, b, c, d);
}

}  // namespace

int partlimitof(int partamount)
{
    // A negative amount selects the default limit. Otherwise 0 to 9 is spread evenly up to 250000,
    // multiplying first to keep precision: 3 gives 83333 and anything above 9 counts as 9.
    if (partamount < 0) return 111111;
    return std::clamp(partamount, 0, 9) * 250000 / 9;
}

void setglquality()
{
    initglstate();
    setlowtex(settings.texqual < 3);
    if (settings.multisample > 1)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
}

void loadguiborder()
{
    // The simple GUI has no border images, so its empty borders must not be replaced here.
    if (settings.simpgui) return;
    borderfiles("guiborder.tga", 9, 15, 15, 497, 497);
}

void loadguiborderthin()
{
    if (settings.simpgui) return;
    borderfiles("guiborder_thin.tga", 5, 17, 17, 495, 495);
}

void applytextsize()
{
    // The setting is a percentage. At 120 the text scale is 1.2 and the base size 18, while popups
    // grow half as much, to 1.1 and 15.4.
    glstart.textscale = settings.textsize * 0.01f;
    glstart.popupscale = (glstart.textscale + 1) * 0.5f;
    setbasetextsize(glstart.textscale * 15);
    // The cap takes effect from about 129 percent: 150 would give 17.5 and is held at 16.
    setpopupsize(std::min(glstart.popupscale * 14, 16.0f));
    popupson = settings.popups;
    // 100 percent gives 10, and the range 8 to 12 is reached at 80 and 120.
    glstart.lineheight = std::clamp(settings.textsize / 10, 8, 12);
}

void set3dview()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect is computed in double, with 1 for an empty drawable. The far plane lies at
    // viewdist times the square root of 3, the diagonal of a cube with that side.
    gluPerspective(60, scrh > 0 ? static_cast<double>(scrw) / scrh : 1, 1, viewdist * 1.7320508075688772);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
}

void set2dview()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with y up, which is why the drawing helpers scale virtual units
    // themselves. Depth testing goes off so that later drawing covers earlier.
    glOrtho(0, scrw, 0, scrh, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
}

void clearswap()
{
    dbg2("glClear\n");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    dbg2("swap\n");
    opengl_swap();
    dbg2("done\n");
}

int pleasewait()
{
    dbg("pw res %d %d\n", virtw, virth);
    clearbox();
    textbutton(0, virtw / 2.0f - 40, virth / 2.0f, 16, 1, 1, 1, 0.85f, "%s", "Please Wait");
    // A wait of 0 shows the text for one frame and returns; any warm-up frames due run first.
    return modechange(0, 4);
}

int InitGLStuff()
{
    const progsettings &s = settings;
    dbg("-- InitGLStuff --\n");
    setglquality();
    dbg("Clear screen\n");
    clearswap();
    dbg2("Init extensions\n");
    initglext();
    if (!s.glext) disableglext();
    glstart.renderpath = s.renderpath;
    // Replaces only the automatic choice -1, and runs after the extensions are set up because it
    // reads glcaps.
    if (glcaps.fastdl == 0 && glstart.renderpath == -1 && glcaps.vbo) glstart.renderpath = 3;
    dbg("renderpath = %d\n", glstart.renderpath);
    if (s.badgl) glcaps.clampok = 0;
    // Values 1 and 2 keep the filters glstart began with; 0 or less turns them off and 3 or more
    // turns the high filter on.
    if (s.filtering <= 0) {
        glstart.filter[0] = glstart.filter[1] = 0;
        glstart.highfilter = 0;
    } else if (s.filtering >= 3) {
        glstart.highfilter = 1;
    }
    dbg("filepath_data = %s\n", datapath);
    freecamkeyheld = freecamkeys;

    // The first flag is held at 0 while the GUI loads, and again for the effect textures further
    // down, then set from the texture quality.
    glstart.lowtex[0] = 0;
    InitGUI(datapath);
    choicebarstyle = 1;
    char f[folderlen + 40];
    if (s.simpgui) {
        setborderdefault("");
        settooltipborder("");
        setborderimage("");
        settitlecolor(1, 1, 1, 0.8f);
        clearsubborders();
    } else {
        std::snprintf(f, sizeof f, "%s/guiborder_thin.tga", datapath);
        settooltipborder(f);
        settooltipslice(17, 17, 495, 495);
        settitlecolor(0, 0, 0, 0.8f);
    }
    setboxtextcolor(boxtext[0], boxtext[1], boxtext[2], boxtext[3]);
    setsubtextcolor2(boxtext[0], boxtext[1], boxtext[2], boxtext[3]);
    setsubtextcolor1(0, 0, 0, 1);
    float grey, alpha;
    if (!s.simpgui) {
        loadguiborder();
        grey = 1;
        // A negative opacity means the default of 0.85; 60 gives 0.6. The simple GUI instead never
        // goes below 0.5.
        alpha = s.opacity < 0 ? 0.85f : s.opacity / 100.0f;
    } else {
        grey = 0;
        alpha = std::max(s.opacity / 100.0f, 0.5f);
    }
    setboxbg(grey, grey, grey, alpha);
    setboxtextcolor(boxtext[0], boxtext[1], boxtext[2], boxtext[3]);
    if (s.gamma > 0) setgamma(s.gamma);
    // Needed before pleasewait, which places its text by virtw and virth and needs the fonts from
    // InitPrint as well.
    setvirtualscreen(scrw, scrh);
    glstart.lowtex[0] = s.texqual < 3;
    InitPrint();
    pleasewait();

    glstart.lowtex[0] = 0;
    loadfxtex(datapath, "expl_white.tga", "smoke_white.tga");
    setpart2dtexpaths(datapath);
    glstart.partlimit = partlimitof(s.partamount);
    setparticlelimit(glstart.partlimit);
    glstart.lowtex[0] = s.texqual < 3;
    clearworld3d();
    loadtiletex(datapath, s.filtering >= 2);
    setskyboxdirs(datapath, localmappath, "");
    applytextsize();
    return 1;
}
