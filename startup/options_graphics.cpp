// Graphics and interface options: window or screen and its resolution, what
// is asked of OpenGL, frame pacing and texture quality, visual effects, text
// sizes and a few interface preferences.
#include <iterator>

#include "startup/options.h"
#include "world/game/settings.h"

namespace {

constexpr progsettings &s = settings;

// --res W H: both the fullscreen resolution and the window size. A width
// out of range is not taken, and then neither is the height: the next word
// is read as an option or the game name again.
bool resarg(const optentry &, int argi, const char *word)
{
    int v;
    if (argi == 0) {
        if (!readint(word, &v) || v < 160 || v > 32768) return false;
        s.fullxres = v;
        s.winxres = v;
        return true;
    }
    if (readint(word, &v) && v >= 100 && v <= 32768) {
        s.fullyres = v;
        s.winyres = v;
    }
    return true;
}

bool gammaarg(const optentry &, int, const char *word)
{
    float g;
    if (!readfloat(word, &g)) return true;
    if (g < 0.1f) g = 0.1f;
    if (g >= 5.0f) g = 5.0f;
    s.gamma = g;
    return true;
}

void noglext()
{
    s.glext = 0;
    s.multisample = 0;
}

constexpr optentry table[] = {
    // in the order of the usage text
    opt::store("--window", &s.fullscreen, 0),
    opt::store("-w", &s.fullscreen, 0),
    opt::store("--fullscreen", &s.fullscreen, 1),
    opt::store("-u", &s.fullscreen, 1),
    opt::store("--borderless", &s.fullscreen, 2),
    opt::num("--bitplanes", &s.bitplanes, opt::from(1, 256)),
    opt::num("--zbuffer", &s.zbuffer, opt::from(0, 32)),
    opt::store("--textonly", &s.textonly, 1),
    opt::store("-T", &s.textonly, 1),
    opt::custom("--gamma", 1, nullptr, gammaarg),
    opt::num("--opacity", &s.opacity, opt::clamped(0, 100)),
    opt::custom("--res", 2, nullptr, resarg),
    opt::custom("-r", 2, nullptr, resarg),
    opt::store("--animback", &s.animback, 1),
    opt::store("--noanimback", &s.animback, 0),
    opt::store("-a", &s.animback, 0),
    opt::store("--fade", &s.fade, 1),
    opt::store("--nofade", &s.fade, 0),
    opt::store("-f", &s.fade, 0),
    opt::store("--nopopups", &s.popups, 0),
    opt::num("--maxfps", &s.maxfps, opt::from(1, 200)),
    opt::num("--filtering", &s.filtering, opt::from(0, 3)),
    opt::num("--maxtexsize", &s.maxtexsize, numrule{0, INT_MAX, 8, INT_MAX, nullptr}),
    opt::num("--texqual", &s.texqual, opt::clamped(1, 5)),
    opt::store("--notracers", &s.tracers, 0),
    opt::store("--nomapcolrit", &s.mapcolrit, 0),
    opt::store("--nolightfx", &s.lightfx, 0),
    opt::num("--partamount", &s.partamount, opt::clamped(-1, 9)),
    opt::store("--noarcade", &s.arcade, 0),
    opt::store("--batflash", &s.batflash, 1),
    opt::store("--nonetinfo", &s.netinfo, 0),
    opt::store("--glfinish", &s.glfinish, 1),
    opt::store("--noglfinish", &s.glfinish, 0),
    opt::store("--glfullclear", &s.glfullclear, 1),
    opt::run("--noglext", noglext),
    opt::raise("--fastgrx", &s.fastgrx),
    opt::raise("-x", &s.fastgrx),
    opt::store("--simpgui", &s.simpgui, 1),
    opt::num("--gfxlevel", &s.gfxlevel, opt::from(1, 20)),
    opt::num("--multisample", &s.multisample, opt::from(0, 16)),
    opt::num("--renderpath", &s.renderpath),
    opt::store("--benchmark", &s.benchmark, 1),
    opt::store("--softmouse", &s.softmouse, 1),
    opt::num("--textsize", &s.textsize, opt::clamped(50, 200)),
    opt::num("--battextsize", &s.battextsize, opt::clamped(0, 1000)),
    opt::store("--nowarnings", &s.nowarnings, 1),
    // not in the usage text
    opt::store("--windowed", &s.fullscreen, 0),
    opt::store("--lightfx", &s.lightfx, 1),
    opt::store("--tracers", &s.tracers, 1),
    opt::store("--mapcolrit", &s.mapcolrit, 1),
    opt::store("--rightmove", &s.rightmove, 1),
    opt::store("--leftmove", &s.rightmove, 0),
    opt::store("--nohiddenmap", &s.hiddenmap, 0),
    opt::store("--badgl", &s.badgl, 1),
    opt::store("--badmouse", &s.badmouse, 1),
    opt::accepted("--intro"),
    opt::accepted("--nointro"),
    opt::accepted("-i"),
    opt::accepted("--fullgrx"),
    opt::accepted("--shiftbug"),
};

}  // namespace

constinit const optgroup graphicsoptions = {table, static_cast<int>(std::size(table))};
