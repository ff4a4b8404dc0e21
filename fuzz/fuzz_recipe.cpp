// Feeds arbitrary bytes to the map recipe reader as a recipe that came with
// a downloaded map: read for plane 0 with its pixels, then for plane 1 of a
// world whose plane 0 holds provinces already. A refused recipe is an
// answer, not a finding; a crash, a sanitizer report, a province range past
// the table or an owner pixel naming a province outside the plane is.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "map/gen/recipe.h"
#include "map/gen/rmstate.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

std::jmp_buf jump;

[[noreturn]] void backtofuzzer(int) { std::longjmp(jump, 1); }

void check(int p, const char *after)
{
    if (highestland > MAXLAND - 2 || plane[p].last > MAXLAND - 2) {
        std::fprintf(stderr, "fuzz_recipe: provinces up to %d after %s\n", highestland, after);
        std::abort();
    }
    if (!rmowner) return;
    const long long n = static_cast<long long>(rm.w) * rm.h;
    for (long long i = 0; i < n; i++) {
        const int o = rmowner[i];
        if (o != 0 && (o < plane[p].first || o > plane[p].last)) {
            std::fprintf(stderr, "fuzz_recipe: a pixel of province %d after %s\n", o, after);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string path;
    static const bool ready = [] {
        debuglevel = 0;
        nocrashbox = 1;
        fatalexithook = backtofuzzer;
        path = "/tmp/fuzz_recipe_" + std::to_string(getpid()) + ".zmp";
        return true;
    }();
    (void)ready;
    if (size > 4000000) return 0;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (setjmp(jump) == 0) {
        clearlands(1);
        clearplanes();
        freermbuffers();
        if (LPR(path.c_str(), 0, 3) == 1) check(0, "plane 0");
        freermbuffers();
        highestland = 1900;
        plane[0].first = 1;
        plane[0].last = 1900;
        highestplane = 1;
        if (LPR(path.c_str(), 1, 3) == 1) check(1, "plane 1");
    }
    freermbuffers();
    std::remove(path.c_str());
    return 0;
}
