// Feeds arbitrary bytes to the host's order-file merge as the body of a
// nation's order file, then the check of the orders it brought: every
// player controls his own, so a bad one must be refused for that nation
// alone and never end the host.
#include <cstdio>
#include <cstring>

#include "gamefiles/orderfile.h"
#include "gfharness.h"
#include "orders/ordercheck.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int PLAYER = 5;
constexpr int RIVAL = 6;

// One province of the map: name, owner and a little geography (neighbours,
// terrain, scales, an attribute and an event text), so that the merge has
// something to keep.
void province(int l, int owner, int nbr1, int nbr2)
{
    std::snprintf(land[l].name, sizeof land[l].name, "Fuzzmark %d", l);
    land[l].owner = static_cast<int16_t>(owner);
    land[l].fortowner = static_cast<int16_t>(owner);
    land[l].population = 1200;
    land[l].scale[0] = 1;
    land[l].scale[1] = -2;
    land[l].landattrkey[0] = 3;
    land[l].landattrval[0] = 40;
    land[l].eventval = 7;
    std::snprintf(land[l].eventtext, sizeof land[l].eventtext, "Mist over the fens");
    landmap[l].x = static_cast<int16_t>(100 * l);
    landmap[l].y = 50;
    landmap[l].nbr[0] = static_cast<int16_t>(nbr1);
    landmap[l].nbr[1] = static_cast<int16_t>(nbr2);
    landmap[l].terrain = 1u << l;
    landmap[l].mapterrain = landmap[l].terrain;
}

// Three provinces on top of the cleared world: the player's capital, a
// rival's province beside it and an independent one. The player also holds
// a commander and a unit, so the merge has records of its own to take, a
// province to merge without its geography, and a province it may not touch.
void smallworld()
{
    kingdom[PLAYER].controller = 1;
    kingdom[PLAYER].capital = 1;
    kingdom[RIVAL].controller = 1;
    kingdom[RIVAL].capital = 2;
    province(1, PLAYER, 2, 3);
    province(2, RIVAL, 1, 3);
    province(3, 0, 1, 2);
    highestland = 3;
    unit[0].mnr = 30;
    unit[0].hp = 10;
    unit[0].lnr = 1;
    unit[0].owner = PLAYER;
    unit[0].master = -1;
    unit[0].cnr = 0;
    com[0].unr = 0;
    highestunit = 0;
    highestcom = 0;
}

// What a merge may change, as the small world had it: put back before every
// input, so that one input's merge cannot take the provinces away from the
// next.
landrec savedland[4];
landmaprec savedmap[4];
kingdomrec savedkingdom;
unitrec savedunit;
comrec savedcom;

void saveworld()
{
    for (int l = 1; l <= 3; l++) {
        savedland[l] = land[l];
        savedmap[l] = landmap[l];
    }
    savedkingdom = kingdom[PLAYER];
    savedunit = unit[0];
    savedcom = com[0];
}

void restoreworld()
{
    for (int l = 1; l <= 3; l++) {
        land[l] = savedland[l];
        landmap[l] = savedmap[l];
    }
    kingdom[PLAYER] = savedkingdom;
    unit[0] = savedunit;
    com[0] = savedcom;
    highestland = 3;
    highestunit = 0;
    highestcom = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    gfuzz::init();
    smallworld();
    saveworld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    restoreworld();
    // A refused file must stop nothing: get2hdata answers 0 instead.
    int merged = 0;
    gfuzz::run(data, size, [&merged](FILE *f) { merged = get2hdata(PLAYER, f, 1); }, false);
    if (!merged) return 0;
    // The host checks every order the file brought; whatever they say, the
    // check ends, and what it lets through passes it again unchanged.
    int bound = 0;
    for (int g : savedkingdom.gems) bound += g > 0 ? g : 0;
    checkorderfields(PLAYER, bound);
    if (checkorderfields(PLAYER, bound) != 0) __builtin_trap();
    // Whatever the file says, the player's province keeps its geography and
    // the others stay as they were.
    const landrec &own = land[1];
    const landrec &was = savedland[1];
    for (int l = 1; l <= 3; l++)
        if (std::memcmp(&landmap[l], &savedmap[l], sizeof(landmaprec)) != 0) __builtin_trap();
    if (std::memcmp(own.scale, was.scale, sizeof own.scale) != 0 || own.eventval != was.eventval ||
        std::memcmp(own.landattrkey, was.landattrkey, sizeof own.landattrkey) != 0 ||
        std::memcmp(own.landattrval, was.landattrval, sizeof own.landattrval) != 0 ||
        std::memcmp(own.eventtext, was.eventtext, sizeof own.eventtext) != 0)
        __builtin_trap();
    for (int l = 2; l <= 3; l++)
        if (std::memcmp(&land[l], &savedland[l], sizeof(landrec)) != 0) __builtin_trap();
    return 0;
}
