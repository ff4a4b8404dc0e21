// Compares two pictures as the window tests do: the same size, and each
// colour channel within 8 on at least 99.5 % of the pixels.
//   pngdiff SHOT.png REFERENCE.png
// Exit code 0 when they match, 1 when they differ, 2 when one cannot be read.
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pngdiff SHOT.png REFERENCE.png\n");
        return 2;
    }
    unsigned char *a = nullptr, *b = nullptr;
    unsigned aw, ah, bw, bh;
    if (lodepng_decode32_file(&a, &aw, &ah, argv[1]) || lodepng_decode32_file(&b, &bw, &bh, argv[2])) {
        std::fprintf(stderr, "pngdiff: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    if (aw != bw || ah != bh) {
        std::printf("sizes differ: %ux%u and %ux%u\n", aw, ah, bw, bh);
        return 1;
    }
    long bad = 0;
    const long n = static_cast<long>(aw) * ah;
    for (long i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            if (std::abs(a[i * 4 + c] - b[i * 4 + c]) > 8) {
                bad++;
                break;
            }
    std::printf("%ld of %ld pixels differ\n", bad, n);
    std::free(a);
    std::free(b);
    return bad * 200 <= n ? 0 : 1;
}
