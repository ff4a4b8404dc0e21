// Watching a battle again rebuilds the world of that battle, so the screens
// that replay first put the month being played aside in a private file and
// read it back afterwards: the player's unsaved orders, messages and units
// come back as they were, whatever the replay did.
#pragma once

#include <vector>

#include "runtime/folders.h"
#include "world/messages/msgstore.h"

struct keptworld {
    char path[folderlen + 32] = {};
    int turnnbr = 0;
    int plane = 0;
    int nation = -1;
    bool kept = false;
    // The player's own letters and gifts of the month: they travel in the
    // order file, not the world file.
    std::vector<pmsgrec> outgoing;
};

// Writes the whole world into the temporary folder as "name" (or, for a
// name ending in '#', the first "name<n>" not in use), and the nation's
// player messages beside it. Ends the program
// with "failed to create '%s'" when no file can be made.
void keepworld(keptworld &k, const char *name, int nation);
// Clears the world, reads the kept file back, empties the province caches,
// deletes the file and puts the turn number and map plane back. Ends the
// program with "failed to open '%s'" when the file is gone.
void restoreworld(keptworld &k);
