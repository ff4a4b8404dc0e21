/*
 * Runs a modal prompt that takes typed lines, acts on a few fixed words and keeps the others as
 * history. The history is a shared array with the newest line in row 0, and only that row goes to
 * and from the file. Opening the console reloads it, which empties the older rows, and each new
 * line is saved at once.
 */
#include "screens/debug/console.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"

char conshistory[HISTORYLINES][HISTORYLEN];

namespace {

constexpr int CON_ENTER = 1, CON_EXIT = 999;
constexpr int LINELEN = 80;

void historypath(char *out, int n) { std::snprintf(out, static_cast<size_t>(n), "%s/.vrn6history", confpath); }

}  // namespace

void loadhistory()
{
    std::memset(conshistory, 0, sizeof conshistory);
    char path[folderlen + 20];
    historypath(path, sizeof path);
    if (!fileexists(path)) return;
    // The file is read whole up to 999 characters; only its first line
    // (127 characters at most) is the history.
    char text[1000] = "";
    // One byte is held back for the terminator; a failed or empty read gives an empty string.
    const int len = loadfilebuf(path, text, static_cast<int>(sizeof text) - 1);
    text[len > 0 ? len : 0] = 0;
    text[std::strcspn(text, "\r\n")] = 0;
    mystrcpy(conshistory[0], text, HISTORYLEN);
}

void savehistory()
{
    char path[folderlen + 20];
    historypath(path, sizeof path);
    fatalif(savefilestr(path, conshistory[0]) < 0, "savehistory: cannot write the history file");
}

void clearscreen()
{
    dbg("clearscreen\n");
    clearbox();
    modechange(0, 0);
}

void debugconsole(int n)
{
    loadhistory();
    char line[LINELEN + 1] = "";
    for (;;) {
        clearbox();
        boxtitle("Debug Console (%d)", n);
        boxinput(line, LINELEN, CON_ENTER, -1, "%s", "");
        boxline();
        boxtext(CON_EXIT, "Exit");
        addshortcut(CON_EXIT, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // Leaving through Exit passes through the same checks as Enter, so a line still in the
        // field is handled before the console closes.
        if (id != CON_ENTER && id != CON_EXIT) continue;
        if (!std::strcmp(line, "bug")) fatalerror("Someone wrote 'bug' in the console");
        if (!std::strcmp(line, "quit")) fatalerror("");
        if (!line[0] || !std::strcmp(line, "exit")) break;
        if (!std::strcmp(line, "!!")) {
            // The recalled line is put back in the field for editing and runs only on the next
            // Enter; it is cut to 80 characters.
            mystrcpy(line, conshistory[0], sizeof line);
        } else {
            // Rows 0..3 move to 1..4 and the oldest drops out. The ranges overlap, hence memmove.
            std::memmove(conshistory[1], conshistory[0], sizeof conshistory[0] * (HISTORYLINES - 1));
            mystrcpy(conshistory[0], line, HISTORYLEN);
            savehistory();
            line[0] = 0;
        }
        if (id == CON_EXIT) break;
    }
    clearbox();
}
