#include "media/sprreplace.h"

#include <cstring>

#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

struct replrec {
    int file = -1;
    int nr = -1;
    int value = 0;
    char *path = nullptr;
};

replrec repl[MAXREPLSPR];
int highest = -1;
int minreplspr[38];

constexpr int maxsprnr = 0x5fff;

void release(replrec &r)
{
    if (r.path) myfree(r.path);
    r = replrec{};
}

}  // namespace

int replacesprite(int file, int nr, int value, const char *path)
{
    dbg2("Replacing sprite %d(%d) %d(%d)\n", file, 38, nr, 0x6000);
    if (file < 0 || file > 37 || nr < 0 || nr > maxsprnr) {
        dbg("*** Warning: failed to replace sprite (%s)(%d)\n", path ? path : "", highest);
        return -1;
    }
    int take = -1;
    for (int i = 0; i <= highest; i++)
        if (repl[i].file == file && repl[i].nr == nr) {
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
        const int n = static_cast<int>(std::strlen(path));
        r.file = file;
        r.nr = nr;
        r.value = value;
        r.path = static_cast<char *>(mymalloc(n + 1));
        std::memcpy(r.path, path, static_cast<size_t>(n) + 1);
        if (take > highest) highest = take;
        if (nr < minreplspr[file]) minreplspr[file] = nr;
    }
    // Textures made from the old image are forgotten with the sprite store.
    return take;
}

void clearreplacesprites()
{
    dbg("Clearing replacment sprites\n");
    for (int i = 0; i <= highest; i++) release(repl[i]);
    highest = -1;
    for (int &m : minreplspr) m = 999999;
}

const char *replacedsprite(int file, int nr)
{
    for (int i = 0; i <= highest; i++)
        if (repl[i].file == file && repl[i].nr == nr) return repl[i].path;
    return nullptr;
}

int replspritecount() { return highest + 1; }
