/*
 * Keeps the first non-empty path it is given and ignores later ones.
 */
#include "media/sprstore.h"

#include "runtime/platform.h"

char sprdatapath[2500];

void initsprites(const char *path)
{
    if (sprdatapath[0]) return;
    mystrcpy(sprdatapath, path ? path : "", sizeof sprdatapath);
}
