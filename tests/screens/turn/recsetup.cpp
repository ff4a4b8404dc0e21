#include "tests/screens/turn/recsetup.h"

#include "tests/gui/dialogs/recfixture.h"

namespace {
int keptlevel = 0;
}

void screenrecstart()
{
    keptlevel = debuglevel;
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
    dialogsstart();
    input.mousex = input.mousey = 0;
    boxtimeout = 0;
}

void screenrecstop()
{
    stoprecording();
    clearbox();
    guistep = guistepstate{};
    seamunfix();
    boxtimeout = 0;
    debuglevel = keptlevel;
}
