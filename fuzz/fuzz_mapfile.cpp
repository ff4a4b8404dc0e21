// Feeds arbitrary bytes to the map reader as a map file from the workshop or
// a download would be: cleaned as every reader cleans it, then every pass
// of the reader on a small fixture world of two planes (picture and title,
// geography of both planes, players, border runs, the contents in check mode
// and for real on both planes, with one nation in play and its pretender)
// and the header scan of the map list. A refused map is an answer, not a
// finding; a crash, a hang, a sanitizer report, a one-sided link, a border
// pixel naming a province outside the map, or a unit standing outside the
// map or parted from its commander record is.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "map/border/borderimg.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "mods/core/modtext.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/provinces/land.h"
#include "world/nations/kingdom.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

std::jmp_buf jump;

[[noreturn]] void backtofuzzer(int) { std::longjmp(jump, 1); }

void fixtureworld()
{
    FlushBigMapCache();
    clearlands(1);
    clearplanes();
    highestland = 9;
    plane[0].first = 1;
    plane[0].last = 6;
    highestplane = 1;
    plane[1].first = 7;
    plane[1].last = 9;
    for (int l = 1; l <= 9; l++) {
        landmap[l].x = static_cast<int16_t>(l * 7);
        landmap[l].y = static_cast<int16_t>(l * 3);
    }
}

// The units and commanders of the last input go; nation 5 is in play with
// a pretender in province 2, nation 6 is not in play.
void fixturenations()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) clearunit(u);
    highestunit = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) clearcom(c);
    highestcom = -1;
    curcom = -1;
    kingdom[5].controller = 1;
    kingdom[6].controller = 0;
    kingdom[5].god = static_cast<int16_t>(popgang(0, 2, 0, 5, 2));
    curcom = -1;
}

void checkunits(const char *after)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        if (r.lnr < 0 || r.lnr > 1988) {
            std::fprintf(stderr, "fuzz_mapfile: unit %d in province %d after the %s\n", u, r.lnr, after);
            std::abort();
        }
        if (r.cnr >= 0 && (r.cnr >= MAXCOMS || com[r.cnr].unr != u)) {
            std::fprintf(stderr, "fuzz_mapfile: unit %d parted from commander %d after the %s\n", u, r.cnr, after);
            std::abort();
        }
    }
}

void check(const char *after)
{
    if (asymmetriclink() != 0) {
        std::fprintf(stderr, "fuzz_mapfile: a one-sided link after the %s\n", after);
        std::abort();
    }
    for (int p = 0; p <= 1; p++) {
        const bigmaprec &b = bigmap[p];
        if (!b.border) continue;
        const long long n = static_cast<long long>(b.borderw) * b.borderh;
        for (long long i = 0; i < n; i++)
            if (b.border[i] < 0 || b.border[i] > 1988) {
                std::fprintf(stderr, "fuzz_mapfile: a border pixel of province %d after the %s\n", b.border[i], after);
                std::abort();
            }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        debuglevel = 0;
        nocrashbox = 1;
        // Room for a picture of a million pixels: enough for every command,
        // small enough for the checker's memory.
        mapmaxpixels = 1 << 20;
        fatalexithook = backtofuzzer;
        return true;
    }();
    (void)ready;
    if (size > 300000) return 0;
    std::vector<char> text(data, data + size);
    text.push_back(0);
    const int n = static_cast<int>(size);
    preparemodtext(text.data(), n);
    const int len = modtextlen(text.data(), n + 1);
    if (setjmp(jump) == 0) {
        fixtureworld();
        parsemaptext(text.data(), len, mp_image, 0);
        parsemaptext(text.data(), len, mp_terrain, 0);
        check("terrain pass of plane 0");
        parsemaptext(text.data(), len, mp_terrain, 1);
        check("terrain pass of plane 1");
        parsemaptext(text.data(), len, mp_players, 0);
        FlushBigMap(0);
        parsemaptext(text.data(), len, mp_borders, 0);
        check("borders pass");
        fixturenations();
        parsemaptext(text.data(), len, mp_nationscheck, 0);
        checkunits("contents check");
        parsemaptext(text.data(), len, mp_nations, 0);
        checkunits("contents of plane 0");
        parsemaptext(text.data(), len, mp_nations, 1);
        checkunits("contents of plane 1");
        highestmapfile = 0;
        parsemaptxt(text.data(), len, 0);
        if (maplist[0].title[47] != 0 || maplist[0].image[127] != 0) {
            std::fprintf(stderr, "fuzz_mapfile: an unterminated header entry\n");
            std::abort();
        }
    }
    return 0;
}
