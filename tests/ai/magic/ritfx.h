// A computer nation with a laboratory at its capital and a mage there, and
// ritual rows made to order, for the ritual tests.
#pragma once

#include "ai/magic/ritual.h"
#include "tests/ai/aifx.h"
#include "world/tables/spell.h"

namespace ritfx {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];
// Rows past the built-in spells, free for the tests.
constexpr int SP = 7900;
constexpr int SP2 = 7901;

// A ritual row of the kind: effect 10000 + kind, first path, gems (the cost
// field is gems x 100), research level 3.
inline void ritual(int snr, int kind, int path, int gems, int64_t value = 0)
{
    clearspell(snr);
    setspellname(snr, snr == SP ? "Test Ritual" : "Second Test Ritual");
    spellrec &s = spell[snr];
    s.effect = 10000 + kind;
    s.path[0] = static_cast<int8_t>(path);
    s.pathlevel[0] = 1;
    s.path[1] = -1;
    s.fatigue = static_cast<int16_t>(gems * 100);
    s.reslevel = 3;
    s.school = 0;
    s.damage = value;
}

// The nation's first commander who is not its god, made a mage of the path
// at the capital's laboratory.
inline int mage(int path, int level)
{
    const int c = firstcommander(N);
    com[c].path[path] = static_cast<uint8_t>(level);
    unit[com[c].unr].lnr = CAP;
    return c;
}

inline void setup()
{
    debuglevel = 0;
    grid();
    addnation(0);
    addnation(1);
    land[CAP].lab = 1;
    spellbook[N][0] = -1;
    for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
    kingdom[N].aiset[ai_planspell] = 0;
    kingdom[N].aiset[ai_plancaster] = -1;
    setgamernd(5);
}

}  // namespace ritfx
