/*
 * Reports long work by either recording it or showing it. Every call passes through one shared
 * record under a lock, where the percentage is remembered and calls that come too soon are
 * dropped. Calls that may not draw leave their text and percentage there, and progresswaitframe
 * reads them back to draw the box from the waiting thread.
 */
#include "screens/dialogs/progress.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "map/gen/crm.h"
#include "runtime/platform.h"
#include "world/game/progress.h"
#include "world/game/settings.h"

namespace {

// The box itself: the title, the text and the bar, shown for one frame.
void drawprogress(const char *title, const char *text, int pct)
{
    clearbox();
    setboxwidth(400);
    if (title && title[0]) boxtitle("%s", title);
    boxtext(0, "%s", text);
    boxprogress(0, 400, pct / 100.0f, 0.8f, 0.7f, 0.3f, 1);
    showbox(-1, -1);
    modechange(0, 0);
}

// The main thread's wait on the map maker's thread shows what it recorded.
const int waitset = (crmwaitframe = progresswaitframe, 1);

}  // namespace

void progressbox(int mode, const char *title, int pct, const char *fmt, ...)
{
    char text[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    va_end(ap);
    char shown[5000];
    {
        progressguard g;
        progressrec &r = g.rec;
        // -1 repeats the last percentage; other values are clamped, so 130 becomes 100.
        pct = pct == -1 ? r.lastpct : std::clamp(pct, 0, 100);
        r.lastpct = pct;
        if (mode == 0 || !r.drawing) {
            // An empty text leaves the recorded one standing while the percentage still moves.
            if (text[0]) mystrcpy(r.rectext, text, sizeof r.rectext);
            r.recpct = pct;
            return;
        }
        // The gap is at least 40 ms: 60 frames a second would give 16 and is raised to 40, while
        // 10 gives 100. The inner max avoids dividing by zero.
        const int interval = std::max(40, 1000 / std::max(1, settings.maxfps));
        const int now = ticks();
        const int elapsed = now - r.lastdraw;
        if (mode == 2) {
            // A negative elapsed time, from a tick count that went back, counts as due; otherwise
            // updates could stall.
            if (elapsed >= 0 && elapsed < interval) return;
            r.lastdraw = now;
            shown[0] = 0;
        } else if (settings.textonly) {
            // A changed text prints at once, a repeated one only after a full second.
            if (elapsed >= 0 && elapsed <= 999 && std::strncmp(text, r.lasttext, sizeof r.lasttext - 1) == 0) return;
            mystrcpy(r.lasttext, text, sizeof r.lasttext);
            r.lastdraw = now;
            mystrcpy(shown, text, sizeof shown);
        } else {
            // Only as much as lasttext can hold is compared, or a longer text would look new on
            // every call. An empty text counts as unchanged and shows the last one again.
            const bool same = !text[0] || std::strncmp(text, r.lasttext, sizeof r.lasttext - 1) == 0;
            if (elapsed >= 0 && elapsed < interval && same) return;
            if (text[0]) mystrcpy(r.lasttext, text, sizeof r.lasttext);
            r.lastdraw = now;
            mystrcpy(shown, text[0] ? text : r.lasttext, sizeof shown);
        }
    }
    // Drawing runs without the lock: the work's thread may record meanwhile.
    if (mode == 2) {
        refreshviewport();
    } else if (settings.textonly) {
        if (!settings.quiet) {
            std::printf("%s, %s [%d]\n", title ? title : "", shown, pct);
            std::fflush(stdout);
        }
    } else {
        drawprogress(title, shown, pct);
    }
}

// Reached through crmwaitframe, which is set during static initialisation. In text-only mode it
// just sleeps 20 ms, so the wait does not spin.
void progresswaitframe(const char *caption)
{
    char text[200];
    int pct = 0;
    progressread(text, sizeof text, &pct);
    if (settings.textonly) {
        mysleep(20);
        return;
    }
    drawprogress(caption, text, pct);
}
