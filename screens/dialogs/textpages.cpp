/*
 * Turns one entry of the shortcut table into a box. shortcutpagebox lays it out, with pageline
 * adding each row, and returns at once; textpages calls it on every pass and does the waiting.
 */
#include "screens/dialogs/textpages.h"

#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/log.h"
#include "screens/dialogs/shortcutpages.h"

namespace {

constexpr int EXITPAGE = 1;

// One line of a page: the key and what it does on one row, or a heading.
void pageline(const char *line)
{
    const char *bar = std::strchr(line, '|');
    if (!bar) {
        SBS(1);
        boxvspace(6);
        boxtab(80);
        boxtextcolstr(0, 1, 1, 1, 0.75f, line);
        return;
    }
    char key[100];
    // At most 99 characters are copied so that the closing zero fits. For "Ctrl+s|Save" n is 6,
    // which gives the key "Ctrl+s" and the text "Save".
    const size_t n = static_cast<size_t>(bar - line) < sizeof key - 1 ? static_cast<size_t>(bar - line) : sizeof key - 1;
    std::memcpy(key, line, n);
    key[n] = 0;
    SBS(0.9f);
    boxtext(0, "%s", key);
    boxtab(80);
    boxtext(0, "%s", bar + 1);
}

}  // namespace

void shortcutpagebox(int page)
{
    if (page < 0 || page >= SHORTCUTPAGES) return;
    const shortcutpage p = getshortcutpage(page);
    clearbox();
    boxtitle("%s", p.title);
    boxcontrol(item_alignleft);
    for (const char *line : p.lines) {
        if (std::strcmp(line, "end") == 0) break;
        pageline(line);
    }
    SBS(1);
    boxcontrol(item_aligncentre);
    boxvspace(5);
    boxtext(EXITPAGE, "Exit");
    showbox(-1, -1);
    addshortcut(EXITPAGE, key_esc);
    addshortcut(EXITPAGE, key_return);
    addshortcut(EXITPAGE, '?');
}

void textpages(int page)
{
    // Checked here as well, because shortcutpagebox would return without a box and the loop would
    // then wait for an exit that was never offered.
    if (page < 0 || page >= SHORTCUTPAGES) return;
    dbg2("textpages %d\n", page);
    boxstarttimer();
    for (;;) {
        shortcutpagebox(page);
        if (modechange(1, 0) == EXITPAGE) return;
    }
}
