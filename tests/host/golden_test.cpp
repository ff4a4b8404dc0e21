// Golden files of the host step: the fixture games hosted text-only with the
// seam fixed write exactly the world and turn files they wrote when the
// files under tests/fixtures/host/ were made. Each golden file lists every
// file of the game's folder after the step with its size and a 64-bit
// checksum of its bytes.
//
// A deliberate change of the rules moves them. Then, and only then, write
// them anew and commit them with the change:
//     VRN_REGOLD=1 build/tests/test_host --gtest_filter='HostGolden.*'
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/host/scenario.h"
#include "units/commander.h"

using namespace scen;

namespace {

// The password "sesame" as the world stores it, with a salt of its own, so
// that the world the test writes is the same in every run.
constexpr const char *SESAMEHASH =
    "$argon2id$v=19$m=65536,t=2,p=1$LbVVwpWA5QZ01ooiGZf7Zg$Ts5fUC5T6j8S9lETkkLg1m76dFFan6pbzDPq3toFbCs";

std::string goldenpath(const std::string &name)
{
    return std::string(VRN_SOURCE_DIR) + "/tests/fixtures/host/" + name;
}

uint64_t fnv1a(const std::string &bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// One line a file, in name order: name, size, checksum.
std::string sums(const std::map<std::string, std::string> &files)
{
    std::string out;
    for (const auto &[name, bytes] : files) {
        char line[400];
        snprintf(line, sizeof line, "%s %zu %016" PRIx64 "\n", name.c_str(), bytes.size(), fnv1a(bytes));
        out += line;
    }
    return out;
}

void checkgolden(const std::string &name, const std::string &got)
{
    const std::string p = goldenpath(name);
    if (std::getenv("VRN_REGOLD")) {
        FILE *f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr) << p;
        std::fwrite(got.data(), 1, got.size(), f);
        std::fclose(f);
        return;
    }
    const std::string want = slurp(p);
    ASSERT_FALSE(want.empty()) << "missing golden file " << p;
    EXPECT_EQ(got, want) << "The hosted files differ from the golden file " << p
                         << ". If a deliberate change of the rules moved them, write them anew with\n"
                         << "    VRN_REGOLD=1 build/tests/test_host --gtest_filter='HostGolden.*'\n"
                         << "and commit the files with the change.";
}

class HostGolden : public ::testing::Test {
protected:
    sandbox box;
    void SetUp() override
    {
        buildworld();
        snprintf(passwd[HUMAN], sizeof passwd[HUMAN], "%s", SESAMEHASH);
    }
};

struct scenario {
    const char *name;  // of the golden file
    std::function<void()> orders;  // order files written before the step
    std::vector<std::string> words;  // extra words of the host command
};

TEST_F(HostGolden, FixtureGamesWriteTheGoldenFiles)
{
    const scenario games[] = {
        {"stale.sums", [] {}, {}},
        {"orders.sums",
         [] {
             writeorders(HUMAN, PASSWORD);
             writeorders(OPEN, "");
         },
         {}},
        {"comptrn.sums",
         [] {
             writeorders(HUMAN, PASSWORD);
             writeorders(COMP, "");
         },
         {"--comptrn"}},
        {"refused.sums",
         [] {
             writeorders(HUMAN, "wrong");
             writeorders(OPEN, "", WORLDKEY + 1);
         },
         {}},
    };
    for (const scenario &g : games) {
        SCOPED_TRACE(g.name);
        restorefiles(box, {});
        buildworld();
        snprintf(passwd[HUMAN], sizeof passwd[HUMAN], "%s", SESAMEHASH);
        writeworld();
        g.orders();
        const result r = hostgame(box, g.words);
        ASSERT_EQ(r.code, 0) << r.err << r.log;
        checkgolden(g.name, sums(gamefiles(box)));
    }
}

// An earlier game in the process had commanders in the fixture's slots,
// lined up for battle as the army scenes leave them; the world's reset
// keeps a slot's battle set-up for the creator that hands it out again.
// The fixture game built after them is still the game a fresh process
// builds, byte for byte.
TEST_F(HostGolden, AnEarlierGamesCommandersLeaveNoTraceInTheFixtureGame)
{
    writeworld();
    const std::string fresh = slurp(box.file("ftherlnd"));
    clearworld(1);
    for (int i = 0; i < 3; i++) {
        const int c = newcom(20, COMP, 5);
        ASSERT_EQ(c, i);
        com[c].batorder[0] = 1;
        com[c].battarget[0] = 2;
        com[c].squadx[0] = 3;
        com[c].squady[0] = -4;
    }
    buildworld();
    snprintf(passwd[HUMAN], sizeof passwd[HUMAN], "%s", SESAMEHASH);
    writeworld();
    EXPECT_TRUE(slurp(box.file("ftherlnd")) == fresh) << "the fixture world carries the earlier game's commanders";
}

// The golden files do show the step: the world moved on a turn, and each
// human nation got its turn file.
TEST_F(HostGolden, TheGoldenFilesHoldTheNewTurn)
{
    for (const char *name : {"stale.sums", "orders.sums", "comptrn.sums", "refused.sums"}) {
        const std::string g = slurp(goldenpath(name));
        EXPECT_NE(g.find("ftherlnd "), std::string::npos) << name;
        for (int n : {HUMAN, OPEN}) EXPECT_NE(g.find(std::string(nation[n].filestem) + ".trn "), std::string::npos) << name;
    }
    EXPECT_NE(slurp(goldenpath("comptrn.sums")).find(std::string(nation[COMP].filestem) + ".trn "), std::string::npos);
}

}  // namespace
