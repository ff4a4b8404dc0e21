/*
 * Announces a watched battle before it begins and returns the player's answer: 1 to go on, 0 to
 * stop, 2 to pause. getreadytext words the sentence once, and the loop in getreadymessage_window
 * draws it through getreadybanner in each frame until a key or the time ends it. The graphics
 * level and the camera are put back after the loop, so a new way out has to pass through there
 * too.
 */
#include "screens/battleview/getready.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "media/sound/music.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/view/camera.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"

namespace {

constexpr int GO = 1, STOP = 2, PAUSE = 3;

const char *natname(int n) { return n >= 0 && n < MAXNATIONS ? nation[n].name : "?"; }

// An empty name makes getreadytext leave out the "in ..." part.
const char *provname(int p) { return p >= 0 && p < MAXLAND ? land[p].name : ""; }

}  // namespace

void getreadytext(int defender, int attacker, int spec, int farkill, char *out, int size)
{
    const char *where = provname(spec);
    // With farkill set the sentence names only the defender, and the attacker's number goes
    // unused.
    if (farkill) {
        if (where[0])
            std::snprintf(out, size, "%s is being attacked in %s", natname(defender), where);
        else
            std::snprintf(out, size, "%s is being attacked", natname(defender));
    } else if (where[0]) {
        std::snprintf(out, size, "%s attacking %s in %s", natname(attacker), natname(defender), where);
    } else {
        std::snprintf(out, size, "%s attacking %s", natname(attacker), natname(defender));
    }
}

void getreadybanner(const char *text)
{
    textbuttoncent(0, virtw / 2.0f, virth * 0.6f, 30, 1, 1, 1, 1, "%s", text);
}

int getreadymessage_window(int defender, int attacker, int spec, int farkill)
{
    // This and the test arena below count as "go", with no music and no wait.
    if (!batview_open) return 1;
    if (batland >= 0 && std::strcmp(land[batland].name, "the test arena") == 0) return 1;
    dbg("Get Ready Message, speclnr %d\n", spec >= 0 ? spec : batland);
    startmusic(-4, 1);
    char text[300];
    getreadytext(defender, attacker, spec >= 0 ? spec : batland, farkill, text, sizeof text);
    const int keptlevel = settings.gfxlevel;
    const camerarec keptcam = camera;
    int level = 1;
    int result = 1;
    float countdown = 1.75f;
    float glide = 1.5f;
    int last = ticks();
    for (;;) {
        clearbox();
        // The detail rises by one level per frame up to the player's own: a kept level of 3 gives
        // 1, 2, 3, 3.
        if (keptlevel > 0) settings.gfxlevel = level < keptlevel ? level++ : keptlevel;
        getreadybanner(text);
        addshortcut(GO, key_return);
        addshortcut(STOP, key_esc);
        addshortcut(STOP, 'q');
        addshortcut(PAUSE, ' ');
        addshortcut(PAUSE, 'p');
        const int id = modechange(0, 1);
        const int now = ticks();
        int ms = now - last;
        last = now;
        if (ms < 0) ms = 0;
        if (ms > 250) ms = 250;
        if (id == GO) {
            result = 1;
            break;
        }
        if (id == STOP) {
            result = 0;
            break;
        }
        // Pausing does not end the wait. The 2 stands if the time runs out, while a later Return
        // or Escape still replaces it.
        if (id == PAUSE) result = 2;
        // The two timers run one after the other: 0.75 at 1500 ms per unit is about 1.1 s, then
        // glide adds 1.5 s, so the banner stays for some 2.6 s.
        if (countdown >= 1) {
            countdown -= ms / 1500.0f;
            continue;
        }
        glide -= ms / 1000.0f;
        if (glide <= 0) break;
    }
    settings.gfxlevel = keptlevel;
    camera = keptcam;
    return result;
}
