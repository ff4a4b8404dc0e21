// Feeds arbitrary text to the settings-file reader: a workshop settings file
// comes with every downloaded map or mod, so no content may make the reader
// run past the text or its output.
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/cfgfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    // The first byte picks the lookup, the rest is the file's text.
    const int pick = data[0];
    std::vector<char> text(data + 1, data + size);
    text.push_back(0);
    static const char *const sections[] = {nullptr, "", "s", "t"};
    static const char *const keys[] = {"Visibility", "k", "b", "ab"};
    char out[16];
    std::memset(out, 'x', sizeof out);
    out[15] = 0;
    cfg_findvalue(text.data(), static_cast<int>(text.size()), sections[pick & 3], keys[(pick >> 2) & 3], out,
                  1 + ((pick >> 4) & 15), pick & 1);
    if (std::strlen(out) > 15) __builtin_trap();
    return 0;
}
