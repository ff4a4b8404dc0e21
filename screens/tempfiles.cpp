#include "screens/tempfiles.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gamefiles/vcrfiles.h"
#include "startup/folders.h"

namespace {

// The fixed names the game leaves in its temporary folder.
constexpr const char *tempnames[] = {
    "tmp_fl", "tmp_gm", "tmp_vpb", "tmp_pr", "tmpmon.trs", "swapmap0.tmp", "swapmap1.tmp", "tmpbatlnd",
};

void removef(const char *fmt, const char *folder, int k = 0)
{
    char path[folderlen + 64];
    std::snprintf(path, sizeof path, fmt, folder, k);
    std::remove(path);
}

int removeentry(const char *path, const struct stat *, int, struct FTW *)
{
    std::remove(path);
    return 0;
}

// True for a folder that this process made for itself: a real folder (no
// link) named "vrn6_...", owned by this user. Only such a folder is swept
// of whatever else was left in it.
bool isourtempdir(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    if (std::strncmp(name, "vrn6_", 5) != 0) return false;
    struct stat st;
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace

void deletetempfiles()
{
    if (confpath[0]) {
        char kill[folderlen + 64];
        std::snprintf(kill, sizeof kill, "%s/.killvrn6_%d", confpath, static_cast<int>(getpid()));
        std::remove(kill);
    }
    // Before the folder is made there is nothing to remove, and the names
    // below must never be taken relative to the file-system root.
    if (!temppath[0]) return;
    // A forked computer player ends through here too; the folder and its
    // files belong to the process that made it, which is still running.
    if (!owntempdir()) return;
    for (const char *n : tempnames) {
        char path[folderlen + 64];
        std::snprintf(path, sizeof path, "%s/%s", temppath, n);
        std::remove(path);
    }
    for (int k = 0; k <= 9; k++) removef("%s/tmp_gm%d", temppath, k);
    clearvcrfiles();
    for (int nation = 5; nation < 500; nation++) removef("%s/ai_%d.tmp", temppath, nation);
    removef("%s/tmp_ingt", temppath);
    // The folder is private to this process: files that other parts of the
    // game left under names not listed above go with it, so that no
    // temporary folder outlives the program. Links are removed, never
    // followed.
    if (isourtempdir(temppath)) nftw(temppath, removeentry, 16, FTW_DEPTH | FTW_PHYS);
    rmdir(temppath);
}
