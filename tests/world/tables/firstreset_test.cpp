// The first reset of a run lays the big tables out instead of writing them.
// What it leaves must be, byte for byte, what writing every row from the
// program image's zeros gives, and later resets must still reset, writing
// only what a game wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "world/provinces/plane.h"
#include "runtime/checksum.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

struct sums {
    uint32_t unit, com, land, landmap, msg, pmsg;
    bool operator==(const sums &) const = default;
};

sums takesums()
{
    return {checksum(unit.data(), sizeof unit), checksum(com.data(), sizeof com),
            checksum(land.data(), sizeof land),  checksum(landmap.data(), sizeof landmap),
            checksum(msg.data(), sizeof msg),    checksum(pmsg, sizeof pmsg)};
}

// A game writes commanders here and there, the table's first and last rows
// and the values a reset keeps among them.
void playcommanders(uint32_t seed)
{
    uint32_t r = 12345 + seed * 7919u;
    auto next = [&r] { return r = r * 1103515245u + 12345u, int((r >> 8) % MAXCOMS); };
    std::vector<int> rows = {0, MAXCOMS - 1};
    for (uint32_t i = 0; i < 40 + seed * 60; i++) rows.push_back(next());
    for (int c : rows) {
        comrec &x = com[size_t(c)];
        std::snprintf(x.name, sizeof x.name, "Leader %d", c);
        x.unr = c;
        x.itemslot[3] = int16_t(c % 300);
        x.itemflag[3] = int16_t(256 + seed);
        x.orderarg[4] = c + int(seed);
        x.squadx[2] = int8_t(int(seed) - 3);
        x.batorder[1] = uint8_t(seed + 1);
        x.keep[1] = c * 3;
        x.battlegems[2] = 4;
    }
}

// A later reset writes only the commander rows on pages written since the
// first reset; after each of two games what it leaves must be what
// resetting every row gives. The rows are compared once both resets are
// done: the row-by-row road writes every page.
int laterresets(uint32_t seed)
{
    if (worldprepruns() != 0) return 1;
    clearworld(1);
    const size_t bytes = sizeof com;
    std::vector<comrec> game1(MAXCOMS), reset1(MAXCOMS), game2(MAXCOMS), reset2(MAXCOMS);
    playcommanders(seed);
    std::memcpy(game1.data(), com.data(), bytes);
    clearworld(int16_t(seed % 2));
    std::memcpy(reset1.data(), com.data(), bytes);
    playcommanders(seed + 100);
    std::memcpy(game2.data(), com.data(), bytes);
    clearworld(1);
    std::memcpy(reset2.data(), com.data(), bytes);
    const std::vector<comrec> *games[] = {&game1, &game2}, *resets[] = {&reset1, &reset2};
    for (int g = 0; g < 2; g++) {
        std::memcpy(com.data(), games[g]->data(), bytes);
        for (int c = 0; c < MAXCOMS; c++) clearcom(c);
        if (std::memcmp(com.data(), resets[g]->data(), bytes) != 0) return 10 + g;
    }
    // The kept values are still there.
    return reset2[MAXCOMS - 1].itemflag[3] == int16_t(356 + seed) ? 0 : 20;
}

int firstreset()
{
    if (worldprepruns() != 0) return 1;  // not the run's first reset
    clearworld(1);
    if (worldprepruns() != 1) return 2;
    const sums laid = takesums();

    // The same tables written row by row from zeros (the commanders' and
    // messages' resets leave some bytes as they find them), or from
    // garbage where a reset writes whole rows.
    std::memset(unit.data(), 0x5a, sizeof unit);
    for (int u = 0; u < MAXUNITS; u++) clearunit(u);
    std::memset(com.data(), 0, sizeof com);
    for (int c = 0; c < MAXCOMS; c++) clearcom(c);
    std::memset(land.data(), 0x5a, sizeof land);
    std::memset(landmap.data(), 0, sizeof landmap);
    for (int l = 0; l < MAXLAND; l++) clearland(l);
    std::memset(msg.data(), 0, sizeof msg);
    std::memset(pmsg, 0, sizeof pmsg);
    highmsg = 7;
    remmsg(1, 1);
    clearpmsgs();
    if (!(takesums() == laid) || highmsg != -1) return 3;

    // A later reset over a played game gives the same tables again.
    unit[123456].hp = 9;
    unit[599999].owner = 4;
    land[1000].owner = 3;
    msg[20].msgtype = 1;
    msg[20].ref[0] = 77;
    msg[20].player = 6;
    std::strcpy(msg[20].text, "The harvest failed.");
    msg[9999].msgtype = 30;
    msg[9999].val16 = 2;
    highmsg = 20;
    std::strcpy(pmsg[3][4].text, "x");
    pmsg[3][4].to = 2;
    pmsg[499][31].giftval = 40;
    clearworld(1);
    if (!(takesums() == laid) || highmsg != -1) return 4;
    // And a third, over a game that wrote its messages again.
    msg[5].msgtype = 2;
    msg[5].val[3] = 12;
    highmsg = 5;
    clearworld(1);
    if (!(takesums() == laid) || highmsg != -1) return 5;
    return 0;
}

// The nations' spell books, pretender designs, war levels and last
// diplomatic steps read, after every reset, as writing every byte would
// leave them: books and steps all 255 (every entry -1), designs and war
// levels all zero; over games that wrote a few rows, many rows, or every
// byte of them.
int nationtables()
{
    struct table {
        void *at;
        size_t size;
        unsigned char fresh;
    };
    const table tables[] = {{spellbook, sizeof spellbook, 255},
                            {dominion.data(), sizeof dominion, 0},
                            {warmatrix, sizeof warmatrix, 0},
                            {lastdiplo, sizeof lastdiplo, 255}};
    auto fresh = [&] {
        for (const table &t : tables) {
            const auto *p = static_cast<const unsigned char *>(t.at);
            for (size_t i = 0; i < t.size; i++)
                if (p[i] != t.fresh) return false;
        }
        return true;
    };
    clearworld(1);
    if (!fresh()) return 1;
    for (int game = 0; game < 4; game++) {
        for (int n : {0, 5, 77, 250, MAXNATIONS - 1}) {
            spellbook[n][0] = int16_t(300 + n);
            spellbook[n][SPELLBOOKLEN - 1] = 7;
            dominion[size_t(n)].scale[2] = 3;
            dominion[size_t(n)].blesses[MAXBLESS - 1] = 9;
            warmatrix[n][(n + game) % MAXNATIONS] = 12;
            lastdiplo[(n * 3) % MAXNATIONS][n] = 1;
        }
        if (game == 2)
            for (int n = 0; n < MAXNATIONS; n += 3) spellbook[n][n] = int16_t(n);
        if (game == 3)
            for (const table &t : tables) std::memset(t.at, 0x3c, t.size);
        clearworld(int16_t(game % 2));
        if (!fresh()) return 10 + game;
    }
    return 0;
}

TEST(FirstReset, NationTablesReadFreshAfterEveryReset)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(std::exit(nationtables()), testing::ExitedWithCode(0), "");
}

TEST(FirstReset, LaysTablesOutAsWritingThemWould)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(std::exit(firstreset()), testing::ExitedWithCode(0), "");
}

TEST(FirstReset, LaterResetsWriteOnlyWhatGamesWrote)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (uint32_t seed = 0; seed < 4; seed++) {
        SCOPED_TRACE(seed);
        EXPECT_EXIT(std::exit(laterresets(seed)), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
