// Feeds arbitrary bytes to the mod reader and every mod parser, as a mod file
// from the network or the workshop would. A refused mod ends the program
// through the mod error; here that end jumps back, so only a crash, a hang
// or a sanitizer report is a finding.
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/core/modtext.h"
#include "runtime/log.h"
#include "runtime/exit.h"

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
    return 0;
}
