// A nation's army for the army set-up benchmarks: n Fire adepts in
// province 1 of nation 5, each with a five-entry script and gems, and with
// squads, five squads of ten soldiers each behind every one.
#pragma once

#include <cstdio>
#include <cstring>

#include "runtime/exit.h"
#include "tests/world/fixture_common.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"

namespace armyworld {

constexpr int NAT = 5;
constexpr int MAGE = 1;
constexpr int FIREBOLT = 60, GLOW = 61;

inline void spellrow(int snr, const char *name, int level, int fatigue)
{
    clearspell(snr);
    setspellname(snr, name);
    spell[snr].path[0] = 0;
    spell[snr].path[1] = -1;
    spell[snr].pathlevel[0] = static_cast<int8_t>(level);
    spell[snr].fatigue = static_cast<int16_t>(fatigue);
}

// n commanders in province 1, each on its own unit; with squads, five
// squads of ten soldiers each behind them.
inline void army(int n, int squads)
{
    nocrashbox = 1;
    clearworld(1);
    resetmonsters();
    monstats s;
    s.enc = 0;
    fxcommon::basemon(MAGE, "Adept", s, 0);
    setmonend(MAGE + 1);
    lastmonster = MAGE;
    highestland = 2;
    land[1].owner = NAT;
    kingdom[NAT].controller = 1;
    spellrow(FIREBOLT, "Cinder", 1, 200);
    spellrow(GLOW, "Glow", 1, 0);
    int u = 0;
    for (int c = 0; c < n; c++) {
        const int cu = u++;
        fxcommon::baseunit(cu, MAGE, 10, 1, NAT);
        fxcommon::unlinkunit(unit[cu]);
        comrec &m = fxcommon::basecom(c, cu);
        std::snprintf(m.name, sizeof m.name, "Adept %d", c);
        m.path[0] = 3;
        m.gems[0] = 7;
        const int16_t script[] = {FIREBOLT, -3, GLOW, FIREBOLT, FIREBOLT};
        for (int k = 0; k < 5; k++) {
            m.squadval[k] = script[k];
            m.squad[k] = squads ? NAT * SQUADKEYSPAN + c * 5 + k : -1;
        }
        for (int k = 0; k < 5 * squads; k++) {
            fxcommon::baseunit(u, MAGE, 10, 1, NAT);
            fxcommon::unlinkunit(unit[u]);
            unit[u].squad = m.squad[k / 10];
            u++;
        }
    }
    clearsquadcache();
}

}  // namespace armyworld
