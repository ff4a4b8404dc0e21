/*
 * Fills text boxes with what a battle has done to a unit: its lines from the battle log, the
 * levels of a cloud word, and the modifiers its province and condition bring. The log box and the
 * cloud box work alike: a build function clears, lays out and shows the box and binds its keys
 * without waiting, and a loop around it waits in modechange and builds again until the exit result
 * comes. battlebufftext instead adds lines to a box its caller has already begun, so it neither
 * clears nor shows one.
 */
#include "screens/info/battlelog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/english.h"
#include "runtime/log.h"
#include "scene3d/view/bvstate.h"
#include "screens/dialogs/textpages.h"
#include "world/battle/batlog.h"
#include "world/battle/battlefield.h"
#include "world/magic/enchquery.h"
#include "world/nations/names.h"
#include "world/provinces/scales.h"
#include "world/units/combatterms.h"
#include "world/units/statterms.h"
#include "world/units/unitflags.h"
#include "world/units/affliction.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

namespace {

constexpr int alignleft = 8;
constexpr int aligncentre = 9;

// LOGLEVEL is the first of four results in a row, 3 to 6, one for each detail level, so a new
// result must not take a number in that range.
constexpr int LOGEXIT = 1, LOGHELP = 2, LOGLEVEL = 3;

}  // namespace

// A line belongs to the unit when it is either the actor or the other party. A unr outside the
// table gives an empty title and counts as no battlefield object.
void battlelogbuild(int unr, int level)
{
    clearbox();
    boxtitle("%s", unr >= 0 && unr < MAXUNITS ? unitname(unr) : "");
    setboxwidthwrap(400);
    boxcontrol(alignleft);
    const bool object = unr >= 0 && unr < MAXUNITS && unit[unr].owner == OBJECTNATION;
    // batlog_last is the index of the last line, not a count, hence the <= in the loop. It is read
    // once so that the loop has a fixed end, and clamped to stay inside the array; -1 gives no
    // lines.
    const int last = std::min(batlog_last.load(), BATLOGLINES - 1);
    for (int i = 0; i <= last; i++) {
        const batlogline &l = batloglines[i];
        if (l.actor != unr && l.other != unr) continue;
        // Higher levels are finer detail: at level 2 the lines of levels 1 and 2 are shown.
        if (l.level > level) continue;
        // Battlefield objects' lines about one another are no ordinary
        // unit's affair.
        if (!object && l.other >= 0 && l.other < MAXUNITS && unit[l.other].owner == OBJECTNATION) continue;
        SBS(l.level <= 3 ? 0.85f : 0.75f);
        if (l.detail) boxtab(15);
        // The order of the tests matters: a level 1 line in which this unit is the other party
        // gets the first colour, not the one for level 1.
        if (l.other == unr)
            boxtextcolstr(0, 0.9f, 0.4f, 0.5f, 1, l.text);
        else if (l.level == 1)
            boxtextcolstr(0, 0.9f, 1, 0.5f, 1, l.text);
        else
            boxtextstr(0, l.text);
    }
    // Undoes the smaller scale left by the last log line, so the Exit text has its normal size.
    SBS(1);
    boxvspace(4);
    boxcontrol(aligncentre);
    boxtext(LOGEXIT, "Exit");
    showbox(-1, -1);
    addshortcut(LOGEXIT, key_esc);
    addshortcut(LOGEXIT, key_return);
    addshortcut(LOGEXIT, 'v');
    addshortcut(LOGHELP, '?');
    // Keys 1 to 4 answer 3 to 6; the key 3 gives 5, which viewbattlelog turns back into level 3.
    for (int k = 0; k < 4; k++) addshortcut(LOGLEVEL + k, '1' + k);
}

// Starts at level 4, the finest, and builds the box anew after each result that doesn't close it,
// so a changed level takes effect at once. The one value returned is LOGEXIT.
int viewbattlelog(int unr)
{
    // The keys of the box must not steer the battle view's camera behind it.
    struct camkeyhold {
        // The member initialiser runs before the constructor's body, so the old setting is saved
        // before it is zeroed. The destructor puts it back when the function returns.
        int kept = bvsw.camkeys;
        camkeyhold() { bvsw.camkeys = 0; }
        ~camkeyhold() { bvsw.camkeys = kept; }
    } hold;
    dbg("viewbattlelog: batland %d\n", batland);
    int level = 4;
    for (;;) {
        battlelogbuild(unr, level);
        const int r = modechange(1, 0);
        if (r == LOGEXIT) return r;
        if (r == LOGHELP) textpages(27);
        // Result 5 gives 5 - 3 + 1 = level 3.
        if (r >= LOGLEVEL && r < LOGLEVEL + 4) level = r - LOGLEVEL + 1;
    }
}

namespace {

// The text is used as a printf format with the level as its one argument, so each entry needs
// exactly one %d.
struct cloudline {
    int32_t bit;
    const char *text;
};
// The cloud box's order.
constexpr cloudline cloudlines[] = {
    {0x8, "Heat Cloud level %d"},       {0x1, "Frost Cloud level %d"},   {0x40, "Poison Cloud level %d"},
    {0x200, "Disease Cloud level %d"},  {0x1000, "Sulphur Cloud level %d"}, {0x8000, "Rust Cloud level %d"},
    {0x200000, "Sleep Cloud level %d"}, {0x40000, "Death Cloud level %d"}, {0x1000000, "Shimmering Lights level %d"},
    {0x8000000, "Leeching Cloud level %d"},
};

constexpr int CLOUDOK = 1;

}  // namespace

void cloudinfobuild(int32_t clouds)
{
    clearbox();
    boxtitle("Cloud Effect Info");
    boxcontrol(alignleft);
    for (const cloudline &c : cloudlines) {
        const int lv = cloudkindlevel(clouds, c.bit);
        // Kinds without a level are left out, so a word with no clouds gives a box with just the
        // title and Ok.
        if (lv > 0) {
            char line[80];
            std::snprintf(line, sizeof line, c.text, lv);
            boxtextstr(0, line);
        }
    }
    boxvspace(5);
    boxcontrol(aligncentre);
    boxtext(CLOUDOK, "Ok");
    showbox(-1, -1);
    addshortcut(CLOUDOK, key_esc);
    addshortcut(CLOUDOK, 'r');
    addshortcut(CLOUDOK, 'c');
}

int cloudinfobox(int32_t clouds)
{
    // Called once, outside the loop, so building the box again doesn't start the timer again.
    boxstarttimer();
    for (;;) {
        cloudinfobuild(clouds);
        if (modechange(1, 0) == CLOUDOK) return 1;
    }
}

namespace {

void fixline(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void fixline(const char *fmt, ...)
{
    // The line is cut at 199 characters; fixtext then works on the finished text, with the numbers
    // already in it.
    char line[200];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    fixtext(line, sizeof line, 0);
    boxtextstr(0, line);
}

int A(int unr, int key) { return static_cast<int>(uattr(unr, uk(key))); }

}  // namespace

// Kinds 1 and 2 get the province lines alone, while 3 and 9 go on to the unit's own condition. A
// negative province skips the first part but not the second.
void battlebufftext(int unr, int mnr, int kind)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    (void)mnr;
    const unitrec &u = unit[unr];
    const int lnr = unitprov(unr);
    if (lnr >= 0) {
        const int storm = A(unr, 174);
        if (storm != 0 && weatherstorm(lnr)) boxtext(0, "Storm: +%d", storm);
        const int a176 = A(unr, 176), a177 = A(unr, 177);
        // The two attributes pull against each other and equal values cancel. With 3 and 1 in
        // scale 2 the line is "Cold: +4"; with 1 and 3 in scale -2 it is "Heat: +4".
        if (a176 != a177) {
            const int d = a176 - a177, s = getscale(lnr, 2);
            if (s > 0) boxtext(0, "Cold: +%d", d * s);
            if (s < 0) boxtext(0, "Heat: +%d", d * s);
        }
        const int chaos = A(unr, 416), t = effturmoil(lnr);
        if (chaos != 0 && t != 0) fixline("Chaos Power: +%d", chaos * t);
        const int magic = A(unr, 324), ms = getscale(lnr, 5);
        // This scale counts downwards, hence the minus: attribute 1 in scale -3 gives +3.
        if (magic != 0 && ms != 0) fixline("Magic Power: +%d", -(magic * ms));
        const int death = A(unr, 484), ds_ = getscale(lnr, 3);
        if (death != 0 && ds_ != 0) fixline("Death Power: +%d", death * ds_);
        const int sloth = A(unr, 529), ss = getscale(lnr, 1);
        if (sloth != 0 && ss != 0) fixline("Sloth Power: +%d", sloth * ss);
        if (A(unr, 293) != 0) {
            const int dl = darknesslevel(lnr);
            if (dl > 0) fixline("Darkness: +%d", dl);
            if (dl < 0) fixline("Brightness: -%d", -dl);
        }
    }
    if (kind != 3 && kind != 9) return;
    const int cnr = u2c(unr);
    const heroic h = unitheroic(cnr);
    if (h.kind == 12 || h.kind == 113) boxtext(0, "Heroic Ability: +%d", h.str / 100);
    const int q = quicknessfactor(unr);
    // The factor is a percentage with 100 as normal; values between 50 and 200 give no line here.
    if (q >= 200) boxtext(0, "Quickness: +2");
    if (q <= 50) boxtext(0, "Slowed: -2");
    const uint64_t c = getunitflags3(unr), fa = getunitflags(unr);
    if (hasbit(c, 27)) boxtext(0, "Slimed: -2");
    if (hasbit(c, 28)) boxtext(0, "Frozen: -3");
    // Crippled hides Limp, so a unit with both shows one penalty.
    if (hasbit(u.affl, af_crippled))
        boxtext(0, "Crippled: -4");
    else if (hasbit(u.affl, af_limp))
        boxtext(0, "Limp: -1");
    const monrec &m = monster[u.mnr];
    if ((u.order == 3 || u.order == 5) && !hasbit(fa, uf1_berserk) && !(getmonflags2(unr) & mf_immobile) &&
        !(m.flags2 & (1u << 21)))
        boxtext(0, "Routing: -4");
    const bool sight = notblind(unr) != 0;
    // Blindness replaces the eye count altogether, so the two penalties are not listed together.
    if (hasbit(c, 12)) {
        boxtext(0, "%s", sight ? "Blind: -9" : "Blind: no effect");
    } else {
        const int e = static_cast<int>(ufx(unr, uk(802)));
        // This is the number of eyes above or below two: -1 is a one-eyed unit, 2 a four-eyed one.
        // With 2, four lost eyes give "Lost all 4 eyes" and one lost gives "Lost an eye". The
        // complete losses must be tested before the partial ones.
        const int extra = A(unr, 178);
        if (e > 0) {
            if (!sight)
                boxtext(0, "Lost %d eyes: no effect", e);
            else if (extra == -1)
                boxtext(0, "Lost his only eye: -9");
            else if (e == 2 && extra == 0)
                boxtext(0, "Lost both eyes: -9");
            else if (e >= extra + 2)
                boxtext(0, "Lost all %d eyes: -9", extra + 2);
            else if (e == 1)
                boxtext(0, "Lost an eye: -2");
            else
                boxtext(0, "Lost %d eyes: -2", e);
        }
    }
    if (swampprov(lnr) && !(getmonflags2(unr) & mf_swampsurvival) && !canfloat(unr)) boxtext(0, "Swamp penalty: -1");
    // Covers a dark penalty in a province whose own darkness level is 0, and needs the enchantment
    // to be found as well.
    if (darkpenalty(unr) > 0 && lnr >= 0 && darknesslevel(lnr) == 0 && findench(ench_darkdominion, -1, -1) >= 0)
        boxtext(0, "Slightly Dark: -1");
    if (A(unr, 186) > 0) boxtext(0, "Paralyzed: -all");
}
