/*
 * Saves the running game to a temporary file and loads it back, while a keptworld carries in
 * memory the turn number, map plane and the nation's outgoing messages. keepworld must come first,
 * then restoreworld with the same object; the kept flag makes a second restore do nothing.
 */
#include "screens/replays/worldkeep.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/worldfile.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/provinces/plane.h"
#include "world/battle/battlefield.h"
#include "world/orders/infolevel.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int MAXNUMBERED = 1000;

// Opens path for writing only when no file has that name yet.
FILE *createnew(const char *path)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

}  // namespace

void keepworld(keptworld &k, const char *name, int nation)
{
    k = keptworld{};
    k.nation = nation >= 0 && nation < MSGNATIONS ? nation : -1;
    if (k.nation >= 0) k.outgoing.assign(pmsg[k.nation], pmsg[k.nation] + PMSGSLOTS);
    k.turnnbr = turn;
    k.plane = activeplane;
    ensuretempdir();
    const size_t len = std::strlen(name);
    FILE *f = nullptr;
    if (len > 0 && name[len - 1] == '#') {
        for (int i = 0; i < MAXNUMBERED && !f; i++) {
            // The precision len - 1 drops the '#': "tmp_gm#" has 7 characters, so 6 are printed,
            // giving tmp_gm0, then tmp_gm1.
            std::snprintf(k.path, sizeof k.path, "%s/%.*s%d", temppath, int(len - 1), name, i);
            f = createnew(k.path);
            // Only a name already taken is worth trying the next number; any other error ends the
            // search and reaches the fatal call below.
            if (!f && errno != EEXIST) break;
        }
    } else {
        std::snprintf(k.path, sizeof k.path, "%s/%s", temppath, name);
        std::remove(k.path);
        f = createnew(k.path);
    }
    if (!f) fatal("failed to create '%s'", k.path);
    putfatherland(f);
    // Buffered data may reach the disk only on closing, so a write error can first show here,
    // before kept is set.
    if (std::fclose(f) != 0) fatal("failed to create '%s'", k.path);
    k.kept = true;
}

void restoreworld(keptworld &k)
{
    if (!k.kept) return;
    FILE *f = std::fopen(k.path, "rb");
    if (!f) fatal("failed to open '%s'", k.path);
    setfileversion(FILEVERSION);
    clearworld(0);
    getfatherland(f);
    std::fclose(f);
    std::remove(k.path);
    clearinfocache();
    turn = k.turnnbr;
    if (k.nation >= 0 && k.outgoing.size() == PMSGSLOTS)
        std::copy(k.outgoing.begin(), k.outgoing.end(), pmsg[k.nation]);
    activeplane = k.plane;
    farkillbattle = 0;
    k.kept = false;
}
