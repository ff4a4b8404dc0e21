/*
 * Shows a nation's messages as a paged list, opens single ones and carries out their jumps to
 * places, commanders and battles. The list loop draws a page, gets a code from modechange and
 * works out from its range which message was meant and what to do with it. Reading runs in an
 * inner loop that steps from message to message, with battles handed to the battle summary and the
 * rest shown here. A jump leaves its target in the globals gotoland and gotocom; once one of them
 * is set, the list closes and answers the message's index. A replay sets no target here, so the
 * list stays open after it.
 */
#include "screens/messages/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "events/diplomacy/warlevel.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/view/mapview.h"
#include "media/sound/music.h"
#include "runtime/english.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/textpages.h"
#include "screens/history/history.h"
#include "screens/messages/battlesummary.h"
#include "screens/replays/replays.h"
#include "screens/magic/researchscreen.h"
#include "screens/turn/turnroutines.h"
#include "screens/turn/turnstate.h"
#include "screens/worldmap/worldmap.h"
#include "world/messages/msgfields.h"
#include "world/messages/msglist.h"
#include "world/nations/disciple.h"
#include "world/nations/names.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Lies above the fixed codes and just below ML_READ, so it cannot be mistaken for a message.
constexpr int EXITID = 999;
constexpr int LISTSLOT = 0;
constexpr int NOPREVIEW = 1989;  // maps hold provinces 1..1988
constexpr int ICONFILE = 27;
constexpr int SCROLLICON = 252, RESEARCHICON = 253, HISTORYICON = 254, BATTLEICON = 255;
constexpr int SEASONICON = 256;  // 256..259 spring, summer, fall, winter
constexpr int TEXTLEN = MSGTEXTLEN;
constexpr float PREVIEWSIDE = 150;

// List results.
enum : int {
    ML_FIRSTBATTLE = 1,
    ML_HELP = 2,
    ML_RESEARCH = 10,
    ML_HISTORY = 11,
    ML_NEXTPAGE = 12,
    ML_PREVPAGE = 13,
    // Each range holds a code for every message of a full store: with
    // ranges of 2000 the 2001st message answered as a goto.
    ML_READ = 1000,
    // A code is the start of its range plus the message's index, so ML_READ + 7 = 1007 reads
    // message 7 and ML_GOTO + 7 jumps from it. The ranges follow each other without overlap, and
    // taking the start off again gives the index.
    ML_GOTO = ML_READ + MAXMSG,
    ML_BATTLEPROV = ML_GOTO + MAXMSG,
    ML_TARGET = ML_BATTLEPROV + MAXMSG,
    ML_END = ML_TARGET + MAXMSG,
};
// Single-message results.
enum : int {
    // Internal to the single message's box; readmsg turns them into its own answers from 0 to 4.
    RM_COPY = 1,
    RM_HELP = 2,
    RM_NEXT = 3,
    RM_PREV = 4,
    RM_GOTO = 5,
    RM_TARGET = 6,
    RM_HISTORY = 11,
    RM_ACCEPT = 12,
    RM_REJECT = 13,
};

// The commander's unit when it lives and stands in a province; -1 else.
int standingunit(int c)
{
    // The bounds are checked before each table is read, as the number comes from a message and may
    // name nobody.
    if (c < 0 || c > highestcom || c >= MAXCOMS) return -1;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0) return -1;
    return u;
}

// Takes the -1 of standingunit as it is and answers false for it.
bool ownunit(int u, int nation) { return u >= 0 && unit[u].owner == nation; }

bool landok(int l) { return l >= 1 && l <= highestland; }

// The first line of the text, cut at the marker of the effects.
void firstline(const char *text, char *out, int size)
{
    // One place is kept for the closing zero. The marker is cut after the line has been copied:
    // "Victory##EFFgold" becomes "Victory", and a line that begins with the marker becomes empty.
    int n = 0;
    while (text[n] && text[n] != '\n' && n < size - 1) n++;
    std::snprintf(out, size, "%.*s", n, text);
    if (char *eff = std::strstr(out, "##EFF")) *eff = 0;
}

void rowicon(int nation, const msgrec &m)
{
    const int t = reftype(m);
    if (t == mt_province) {
        const int l = refnbr(m);
        // The fort's owner is shown only when the nation's infolevel has its lowest bit set;
        // otherwise the row gets flag -1, so the list does not give away what the nation cannot
        // know.
        const int owner = landok(l) && (infolevel(l, nation) & 1) ? land[l].fortowner : -1;
        boxnationflag(0, owner >= 0 && owner < MAXNATIONS ? owner : -1);
    } else if (t == mt_commander) {
        const int c = refnbr(m);
        const int u = c >= 0 && c <= highestcom && c < MAXCOMS ? com[c].unr : -1;
        // The portrait is kept for the nation's own commanders; a foreign or missing one gets the
        // plain scroll.
        if (u >= 0 && u < MAXUNITS && unit[u].owner == nation)
            drawmonicon(0, unit[u].mnr, 50, 1, 1, 1, 1);
        else
            boxspritesize(0, ICONFILE, SCROLLICON, 4, 20);
    } else if (t == mt_battle) {
        boxnationflag(0, extra(m, 0));
        boxnationflag(0, extra(m, 1));
        boxspritesize(0, ICONFILE, BATTLEICON, 4, 20);
    } else if (t == mt_research) {
        boxspritesize(0, ICONFILE, RESEARCHICON, 4, 20);
    } else if (t == mt_gameend) {
        boxspritesize(0, ICONFILE, HISTORYICON, 4, 20);
    } else {
        boxspritesize(0, ICONFILE, SCROLLICON, 4, 20);
    }
}

void rowbuttons(int nation, int n, const msgrec &m)
{
    const int t = reftype(m);
    boxtab(400);
    if (t == mt_province) {
        if (landok(refnbr(m))) boxtext(ML_GOTO + n, "Goto province");
    } else if (t == mt_commander) {
        const int u = standingunit(refnbr(m));
        // A commander who is dead, foreign or in no province cannot be jumped to, so the province
        // noted in the message takes his place. gotomsg makes the same choice when the button is
        // used.
        if (ownunit(u, nation))
            boxtext(ML_GOTO + n, "Goto commander");
        else if (refnbr2(m) > 0)
            boxtext(ML_GOTO + n, "Goto province");
        if (extra(m, 5) > 0) {
            boxtab(518);
            boxtext(ML_TARGET + n, "Goto province");
        }
    } else if (t == mt_battle) {
        // A battle uses both ranges: this one goes to the province, while ML_GOTO, elsewhere a
        // jump on the map, starts the replay.
        if (landok(refnbr2(m))) boxtext(ML_BATTLEPROV + n, "Goto province");
        if (refnbr(m) != 0) {
            boxtab(518);
            boxtext(ML_GOTO + n, "View Battle");
        }
    } else if (t == mt_research) {
        boxtext(ML_RESEARCH, "View research");
    } else if (t == mt_gameend) {
        boxtext(ML_HISTORY, "View history");
    }
}

// A page of the list: the box's item table holds some 50000 items, which a
// full store of 10000 messages would overflow (its last messages lost), and
// a box of every message took longer to build than a frame lasts.
constexpr int PAGEROWS = 250;

// The listed messages of the nation: how many, and which are on the page.
int listedcount(int nation)
{
    int n = 0;
    for (int k = 0; k <= highmsg && k < MAXMSG; k++) n += islistedmsg(nation, k) ? 1 : 0;
    return n;
}

void buildlist(int nation, int page)
{
    clearbox();
    useslider(LISTSLOT);
    boxtitle("%s", "Messages");
    setboxwidth(600);
    boxcontrol(8);
    SBS(1.2f);
    setnewlinemode(0);
    // Three turns share a picture. With turn % 12 = 7 the division gives 2 and so icon 258, fall.
    const int season = SEASONICON + (turn % 12) / 3;
    boxspritesize(0, ICONFILE, season, 4, 20);
    boxgap(6);
    boxtextcut(0, 500, "%s", nationtitle(nation, isdisciple(nation) ? 1 : 0, 0));
    boxtab(570);
    boxspritesize(0, ICONFILE, season, 4, 20);
    setnewlinemode(1);
    SBS(0.8f);
    boxtext(0, "%s", datestr(-1));
    SBS(1);
    const int first = page * PAGEROWS;
    // The pages' steps stay in the box's head, above the scrolled rows.
    const int total = listedcount(nation);
    if (total > PAGEROWS) {
        // Rounds up: 600 messages make (600 + 249) / 250 = 3 pages. The last of them has first =
        // 500 and is headed "Messages 501-600 of 600".
        const int pages = (total + PAGEROWS - 1) / PAGEROWS;
        boxcontrol(9);
        setnewlinemode(0);
        if (page > 0) {
            boxtext(ML_PREVPAGE, "Previous page");
            boxgap(20);
        }
        boxtext(0, "Messages %d-%d of %d", first + 1, std::min(first + PAGEROWS, total), total);
        if (page + 1 < pages) {
            boxgap(20);
            boxtext(ML_NEXTPAGE, "Next page");
        }
        setnewlinemode(1);
        boxcontrol(8);
    }
    boxvspace(4);
    boxline();
    boxmark();
    int row = 0, listed = 0;
    for (int n = 0; n <= highmsg && n < MAXMSG && row < PAGEROWS; n++) {
        if (!islistedmsg(nation, n)) continue;
        // Counts listed messages and not store indices, because messages that are not listed lie
        // between them. On page 1 the first 250 are passed over.
        if (listed++ < first) continue;
        const msgrec &m = msg[n];
        boxheadbar(row % 2 ? 2 : -1, 600);
        row++;
        setnewlinemode(0);
        rowicon(nation, m);
        boxtab(40);
        char line[TEXTLEN];
        firstline(m.text, line, sizeof line);
        // Battles in which the nation took no part are drawn at half strength.
        const bool faded = reftype(m) == mt_battle && extra(m, 0) != nation && extra(m, 1) != nation;
        const float a = faded ? 0.5f : 1;
        // A message without a usable first line still needs something to click on, so dots and its
        // type number are shown.
        if (line[0])
            boxtextcutcol(ML_READ + n, 1, 1, 1, a, 350, "%s", line);
        else
            boxtextcutcol(ML_READ + n, 1, 1, 1, a, 350, "..... (%d)", reftype(m));
        boxtooltip("%s", "Read entire message");
        rowbuttons(nation, n, m);
        setnewlinemode(1);
    }
    boxvspace(3);
    boxcontrol(9);
    boxtext(EXITID, "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_return);
    addshortcut(EXITID, 'm');
    addshortcut(ML_FIRSTBATTLE, 'v');
    addshortcut(ML_HELP, '?');
    showbox(-1, -1);
    saveslider(LISTSLOT);
}

// The next listed message above n (below n with step -1); n when none.
int steplisted(int nation, int n, int step)
{
    for (int k = n + step; k >= 0 && k <= highmsg && k < MAXMSG; k += step)
        if (islistedmsg(nation, k)) return k;
    return n;
}

bool targetset() { return gotoland >= 0 || gotocom >= 0; }

// Reads message n and the ones the player steps to; true when a goto set a
// target.
bool readingloop(int nation, const char *gamename, int n)
{
    for (;;) {
        const msgrec &m = msg[n];
        // Both screens give the same answers, so the switch need not know which of them was shown.
        const int r = reftype(m) == mt_battle ? readvcrmsg(nation, gamename, n, refnbr(m), refnbr2(m))
                                              : readmsg(nation, gamename, n);
        switch (r) {
        // At either end of the list the index stays as it was, and the same message opens again.
        case 2: n = steplisted(nation, n, 1); break;
        case 3: n = steplisted(nation, n, -1); break;
        // Mode 1 takes a battle to its province, where mode 0 would start the replay.
        case 1: gotomsg(nation, gamename, n, 0, 1); return targetset();
        case 4: gotomsg(nation, gamename, n, 0, 2); return targetset();
        default: return false;
        }
    }
}

// Splits the text at the effects marker.
void splittext(const char *text, char *body, char *effects)
{
    const char *eff = std::strstr(text, "##EFF");
    if (!eff) {
        std::snprintf(body, TEXTLEN, "%s", text);
        effects[0] = 0;
        return;
    }
    // For "Won##EFFgold" the body is "Won" and the effects are "gold", as the marker's five
    // characters are stepped over. Both buffers must hold TEXTLEN characters.
    std::snprintf(body, TEXTLEN, "%.*s", int(eff - text), text);
    std::snprintf(effects, TEXTLEN, "%s", eff + 5);
    fixtext(effects, TEXTLEN, 0);
}

void buildmessage(int n, const char *body, const char *effects, int preview)
{
    const msgrec &m = msg[n];
    const int t = reftype(m);
    clearbox();
    setboxwidth(550);
    boxcontrol(8);
    // With a province to show, the text is narrowed to 395 to leave room for the map from 400 on;
    // with -1 it takes the full width.
    if (preview >= 0) {
        setnewlinemode(0);
        const int text = boxtextwidth(0, 395, body);
        boxtab(400);
        setnewlinemode(1);
        // A square beside the text, the line as tall as the taller of the
        // two: a callback item is only a line of text tall by itself.
        const int square = boxcallback2(RM_GOTO, PREVIEWSIDE, preview, msgmappreview);
        setitemheight(square, std::max(PREVIEWSIDE, itemheight(text)));
    } else {
        boxtextwidth(0, 550, body);
    }
    if (effects[0]) {
        boxvspace(4);
        SBS(0.85f);
        boxtextcolstr(0, 1, 1, 0.7f, 0.85f, effects);
        SBS(1);
    }
    boxvspace(8);
    boxcontrol(9);
    if (t == mt_proposal) {
        boxtext(RM_ACCEPT, "Accept Proposal");
        boxtext(RM_REJECT, "Reject Proposal");
    }
    if (t == mt_gameend) boxtext(RM_HISTORY, "View history");
    if (t == mt_commander && refnbr(m) >= 0) {
        if (standingunit(refnbr(m)) >= 0)
            boxtext(RM_GOTO, "Goto commander");
        else if (refnbr2(m) > 0)
            boxtext(RM_GOTO, "Goto province");
    }
    if (t == mt_commander && extra(m, 5) > 0) boxtext(RM_TARGET, "Goto targeted province");
    // Added for every type of message, so there is always a way out of the box.
    boxtext(EXITID, "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_return);
    addshortcut(RM_COPY, 'c');
    addshortcut(RM_COPY, 'C');
    addshortcut(RM_HELP, '?');
    addshortcut(RM_NEXT, 'n');
    addshortcut(RM_NEXT, key_right);
    addshortcut(RM_PREV, 'p');
    addshortcut(RM_PREV, 'j');
    addshortcut(RM_PREV, key_left);
    // The key works without a button or a map as well. If the message then yields no target, the
    // reading loop ends and the list comes back.
    addshortcut(RM_GOTO, 'g');
    showbox(-1, -1);
}

}  // namespace

void msglistbox(int nation)
{
    clearslider(LISTSLOT);
    buildlist(nation, 0);
}

int msgpreviewprov(int n)
{
    // Numbers outside the store answer -1, which callers take as no preview.
    if (n < 0 || n > highmsg || n >= MAXMSG) return -1;
    const msgrec &m = msg[n];
    int l = -1;
    if (reftype(m) == mt_province) {
        l = refnbr(m);
    } else if (reftype(m) == mt_commander) {
        // The targeted province comes first, then the province of the message, and last the place
        // where the commander's unit stands now.
        if (extra(m, 5) > 0) {
            l = extra(m, 5);
        } else if (refnbr2(m) > 0) {
            l = refnbr2(m);
        } else {
            const int c = refnbr(m);
            const int u = c >= 0 && c <= highestcom && c < MAXCOMS ? com[c].unr : -1;
            if (u >= 0 && u < MAXUNITS) l = unit[u].lnr;
        }
    }
    return l >= 1 && l < NOPREVIEW ? l : -1;
}

void msgmappreview(float x, float y, float w, float h, int lnr)
{
    // The same bounds as in msgpreviewprov, checked again because the number is used as an index
    // into landmap below.
    if (lnr < 1 || lnr >= NOPREVIEW) return;
    // The square at the top of the item's place.
    const float side = std::min(w, h);
    // The y axis runs upwards: an item 150 wide and 200 tall has its square lifted by 50.
    y += h - side;
    w = h = side;
    const int p = land2plane(lnr);
    if (p < 0) return;
    // The plane and the view are globals shared with the main map. Both are put back after
    // drawing, and a return added in between would leave the main map looking at the message's
    // province.
    const int keepplane = activeplane;
    const mapviewrec keepview = mapv;
    activeplane = p;
    setmapview(x, y, w, h, mapv.sw, mapv.sh);
    drawbigmap(-1, landmap[lnr].x, landmap[lnr].y, 0.5f, x, y, w, h, 1, 1);
    mapv = keepview;
    // The rim over the square, the map showing through it.
    char rim[sizeof datapath + 16];
    // The 16 places beyond the size of datapath are enough for "/frame.tga", which has 10
    // characters.
    std::snprintf(rim, sizeof rim, "%s/frame.tga", datapath);
    drawtexpart(rim, 0, 0, 4096, 4096, x, y, w, h, 1, 1, 1, 0.5f);
    activeplane = keepplane;
}

int readmsg(int nation, const char *, int n)
{
    fatalif(n < 0 || n > highmsg || n >= MAXMSG, "readmsg: bad msgnbr");
    // Static to keep two full texts off the stack. The next call overwrites them, so this function
    // must not be entered again while its loop runs.
    static char body[TEXTLEN], effects[TEXTLEN];
    splittext(msg[n].text, body, effects);
    const int preview = msgpreviewprov(n);
    for (;;) {
        buildmessage(n, body, effects, preview);
        const int r = modechange(1, 0);
        switch (r) {
        // Copies the body alone; the effects shown below it are not included.
        case RM_COPY: setclipboard(body); break;
        case RM_HELP: textpages(12); break;
        case RM_HISTORY: playhistory(); break;
        case RM_NEXT: clearbox(); return 2;
        case RM_PREV: clearbox(); return 3;
        case RM_GOTO: clearbox(); return 1;
        case RM_TARGET: clearbox(); return 4;
        case RM_ACCEPT:
            // The answer goes to the sender of the proposal, and the box closes so that it cannot
            // be answered twice from here.
            acceptnap(nation, msgfrom(msg[n]));
            clearbox();
            return 0;
        case RM_REJECT:
            declinenap(nation, msgfrom(msg[n]));
            clearbox();
            return 0;
        case EXITID: clearbox(); return 0;
        default: break;
        }
    }
}

void gotomsg(int nation, const char *gamename, int n, int seed, int mode)
{
    dbg("gotomsg: msgnr %d, mode %d\n", n, mode);
    // Without a message the seed alone can name a battle; with neither nothing happens.
    if (n < 0) {
        if (seed != 0) viewseedbattle(nation, gamename, seed);
        return;
    }
    if (n > highmsg || n >= MAXMSG) return;
    const msgrec &m = msg[n];
    switch (reftype(m)) {
    case mt_province:
    case mt_retreat: gotoland = refnbr(m); break;
    case mt_commander: {
        if (mode == 2 && extra(m, 5) > 0) {
            // Held to the highest province in use, so a larger number in the message does not lead
            // past the map.
            gotoland = std::min(extra(m, 5), highestland);
            break;
        }
        // The commander is set first and taken back if he is not a living one of this nation in a
        // province. The message's own province then serves instead, when it has one.
        gotocom = refnbr(m);
        if (ownunit(standingunit(refnbr(m)), nation)) break;
        gotocom = -1;
        if (refnbr2(m) > 0) gotoland = std::min(refnbr2(m), highestland);
        break;
    }
    case mt_battle:
        // A seed given by the caller goes before the one in the message, and a message without a
        // positive seed starts no replay.
        if (mode == 1)
            gotoland = refnbr2(m);
        else if (refnbr(m) > 0)
            viewseedbattle(nation, gamename, seed != 0 ? seed : refnbr(m));
        break;
    default: break;
    }
}

int viewmsgs(int nation, const char *gamename)
{
    fatalif(nation < 0 || nation > 499, "viewmsgs: bad pl");
    dbg("Viewmessages player %d game '%s'\n", nation, gamename ? gamename : "");
    loadguiborder();
    clearslider(LISTSLOT);
    // A single message about the end of the game is enough to change the music, and the search
    // stops there so it is started once.
    for (int n = 0; n <= highmsg && n < MAXMSG; n++) {
        if (msg[n].msgtype == mt_gameend) {
            startmusic(-5, 1);
            break;
        }
    }
    int page = 0;
    for (;;) {
        buildlist(nation, page);
        const int r = modechange(1, 0);
        saveslider(LISTSLOT);
        int n = -1;
        bool moved = false;
        if (r == EXITID) {
            clearbox();
            return -1;
        } else if (r == ML_NEXTPAGE || r == ML_PREVPAGE) {
            const int pages = (listedcount(nation) + PAGEROWS - 1) / PAGEROWS;
            // The page stays between 0 and the last one. With no messages pages is 0, and the max
            // keeps the upper bound from falling to -1.
            page = std::clamp(page + (r == ML_NEXTPAGE ? 1 : -1), 0, std::max(pages - 1, 0));
            // The scroll position belongs to the page just left, so the new one starts from the
            // top.
            clearslider(LISTSLOT);
        } else if (r == ML_FIRSTBATTLE) {
            // Takes the first listed battle of the whole store, whatever page is shown.
            int first = -1;
            for (int k = 0; k <= highmsg && k < MAXMSG && first < 0; k++)
                if (islistedmsg(nation, k) && reftype(msg[k]) == mt_battle) first = k;
            dbg("vfb %d\n", first);
            if (first >= 0) {
                gotomsg(nation, gamename, first, 0, 0);
                SetMainEventMode(5);
            }
        } else if (r == ML_HELP) {
            textpages(13);
        } else if (r == ML_RESEARCH) {
            viewresearch(nation);
        } else if (r == ML_HISTORY) {
            playhistory();
        } else if (r >= ML_READ && r < ML_GOTO) {
            n = r - ML_READ;
            if (n <= highmsg) moved = readingloop(nation, gamename, n);
        } else if (r >= ML_GOTO && r < ML_BATTLEPROV) {
            n = r - ML_GOTO;
            gotomsg(nation, gamename, n, 0, 0);
            SetMainEventMode(5);
            // Viewing a battle sets no target, so the loop goes on and draws the list again; a
            // real jump ends it.
            moved = targetset();
        } else if (r >= ML_BATTLEPROV && r < ML_TARGET) {
            n = r - ML_BATTLEPROV;
            gotomsg(nation, gamename, n, 0, 1);
            moved = targetset();
        } else if (r >= ML_TARGET && r < ML_END) {
            n = r - ML_TARGET;
            gotomsg(nation, gamename, n, 0, 2);
            moved = targetset();
        }
        if (moved) {
            clearbox();
            return n;
        }
    }
}
