// Feeds arbitrary bytes to the encounter-map readers. A file that is no map
// ends the program with the reader's message; here that end jumps back, so
// a refusal counts as handled input and only a crash, hang or sanitizer
// report is a finding.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "world/battle/battlefield.h"
#include "battle/view/encmap.h"
#include "runtime/log.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrgrid.h"
#include "runtime/exit.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

std::jmp_buf jump;

[[noreturn]] void backtofuzzer(int) { std::longjmp(jump, 1); }

// A 30 x 20 field in a 64 x 64 world, set up once.
void init()
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    batland = 1;
    battlefield.width = 30;
    battlefield.height = 20;
    for (int x = 0; x < BFMAX; x++)
        for (int y = 0; y < BFMAX; y++)
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
    hfdata.w = hfdata.h = 64;
    newterraingrid();
    bforiginx = 17;
    bforiginy = 22;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (init(), true);
    (void)ready;
    static const std::string path = "/tmp/fuzz_encmap_" + std::to_string(getpid()) + ".zemp";
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    fatalexithook = backtofuzzer;
    int w = 0, h = 0;
    if (setjmp(jump) == 0) {
        if (encmapinfo(path.c_str(), &w, &h)) {
            if (w < 1 || h < 1 || w > ENCMAPMAX || h > ENCMAPMAX) __builtin_trap();
            loadencmap(path.c_str(), 1);
        }
    }
    fatalexithook = nullptr;
    // Objects made from the file go again before the next input.
    for (int i = 0; i <= highestunit && i < 600000; i++) clearunit(i);
    highestunit = -1;
    for (int x = 0; x < battlefield.width; x++)
        for (int y = 0; y < battlefield.height; y++)
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
    return 0;
}
