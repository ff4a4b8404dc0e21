// mkart: draws the pictures of every creature, item, weapon and map token
// of the game's own data into its sprite files, with a contact sheet of
// each and the two show pieces (a battle of two nations, a commander's
// portrait).
//
//   mkart DATAFOLDER SHEETFOLDER
//
// The same data gives the same files byte for byte: every picture is drawn
// from its row and fixed seeds. Prints one line with what it made and how
// long it took. Exit code 0 on success, 1 with a message otherwise.
#include <chrono>
#include <cstdio>

#include "media/art/artfiles.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkart DATAFOLDER SHEETFOLDER\n");
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    // Quiet: the build's log keeps only the line below.
    debuglevel = 0;
    loadbuiltindataatstart();
    long long sprites = 0, bytes = 0;
    const int files = makeartfiles(argv[1], argv[2], &sprites, &bytes);
    if (files < 0) return 1;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("mkart: %d sprite files, %lld sprites, %.1f MB in %.1f s\n", files, sprites, bytes / 1048576.0, secs);
    return 0;
}
