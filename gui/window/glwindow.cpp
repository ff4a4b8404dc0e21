/*
 * Opens, resizes and closes the game's SDL window and its GL context, with winstate holding what
 * is open and which sizes were asked for. opengl_init starts SDL through initsdl, sets the
 * attributes, then makes the window and the context. opengl_changeres switches resolution by
 * flushing GL objects, resizing and reloading them in that order. Part of the SDL work goes
 * through the wincalls and displayhooks tables, which can be replaced and reset. opengl_deinit
 * undoes it all.
 */
#include "gui/window/glwindow.h"
#include "media/gl/glseam.h"

#include <SDL.h>
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "gui/input/events.h"
#include "media/gl/glcaps.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/view/swaphook.h"
#include "screens/glflush.h"

winstaterec winstate = {nullptr, nullptr, 0, 1, -2, -2, 1200, 800, 0, 0, 0, 0, 0, 0, 24, 16, 1, 0,
                        -1, 0, 0, -1, 0, 0, 0, 0};
// An empty path means that opengl_init sets no icon.
char iconpath[2500];

namespace {

int sdlinitvideo(char *err, int errlen)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        mystrcpy(err, SDL_GetError(), errlen);
        return 0;
    }
    // Without a display SDL falls back to drivers that show nothing; a game
    // nobody can see would run on until killed.
    const char *drv = SDL_GetCurrentVideoDriver();
    // A hidden driver is accepted only when SDL_VIDEODRIVER names that same driver, as a
    // deliberate choice.
    const char *asked = std::getenv("SDL_VIDEODRIVER");
    if (drv && (!std::strcmp(drv, "offscreen") || !std::strcmp(drv, "dummy")) &&
        !(asked && !std::strcmp(asked, drv))) {
        std::snprintf(err, errlen, "no display (video driver %s)", drv);
        // err is already filled here; shutting video down lets a later attempt start it anew.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    return 1;
}

int sdldesktopmode(int *w, int *h)
{
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return -1;
    *w = m.w;
    *h = m.h;
    return 0;
}

int sdlclosestmode(int w, int h, int *cw, int *ch)
{
    // The zeroed format and refresh rate leave those choices to SDL.
    SDL_DisplayMode want = {};
    want.w = w;
    want.h = h;
    SDL_DisplayMode got;
    if (!SDL_GetClosestDisplayMode(0, &want, &got)) return -1;
    *cw = got.w;
    *ch = got.h;
    return 0;
}

void sdlsetattr(int attr, int value) { SDL_GL_SetAttribute(static_cast<SDL_GLattr>(attr), value); }

SDL_Window *sdlcreatewindow(const char *title, int x, int y, int w, int h, unsigned flags)
{
    return SDL_CreateWindow(title, x, y, w, h, flags);
}

void *sdlcreatecontext(SDL_Window *win) { return SDL_GL_CreateContext(win); }

void sdldestroywindow(SDL_Window *win) { SDL_DestroyWindow(win); }

void sdldrawablesize(SDL_Window *win, int *w, int *h) { SDL_GL_GetDrawableSize(win, w, h); }

void sdlseticon(SDL_Window *win, const char *file)
{
    SDL_Surface *s = SDL_LoadBMP(file);
    if (!s) {
        dbg("LoadBMP on icon failed\n");
        return;
    }
    SDL_SetWindowIcon(win, s);
    // SDL_SetWindowIcon makes its own copy, so the loaded surface is released here.
    SDL_FreeSurface(s);
}

int glmaxtex()
{
    // Stays 0 if GL does not answer, which opengl_init takes as a failure and replaces with 1024.
    GLint v = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    return v;
}

// Filled by position, so the entries must keep the order of the fields in wincallsrec.
constexpr wincallsrec sdlcalls = {sdlinitvideo,     sdldesktopmode,    SDL_GetNumVideoDisplays,
                                  sdlclosestmode,   sdlsetattr,        sdlcreatewindow,
                                  sdlcreatecontext, sdldestroywindow,  sdldrawablesize,
                                  sdlseticon,       glmaxtex};

constexpr displayhooksrec glhooks = {flushopengl, opengl_resize, reloadopengl};

}  // namespace

wincallsrec wincalls = sdlcalls;
displayhooksrec displayhooks = glhooks;

void resetwincalls() { wincalls = sdlcalls; }
void resetdisplayhooks() { displayhooks = glhooks; }

// Starts SDL once; further calls return 1 at once. After a failure sdlup stays 0, so the next call
// tries again.
int initsdl()
{
    if (winstate.sdlup) return 1;
    char err[512] = "";
    if (!wincalls.initvideo(err, sizeof err)) {
        dbg("Could not init SDL: %s\n", err);
        return 0;
    }
    SDL_version v;
    SDL_GetVersion(&v);
    dbg("SDL Version: %d.%d.%d\n", v.major, v.minor, v.patch);
    winstate.sdlup = 1;
    return 1;
}

int checkdisplaymode(int w, int h, int)
{
    if (!initsdl()) return 0;
    // The pair -2, -2 stands for the desktop's own size and needs no query.
    if (w == -2 && h == -2) return 1;
    dbg2("Checking display mode: %d*%d\n", w, h);
    int cw = 0, ch = 0;
    if (wincalls.closestmode(w, h, &cw, &ch) != 0) {
        dbg("  getclosestdisplaymode failed\n");
        return 0;
    }
    dbg2("  closest display mode: %d*%d\n", cw, ch);
    // Only an exact match counts: if 1000*700 is asked and the closest mode is 1024*768, the
    // result is 0.
    return cw == w && ch == h;
}

int setdisplaynbr(int n)
{
    // Any negative number becomes -1, meaning no particular display. The upper limit is checked in
    // opengl_init, once the display count is known.
    winstate.display = n < 0 ? -1 : n;
    dbg("use display nbr: %d\n", winstate.display);
    return 1;
}

void seticonpath(const char *path) { mystrcpy(iconpath, path ? path : "", sizeof iconpath); }

// Returns 1 with window and context ready, else 0. kind is 0 for a window, 1 for full screen with
// a mode of its own and 2 for borderless full screen at desktop size. A negative width or height
// takes the desktop size.
int opengl_init(const char *title, int w, int h, int bpp, int zbits, int doublebuf, int kind, int multisample)
{
    clearkeystate();
    if (!initsdl()) return 0;
    int dw = 0, dh = 0;
    if (wincalls.desktopmode(&dw, &dh) != 0) {
        dbg("GetDesktopDisplayMode failed: %s\n", SDL_GetError());
        return 0;
    }
    winstate.maxxres = winstate.defxres = dw;
    winstate.maxyres = winstate.defyres = dh;
    // Remembers a full-screen kind even when starting in a window, with 1 as the default.
    winstate.rememberedkind = kind > 0 ? kind : 1;
    winstate.fullscreen = kind;

    if (w < 0 || h < 0) {
        w = dw;
        h = dh;
    }
    scrw = winstate.fullw = winstate.winresw = w;
    scrh = winstate.fullh = winstate.winresh = h;

    // A zbits of 1 is a request for 16 bits, and a bpp below 1 becomes 24.
    winstate.zbits = zbits == 1 ? 16 : zbits;
    winstate.bpp = bpp < 1 ? 24 : bpp;
    winstate.doublebuf = doublebuf;
    winstate.multisample = multisample < 0 ? 0 : multisample > 16 ? 16 : multisample;
    // SDL reads these attributes while creating the window and context, so they have to be set
    // first.
    setglattributes();

    const int disps = wincalls.numdisplays();
    dbg("Create window %dx%d, fs %d, bpp %d, z %d, dbl %d, ms %d (disps %d)\n", w, h, kind, winstate.bpp,
        winstate.zbits, doublebuf, winstate.multisample, disps);

    // Displays count from 0, so with two of them a choice of 2 falls back to SDL's own placement.
    if (winstate.display >= disps) winstate.display = -1;
    int pos = SDL_WINDOWPOS_UNDEFINED;
    if (winstate.display >= 0) pos = SDL_WINDOWPOS_CENTERED_DISPLAY(winstate.display);

    unsigned flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (kind == 2)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (kind > 0)
        flags |= SDL_WINDOW_FULLSCREEN;
    // A window left from an attempt whose context failed would stay on the
    // screen beside the next one.
    if (winstate.win) {
        wincalls.destroywindow(winstate.win);
        winstate.win = nullptr;
    }
    SDL_Window *win = wincalls.createwindow(title, pos, pos, w, h, flags);
    if (!win) {
        dbg("Could not create window: %s\n", SDL_GetError());
        return 0;
    }
    // Stored before the context exists, so each failure path below has to clear it again.
    winstate.win = win;
    void *ctx = wincalls.createcontext(win);
    if (!ctx) {
        dbg("gl_createcontext failed: %s\n", SDL_GetError());
        wincalls.destroywindow(win);
        winstate.win = nullptr;
        return 0;
    }
    winstate.ctx = ctx;
    int major = 0, minor = 0;
    if (SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major) != 0) dbg("get major version failed\n");
    if (SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor) != 0) dbg("get minor version failed\n");

    // winw and winh are in window units, scrw and scrh in pixels. On a high-DPI display scaled by
    // two, a 1200*800 window draws 2400*1600 pixels.
    winstate.winw = w;
    winstate.winh = h;
    int pw = -1, ph = -1;
    wincalls.drawablesize(win, &pw, &ph);
    if (pw >= 0 && ph >= 0) {
        scrw = pw;
        scrh = ph;
    }
    dbg("OpenGL MAJOR %d, MINOR %d, DrawableSize %d*%d\n", major, minor, scrw, scrh);
    // SDL disables the screen saver by default; this allows it again.
    SDL_EnableScreenSaver();

    if (iconpath[0]) {
        if (fileexists(iconpath))
            wincalls.seticon(win, iconpath);
        else
            dbg("Cannot find icon: %s\n", iconpath);
    }

    // Has to follow the context's creation, which also makes it current.
    int mt = wincalls.glmaxtexsize();
    if (mt < 64) {
        dbg("Failed to figure out maximum texture size (%d)\n", mt);
        mt = 1024;
    }
    maxtexsize = mt;
    dbg("max texture size: %d\n", mt);
    // Marked live only when everything has succeeded; getglstrings relies on this before asking
    // GL.
    winstate.live = 1;
    sceneswap = opengl_swap;
    return 1;
}

void setglattributes()
{
    // The usual splits: 5-5-5, 5-6-5, 8-8-8, and 8-8-8 with alpha for 32. Other depths leave the
    // colour attributes untouched.
    switch (winstate.bpp) {
    case 15:
        wincalls.setattr(SDL_GL_RED_SIZE, 5), wincalls.setattr(SDL_GL_GREEN_SIZE, 5),
            wincalls.setattr(SDL_GL_BLUE_SIZE, 5);
        break;
    case 16:
        wincalls.setattr(SDL_GL_RED_SIZE, 5), wincalls.setattr(SDL_GL_GREEN_SIZE, 6),
            wincalls.setattr(SDL_GL_BLUE_SIZE, 5);
        break;
    case 24:
        wincalls.setattr(SDL_GL_RED_SIZE, 8), wincalls.setattr(SDL_GL_GREEN_SIZE, 8),
            wincalls.setattr(SDL_GL_BLUE_SIZE, 8);
        break;
    case 32:
        wincalls.setattr(SDL_GL_RED_SIZE, 8), wincalls.setattr(SDL_GL_GREEN_SIZE, 8),
            wincalls.setattr(SDL_GL_BLUE_SIZE, 8), wincalls.setattr(SDL_GL_ALPHA_SIZE, 8);
        break;
    default:
        break;
    }
    if (winstate.zbits > 0) wincalls.setattr(SDL_GL_DEPTH_SIZE, winstate.zbits);
    wincalls.setattr(SDL_GL_DOUBLEBUFFER, winstate.doublebuf != 0);
    // Every multisampling above 1 asks for four samples.
    wincalls.setattr(SDL_GL_MULTISAMPLEBUFFERS, winstate.multisample > 1 ? 1 : 0);
    wincalls.setattr(SDL_GL_MULTISAMPLESAMPLES, winstate.multisample >= 2 ? 4 : 0);
}

void setfullres(int w, int h)
{
    // A -2 in either value selects the desktop size, which opengl_init has stored. The window
    // itself changes only at a later resize.
    if (w == -2 || h == -2) {
        w = winstate.defxres;
        h = winstate.defyres;
    }
    winstate.fullw = w;
    winstate.fullh = h;
}

void setwinres(int w, int h)
{
    // Used by opengl_changeres when it is asked for windowed mode without a size.
    winstate.winresw = w;
    winstate.winresh = h;
}

// A negative kind is reported as full screen.
int getfullscreen() { return winstate.fullscreen < 0 ? 1 : winstate.fullscreen; }

int getnumvideodisplays()
{
    const int n = wincalls.numdisplays();
    if (n < 0) {
        dbg("GetNumVideoDisplays: %s\n", SDL_GetError());
        return -1;
    }
    return n;
}

namespace {

// The current window's desktop mode: the mode of the display it was opened on.
SDL_DisplayMode desktopmode()
{
    SDL_DisplayMode m = {};
    SDL_GetDesktopDisplayMode(0, &m);
    return m;
}

}  // namespace

// Switches the window to the given kind, or with kind -1 only adapts to a size the window already
// has. outw and outh receive a size for the full-screen kinds and stay 0 otherwise. Without a
// window, a switch returns 0 while kind -1 returns 1.
int opengl_resize(int w, int h, int kind, int *outw, int *outh)
{
    if (outw) *outw = 0;
    if (outh) *outh = 0;
    SDL_Window *win = winstate.win;
    bool switched = false;
    if (kind == -1) {
        dbg("window resize %d*%d\n", w, h);
    } else {
        dbg("resize %d*%d, fulls %d, opengl_fulls %d\n", w, h, kind, winstate.fullscreen);
        if (!win) return 0;
        if (kind == 2) {
            SDL_DisplayMode m = desktopmode();
            if (SDL_SetWindowDisplayMode(win, &m) != 0) {
                dbg("Could not set displaymode: %s\n", SDL_GetError());
                return 0;
            }
            w = m.w, h = m.h;
            if (outw) *outw = w;
            if (outh) *outh = h;
            if (SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                dbg("Could not set borderless fullscreen: %s\n", SDL_GetError());
                return 0;
            }
            winstate.fullscreen = 2;
            switched = true;
        } else if (kind == 1) {
            SDL_DisplayMode m = desktopmode();
            // m starts as the desktop mode and is replaced only by a mode SDL finds, so a failed
            // search falls back to the desktop resolution.
            if (winstate.fullw == m.w && winstate.fullh == m.h) {
                dbg("going with desktop resolution\n");
            } else {
                dbg("Requesting display mode: %d*%d\n", winstate.fullw, winstate.fullh);
                SDL_DisplayMode want = {};
                want.w = winstate.fullw;
                want.h = winstate.fullh;
                SDL_DisplayMode got;
                if (SDL_GetClosestDisplayMode(0, &want, &got)) {
                    dbg("Closest display mode: %d*%d\n", got.w, got.h);
                    m = got;
                } else {
                    dbg("No suitable display mode found\n");
                }
            }
            // A window already in this kind is taken out of full screen first, so that the call
            // below makes a real switch to the new mode.
            if (winstate.fullscreen == 1 && SDL_SetWindowFullscreen(win, 0) != 0) {
                dbg("Could not set fullscreen 0: %s\n", SDL_GetError());
                return 0;
            }
            if (SDL_SetWindowDisplayMode(win, &m) != 0) {
                dbg("Could not set displaymode: %s\n", SDL_GetError());
                return 0;
            }
            w = m.w, h = m.h;
            if (outw) *outw = w;
            if (outh) *outh = h;
            if (SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN) != 0) {
                dbg("Could not set fullscreen: %s\n", SDL_GetError());
                return 0;
            }
            winstate.fullscreen = 1;
            switched = true;
        } else if (kind == 0) {
            dbg("setwindisp\n");
            SDL_DisplayMode m = desktopmode();
            // A failure here is only logged, since leaving full screen matters more than the
            // stored mode.
            if (SDL_SetWindowDisplayMode(win, &m) != 0) dbg("Could not set displaymode: %s\n", SDL_GetError());
            dbg("setwinfullscreen\n");
            if (SDL_SetWindowFullscreen(win, 0) != 0) {
                dbg("Could not exit fullscreen: %s\n", SDL_GetError());
                return 0;
            }
            SDL_SetWindowPosition(win, 32, 32);
            dbg("done\n");
            winstate.fullscreen = 0;
            switched = true;
        }
    }
    if (!win) return 1;
    int pw = 0, ph = 0;
    wincalls.drawablesize(win, &pw, &ph);
    // A width of 0 leaves size and viewport alone; opengl_deinit uses this to leave full screen
    // before closing.
    if (w != 0) {
        if (switched) {
            dbg("setting winsize to %d*%d\n", w, h);
            SDL_SetWindowSize(win, w, h);
            // Read again because the new window size changes the number of pixels.
            wincalls.drawablesize(win, &pw, &ph);
        }
        dbg("setting viewport to %d*%d\n", pw, ph);
        // The viewport is measured in pixels, so it takes the drawable size, not w and h.
        glViewport(0, 0, pw, ph);
        scrw = pw;
        scrh = ph;
    }
    SDL_GetWindowSize(win, &winstate.winw, &winstate.winh);
    return 1;
}

void ogl_flushall()
{
    dbg2("ogl_flushall flushed%d\n", winstate.flushed);
    // flushed pairs this with ogl_reloadall: repeated flushes do nothing until a reload has run,
    // and a reload without a flush does nothing.
    if (winstate.flushed) return;
    displayhooks.flush();
    winstate.flushed = 1;
}

void ogl_reloadall()
{
    dbg2("ogl_reloadall flushed%d\n", winstate.flushed);
    if (!winstate.flushed) return;
    displayhooks.reload();
    winstate.changed = 1;
    winstate.flushed = 0;
}

int opengl_changeres(int w, int h, int kind)
{
    dbg("----- opengl_changeres %d*%d, fs%d -----\n", w, h, kind);
    // A width below 1 asks for the stored size: the window size for kind 0, the full-screen size
    // for the others.
    if (w < 1) {
        w = kind != 0 ? winstate.fullw : winstate.winresw;
        h = kind != 0 ? winstate.fullh : winstate.winresh;
        dbg("newres %d*%d\n", w, h);
    }
    ogl_flushall();
    int ow = 0, oh = 0;
    const int r = displayhooks.resize(w, h, kind, &ow, &oh);
    // Only a full-screen switch reports a size, so a change to windowed mode keeps the remembered
    // full-screen size and kind.
    if (ow != 0) {
        winstate.fullw = ow;
        winstate.fullh = oh;
        winstate.rememberedkind = kind;
    }
    // Runs even when the resize failed, as the objects flushed above are needed again in either
    // case.
    ogl_reloadall();
    return r;
}

void opengl_swap()
{
    if (winstate.win) SDL_GL_SwapWindow(winstate.win);
}

int setgamma(float) { return 0; }

void getglstrings(char *renderer, int rlen, char *vendor, int vlen, char *version, int verlen)
{
    // Emptied first, so the callers get valid strings even with no window open. A length of 0
    // leaves its buffer untouched.
    if (rlen > 0) renderer[0] = 0;
    if (vlen > 0) vendor[0] = 0;
    if (verlen > 0) version[0] = 0;
    if (!winstate.live) return;
    auto copy = [](char *dst, int len, GLenum name) {
        const char *s = reinterpret_cast<const char *>(glGetString(name));
        if (s && len > 0) mystrcpy(dst, s, len);
    };
    copy(renderer, rlen, GL_RENDERER);
    copy(vendor, vlen, GL_VENDOR);
    copy(version, verlen, GL_VERSION);
}

int goodgraphicscard()
{
    char r[256];
    char v[8], ver[8];
    // Lengths of 0 skip vendor and version, so v and ver stay unset and must not be read.
    getglstrings(r, sizeof r, v, 0, ver, 0);
    if (!r[0]) {
        dbg("goodgraphicscard 0 (no renderer)\n");
        return 0;
    }
    if (std::strstr(r, "GeForce") || std::strstr(r, "RADEON")) {
        dbg("goodgraphicscard 1 (%s)\n", r);
        return 1;
    }
    dbg("goodgraphicscard 0 (%s)\n", r);
    return 0;
}

void opengl_deinit()
{
    // With nothing open this returns at once, so a second call does no harm.
    if (!winstate.sdlup && !winstate.win) return;
    dbg("opengl_deinit\n");
    // Full screen is left while the window still exists; the context then goes before its window,
    // and SDL itself last.
    if (winstate.win && winstate.fullscreen != 0) opengl_resize(0, 0, 0);
    if (winstate.ctx) SDL_GL_DeleteContext(winstate.ctx);
    glusecontext(0);
    winstate.ctx = nullptr;
    if (winstate.win) SDL_DestroyWindow(winstate.win);
    winstate.win = nullptr;
    winstate.live = 0;
    // Stops scene code from swapping through a window that is gone.
    sceneswap = nullptr;
    SDL_Quit();
    winstate.sdlup = 0;
}

namespace {
// Registers the teardown while static objects are initialised, before main. The comma expression
// exists only to run the call, and its value is never used.
[[maybe_unused]] const bool torndown = (setteardown(teardown::window, opengl_deinit), true);
}
