// Feeds arbitrary bytes to the host's order-file merge as the body of a
// nation's order file: every player controls his own, so a bad one must be
// refused for that nation alone and never end the host.
#include "gamefiles/orderfile.h"
#include "gfharness.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int PLAYER = 5;

// The player holds a province, a commander and a unit, so the merge has
// records of its own to take.
void smallworld()
{
    kingdom[PLAYER].controller = 1;
    kingdom[PLAYER].capital = 1;
    land[1].owner = PLAYER;
    land[1].fortowner = PLAYER;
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    gfuzz::init();
    smallworld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A refused file must stop nothing: get2hdata answers 0 instead.
    gfuzz::run(data, size, [](FILE *f) { get2hdata(PLAYER, f, 1); }, false);
    return 0;
}
