/*
 * Runs the game tools menu and the pretender browser. The menu loop builds a box, waits for an
 * answer, starts the chosen tool and builds the box again. The browser works the same way: it
 * scans the design files, loads each into a temporary commander to draw its row, and turns a
 * clicked id back into nation and slot through its row table. Loading may raise highestcom and
 * highestunit, so each successful loadscratch is paired with a dropscratch given the values saved
 * before it.
 */
#include "screens/tools/gametools.h"

#include <cstdio>
#include <cstring>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gamefiles/passhash.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/opendoc.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/reader/mapfile.h"
#include "mods/core/modenable.h"
#include "newgame/create/era.h"
#include "newgame/pretender/design.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/dialogs/headings.h"
#include "screens/homes/homes.h"
#include "screens/mapedit/mapeditor.h"
#include "screens/info/ustatbox.h"
#include "screens/options/prefs.h"
#include "screens/randmap/randmap.h"
#include "screens/pretender/pretender.h"
#include "screens/turn/turnroutines.h"
#include "units/mounts.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

enum : int {
    // The first three must stay consecutive and in this order, since gametools passes id - GT_GOD
    // on as 0, 1 or 2.
    GT_GOD = 1,
    GT_TEAMGOD = 2,
    GT_DISCIPLE = 3,
    GT_VIEW = 4,
    GT_EXIT = 9,
    GT_MAPEDIT = 12,
    GT_RANDOMMAP = 14,
    GT_MANUAL = 15,
    GT_USERDATA = 16,
};

// Row r answers 1000 + r and its delete text 5000 + r; with the bases closer together than MAXROWS
// the two ranges would overlap.
constexpr int BP_EXIT = 1, BP_ROW = 1000, BP_DEL = 5000;
constexpr int MAXROWS = 500;
// The search goes on while the misses are at most 50, so designs in slots 0 and 51 are both found,
// but a gap of 51 slots ends it.
constexpr int MISSRUN = 50;  // numbers in a row without a design end a nation's search
constexpr const char *ERANAMES[] = {"", "Early Ages", "Middle Ages", "Late Ages"};

struct bprow {
    int nation, slot;
};

struct browserstate {
    // Counts every row shown and can pass MAXROWS, while row holds only the first 500, so it must
    // be capped before it serves as a limit for row.
    int rows = 0;
    bprow row[MAXROWS];
};

bool designcounts(int n, int slot)
{
    char p[2600];
    // The tests run left to right and stop at the first failure: the path has to exist before the
    // file is looked for, and a file with a bad checksum counts as missing.
    return gamefilepath(p, sizeof p, "newlords", 0, n, slot) && regularfile(p) && checkcrc(p);
}

// The design loaded into a scratch commander: its commander, or -1 when it
// did not load (the scratch slots given back).
int loadscratch(int n, int slot, char *hash, int *kind)
{
    // Saved before scratchcom takes its slots, so that a failed load can put both marks back as
    // they were.
    const int keepcom = highestcom, keepunit = highestunit;
    const int c = scratchcom();
    fatalif(c < 0 && highestcom + 1 >= MAXCOMS, "bp1");
    fatalif(c < 0, "bp2");
    const int got = lnl("newlords", n, c, com[c].unr, hash, slot, kind);
    if (got <= 0) {
        dbg("  Failed to load god\n");
        killcomunit(c);
        highestcom = keepcom;
        highestunit = keepunit;
        return -1;
    }
    return c;
}

// Ends the use of a scratch commander. The two marks must be the values from before loadscratch,
// or the freed slots would still be counted as in use.
void dropscratch(int c, int keepcom, int keepunit)
{
    killcomunit(c);
    highestcom = keepcom;
    highestunit = keepunit;
}

void buildbrowser(browserstate &s, const char *title, int nfilter, int kfilter, int era)
{
    s.rows = 0;
    clearbox();
    boxtitle("%s", title);
    setboxwidth(300);
    boxcontrol(8);
    if (nfilter >= 0) boxvspace(15);
    int lastera = -1, shade = 0;
    for (int e = 1; e <= 3; e++) {
        if (era > 0 && e != era) continue;
        for (int n = 5; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
            if (nfilter >= 0 && n != nfilter) continue;
            if (nation[n].era != e || nation[n].rowstate == NATROW_EMPTY || !nation[n].filestem[0]) continue;
            for (int slot = 0, misses = 0; slot < NEWLORDSLOTS && misses <= MISSRUN; slot++) {
                if (!designcounts(n, slot)) {
                    misses++;
                    continue;
                }
                misses = 0;
                const int keepcom = highestcom, keepunit = highestunit;
                char hash[HDRSTRLEN] = "";
                int kind = 0;
                const int c = loadscratch(n, slot, hash, &kind);
                if (c < 0) continue;
                // The kind is known only after loading, so designs that the filter rejects are
                // loaded too and released by the same dropscratch below.
                if (kfilter < 0 || kind == kfilter) {
                    // The era bar waits for the first row of its era, so an era without matching
                    // designs gets no heading. With a nation filter there are no bars.
                    if (nfilter < 0 && e != lastera) {
                        boxvspace(5);
                        boxtextbar(0, 0.3f, 0.3f, 0.4f, 0.8f, "%s", ERANAMES[e]);
                        lastera = e;
                    }
                    // The design rules look at a design through the nation's
                    // pretender; the nation's own is given back at once.
                    const int16_t god = kingdom[n].god;
                    kingdom[n].god = static_cast<int16_t>(c);
                    const int bad = fg(n, -1, kind);
                    kingdom[n].god = god;
                    const int r = s.rows;
                    boxheadbar(shade ? 2 : 1, 300);
                    shade = !shade;
                    setnewlinemode(0);
                    boxnationflag(0, n);
                    boxtooltip("This pretender leads %s, %s", nation[n].name, nation[n].epithet);
                    boxtab(25);
                    const int u = com[c].unr;
                    boxspritesize(0, 33, monster[unit[u].mnr].spr, 4, 20);
                    if (hash[0]) {
                        boxtab(50);
                        boxspritescaled(0, 27, 250, 0, 0.5f);
                        boxtooltip("This pretender uses a password");
                    }
                    boxtab(70);
                    // Rows past the 500th are drawn with id 0, because they have no row entry to
                    // turn a click back into a design.
                    const int id = r < MAXROWS ? BP_ROW + r : 0;
                    if (bad) {
                        boxtextaligned(id, 1, 0.5f, 0.4f, 1, "%s", com[c].name);
                        boxtooltip("This pretender is in violation of the current game rules, maybe it was created "
                                   "with a different mod or an outdated version of Varnholde 6.");
                    } else {
                        boxtext(id, "%s", com[c].name);
                    }
                    // The stars tell kinds apart in a mixed list; under a kind filter all rows
                    // would carry the same one.
                    if (kfilter < 0 && kind == 1) {
                        boxtab(225);
                        boxtext(0, "*");
                        boxtooltip("This is a pretender created for a disciple game");
                    } else if (kfilter < 0 && kind == 2) {
                        boxtab(225);
                        boxtext(0, "**");
                        boxtooltip("This is a disciple");
                    }
                    boxtab(255);
                    boxtext(r < MAXROWS ? BP_DEL + r : 0, "<del>");
                    setnewlinemode(1);
                    if (r < MAXROWS) s.row[r] = {n, slot};
                    s.rows++;
                }
                // Has to follow the last use of c, since the row's name and picture are read from
                // the scratch commander.
                dropscratch(c, keepcom, keepunit);
            }
        }
    }
    dbg("browsepretenders: %d designs\n", s.rows);
    boxvspace(5);
    boxcontrol(9);
    boxtext(BP_EXIT, "Exit");
    addshortcut(BP_EXIT, key_esc);
    useslider(3);
    showbox(-1, -1);
}

void viewdesign(const bprow &r)
{
    const int keepcom = highestcom, keepunit = highestunit;
    char hash[HDRSTRLEN] = "";
    int kind = 0;
    const int c = loadscratch(r.nation, r.slot, hash, &kind);
    if (c < 0) return;
    char typed[40] = "";
    // A design without a password opens at once. Otherwise the typed word must match the stored
    // hash, and leaving the prompt empty ends quietly, without the wrong password message.
    bool open = !hash[0];
    if (hash[0] && askstring2("Enter Password", typed, 33, 1)) open = checkpassword(hash, typed);
    if (open)
        ustatbox(com[c].unr, nullptr, 0, kind == 2 ? 0 : 3);
    else if (typed[0])
        boxmsg("Wrong password");
    std::memset(typed, 0, sizeof typed);
    dropscratch(c, keepcom, keepunit);
}

void deletedesign(const bprow &r)
{
    char p[2600];
    // The result is not looked at: the browser scans the files again afterwards, so one that could
    // not be removed simply shows up again.
    if (gamefilepath(p, sizeof p, "newlords", 0, r.nation, r.slot)) std::remove(p);
}

void userdatafolder()
{
    if (openfolder(confpath) < 0) {
        boxmsgc("Failed to open directory:\n%s", confpath);
        return;
    }
    boxmsgc("Directory containing Varnholde 6 user data:\n\n%s\n\nIt has been opened in a separate window. If no "
            "separate window appeared, you can find it manually using the path above.",
            confpath);
}

}  // namespace

// Loops until Exit, which answers -1, or with pick set until a row is chosen, which answers its
// slot. Viewing and deleting go back to a freshly built list.
int browsepretenders(const char *title, int nationfilter, int kindfilter, char *name, int pick, int *nationout,
                     int era)
{
    dbg("browsepretenders %d %d\n", kindfilter, pick);
    maybeexecutemods();
    clearslider(3);
    if (nationout) *nationout = 0;
    // Static, so the 500 rows stay off the stack. Each build starts the table over, so an id is
    // good only for the list it was clicked in.
    static browserstate s;
    int answer = -1;
    for (;;) {
        buildbrowser(s, title ? title : "", nationfilter, kindfilter, era);
        const int id = modechange(1, 0);
        // Saved before the next build clears the box, so that the list can keep its place after a
        // view or a deletion.
        saveslider(3);
        // Caps the count at the stored rows, so that the lookups in s.row below stay in range.
        const int rows = s.rows < MAXROWS ? s.rows : MAXROWS;
        if (id == BP_EXIT) break;
        if (id >= BP_DEL && id < BP_DEL + rows) {
            deletedesign(s.row[id - BP_DEL]);
            continue;
        }
        const bool rowclick = id >= BP_ROW && id < BP_ROW + rows;
        if (pick && rowclick) {
            const bprow r = s.row[id - BP_ROW];
            const int keepcom = highestcom, keepunit = highestunit;
            int kind = 0;
            const int c = loadscratch(r.nation, r.slot, nullptr, &kind);
            if (c >= 0) {
                // name needs room for 51 bytes. If the design does not load it is left as it was,
                // though slot and nation are still handed back.
                if (name) mystrcpy(name, com[c].name, 51);
                dropscratch(c, keepcom, keepunit);
            }
            if (nationout) *nationout = r.nation;
            answer = r.slot;
            break;
        }
        // A negated row id opens the view even while picking, so -1002 shows the third row; a
        // plain row click gets here only when pick is 0.
        if (rowclick || (id <= -BP_ROW && id > -BP_ROW - rows)) viewdesign(s.row[(rowclick ? id : -id) - BP_ROW]);
    }
    clearbox();
    return answer;
}

int browsepretenders(int nation, int role, const char *title, char *name, int size)
{
    char picked[60] = "";
    // Only roles 1 and 2 filter; any other, such as 0, lists all kinds.
    const int kind = role == 1 || role == 2 ? role : -1;
    const int slot = browsepretenders(title, nation, kind, picked, 1, nullptr, 0);
    // Written only after a choice, so leaving by Exit keeps the caller's text.
    if (slot >= 0 && name && size > 0) mystrcpy(name, picked, size);
    return slot;
}

int hasdesign(int nation, int role)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    return countnewlords(nation, role == 1 || role == 2 ? role : -1) > 0;
}

void gametools()
{
    boxstarttimer();
    hasallowedplayers = 0;
    for (;;) {
        // Built anew each round, since the tools started below use the box too; the browser, for
        // one, leaves it cleared.
        clearbox();
        boxtitle("Game Tools");
        setboxwidth(250);
        SBS(0.9f);
        guiheading("Pretender Creation");
        boxtext(GT_GOD, "Create a Pretender God");
        boxtext(GT_TEAMGOD, "Create a Pretender God for disciple game");
        boxtext(GT_DISCIPLE, "Create a Disciple");
        boxtext(GT_VIEW, "View Created Pretenders");
        endsubbox();
        guiheading("Map Creation");
        boxtext(GT_MAPEDIT, "Map Editor");
        boxtooltip("Tool to help creating your own maps. Read the mapedit.pdf file if you want to know how to create "
                   "a new map.");
        boxtext(GT_RANDOMMAP, "Random Map Creator");
        boxtooltip("Tool used to create random Varnholde 6 maps.");
        endsubbox();
        guiheading("Other");
        boxtext(GT_MANUAL, "Manuals & Introduction Videos");
        boxtooltip("This will open the Varnholde 6 introduction web page in your web browser. Here you can find "
                   "introduction videos as well as the complete documentation.");
        boxtext(GT_USERDATA, "Open User Data Directory");
        boxtooltip("This will open a file explorer with the user data directory. This is where you find your save "
                   "data as well as install maps and mods for Varnholde 6.");
        endsubbox();
        boxvspace(8);
        boxcontrol(9);
        boxtext(GT_EXIT, "Exit");
        addshortcut(GT_EXIT, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 9);
        if (id == GT_EXIT) break;
        switch (id) {
        case GT_GOD:
        case GT_TEAMGOD:
        case GT_DISCIPLE: {
            // An era of 0 or less leads straight back to the menu.
            const int era = chooseera(1);
            if (era > 0) dg(-1, era, 1, "", id - GT_GOD, 1);
            break;
        }
        // No nation, kind or era filter and pick 0: designs of all kinds are listed, and a click
        // opens one instead of choosing it.
        case GT_VIEW: browsepretenders("View Pretenders", -1, -1, nullptr, 0, nullptr, 0); break;
        case GT_MAPEDIT: errorcheckmap(); break;
        case GT_RANDOMMAP: RMC(); break;
        case GT_MANUAL: openmanual(); break;
        case GT_USERDATA: userdatafolder(); break;
        default: break;
        }
    }
    clearbox();
}
