#include "gamefiles/vcrfiles.h"

#include <dirent.h>

#include <cstdio>
#include <cstring>

#include "startup/folders.h"

namespace {

// "<digits>_<digits>.vcr" and nothing else.
bool isreplayname(const char *s)
{
    auto digits = [&s]() {
        const char *from = s;
        while (*s >= '0' && *s <= '9') s++;
        return s > from;
    };
    if (*s == '-') s++;
    if (!digits() || *s++ != '_') return false;
    if (*s == '-') s++;
    return digits() && !std::strcmp(s, ".vcr");
}

}  // namespace

int clearvcrfiles()
{
    if (!temppath[0]) return 0;
    DIR *d = opendir(temppath);
    if (!d) return 0;
    int count = 0;
    while (dirent *e = readdir(d)) {
        if (!isreplayname(e->d_name)) continue;
        char path[folderlen + 300];
        std::snprintf(path, sizeof path, "%s/%s", temppath, e->d_name);
        if (std::remove(path) == 0) count++;
    }
    closedir(d);
    return count;
}

vcrsetuprec vcrsetup;

FILE *crvcr(int, int, int, int, int, int, int, int, int) { return nullptr; }
int rvcri(int *, int *, int *, int *, int *, int *, char *mapname, int mapcap, FILE *)
{
    if (mapcap > 0) mapname[0] = 0;
    return 0;
}
int readvcr(int *, int *, int *, int *, int *, int *, int *, int *, int, FILE *) { return 0; }
void putchecksums(FILE *) {}
int readchecksums(FILE *) { return -1; }
int findvcr(int, FILE *) { return 0; }
