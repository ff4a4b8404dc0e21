/*
 * Builds the description box of a nation and runs it until the player answers. The length of the
 * description sets the box width and how far the text sizes shrink, and both go through the whole
 * layout. Below the texts come rows of commanders, units and sites whose icons carry click ids
 * made of a base and a type number. nationfeatures shows the box, waits, and either returns an
 * answer or opens the box of the clicked icon and builds its own again.
 */
#include "screens/nations/features.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "newgame/nationtext/nationtext.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/headings.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/info/objects/objectboxes.h"
#include "screens/info/ustatbox.h"
#include "screens/turn/turnroutines.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/dscr.h"
#include "world/tables/monster.h"

namespace {

// FT_RANDOM has no button in the box; it comes only from the shortcuts on r and R.
constexpr int FT_OK = 1, FT_CANCEL = 2, FT_RANDOM = 3;
// The base tells which row was clicked, since one monster type may stand in both: 200045 is type
// 45 in the unit row. Each type number has to stay below 100000 for the ranges to remain apart.
constexpr int COMCLICK = 100000, UNITCLICK = 200000, SITECLICK = 300000;
constexpr int SITESHOWN = 10;  // start sites of each list shown
constexpr int GUISHEET = 27, TERRAINICON = 160;
constexpr int LINDNATION = 67;  // the mixed lands whose special troops have names of their own

constexpr nkey nk_startsite = static_cast<nkey>(52);
constexpr nkey nk_startsite2 = static_cast<nkey>(25);
constexpr nkey nk_futuresite = static_cast<nkey>(631);

// The special recruitment notes: the nation attribute and its note, with
// the mixed lands' own wording where it has one.
struct recnote {
    int attr;
    // Null where the mixed lands have no wording of their own; specialrecnotes then takes the
    // other text.
    const char *lind;
    const char *other;
};
// The order here is the order in which the notes are returned and drawn.
constexpr recnote RECNOTES[] = {
    {420, nullptr,
     "A special set of units & commanders will be available once a fort is built in a swamp province."},
    {416, "Giants of the Lost Tribe will be available for recruitment once a fort is built in a waste province.",
     "A special set of units & commanders will be available once a fort is built in a waste province."},
    {408,
     "Cynocephalians will be available for recruitment once a fort is built in a cave or highland province, as "
     "well as some mountain provinces.",
     "A special set of units & commanders will be available once a fort is built in a cave or highland province, "
     "as well as some mountain provinces."},
    {412,
     "Men of Great Orionde and their Half-man Slaves will be available for recruitment once a fort is built in a "
     "forest province",
     "A special set of units & commanders will be available once a fort is built in a forest province"},
    {404,
     "Little Horned Men of Piconye or the Lady Knights of Great Feminie will be available for recruitment once a "
     "fort is built in a plain or farmland province, as well as some mountain provinces.",
     "A special set of units & commanders will be available once a fort is built in a plain or farmland "
     "province, as well as some mountain provinces."},
};

// Text sizes: a long description shrinks everything a little so that the
// box still fits the screen.
struct featlayout {
    float width = 650;
    // Subtracted from the text sizes in nationfeaturesbox, so 0 leaves them as they are.
    float lower = 0;
};

featlayout layoutfor(int desclen)
{
    featlayout l;
    l.width = featboxwidth(desclen, &l.lower);
    return l;
}

// Writes the box title itself and returns nothing. A nation without an epithet gets its name
// alone, with no comma.
void nationtitle(int n)
{
    if (nation[n].epithet[0])
        boxtitle("%s, %s", nation[n].name, nation[n].epithet);
    else
        boxtitle("%s", nation[n].name);
}

// The step between icons of a row: the box width shared by the icons and
// one more, never closer than 20.
float iconstep(float width, int count) { return std::max(20.0f, width / float(count + 1)); }

// Draws the ordinary types, then the special ones after a gap of 20. It leaves newline mode at 0,
// so the caller must end the row; that lets recnoteicons add to the line of the units.
void iconrow(const featlayout &l, int n, const int *list, int count, const int *extra, int nextra, int click)
{
    // Both lists count towards the step, because they share one line.
    const float step = iconstep(l.width, count + nextra);
    float x = 0;
    auto one = [&](int m) {
        boxtab(x);
        drawmonicon(click + m, m, 100, 1, 1, 1, 1);
        char where[200];
        reclocationtext(n, m, where, sizeof where);
        // The place is added only when reclocationtext wrote one; otherwise the tooltip is the
        // bare name.
        if (where[0])
            boxtooltip("%s (%s)", monster[m].name, where);
        else
            boxtooltip("%s", monster[m].name);
        x += step;
    };
    setnewlinemode(0);
    for (int i = 0; i < count; i++) one(list[i]);
    if (nextra) x += 20;
    for (int i = 0; i < nextra; i++) one(extra[i]);
}

// Runs from the right edge leftwards, the first icon at width - 35 and each further one 30 to the
// left. Call it before newline mode returns to 1, or the icons leave the units' line.
void recnoteicons(const featlayout &l, int n)
{
    const char *notes[std::size(RECNOTES)];
    const int k = specialrecnotes(n, notes, int(std::size(notes)));
    float x = l.width - 35;
    for (int i = 0; i < k; i++) {
        boxtab(x);
        boxspritesize(0, GUISHEET, TERRAINICON + i, 0, 24);
        boxtooltip("%s", notes[i]);
        x -= 30;
    }
}

void siteicon(int s, float x, float alpha, bool future)
{
    // Keeps numbers outside the table away from site[s]; such an entry draws nothing, but its
    // place in the row stays empty.
    if (s <= 0 || s >= MAXSITES) return;
    boxtab(x);
    boxspritescaledcol(SITECLICK + s, 36, sitesprite(s), 0, 1, 1, 1, alpha, 1.0f);
    if (future)
        boxtooltip("%s (this site is not available from the start, but might appear later on)", site[s].name);
    else
        boxtooltip("%s", site[s].name);
}

void siterow(int n)
{
    // A site the definition names twice is still one site.
    int shown[3 * SITESHOWN], nshown = 0;
    // Records a site and tells whether it was new. Three lists of at most SITESHOWN entries each
    // can call it 30 times, exactly the room in shown.
    auto fresh = [&](int s) {
        for (int i = 0; i < nshown; i++)
            if (shown[i] == s) return false;
        shown[nshown++] = s;
        return true;
    };
    setnewlinemode(0);
    float x = 0;
    for (int i = 0; i < SITESHOWN; i++) {
        const int s = nationdefattrnth(n, nk_startsite, 0, i);
        if (s <= 0) break;
        // A repeated site is skipped before x moves, so it leaves no gap, though it still uses up
        // one of the ten entries read.
        if (!fresh(s)) continue;
        siteicon(s, x, 1, false);
        x += 40;
    }
    for (int i = 0; i < SITESHOWN; i++) {
        // This list counts sites from 0, so 0 stands for site 1. That is why the value for a
        // missing entry is -1 and why 1 is added before the number is used.
        const int s = nationdefattrnth(n, nk_startsite2, -1, i);
        if (s < 0) break;
        if (!fresh(s + 1)) continue;
        siteicon(s + 1, x, 1, false);
        x += 40;
    }
    // A small extra gap sets the later sites apart; they are also drawn half transparent.
    x += 5;
    for (int i = 0; i < SITESHOWN; i++) {
        const int s = nationdefattrnth(n, nk_futuresite, 0, i);
        if (s <= 0) break;
        if (!fresh(s)) continue;
        siteicon(s, x, 0.5f, true);
        x += 40;
    }
    setnewlinemode(1);
}

void worshipline(int n)
{
    // Only a valid leader other than the nation itself makes it a follower; a negative number
    // reads as a nation with its own pretender.
    const int leader = kingdom[n].nationnr;
    const dominionrec &d = dominion[n];
    if (leader >= 0 && leader != n)
        boxtext(0, "%s follows %s, %s.", nation[n].name, kingdom[n].godname, d.titles);
    else
        boxtext(0, "%s worships the pretender %s, %s.", nation[n].name, kingdom[n].godname, d.titles);
}

}  // namespace

float featboxwidth(int desclen, float *lower)
{
    // A description of 1600 characters gives width 700 and 0.05 smaller text. At a text scale of
    // 1.5 that becomes 1050, cut to virtw - 50 where the screen is narrower.
    float w = 650, l = 0;
    if (desclen >= 1701) {
        w = 700;
        l = 0.1f;
    } else if (desclen >= 1501) {
        w = 700;
        l = 0.05f;
    }
    if (lower) *lower = l;
    // A text scale below 1 counts as 1, so small text never narrows the box.
    const float scale = std::max(1.0f, glstart.textscale);
    return std::min(w * scale, float(virtw - 50));
}

int specialrecnotes(int n, const char **notes, int max)
{
    int k = 0;
    for (const recnote &r : RECNOTES) {
        // Stops before writing past the caller's array.
        if (k >= max) break;
        if (nationdefattr(n, static_cast<nkey>(r.attr)) <= 0) continue;
        // The pointers lead to constant text in the table, so the caller doesn't free them and may
        // keep them.
        notes[k++] = n == LINDNATION && r.lind ? r.lind : r.other;
    }
    return k;
}

void nationfeaturesbox(int n, int showworship, int withcancel)
{
    // A bad nation is fatal here, whereas nationfeatures turns it away with NF_CANCEL before
    // calling.
    fatalif(n < 0 || n >= MAXNATIONS, "nationfeatures: bad nation");
    const char *desc = dscrtext(eradscr(n));
    const int dlen = int(std::strlen(desc));
    dbg("dlen = %d\n", dlen);
    const featlayout l = layoutfor(dlen);
    clearbox();
    clearmonbuttons();
    setboxwidth(l.width);
    // The height limit shrinks as text grows: 560 at scale 1, 540 at scale 1.5.
    setboxmaxh(600 - 40 * std::max(1.0f, glstart.textscale));
    // The nation's flag at both ends of the line under the title.
    nationtitle(n);
    setnewlinemode(0);
    boxnationflag(0, n);
    boxtab(l.width - 24);
    boxnationflag(0, n);
    setnewlinemode(1);

    SBS(0.9f - l.lower);
    boxtext(0, "%s", desc);
    guiheading("National Features");
    boxtext(0, "%s", dscrtext(summarydscr(n)));
    char scales[600];
    // The line appears only if scalebonustext wrote something.
    if (scalebonustext(n, scales, sizeof scales) > 0) boxtext(0, "Scales & Blesses: %s", scales);
    boxtext(0, "Buildings: %s", buildingstext(n));
    if (showworship) worshipline(n);
    endsubbox();

    natrecruits r{};
    collectrecruits(n, &r);
    // For these two nations the special lists are sorted with the flag set; the ordinary lists
    // always use 0.
    const int uwsort = n == 19 || n == 66;
    sortcomtypes(n, r.coms, r.ncoms, 0);
    sortcomtypes(n, r.specialcoms, r.nspecialcoms, uwsort);
    sortunittypes(r.units, r.nunits, 0);
    sortunittypes(r.specialunits, r.nspecialunits, uwsort);

    // Headings and icons use different sizes, so the size is switched before and after each row.
    // Both give up l.lower.
    SBS(0.65f - l.lower);
    boxtext(0, "Commanders");
    SBS(1.25f - l.lower);
    iconrow(l, n, r.coms, r.ncoms, r.specialcoms, r.nspecialcoms, COMCLICK);
    setnewlinemode(1);
    SBS(0.65f - l.lower);
    boxtext(0, "Units");
    SBS(1.25f - l.lower);
    iconrow(l, n, r.units, r.nunits, r.specialunits, r.nspecialunits, UNITCLICK);
    recnoteicons(l, n);
    setnewlinemode(1);
    SBS(0.65f - l.lower);
    boxtext(0, "Sites");
    SBS(1.25f - l.lower);
    siterow(n);

    SBS(1.0f - l.lower);
    boxline();
    setnewlinemode(0);
    boxtext(FT_OK, "Ok");
    if (withcancel) {
        boxgap(20);
        boxtext(FT_CANCEL, "Cancel");
    }
    setnewlinemode(1);
    addshortcut(FT_OK, key_return);
    addshortcut(FT_RANDOM, 'r');
    addshortcut(FT_RANDOM, 'R');
    // Escape means Cancel where that is offered. Without it Escape counts as Ok, and the caller
    // gets NF_OK.
    addshortcut(withcancel ? FT_CANCEL : FT_OK, key_esc);
    SBS(1.0f);
    showbox(-1, -1);
}

int nationfeatures(int n, int showworship, int withcancel)
{
    if (n < 0 || n >= MAXNATIONS) return NF_CANCEL;
    for (;;) {
        nationfeaturesbox(n, showworship, withcancel);
        const int id = modechange(1, 0);
        // -1 stands for no answer yet, because NF_CANCEL is 0 and has to count as one.
        int answer = -1;
        if (id == FT_OK) answer = NF_OK;
        if (id == FT_RANDOM) answer = NF_RANDOM;
        if (id == FT_CANCEL && withcancel) answer = NF_CANCEL;
        if (answer >= 0) {
            clearbox();
            return answer;
        }
        // A click on an icon opens its box, and the loop then builds the description again. An id
        // outside these ranges only redraws it.
        if (id >= COMCLICK && id < COMCLICK + monstercap)
            showmonstats(id - COMCLICK, 2, 0);
        else if (id >= UNITCLICK && id < UNITCLICK + monstercap)
            showmonstats(id - UNITCLICK, 0, 0);
        else if (id >= SITECLICK && id < SITECLICK + MAXSITES)
            featbox(id - SITECLICK, -2);
    }
}
