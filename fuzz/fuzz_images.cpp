// Feeds arbitrary bytes to the image decoders (tga, SGI, png and the jpeg
// size reader), as a player's map picture or a mod's banner reaches them:
// whatever the bytes, each must answer a picture or a refusal, never read
// past the data, never end the program and never keep a block.
#include <cstdint>
#include <cstring>

#include "media/image/imgfile.h"
#include "runtime/heap.h"

namespace {

// Pictures the harness lets the decoders fill: small enough that a lying
// header that the size check lets through cannot exhaust the fuzzer.
constexpr long long mostpixels = 1 << 20;

void decodeall(const uint8_t *data, long long len, int mode)
{
    int w = 0, h = 0, storage = 0;
    const bool fits = imgdatafits(data, len);
    if (tgainfo(data, len, &w, &h, nullptr, nullptr) > 0 && fits && static_cast<long long>(w) * h <= mostpixels) {
        auto *img = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4 + 1));
        tga2rgba32(data, len, img, mode, &w, &h);
        myfree(img);
        auto *img16 = static_cast<uint16_t *>(mymalloc(static_cast<long long>(w) * h * 2 + 2));
        tga2raw16(data, len, img16, &w, &h, mode & 3, mode & 1);
        myfree(img16);
    }
    if (sgiinfo(data, len, &w, &h, &storage) > 0 && fits && static_cast<long long>(w) * h <= mostpixels) {
        auto *img = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4 + 1));
        sgi2rgba32(data, len, img, mode, &w, &h);
        myfree(img);
    }
    if (pnginfo(data, len, &w, &h) == 1 && static_cast<long long>(w) * h <= mostpixels) {
        if (uint8_t *img = png2rgba32(data, len, &w, &h, mode)) myfree(img);
    }
    jpeginfo(data, len, &w, &h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const long long before = heapinuse();
    // A block of exactly the input's size, as the whole-file reader gives.
    const long long len = static_cast<long long>(size);
    auto *copy = static_cast<uint8_t *>(mymalloc(len > 0 ? len : 1));
    if (size) std::memcpy(copy, data, size);
    decodeall(copy, len, 0);
    decodeall(copy, len, size ? data[size - 1] % 40 : 4);
    myfree(copy);
    if (heapinuse() != before) __builtin_trap();
    return 0;
}
