// Army lines for test battles.
#include "startup/armyline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "world/tables/monster.h"

int pmlmon[2][ARMYGROUPS] = {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}};
int pmlcount[2][ARMYGROUPS];
int pmlcom[2][ARMYGROUPS] = {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}};

namespace {

constexpr int LINELEN = 2000;

// The first empty slot, else the last one (a full list overwrites it).
int freeslot(const int *list, int empty)
{
    for (int i = 0; i < ARMYGROUPS; i++)
        if (list[i] == empty) return i;
    return ARMYGROUPS - 1;
}

void copytrim(char *to, const char *from)
{
    std::snprintf(to, LINELEN, "%s", from ? from : "");
    trim(to);
}

void clearside(int side)
{
    for (int i = 0; i < ARMYGROUPS; i++) {
        pmlmon[side][i] = -1;
        pmlcount[side][i] = 0;
        pmlcom[side][i] = -1;
    }
}

}  // namespace

namespace {

// One group: "count * name" or "name"; "$name" is a commander.
void pmlgroup(char *part, int *mons, int *counts, int *coms)
{
    trim(part);
    if (!part[0]) return;
    char name[LINELEN];
    int count = 1;
    if (char *star = std::strchr(part, '*')) {
        *star = 0;
        copytrim(name, star + 1);
        trim(part);
        dbg("    : '%s' * '%s'\n", part, name);
        count = std::atoi(part);
    } else {
        copytrim(name, part);
    }
    const bool commander = name[0] == '$';
    const char *look = commander ? name + 1 : name;
    int type = findmonster(look);
    if (type < 0) type = std::atoi(look);
    // A number past the monster table names no creature.
    if (type >= monstercap) type = -1;
    if (commander) {
        if (type < 1) return;
        coms[freeslot(coms, -1)] = type;
        dbg("    : added com %s\n", look);
        return;
    }
    if (type < 1 || count < 1) return;
    const int k = freeslot(mons, -1);
    mons[k] = type;
    counts[k] = count;
    dbg("    : added %d %s\n", count, look);
}

}  // namespace

void pml2(const char *text, int *mons, int *counts, int *coms)
{
    char part[LINELEN];
    copytrim(part, text);
    if (!part[0]) return;
    dbg("pml2: '%s'\n", part);
    // The rest after each "&" goes before the group in front of it, so the
    // groups land from the last one backwards. Walked from the end rather
    // than by recursion: a long line of "&" stays within the stack.
    while (char *amp = std::strrchr(part, '&')) {
        pmlgroup(amp + 1, mons, counts, coms);
        *amp = 0;
    }
    pmlgroup(part, mons, counts, coms);
}

void parsemonline(const char *line)
{
    char buf[LINELEN];
    dbg("parsemonline: %s\n", line ? line : "");
    copytrim(buf, line);
    if (!buf[0]) return;
    const char *sides[2] = {buf, ""};
    if (char *vs = std::strstr(buf, "vs")) {
        *vs = 0;
        sides[1] = vs + 2;
    }
    for (int s = 0; s < 2; s++) {
        char side[LINELEN];
        copytrim(side, sides[s]);
        if (!side[0]) continue;
        clearside(s);
        pml2(side, pmlmon[s], pmlcount[s], pmlcom[s]);
        if (pmlcom[s][0] == -1) pmlcom[s][0] = s == 0 ? 5 : 6;
    }
}
