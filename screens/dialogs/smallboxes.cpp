/*
 * Builds each box anew on every pass of a loop and returns when modechange gives an id the box
 * accepts; any other result draws it again. The tooltip has no loop and only adds to an item
 * already laid out.
 */
#include "screens/dialogs/smallboxes.h"

#include <cstdarg>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "world/tables/dscr.h"

void tooltipdscr(const char *fmt, ...)
{
    // A formatted key longer than 2499 characters is cut, and a null format gives an empty key.
    char key[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(key, sizeof key, fmt ? fmt : "", ap);
    va_end(ap);
    boxtooltipstr(dscrtext(getdscrf("%s", key)));
}

// The value is shown but not changed, so the caller has to apply the returned step and call again.
// A step that is not allowed gets id 0 and no shortcuts.
int stepbox(const char *title, const char *text, const char *note, int value, int mayraise, int maylower)
{
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "");
        boxtext(0, "%s", text ? text : "");
        boxvspace(3);
        setnewlinemode(0);
        boxtext(maylower ? 2 : 0, "-");
        boxtext(0, "%d ", value);
        boxtext(mayraise ? 1 : 0, "+");
        setnewlinemode(1);
        SBS(0.9f);
        boxtext(0, "%s", note ? note : "");
        SBS(1);
        boxtext(999, "Ok");
        showbox(-1, -1);
        addshortcut(999, key_return);
        addshortcut(999, key_esc);
        if (mayraise) {
            addshortcut(1, '+');
            addshortcut(1, 'u');
            addshortcut(1, key_up);
        }
        if (maylower) {
            addshortcut(2, '-');
            addshortcut(2, 'd');
            addshortcut(2, key_down);
        }
        const int r = modechange(1, 0);
        // Shift is read after modechange returns and applies to keys as well as clicks: Up with
        // Shift held gives 10.
        const bool shift = input.keystate[key_lshift] || input.keystate[key_rshift];
        if (r == 999) return 0;
        if (r == 1 && mayraise) return shift ? 10 : 1;
        if (r == 2 && maylower) return shift ? -10 : -1;
    }
}

void waitanykey()
{
    for (;;) {
        clearbox();
        showbox(-1, -1);
        addshortcut(1, ' ');
        addshortcut(1, key_return);
        addshortcut(1, key_esc);
        if (modechange(1, 0) == 1) return;
    }
}
