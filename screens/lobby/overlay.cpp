// The strip drawn over a lobby turn: the flags of the human nations with
// their marks and the time left, and the timer's warning.
#include <GL/gl.h>

#include <string>

#include "gui/controls/sprites.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "media/gl/glseam.h"
#include "media/sprite/sprdraw.h"
#include "net/client/client.h"
#include "net/lobbyclient/lobbyplay.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/network/clientscreens.h"
#include "screens/turn/turnloop.h"
#include "screens/turn/turnroutines.h"
#include "world/game/settings.h"

namespace {

constexpr int WARNSOUND = 48;

// mylg must lie within the lobby table as well as be set, because lobbyoverlay uses it as an index
// straight after this test.
bool overlayon()
{
    return cl().playmode == 2 && lp().mylg >= 0 && lp().mylg <= lastlobbygame() && settings.netinfo &&
           !settings.textonly;
}

bool humannation(const lobbygame &g, int n) { return g.nctrl[n] == 1 || g.nctrl[n] == -2; }

// 0 orders in for this turn, 1 none, 2 saved unfinished.
int mark(const lobbygame &g, int n)
{
    // The turn is compared first, so the unfinished bit counts only when the orders belong to the
    // current turn. With the game at turn 12, an nturn of 11 gives 1 even if the bit is set.
    if (g.nturn[n] != g.turn) return 1;
    return (g.nstate[n] & 1) ? 2 : 0;
}

}  // namespace

std::string lobbyoverlaystrip()
{
    if (lp().mylg < 0 || lp().mylg > lastlobbygame()) return "";
    const lobbygame &g = lobbyrec(lp().mylg);
    std::string s;
    // Nation 5 with orders in and nation 7 without give "5:0 7:1 ", and the timer text follows if
    // there is one.
    for (int n = 0; n < LGNATIONS; n++)
        if (humannation(g, n)) s += std::to_string(n) + ":" + std::to_string(mark(g, n)) + " ";
    const std::string t = striptimer(g.timeleft);
    if (!t.empty()) s += "timer " + t;
    return s;
}

void lobbyoverlay()
{
    if (!overlayon()) return;
    const lobbygame &g = lobbyrec(lp().mylg);
    const float x0 = static_cast<float>(virtw) - 24;
    // From the top down, one row a nation (y runs up).
    float y = static_cast<float>(virth) - 24;
    for (int n = 0; n < LGNATIONS; n++) {
        if (!humannation(g, n)) continue;
        const int flag = nationflag(n);
        // A nation without a flag sprite gets a plain rectangle of the same size, so its row and
        // mark keep their place.
        if (flag >= 0) {
            if (glhascontext()) glColor4f(1, 1, 1, 1);
            dsa_std(8, flag, 0, x0, y, 16, 12);
        } else {
            drawrectcol(x0, y, 16, 12, 0.35f, 0.33f, 0.3f, 0.8f);
        }
        const int m = mark(g, n);
        if (m == 1) drawrectcol(x0 - 8, y + 4, 5, 5, 1, 0.2f, 0.2f, 1);
        if (m == 2) drawrectcol(x0 - 8, y + 4, 5, 5, 1, 0.9f, 0.2f, 1);
        // Only human nations move y down, so the rows close up without gaps. With virth at 600 the
        // first row is at 576 and the second at 556, and the timer goes below the last one.
        y -= 20;
    }
    const std::string t = striptimer(g.timeleft);
    if (!t.empty()) drawtext(x0 - 70, y, 14, t.c_str(), 1, 1, 1, 1);
    // The sound plays only while a turn is open, but lobbywarnstep is called on every draw because
    // it stands first in the condition.
    if (lobbywarnstep(g.timeleft, settings.timerwarn) && inturn) clientsound(WARNSOUND);
}
