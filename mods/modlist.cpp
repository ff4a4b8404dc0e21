/*
 * Keeps the enabled mods as two parallel arrays, filled from index 0 to hem, and appends each name
 * and folder pair once.
 */
#include "mods/modlist.h"

#include <cstring>

#include "runtime/log.h"
#include "runtime/platform.h"

int hem = -1;
char modname[maxmods][modnamesize];
char moddir[maxmods][modnamesize];

void enablemod(const char *name, const char *folder)
{
    int found = -1;
    for (int i = 0; i <= hem; i++) {
        if (std::strcmp(moddir[i], folder) == 0 && std::strcmp(modname[i], name) == 0) {
            found = i;
            break;
        }
    }
    // At hem 498 one entry still fits, at index 499; after that a new pair is dropped.
    if (found < 0 && hem < maxmods - 1) {
        hem++;
        mystrcpy(modname[hem], name, modnamesize);
        mystrcpy(moddir[hem], folder, modnamesize);
    }
    dbg(" Enabledmod %s (%d) hem %d\n", name, found, hem);
}
