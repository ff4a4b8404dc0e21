/*
 * Holds independent test screens, most of them a loop that rebuilds its box, waits for a result
 * and clears the box on leaving. Clickable items carry an offset plus a table index as their id,
 * which the loop subtracts again to find the sample or creature. The nation list is built by
 * helpers from the nation table, and the pad screen reads through the pads record. The heat grid
 * is a plain drawing callback over the shared heatmatrix, which has to be filled beforehand.
 */
#include "screens/debug/testscreens.h"

#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/window/pads.h"
#include "media/sound/mixer.h"
#include "media/sound/samples.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/info/ustatbox.h"
#include "screens/turn/turnroutines.h"
#include "screens/unitdump.h"
#include "world/debug/devdumps.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

uint8_t heatmatrix[HEATSIDE][HEATSIDE];

namespace {
// The rows of the shipped nations each era group starts a new line at.
constexpr int FLAGBREAKS[] = {4, 20, 27, 59, 82};
// A creature's picture answers this plus its type.
constexpr int MONPICK = 100000;
constexpr int PADAXES = 6, PADBUTTONS = 24;

// Type 0 and numbers outside the table add no icon. Type 250 answers 100250, which nationbrowser
// turns back into 250.
void nationmonicon(int mnr)
{
    if (mnr > 0 && mnr < monstercap) drawmonicon(MONPICK + mnr, mnr, 100, 1, 1, 1, 1);
}

// Adds the nations to the box nationbrowser has open. New-line mode is switched off to set icons
// side by side and on again to end that row, so each block must leave it on for the text that
// follows.
void nationrows()
{
    for (int n = 0; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
        const nationrec &r = nation[n];
        if (r.rowstate == NATROW_EMPTY) continue;
        boxline();
        boxtext(0, "%d  %s", n, r.name);
        boxtext(0, "%s, %s", r.name, r.epithet);
        setnewlinemode(0);
        nationmonicon(nationsacredmon(n));
        boxnationflag(0, n);
        setnewlinemode(1);
        // The forms in the order a new player meets them: the strongest
        // dominion first.
        for (int dom = 4; dom >= 1; dom--) {
            setnewlinemode(0);
            // The form list ends at its first 0 or after NATGODS entries. It is walked once per
            // dominion, so the order within a group is the table's, and a form with a dominion
            // outside 1..4 is not shown.
            for (int g = 0; g < NATGODS && r.god[g] != 0; g++)
                if (r.god[g] > 0 && r.god[g] < monstercap && monattr(r.god[g], ukey::startdom) == dom)
                    nationmonicon(r.god[g]);
            setnewlinemode(1);
        }
    }
}

// The controller interface is preferred and the raw joystick is the fallback; a pad with neither
// reads 0. The index is not checked here, so the caller keeps it below both pads.count and
// MAXPADS, as joytest does.
int padaxisnow(int n, int axis)
{
    const padrec &p = pads.pad[n];
    if (p.controller) return padcalls.controlleraxis(p.controller, axis);
    if (p.joystick) return padcalls.joystickaxis(p.joystick, axis);
    return 0;
}
}  // namespace

void soundtest()
{
    for (;;) {
        clearbox();
        boxtitle("Sound Test");
        for (int s = 0; s < SOUNDROWS; s++) {
            const char *n = sound[s].name;
            // Unnamed rows are skipped too, but the loop goes on, since named samples may follow.
            if (!n[0] || !std::strcmp(n, "xxx") || !std::strcmp(n, "...")) continue;
            boxtext(1000 + s, "%d  %s", s, n);
        }
        addshortcut(2, ' ');
        addshortcut(1, key_esc);
        addshortcut(1, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) break;
        if (id == 2) stopsample(-1);
        // Row ids start at 1000 to stay clear of 1 and 2, the results for leaving and for silence.
        // Result 1007 plays sample 7; with sound closed a click does nothing.
        if (id >= 1000 && id < 1000 + SOUNDROWS && soundopen) playsample(id - 1000, 200, 128, 0);
    }
    clearbox();
}

void flagbrowser()
{
    for (;;) {
        clearbox();
        boxtitle("Flags");
        setnewlinemode(0);
        int onrow = 0;
        for (int n = 0; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
            // A line ends when it holds 15 flags or when a group begins. Nations 4 to 18 fill one
            // line, 19 starts the next by count, and 20 starts another as a group break.
            bool breakhere = onrow >= 15;
            for (const int b : FLAGBREAKS) breakhere = breakhere || (n == b && onrow > 0);
            if (breakhere) {
                // Turning the mode on and off again closes the current row and opens a new one.
                setnewlinemode(1);
                setnewlinemode(0);
                onrow = 0;
            }
            boxnationflag(0, n);
            boxtooltip("%d %s", n, nation[n].name);
            onrow++;
        }
        setnewlinemode(1);
        boxline();
        boxtext(1, "Exit");
        addshortcut(1, key_esc);
        showbox(-1, -1);
        if (modechange(1, 0) == 1) break;
    }
    clearbox();
}

void nationbrowser()
{
    for (;;) {
        clearbox();
        // The height limit is set again on every pass, after clearbox and before the content is
        // added.
        setboxmaxh(560);
        boxtitle("Nations");
        boxmark();
        nationrows();
        addshortcut(1, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) break;
        // After the statistics box closes, the loop builds the list afresh.
        if (id >= MONPICK && id < MONPICK + monstercap) showmonstats(id - MONPICK, 1, 0);
    }
    clearbox();
}

void joytest()
{
    for (;;) {
        clearbox();
        boxtitle("Joy Test");
        for (int n = 0; n < pads.count && n < MAXPADS; n++) {
            boxtext(0, "%d: %s", n, gamepadname(n));
            for (int a = 0; a < PADAXES; a++) boxtext(0, "axis%d: %d", a, padaxisnow(n, a));
            for (int b = 0; b < PADBUTTONS; b += 4)
                boxtext(0, "button %d-%d: %d %d %d %d", b, b + 3, gamepadbutton(n, b), gamepadbutton(n, b + 1),
                        gamepadbutton(n, b + 2), gamepadbutton(n, b + 3));
        }
        addshortcut(1, key_esc);
        showbox(-1, -1);
        // The first argument is 0 here, unlike in the other screens, so the loop comes round each
        // frame and the readings stay live.
        if (modechange(0, 0) == 1) break;
    }
    clearbox();
}

void featlistbox(int snr)
{
    // The check comes before any use of site[snr], for negative numbers as well as those past the
    // table.
    fatalif(snr < 0 || snr > MAXSITES - 1, "featbox: bad fnr");
    const char *words[20];
    // The words are fetched once, since they stay the same while the box is open; at most 20 fit.
    const int n = siteterrainwords(site[snr].loc, words, 20);
    for (;;) {
        clearbox();
        boxtitle("%s", site[snr].name);
        boxsprite(0, 36, sitesprite(snr), 4);
        for (int i = 0; i < n; i++) boxtext(0, "%s", words[i]);
        boxtext(999, "Exit");
        addshortcut(999, key_esc);
        addshortcut(999, key_return);
        showbox(-1, -1);
        if (modechange(1, 0) == 999) break;
    }
    clearbox();
}

// The step from 0 to 1 is a jump to 0.505, so even the faintest cell stands out from an empty one.
// A value of 100 gives 1.0, and larger values go beyond it.
float heatbrightness(int v) { return v > 0 ? 0.5f + static_cast<float>(v) * 0.005f : 0.0f; }

void heatgrid(float x, float y, float, float, int size)
{
    // Clamping keeps both indices inside the matrix, whatever size the caller passes.
    if (size > HEATSIDE) size = HEATSIDE;
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            const int v = heatmatrix[j][i];
            // Empty cells are not painted, so whatever lies beneath shows through.
            if (v <= 0) continue;
            const float c = heatbrightness(v);
            drawrectcol(x + static_cast<float>(i), y + static_cast<float>(j), 1, 1, c, c, c, 1);
        }
}

void dumpcoms()
{
    // highestcom is itself a valid index, hence the <=. Commanders whose unit number is out of
    // range are passed over.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].unr >= 0 && com[c].unr < MAXUNITS) dumpunit(com[c].unr);
}
