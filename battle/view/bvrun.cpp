// The battle run's calls into the view, through the hooks the window fills.
#include "battle/view/bvrun.h"

#include "world/game/settings.h"

bvhookrec bvhooks = {nullptr, nullptr, nullptr};

void batviewframe()
{
    if (bvhooks.frame) bvhooks.frame();
}

int bv_speedms() { return 1000 / (settings.maxfps > 1 ? settings.maxfps : 1); }

void batcamreset()
{
    if (bvhooks.camreset) bvhooks.camreset();
}

int getreadymessage(int defender, int attacker, int spec, int farkill)
{
    return bvhooks.getready ? bvhooks.getready(defender, attacker, spec, farkill) : 1;
}
