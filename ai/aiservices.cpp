#include "ai/aiservices.h"

#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

void ai_turn(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    dbg("ai: -- running %s (turn %d) --\n", nationname(nation, 0), turn);
    // The decisions themselves come with the computer players; their orders
    // stand as the world file left them.
}

int aifactor(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS || kingdom[nation].controller != 2) return 100;
    static constexpr int factor[7] = {0, 70, 100, 130, 160, 200, 250};
    const int level = kingdom[nation].aiset[0];
    if (level < 1 || level > 6) {
        dbg("*** Warning: bad AI level!!!\n");
        return 100;
    }
    return factor[level];
}

void ai_dedicate(int) {}

int randland(int owner)
{
    int n = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (owner == -1 || land[l].owner == owner) n++;
    if (n == 0) return -1;
    int pick = rndn(n);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (owner != -1 && land[l].owner != owner) continue;
        if (pick-- == 0) return l;
    }
    return -1;
}
