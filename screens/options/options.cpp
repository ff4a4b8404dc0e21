/*
 * Runs the options menu of a turn and the actions behind its lines. The menu is rebuilt and waited
 * on in a loop, and an action tells the loop to end by setting the global optionsresult, which
 * also tells the caller how the turn was left. Actions that leave it at 0, such as preferences or
 * a password change, come back to the menu. The ways out that save do so before the world is
 * cleared, as the orders are taken from global state. A password change is only noted in the pwold
 * and pwnew tables here.
 */
#include "screens/options/options.h"

#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "net/client/client.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/dialogs/headings.h"
#include "screens/games/savedgames.h"
#include "screens/mods/modscreens.h"
#include "screens/options/prefs.h"
#include "screens/turn/mapfilters.h"
#include "screens/turn/turnloop.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

// 0 keeps the menu open. Redoing the turn and marking it unfinished set 1; quitting, with or
// without saving, sets 2. It is not reset here, so it must be 0 on entry or the menu closes after
// the first choice.
int optionsresult = 0;

namespace {

enum : int {
    OM_BECOMEAI = 2,
    OM_SETTINGS = 3,
    OM_QUIT = 4,
    OM_SAVEQUIT = 5,
    OM_UNFINISHED = 6,
    OM_REDO = 7,
    OM_MANUAL = 8,
    OM_PASSWORD = 9,
    OM_PREFS = 10,
    OM_FILTERS = 11,
    OM_MODS = 20,
    OM_EXIT = 999,
};

// Indexed by aiset[0], and AITYPES by aiset[4]. buildmenu passes the counts 8 and 4 as plain
// numbers, so they must change together with these lists.
constexpr const char *AILEVELS[] = {"None",       "Easy AI",   "Normal AI",     "Difficult AI",
                                    "Mighty AI",  "Master AI", "Impossible AI", "not used AI"};
constexpr const char *AITYPES[] = {"Random", "Standard", "Defensive", "Aggressive"};

// An index outside the list gives an empty name, so an odd value in the nation's record cannot
// read past the end.
const char *namefrom(const char *const *names, int count, int i) { return i >= 0 && i < count ? names[i] : ""; }

// The level a quitter's nation is given to: -1 when the game forbids it.
int quitterlevel()
{
    const int v = gameinfo.humanai;
    return v == 255 ? -1 : v;
}

bool netgameturn() { return cl().playmode != 0; }

// The master password's hash as the game's world file keeps it, "" when the
// folder holds no world file or the game has none. The header's read
// values of the turn being played stay as they were.
void worldmasterhash(const char *gamename, char *out)
{
    out[0] = 0;
    // rfh leaves its results in these globals, so they are saved here and put back at the end,
    // whether or not a file was opened. The hash has to be copied out before lastheaderstr2 is
    // restored. out must have room for HDRSTRLEN bytes.
    const int keepversion = fileversion, keepgnr = filegamenumber, keepresult = rfhresult;
    char keepstr2[HDRSTRLEN];
    std::memcpy(keepstr2, lastheaderstr2, sizeof keepstr2);
    char hdr[HDRSTRLEN];
    int t = 0;
    if (FILE *f = rfh(gamename, 0, -1, 1, -1, &t, hdr, 1, nullptr, nullptr)) {
        std::fclose(f);
        std::memcpy(out, lastheaderstr2, HDRSTRLEN);
        out[HDRSTRLEN - 1] = 0;
    }
    fileversion = keepversion;
    filegamenumber = keepgnr;
    rfhresult = keepresult;
    std::memcpy(lastheaderstr2, keepstr2, sizeof keepstr2);
}

void becomeai(int nation)
{
    int answer = 0;
    // Any id other than the two lines asks again, so the irreversible step needs a clear "Go
    // ahead".
    while (!answer) {
        clearbox();
        boxtitle("Become AI controlled");
        boxtext(0, "This operation is irreversible!");
        boxtext(0, "Are you sure?");
        boxline();
        boxtext(1, "Go ahead");
        boxtext(2, "Cancel");
        addshortcut(2, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1 || id == 2) answer = id;
    }
    clearbox();
    if (answer != 1) return;
    kingdom[nation].controller = 2;
    const int level = quitterlevel();
    // A level of 0 or less becomes 2, "Normal AI"; a level of 4 stays 4, "Mighty AI".
    kingdom[nation].aiset[0] = static_cast<int16_t>(level <= 0 ? 2 : level);
    dbg("optionsmenu: nation %d becomes a computer player (level %d)\n", nation, kingdom[nation].aiset[0]);
}

void redoturn(int nation, const char *gamename)
{
    // A refusal leaves optionsresult alone, so the player is back in the menu with the turn
    // untouched.
    if (!confirm("Are you sure you want to reset the turn?")) return;
    char path[2600];
    if (gamefilepath(path, sizeof path, gamename, 0, nation, 0) && fileexists(path)) {
        std::remove(path);
        clearworld(1);
    }
    // Set even when there was no file to remove, so a confirmed redo always closes the menu.
    optionsresult = 1;
}

void buildmenu(int nation)
{
    clearbox();
    boxtitle("Options");
    setboxwidth(250);
    SBS(0.9f);
    guiheading("Game Settings");
    boxtext(OM_SETTINGS, "View game settings");
    boxtext(OM_PREFS, "Preferences");
    boxtext(OM_FILTERS, "Map Filters");
    if (gameinfo.nmods >= 0) {
        boxvspace(8);
        boxtext(OM_MODS, "View active mods");
    }
    endsubbox();
    guiheading("Documentation");
    boxtext(OM_MANUAL, "Manuals & Introduction Videos");
    boxtooltip("This will open the Varnholde 6 introduction web page in your web browser. Here you can find "
               "introduction videos as well as the complete documentation.");
    endsubbox();
    boxvspace(8);
    guiheading("Save & Quit");
    boxtext(OM_QUIT, "Quit without saving");
    // A network turn offers "unfinished" and a local one "Save game and quit", never both.
    // optionsmenu saves them the same way and differs only in the result.
    if (netgameturn()) {
        boxtooltip("Exit to main menu. All moves made now will be lost.");
        boxtext(OM_UNFINISHED, "Mark turn as unfinished and exit");
        boxtooltip("Turn will be uploaded to server, but marked as not finished. Marking turn as not finished will "
                   "prevent 'quick host' from generating a new turn ahead of time.");
    } else {
        boxtooltip("Exit to main menu. You'll be able to continue on this game later, but you'll lose all moves "
                   "made this turn.");
        boxtext(OM_SAVEQUIT, "Save game and quit");
        boxtooltip("Save game and exit to main menu. You'll be able to continue on this turn later. If you connect "
                   "to a network game later the turn will be marked as unfinished.");
    }
    boxtext(OM_REDO, "Redo turn from scratch");
    boxtooltip("All your actions will be reset and you will have to redo the turn.");
    // Only a nation under human control can be given away or get a password; for any other the
    // computer's level and type are shown instead.
    if (kingdom[nation].controller == 1) {
        if (quitterlevel() == -1) {
            boxtextdimif(0, "Become AI controlled");
            boxtooltip("Becoming AI controlled is disabled in this game");
        } else {
            boxtext(OM_BECOMEAI, "Become AI controlled");
            boxtooltip("This will have the computer take full control over this nation permanently.");
        }
        // A new password waiting in pwnew marks the line as active, so the player can see that a
        // change is pending.
        if (pwnew[nation][0])
            boxtext(OM_PASSWORD, "Change Password (active)");
        else
            boxtext(OM_PASSWORD, "Change Password");
        boxtooltip("This sets the password for this nation. The password will be required to access the next turn "
                   "and the following ones, password for the current turn (if any) will be unaffected.");
    } else {
        boxtext(0, "Player is controlled by %s", namefrom(AILEVELS, 8, kingdom[nation].aiset[0]));
        SBS(0.8f);
        boxtext(0, "Type: %s", namefrom(AITYPES, 4, kingdom[nation].aiset[4]));
        SBS(0.9f);
    }
    endsubbox();
    boxvspace(8);
    boxcontrol(9);
    boxtext(OM_EXIT, "Exit");
    boxtooltip("Return to the game");
    addshortcut(OM_EXIT, key_esc);
    addshortcut(OM_EXIT, key_return);
    showbox(-1, -1);
}

}  // namespace

// Notes a password change for the nation and answers 1, or 0 when it was cancelled, refused or
// left blank. The old password is asked for only if the nation's file holds one.
int changepassword(int nation, const char *gamename)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "changepassword: bad nation");
    // Cleared before anything is asked, so a change noted earlier is dropped even if this attempt
    // is cancelled.
    std::memset(pwnew[nation], 0, PWCHANGELEN);
    std::memset(pwold[nation], 0, PWCHANGELEN);
    char stored[HDRSTRLEN] = "";
    int t = 0;
    if (FILE *f = rfh(gamename, 0, -1, 1, nation, &t, stored, 1, nullptr, nullptr)) std::fclose(f);
    char old[PWCHANGELEN] = "";
    if (stored[0]) {
        if (!askstring2("Confirm Old Password", old, sizeof old, 1)) return 0;
        char master[HDRSTRLEN];
        worldmasterhash(gamename, master);
        // The game's master password is accepted in place of the nation's own, but it is tested
        // only when the game has one.
        const bool ok = checkpassword(stored, old) || (master[0] && checkpassword(master, old));
        if (!ok) {
            std::memset(old, 0, sizeof old);
            boxmsg("Incorrect password");
            return 0;
        }
    }
    char fresh[PWCHANGELEN] = "";
    if (!askstring2("New Password", fresh, sizeof fresh, 1) || !fresh[0]) return 0;
    // Both go in as typed, not as hashes. Where no password was stored, the old one is noted as
    // empty.
    mystrcpy(pwold[nation], old, PWCHANGELEN);
    mystrcpy(pwnew[nation], fresh, PWCHANGELEN);
    std::memset(old, 0, sizeof old);
    std::memset(fresh, 0, sizeof fresh);
    boxmsg("Password will be changed next turn");
    return 1;
}

void optionsmenu(int nation, const char *gamename, int turnnbr, int gamenbr, unsigned turnkey)
{
    fatalif(nation < 0 || nation > 499, "optionsmenu: bad player");
    for (;;) {
        buildmenu(nation);
        const int id = modechange(1, 11);
        switch (id) {
        case OM_EXIT: clearbox(); return;
        case OM_BECOMEAI: becomeai(nation); break;
        case OM_SETTINGS: worldcontents(gamename); break;
        case OM_QUIT:
            dbg("optionsmenu: orders of %d dropped\n", nation);
            // The world is cleared without a save, which is what drops this turn's orders.
            clearworld(1);
            optionsresult = 2;
            break;
        case OM_SAVEQUIT:
        case OM_UNFINISHED:
            // The bit has to be set before the save for the file to carry it. Clearing comes last,
            // because save2hfile is handed only names and numbers and takes the orders from the
            // world.
            kingdom[nation].kint2 |= 1;
            save2hfile(nation, gamename, turnnbr, gamenbr, static_cast<int>(turnkey), enteredpw[nation]);
            dbg("optionsmenu: orders of %d saved\n", nation);
            clearworld(1);
            optionsresult = id == OM_SAVEQUIT ? 2 : 1;
            break;
        case OM_REDO: redoturn(nation, gamename); break;
        case OM_MANUAL: openmanual(); break;
        case OM_PASSWORD: changepassword(nation, gamename); break;
        case OM_PREFS: preferences(); break;
        case OM_FILTERS: mapfilters(nation); break;
        case OM_MODS: activemods(); break;
        default: break;
        }
        // This break leaves the loop, while those in the switch only end a case. "Exit" returns
        // earlier and leaves optionsresult as it was.
        if (optionsresult != 0) break;
    }
    clearbox();
}
