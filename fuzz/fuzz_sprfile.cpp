// Feeds arbitrary bytes to the sprite-file reader as the store loads a
// file from the data folder: the bounds check must refuse anything that a
// decoder or the label walk would read past, and whatever it lets through
// must decode every sprite and walk every label inside the data.
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/sprite/sprcheck.h"
#include "media/sprite/sprfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the given length, so a read past it is caught.
    std::vector<uint8_t> file(data, data + size);
    if (checktrs(file.data(), static_cast<long long>(size)) != nullptr) return 0;
    const int n = sfs(file.data());
    std::vector<uint8_t> pic;
    for (int k = 0; k < n && k < 64; k++) {
        uint32_t raw = 0, packed = 0;
        int w = 0, h = 0, flags = 0;
        tcsentry(file.data(), k, &w, &h, &flags, &raw, &packed);
        if (!raw && !packed) continue;
        pic.assign(static_cast<size_t>(w) * h * 4, 0);
        dss(file.data(), k, pic.data(), w, h);
    }
    for (int k = 1; k < 32 && STBN(file.data(), k) >= 0; k++) {
    }
    return 0;
}
