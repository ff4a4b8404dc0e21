// The magic side of whole computer turns on the six-nation world: with
// laboratories, gems, research and mages, the nations forge and cast, every
// order passes the order rules, the world stays sound after each nation,
// and the same random state gives the same orders.
#include <gtest/gtest.h>

#include <string>

#include "ai/aiservices.h"
#include "magic/spells/spellbook.h"
#include "orders/orderok.h"
#include "tests/ai/aifx.h"
#include "world/armies/hostorder.h"
#include "world/tables/guards.h"

namespace {

struct tally {
    int rituals = 0, forges = 0, empower = 0;
};

std::string play(int seed, tally *t)
{
    aifx::world6(seed);
    settings.nobugcheck = 0;
    setguardwords();
    bugtraparmed = 1;
    turn = 40;
    for (const aifx::natdef &d : aifx::NATS) {
        const int n = d.nat;
        for (int p = 0; p < 9; p++) kingdom[n].gems[p] = 120;
        for (int s = 0; s < NSCHOOLS; s++) spellstuff[n].reslevel[s] = 6;
        updspellbook(n);
        const int cap = kingdom[n].capital;
        land[cap].lab = 1;
        for (int c = 0; c <= highestcom; c++) {
            if (com[c].unr < 0 || unit[com[c].unr].owner != n) continue;
            // Every commander a mage of two paths, by his slot.
            com[c].path[c % 8] = 3;
            com[c].path[(c + 3) % 8] = 2;
        }
    }
    std::string out;
    for (const aifx::natdef &d : aifx::NATS) {
        ai_turn(d.nat);
        bugtrap(100, "ai magic");
        for (int c = 0; c <= highestcom; c++) {
            if (com[c].unr < 0 || unit[com[c].unr].owner != d.nat) continue;
            EXPECT_EQ(orderok(c, -1), 1) << "commander " << c << " order " << int(com[c].hostorder);
            t->rituals += com[c].hostorder == ho_ritual;
            t->forges += com[c].hostorder == ho_forge;
            t->empower += com[c].hostorder == ho_empower;
        }
        out += aifx::dump();
    }
    return out;
}

TEST(AiMagicTurn, NationsForgeAndCastRepeatably)
{
    debuglevel = 0;
    tally a, b, all;
    const std::string first = play(23, &a);
    const std::string second = play(23, &b);
    EXPECT_EQ(first, second);
    all = a;
    for (int seed = 24; seed < 28; seed++) {
        tally t;
        play(seed, &t);
        all.rituals += t.rituals;
        all.forges += t.forges;
        all.empower += t.empower;
    }
    EXPECT_GT(all.rituals, 0);
    EXPECT_GT(all.forges, 0);
}

}  // namespace
