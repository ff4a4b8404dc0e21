// Hosts a whole turn of a small game made by the map maker and the game
// creator (tests/fixtures/hostturn/, remade with its seeds by
// scripts/remake-hostturn): twelve provinces, two human nations, in its
// second month. The input is the order file of nation 7, which has a
// password; nation 5's own orders for the month are good. The first byte
// chooses the form of the rest: even, the orders that follow the header of
// an order file, given the right header, turn key, password and checksum, so
// that they reach the merge, the order check and every phase of the month;
// odd, the whole file as it lies in the game's folder. Whatever the file,
// the step ends in order with the new world and turn files written: any
// other end of the program is a finding.
//
// The game is read once and kept in memory as read: each input starts from
// that world, put back where the step would read the world file, and from
// the game's files put back into its folder.
#include <sodium.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

#include "gamefiles/worldimage.h"
#include "host/driver/host.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

// The fixture names the built program for the tests that run it; this
// target hosts in its own process and never runs it.
#ifndef VRN_BUILD_DATA
#define VRN_BUILD_DATA "."
#endif
#include "tests/host/scenario.h"

namespace {

constexpr const char *GAME = "fz";
constexpr int PLAYER = 7;
constexpr const char *PASS = "sesame";

std::jmp_buf jump;
scen::sandbox *box;
std::map<std::string, std::string> start;
int worldturn = -1, key = 0, gamenr = 0, kint2 = 0;

[[noreturn]] void endofprogram(int code)
{
    // The orderly quit of a game that ended this month is an answer too.
    if (code == 0) std::longjmp(jump, 1);
    __builtin_trap();
}

[[noreturn]] void unusable(const char *why)
{
    std::fprintf(stderr, "fuzz_hostturn: %s\n", why);
    std::exit(2);
}

// Copies the fixture game into the sandbox's save folder.
void layout()
{
    const std::string from = std::string(VRN_FIXTURES) + "/hostturn/" + GAME;
    mkdir(box->gamedir(GAME).c_str(), 0700);
    for (const char *name : {"ftherlnd", "early_haldemar.2h"}) {
        const std::string bytes = scen::slurp(from + "/" + name);
        if (bytes.empty()) unusable("the fixture game is missing (scripts/remake-hostturn makes it)");
        std::ofstream out(box->file(name, GAME), std::ios::binary);
        out << bytes;
    }
}

// The game's password hash, made again at the smallest cost the hash
// allows: the host checks the player's password on every input, and at the
// game's own cost that check alone would take a tenth of a second.
void cheappassword()
{
    clearworld(1);
    FILE *f = rfh(GAME, 0, -1, 1, -1, &worldturn, nullptr, 1, nullptr, &key);
    if (!f) unusable("the fixture game's world file is unreadable");
    gamenr = filegamenumber;
    turn = worldturn;
    getfatherland(f);
    std::fclose(f);
    if (!checkpassword(passwd[PLAYER], PASS)) unusable("the fixture nation's password is not the one expected");
    if (crypto_pwhash_str(passwd[PLAYER], PASS, std::strlen(PASS), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        unusable("no password hash");
    kint2 = kingdom[PLAYER].kint2;
    f = createfileheader(GAME, gamenr, worldturn, 1, -1, "father", 0, key);
    putfatherland(f);
    if (closegamefile(f, 0) < 0) unusable("the world file could not be written again");
}

}  // namespace

// The checker keeps freed memory aside (256 MB by default) so that a use
// after free reads poisoned bytes. A step allocates and frees some tens of
// megabytes of scratch tables sized for the game's limits, so every input
// found the quarantine full and took fresh pages from the system for each
// of them: a fifth of an input's time went to the kernel. A quarantine of
// 16 MB still holds more than the step's frees of the last several phases.
// The leak check is off as the target's options have it (-detect_leaks=0),
// for its look through the game's tables at the end as well: seconds of
// every run. ASAN_OPTIONS given from outside wins over this.
extern "C" const char *__asan_default_options() { return "quarantine_size_mb=16:detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    debuglevel = 0;
    nocrashbox = 1;
    seamfix(51);
    // The step writes and flushes the game's files on every input: in
    // memory where the system offers a folder there.
    static scen::sandbox sb(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    box = &sb;
    std::snprintf(temppath, sizeof temppath, "%s/tmp", box->root.c_str());
    resetsettings();
    settings.textonly = 1;
    settings.nothread = 1;
    settings.hostmode = 1;
    scen::loaddata();
    layout();
    cheappassword();
    start = scen::gamefiles(*box, GAME);
    if (!takeworldimage(GAME)) unusable("the fixture game's world file is unreadable");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    scen::restorefiles(*box, start, GAME);
    const std::string path = scen::orderpath(PLAYER, GAME);
    if (data[0] % 2 == 0) {
        // The header carries the nation's record of the world in memory,
        // which the last input's step left: the game's own is put back.
        kingdom[PLAYER].kint2 = kint2;
        FILE *f = createfileheader(GAME, gamenr, worldturn, 0, PLAYER, PASS, 0, key);
        if (!f) return 0;
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        if (closegamefile(f, 1) < 0) return 0;
    } else {
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    fatalexithook = endofprogram;
    if (setjmp(jump) != 0) {
        fatalexithook = nullptr;
        return 0;
    }
    host(GAME, worldturn);
    fatalexithook = nullptr;
    // The step wrote its world file whole, whatever the order file was.
    int t = -1, k = 0;
    if (!scen::header(GAME, -1, 1, &t, &k) || t != worldturn + 1) __builtin_trap();
    return 0;
}
