#include "runtime/tempfiles.h"

#include <unistd.h>

#include <cstdio>

#include "runtime/folders.h"

int prevbunch = 0;

void deletetempfiles()
{
    if (confpath[0]) {
        char kill[folderlen + 64];
        std::snprintf(kill, sizeof kill, "%s/.killvrn6_%d", confpath, static_cast<int>(getpid()));
        std::remove(kill);
        if (prevbunch > 0) {
            std::snprintf(kill, sizeof kill, "%s/.killvrn6_%d", confpath, prevbunch);
            std::remove(kill);
        }
    }
    // Before the folder is made there is nothing to remove; a forked
    // computer player ends through here too, and the folder and its files
    // belong to the process that made it, which is still running.
    if (tempfolderfd() < 0) return;
    // The folder is private to this process: everything in it goes with
    // it, the game's own temporary files (tmp_fl, tmp_gm0..9, ai_5..499.tmp
    // and the others) as well as battle replays and whatever else was left,
    // so that no temporary folder outlives the program. Naming each of the
    // game's files first only cost the start and the end a thousand
    // removals of files that were never there.
    removetempfolder();
}
