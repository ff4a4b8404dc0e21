// Feeds arbitrary bytes to the readers of the game files' primitives: no
// input may make them write outside their destination or fail to end.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/binio.h"

namespace {

template <typename T, int CAP>
struct guarded {
    T data[CAP];
    uint8_t guard[8];
};

// Runs read(buffer, capacity) on a buffer followed by guard bytes, and traps
// when the reader wrote past the buffer into them.
template <typename T, int CAP, typename Read>
void guardedread(Read read)
{
    guarded<T, CAP> b;
    memset(b.guard, 0xa7, 8);
    read(b.data, CAP);
    for (uint8_t g : b.guard)
        if (g != 0xa7)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!f)
        return 0;
    binreadfailed = 0;
    for (int op; (op = rdbyte_eof(f)) != -1;) {
        switch (op % 8) {
        case 0: rdcompact(f); break;
        case 1: guardedread<uint8_t, 8>([f](uint8_t *b, int cap) { getsparse_u8(b, cap, f); }); break;
        case 2: guardedread<int16_t, 8>([f](int16_t *b, int cap) { getsparse_i16(b, cap, f); }); break;
        case 3: guardedread<int32_t, 8>([f](int32_t *b, int cap) { getsparse_i32(b, cap, f); }); break;
        case 4: guardedread<int16_t, 8>([f](int16_t *b, int cap) { rdlist16(b, cap, -1, f); }); break;
        case 5: guardedread<char, 16>([f](char *b, int cap) { trygetnstring(b, f, cap); }); break;
        case 6: {
            // getarray stops the program on a size byte outside 1..8; that
            // stop is the refusal, so only well-formed size bytes go in.
            int c = getc(f);
            if (c == EOF)
                break;
            ungetc(c, f);
            if (c < 1 || c > 8)
                break;
            static const int widths[4] = {1, 2, 4, 8};
            int w = widths[op / 8 % 4];
            guardedread<uint64_t, 4>([f, w](uint64_t *b, int cap) { getarray(b, w, cap, f); });
            break;
        }
        default: rdfixed(f); rdint64(f); break;
        }
    }
    fclose(f);
    return 0;
}
