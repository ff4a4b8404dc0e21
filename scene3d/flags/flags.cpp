#include "scene3d/flags/flags.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/image/blit.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

namespace {

constexpr size_t flagbytes = static_cast<size_t>(FLAGSIZE) * FLAGSIZE * 4;
using picture = std::vector<uint8_t>;

// A flag file without its layers (a cut file, an old one) is said once: the
// flags then keep whatever the file holds.
bool toldmissing = false;

// A mod's picture in place of a layer or an emblem, scaled to the flag's
// size whatever its own; false when there is none or it cannot be read.
bool replacedlayer(int nr, uint8_t *out)
{
    const char *path = usablereplacement(FLAGFILE, nr);
    if (!path) return false;
    int w = 0, h = 0;
    uint8_t *img = loadimg(path, &w, &h, 6);
    if (!img || w < 1 || h < 1) {
        if (img) myfree(img);
        badreplacement(FLAGFILE, nr);
        return false;
    }
    // The loaders give the bottom row first; the flags are composed top row
    // first, as the sprite file holds them.
    flipimg32(img, w, h);
    sblitcopy32(img, w, h, 0, 0, w, h, out, FLAGSIZE, FLAGSIZE, 0, 0, FLAGSIZE, FLAGSIZE);
    myfree(img);
    return true;
}

// Sprite nr of the flag file as a FLAGSIZE square picture: false when the
// file lacks it.
bool layer(int nr, uint8_t *out)
{
    std::memset(out, 0, flagbytes);
    if (replacedlayer(nr, out)) return true;
    const uint8_t *f = sprfiledata(FLAGFILE);
    if (!f || nr >= sfs(f)) return false;
    const int w = tcswidth(f, nr), h = tcsheight(f, nr);
    if (w == FLAGSIZE && h == FLAGSIZE) {
        dss(f, nr, out, FLAGSIZE, FLAGSIZE);
        return true;
    }
    picture own(static_cast<size_t>(w) * h * 4);
    dss(f, nr, own.data(), w, h);
    sblitcopy32(own.data(), w, h, 0, 0, w, h, out, FLAGSIZE, FLAGSIZE, 0, 0, FLAGSIZE, FLAGSIZE);
    return true;
}

struct layers {
    picture base = picture(flagbytes), one = picture(flagbytes), two = picture(flagbytes);
};

bool loadlayers(layers &l)
{
    ctrsf(FLAGFILE);
    const uint8_t *f = sprfiledata(FLAGFILE);
    if (!f || sfs(f) <= FLAGLAYER2) {
        if (!toldmissing) mess("createflags: %s holds no flag layers\n", sprfilename(FLAGFILE));
        toldmissing = true;
        return false;
    }
    return layer(FLAGBASE, l.base.data()) && layer(FLAGLAYER1, l.one.data()) && layer(FLAGLAYER2, l.two.data());
}

// A colour layer tinted with one of the nation's colours, over the flag.
void tinted(const picture &lay, const float *col, uint8_t *scratch, uint8_t *out)
{
    std::memcpy(scratch, lay.data(), flagbytes);
    filtrgba(scratch, FLAGSIZE, FLAGSIZE, flagtint(col[0]), flagtint(col[1]), flagtint(col[2]));
    blitrgba(scratch, FLAGSIZE, FLAGSIZE, out, FLAGSIZE, FLAGSIZE, 0, 0, FLAGSIZE, FLAGSIZE, 1);
}

void compose(const layers &l, int n, uint8_t *out)
{
    picture scratch(flagbytes);
    std::memcpy(out, l.base.data(), flagbytes);
    tinted(l.one, nation[n].colours, scratch.data(), out);
    tinted(l.two, nation[n].colours + 3, scratch.data(), out);
    if (n <= FLAGLASTEMBLEM && layer(FLAGEMBLEMS + n, scratch.data()))
        blitrgba(scratch.data(), FLAGSIZE, FLAGSIZE, out, FLAGSIZE, FLAGSIZE, 0, 0, FLAGSIZE, FLAGSIZE, 1);
}

// Stores the flag over sprite n + 1: false when the file has no such
// sprite with pixels of its own to write into.
bool storeflag(int n, const uint8_t *pic)
{
    uint8_t *f = sprfiledata(FLAGFILE);
    int w = 0, h = 0, fl = 0;
    uint32_t raw = 0, packed = 0;
    if (!f || !tcsentry(f, n + 1, &w, &h, &fl, &raw, &packed) || !raw) return false;
    return RGBA2S(pic, FLAGSIZE, FLAGSIZE, f, n + 1) >= 1;
}

// The flag as two picture files beside each other; no program is started
// to convert one into the other.
void writeflag(int n, const uint8_t *pic)
{
    char path[2500];
    dbg("exporting flag for %d\n", n);
    std::snprintf(path, sizeof path, "doc/flags/p%d.tga", n);
    if (savetga32(pic, FLAGSIZE, FLAGSIZE, path, 0) < 1) mess("createflags: cannot write %s\n", path);
    std::snprintf(path, sizeof path, "doc/flags/p%d.png", n);
    if (rgba32_2_pngfile(pic, FLAGSIZE, FLAGSIZE, path) < 1) mess("createflags: cannot write %s\n", path);
}

}  // namespace

int flagtint(float c) { return static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255); }

int composeflag(int n, unsigned char *out)
{
    if (n < 0 || n >= MAXNATIONS || !out) return 0;
    layers l;
    if (!loadlayers(l)) return 0;
    compose(l, n, out);
    return 1;
}

void createflags(int writefiles)
{
    if (settings.textonly) return;
    layers l;
    if (!loadlayers(l)) return;
    dbg("createflags exp %d\n", writefiles);
    if (writefiles && mkdirs("doc/flags") < 0) mess("createflags: cannot make doc/flags\n");
    picture result(flagbytes);
    for (int n = FLAGFIRSTNAT; n < MAXNATIONS; n++) {
        compose(l, n, result.data());
        if (!storeflag(n, result.data())) warn("failed to create flag %d\n", n);
        if (writefiles) writeflag(n, result.data());
    }
    freespritetextures();
    dbg("createflags done\n");
}
