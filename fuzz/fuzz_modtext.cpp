// Feeds arbitrary bytes to the mod reader and every mod parser, as a mod file
// from the network or the workshop would, over the game's own data (so
// names are looked up and free rows made as in a game). A refused mod ends
// the program through the mod error; here that end jumps back. After each
// input the mod is disabled: every table must hold the built-in data's
// bytes again. A crash, a hang, a sanitizer report or a table the restore
// left changed is a finding.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mods/core/builtindata.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/core/modtext.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/game/settings.h"

namespace {

std::jmp_buf jump;
modsource src;

[[noreturn]] void backtofuzzer(int) { std::longjmp(jump, 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        debuglevel = 0;
        nocrashbox = 1;
        // As a host runs: no picture or sound is loaded, so each input
        // costs its parsing and its restore alone.
        settings.textonly = 1;
        loadbuiltindata();
        modtablesnapshot();
        fatalexithook = backtofuzzer;
        return true;
    }();
    (void)ready;
    if (size > 200000) return 0;
    if (setjmp(jump) == 0) {
        modloadtext(reinterpret_cast<const char *>(data), static_cast<int>(size), "fuzz.zqm", src);
        runallparsers(src);
    }
    modrelease(src);
    restoremoddata();
    if (!modtablesmatch()) {
        std::fprintf(stderr, "fuzz_modtext: disabling the mod did not give back the built-in tables\n");
        std::abort();
    }
    return 0;
}
