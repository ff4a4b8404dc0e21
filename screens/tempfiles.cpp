#include "screens/tempfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "startup/folders.h"

namespace {

// The fixed names the game leaves in its temporary folder.
constexpr const char *tempnames[] = {
    "tmp_fl", "tmp_gm", "tmp_vpb", "tmp_pr", "tmpmon.trs", "swapmap0.tmp", "swapmap1.tmp", "tmpbatlnd",
};

// Removed in the folder as it was made, whatever its path names now.
void removein(int dirfd, const char *fmt, int k = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, fmt, k);
    unlinkat(dirfd, name, 0);
}

}  // namespace

void deletetempfiles()
{
    if (confpath[0]) {
        char kill[folderlen + 64];
        std::snprintf(kill, sizeof kill, "%s/.killvrn6_%d", confpath, static_cast<int>(getpid()));
        std::remove(kill);
    }
    // Before the folder is made there is nothing to remove; a forked
    // computer player ends through here too, and the folder and its files
    // belong to the process that made it, which is still running.
    const int dirfd = tempfolderfd();
    if (dirfd < 0) return;
    for (const char *n : tempnames) unlinkat(dirfd, n, 0);
    for (int k = 0; k <= 9; k++) removein(dirfd, "tmp_gm%d", k);
    for (int nation = 5; nation < 500; nation++) removein(dirfd, "ai_%d.tmp", nation);
    removein(dirfd, "tmp_ingt");
    // The folder is private to this process: the battle replays and files
    // that other parts of the game left under names not listed above go
    // with it, so that no temporary folder outlives the program.
    removetempfolder();
}
