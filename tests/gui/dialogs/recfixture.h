// Modal boxes under the recording mode: a screen calls one box, the script
// drives it, and the record of every frame is compared with its golden text
// under tests/fixtures/gui/. After a change that alters what the boxes
// build, make the records again on purpose with scripts/remake-gui-records
// and read the diff before committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/gui/golden.h"
#include "tests/gui/recstart.h"
#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/boxmsg.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

// The answer the recorded screen's box gave.
inline int dialogresult = -99;
// The message box's door as it was before the record: a test after it that
// expects the text-only road must not find the window's box waiting.
inline int (*keptboxmsghook)(const char *, int) = nullptr;

// Every record starts from the same boxes, mouse and log level, and ends
// with nothing of the recording left behind for the next test.
inline void boxrecordstart()
{
    debuglevel = 0;
    recordstart();
    settings.textonly = 0;
    clearbox();
    // A new item keeps some fields of the slot's earlier item, which the
    // record shows: every record starts from the same table.
    for (boxitem &b : boxitems) {
        b.id2 = b.id3 = 0;
        b.param3 = b.param4 = 0;
        b.img = 0;
        b.lo = b.hi = 0;
        b.step = 0;
        b.draw = nullptr;
    }
    keptboxmsghook = boxmsghook;
    dialogsstart();
    // Every record starts with the mouse in the same corner.
    input.mousex = input.mousey = 0;
    boxtimeout = 0;
}

inline void boxrecordstop()
{
    stoprecording();
    clearbox();
    guistep = guistepstate{};
    seamunfix();
    boxtimeout = 0;
    boxmsghook = keptboxmsghook;
}

struct DialogRecord : testing::Test {
    int savedlevel = debuglevel;
    void SetUp() override
    {
        boxrecordstart();
        dialogresult = -99;
    }
    void TearDown() override
    {
        boxrecordstop();
        debuglevel = savedlevel;
    }
};
