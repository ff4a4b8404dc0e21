#include "tests/screens/turn/recsetup.h"

#include "tests/gui/dialogs/recfixture.h"

namespace {
int keptlevel = 0;
}

void screenrecstart()
{
    keptlevel = debuglevel;
    boxrecordstart();
}

void screenrecstop()
{
    boxrecordstop();
    debuglevel = keptlevel;
}
