// The start every recorded screen shares: the sprites, the fixed frame rate
// and clock, no box on the stack, nothing highlighted and the plain box
// style, so that a record does not depend on the test before it.
#pragma once

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/layout/layout.h"
#include "media/sprite/sprstore.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

inline void recordstart()
{
    initsprites(VRN_BUILD_DATA);
    settings.maxfps = 50;
    seamfix(7);
    guistep = guistepstate{};
    boxes[0] = boxrec{};
    boxhigh = -1;
    popupson = 1;
    resetboxstyle();
}
