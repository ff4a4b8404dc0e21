// The Hall of Fame and the Pretenders of the World.
#include "screens/nations/nations.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ai/provinces/provquery.h"  // whether two nations touch: a rule of the map the computer players share
#include "events/diplomacy/warlevel.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "newgame/create/gameinfo.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/nations/features.h"
#include "screens/info/ustatbox.h"
#include "screens/messages/pmsgscreen.h"
#include "screens/overview/overview.h"
#include "screens/pretender/pretender.h"
#include "screens/turn/turnroutines.h"
#include "units/heroes.h"
#include "world/armies/commagic.h"
#include "world/magic/enchquery.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/nations/teams.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"

namespace {

constexpr int EXITID = 999;
// A hero's click id is HEROBASE plus the unit number, far above EXITID, so hof can tell the two
// apart by range.
constexpr int HEROBASE = 100000;
constexpr int ICONFILE = 10;   // the small icons: stars
constexpr int STARICON = 18;
// The global enchantment that lets its caster and allies read foreign
// heroes' stories.
constexpr int ENCH_FOREIGNHEROES = 15;
// An upper bound for walking a team; the walk normally ends sooner, at the first negative member.
constexpr int MAXTEAM = 100;

// The viewer's byte for how much of the nation's bless effect is known, and
// whether an emissary to it is on its way.
uint8_t &blessknown(int viewer, int other) { return kingdom[viewer].kset2[other]; }
bool emissaryout(int viewer, int other) { return kingdom[viewer].kset1[other] == HERALD_SENT; }

// The result lives in a static buffer that the next call overwrites, so use it before calling
// again. Text beyond 199 characters is cut.
const char *lowered(const char *text)
{
    static char b[200];
    std::snprintf(b, sizeof b, "%s", text);
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which letters outside ASCII can have.
    for (char *p = b; *p; p++) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return b;
}

// The flag of the hero's nation and who the hero is to it.
void heroflag(int unr, int code)
{
    const unitrec &u = unit[unr];
    const int n = u.owner;
    const int cnr = u.cnr;
    // A commander number outside the table leaves the name empty, so the tooltips never read past
    // com.
    const char *name = cnr >= 0 && cnr < MAXCOMS ? com[cnr].name : "";
    boxnationflag(code, n >= 0 && n < MAXNATIONS ? n : -1);
    // An owner outside the table was drawn as flag -1 and gets no tooltip, since the names below
    // index the nation tables.
    if (n < 0 || n >= MAXNATIONS) return;
    // The first match wins, so a unit with both flags is called the God and not the Prophet.
    // Owners 0 to 4 get no follower line; the pretender list starts at 5 as well.
    if (u.flags2 & ufbit(uf2_god))
        boxtooltip("%s is the God of %s", name, nationname(n, 0));
    else if (u.flags & ufbit(uf1_prophet))
        boxtooltip("%s is the Prophet of %s", name, kingdom[n].godname);
    else if (n > 4)
        boxtooltip("%s is a follower of %s", name, nationtitle(n, 1, 0));
}

void heroline(int place)
{
    const int cnr = hoflist[place];
    // A hero who fell is remembered no longer than one who rose to godhood.
    const bool fallen = cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS &&
                        unit[com[cnr].unr].hp <= 0;
    // An empty place, a fallen hero and a negative score all print "None", and the return keeps
    // them away from the fatal checks below.
    if (cnr < 0 || fallen || hofscore(cnr) < 0) {
        boxtext(0, "%s", "None");
        return;
    }
    fatalif(cnr >= MAXCOMS, "hof: bad m");
    const int unr = com[cnr].unr;
    // Checked before the reference to the unit is taken, as everything drawn from here on reads
    // it.
    fatalif(unr < 0 || unr >= MAXUNITS, "hof: bad u");
    const comrec &c = com[cnr];
    const unitrec &u = unit[unr];
    setnewlinemode(0);
    // The id holds the unit number and not the commander number, because hof passes it straight to
    // ustatbox.
    drawmonicon(HEROBASE + unr, u.mnr, 100, 1, 1, 1, 1);
    boxgap(4);
    boxtextcut(HEROBASE + unr, 170, "%s", c.name);
    boxtooltip("Stories are being told about %s and %s %s", c.name, isfemale(unr) ? "her" : "his",
               lowered(heroabilityname(c.heroability)));
    // The tab stops 200, 340 and 400 repeat those of the headings in buildhof; change them
    // together. 230 only places the stars beside the flag.
    boxtab(200);
    heroflag(unr, 0);
    boxtab(230);
    // Many stars stand closer together.
    const int stars = xpstars(unr);
    // Stars stand 15 apart up to six of them; seven stand about 14.3 apart and ten stand 10 apart.
    // That holds the run to about 100, short of the kills column at 340. The test for zero also
    // keeps the division valid.
    if (stars > 0) iconrun(0, ICONFILE, STARICON, stars, 43, std::min(15.0f, 100.0f / static_cast<float>(stars)));
    boxtab(340);
    boxtext(0, "%d", u.kills);
    boxtab(400);
    boxtext(0, "%d", u.xp);
    setnewlinemode(1);
}

// Only builds and shows the box; hof waits for the click and calls this again after each one.
void buildhof()
{
    clearbox();
    boxtitle("%s", "Hall of Fame");
    setboxwidth(460);
    boxcontrol(8);
    setnewlinemode(0);
    boxtext(0, "%s", "Name");
    boxtab(200);
    boxtext(0, "%s", "Nation");
    boxtab(340);
    boxtext(0, "%s", "Kills");
    boxtab(400);
    boxtext(0, "%s", "Exp.");
    setnewlinemode(1);
    boxline();
    // The size comes from the game's settings and indexes hoflist, so it is held to 0 through
    // HOFLEN.
    const int places = std::clamp<int>(gameinfo.hofsize, 0, HOFLEN);
    for (int i = 0; i < places; i++) {
        boxheadbar(i % 2 ? 2 : 1, 460);
        heroline(i);
    }
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_f1 + 2);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
}

// ---- Pretenders of the World ----

constexpr int NATIONBASE = 1000, BLESSBASE = 2000, MISSIVEBASE = 3000;

// Controllers 0 and 3 are left out. The negative ones pass, so defeated nations stay in the list.
bool listed(int n) { return kingdom[n].controller != 0 && kingdom[n].controller != 3; }

const char *controllername(int c)
{
    switch (c) {
    case 1: return "Human";
    case 2: return "AI";
    case -1:
    case -2: return "Defeated";
    default: return "???";
    }
}

// The first case that fits is shown: an emissary under way, a common god, a pact, a shared border,
// and last no contact. An emissary therefore hides even a pact until he is back.
void relation(int viewer, int n)
{
    const bool diplomacy = !(gameinfo.gameflags & gf_nodiplo);
    // With diplomacy off the code is 0 and the relation can't be clicked; otherwise it leads to a
    // missive to n.
    const int code = diplomacy ? MISSIVEBASE + n : 0;
    // Negative levels are pacts. Below -10 the pact stands and the notice is -level - 10, so -13
    // shows NAP-3. From -10 to -1 it is running out, so -4 shows NAP-4*.
    const int level = rawwarlevel(viewer, n);
    if (emissaryout(viewer, n)) {
        boxtext(0, "%s", "waiting");
        boxtooltip("%s", "A diplomatic emissary was sent last month, we are currently waiting for him to return.");
    } else if (sameteam(viewer, n) || level == WL_TEAM) {
        boxtext(0, "%s", "same god");
    } else if (level < -10) {
        boxtext(code, "NAP-%d", -level - 10);
        boxtooltip("%s", "Non-aggression pact with this many turns notice before a war can start.");
    } else if (level < 0) {
        boxtext(code, "NAP-%d*", -level);
        boxtooltip("%s", "This non-aggression pact is counting down and will soon end.");
    } else if (teamborders(viewer, n, 1, 1) > 0) {
        // Our own level is 0 or higher here, so the word depends on how the other side stands
        // towards us: 0, negative or positive.
        const int theirs = rawwarlevel(n, viewer);
        boxtext(code, "%s", theirs == 0 ? "apprehensive" : theirs < 0 ? "unknown" : "war");
    } else {
        boxtext(0, "%s", "---");
        boxtooltip("%s", "We currently have no contact with this nation.");
    }
}

void pretenderrow(int viewer, int n, int shade)
{
    boxheadbar(shade, 600);
    setnewlinemode(0);
    boxnationflag(NATIONBASE + n, n);
    boxtextcut(NATIONBASE + n, 240, "%s", nationtitle(n, 1, 0));
    boxtooltip("Nation info for %s", nationname(n, 0));
    boxtab(280);
    // The viewer's own row leaves the relation blank.
    if (n != viewer)
        relation(viewer, n);
    else
        boxtext(0, "%s", " ");
    boxtab(400);
    boxtext(0, "%s", controllername(kingdom[n].controller));
    boxtab(500);
    // A disciple's row leaves the blessing blank; for the others the entry is clickable only once
    // the viewer's byte is above 0.
    if (!isdisciple(n)) {
        if (blessknown(viewer, n) > 0) {
            boxtext(BLESSBASE + n, "%s", "known");
        } else {
            boxtext(0, "%s", "---");
            boxtooltip("%s",
                       "Nothing is known about the bless effect this Pretender God bestows upon its sacred troops.");
        }
    } else {
        boxtext(0, "%s", " ");
    }
    setnewlinemode(1);
}

void buildpretenders(int viewer)
{
    clearbox();
    boxtitle("%s", "Pretenders of the World");
    setboxwidth(600);
    boxcontrol(8);
    // With this flag the table is dropped entirely and only Exit remains.
    if (gameinfo.gameflags & gf_nonationinfo) {
        boxtext(0, "%s", "No info on other nations is available");
    } else {
        setnewlinemode(0);
        boxtext(0, "%s", "Name");
        boxtab(280);
        boxtext(0, "%s", "Relation");
        boxtab(400);
        boxtext(0, "%s", "Controller");
        boxtab(500);
        boxtext(0, "%s", "Blessing");
        setnewlinemode(1);
        boxline();
        bool disciples = false;
        // A second member, index 1, under any listed leader is enough to make this a game with
        // disciples, and the search stops there.
        for (int t = 5; t < MAXNATIONS && !disciples; t++)
            if (listed(t) && teamleader(t) == t && teammember(t, 1) >= 0) disciples = true;
        int row = 0;
        for (int t = 5; t < MAXNATIONS; t++) {
            // Only a leader opens a group, so followers appear below their leader and not at their
            // own number.
            if (!listed(t) || teamleader(t) != t) continue;
            for (int i = 0; i < MAXTEAM; i++) {
                const int n = teammember(t, i);
                // A negative member ends the team, while the next test merely skips one who is
                // unlisted or now has another leader.
                if (n < 0) break;
                if (!listed(n) || teamleader(n) != t) continue;
                // With disciples the shade tells leader from follower; without them the rows
                // simply alternate.
                const int shade = disciples ? (n == t ? 0 : 1) : (row % 2 ? 2 : 1);
                pretenderrow(viewer, n, shade);
                row++;
            }
        }
    }
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_f1 + 3);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
}

}  // namespace

void hof(int nation)
{
    // Foreign heroes' stories are open to a nation whose team keeps the
    // enchantment that gathers them.
    const bool foreign = nation >= 0 && nation < MAXNATIONS && findench_ally(ENCH_FOREIGNHEROES, -1, nation) >= 0;
    for (;;) {
        buildhof();
        const int r = modechange(1, 0);
        clearbox();
        if (r == EXITID) return;
        const int unr = r - HEROBASE;
        // Ids that are no hero land outside the range and only redraw the list.
        if (unr < 0 || unr >= MAXUNITS) continue;
        // Without the enchantment only heroes of the viewer's own team open; a click on another
        // redraws the list.
        if (foreign || sameteam(unit[unr].owner, nation)) ustatbox(unr, nullptr, 0, stat_inplay);
    }
}

void viewpretenders(int nation)
{
    // The nation is tested before it is passed to teamleader, and the leader's number is tested
    // because it indexes the viewer's table below.
    if (nation < 0 || nation >= MAXNATIONS || teamleader(nation) < 0 || teamleader(nation) >= MAXNATIONS) {
        dbg("*** dno: bad p\n");
        return;
    }
    // A nation knows its own god's blessing.
    blessknown(nation, teamleader(nation)) = 5;
    for (;;) {
        buildpretenders(nation);
        const int r = modechange(1, 0);
        clearbox();
        if (r == EXITID) return;
        // The bases lie 1000 apart, so the range tells the column and the remainder the nation:
        // 2007 is the blessing of nation 7. This holds while MAXNATIONS is at most 1000.
        if (r >= NATIONBASE && r < NATIONBASE + MAXNATIONS) {
            nationfeatures(r - NATIONBASE, 0, 0);
        } else if (r >= BLESSBASE && r < BLESSBASE + MAXNATIONS) {
            blessinfobox(r - BLESSBASE, blessknown(nation, r - BLESSBASE));
        } else if (r >= MISSIVEBASE && r < MISSIVEBASE + MAXNATIONS) {
            // The flag is tested here too, though relation already gives no missive id when
            // diplomacy is off.
            if (!(gameinfo.gameflags & gf_nodiplo)) missiveto(nation, r - MISSIVEBASE);
        }
    }
}
