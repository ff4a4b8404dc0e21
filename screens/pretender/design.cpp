/*
 * Runs the interactive screen on which one nation's god or disciple is designed. designpretender
 * builds a starting god, then loops: recount works out the points, buildscreen draws the state,
 * and the clicked id is turned into one change. The edited god is live world data, a real
 * commander and unit plus the nation's rows in kingdom and dominion, while designstate holds what
 * the screen itself must remember. Whenever the god is replaced, dropgod must remove the old one
 * before another is made, and setup must then rebuild the bounds that depend on the chassis.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamefiles/newlords.h"
#include "gamefiles/passhash.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/browser.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "magic/spells/magicpaths.h"
#include "magic/spells/research.h"
#include "magic/spells/spellbook.h"
#include "runtime/boxmsg.h"
#include "world/nations/bless.h"
#include "newgame/pretender/blesslist.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "newgame/pretender/template.h"
#include "orders/textfix.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "screens/dialogs/headings.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/magic/schools.h"
#include "screens/magic/spellcard.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "screens/nations/features.h"
#include "screens/pretender/pretender.h"
#include "screens/tools/gametools.h"
#include "screens/treasury/treasury.h"
#include "units/mounts.h"
#include "units/remove.h"
#include "world/battle/shape.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/tables/dscr.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// Shared with the code that opens this screen, which presets it and tests it once the design is
// accepted. It may drop below zero during editing; designchecks refuses to accept, store or export
// the design while it does.
int designpointsleft = 0;

namespace {

constexpr int GUISHEET = 27, PATHSPRITE = 98, SCALESPRITE = 136;
constexpr int DESIGNPATHS = 9;
constexpr int MAXDOM = 10;
constexpr int HELPPAGE = 14;
// Used just for the labels of the imprisonment choices. The points actually counted come from gdp,
// so changing these two alone alters the text and not the budget.
constexpr int DORMANTGAIN = 150, PRISONGAIN = 350;
constexpr int ASKFROM = 40;       // design points left that make Ok ask first
constexpr int BLESSASKFROM = 3;   // the same for bless points

constexpr ukey mk_startdom = static_cast<ukey>(242);
constexpr ukey mk_pathcost = static_cast<ukey>(243);
constexpr ukey mk_minprison = static_cast<ukey>(600);
constexpr ukey mk_maxprison = static_cast<ukey>(1012);
constexpr nkey nk_minprison = static_cast<nkey>(498);
constexpr nkey nk_maxprison = static_cast<nkey>(499);
constexpr nkey nk_defscale = static_cast<nkey>(490);
constexpr nkey nk_ownpriestspells = static_cast<nkey>(156);
constexpr ukey sk_godpathspell = static_cast<ukey>(750);
constexpr int SCHOOL_DIVINE = 7, PATH_HOLY = 9;
constexpr int MAXPRIESTSPELLS = 20;
constexpr int PRETENDERSTATS = 2, DISCIPLESTATS = 4;  // the unit box's modes for a chassis
constexpr const char *TEMPLATEFILTERS[] = {".zmp", ".txt", "END"};

constexpr const char *SIDES[6][2] = {{"Order", "Turmoil"},   {"Productivity", "Sloth"}, {"Heat", "Cold"},
                                     {"Growth", "Death"},    {"Fortune", "Misfortune"}, {"Magic", "Drain"}};

// Ids of the clickable items. A right click comes back as the negated id, so each must be
// positive. The entries for paths, scales, imprisonment, blessings and spells are bases to which
// an index is added: scales take 20 to 25 and paths 200 to 208. A new single id must stay out of
// those ranges, because the event loop tests the ranges before the switch.
enum : int {
    DP_DOMINION = 1,
    DP_OK = 5,
    DP_MAGIC = 6,
    DP_PASSWORD = 7,
    DP_ITEMS = 8,
    DP_FORM = 9,
    DP_LOAD = 10,
    DP_SAVE = 11,
    DP_CANCEL = 12,
    DP_UNLOCK = 13,
    DP_NATION = 14,
    DP_RANDOM = 15,
    DP_ADDBLESS = 16,
    DP_HELP = 17,
    DP_VIEWBLESS = 18,
    DP_SCALE = 20,
    DP_CLEAR = 30,
    DP_SAVETEMPLATE = 31,
    DP_TEMPLATE = 32,
    DP_RANDOMS = 33,
    DP_PRISON = 100,
    DP_PATH = 200,
    DP_BLESS = 1000,
    DP_SPELL = 10000,
};

// The state of one design session. god indexes com while chassis indexes the monster table, and
// the two must change together. A mode of 2 means a disciple, which has its own budget and no
// blessings, dominion or imprisonment sections. password points to the caller's buffer, which must
// hold PWHASHLEN characters because unlock writes up to that size.
struct designstate {
    int nation = -1, mode = 0, browse = 0, cancel = 1;
    int budget = DESIGNPOINTS;
    int god = -1;        // the god commander
    int chassis = -1;    // the chassis it was made of
    // The paths the commander had when setup last ran; they go to designpathstep with each click
    // on a path.
    int own[NPATHS] = {};
    int newpathcost = 10;
    // Inclusive bounds written by setup. Imprisonment runs from 0 for awake through 1 for dormant
    // to 2 for imprisoned.
    int leastdom = 1, leastprison = 0, mostprison = 2;
    int locked = 0;
    char lockhash[PWHASHLEN] = "";  // the loaded design's password, while locked
    char *password = nullptr;       // the design's (a hash, never the text)
};

// Worked out afresh on each call, so it follows path and blessing changes without being refreshed.
// It can be negative, which designchecks refuses.
int blesspointsleft(const designstate &s) { return mblp(s.nation, s.god, -1) - blesscost(s.nation, -1); }

// Must run after any change that costs or frees points and before buildscreen, which prints the
// stored total instead of computing it.
void recount(designstate &s)
{
    designpointsleft = s.budget - gdp(s.nation, s.mode);
}

// Everything that follows from the chassis: the god's own paths, what new
// paths cost, the dominion and imprisonment bounds.
void setup(designstate &s)
{
    // Both god and chassis must already be set here: the commander supplies the paths, the chassis
    // supplies the costs and limits.
    const int c = s.god;
    fatalif(c < 0 || c >= MAXCOMS, "dp1");
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "dp2");
    shapechange(u);
    kingdom[s.nation].god = int16_t(c);
    const int m = s.chassis;
    for (int p = 0; p < NPATHS; p++) s.own[p] = com[c].path[p];
    s.newpathcost = std::max(10, monattr(m, mk_pathcost));
    s.leastdom = std::max(1, monattr(m, mk_startdom));
    storedesignmagic(s.nation);
    fsds(s.nation, m);
    // The chassis attribute is stored one too high, so that 0 can mean no limit: 0 gives -1 and
    // becomes 2, while 1 gives 0 and allows just an awake god. The nation's attribute has no such
    // offset; there a value of 0 or less means no limit. The stricter of the two wins.
    int most = monattr(m, mk_maxprison) - 1;
    if (most < 0) most = 2;
    const int natmost = nationdefattr(s.nation, nk_maxprison);
    s.mostprison = std::min(most, natmost > 0 ? natmost : 2);
    // The larger of the two minimums applies, but it is capped at mostprison. Without the cap the
    // lower bound could pass the upper one, and std::clamp below is undefined in that case.
    s.leastprison =
        std::min(std::max(monattr(m, mk_minprison), nationdefattr(s.nation, nk_minprison)), s.mostprison);
    dominionrec &d = dominion[s.nation];
    d.prison = std::clamp(d.prison, s.leastprison, s.mostprison);
    // Comes after the clamp so that a disciple is awake even when its chassis has a minimum
    // imprisonment.
    if (s.mode == 2) d.prison = 0;
    recount(s);
}

// Does nothing to units when no god exists, so it can be called at any time. The dominion row is
// left alone, which is why scales are not reset here when another form is picked.
void dropgod(designstate &s)
{
    if (s.god >= 0 && com[s.god].unr >= 0) removegroup(com[s.god].unr);
    kingdom[s.nation].god = -1;
    s.god = -1;
}

// Swaps the god for a fresh one of monster m. Skills bought on the old commander go with it, since
// setup reads the paths of the new one.
void newchassis(designstate &s, int m)
{
    dropgod(s);
    s.chassis = m;
    s.god = cgu(s.nation, m);
    fatalif(s.god < 0 || com[s.god].unr < 0, "cgu, bad u");
    setup(s);
}

// Finds the monster a commander was made from. A positive attribute 636 on the unit takes
// precedence; otherwise the unit's present monster number is used. Needed where the god came from
// randgod or a file, so that the chassis isn't already known.
int godchassis(int c)
{
    const int u = com[c].unr;
    const int made = unitattr(u, static_cast<ukey>(636), 0);
    return made > 0 ? made : unit[u].mnr;
}

// Replaces the god with a generated one. setup ends with a recount, so the caller can judge the
// result by designpointsleft straight away.
void randomgod(designstate &s)
{
    dropgod(s);
    const int c = randgod(s.nation, 0, s.mode);
    fatalif(c < 0, "marp failed");
    s.god = c;
    s.chassis = godchassis(c);
    setup(s);
}

// Resets the nation's whole dominion row, then fills in the starting scales. It has to run before
// a god is set up: the imprisonment is zeroed here, and setup is what lifts it to the minimum of
// the chassis.
void cleardesign(designstate &s)
{
    dominionrec &d = dominion[s.nation];
    std::memset(&d, 0, sizeof d);
    if (s.mode != 2) {
        for (int sc = 0; sc < 6; sc++)
            d.scale[sc] = int8_t(nationdefattr(s.nation, static_cast<nkey>(static_cast<int>(nk_defscale) + sc)));
        // Scale 2 is the Heat and Cold pair of SIDES, so the value the loop put there is replaced
        // by the nation's own climate.
        d.scale[2] = int8_t(idealcold(s.nation, -1));
    }
    d.prison = 0;
}

void pathline(const designstate &s)
{
    // The level comes first and answers like the icon: either raises the
    // path, a right click on either lowers it.
    setnewlinemode(0);
    // Each path takes 38 units, the number first and the icon 12 further on: path 3 has its level
    // at 114 and its icon at 126. Both carry the same id, 203. The holy path, number 9, lies past
    // the end of this loop.
    for (int p = 0; p < DESIGNPATHS; p++) {
        boxtab(float(p) * 38);
        boxtext(DP_PATH + p, "%d", com[s.god].path[p]);
        boxtooltip("%s magic", pathname(p));
        boxtab(float(p) * 38 + 12);
        boxspritesize(DP_PATH + p, GUISHEET, PATHSPRITE + p, 0, 24);
        boxtooltip("%s magic", pathname(p));
    }
    setnewlinemode(1);
    boxvspace(4);
}

void scaleline(const designstate &s)
{
    const dominionrec &d = dominion[s.nation];
    setnewlinemode(0);
    for (int sc = 0; sc < 6; sc++) {
        const int v = d.scale[sc];
        // Positive values belong to the first name of the pair, while zero and negative values
        // take the second. The number is shown without its sign, so the icon tells the direction:
        // scale 2 at 3 shows sprite 136 + 4 + 1 = 141, and at -3 it shows 140.
        const int side = v > 0 ? 0 : 1;
        const char *tip = dscrtext(getdscrf("brief %s", SIDES[sc][side]));
        boxtab(float(sc) * 55);
        boxtext(DP_SCALE + sc, "%d", v < 0 ? -v : v);
        boxtooltip("%s", tip);
        boxtab(float(sc) * 55 + 14);
        boxspritesize(DP_SCALE + sc, GUISHEET, SCALESPRITE + 2 * sc + (side == 0 ? 1 : 0), 0, 24);
        boxtooltip("%s", tip);
    }
    setnewlinemode(1);
    boxvspace(4);
}

// The banishment and smite spells that priests of this god receive: the
// holy spells made for the path in which the team leader's god is
// strongest above level 3. None for a disciple, whose priests follow the
// leader's god, nor for a nation whose priests keep spells of their own.
int priestspells(const designstate &s, int *out, int max)
{
    if (s.mode == 2 || nationdefattr(s.nation, nk_ownpriestspells) > 0) return 0;
    const int gp = godpath(s.nation);
    if (gp < 0) return 0;
    int k = 0;
    // The walk starts at spell 1 and ends at the table's end mark, at MAXSPELLS or when out is
    // full, whichever comes first. Spells past max are dropped silently.
    for (int i = 1; i < MAXSPELLS && !isspellend(i) && k < max; i++) {
        const spellrec &sp = spell[i];
        if (sp.school != SCHOOL_DIVINE || sp.path[0] != PATH_HOLY) continue;
        if (!spellhasattr(i, sk_godpathspell, gp)) continue;
        if (spellrestricted(i, s.nation)) continue;
        out[k++] = i;
    }
    return k;
}

// "Custom Priest Spells: ..." with each spell a click to its card.
void priestspellline(const designstate &s)
{
    int list[MAXPRIESTSPELLS];
    const int k = priestspells(s, list, MAXPRIESTSPELLS);
    const char *tip = "Priests worshipping this pretender god will receive these banishment and smite spells.";
    setnewlinemode(0);
    boxtext(0, "Custom Priest Spells: ");
    boxtooltip("%s", tip);
    for (int i = 0; i < k; i++) {
        // The spell's number is carried in the id, so spell 312 answers as 10312. The comma is
        // left off after the last name; with an empty list the heading stands alone.
        boxtext(DP_SPELL + list[i], "%s%s", spell[list[i]].name, i + 1 < k ? ", " : "");
        boxtooltip("%s", tip);
    }
    setnewlinemode(1);
}

void buildscreen(const designstate &s)
{
    const int n = s.nation;
    clearbox();
    SBS(0.9f);
    // A nation that belongs to another nation's team has that nation's number in nationnr, and its
    // figure is titled a ruler instead of a god.
    if (kingdom[n].nationnr != n && kingdom[n].nationnr >= 0)
        boxtitle("The Ruler of %s", nation[n].name);
    else
        boxtitle("The God of %s", nation[n].name);
    setboxwidth(350);
    // Returns before anything of the design is written, and before the shortcuts further down are
    // bound.
    if (s.locked) {
        boxtext(0, "You must enter the password to view or edit this pretender");
        boxtext(DP_UNLOCK, "Enter Password");
        boxtext(DP_CLEAR, "Clear Pretender Design");
        if (s.cancel) boxtext(DP_CANCEL, "Cancel");
        // Escape is bound here even when cancelling isn't allowed; the DP_CANCEL case in the loop
        // ignores it then.
        addshortcut(DP_CANCEL, key_esc);
        showbox(-1, -1);
        return;
    }
    boxtext(0, "Design points: %d", designpointsleft);
    // The five stars are fixed and say nothing of the password's length, which isn't known from
    // the hash.
    boxtext(DP_PASSWORD, "Password: %s", s.password[0] ? "*****" : "");
    boxtooltip("Set this if you intend to participate in a multiplayer game with this Pretender God.");
    boxtext(DP_FORM, "Select Physical Form");
    boxtooltip("Select another physical form. This will reset all magic skills you have selected.");
    // The icon shows the unit's present monster, which can differ from the chassis. It shares
    // DP_FORM with the line above: a click picks another form and a right click opens the unit's
    // statistics.
    drawmonicon(DP_FORM, unit[com[s.god].unr].mnr, 200, 1, 1, 1, 1);

    guiheading("Magic");
    pathline(s);
    boxtext(0, "New paths cost %d points", s.newpathcost);
    priestspellline(s);
    endsubbox();

    if (s.mode != 2) {
        guiheadingtip("Bless Effects", "The prophet and all blessed holy troops will receive this bonus");
        boxtext(0, "Bless Effects (%d bless points left)", blesspointsleft(s));
        const dominionrec &d = dominion[n];
        for (int b = 1; b < MAXBLESSTYPES; b++) {
            // A blessing is listed when its count is above zero. Its id starts from DP_BLESS, and
            // clicking it makes the loop remove it.
            const int k = cntb(n, b);
            if (k > 0) blessreqtext(b, k, 0, 1.0f, DP_BLESS);
        }
        (void)d;
        boxtext(DP_ADDBLESS, "Add Bless Effect");
        endsubbox();

        guiheadingtip("Dominion", "Choose how your Pretender God's dominion will affect the lands and how strongly it "
                                  "spreads.");
        boxtext(DP_DOMINION, "Dominion Strength %d", com[s.god].domstr);
        boxtooltip("%s", dscrtext(getdscrf("Dominion Strength")));
        scaleline(s);
        endsubbox();

        guiheading("Imprisonment");
        const int pr = dominion[n].prison;
        // The third argument marks choices outside leastprison to mostprison. With bounds 1 to 2,
        // for example, only the awake choice is marked. The loop tests the same bounds again
        // before it stores a click.
        boxcheck2(DP_PRISON, pr == 0, s.leastprison > 0, "Awake (0 points)");
        boxtooltip("An awake Pretender God will start in your home province on the first turn.");
        boxcheck2(DP_PRISON + 1, pr == 1, s.leastprison > 1 || s.mostprison < 1, "Dormant (gain %d points)",
                  DORMANTGAIN);
        boxtooltip("A dormant Pretender God will awake in a years time, give or take a few months.");
        boxcheck2(DP_PRISON + 2, pr == 2, s.mostprison < 2, "Imprisoned (gain %d points)", PRISONGAIN);
        boxtooltip("An imprisoned Pretender God will break free in three years time, give or take half a year.");
        endsubbox();
    }
    boxtext(DP_NATION, "View Nation Description and Units");
    boxtext(DP_OK, "Ok");
    if (s.cancel) boxtext(DP_CANCEL, "Cancel");
    struct k {
        int key, id;
    };
    // "s" stores the design and "S" its template; "i" and "F" browse the
    // magic items; "C" opens the nation's magic schools.
    static constexpr k KEYS[] = {{'p', DP_FORM},   {'l', DP_LOAD},      {'L', DP_LOAD},      {'s', DP_SAVE},
                                 {'S', DP_SAVETEMPLATE}, {'n', DP_NATION}, {'r', DP_RANDOM},   {'a', DP_ADDBLESS},
                                 {'?', DP_HELP},   {'b', DP_VIEWBLESS}, {'t', DP_TEMPLATE},  {'R', DP_RANDOMS},
                                 {'i', DP_ITEMS},  {'F', DP_ITEMS},     {'C', DP_MAGIC}};
    // Loading, saving, templates, random gods, help, items and magic have no line in the box and
    // are reached through these keys. They are bound for disciples too, so a case that doesn't
    // suit a disciple must test the mode itself.
    for (const k &x : KEYS) addshortcut(x.id, x.key);
    if (s.cancel) addshortcut(DP_CANCEL, key_esc);
    showbox(-1, -1);
}

// The checks before a design is accepted, stored or written as a template
// (accept 1, 0, or -1 for the template): 1 when it may go on.
int designchecks(designstate &s, int accept)
{
    recount(s);
    if (designpointsleft < 0) {
        if (accept < 0)
            boxmsg("You cannot have a negative amount of design points left.");
        else
            boxmsg("You cannot have a negative amount of design points left");
        return 0;
    }
    if (blesspointsleft(s) < 0) {
        boxmsg("You cannot have a negative amount of bless points left");
        return 0;
    }
    if (!allblessscales(s.nation)) {
        boxmsg("Dominion requirements for bless effects are not fulfilled");
        return 0;
    }
    // A positive result means the paths suffice. A failure carries the missing path as minus the
    // path minus 10, so -13 names path 3.
    const int paths = magpathok(s.nation);
    if (paths <= 0) {
        boxmsg("Magic path requirements for the bless effects are not fulfilled (%s)", pathname(-paths - 10));
        return 0;
    }
    // Storing and exporting stop here, having passed the hard rules. The questions about unspent
    // points are asked just for Ok: 39 design points left pass unasked, 40 do not.
    if (accept <= 0) return 1;
    if (designpointsleft >= ASKFROM &&
        !confirm("You have %d design points left to spend, are you sure you are ready?", designpointsleft))
        return 0;
    if (s.mode != 2 && blesspointsleft(s) >= BLESSASKFROM &&
        !confirm("You have %d bless effect points left to spend, are you sure you are ready?", blesspointsleft(s)))
        return 0;
    return 1;
}

void askpassword(designstate &s)
{
    // The old hash is cleared first, so cancelling the prompt or entering nothing removes the
    // password. A failed hashing also ends with an empty string instead of a partial one.
    s.password[0] = 0;
    char typed[33] = "";
    if (askstring2("Enter password", typed, sizeof typed, 1) && typed[0] && !hashpassword(typed, s.password))
        s.password[0] = 0;
    std::memset(typed, 0, sizeof typed);
}

void unlock(designstate &s)
{
    char typed[33] = "";
    if (askstring2("Enter password", typed, sizeof typed, 1) && checkpassword(s.lockhash, typed)) {
        s.locked = 0;
        // The loaded hash becomes the design's own. It is stored again with the next save, and
        // loading the same design later in the session does not lock it again. A wrong password
        // leaves everything as it was.
        std::snprintf(s.password, PWHASHLEN, "%s", s.lockhash);
    }
    std::memset(typed, 0, sizeof typed);
}

void loaddesign(designstate &s)
{
    char name[60] = "";
    const int slot = browsepretenders(s.nation, s.mode, "Load Pretender God", name, sizeof name);
    if (slot < 0) return;
    // From here the old god is gone. Backing out of the browser above changes nothing, but a
    // failed read below can't bring it back, so a random god takes its place.
    dropgod(s);
    const int c = scratchcom();
    fatalif(c < 0, "loadnewlord: no room");
    const int u = com[c].unr;
    char hash[PWHASHLEN] = "";
    const int got = lnl("newlords", s.nation, c, u, hash, slot, nullptr);
    dbg("loadnewlord: c%d, u%d (hu %d)\n", c, u, highestunit);
    dbg("loadnewlord %d\n", got);
    if (got <= 0) {
        killcomunit(c);
        randomgod(s);
        return;
    }
    s.god = c;
    s.chassis = godchassis(c);
    kingdom[s.nation].god = int16_t(c);
    // A design protected by a password other than this design's own keeps
    // its contents hidden until that password is given.
    if (hash[0] && std::strcmp(hash, s.password) != 0) {
        s.locked = 1;
        std::snprintf(s.lockhash, sizeof s.lockhash, "%s", hash);
    }
    setup(s);
    // The stored design's own paths stand, not the chassis's.
    storedesignmagic(s.nation);
    recount(s);
}

void savedesign(designstate &s)
{
    if (!designchecks(s, 0)) return;
    char name[40];
    std::snprintf(name, sizeof name, "%s", com[s.god].name);
    // strspn finds the first character that isn't white space, so a name of blanks counts as
    // empty. Cancelling or a blank name keeps the present name, and the design is stored all the
    // same.
    if (askstring("Enter the name of your God", name, 36, 1) && name[std::strspn(name, " \t\r\n")]) {
        stripformat(name);
        mystrcpy(com[s.god].name, name, COMNAMELEN);
    }
    snl("newlords", s.nation, s.nation, s.god, s.password, s.mode);
}

void savetemplate(designstate &s)
{
    if (!designchecks(s, -1)) return;
    char path[2600] = "";
    if (filebrowser("Save God Template", -2, 0, 1, 1, savepath, TEMPLATEFILTERS, "godtemplate.txt", path,
                    sizeof path) != 1)
        return;
    const int r = sgt(s.god, path);
    dbg("sgt %s: %d\n", path, r);
    if (r != 1) boxmsg("Could not write the template");
}

}  // namespace

// Returns 1 when the design is accepted, with the god's unit in *unitout and its commander in
// kingdom[nation].god; the caller then owns that god and must remove it. Returns 0 for a negative
// nation or when the player cancels, and the god has then been removed.
int designpretender(int nation, int browse, char *password, const char *gamepath, int *unitout, int mode,
                    int cancel)
{
    if (nation < 0) return 0;
    fatalif(nation >= MAXNATIONS, "dp: bad p");
    (void)gamepath;
    designstate s;
    s.nation = nation;
    s.mode = mode;
    s.browse = browse;
    s.cancel = cancel;
    s.budget = mode == 2 ? DISCIPLEPOINTS : DESIGNPOINTS;
    s.password = password;
    cleardesign(s);
    dbg("designpretender pl %d, mode %d, startdp %d\n", nation, mode, s.budget);
    newchassis(s, randchassis(nation, mode));
    for (;;) {
        recount(s);
        buildscreen(s);
        const int id = modechange(1, 0);
        // While locked, just the three ids of the locked screen get through; anything else redraws
        // it.
        if (s.locked && id != DP_UNLOCK && id != DP_CLEAR && id != DP_CANCEL) continue;
        if (id >= DP_BLESS && id < DP_BLESS + MAXBLESSTYPES) {
            removebless(nation, id - DP_BLESS);
            continue;
        }
        if (id >= DP_PATH && id < DP_PATH + DESIGNPATHS) {
            designpathstep(nation, s.god, id - DP_PATH, s.own[id - DP_PATH], 1);
            continue;
        }
        // Right clicks lower a path: -203 becomes path 3 with a step of -1. The own level is
        // passed along in both directions.
        if (-id >= DP_PATH && -id < DP_PATH + DESIGNPATHS) {
            designpathstep(nation, s.god, -id - DP_PATH, s.own[-id - DP_PATH], -1);
            continue;
        }
        // The signs run opposite to those of the paths: a plain click steps the scale by -1,
        // towards the second name of its pair, and a right click by 1.
        if (id >= DP_SCALE && id < DP_SCALE + 6) {
            designscalestep(nation, s.chassis, id - DP_SCALE, -1);
            continue;
        }
        if (-id >= DP_SCALE && -id < DP_SCALE + 6) {
            designscalestep(nation, s.chassis, -id - DP_SCALE, 1);
            continue;
        }
        if (id >= DP_SPELL && id < DP_SPELL + MAXSPELLS) {
            spellcard_all(id - DP_SPELL);
            continue;
        }
        if (-id >= DP_SPELL && -id < DP_SPELL + MAXSPELLS) {
            spellcard_all(-id - DP_SPELL);
            continue;
        }
        if (id >= DP_PRISON && id <= DP_PRISON + 2) {
            const int pr = id - DP_PRISON;
            if (s.mode != 2 && pr >= s.leastprison && pr <= s.mostprison) dominion[nation].prison = pr;
            continue;
        }
        switch (id) {
        case DP_DOMINION:
            if (com[s.god].domstr < MAXDOM) com[s.god].domstr++;
            break;
        // Dominion strength can't be lowered below what the chassis starts with, nor below 1.
        case -DP_DOMINION:
            if (com[s.god].domstr > s.leastdom) com[s.god].domstr--;
            break;
        case DP_OK:
            if (!designchecks(s, 1)) break;
            *unitout = com[s.god].unr;
            clearbox();
            return 1;
        case DP_MAGIC: viewmagic(nation, 1); break;
        case DP_PASSWORD: askpassword(s); break;
        case DP_FORM: {
            const int m = selectform(nation, 1, mode);
            // A negative answer means the player backed out of the form list, and the present god
            // stays.
            if (m >= 0) newchassis(s, m);
            break;
        }
        case -DP_FORM: ustatbox(com[s.god].unr, nullptr, 0, s.mode == 2 ? DISCIPLESTATS : PRETENDERSTATS); break;
        case DP_ITEMS: forge(nation, -1, -1, 2, -1); break;
        case DP_SAVETEMPLATE: savetemplate(s); break;
        case DP_LOAD: loaddesign(s); break;
        case DP_SAVE: savedesign(s); break;
        case DP_CANCEL:
            if (!s.cancel) break;
            dropgod(s);
            clearbox();
            return 0;
        case DP_UNLOCK: unlock(s); break;
        case DP_NATION: nationfeatures(nation, 0, 0); break;
        case DP_RANDOM: randomgod(s); break;
        case DP_ADDBLESS:
            // The key a reaches this case for a disciple as well, although the line isn't drawn,
            // so the mode has to be tested here.
            if (s.mode != 2) {
                const int b = chooseblessfx(s.god);
                if (b >= 0 && addblessing(nation, b) >= 0) dbg("designpretender: blessing %d added\n", b);
            }
            break;
        case DP_HELP: textpages(HELPPAGE); break;
        case DP_VIEWBLESS: viewblessfx(); break;
        // This also leads out of a locked design without its password, because the loaded god is
        // thrown away: randomgod drops it and makes another. cleardesign must come first so that
        // setup works on the reset row.
        case DP_CLEAR:
            s.password[0] = 0;
            s.locked = 0;
            s.lockhash[0] = 0;
            cleardesign(s);
            randomgod(s);
            break;
        case DP_TEMPLATE: {
            const int t = randtemplate(nation);
            if (t >= 0) {
                // The template is applied to the god already on the screen. setup then brings the
                // bounds and the points up to date.
                adj(nation, t, s.god, s.mode);
                setup(s);
            }
            break;
        }
        case DP_RANDOMS:
            // Rolls until a god leaves at least 36 points, at most 100 times. Each rejected god is
            // removed by the next call; if none qualifies, the last one stays.
            for (int i = 0; i < 100; i++) {
                randomgod(s);
                if (designpointsleft > 35) break;
            }
            break;
        default: break;
        }
    }
}
