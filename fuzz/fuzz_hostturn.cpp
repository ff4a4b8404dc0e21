// Hosts a whole turn of the host tests' fixture game (six provinces, two
// human nations and a computer one) with the input as the order file of the
// human nation that has a password; the other human's orders are good. The
// first byte chooses the form of the rest: even, the body of an order file
// given the right header, turn key, password and checksum, so that it
// reaches the merge, the order check and every phase of the month; odd, the
// whole file as it lies in the game's folder. Whatever the file, the step
// ends in order with the new world and turn files written: any other end of
// the program is a finding.
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "host/driver/host.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

// The fixture names the built program for the tests that run it; this
// target hosts in its own process and never runs it.
#ifndef VRN_BUILD_DATA
#define VRN_BUILD_DATA "."
#endif
#include "tests/host/scenario.h"

namespace {

std::jmp_buf jump;
scen::sandbox *box;
std::map<std::string, std::string> start;

[[noreturn]] void endofprogram(int code)
{
    // The orderly quit of a game that ended this month is an answer too.
    if (code == 0) std::longjmp(jump, 1);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    debuglevel = 0;
    nocrashbox = 1;
    seamfix(51);
    static scen::sandbox sb;
    box = &sb;
    std::snprintf(temppath, sizeof temppath, "%s/tmp", box->root.c_str());
    resetsettings();
    settings.textonly = 1;
    settings.nothread = 1;
    settings.hostmode = 1;
    scen::buildworld();
    scen::writeworld();
    scen::writeorders(scen::OPEN, "");
    start = scen::gamefiles(*box);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    scen::restorefiles(*box, start);
    const std::string path = scen::orderpath(scen::HUMAN);
    if (data[0] % 2 == 0) {
        FILE *f = createfileheader(scen::GAME, scen::GAMENR, scen::TURN, 0, scen::HUMAN, scen::PASSWORD, 0,
                                   scen::WORLDKEY);
        if (!f) return 0;
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        if (closegamefile(f, 1) < 0) return 0;
    } else {
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    fatalexithook = endofprogram;
    if (setjmp(jump) != 0) {
        fatalexithook = nullptr;
        return 0;
    }
    host(scen::GAME, scen::TURN);
    fatalexithook = nullptr;
    // The step wrote its world file whole, whatever the order file was.
    int t = -1, key = 0;
    if (!scen::header(scen::GAME, -1, 1, &t, &key) || t != scen::TURN + 1) __builtin_trap();
    return 0;
}
