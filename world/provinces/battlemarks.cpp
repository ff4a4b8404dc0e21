/*
 * Keeps one byte of mark bits per province, gathered by OR until clearbattlemarks empties the
 * whole table.
 */
#include "world/provinces/battlemarks.h"

#include <array>

#include "world/provinces/land.h"

namespace {
std::array<uint8_t, MAXLAND> marks{};
}

int battlemarks(int l) { return l >= 0 && l < MAXLAND ? marks[l] : 0; }

void addbattlemark(int l, int mark)
{
    if (l < 0 || l >= MAXLAND) return;
    marks[l] = static_cast<uint8_t>(marks[l] | mark);
}

void clearbattlemarks() { marks.fill(0); }
