// The province's dominion screen, and with the weather the window the
// battle view opens for the battle province.
#include "screens/province/provdominfo.h"

#include <cstdio>
#include <cstdlib>

#include "events/engine/process.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "orders/ordertexts.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/teams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

namespace {

// The Exit line and its three shortcut keys share this id, so the loop in provdominfo has a single
// value to wait for. The other lines are written with id 0.
constexpr int EXITID = 999;
constexpr int KNOWSDOMINION = 0x80;
// The map icons' file holds two icons a scale from 136: the first pole's
// (Order, Productivity, Heat, Growth, Luck, Magic), then the second's.
constexpr int ICONFILE = 27;
// The icon number is 136 + 2 * scale, plus 1 for a value above 0. Scale 2 at -3 gives 140 and at
// +1 gives 141, so the six scales take 136 to 147.
constexpr int SCALEICONS = 136;
constexpr int ICONPIXELS = 32;  // an icon as tall as a line of text

// The icon of scale s at value v: the pole the value leans to, the first
// one at 0.
int scaleicon(int s, int v) { return SCALEICONS + 2 * s + (v > 0 ? 1 : 0); }

// The text goes through "%s" and not in as the format itself, so the percent signs in lines such
// as "precision -50%" are printed as they stand.
void indent(const char *text) { boxtext(0, "    %s", text); }

// Sky and light are judged apart: a sea province gets "Underwater" in place of storm, rain, snow
// and fog, but the darkness lines below are written for land and sea alike.
void weather(int p)
{
    boxtext(0, "Weather");
    if (issea(p)) {
        boxtext(0, "Underwater");
    } else {
        const int storm = weatherstorm(p), rain = weatherrain(p), snow = weathersnow(p);
        // The combined case has to come before the single ones, or a storm with rain would lose
        // its fire magic line. With storm, rain and snow all set, rain wins and snow goes
        // unmentioned.
        if (storm && rain) {
            boxtext(0, "Rain storm");
            indent("flying impossible");
            indent("clouds expire 50% faster");
            indent("fire magic +50% fatigue cost");
            indent("precision -50%");
            indent("50% of missiles lost");
        } else if (storm) {
            boxtext(0, "%s", snow ? "Snow storm" : "Storm");
            indent("flying impossible");
            indent("clouds expire 50% faster");
            indent("precision -50%");
            indent("50% of missiles lost");
        } else if (snow) {
            boxtext(0, "Snowing");
            indent("clouds expire 25% faster");
        } else if (rain) {
            boxtext(0, "Raining");
            indent("clouds expire 25% faster");
            indent("fire magic +50% fatigue cost");
        } else {
            boxtext(0, "No rain");
        }
        // Fog stands outside the chain above, so it can follow any of the storm, snow, rain or "No
        // rain" entries.
        if (weatherfog(p)) {
            boxtext(0, "Fog");
            indent("clouds last 25% longer");
            indent("precision -50%");
        }
    }
    const int dark = darknesslevel(p);
    if (dark < 0) {
        boxtext(0, "Very bright");
    } else if (dark == 0) {
        // Twilight is asked for only at darkness level 0; at other levels the level alone decides
        // the text.
        if (istwilight(p)) {
            boxtext(0, "Twilight");
            indent("glamour magic +1");
            indent("precision -2");
        } else {
            boxtext(0, "Daylight");
        }
    } else if (dark == 1) {
        boxtext(0, "Darkness");
        indent("att/def/prec -3");
    } else {
        boxtext(0, "Utterdark");
        indent("att/def/prec -6");
    }
}

// Needs a valid province and a nation of 0 or more, which provdominfo checks. The mode changes
// only the effect text of the scales, not the strength lines.
void dominionlines(int n, int p, int mode)
{
    boxtext(0, "Dominion");
    // The bound is tested first because the nation indexes knows[] in the second half of the
    // condition.
    if (n >= LANDNATIONS || !(land[p].knows[n] & KNOWSDOMINION)) {
        boxtext(0, "Nothing is known about the Dominion in this province");
        return;
    }
    const int str = land[p].domstr;
    const int seen = fd(n, p);
    // Strength 0 is handled before the value from fd is looked at, so a province without dominion
    // is not called hostile.
    if (str == 0) {
        boxtext(0, " ");
        boxtext(0, "Dominion strength: %d", str);
    } else if (seen < 1) {
        boxtext(0, "This province is under the influence of an enemy Pretender God's Dominion");
        boxtext(0, "Dominion strength: %d (hostile)", str);
        boxtooltip("Hostile dominion will not grant most positive effects from a order, productivity, luck or magic "
                   "scale.");
    } else {
        const int tl = teamleader(n);
        fatalif(tl < 0 || tl > 499, "vl: bad tl");
        boxtext(0, "This province is under the influence of %s's Dominion.", kingdom[tl].godname);
        boxtext(0, "Dominion strength: %d", str);
    }
    for (int s = 0; s < 6; s++) {
        const int v = getscale(p, s);
        char effect[500] = "";
        if (mode == 0)
            scaleeffecttext(n, p, s, v, seen, effect, sizeof effect);
        else
            scalebattletext(0, s, v, effect, sizeof effect);
        // With newline mode off, the icon, the gap and the text share one row. The mode is
        // switched back on before the text so that the next scale starts a new row.
        setnewlinemode(0);
        boxspritesize(0, ICONFILE, scaleicon(s, v), 4, ICONPIXELS);
        boxgap(6);
        setnewlinemode(1);
        // The sign goes into the choice of name and the number is shown without it, so a value of
        // -2 reads as 2.
        boxtext(0, "%s: %d\n%s", scalename(s, v < 0), std::abs(v), effect);
    }
}

}  // namespace

void provdominfo(int nation, int prov, int mode)
{
    dbg("provdominfo %d %d\n", nation, prov);
    if (nation < 0 || prov < 0 || prov >= MAXLAND) return;
    for (;;) {
        clearbox();
        setboxwidth(450);
        boxtitle("%s", mode == 1 ? "Weather & Dominion" : "Dominion");
        if (mode == 1) {
            weather(prov);
            boxline();
        }
        dominionlines(nation, prov, mode);
        boxline();
        boxtext(EXITID, "Exit");
        addshortcut(EXITID, key_esc);
        addshortcut(EXITID, key_return);
        addshortcut(EXITID, key_f1 + 1);
        showbox(-1, -1);
        // Any result but EXITID goes round the loop, which builds the box again from the current
        // state of the province.
        if (modechange(0, mode == 1 ? 0 : 8) == EXITID) return;
    }
}
