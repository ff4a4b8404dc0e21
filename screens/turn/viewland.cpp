// The turn screen: the world map with the nation's provinces, the top bar,
// the current province's panel and the tokens of the commanders standing
// there, until the month is ended or the options menu leaves the game.
#include "screens/turn/viewland.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/frame/scenes.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "host/units/sensing.h"
#include "map/picture/bigmap.h"
#include "map/picture/overlay.h"
#include "map/view/arrows.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "map/view/planeswitch.h"
#include "media/sound/music.h"
#include "mods/core/modenable.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "scene3d/particles/particle.h"
#include "screens/province/provpanel.h"
#include "screens/province/topbar.h"
#include "screens/tokens/comtoken.h"
#include "screens/tokens/selection.h"
#include "screens/turn/latercodes.h"
#include "screens/turn/pathspread.h"
#include "screens/homes/homes.h"
#include "screens/messages/messages.h"
#include "screens/options/options.h"
#include "world/messages/msglist.h"
#include "screens/turn/turnmoves.h"
#include "screens/turn/turnstate.h"
#include "screens/worldmap/maplines.h"
#include "screens/worldmap/provdraw.h"
#include "world/armies/armycache.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/messages/scoutmsg.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/nationcount.h"
#include "world/nations/natvalues.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/nations/nationteams.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/unitstrat.h"

int gotoland = -1;
int gotocom = -1;
turnscreenrec tscreen;

int firstsel() { return comsel[0]; }

void setcurrentprov(int lnr)
{
    tscreen.lnr = lnr;
    clearcomsel();
    tscreen.listoffset = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) com[c].movearrow = 0;
    // Only a mark: the sums are made in takerequests at the next frame, however often the province
    // changes before that.
    tscreen.figsdirty = 1;
}

namespace {

constexpr uint64_t fa_newcom = 1ull << 35;  // flag word A: came this month
// Added to the nation's own filter word for the frame, so Tab can switch things on but not off.
constexpr int livefilterbits = 0x7DD;        // what Tab shows at once
// This bit is clear in livefilterbits (0x7DD), so holding Tab does not bring the neighbour lines.
// They need the bit in the nation's own filter word.
constexpr int mf_neighbours = 0x20;

// The backgrounds of the selection's figures and of the commander tokens.
char buttbg[folderlen + 16];
// The 16 extra bytes take the slash, the file name and the ending zero, 12 at most for the two
// names enterscreen writes.
char combg[folderlen + 16];

// What the screen switches on for its whole run and off again on leaving,
// whichever way it leaves. The map filters the player chose stay with his
// nation.
struct screenhold {
    // A member is built before the constructor's body and released after the destructor's, so the
    // morale hold spans the whole time the unit cache is on.
    squadmoralehold morale;
    explicit screenhold(int) { comunits_cache(1); }
    ~screenhold() { comunits_cache(0); }
};

// Needs resetscreen before it: the turn number is read from tscreen, and the other fields are set
// on top of the defaults.
void enterscreen(int firstprov, int nation)
{
    if (ConfirmGameInfoMods() == 1) {
        EnableGameInfoMods();
        maybeexecutemods();
    }
    tscreen.lnr = std::max(firstprov, 1);
    turn = tscreen.turnnbr;
    kingdom[nation].kint2 &= ~1;
    std::snprintf(buttbg, sizeof buttbg, "%s/buttbg.tga", datapath);
    std::snprintf(combg, sizeof combg, "%s/combg.tga", datapath);
    // Armies and squads are put in order before the caches are cleared, so nothing remembered from
    // the earlier state is left for the figures worked out below.
    fixarmynrs();
    removeemptysquads();
    clearsquadcache();
    clearlandcache(-1);
    clearinfocache();
    visinc(nation);
    for (int g = 0; g < 9; g++) topbargems[g] = visincome[g];
    tscreen.livefilter = kingdom[nation].kint1;
    cachearmysizes(nation);
    panelfigs = provfigs{};
    clearallscales();
    // Made as a request although tscreen.lnr already holds the province: takerequests then also
    // centres the map on it in the first frame, provided mayview allows it.
    gotoland = tscreen.lnr;
    gotocom = -1;
    clearcomsel();
    tscreen.centre = -1;
    turnmusic(gameinfo.era);
    tscreen.upkeep = nationarmystr(nation);
    // The mark is taken off before the order is considered, even with autoorder off or no
    // laboratory at hand. A commander is therefore given order 4 here once at most, and an order
    // the player chooses later is not overwritten when the screen opens again.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].owner != nation || !(unit[u].flags & fa_newcom)) continue;
        unit[u].flags &= ~fa_newcom;
        const int p = unit[u].lnr;
        if (settings.autoorder && comresearch(c, 0) > 0 && p > 0 && p < MAXLAND && land[p].fortowner == nation &&
            land[p].lab > 0) {
            com[c].hostorder = 4;
        }
    }
    clearmapmovecache();
    // The arrows of the orders as they stand when the month opens.
    dirtyarrows();
    countgods(nation, -1, 0);
    // The first frame already shows this month's reach, not the last one's.
    tscreen.spreadlnr = tscreen.spreadcom = -2;
    rebuildpathspread();
}

// Requests of the screens and keys, acted on at the start of a frame.
void takerequests()
{
    const int n = tscreen.nation;
    // A commander request becomes a province request when he stands elsewhere, replacing a
    // gotoland already set. With province 12 current and him in 40, gotoland becomes 40, the
    // province changes, the map is centred, and only then is he selected: setcurrentprov empties
    // the selection, so selecting him earlier would be lost.
    if (gotocom >= 0 && gotocom < MAXCOMS) {
        dbg("gotocom: %s\n", com[gotocom].name);
        const int u = nationcomunit(gotocom, n);
        if (u >= 0 && unit[u].lnr != tscreen.lnr) gotoland = unit[u].lnr;
    }
    if (gotoland > 0) {
        // A province the nation may not look at is passed over in silence.
        if (mayview(n, gotoland)) {
            setcurrentprov(gotoland);
            tscreen.centre = gotoland;
        }
        gotoland = -1;
    }
    // Reached by the request above in the same frame, and by a centre set elsewhere since the last
    // one. A number outside the land table is left alone.
    if (tscreen.centre > 0 && tscreen.centre < MAXLAND) {
        dbg("centre on province %d\n", tscreen.centre);
        savemapview();
        const int p = land2plane(tscreen.centre);
        if (p >= 0) sap(p);
        mapv.cx = landmap[tscreen.centre].x, mapv.cy = landmap[tscreen.centre].y;
        clampmapcentre();
        restoremapview();
        tscreen.centre = -1;
    }
    if (gotocom >= 0) {
        if (gotocom < MAXCOMS && nationcomunit(gotocom, n) >= 0) {
            clearcomsel();
            selectcom(gotocom);
            // Paging starts again at the first token and moves on one at a time until comonpage
            // stops answering 0 for him. MAXCOMS ends the search if that does not happen.
            tscreen.listoffset = 0;
            while (comonpage(gotocom, tscreen.listoffset) == 0 && tscreen.listoffset < MAXCOMS) tscreen.listoffset++;
        }
        gotocom = -1;
    }
    // Last of the steps, because a province change above sets the mark: the panel of this same
    // frame then shows the new province's figures.
    if (tscreen.figsdirty) {
        tscreen.income = getkinc0(n);
        countprovfigs(n, tscreen.lnr);
        tscreen.figsdirty = 0;
    }
}

void neighbourlines(int lnr)
{
    float x0, y0;
    L2S(lnr, &x0, &y0);
    for (int i = 0; i < MAXNBR; i++) {
        const int b = landmap[lnr].nbr[i];
        // The neighbour list ends at the first number below 1, while a neighbour on another plane
        // is merely skipped.
        if (b < 1) break;
        if (b >= MAXLAND || land2plane(b) != activeplane) continue;
        const int f = landmap[lnr].nbrflag[i];
        float r = 1, g = 1, bl = 1;
        // The bits are tried in the order 4, 1, 2, 8 and the first one set decides: a flag of 5
        // gives the dark grey of 4, not the pale blue of 1.
        if (f & 4) r = 0.2f, g = 0.2f, bl = 0.2f;
        else if (f & 1) r = 0.8f, g = 0.8f, bl = 1;
        else if (f & 2) r = 0.3f, g = 0.6f, bl = 1;
        else if (f & 8) r = 0.8f, g = 0.6f, bl = 0.3f;
        // Applied on top of the flag's colour, so the dark grey 0.2, 0.2, 0.2 turns into 0.2, 0.2,
        // 1.
        if (landmap[b].terrain & 4) bl = 1;
        float x1, y1;
        L2S(b, &x1, &y1);
        linearea(x0, mapv.sh - y0, x1, mapv.sh - y1, r, g, bl, 0.8f, 2, 0);
    }
}

void selectionfigures(float x, float y)
{
    imagebutton(0, x - 4, y - 3, 4 * 110, 16, 1, 1, 1, 0.9f, "%s", buttbg);
    int size = 0, supply = 0, siege = 0, patrol = 0;
    const int last = comsellast();
    for (int i = 0; i <= last; i++) {
        const int c = comsel[i];
        // The commander counts as one himself: two selected with 10 and 0 units give 12.
        size += 1 + comunits_total(c);
        supply += armysupply(c);
        siege += comsiegevalue(c);
        patrol += compatrolvalue(c);
    }
    // Patrol is summed first and divided by 20 once, rounded to the nearest: a sum of 29 shows 1
    // and 30 shows 2. Dividing per commander would lose the small shares, as three of 8 together
    // show 1 but each alone 0.
    struct fig {
        const char *fmt;
        int value;
        const char *tip;
    } figs[] = {
        {"Army size: %d", size, "The army size of the selected commanders and their armies."},
        {"Supply usage: %d", supply, "Total supply usage of the selected commanders and their armies."},
        {"Siege: %d", siege, "Total siege strength of the selected commanders and their armies."},
        {"Patrol: %d", (patrol + 10) / 20, "Total patrol strength of the selected commanders and their armies."},
    };
    for (const fig &f : figs) {
        if (textbutton(0, x, y, 11, 1, 1, 0.8f, 1, f.fmt, f.value) >= 0) areatooltip(f.tip);
        x += 110;
    }
}

// The boxes stack downwards from y, and y moves only after a box is shown. With no allied message
// the scout report takes the upper place.
void scoutboxes(float y)
{
    const int n = tscreen.nation;
    const struct {
        int m;
        const char *title;
    } boxes[] = {{sctmsg2(n, tscreen.lnr), "Allied Forces"}, {sctmsg(n, tscreen.lnr), "Scout Report"}};
    for (const auto &b : boxes) {
        if (b.m < 0 || b.m >= MAXMSG) continue;
        const char *text = msg[b.m].text;
        setboxwidth(220);
        // Tried in steps of a tenth: a text 1000 wide at full size is about 900 at 0.9, still over
        // 880, and fits at 0.8. The shrinking ends at about a half, so a very long text can still
        // need more lines.
        float size = 1;
        // The box keeps to four lines, its text shrinking to fit.
        while (size > 0.5f && textwidth(12 * size, text) > 4 * 220) size -= 0.1f;
        SBS(size);
        boxtitle("%s", b.title);
        boxtext(22, "%s", text);
        showbox(8, y);
        // Back to full size, or a shrunken text would also shrink what is drawn with boxes
        // afterwards.
        SBS(1);
        y -= 110;
    }
}

// A panelzoom of -1 means automatic and depends on comsinprov, so drawframe counts the commanders
// before it asks. A chosen size is held to 1 to 20 here, while the token buttons keep it within 6
// to 14.
int autotokensize()
{
    if (prefs.panelzoom == -1) return tscreen.comsinprov <= 5 ? 12 : 10;
    return std::clamp(prefs.panelzoom, 1, 20);
}

void drawtokens()
{
    const float areax = 40, areaw = static_cast<float>(virtw) - PANELW - 60;
    const int s = tscreen.tokensize;
    const float w = s * 9.0f, h = s * 10.0f;
    // tokencols and tokenrows are shared with the paging codes 42 and 43 in actoncode. At token
    // size 12 a token is 108 wide, so an area of 900 gives 900 / 112 = 8 columns. A window too
    // narrow for one token still gets one column, which keeps the divisions below from dividing by
    // zero.
    tokencols = std::max(1, static_cast<int>(areaw / (w + 4)));
    tokenrows = 2;
    const int n = tscreen.nation;
    // The gui's y runs upwards, so the first row is the upper one: at size 12 it starts at 8 + 124
    // = 132, the second at 8.
    float y0 = 8 + (tokenrows - 1) * (h + 4);
    if (tscreen.comsinprov > 0) {
        // Rows rounded up: with 8 columns, 8 commanders use one row and 9 use two. The backdrop
        // covers just the rows in use.
        const int used = std::min(tokenrows, (tscreen.comsinprov + tokencols - 1) / tokencols);
        imagebutton(0, areax - 4, y0 - (used - 1) * (h + 4) - 4, std::min(tscreen.comsinprov, tokencols) * (w + 4) + 4,
                    used * (h + 4) + 4, 1, 1, 1, 0.8f, "%s", combg);
    }
    textbutton(42, 10, y0 + h - 20, 16, 1, 1, 1, 1, "-");
    textbutton(43, 10, 12, 16, 1, 1, 1, 1, "+");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = nationcomunit(c, n);
        if (u < 0 || unit[u].lnr != tscreen.lnr || comonpage(c, tscreen.listoffset) != 1) continue;
        // The place is the number of the nation's living commanders here with a lower table
        // number, less the tokens scrolled past. The eleventh one has 10 before him; with an
        // offset of 8 that is place 2, the third token of the upper row when there are 8 columns.
        int pos = 0;
        for (int k = 0; k < c; k++) {
            const int v = com[k].unr;
            if (v >= 0 && v < MAXUNITS && unit[v].hp > 0 && unit[v].lnr == tscreen.lnr && unit[v].owner == n) pos++;
        }
        pos -= tscreen.listoffset;
        const int col = pos % tokencols, row = pos / tokencols;
        drawcomtoken(c, areax + col * (w + 4), y0 - row * (h + 4), w, h, selindex(c) >= 0 ? tok_selected : tok_plain,
                     600000, 100000);
    }
}

// Called for each frame, so the letters whose meaning depends on the province follow it as soon as
// it changes. The codes come back through modechange to actoncode.
void bindkeys()
{
    struct bind {
        int code, key;
    };
    // Several keys may give one code, as 'Q' and Escape do. The function keys are counted on from
    // key_f1, which needs their key codes to be consecutive.
    static constexpr bind plain[] = {
        {999, 'e'}, {994, key_esc}, {994, 'Q'}, {9, key_home}, {10, key_end}, {11, key_delete}, {12, key_insert},
        {41, 'a'}, {42, '-'}, {43, '+'}, {70, 'n'}, {72, '#'}, {72, 'g'}, {73, '>'}, {74, '<'}, {75, 'h'},
        {76, key_tab}, {78, 'j'}, {990, key_return}, {993, 'm'}, {1, 'r'}, {2, 't'}, {4, 's'},
        {5, key_f1}, {6, key_f1 + 1}, {7, key_f1 + 2}, {8, key_f1 + 3}, {44, key_f1 + 4}, {46, key_f1 + 5},
        {47, key_f1 + 6}, {983, key_f1 + 7}, {94, key_f1 + 8}, {3, key_f1 + 9}, {13, 'y'}, {14, 'u'}, {17, 'o'}, {19, 'd'},
        {26, '?'}, {71, 'v'}, {92, 'b'}, {95, 'c'}, {96, 'i'}, {98, 'V'}, {99, ' '}, {989, '$'}, {991, 'f'},
        {995, '!'},
    };
    for (const bind &b : plain) addshortcut(b.code, b.key);
    // A release binding answers in every frame the key is up: only while
    // Tab is held does its release mean anything.
    if (tscreen.tabheld) addreleaseshortcut(77, key_tab);
    // Keys 1 to 9 give 410 to 418, which actoncode turns into planes 0 to 8. With Ctrl the same
    // keys give 51 to 59.
    for (int k = 1; k <= 9; k++) addshortcut(410 + k - 1, '0' + k);
    static constexpr bind ctrl[] = {{93, key_home}, {985, 'o'}, {987, 'm'}, {50, 't'}, {88, '0'}, {91, 'f'},
                                    {996, 'i'}};
    for (const bind &b : ctrl) addshortcut2(b.code, b.key);
    for (int k = 1; k <= 9; k++) addshortcut2(50 + k, '0' + k);
    addaltshortcut(97, key_home);
    // The order letters; P and W depend on the province.
    const int n = tscreen.nation, l = tscreen.lnr;
    const bool held = land[l].owner == n || land[l].fortowner == n;
    static constexpr bind orders[] = {{121, 'A'}, {108, 'B'}, {109, 'C'}, {100, 'D'}, {132, 'E'}, {111, 'F'},
                                      {114, 'G'}, {148, 'I'}, {172, 'J'}, {133, 'K'}, {130, 'L'}, {160, 'M'},
                                      {171, 'O'}, {151, 'Q'}, {104, 'R'}, {107, 'S'}, {131, 'T'}, {117, 'U'},
                                      {103, 'X'}, {183, 'Y'}, {159, 'Z'}};
    for (const bind &b : orders) addshortcut(b.code, b.key);
    // A team mate's province counts as friendly for P but not as held for W: there P gives 106 and
    // W 174. In the nation's own province they give 106 and 173, in a stranger's 143 and 174.
    addshortcut(!held && !sameteam(n, land[l].owner) ? 143 : 106, 'P');
    addshortcut(held ? 173 : 174, 'W');
    addshortcut2(185, 'S');
}

void drawframe()
{
    // Nobody moves while a frame is built: the units' place index is
    // trusted for every province's army picture instead of checked 1500
    // times over.
    const unitindexhold hold;
    const int n = tscreen.nation;
    tscreen.livefilter = kingdom[n].kint1 | (tscreen.tabheld ? livefilterbits : 0);
    // A plane without its border picture (a world still being made) has no
    // overlay to paint.
    if (activeplane >= 0 && activeplane < MAXPLANES && bigmap[activeplane].border) updatemapoverlay(n, -1, 0);
    resetparticles2d();
    clearbox();
    setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
    takerequests();
    // Counted after takerequests, which may have changed the province. The token size, the
    // backdrop and the paging limits all use this number.
    tscreen.comsinprov = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = nationcomunit(c, n);
        if (u >= 0 && unit[u].lnr == tscreen.lnr) tscreen.comsinprov++;
        if (selindex(c) < 0) com[c].movearrow = 0;
    }
    const uint32_t mask = infolevel(tscreen.lnr, n);
    // The map reads the nation's filter word: this frame's live one.
    const int stored = kingdom[n].kint1;
    kingdom[n].kint1 = tscreen.livefilter;
    if (tscreen.livefilter & mf_neighbours) neighbourlines(tscreen.lnr);
    setlabelshadow();
    provinput.showtravel = tscreen.showmoves;
    if (activeplane >= 0 && activeplane < MAXPLANES)
        for (int i = std::max(plane[activeplane].first, 1); i <= plane[activeplane].last && i < MAXLAND; i++)
            drawprov(n, i, provview_game, i == tscreen.lnr);
    calcmovearrows(n, 0);
    drawmovearrows(framestate.frametime);
    // Put back as soon as the map is drawn, or the bits added for Tab would stay in the nation's
    // record after the key is let go.
    kingdom[n].kint1 = stored;
    if (tscreen.menus) {
        drawtopbar(n, tscreen.income, tscreen.upkeep, 1);
        drawprovpanel(n, tscreen.lnr, mask);
        selectionfigures(40, 8 + 2 * (tscreen.tokensize * 10.0f + 4));
    }
    bindkeys();
    if (tscreen.menus) scoutboxes(static_cast<float>(virth) - TOPBARH - 8);
    tscreen.tokensize = autotokensize();
    drawtokens();
    // The area covers the whole window and answers 15, or -15 for the other mouse button. These
    // are the map clicks that actoncode hands to mapmoveselected and rightclickmap.
    clickarealow(15, 0, 0, static_cast<float>(virtw), static_cast<float>(virth));
    if (tscreen.hint)
        textbuttoncent(0, virtw * 0.5f, virth * 0.5f, 16, 1, 1, 0.6f, 1,
                       "To select another province, right click on its flag");
}

// The code as the player's mouse buttons mean it.
int swapbuttons(int id)
{
    // The sign of a code tells the mouse button, negative for the right one. With rightmove set, a
    // left click on the map turns from 15 into -15 and selects a province, and gate codes change
    // sign likewise. Tokens and the rest keep their meaning.
    if (!settings.rightmove) return id;
    const int a = std::abs(id);
    if (a == 15 || (a >= 10000 && a <= 29999)) return -id;
    return id;
}

void zoomto(int how)
{
    if (activeplane < 0) return;
    const int W = mappicw(), H = mappich();
    // Code 10 goes to the current province at the plane's own zoom, 11 shows the whole picture and
    // 12 fills the window with it. For a window of 1600 by 900 and a picture of 3200 by 1200 the
    // ratios are 0.5 and 0.75: 11 takes 0.5, 12 takes 0.75.
    if (how == 10) {
        mapv.zoom = planeautozoom(activeplane);
        mapv.cx = landmap[tscreen.lnr].x, mapv.cy = landmap[tscreen.lnr].y;
    } else if (W > 0 && H > 0) {
        const float rx = static_cast<float>(mapv.sw) / W, ry = static_cast<float>(mapv.sh) / H;
        mapv.zoom = how == 11 ? std::min(rx, ry) : std::max(rx, ry);
        mapv.cx = W * 0.5f, mapv.cy = H * 0.5f;
        if (how == 12) dbg("zoom %f, %d %d\n", mapv.zoom, static_cast<int>(mapv.cx), static_cast<int>(mapv.cy));
    }
    clampmapzoom();
    clampmapcentre();
}

void rightclickmap()
{
    const int p = provunderpointer();
    dbg("rightclicked on lnr %d\n", p);
    if (p > 0 && (infolevel(p, tscreen.nation) & il_known)) setcurrentprov(p);
}

// The number ranges are sorted out first, then the single codes the screen handles itself. What is
// left goes to runturncode, so a new code must stay clear of the ranges above to get there.
void actoncode(int id)
{
    const int n = tscreen.nation;
    if (id >= 600000 && id < 600000 + MAXCOMS) {
        tokenclick(id - 600000);
        return;
    }
    if (std::abs(id) >= 10000 && std::abs(id) < 30000) {
        const int a = std::abs(id);
        // The code holds two numbers: 20037 calls gateclick with 37 and 1, and -10005 with 5, 0
        // and the right button.
        gateclick(a % 10000, a / 10000 - 1, id < 0);
        return;
    }
    if (id >= 410 && id <= 418) {
        switchplane(id - 410);
        return;
    }
    switch (id) {
    case 9:
        // Left as a request, so the next frame checks it and centres the map as for any other
        // jump.
        gotoland = kingdom[n].capital;
        return;
    case 10: case 11: case 12:
        zoomto(id);
        return;
    case 15:
        mapmoveselected();
        return;
    case -15:
        rightclickmap();
        return;
    case 41:
        selectall();
        return;
    case 42:
        tscreen.listoffset = std::max(0, tscreen.listoffset - tokencols);
        return;
    case 43:
        // A row further only while tokens remain beyond those shown. With 8 columns, 2 rows and 20
        // commanders, offset 0 is below 20 - 16 + 1 = 5 and becomes 8; 8 is not, and the last 12
        // are then in view.
        if (tokencols * tokenrows < tscreen.comsinprov &&
            tscreen.listoffset < tscreen.comsinprov - tokencols * tokenrows + 1)
            tscreen.listoffset += tokencols;
        return;
    case 70:
        nextidle();
        return;
    case 72:
        entermode(8);  // the prompt over the dimmed map, as every screen from here
        askgotoprov();
        return;
    case 73: case 74:
        // Steps from the size in use, not from the stored preference: an automatic 12 becomes 13
        // or 11. The preference then holds a fixed size and is no longer automatic.
        prefs.panelzoom = std::clamp(tscreen.tokensize + (id == 73 ? 1 : -1), 6, 14);
        return;
    case 75:
        tscreen.menus = !tscreen.menus;
        return;
    case 76: case 77:
        // bindkeys binds the release code 77 only while this is set, so the release ends its own
        // binding.
        tscreen.tabheld = id == 76;
        return;
    case 78:
        previdle();
        return;
    case 93:
        selectpretender();
        return;
    case 97:
        selectprophet();
        return;
    case 985:
        entermode(8);
        askmoveprov();
        return;
    case 987:
        tscreen.showmoves = !tscreen.showmoves;
        return;
    case 990:
        clearcomsel();
        return;
    case 994:
        optionsmenu(n, tscreen.gamename, tscreen.turnnbr, tscreen.gamenbr, tscreen.turnkey);
        // Copied from the global of the same name; anything but 0 ends the loop in viewland.
        tscreen.optionsresult = optionsresult;
        return;
    case 999:
        // An answer of 0 leaves the month running.
        tscreen.done = endturnok();
        return;
    // 901 is the code viewland gives itself after the message list, so that the pass does nothing
    // more.
    case 901: case 29: case 995: case 996:
        return;
    default:
        break;
    }
    if (id >= 60 && id <= 69) return;
    runturncode(id);
}

void resetscreen(int nation, int turnnbr)
{
    // The whole record is replaced, so selection anchors, paging and finished flags of the
    // previous nation do not carry over. Fields taken from a caller must be set after this.
    tscreen = turnscreenrec{};
    tscreen.nation = nation;
    tscreen.turnnbr = turnnbr;
}

}  // namespace

// Unlike viewland this takes no screenhold, so frames built this way run without the unit cache
// and morale hold it switches on.
void turnscreenopen(int firstprov, int nation, int turnnbr)
{
    fatalif(nation < 0 || nation > 499, "viewland: bad player");
    resetscreen(nation, turnnbr);
    enterscreen(firstprov, nation);
}

void turnscreenframe() { drawframe(); }

void viewland(int firstprov, int nation, int replays, const char *gamename, int turnnbr, int gamenbr, int openmsgs,
              unsigned turnkey)
{
    fatalif(nation < 0 || nation > 499, "viewland: bad player");
    resetscreen(nation, turnnbr);
    tscreen.replays = replays;
    // Only the pointer is kept: the caller's string must live as long as the screen uses it. Null
    // becomes an empty name.
    tscreen.gamename = gamename ? gamename : "";
    tscreen.gamenbr = gamenbr;
    tscreen.openmsgs = openmsgs;
    tscreen.turnkey = turnkey;
    screenhold hold(nation);
    enterscreen(firstprov, nation);
    while (!tscreen.done && tscreen.optionsresult == 0) {
        drawframe();
        int id;
        // The first frame is built before the messages open, and viewmsgs then takes the place of
        // waiting for a code.
        if (tscreen.firstframe && tscreen.openmsgs && nbrofmsg(nation) > 0) {
            viewmsgs(nation, tscreen.gamename);
            id = 901;
        } else {
            // The month opens with its boxes half faded in.
            if (tscreen.firstframe && settings.fade) boxstarttimer();
            id = swapbuttons(modechange(0, 6));
        }
        tscreen.firstframe = 0;
        // A screen opened from here may have put on its own box frames.
        loadguiborder();
        clearrhostack();
        // Cleared before the code is acted on, so a hint set by the action lasts for exactly the
        // next frame.
        tscreen.hint = 0;
        actoncode(id);
        // After each action, as it may have changed the province or the first selected commander
        // the spread was made for.
        rebuildpathspread();
    }
}
