// Feeds arbitrary bytes to the file-header reader on its own, as a saved
// game's world file, a nation's turn or order file or a stored design. The
// header is the first thing read of every file a player sends or downloads:
// it must refuse bad bytes with its answers or its messages, never read past
// its buffers.
//
// The first input byte picks what is asked: bits 0-1 the kind of file, bit
// 2 a quiet read, bit 3 a wanted game number, bit 4 a wanted turn. The rest
// is the file.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "gamefiles/fileheader.h"
#include "gfharness.h"
#include "runtime/folders.h"
#include "world/nations/nation.h"

namespace {

constexpr int PLAYER = 5;
constexpr const char *GAME = "fuzzgame";
constexpr const char *DESIGNS = "newlords";

struct ask {
    const char *game;
    int kind;
    int nation;
};

constexpr ask ASKS[4] = {
    {GAME, 1, -1},         // the world file
    {GAME, 1, PLAYER},     // a turn file
    {GAME, 0, PLAYER},     // an order file
    {DESIGNS, 0, PLAYER},  // a stored design
};

char paths[4][2600];
char scratch[64];

// The scratch folder and the files the run wrote into it go when the run
// ends, however many inputs it took.
void removescratch()
{
    if (scratch[0] == 0) return;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    gfuzz::init();
    static char tmpl[] = "/tmp/vrnfuzzhdrXXXXXX";
    if (!mkdtemp(tmpl)) __builtin_trap();
    std::snprintf(scratch, sizeof scratch, "%s", tmpl);
    std::atexit(removescratch);
    std::snprintf(savepath, sizeof savepath, "%s", tmpl);
    std::snprintf(nation[PLAYER].filestem, sizeof nation[PLAYER].filestem, "fuzzland");
    newlordslot = 3;
    for (int i = 0; i < 4; i++) {
        char dir[2600];
        std::snprintf(dir, sizeof dir, "%s/%s", savepath, ASKS[i].game);
        mkdir(dir, 0700);
        if (!gamefilepath(paths[i], sizeof paths[i], ASKS[i].game, ASKS[i].kind, ASKS[i].nation, newlordslot))
            __builtin_trap();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    const ask &a = ASKS[pick & 3];
    FILE *w = std::fopen(paths[pick & 3], "wb");
    if (!w) return 0;
    if (size > 1) std::fwrite(data + 1, 1, size - 1, w);
    std::fclose(w);

    const int quiet = (pick >> 2) & 1;
    const int wantgnr = (pick & 8) ? 1234 : 0;
    const int wantturn = (pick & 16) ? 7 : -1;
    fatalexithook = gfuzz::backtofuzzer;
    if (setjmp(gfuzz::jump) == 0) {
        int turn = 0, flags = 0, key = 0;
        char s1[HDRSTRLEN];
        FILE *f = rfh(a.game, wantgnr, wantturn, a.kind, a.nation, &turn, s1, quiet, &flags, &key);
        if (f) {
            // A header that passed hands back a terminated password field.
            if (std::memchr(s1, 0, sizeof s1) == nullptr) __builtin_trap();
            std::fclose(f);
        }
    }
    fatalexithook = nullptr;
    gfclearrefusal();
    return 0;
}
