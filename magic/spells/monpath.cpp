/*
 * Keeps the path levels of monster types as rows in one flat table that ends at the first negative
 * type. A static initializer empties it at startup, because a zeroed row would read as type 0;
 * addmonpath then fills it and monpath sums it up.
 */
#include "magic/spells/monpath.h"

#include "runtime/log.h"

monpathrow monpathlist[MONPATHROWS];

namespace {

constexpr int path_holy = 9;
constexpr int code_withholy = 55;
constexpr int code_allbutholy = 53;
constexpr int code_maskchances = 57;

const int monpaths_ready = (resetmonpaths(), 1);

}  // namespace

void resetmonpaths()
{
    for (auto &r : monpathlist) r = {-1, 0, 0};
}

// Rows stay in call order, so add a type's rows back to back, or monpath misses the later ones.
int addmonpath(int mnr, int code, int level)
{
    // The last row stays an end mark.
    for (int i = 0; i < MONPATHROWS - 1; i++) {
        if (monpathlist[i].mnr >= 0) continue;
        monpathlist[i] = {int16_t(mnr), code, int16_t(level)};
        monpathlist[i + 1].mnr = -1;
        return 1;
    }
    mess("*** monster paths: list full, type %d\n", mnr);
    return 0;
}

// The rows of one type lie together, sorted by type, so the scan stops at
// the first row past it.
int monpath(int mnr, int code)
{
    if (mnr < 0) return 0;
    int fixed = 0, levels = 0, chances = 0;
    bool seen = false;
    for (int i = 0; i < MONPATHROWS; i++) {
        const monpathrow &r = monpathlist[i];
        if (r.mnr < 0) break;
        if (r.mnr != mnr) {
            if (seen) break;
            continue;
        }
        seen = true;
        if (r.code >= pathcode_mask) {
            chances += r.level;
            continue;
        }
        if (r.code == code && code >= 0 && code <= path_holy && fixed == 0) fixed = r.level;
        if (r.code != path_holy || code == code_withholy) levels += r.level;
    }
    if (code >= 0 && code <= path_holy) return fixed;
    // Every 100 points of chance count as one level: Fire 2, Holy 1 and chances of 150 give 3 for
    // code 53 and 4 for code 55.
    if (code == code_allbutholy || code == code_withholy) return levels + chances / 100;
    if (code == code_maskchances) return chances;
    return 0;
}
