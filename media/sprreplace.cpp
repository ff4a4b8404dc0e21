/*
 * Keeps a table of image paths that stand in for sprites. The slots 0 to highest have been used,
 * and a removed one is marked by file -1. The other functions find a sprite through entry, and
 * each change drops the sprite's old textures.
 */
#include "media/sprreplace.h"

#include <array>
#include <cstring>

#include "media/image/imgfile.h"
#include "media/sprite/sprstore.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"

namespace {

struct replrec {
    int file = -1;
    int nr = -1;
    int value = 0;
    char *path = nullptr;
    bool told = false;  // the image was found unreadable and said so
};

replrec repl[MAXREPLSPR];
int highest = -1;

constexpr int noreplacement = 999999;
// The lowest number ever replaced in each file, so that entry can turn most sprites away without a
// search. Removing one entry does not raise it, which costs time but never hides an entry.
std::array<int, 38> minreplspr = [] {
    std::array<int, 38> a{};
    a.fill(noreplacement);
    return a;
}();

constexpr int maxsprnr = 0x5fff;

// Back to defaults, so file is -1 and no search matches the slot; told is cleared too, and a new
// image can be reported again.
void release(replrec &r)
{
    if (r.path) myfree(r.path);
    r = replrec{};
}

replrec *entry(int file, int nr)
{
    if (highest < 0 || file < 0 || file > 37 || nr < minreplspr[file]) return nullptr;
    for (int i = 0; i <= highest; i++)
        if (repl[i].file == file && repl[i].nr == nr) return &repl[i];
    return nullptr;
}

}  // namespace

int replacesprite(int file, int nr, int value, const char *path)
{
    dbg2("Replacing sprite %d(%d) %d(%d)\n", file, 38, nr, 0x6000);
    dbg2("   replacing spr %d(%d) %d(%d)\n", file, 38, nr, 0x6000);
    if (file < 0 || file > 37 || nr < 0 || nr > maxsprnr) {
        mess("*** Warning: failed to replace sprite (%s)(%d)\n", path ? path : "", highest);
        return -1;
    }
    // A removed entry keeps its place until the list is cleared.
    int take = -1;
    for (int i = 0; i <= highest; i++)
        if (repl[i].file == file && repl[i].nr == nr) {
            // The old path is freed before the new one is copied, so path must not be a pointer
            // that replacedsprite gave for this sprite.
            release(repl[i]);
            take = i;
            break;
        }
    if (take < 0) {
        if (highest >= MAXREPLSPR - 1) return -1;
        take = highest + 1;
    }
    replrec &r = repl[take];
    if (path) {
        const size_t n = std::strlen(path);
        r.path = static_cast<char *>(trymalloc(static_cast<long long>(n) + 1));
        fatalif(!r.path, "RS: out of mem");
        if (!r.path) return -1;
        std::memcpy(r.path, path, n + 1);
        r.file = file;
        r.nr = nr;
        r.value = value;
        // Only a stored path makes the table longer. Removing a sprite that had no entry changes
        // nothing here, though its textures are still dropped.
        if (take > highest) highest = take;
        if (nr < minreplspr[file]) minreplspr[file] = nr;
    }
    dropsprtextures(file, nr, 1);
    return take;
}

void clearreplacesprites()
{
    dbg("Clearing replacment sprites\n");
    for (int i = 0; i <= highest; i++) {
        if (repl[i].file < 0) continue;
        // Must come before release, which wipes the file and number.
        if (repl[i].nr >= 0) dropsprtextures(repl[i].file, repl[i].nr, 1);
        release(repl[i]);
    }
    highest = -1;
    minreplspr.fill(noreplacement);
}

const char *replacedsprite(int file, int nr)
{
    const replrec *r = entry(file, nr);
    return r ? r->path : nullptr;
}

int replacedvalue(int file, int nr)
{
    const replrec *r = entry(file, nr);
    return r ? r->value : 0;
}

const char *badreplacement(int file, int nr)
{
    replrec *r = entry(file, nr);
    if (r && !r->told) {
        mess("*** Replacement image '%s' of sprite %d:%d cannot be read, the sprite file's own is shown\n", r->path,
             file, nr);
        r->told = true;
    }
    return nullptr;
}

const char *usablereplacement(int file, int nr)
{
    const replrec *r = entry(file, nr);
    if (!r) return nullptr;
    int w = 0, h = 0;
    // The image's header is asked again at each call, so callers pay for a file access every time.
    if (imgfiletype(r->path, &w, &h) < 1 || w < 1 || h < 1) return badreplacement(file, nr);
    return r->path;
}

int replspritecount() { return highest + 1; }

void logreplacements()
{
    for (int i = 0; i <= highest; i++)
        if (repl[i].file >= 0) mess("%d:%d -> %s\n", repl[i].file, repl[i].nr, repl[i].path);
}
