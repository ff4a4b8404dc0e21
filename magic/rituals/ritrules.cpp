// Rules the ritual effects share (see ritrules.h).
#include "magic/rituals/ritrules.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/moveflags.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/scales.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int path_blood = 8;
constexpr int ench_decree = 126;
constexpr int scale_drain = 5;
constexpr int firstattuned = 501;  // Fire .. Blood attuned: 501 .. 509

// Up to five nations share a name. Places left out of a row are filled with 0, which is why
// thronename skips 0.
struct throne {
    int nations[5];
    const char *name;
};
constexpr throne thrones[] = {
    {{7, 52}, "verdant throne"},
    {{9, 27, 75, 98, 113}, "serpent throne"},
    {{12}, "oak throne"},
    {{13, 60, 106}, "iron throne"},
    {{15, 59, 102}, "seal"},
    {{16, 63, 104}, "burning throne"},
    {{23}, "demon throne"},
    {{24}, "storm throne"},
    {{25, 111}, "blood soaked pyramid"},
    {{33, 71}, "ice throne"},
    {{43}, "basalt throne"},
    {{44, 89, 127}, "twisted pillar"},
    {{54}, "throne of darkness"},
    {{56}, "emerald throne"},
    {{61, 103}, "throne of justice"},
    {{73}, "feathered throne"},
    {{88}, "coral throne"},
    {{108}, "gem throne"},
};

// The paths of a class: a single path, or the groups of the path codes.
bool inclass(int path, int cls)
{
    // The groups overlap: path 8 is in pg_arcane and pg_all but not in the two smaller groups. A
    // cls that is no group code is compared as a path number.
    switch (cls) {
    case pg_elements: return path <= 3;
    case pg_sorcery: return path >= 4 && path <= 7;
    case pg_arcane: return path <= 8;
    case pg_all: return true;
    default: return path == cls;
    }
}

}  // namespace

int textcontains(const char *text, const char *word)
{
    if (!text || !word) return 0;
    const size_t n = std::strlen(text), w = std::strlen(word);
    if (w == 0) return 1;
    // Written as a sum because n - w would wrap round when the word is longer than the text.
    for (size_t i = 0; i + w <= n; i++) {
        size_t k = 0;
        while (k < w && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                            std::tolower(static_cast<unsigned char>(word[k])))
            k++;
        if (k == w) return 1;
    }
    return 0;
}

const char *thronename(int nation)
{
    for (const throne &t : thrones)
        for (int n : t.nations)
            if (n != 0 && n == nation) return t.name;
    return "throne";
}

int enchmight(int cnr, int snr, int gems)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "enchmight: bad cnr");
    fatalif(snr < 0 || snr >= MAXSPELLS, "enchmight: bad spell");
    const spellrec &s = spell[snr];
    const int path = s.path[0];
    // The halving rounds down, so 7 gems count as 3 for a Blood spell.
    int g = path == path_blood ? gems / 2 : gems;
    g = std::max(0, g);
    const int above = path >= 0 ? std::max(0, gm(cnr, path) - s.pathlevel[0]) : 0;
    // A Blood spell that needs level 2, cast at level 4 with 7 gems, gets 3 + 5 * 2 = 13. A spell
    // without a first path gets the gems alone.
    return g + 5 * above;
}

int decreepenalty(int nation)
{
    const int e = findench(ench_decree, -1, -1);
    if (e < 0) return 0;
    if (sameteam(nation, ench[e].castnation)) return 0;
    return ench[e].known / 2;
}

int attunepaths(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "attunepaths: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int lnr = unit[u].lnr;
    const int magic = lnr >= 1 && lnr < MAXLAND ? getscale(lnr, scale_drain) : 0;
    int rose = 0;
    for (int p = 0; p <= path_blood; p++) {
        const int c = static_cast<int>(unitattr(u, static_cast<ukey>(firstattuned + p), 1));
        if (c <= 0) continue;
        // A higher scale value lowers the chance: c = 50 gives 35 percent at scale 3, 50 at 0 and
        // 65 at -3.
        if (rndn(100) >= c * (10 - magic) / 10) continue;
        // Tested after the roll, so a path already at 10 still uses up a draw; swapping the two
        // would change the random numbers that follow.
        if (com[cnr].path[p] >= 10) continue;
        com[cnr].path[p]++;
        rose++;
    }
    return rose;
}

int strippaths(int cnr, int cls, int limit)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "strippaths: bad cnr");
    if (limit < 1) return 0;
    int sum = 0;
    for (int p = 0; p < NPATHS; p++) {
        if (!inclass(p, cls)) continue;
        const int v = com[cnr].path[p];
        // Levels above the limit stay whole. With limit 3, levels 2, 3 and 5 give a sum of 5 and
        // only the 5 is left.
        if (v < 1 || v > limit) continue;
        sum += v;
        com[cnr].path[p] = 0;
    }
    return sum;
}

// Walks the route one province at a time and rolls before every step, so the traveller may come
// down at the start itself. A chance of 100 keeps him there; a chance of 0 carries him on until he
// arrives or the step cap ends the walk.
int driftlanding(int start, int dest, int chance, int flags)
{
    if (start < 1 || dest < 1) return start;
    const int32_t f = (flags & ~mv_points) | 255;
    int at = start;
    for (int steps = 0; steps < MAXLAND; steps++) {
        if (rndn(100) < chance) return at;
        int ok = 0;
        const int next = findpath(-1, at, dest, f, &ok, nullptr);
        // When the route breaks off, the traveller is back at the start, not at the last province
        // reached.
        if (next < 1) return start;
        if (next == dest) return dest;
        at = next;
    }
    return at;
}
