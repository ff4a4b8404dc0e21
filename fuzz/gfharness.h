// The common part of the game-file fuzz targets. The first input byte picks
// the file version the body is read as (620 down to 595); the rest is the
// body. The readers refuse a damaged file by ending the program; here the
// end jumps back instead, so a refusal counts as handled input and only a
// crash, hang or sanitizer report is a finding.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/tables/reset.h"

namespace gfuzz {

inline std::jmp_buf jump;

[[noreturn]] inline void backtofuzzer(int)
{
    std::longjmp(jump, 1);
}

// For readers that promise never to end the program: an end is a finding.
[[noreturn]] inline void endisfinding(int)
{
    __builtin_trap();
}

// Once per run: an empty world, no logging, no dialogs.
inline void init()
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
}

// Reads the input with read(stream); every refusal returns here, unless
// mayend is clear, when ending the program is itself the fault.
template <class Reader>
void run(const uint8_t *data, size_t size, Reader read, bool mayend = true)
{
    if (size < 1)
        return;
    setfileversion(FILEVERSION - data[0] % (FILEVERSION - OLDESTVERSION + 1));
    FILE *f = std::tmpfile();
    if (!f)
        return;
    if (size > 1)
        std::fwrite(data + 1, 1, size - 1, f);
    std::rewind(f);
    fatalexithook = mayend ? backtofuzzer : endisfinding;
    if (setjmp(jump) == 0)
        read(f);
    fatalexithook = nullptr;
    std::fclose(f);
    // A reader left by the jump may not have restored its modes.
    gfsoftrefuse = 0;
    gfdryrun = 0;
    gfclearrefusal();
    binreadfailed = 0;
}

}  // namespace gfuzz
