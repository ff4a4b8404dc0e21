// Feeds arbitrary bytes to the map reader as a map file from the workshop or
// a download would be: cleaned as every reader cleans it, then every pass
// of the reader on a small fixture world of two planes (picture and title,
// geography of both planes, players, border runs, contents) and the header
// scan of the map list. A refused map is an answer, not a finding; a crash,
// a hang, a sanitizer report, a one-sided link or a border pixel naming a
// province outside the map is.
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
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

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
        parsemaptext(text.data(), len, mp_nationscheck, 0);
        highestmapfile = 0;
        parsemaptxt(text.data(), len, 0);
        if (maplist[0].title[47] != 0 || maplist[0].image[127] != 0) {
            std::fprintf(stderr, "fuzz_mapfile: an unterminated header entry\n");
            std::abort();
        }
    }
    return 0;
}
