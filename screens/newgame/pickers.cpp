/*
 * Holds the pickers for an era, a nation, a computer level and the seats of a network game. Each
 * one loops: it builds its box from the current tables, waits for an id, and either returns an
 * answer or draws again, so an id it does not know only causes a redraw. Nation lines answer 1000
 * plus the nation, and the negative of that stands for a right click. The era, nation and level
 * pickers return their choice and leave the tables alone, while the network picker edits the
 * controllers of the nations directly.
 */
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "ai/provinces/provquery.h"
#include "map/reader/mapfile.h"
#include "newgame/create/partrules.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/nations/features.h"
#include "screens/newgame/newgame.h"
#include "screens/turn/turnroutines.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/tables/dscr.h"

namespace {

constexpr int ERA_OK = 8, ERA_CANCEL = 9;
constexpr const char *ERANAMES[] = {"", "Early Ages", "Middle Ages", "Late Ages"};
constexpr const char *ERAKEYS[] = {"", "early ages", "middle ages", "late ages"};
constexpr int ERALETTER[] = {0, 'e', 'm', 'l'};

constexpr int SN_NATION = 1000;
constexpr int CN_OK = 999, CN_CANCEL = 998;
// The network seats a player may take or leave before the game starts.
constexpr int CN_OFFERED = -3, CN_TAKEN = 1, CN_SPECIALSEAT = 50;
constexpr int SN_BEVERYONE = 997, SN_BALLIES = 996, SN_BRANDOM = 995, SN_BRANDOMLAND = 994,
              SN_BRANDOMWATER = 993, SN_BNONE = 998, SN_BCANCEL = 999;

bool inthegame(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }

// Decides which nations appear at all. Modes 1 to 3 go by the nation table, so they work before a
// nation has a controller; the others go by who controls it. An excluded of -1 excludes nobody.
// Mode 7 further wants nationnr to be the nation's own number and drops the whole team of the
// excluded nation. An unknown mode lists nothing.
bool listed(int mode, int n, int excluded)
{
    if (n == excluded) return false;
    const nationrec &r = nation[n];
    switch (mode) {
    case 1:
    case 2:
    case 3: return r.rowstate > NATROW_EMPTY && r.era == mode && n >= FIRSTPLAYABLE;
    case 5: return inthegame(n);
    case 6: return kingdom[n].controller == 1;
    case 7:
        return inthegame(n) && kingdom[n].nationnr == n && !(excluded >= 0 && sameteam(n, excluded));
    default: return false;
    }
}

// A map that names no allowed players admits every nation.
bool mapallows(int n) { return !hasallowedplayers || allowedplayer[n]; }

void nationlabel(char *out, int size, int n)
{
    if (nation[n].epithet[0])
        std::snprintf(out, size_t(size), "%s, %s", nation[n].name, nation[n].epithet);
    else
        std::snprintf(out, size_t(size), "%s", nation[n].name);
}

}  // namespace

int chooseerascreen(int flag)
{
    int era = 2;
    for (;;) {
        clearbox();
        boxtitle("Select Era");
        setboxwidth(500);
        for (int e = 1; e <= 3; e++) {
            const bool none = flag && maxnationsinera(e) < 1;
            // An era without nations is drawn with id 0 and gets no keys, so neither a click nor a
            // key can choose it.
            if (none)
                boxtextdimif(0, "%s", ERANAMES[e]);
            else
                boxcheck(e, era == e, "%s", ERANAMES[e]);
            boxtext(0, "%s", dscrtext(getdscrf("%s", ERAKEYS[e])));
            boxline();
            if (!none) {
                addshortcut(e, ERALETTER[e]);
                // The digit works beside the letter: era 2 answers to 'm' and to '2'.
                addshortcut(e, '0' + e);
            }
        }
        boxtext(ERA_OK, "Ok");
        boxtext(ERA_CANCEL, "Cancel");
        addshortcut(ERA_OK, key_return);
        addshortcut(ERA_CANCEL, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // The era lines use the era number itself as id. A click only moves the mark; Ok is needed
        // to return it.
        if (id >= 1 && id <= 3) era = id;
        if (id == ERA_OK) break;
        if (id == ERA_CANCEL) {
            era = 0;
            break;
        }
    }
    clearbox();
    dbg("chooseera: %d\n", era);
    return era;
}

int selectnation(int mode, int none, int everyone, int excluded, int allies, int random, int highlight)
{
    dbg("selectnation: mode %d, not %d\n", mode, excluded);
    for (;;) {
        clearbox();
        boxtitle("%s", mode == 7 ? "Send Missive To" : "Select Nation");
        setboxwidth(400);
        for (int n = 0; n < MAXNATIONS; n++) {
            // NATROW_END closes the table early; the rows after it are not looked at.
            if (nation[n].rowstate == NATROW_END) {
                dbg("selectnation, break at %d\n", n);
                break;
            }
            if (!listed(mode, n, excluded)) continue;
            char label[100];
            nationlabel(label, sizeof label, n);
            // The borders are looked up in mode 7 only, where excluded is the nation that writes;
            // in the other modes it may be -1 and must not reach this call.
            const bool contact = mode != 7 || teamborders(excluded, n, 1, 1) > 0;
            if (!mapallows(n) || !contact) {
                boxtextdimif(0, "%s", label);
                if (!contact)
                    boxtooltip("We currently have no contact with this nation");
                else
                    boxtooltip("%s", dscrtext(summarydscr(n)));
                continue;
            }
            if (highlight >= 0 && sameteam(n, highlight))
                boxtextaligned(SN_NATION + n, 0.75f, 1, 0.75f, 1, "%s", label);
            else
                boxtext(SN_NATION + n, "%s", label);
            boxtooltip("%s", dscrtext(summarydscr(n)));
        }
        boxline();
        if (everyone) boxtext(SN_BEVERYONE, "<Everyone>");
        if (allies) boxtext(SN_BALLIES, "<Allies>");
        if (random) {
            boxtext(SN_BRANDOM, "<Random>");
            boxtext(SN_BRANDOMLAND, "<Random land nation>");
            boxtext(SN_BRANDOMWATER, "<Random water nation>");
        }
        if (none) boxtext(SN_BNONE, "<None>");
        boxtext(SN_BCANCEL, "Cancel");
        addshortcut(SN_BCANCEL, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // A right click on nation 5 arrives as -1005 and opens its description, after which the
        // list is drawn again. In the modes outside 1 to 3 it falls through to the default below
        // and is ignored.
        if (-id >= SN_NATION && -id < SN_NATION + MAXNATIONS && mode >= 1 && mode <= 3) {
            nationfeatures(-id - SN_NATION, 0, 0);
            continue;
        }
        if (id >= SN_NATION) {
            const int n = id - SN_NATION;
            // A nation line cannot give a number this high, so a larger id stops the program
            // instead of being returned as a nation.
            fatalif(n >= MAXNATIONS, "sn1000");
            clearbox();
            return n;
        }
        int answer = 0;
        switch (id) {
        case SN_BRANDOM:
        case SN_BRANDOMLAND:
        case SN_BRANDOMWATER: answer = id; break;
        case SN_BALLIES: answer = SN_ALLIES; break;
        case SN_BEVERYONE: answer = SN_EVERYONE; break;
        case SN_BNONE: answer = SN_NONE; break;
        case SN_BCANCEL: answer = SN_CANCEL; break;
        default: continue;
        }
        clearbox();
        return answer;
    }
}

int chooseailevel()
{
    for (;;) {
        clearbox();
        boxtext(1, "Disabled");
        boxtooltip("Human players cannot become AI controlled");
        for (int l = 1; l <= 6; l++) boxtext(10 + l, "%s", ailevelname(l));
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) {
            clearbox();
            return -1;
        }
        // The levels sit at 11 to 16 so that level 1 does not collide with "Disabled", which is id
        // 1. There is no cancel line or escape key: the box stays until one of the seven is
        // chosen.
        if (id >= 11 && id <= 16) {
            clearbox();
            return id - 10;
        }
    }
}

int choosenations()
{
    for (;;) {
        clearbox();
        boxtitle("Select Your Nation(s)");
        setboxwidth(400);
        for (int n = 0; n < MAXNATIONS; n++) {
            const int c = kingdom[n].controller;
            if (c != CN_TAKEN && c != CN_OFFERED) continue;
            // The mark and the name answer alike; the name also takes the
            // right click that shows the nation's description.
            setnewlinemode(0);
            boxnationflag(0, n);
            boxcheck(SN_NATION + n, c == CN_TAKEN, "%s", "");
            if (nation[n].name[0])
                boxtext(SN_NATION + n, "%s", nation[n].name);
            else
                boxtext(SN_NATION + n, "%d", n);
            setnewlinemode(1);
        }
        boxline();
        boxtext(CN_OK, "Ok");
        boxtext(CN_CANCEL, "Cancel");
        addshortcut(CN_OK, key_return);
        addshortcut(CN_CANCEL, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == CN_CANCEL) {
            clearbox();
            return 0;
        }
        if (id == CN_OK) {
            for (int n = 0; n < MAXNATIONS; n++) {
                // Seats at 50 or above had no line in the list, yet Ok makes them ordinary taken
                // seats (1). An offered seat that was not taken goes from -3 to 0.
                if (kingdom[n].controller >= CN_SPECIALSEAT) kingdom[n].controller = CN_TAKEN;
                if (kingdom[n].controller == CN_OFFERED) kingdom[n].controller = 0;
            }
            clearbox();
            return 1;
        }
        if (id >= SN_NATION) {
            const int n = id - SN_NATION;
            fatalif(n >= MAXNATIONS, "cpn1000");
            int16_t &c = kingdom[n].controller;
            // Flips the seat in the table itself: 1 becomes -3 and -3 becomes 1. A controller that
            // has changed to something else in the meantime is left alone.
            if (c == CN_TAKEN || c == CN_OFFERED) c = int16_t(c == CN_TAKEN ? CN_OFFERED : CN_TAKEN);
        } else if (-id >= SN_NATION) {
            const int n = -id - SN_NATION;
            fatalif(n >= MAXNATIONS, "cpn-1000");
            nationfeatures(n, 0, 0);
        }
    }
}
