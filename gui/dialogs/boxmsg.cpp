#include "gui/dialogs/boxmsg.h"

#include "runtime/log.h"
#include "world/game/settings.h"

int boxtimeout = 0;

void setboxtimeout(int seconds)
{
    boxtimeout = seconds * 1000;
}

void dialogsstart()
{
    boxmsghook = windowboxmsg;
}

int windowboxmsg(const char *text, int leftalign)
{
    if (settings.textonly) {
        boxtimeout = 0;
        return boxmsgprint(text);
    }
    if (leftalign)
        dbg3("%s\n", text);
    else
        dbg2("boxmsg: %s\n", text);
    // Until the box toolkit shows it, the message stays readable as text.
    const int r = boxmsgprint(text);
    boxtimeout = 0;
    return r;
}
