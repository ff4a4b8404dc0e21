// Helpers of the computer players' magic tests: a template the nation
// follows, spells and items of the built-in data picked by school and
// level, and a count of the game generator's draws.
#pragma once

#include "ai/turn/aistate.h"
#include "world/tables/aitemplate.h"
#include "runtime/exit.h"
#include "runtime/rng.h"
#include "tests/ai/aifx.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"

namespace magicfx {

// The template row the tests fill, past every row the data defines.
constexpr int ROW = AITEMPLATES - 1;

// Makes ROW the nation's template, empty; answers it to be filled.
inline aitemplaterec &follow(int nation)
{
    haitemplate = ROW;
    aitemplate[ROW] = aitemplaterec{};
    aitemplate[ROW].nation = static_cast<int16_t>(nation);
    aiset(nation, ai_template, ROW);
    return aitemplate[ROW];
}

// A spell of the built-in data of the school and research level.
inline int spellof(int school, int level)
{
    for (int s = 1; s < MAXSPELLS && !isspellend(s); s++)
        if (spell[s].school == school && spell[s].reslevel == level && spell[s].name[0]) return s;
    fatal("magicfx: no spell of school %d level %d", school, level);
    return -1;
}

// An item of the built-in data of the construction level.
inline int itemof(int level)
{
    for (int i = 1; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
        if (item[i].constlevel == level && item[i].name[0]) return i;
    fatal("magicfx: no item of level %d", level);
    return -1;
}

// Draws of the game generator since the state was taken (fewer than 500).
inline int drawssince(const gamerndstate &before)
{
    return ((gamernd.i - before.i) % 500 + 500) % 500;
}

}  // namespace magicfx
