// The magic screens' benchmark world: an archmage of every path at 10 in
// his nation's laboratory, a spell table of 5000 rows (the game's own and a
// mod's 3000 more) spread over every school, level and path, and a
// spellbook of 2000 of them.
#pragma once

#include <cstdio>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

namespace magicworld {

constexpr int nat = 8, home = 3, mage = 0, rows = 5000;

inline void makeworld()
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    highestland = 10;
    land[home].owner = land[home].fortowner = nat;
    land[home].lab = 1;
    fxcommon::basemon(400, "Archmage", monstats{}, 0);
    fxcommon::baseunit(100, 400, 10, home, nat);
    comrec &c = fxcommon::basecom(mage, 100);
    std::snprintf(c.name, sizeof c.name, "Archmage");
    for (int p = 0; p < 10; p++) c.path[p] = 10;
    for (int s = 1; s < rows; s++) {
        clearspell(s);
        char name[36];
        std::snprintf(name, sizeof name, "Bench Spell %d", s);
        setspellname(s, name);
        spell[s].school = static_cast<int16_t>(s % 8);
        spell[s].reslevel = static_cast<int16_t>(s / 8 % 10);
        spell[s].path[0] = static_cast<int8_t>(s % 9);
        spell[s].path[1] = s % 3 ? -1 : static_cast<int8_t>((s + 4) % 9);
        spell[s].pathlevel[0] = static_cast<int8_t>(1 + s % 5);
        spell[s].pathlevel[1] = 1;
        spell[s].fatigue = static_cast<int16_t>(100 * (s % 4));
        spell[s].range = 20;
        spell[s].effect = 2;
        spell[s].sflags = 0x800000;
    }
    setspellend(rows);
    for (int i = 0; i < SPELLBOOKLEN - 1; i++) spellbook[nat][i] = static_cast<int16_t>(1 + i * 2);
    spellbook[nat][SPELLBOOKLEN - 1] = -1;
}

}  // namespace magicworld
