// A full save folder for the benchmarks: 250 games of 40 turn files each
// (the turn files of the game's own nations first, then nations the table
// does not know), in a private temporary folder removed at the end. The
// game's own data is loaded, for the nations whose flags the list shows.
#pragma once

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "screens/games/savedgames.h"
#include "world/nations/nation.h"

namespace savebench {

struct fullsavefolder {
    std::string path;
    // known false: every turn file of a nation the table does not know, so
    // the list shows no flag.
    explicit fullsavefolder(bool known = true)
    {
        debuglevel = 0;
        loadbuiltindata();
        char tmpl[] = "/tmp/vrnbench_saves_XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path = tmpl;
        for (int g = 0; g < MAXLISTEDGAMES; g++) {
            const std::string dir = path + "/game" + std::to_string(g);
            mkdir(dir.c_str(), 0700);
            int made = 0;
            for (int n = 5; known && n < MAXNATIONS && made < 40 && nation[n].rowstate != NATROW_END; n++) {
                if (!nation[n].filestem[0] || nation[n].rowstate == NATROW_EMPTY) continue;
                if (FILE *f = std::fopen((dir + "/" + nation[n].filestem + ".trn").c_str(), "wb")) std::fclose(f);
                made++;
            }
            // Turn files of nations the table does not know, up to 40.
            for (; made < 40; made++)
                if (FILE *f = std::fopen((dir + "/stranger" + std::to_string(made) + ".trn").c_str(), "wb"))
                    std::fclose(f);
        }
    }
    ~fullsavefolder()
    {
        if (path.empty()) return;
        nftw(path.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return std::remove(p); }, 16,
             FTW_DEPTH | FTW_PHYS);
    }
};

}  // namespace savebench
