// Feeds arbitrary bytes to the reader of "vrn6config": a damaged or foreign
// settings file must never stop the program or overrun a text field or the
// enabled-mod list.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mods/modlist.h"
#include "startup/cmdline.h"
#include "startup/config.h"
#include "runtime/folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    resetcmdline();
    resetprefs();
    // No mod can be found here, so every stored pair is read and dropped.
    std::snprintf(modpath, sizeof modpath, "/nonexistent-vrn6-mods");
    // The first byte picks the version the body is read as.
    const int version = 260 + data[0] % 5;
    std::FILE *f = fmemopen(const_cast<uint8_t *>(data + 1), size - 1, "rb");
    if (!f) return 0;
    readconfig(f, version);
    std::fclose(f);
    if (std::strlen(prefs.workshoppath) >= workshoppathlen) __builtin_trap();
    if (hem >= maxmods) __builtin_trap();
    return 0;
}
