#include "tests/screens/turn/recsetup.h"

#include "tests/gui/dialogs/recfixture.h"

namespace {
int keptlevel = 0;
// The window's message box is hung on the door only while a screen is
// recorded: tests after it that expect the text-only road find it again.
int (*kepthook)(const char *, int) = nullptr;
int keptlevelset = 0;
int kepttextonly = 0;
}  // namespace

void screenrecstart()
{
    keptlevel = debuglevel;
    kepthook = boxmsghook;
    kepttextonly = settings.textonly;
    keptlevelset = 1;
    boxrecordstart();
}

void screenrecstop()
{
    boxrecordstop();
    debuglevel = keptlevel;
    if (keptlevelset) {
        boxmsghook = kepthook;
        settings.textonly = kepttextonly;
        keptlevelset = 0;
    }
}
