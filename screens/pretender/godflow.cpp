/*
 * Takes a player from choosing a nation to a stored god, either for the library or for a game. dg
 * is the main path: it picks the nation, lets the player design a god or has one generated, asks
 * for names, writes the file and then removes the god from the world again, so that the file is
 * what remains. designgods repeats this for the human nations of a new game, and loadpretender
 * instead copies a finished design into one. selectform is the grid of physical forms that the
 * design screen calls.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gamefiles/passhash.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "mods/core/modenable.h"
#include "newgame/create/cng.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "orders/textfix.h"
#include "runtime/boxmsg.h"
#include "world/units/monpath.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/textpages.h"
#include "screens/nations/features.h"
#include "screens/info/ustatbox.h"
#include "screens/newgame/newgame.h"
#include "screens/pretender/pretender.h"
#include "screens/tools/gametools.h"
#include "units/remove.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/tables/dscr.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitattr.h"

namespace {

constexpr int GUISHEET = 27, PATHSPRITE = 98, SCALESPRITE = 136;
constexpr int MAXFORMS = 1000;
// Forms answer with this base plus their monster number, far above the small button ids.
// selectform accepts a span of 20000 ids, which is why it stops on a monster number above 19999.
constexpr int FORMBASE = 100000;
constexpr int FORMCANCEL = 9, FORMTOGGLE = 8, FORMHELP = 7;
constexpr int FORMHELPPAGE = 28;
constexpr ukey mk_startdom = static_cast<ukey>(242);
constexpr ukey mk_homerealm = static_cast<ukey>(602);
constexpr ukey mk_drawsize = static_cast<ukey>(371);
constexpr ukey mk_triplegod = static_cast<ukey>(622);
constexpr ukey mk_triple3mon = static_cast<ukey>(624);
constexpr nkey nk_cheapgod20 = static_cast<nkey>(314);
constexpr nkey nk_cheapgod40 = static_cast<nkey>(315);
constexpr int CH_DESIGN = 1, CH_RANDOM = 2, CH_CANCEL = 3;

// The forms show their paths and scales as icons only when asked: the
// pictures alone keep ten to a row readable.
int formicons = 0;

// The small box of the two roads into the nation's god, opened from its
// description: CH_DESIGN, CH_RANDOM, or 0 to go back to the description.
int godroad(int n)
{
    for (;;) {
        clearbox();
        boxtitle("%s", nation[n].name);
        setboxwidth(300);
        boxtext(CH_DESIGN, "Design Pretender God");
        boxtext(CH_RANDOM, "Random Pretender God");
        boxtext(CH_CANCEL, "Cancel");
        addshortcut(CH_DESIGN, key_return);
        addshortcut(CH_CANCEL, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // Other answers, such as a right click, just draw the box again.
        if (id == CH_DESIGN || id == CH_RANDOM || id == CH_CANCEL) {
            clearbox();
            return id == CH_CANCEL ? 0 : id;
        }
    }
}

// The nation's description and then the roads into its god: CH_DESIGN,
// CH_RANDOM (also the description's key R), 0 backed out.
int nationchoice(int n, int cancel)
{
    for (;;) {
        const int a = nationfeatures(n, 0, cancel);
        if (a == NF_CANCEL) return 0;
        if (a == NF_RANDOM) return CH_RANDOM;
        // A 0 from the small box means back, so the description opens again instead of ending the
        // choice.
        const int c = godroad(n);
        if (c) return c;
    }
}

// The god's names: the first asked always, a three-bodied god's two others
// after it. 0 when the player cancelled one of them.
int askgodnames(int nation, int god)
{
    dominionrec &d = dominion[nation];
    char name[64];
    std::snprintf(name, sizeof name, "%s", com[god].name);
    if (!askstring("Enter the name of your God", name, 36, 0)) return 0;
    stripformat(name);
    // A blank entry keeps the name the god already has. Whichever name results is then copied to
    // dname[0], so the commander and the dominion row agree.
    if (name[std::strspn(name, " \t\r\n")]) mystrcpy(com[god].name, name, COMNAMELEN);
    mystrcpy(d.dname[0], com[god].name, sizeof d.dname[0]);
    const int m = unit[com[god].unr].mnr;
    if (monattr(m, mk_triplegod) <= 0) return 1;
    // With mk_triple3mon set, the other two bodies are the monsters that follow this one, so for
    // monster 2000 the suggested names are drawn for 2001 and 2002. Otherwise both are drawn for
    // the same monster.
    const int three = monattr(m, mk_triple3mon) > 0;
    for (int k = 1; k <= 2; k++) {
        char other[64];
        randomname(three ? m + k : m, other, 1);
        if (!askstring("Enter another name of your God", other, 36, 1)) return 0;
        stripformat(other);
        // A blank entry leaves dname[k] as it was; the suggested name is not stored in its place.
        if (other[std::strspn(other, " \t\r\n")]) mystrcpy(d.dname[k], other, sizeof d.dname[k]);
    }
    return 1;
}

void praise(const char *name)
{
    // Skips names left empty, as a second or third name may be.
    if (!name[0]) return;
    boxmsg("All praise %s", name);
}

// A form with its sort weight, computed once so that the comparison needs no table lookups.
struct formkey {
    long long key;
    int mnr;
};

}  // namespace

// Draws one form of the grid, with a tooltip giving its name and cost. A negative nation is
// allowed and skips the nation's reductions.
void formitem(int mnr, int nation, int godtype, int icons)
{
    if (icons) {
        // One icon per path level, at most ten for a path, followed by one icon for each scale the
        // form has a value in, whatever its size.
        for (int p = 0; p < NPATHS; p++)
            for (int l = 0; l < monpath(mnr, p) && l < 10; l++) boxspritesize(0, GUISHEET, PATHSPRITE + p, 0, 8);
        for (int s = 5; s >= 0; s--) {
            const int v = monattr(mnr, static_cast<ukey>(1005 + s));
            if (v != 0) boxspritesize(0, GUISHEET, SCALESPRITE + 2 * s + (v > 0 ? 1 : 0), 0, 8);
        }
    }
    const int drawsize = monattr(mnr, mk_drawsize);
    // Larger monsters are drawn at a smaller scale so that they fit their cell: a drawsize of 0
    // gives 130, 100 gives 65, and from 1200 on it stays at 10.
    drawmonicon(FORMBASE + mnr, mnr, std::max(10, 13000 / (drawsize + 100)), 1, 1, 1, 1);
    const int cost = godchassiscost(nation, mnr, godtype);
    // cut serves the wording of the tooltip and is not subtracted from cost here. A form in both
    // lists shows 60.
    int cut = 0;
    if (nation >= 0 && nationdefhasattr(nation, nk_cheapgod20, mnr)) cut += 20;
    if (nation >= 0 && nationdefhasattr(nation, nk_cheapgod40, mnr)) cut += 40;
    if (cut)
        boxtooltip("%s - %d points (reduced by %d points for this nation)", monster[mnr].name, cost, cut);
    else
        boxtooltip("%s - %d points", monster[mnr].name, cost);
}

// Returns the chosen monster, or -1 when the player cancels, which is possible only if cancel is
// set. The list is built once per call and the loop just redraws it.
int selectform(int nation, int cancel, int godtype)
{
    static formkey forms[MAXFORMS];
    int k = 0;
    for (int m = 1; m <= lastmonster && m < monstercap; m++) {
        if (!godchassisok(nation, m, godtype)) continue;
        fatalif(k >= MAXFORMS - 1, "cg: k");
        fatalif(m > 19999, "cg: bad m");
        const long long d = std::clamp(monattr(m, mk_startdom), 1, 4);
        // A weighted sum, sorted downwards. Dominion 3, realm 2, size 4, 30 hit points and k 17
        // give 3000000 - 20000 + 4000 + 3000 + 17 = 2987017. Ten hit points weigh as much as one
        // size step, so size does not strictly come first. The other terms must differ by less
        // than 1000000 between forms, or the dominion groups would mix and headings would repeat.
        // Among otherwise equal forms, k puts the later monster first.
        forms[k].key = d * 1000000 - monattr(m, mk_homerealm) * 10000LL + monster[m].size * 1000LL +
                       monster[m].hp * 100LL + k;
        forms[k].mnr = m;
        k++;
    }
    std::sort(forms, forms + k, [](const formkey &a, const formkey &b) { return a.key > b.key; });
    for (;;) {
        clearbox();
        boxtitle("Select Physical Form");
        setboxwidth(700);
        int lastd = -1, inrow = 0;
        for (int i = 0; i < k; i++) {
            const int m = forms[i].mnr;
            const int d = std::clamp(monattr(m, mk_startdom), 1, 4);
            // Disciples get one unbroken grid without dominion headings. For gods, a row still
            // open is closed before the heading, so that the heading starts on a line of its own.
            if (godtype != 2 && d != lastd) {
                if (inrow) {
                    setnewlinemode(1);
                    boxvspace(2);
                }
                boxheadbar(0, 700);
                boxtext(0, "Dominion %d", d);
                boxvspace(2);
                lastd = d;
                inrow = 0;
            }
            setnewlinemode(0);
            boxtab(float(inrow) * 70);
            formitem(m, nation, godtype, formicons);
            // Ten cells of 70 fill the box width of 700.
            if (++inrow == 10) {
                setnewlinemode(1);
                boxvspace(2);
                inrow = 0;
            }
        }
        if (inrow) {
            setnewlinemode(1);
            boxvspace(2);
        }
        if (cancel) {
            boxtext(FORMCANCEL, "Cancel");
            addshortcut(FORMCANCEL, key_esc);
        }
        addshortcut(FORMTOGGLE, 'i');
        addshortcut(FORMHELP, '?');
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id >= FORMBASE && id < FORMBASE + 20000) {
            clearbox();
            return id - FORMBASE;
        }
        // A right click shows the form's statistics and returns to the list.
        if (-id >= FORMBASE && -id < FORMBASE + 20000) {
            const int m = -id - FORMBASE;
            showmonstats(m, 1, nation);
            continue;
        }
        // The setting lives outside this function, so it is kept the next time the list is opened.
        if (id == FORMTOGGLE) formicons = !formicons;
        if (id == FORMHELP) textpages(FORMHELPPAGE);
        if (id == FORMCANCEL && cancel) {
            clearbox();
            return -1;
        }
    }
}

// Copies the chosen library slot to the nation's slot 0 in the game's folder. Returns 1 on success
// and 0 when the player backs out or the copy fails; the folder is made first, as the copy needs
// it.
int loadpretender(int nation, int browse, const char *game, int godtype)
{
    (void)browse;
    char name[60] = "";
    const int slot = browsepretenders(nation, godtype, "Load Pretender God", name, sizeof name);
    if (slot < 0) return 0;
    char from[2600], to[2600];
    if (!gamefilepath(from, sizeof from, "newlords", 0, nation, slot) ||
        !gamefilepath(to, sizeof to, game, 0, nation, 0)) {
        boxmsg("Load failed");
        return 0;
    }
    mkdirsf("%s/%s", savepath, game);
    if (copyfile(from, to) <= 0) {
        boxmsg("Load failed");
        return 0;
    }
    return 1;
}

// Returns 0 if the player backs out, otherwise the result of storing the god. With a negative
// nation the player picks one, and backing out of its description returns to that pick; with a
// given nation it ends the call.
int dg(int nation, int browse, int library, const char *gamepath, int godtype, int cancel)
{
    maybeexecutemods();
    designpointsleft = godtype == 2 ? DISCIPLEPOINTS : DESIGNPOINTS;
    int choice = CH_DESIGN;
    if (nation < 0) {
        for (;;) {
            const int n = selectnation(browse, 0, 0, -1, 0, 0, -1);
            if (n < 0) return 0;
            nation = n;
            choice = nationchoice(n, 1);
            if (choice) break;
        }
    } else {
        choice = nationchoice(nation, cancel);
        if (!choice) return 0;
    }
    fatalif(nation > 499, "dg: bad r");
    char password[PWHASHLEN] = "";
    int god = -1;
    bool designed = choice != CH_RANDOM;
    if (!designed) {
        god = randgod(nation, 0, godtype);
    } else {
        for (;;) {
            int u = -1;
            if (!designpretender(nation, browse, password, gamepath, &u, godtype, cancel)) return 0;
            god = kingdom[nation].god;
            fatalif(designpointsleft < 0, "Too few design pints");
            // Cancelling a name discards the god and opens the designer anew. That starts from a
            // cleared dominion row and another random form; the password hash survives because its
            // buffer lies outside the loop.
            if (askgodnames(nation, god)) break;
            removegroup(com[god].unr);
            kingdom[nation].god = -1;
        }
    }
    // Row 0 holds the names while they are praised and stored; the world's
    // own row 0 is given back afterwards, so that a game made after the
    // design screens is the game the same choices make without them.
    const dominionrec keep0 = dominion[0];
    dominion[0] = dominion[nation];
    dominion[0].titles[0] = 0;
    if (designed) {
        praise(dominion[0].dname[0]);
        if (monattr(unit[com[god].unr].mnr, mk_triplegod) > 0) {
            praise(dominion[0].dname[1]);
            praise(dominion[0].dname[2]);
        }
    }
    // The 0 names the row filled above, unlike a save from the design screen, which passes the
    // nation itself. The store must therefore come before row 0 is given back, and before the
    // god's unit is removed.
    const int stored = snl(library ? "newlords" : gamepath, nation, 0, god, password, godtype);
    dominion[0] = keep0;
    removegroup(com[god].unr);
    kingdom[nation].god = -1;
    std::memset(password, 0, sizeof password);
    return stored;
}

void designgods(int era)
{
    (void)era;
    bool teams = false;
    // Teams exist as soon as one nation in play has another nation's number in nationnr, whoever
    // controls it.
    for (int n = 0; n < MAXNATIONS; n++)
        if (kingdom[n].controller != 0 && kingdom[n].nationnr != n) teams = true;
    auto each = [](int godtype, auto wants) {
        // Only nations with controller 1 get the screens, and with cancel 0 the player can't back
        // out of them.
        for (int n = FIRSTPLAYABLE; n < MAXNATIONS; n++)
            if (kingdom[n].controller == 1 && wants(n)) dg(n, gameinfo.era, 0, gamename, godtype, 0);
    };
    if (!teams) {
        each(0, [](int) { return true; });
        return;
    }
    // Leaders design first, as type 1, and their disciples in a second pass, as type 2. If nation
    // 50 carries nationnr 43, then 43 comes in the first pass and 50 in the second, whatever their
    // numbers.
    each(1, [](int n) { return kingdom[n].nationnr == n; });
    each(2, [](int n) { return kingdom[n].nationnr != n; });
}
