// The seeds of the stored-design fuzz target (fuzz/fuzz_newlord.cpp), made
// from random pretenders of the game's own first nation, and the stored
// designs a player may be sent with blessings no table holds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "mods/core/builtindata.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "tests/runtime/selfrun.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int PLAYER = 5;

// A random pretender of the nation, saved; the file's bytes and where its
// body starts.
struct saveddesign {
    std::string bytes;
    long body = -1;
};

saveddesign savedesign(const scratchdir &tmp, int seed, void (*change)(dominionrec &))
{
    saveddesign s;
    std::snprintf(savepath, sizeof savepath, "%s", tmp.path.c_str());
    std::snprintf(nation[PLAYER].filestem, sizeof nation[PLAYER].filestem, "fuzzland");
    clearworld(1);
    setgamernd(seed);
    kingdom[PLAYER].controller = 2;
    const int c = randgod(PLAYER, 0, 0);
    if (change) change(dominion[PLAYER]);
    for (int slot = 0; slot < NEWLORDSLOTS; slot++) {
        char path[2600];
        if (!gamefilepath(path, sizeof path, "newlords", 0, PLAYER, slot)) break;
        std::remove(path);
    }
    if (snl("newlords", PLAYER, PLAYER, c, "", 0) != 1) return s;
    s.bytes = scratchdir::get(lastcreatedfile);
    newlordslot = 0;
    int turn = 0;
    FILE *f = rfh("newlords", -1, 0, 0, PLAYER, &turn, nullptr, 1, nullptr, nullptr);
    if (f) {
        s.body = std::ftell(f);
        std::fclose(f);
    }
    return s;
}

void putseed(const std::string &dir, const char *name, char pick, const std::string &bytes)
{
    FILE *f = std::fopen((dir + "/" + name).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputc(pick, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The body between the header and the two checksum bytes: what the fuzz
// target wraps again when the first byte's bit 0 is clear.
std::string bodyof(const saveddesign &s)
{
    return s.bytes.substr(static_cast<size_t>(s.body), s.bytes.size() - static_cast<size_t>(s.body) - 2);
}

}  // namespace

// Writes the seeds into $VRN_SEEDS_OUT: run by hand after the stored design's
// layout changed.
TEST(NewlordSeeds, DISABLED_Write)
{
    const char *out = std::getenv("VRN_SEEDS_OUT");
    ASSERT_TRUE(out);
    nocrashbox = 1;
    debuglevel = 0;
    loadbuiltindata();
    scratchdir tmp;
    const saveddesign plain = savedesign(tmp, 57, nullptr);
    ASSERT_GT(plain.body, 0);
    putseed(out, "design", 0, bodyof(plain));
    putseed(out, "design_disciple", 4, bodyof(plain));
    putseed(out, "whole_file", 1, plain.bytes);
    const saveddesign full = savedesign(tmp, 58, [](dominionrec &d) {
        for (int i = d.nbless; i < MAXBLESS; i++) d.blesses[i] = 1 + i % 90;
        d.nbless = MAXBLESS;
    });
    ASSERT_GT(full.body, 0);
    putseed(out, "forty_blessings", 0, bodyof(full));
    const saveddesign hostile = savedesign(tmp, 59, [](dominionrec &d) { d.blesses[d.nbless++] = 150; });
    ASSERT_GT(hostile.body, 0);
    putseed(out, "blessing_150", 0, bodyof(hostile));
}

// A design whose blessing lies outside the table is refused whole, as
// damaged, and counts for nothing; the same design with a blessing the
// table holds loads.
TEST(NewlordSeeds, AStoredDesignWithABlessingNoTableHoldsIsRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = []() {
        nocrashbox = 1;
        debuglevel = 0;
        std::freopen("/dev/null", "w", stdout);
        loadbuiltindata();
        scratchdir tmp;
        static int bad = 0;
        for (int b : {100, 150, -1, -32768, 99}) {
            bad = b;
            const saveddesign s = savedesign(tmp, 60, [](dominionrec &d) { d.blesses[d.nbless++] = bad; });
            if (s.body <= 0) std::exit(2);
            const int want = b == 99 ? 1 : NL_DAMAGED;
            if (lnl("newlords", PLAYER, 0, 0, nullptr, 0, nullptr) != want) std::exit(3);
            if (countnewlords(PLAYER, -1) != (b == 99 ? 1 : 0)) std::exit(4);
        }
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}
