/*
 * Keeps one shared record for a progress box and passes its caption on as the host status.
 * startprogress sets the flags, showprogress stores captions, sends them and steps the pulse, and
 * endprogress clears the flags. Sending does not depend on the box, so it also works in text-only
 * mode.
 */
#include "scene3d/progress.h"

#include <cstdio>
#include <cstring>

#include "world/game/hoststatus.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/particles/particle.h"
#include "world/tables/tips.h"
#include "world/game/settings.h"

progressstate progress;

namespace {

constexpr int STATUSGAP = 1000;  // ms between two host statuses

struct startstate {
    startstate() { resetprogress(); }
} started;

}  // namespace

void resetprogress()
{
    std::memset(&progress, 0, sizeof progress);
    snprintf(progress.caption, sizeof progress.caption, "Please Wait");
    progress.opacity = 0.75f;
    progress.rate = 0.4f;
    progress.laststatus = -1000000;
}

void pulseprogress(int elapsed)
{
    // A long stall moves the pulse by at most 0.1 (250 x 0.4 x 0.001).
    if (elapsed > 250) elapsed = 250;
    if (elapsed < 0) elapsed = 0;
    progress.opacity += (float)elapsed * progress.rate * 0.001f;
    if (progress.opacity > 1.0f) {
        progress.opacity = 1.0f;
        progress.rate = -0.4f;
    }
    if (progress.opacity < 0.3f) {
        progress.opacity = 0.3f;
        progress.rate = 0.4f;
    }
}

void showprogress(const char *caption)
{
    if (!caption) caption = "";
    if (strcmp(caption, "refresh") == 0)
        progress.redraw = 1;
    else if (caption[0])
        snprintf(progress.caption, sizeof progress.caption, "%s", caption);
    dbg3("progress: %s\n", caption);

    const int now = ticks();
    // A changed caption held back by the gap stays stored, so a later call can still send it.
    if (progress.active && now - progress.laststatus > STATUSGAP &&
        strcmp(progress.caption, progress.sent) != 0) {
        sethoststatus(progress.caption);
        progress.laststatus = now;
        snprintf(progress.sent, sizeof progress.sent, "%s", progress.caption);
    }
    if (!progress.window || settings.textonly) return;
    // The box is drawn at most once a frame, so phases may call this as
    // often as they like.
    const int since = now - progress.lastdraw;
    // 1000 / 60 is 16, so without a redraw request the next step comes after 17 ms.
    if (since >= 0 && since <= 1000 / 60 && !progress.redraw) return;
    pulseprogress(since);
    progress.lastdraw = now;
    progress.redraw = 0;
}

void startprogress(const char *title, int tipflag, int statusflag)
{
    dbg("%s\n", title ? title : "");
    if (!settings.textonly) {
        if (tipflag) randomtip(progress.tip, sizeof progress.tip);
        resetparticles();
        snprintf(progress.title, sizeof progress.title, "%s", title ? title : "");
        progress.tipflag = tipflag;
        progress.window = 1;
        // Backdated past the 16 ms limit, so the first showprogress steps the pulse at once.
        progress.lastdraw = ticks() - 101;
    }
    progress.active = statusflag;
}

void endprogress()
{
    progress.window = 0;
    progress.active = 0;
    // Makes the next run send its first caption even if it repeats the last one.
    snprintf(progress.sent, sizeof progress.sent, ".");
}
