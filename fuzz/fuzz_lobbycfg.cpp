// Feeds arbitrary bytes to the reader of a lobby game's configuration file:
// a damaged or planted file in the lobby's save folder must never stop the
// lobby server, overrun a text or a slot, or leave a password readable.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "net/lobby/lobbycfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    std::FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!f) return 0;
    static lobbygame g;
    clearlobbygame(g);
    int what = 0;
    const int got = readlgcfg(g, f, &what);
    std::fclose(f);
    if (got > 100) __builtin_trap();
    if (got < 0) return 0;
    if (g.lastslot >= LGSLOTS) __builtin_trap();
    if (!std::memchr(g.message, 0, sizeof g.message) || !std::memchr(g.set.mapfile, 0, sizeof g.set.mapfile))
        __builtin_trap();
    if ((g.joinpass[0] && !ispasswordhash(g.joinpass)) || (g.masterpass[0] && !ispasswordhash(g.masterpass)))
        __builtin_trap();
    for (int s = 0; s <= g.lastslot; s++) {
        const int nat = g.snat[s];
        if (nat < 0 || (nat >= LGNATIONS && (nat < 990 || nat > 999))) __builtin_trap();
    }
    return 0;
}
