// Random-map options: what the map generator makes with --makemap, with
// --randmap of a new game, and what its own screen starts from. The generator
// also hands these options to the copies of the program that make a bunch of
// maps in parallel.
#include <cmath>
#include <cstring>
#include <iterator>

#include "runtime/gamename.h"
#include "runtime/arith.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "startup/options.h"
#include "world/game/settings.h"

namespace {

constexpr progsettings &s = settings;

// --makemap NAME: the map's file name without extension; it becomes a file
// in the local-map folder, so only a plain name is taken.
bool makemaparg(const optentry &, int, const char *word)
{
    mystrcpy(s.makemapname, word, sizeof s.makemapname);
    const size_t len = std::strlen(s.makemapname);
    if (len >= 4 && s.makemapname[len - 4] == '.') s.makemapname[len - 4] = 0;
    if (badgamename(s.makemapname, 0, 0)) fatalerror("Bad filename for random map");
    // A map-making run never starts the workshop plug-in.
    s.usesteam = 0;
    return true;
}

// --mapsize W H.
bool mapsizearg(const optentry &, int argi, const char *word)
{
    takeint(opt::clamped(100, 11000), argi == 0 ? &s.mapwidth : &s.mapheight, word);
    return true;
}

// --seasize X: sea provinces X percent the size of land provinces.
bool seasizearg(const optentry &, int, const char *word)
{
    int pct;
    if (!readint(word, &pct)) return true;
    float f = static_cast<float>(pct) * 0.01f;
    if (f < 0.1f) f = 0.1f;
    if (f >= 10.0f) f = 10.0f;
    s.seasize = f;
    return true;
}

// --mapbunch X: a word without a number keeps the old count, which is then
// brought into range all the same.
bool mapbuncharg(const optentry &, int, const char *word)
{
    readint(word, &s.mapbunch);
    s.mapbunch = iclamp(s.mapbunch, 2, 100);
    return true;
}

constexpr optentry table[] = {
    // in the order of the usage text
    opt::custom("--makemap", 1, nullptr, makemaparg),
    opt::store("--tgapreview", &s.tgapreview, 1),
    opt::text("--blueprint", s.blueprint),
    opt::num("--blueacc", &s.blueacc, opt::clamped(0, 9)),
    opt::store("--noundercaves", &s.undercaves, 0),
    opt::num("--riverpart", &s.riverpart, opt::clamped(0, 1000)),
    opt::num("--bridges", &s.bridges, opt::clamped(0, 100)),
    opt::num("--extraislands", &s.extraislands),
    opt::num("--seapart", &s.seapart, opt::clamped(0, 100)),
    opt::num("--cavepart", &s.cavepart, opt::clamped(0, 100)),
    opt::num("--mountpart", &s.mountpart, opt::clamped(0, 100)),
    opt::num("--forestpart", &s.forestpart),
    opt::num("--farmpart", &s.farmpart),
    opt::num("--wastepart", &s.wastepart),
    opt::num("--swamppart", &s.swamppart),
    opt::num("--kelppart", &s.kelppart),
    opt::num("--gorgepart", &s.gorgepart),
    opt::custom("--mapsize", 2, nullptr, mapsizearg),
    opt::num("--mapprov", &s.mapprov, opt::clamped(10, 1980)),
    opt::num("--mapscol", s.mapscol, {}, 4),
    opt::num("--mapdscol", s.mapdscol, {}, 4),
    opt::num("--mapccol", s.mapccol, {}, 4),
    opt::num("--mapbcol", s.mapbcol, {}, 4),
    opt::num("--mapsbcol", s.mapsbcol, {}, 4),
    opt::num("--mapbtopcol", s.mapbtopcol, {}, 4),
    opt::num("--mapnoise", &s.mapnoise),
    opt::num("--mapdirt", &s.mapdirt),
    opt::num("--mapdirtcol", &s.mapdirtcol),
    opt::num("--mapdirtsize", &s.mapdirtsize),
    opt::num("--borderwidth", &s.borderwidth, opt::clamped(0, 500)),
    opt::num("--hills", &s.hills),
    opt::num("--rugedness", &s.rugedness),
    opt::custom("--seasize", 1, nullptr, seasizearg),
    opt::store("--mapnospr", &s.mapnospr, 1),
    opt::store("--nowaterprov", &s.nowaterprov, 1),
    opt::store("--vwrap", &s.vwrap, 1),
    opt::store("--nohwrap", &s.hwrap, 0),
    opt::custom("--mapbunch", 1, nullptr, mapbuncharg),
    opt::store("--quiet", &s.quiet, 1),
    // not in the usage text
    opt::text("--caveblueprint", s.caveblueprint),
    opt::num("--caveblueacc", &s.caveblueacc, opt::clamped(0, 9)),
    opt::store("--undercaves", &s.undercaves, 1),
    opt::store("--hwrap", &s.hwrap, 1),
    opt::store("--novwrap", &s.vwrap, 0),
    opt::num("--killnbr", &s.killnbr),
};

}  // namespace

constinit const optgroup randmapoptions = {table, static_cast<int>(std::size(table))};
