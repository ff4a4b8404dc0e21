// Feeds arbitrary bytes to the reader of "oldworkshop", the list of
// installed workshop items kept in the configuration folder: whatever is
// there, the list stays within its 200 records of bounded folders.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mods/wsitems.h"
#include "net/workshop/workshop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!f) return 0;
    readworkshopitems(f);
    std::fclose(f);
    const int n = workshopitemcount();
    if (n < 0 || n > maxwsitems) __builtin_trap();
    for (int i = 0; i < n; i++)
        if (std::strlen(wsitempath(i)) >= wsitemfolderlen) __builtin_trap();
    return 0;
}
