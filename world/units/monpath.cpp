#include "world/units/monpath.h"

#include <cstddef>
#include <vector>

#include "runtime/log.h"

monpathrow monpathlist[MONPATHROWS];

namespace {

constexpr int path_holy = 9;
constexpr int code_withholy = 55;
constexpr int code_allbutholy = 53;
constexpr int code_maskchances = 57;

int cachedmnr = -1;
int cachedrow = 0;

void remember(int mnr, int first)
{
    cachedmnr = mnr;
    cachedrow = first;
}

const int monpaths_ready = (resetmonpaths(), 1);

}  // namespace

void resetmonpaths()
{
    for (auto &r : monpathlist) r = {-1, 0, 0};
    resetmonpathcache();
}

int addmonpath(int mnr, int code, int level)
{
    // The last row stays an end mark.
    for (int i = 0; i < MONPATHROWS - 1; i++) {
        if (monpathlist[i].mnr >= 0) continue;
        monpathlist[i] = {int16_t(mnr), code, int16_t(level)};
        monpathlist[i + 1].mnr = -1;
        resetmonpathcache();
        return 1;
    }
    mess("*** monster paths: list full, type %d\n", mnr);
    return 0;
}

// The rows of one type lie together, so the walk stops at the first row
// past them. The type asked last and its first row (-1 none) are kept:
// screens ask about one type over and over.
int monpath(int mnr, int code)
{
    if (mnr < 0) return 0;
    int i = 0;
    if (mnr == cachedmnr) {
        if (cachedrow < 0) return 0;
        i = cachedrow;
    }
    const bool total = code == code_allbutholy || code == code_withholy || code == code_maskchances;
    int first = -1, levels = 0, chances = 0;
    for (; i < MONPATHROWS; i++) {
        const monpathrow &r = monpathlist[i];
        if (r.mnr < 0) break;
        if (r.mnr != mnr) {
            if (first >= 0) break;
            continue;
        }
        if (first < 0) first = i;
        if (!total) {
            if (r.code == code) {
                remember(mnr, first);
                return r.level;
            }
            continue;
        }
        if (r.code >= pathcode_mask)
            chances += r.level;
        else if (r.code != path_holy || code == code_withholy)
            levels += r.level;
    }
    remember(mnr, first);
    if (code == code_maskchances) return chances;
    if (total) return (100 * levels + chances) / 100;
    return 0;
}

void monpathlevels(int code, int *levels, int count)
{
    if (count <= 0) return;
    const bool total = code == code_allbutholy || code == code_withholy || code == code_maskchances;
    if (total) {
        for (int m = 0; m < count; m++) levels[m] = monpath(m, code);
        return;
    }
    for (int m = 0; m < count; m++) levels[m] = 0;
    // As monpath reads them: a type's first run of rows counts, a later
    // run of the same type is never reached.
    std::vector<char> seen(static_cast<size_t>(count), 0);
    int runmnr = -1;
    bool counts = false;
    for (int i = 0; i < MONPATHROWS; i++) {
        const monpathrow &r = monpathlist[i];
        if (r.mnr < 0) break;
        if (r.mnr != runmnr) {
            runmnr = r.mnr;
            counts = r.mnr < count && !seen[r.mnr];
            if (r.mnr < count) seen[r.mnr] = 1;
        }
        if (counts && r.code == code) {
            levels[r.mnr] = r.level;
            counts = false;
        }
    }
}

void resetmonpathcache()
{
    cachedmnr = -1;
    cachedrow = 0;
}
