// Feeds stored pretender designs to the design reader and every design it
// takes to the design rules. Designs arrive from other players and servers:
// the reader must refuse a bad one with its answer, never end the program
// or read past its buffers, and the rules must judge whatever it let
// through without ending the program either.
//
// The first input byte picks the road. Bit 0 clear: the rest is the body of
// a design, written behind a whole header of the fuzzing nation and closed
// with its checksum, so every input reaches the body reader. Bit 0 set: the
// rest is the whole file as it lies on the disk. Bits 1-2 pick the god type
// the rules judge it as (0 a pretender, 1 a team leader, 2 a disciple, 3
// worked out from the teams).
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gfharness.h"
#include "mods/core/builtindata.h"
#include "newgame/pretender/design.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/units/unit.h"

namespace {

constexpr int PLAYER = 5;
constexpr int GODCOM = 0, GODUNIT = 0;
constexpr const char *DESIGNS = "newlords";

char scratch[64];
char path[2600];
std::string header;  // the whole header of a design of PLAYER

void removescratch()
{
    if (scratch[0] == 0) return;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

// The header a design of the nation starts with, as the game writes it.
void takeheader()
{
    FILE *f = createfileheader(DESIGNS, -1, 0, 0, PLAYER, "", 0, 0);
    if (!f || closegamefile(f, 0) < 0) __builtin_trap();
    FILE *r = std::fopen(lastcreatedfile, "rb");
    if (!r) __builtin_trap();
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, r)) > 0) header.append(buf, n);
    std::fclose(r);
    std::remove(lastcreatedfile);
}

void writedesign(const uint8_t *data, size_t size, bool whole)
{
    std::string bytes;
    if (whole) {
        bytes.assign(reinterpret_cast<const char *>(data), size);
    } else {
        bytes = header;
        bytes.append(reinterpret_cast<const char *>(data), size);
        const int crc = calccrc(reinterpret_cast<const uint8_t *>(bytes.data()),
                                static_cast<int64_t>(bytes.size()), 0);
        bytes.push_back(static_cast<char>(crc & 0xff));
        bytes.push_back(static_cast<char>((crc >> 8) & 0xff));
    }
    FILE *w = std::fopen(path, "wb");
    if (!w) __builtin_trap();
    std::fwrite(bytes.data(), 1, bytes.size(), w);
    std::fclose(w);
}

// Back to an empty world between inputs without the cost of a whole reset:
// only the god's slots, the mounts it may have brought and the design.
void forget()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) clearunit(u);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) clearcom(c);
    highestunit = -1;
    highestcom = -1;
    std::memset(&dominion[PLAYER], 0, sizeof dominion[PLAYER]);
    std::memset(kingdom[PLAYER].pathbyte, 0, sizeof kingdom[PLAYER].pathbyte);
    kingdom[PLAYER].god = -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    debuglevel = 0;
    nocrashbox = 1;
    // A refused design is also shown to the player, as text on standard
    // output without a window: not what is fuzzed here.
    if (!std::freopen("/dev/null", "w", stdout)) __builtin_trap();
    // The rules judge designs against the game's own chassis and blessings.
    loadbuiltindata();
    gfuzz::init();
    static char tmpl[] = "/tmp/vrnfuzznlXXXXXX";
    if (!mkdtemp(tmpl)) __builtin_trap();
    std::snprintf(scratch, sizeof scratch, "%s", tmpl);
    std::atexit(removescratch);
    std::snprintf(savepath, sizeof savepath, "%s", tmpl);
    std::snprintf(nation[PLAYER].filestem, sizeof nation[PLAYER].filestem, "fuzzland");
    char dir[2600];
    std::snprintf(dir, sizeof dir, "%s/%s", savepath, DESIGNS);
    mkdir(dir, 0700);
    newlordslot = 0;
    takeheader();
    if (!gamefilepath(path, sizeof path, DESIGNS, 0, PLAYER, 0)) __builtin_trap();
    kingdom[PLAYER].controller = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    writedesign(data + 1, size - 1, (pick & 1) != 0);
    const int godtype = ((pick >> 1) & 3) == 3 ? -1 : (pick >> 1) & 3;

    // The reader answers a refusal; ending the program is itself the fault.
    fatalexithook = gfuzz::endisfinding;
    int gt = 0;
    const int got = lnl(DESIGNS, PLAYER, GODCOM, GODUNIT, nullptr, 0, &gt);
    if (got == 1) {
        kingdom[PLAYER].god = GODCOM;
        const dominionrec &d = dominion[PLAYER];
        // What the reader took is a list the rules can look up.
        if (d.nbless < 0 || d.nbless > MAXBLESS) __builtin_trap();
        for (int i = 0; i < d.nbless; i++)
            if (d.blesses[i] < 0 || d.blesses[i] >= MAXBLESSTYPES) __builtin_trap();
        // The rules judge a design before anything else reads it: fg
        // refuses a god that is no chassis before it counts the points.
        const int legal = fg(PLAYER, -1, godtype);
        if (legal != 0 && legal != 1) __builtin_trap();
    } else if (got != NL_MISSING && got != NL_TOOOLD && got != NL_DAMAGED && got != NL_NEWER) {
        __builtin_trap();
    }
    fatalexithook = nullptr;
    gfclearrefusal();
    forget();
    return 0;
}
