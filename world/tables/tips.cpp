// Home of least behaviour until the information screens land: a few tips
// of our own.
#include "world/tables/tips.h"

#include <cstdio>

#include "runtime/rng.h"

namespace {
constexpr const char *TIPS[] = {
    "Commanders who stand still behind a fort wall live longer than those who stand in front of it.",
    "A temple raises your god's dominion where it stands; prophets carry it further.",
    "Gems set aside for a ritual are spent even when the ritual fails.",
    "Scouts and spies see further than armies, and are seen less.",
    "An order file written for another hosting of the turn is ignored: save your orders again after a re-host.",
};
constexpr int NTIPS = sizeof TIPS / sizeof TIPS[0];
}  // namespace

void randomtip(char *buf, int n)
{
    if (!buf || n <= 0) return;
    snprintf(buf, n, "%s", TIPS[rnd(NTIPS)]);
}
