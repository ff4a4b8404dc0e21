#include "gui/dialogs/boxmsg.h"

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/log.h"
#include "runtime/platform.h"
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
    clearbox();
    setwrapwidth(600);
    if (leftalign) boxcontrol(item_alignleft);
    boxtextwidth(0, 600, text);
    boxvspace(4);
    boxtext(1, "Ok");
    addshortcut(1, key_esc);
    addshortcut(1, key_return);
    // A click beside the box closes it as Ok does.
    setboxmodalid(1);
    showbox(-1, -1);
    int r = 0;
    if (boxtimeout == 0) {
        // A view change (the window resized, the map scrolling under the
        // box) ends a run of frames without an answer; the box, laid out
        // anew by then, waits on for the player's.
        while ((r = modechange(1, 0)) == 0) {
        }
    } else {
        const int start = ticks();
        for (;;) {
            r = modechange(0, 0);
            if (r != 0) break;
            if (ticks() >= start + boxtimeout) break;
        }
    }
    boxtimeout = 0;
    return r;
}
