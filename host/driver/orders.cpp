#include "host/driver/orders.h"

#include <cstdio>
#include <cstring>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "host/driver/hoststate.h"
#include "orders/ordercheck.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/natvalues.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int MINORDERFILE = 10;
constexpr int LASTSPELL = 7999;
constexpr int LASTITEM = 1999;
constexpr int GIFTGOLD = 1;
constexpr int GIFTITEM = 2;
constexpr int GIFTGEMS = 10;   // 10..18: gems of path kind - 10
constexpr int GIFTGEMSLAST = 18;
constexpr int MISSIVEFIRST = 3;  // 3..6: war, pact proposal, acceptance, refusal
constexpr int MISSIVELAST = 6;

const char *STALEOTHERGAME =
    "Stale Turn\n\nYour 2h file was from another saved game. You have not given any new orders "
    "this last turn.";
const char *STALENOFILE =
    "Stale Turn\n\nYou had no 2h file. You have not given any new orders this last turn.";
const char *STALEOLD =
    "Stale Turn\n\nYour 2h file was too old. You have not given any new orders this last turn.";
const char *STALESHORT =
    "Stale Turn\n\nYour 2h file was too short and could not be used. You have not given any new "
    "orders this last turn.";
const char *STALEOTHERWORLD =
    "Stale Turn\n\nYour 2h file was from an alternate universe. You have not given any new orders "
    "this last turn. (%d, %d)";
// The password offered is never repeated: not to the nation, not in the log.
const char *STALEPASSWORD =
    "Stale Turn\n\nYour 2h file had an incorrect password. You have not given any new orders this "
    "last turn.";

const char *nm(int n) { return nation[n].name; }

// A message from the host to the nation: sender the host, type 0.
void tellnation(int n, const char *text)
{
    const int m = newmsg(-1, n, 0, 0);
    if (m >= 0) t2msg(m, "%s", text);
}

// The self-closing box of the windowed game; text-only hosting prints it.
void hostbox(const char *fmt, int n)
{
    char text[300];
    snprintf(text, sizeof text, fmt, nm(n));
    if (settings.textonly)
        printf("%s\n", text);
    dbg("%s\n", text);
}

// Checks 1a..1c: why the header could not be read. A human nation's
// refusal is also a line on the host's console, as the later checks are.
void refuseheader(const char *gname, int n, const char *path)
{
    const bool computer = kingdom[n].controller == 2;
    // A file that is there but damaged is told so, as --verify tells it,
    // before its header is taken for another game's or for no file at all.
    if (fileexists(path) && !checkcrc(path)) {
        hostbox("2h file for %s is corrupted!", n);
        tellnation(n, CORRUPT2HTEXT);
        return;
    }
    if (rfhresult == RFH_WRONGGAME) {
        if (computer) dbg("%s's 2h file was from another saved game\n", nm(n));
        else hostbox("%s's 2h file was from another saved game", n);
        if (!computer) tellnation(n, STALEOTHERGAME);
        return;
    }
    int fturn = -1;
    FILE *f = rfh(gname, worldgamenumber, -1, 0, n, &fturn, nullptr, 1, nullptr, nullptr);
    if (f) fclose(f);
    if (!f || fturn == turn) {
        if (computer) dbg("%s's 2h file was not found\n", nm(n));
        else hostbox("%s's 2h file was not found", n);
        if (!computer) tellnation(n, STALENOFILE);
        return;
    }
    if (computer) dbg("%s's 2h file is too old\n", nm(n));
    else hostbox("%s's 2h file is too old", n);
    if (!computer) tellnation(n, STALEOLD);
}

bool scriptok(int entry) { return entry <= LASTSPELL; }

bool giftok(const pmsgrec &m)
{
    if (m.giftkind == 0) return true;
    // Diplomatic missives carry nothing.
    if (m.giftkind >= MISSIVEFIRST && m.giftkind <= MISSIVELAST) return true;
    if (m.giftkind == GIFTITEM) return m.giftval >= 1 && m.giftval <= LASTITEM;
    if (m.giftkind == GIFTGOLD || (m.giftkind >= GIFTGEMS && m.giftkind <= GIFTGEMSLAST))
        return m.giftval > 0;
    return false;
}

}  // namespace

int emptyhostilefields(int n, int gembound)
{
    fatalif(n < 0 || n >= MAXNATIONS, "emptyhostilefields: bad nation");
    int emptied = checkorderfields(n, gembound);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &cm = com[c];
        if (cm.unr < 0 || cm.unr >= MAXUNITS || unit[cm.unr].owner != n) continue;
        for (int i = 0; i < COMSQUADS; i++) {
            if (scriptok(cm.squadval[i])) continue;
            mess("*** order check: nation %d commander %d scripted spell %d emptied\n", n, c,
                 cm.squadval[i]);
            cm.squadval[i] = -1;
            emptied++;
        }
    }
    for (int i = 0; i < PMSGSLOTS; i++) {
        pmsgrec &m = pmsg[n][i];
        if (m.to < 0) continue;
        if (m.to < MSGNATIONS && giftok(m)) continue;
        mess("*** order check: nation %d message %d to %d kind %d value %d emptied\n", n, i, m.to,
             m.giftkind, m.giftval);
        m.to = -1;
        m.giftkind = 0;
        m.giftval = 0;
        m.text[0] = 0;
        emptied++;
    }
    return emptied;
}

int mergeorders(const char *gname, int n)
{
    fatalif(n < 0 || n >= MAXNATIONS, "mergeorders: bad nation");
    ordersmerged[n] = 0;
    const int ctrl = kingdom[n].controller;
    if (ctrl != 1 && !(ctrl == 2 && settings.comptrn)) return 0;

    char path[2600];
    if (!gamefilepath(path, sizeof path, gname, 0, n, 0)) return 0;
    // A file too short to hold anything is refused before its header, key
    // or password is looked at.
    if (fileexists(path) && filesize(path) < MINORDERFILE) {
        hostbox("%s's 2h file is too short and will not be used", n);
        tellnation(n, STALESHORT);
        return 0;
    }
    int fturn = -1, fkey = 0;
    char pass[HDRSTRLEN];
    FILE *f = rfh(gname, worldgamenumber, turn, 0, n, &fturn, pass, 1, nullptr, &fkey);
    if (!f && (rfhresult == RFH_NOTFILE || rfhresult == RFH_TOOBIG)) {
        hostbox(rfhresult == RFH_NOTFILE ? "%s's 2h file is no regular file and will not be used"
                                         : "%s's 2h file is too large and will not be used", n);
        tellnation(n, CORRUPT2HTEXT);
        return 0;
    }
    if (!f) {
        dbg("failed reading 2h file from %d, error %d\n", n, rfhresult);
        refuseheader(gname, n, path);
        return 0;
    }
    fclose(f);
    if (fkey != worldkey) {
        hostbox("%s's 2h file was from an alternate universe and will not be used for fear of "
                "corrupting the game.", n);
        char text[400];
        snprintf(text, sizeof text, STALEOTHERWORLD, worldkey, fkey);
        tellnation(n, text);
        return 0;
    }
    // A turn the player opened with the game's master password carries it in
    // its order file: it gives the nation's orders as it opened the turn.
    if (passwd[n][0] && !checkpassword(passwd[n], pass) && !(masterhash[0] && checkpassword(masterhash, pass))) {
        hostbox("%s's 2h file has an incorrect password and will not be used", n);
        tellnation(n, STALEPASSWORD);
        std::memset(pass, 0, sizeof pass);
        return 0;
    }
    std::memset(pass, 0, sizeof pass);
    if (!checkcrc(path)) {
        hostbox("2h file for %s is corrupted!", n);
        tellnation(n, CORRUPT2HTEXT);
        return 0;
    }
    int gembound = kgv(n, nullptr) / 10;
    f = rfh(gname, worldgamenumber, turn, 0, n, &fturn, nullptr, 1, nullptr, nullptr);
    if (!f || !get2hdata(n, f, 1)) {
        if (f) fclose(f);
        hostbox("2h file for %s is corrupted!", n);
        tellnation(n, CORRUPT2HTEXT);
        return 0;
    }
    fclose(f);
    emptyhostilefields(n, gembound);
    ordersmerged[n] = 1;
    return 1;
}
