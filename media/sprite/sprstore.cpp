/*
 * Loads the sprite files from the data folder on demand and hands out their bytes, label starts
 * and decoded pictures. initsprites sets the folder and has to come first; ctrsf then reads a
 * file, checks it and puts it in the store, where sprfiledata finds it without loading anything.
 * sprlabel and Sprite2RGBA call ctrsf themselves. A freed file leaves a null entry, which the next
 * ctrsf fills again.
 */
#include "media/sprite/sprstore.h"

#include <array>
#include <cstdio>

#include "media/sprite/sprcheck.h"
#include "media/sprite/sprfile.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"

char sprdatapath[2500];

namespace {

// The position is the file number that callers pass, so the order is fixed: "build.trs" is 5 and
// "sites.trs" 36, two of the numbers pagedsprfile tests for.
constexpr std::array<const char *, SPRFILES> filenames = {
    "guistuff.trs", "mapstuff.trs", "item.trs",    "blast.trs",   "tree.trs",    "build.trs",   "ship.trs",
    "debris.trs",   "flag.trs",     "bullets.trs", "res.trs",     "army.trs",    "army2.trs",   "army3.trs",
    "army4.trs",    "army5.trs",    "army6.trs",   "army7.trs",   "army8.trs",   "army9.trs",   "army10.trs",
    "army11.trs",   "army12.trs",   "army13.trs",  "army14.trs",  "army15.trs",  "mineral.trs", "misc.trs",
    "misc2.trs",    "unit1.trs",    "trade1.trs",  "weapon.trs",  "terrain.trs", "monster.trs", "ground.trs",
    "walls.trs",    "sites.trs",    "rituals.trs"};

struct storestate {
    // Buffers owned by the store and released with myfree; null means not loaded.
    std::array<uint8_t *, SPRFILES> files{};
    int ready = 0;
};

storestate store;

}  // namespace

void initsprites(const char *path)
{
    // A later call changes only the folder: clearing the table again would lose the pointers to
    // files already loaded.
    if (!store.ready) {
        store.files.fill(nullptr);
        store.ready = 1;
    }
    mystrcpy(sprdatapath, path ? path : "", sizeof sprdatapath);
}

int spritesready() { return store.ready; }

const char *sprfilename(int file)
{
    if (file < 0 || file >= SPRFILES) return "";
    return filenames[file];
}

uint8_t *sprfiledata(int file)
{
    if (file < 0 || file >= SPRFILES) return nullptr;
    return store.files[file];
}

void freespritefile(int file)
{
    if (!store.ready || file < 0 || file >= SPRFILES || !store.files[file]) return;
    myfree(store.files[file]);
    // Null lets ctrsf load the file again and keeps a second call from freeing it twice.
    store.files[file] = nullptr;
}

void freespritefiles()
{
    for (int f = 0; f < SPRFILES; f++) freespritefile(f);
}

// The map threads draw from the loaded files: the flush below must not run
// while they do, and it runs only on the main thread's own loads.
void ctrsf(int file)
{
    if (file < 0) return;
    bugcheck(file >= SPRFILES, "ctrsf: bad sf %d", file);
    if (file >= SPRFILES || store.files[file]) return;
    fatalif(!sprdatapath[0], "sprdatapath not set");
    if (!sprdatapath[0]) return;
    char path[2600];
    std::snprintf(path, sizeof path, "%s/%s", sprdatapath, filenames[file]);
    dbg2("Loading %d (%s)\n", file, path);
    if (!fileexists(path)) {
        fatal("Sprite file %d '%s' not found", file, path);
        return;
    }
    long long len = 0;
    auto *data = static_cast<uint8_t *>(tryloadmalloclen(path, &len));
    if (!data) {
        mess("*** CacheTRSFile (%d), out of memory, flushing\n", file);
        // Pointers that sprfiledata gave out earlier are invalid after this flush.
        freespritefiles();
        data = static_cast<uint8_t *>(myloadmalloc(path));
        // The second loader leaves the length in myloadsize; checktrs needs it for either path.
        len = myloadsize;
    }
    // The decoders trust the file's offsets: a cut or damaged file is
    // refused here, by name, before any sprite of it is read.
    if (const char *why = checktrs(data, len)) {
        myfree(data);
        fatal("Sprite file %d '%s' is damaged: %s", file, path, why);
        return;
    }
    // Stored only after the check, so a refused file stays unloaded.
    store.files[file] = data;
}

int sprlabel(int file, int k)
{
    if (file < 0 || file >= SPRFILES) return -1;
    fetchspr(file, 0, 0);
    ctrsf(file);  // a fetched sprite needs no file; the labels do
    const uint8_t *f = sprfiledata(file);
    return f ? STBN(f, k) : -1;
}

int Sprite2RGBA(int file, int nr, int, uint8_t **pixels, int *w, int *h)
{
    *pixels = nullptr;
    *w = *h = 0;
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return 0;
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    if (!f) return 0;
    // Numbers start at 0, so the count itself is refused: a file of 10 sprites ends at 9.
    if (nr >= sfs(f)) {
        fatal("dss: bad sprnr %d/%d", nr, sfs(f));
        return 0;
    }
    const int sw = tcswidth(f, nr), sh = tcsheight(f, nr);
    auto *pic = static_cast<uint8_t *>(mymalloc(static_cast<long long>(sw) * sh * 4));
    dss(f, nr, pic, sw, sh);
    *pixels = pic;
    *w = sw;
    *h = sh;
    return 1;
}
