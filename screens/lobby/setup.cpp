// "Setup Lobby Game": the slots of a game being set up on the lobby, their
// controllers, nations, teams and pretenders, the game's message and
// settings, and the start with the map's files uploaded.
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/list/maplist.h"
#include "net/client/client.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/protocol/filefields.h"
#include "net/transport/transport.h"
#include "newgame/create/partrules.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/network/clientscreens.h"
#include "screens/pretender/pretender.h"
#include "screens/tools/gametools.h"
#include "world/nations/nation.h"

namespace {

// Runs the screen on which a lobby game's slots are arranged before play begins. The loop in
// netlobbysetupgame asks the lobby for fresh data, handles waiting packets one by one, and when
// none waits it draws the box and takes a click. A click's code is a base plus a slot number, so
// slotcell can recover both the cell and the slot. Clicks and packets change the same game record
// that buildsetupscreen draws from, and changed slots are sent to the lobby whole. Starting
// uploads the map's files first where a map is set, and play follows when startgame or
// setupmessage answers 1.
constexpr const char *BEHAVIOURS[4] = {"---", "standard", "aggressive", "defensive"};
constexpr const char *BEHAVIOURTIPS[4] = {
    "This AI player's behaviour will be chosen at random.",
    "This AI player will have the standard behaviour.",
    "This AI player will have the aggressive behaviour It will be more likely to attack its neighbor early in "
    "the game.",
    "This AI player will have the defensive behaviour. It will be less likely to attack its neighbor early in "
    "the game."};

constexpr float RED[3] = {1, 0.35f, 0.3f}, PURPLE[3] = {0.8f, 0.4f, 1};

// Numbers below 5 and those from LGNATIONS up stand for a random nation, so -1 from the "---"
// choice counts as one. Callers test this before they read nation[n], which keeps such numbers
// from being used as an index.
bool randomnation(int n) { return n < 5 || n >= LGNATIONS; }
bool isai(int ctrl) { return ctrl >= LGC_FIRSTAI && ctrl <= LGC_LASTAI; }

// The controller cell as the Player column shows it.
void playercell(const lobbygame &g, int s, const float *col)
{
    const int c = g.sctrl[s];
    const int id = LS_CTRL + s;
    // A controller above the last AI level means the record is corrupt, so the program stops here
    // instead of asking for a level name that does not exist.
    if (c > LGC_LASTAI) fatalerror("bad ai lvl");
    if (isai(c)) {
        // Controller values from 11 up are the AI level plus 10, so 14 shows level 4. A value of
        // 11 or lower shows level 1.
        const char *name = ailevelname(c <= 11 ? 1 : c - 10);
        if (col) boxtextcolstr(id, col[0], col[1], col[2], 1, name);
        else boxtextstr(id, name);
        return;
    }
    // A slot with a pretender shows the god's name in place of "human" or "open". An empty name
    // means no pretender, which is why newplayer clears the first byte.
    if (g.spret[s][0]) {
        if (col) boxtextcolstr(id, col[0], col[1], col[2], 1, g.spret[s]);
        else boxtextstr(id, g.spret[s]);
        char tip[300];
        const int n = g.snat[s];
        // The conditional reads nation[n] only when n is a real nation. The text is cut to the 300
        // bytes of the buffer.
        std::snprintf(tip, sizeof tip, "%s is the pretender god in control of %s. This pretender was uploaded by player id %d.",
                      g.spret[s], randomnation(n) ? "a random nation" : nation[n].name, static_cast<int>(g.suploader[s]));
        boxtooltipstr(tip);
        return;
    }
    const char *t = c == LGC_HUMAN ? "human" : "open";
    if (col) boxtextcolstr(id, col[0], col[1], col[2], 1, t);
    else boxtextstr(id, t);
}

void nationcell(const lobbygame &g, int s)
{
    // 993 and 994 are two kinds of random nation with their own labels. The other random numbers,
    // -1 among them, end in the "---" branch.
    const int n = g.snat[s];
    const int id = LS_NATION + s;
    if (!randomnation(n)) {
        boxtext(id, "%s", nation[n].name);
    } else if (n == 994) {
        boxtext(id, "(land)");
        boxtooltipstr("This player will get a land nation chosen at random.");
    } else if (n == 993) {
        boxtext(id, "(water)");
        boxtooltipstr("This player will get a underwater nation chosen at random.");
    } else {
        boxtext(id, "---");
        boxtooltipstr("This player will get a nation chosen at random.");
    }
}

// "<create>" and "<load>": greyed while the nation is random.
void designcells(const lobbygame &g, int s)
{
    // With a random nation the two cells get item code 0, as plain labels do, so a click on them
    // carries no slot. A pretender belongs to one nation, so there is nothing to create or load
    // until that is settled.
    const bool random = randomnation(g.snat[s]);
    if (random) setitemgrey(0.5f);
    boxtext(random ? 0 : LS_CREATE + s, "<create>");
    boxtooltipstr(random ? "You must choose a non random nation before you can create a pretender/disciple."
                         : "Create your pretender/disciple for this nation. Remember to add a password if you are "
                           "playing online.");
    boxtext(random ? 0 : LS_LOAD + s, "<load>");
    boxtooltipstr(random ? "You must choose a non random nation before you can load a pretender/disciple."
                         : "Load a previously created pretender/disciple and use it for this nation.");
    // The grey has to be undone here, or the cells drawn next would be dimmed too.
    if (random) setitemgrey(0);
}

// Sends the slot's controller, nation, team and flags together after a local change. The order and
// the width of the fields are the message's format, so a change here must match what reads it.
void sendslot(const lobbygame &g, int s)
{
    tcp_newpacket();
    tcp_pb(lmsg::SETSLOT);
    tcp_ps(s);
    tcp_ps(g.sctrl[s]);
    tcp_ps(g.snat[s]);
    tcp_pb(g.steam[s]);
    tcp_pb(g.sflags[s]);
    tcp_send(-1);
}

// "Choose Controller": -3 close, 0 open, an AI level, or 99 cancelled.
int choosecontroller()
{
    // The box is rebuilt until one of its known codes comes back, so a result that is no choice
    // simply shows it again.
    for (;;) {
        clearbox();
        boxtitle("Choose Controller");
        boxtext(1, "Close");
        boxtext(2, "Open");
        // Levels 1 to 6 get item codes 11 to 16, which are the controller values themselves, so
        // the answer can be returned without conversion.
        for (int l = 1; l <= 6; l++) boxtext(10 + l, "%s", ailevelname(l));
        boxline();
        boxtext(99, "Cancel");
        addshortcut(99, key_esc);
        showbox(-1, -1);
        const int r = modechange(0, 5);
        if (r == 1) return LGC_REMOVED;
        if (r == 2) return LGC_OPEN;
        if (r >= 11 && r <= 16) return r;
        if (r == 99) return 99;
    }
}

// "Choose Nation": a nation of the game's era, or the three random kinds;
// -2 cancelled.
int choosenation(int era)
{
    for (;;) {
        clearbox();
        boxtitle("Choose Nation");
        boxtext(1, "---");
        // The 10000 added to nation numbers keeps them apart from the codes 1 and 99: nation 99
        // would be item 10099, not Cancel.
        boxtext(994 + 10000, "(land)");
        boxtext(993 + 10000, "(water)");
        // Unnamed entries and nations of other eras are left out of the list.
        for (int n = 5; n < LGNATIONS; n++)
            if (nation[n].name[0] && nation[n].era == era) boxtext(10000 + n, "%s", nation[n].name);
        boxline();
        boxtext(99, "Cancel");
        addshortcut(99, key_esc);
        showbox(-1, -1);
        const int r = modechange(0, 5);
        // -1 is a valid choice, the unrestricted random nation, so cancelling needs the separate
        // value -2.
        if (r == 1) return -1;
        // The upper limit lets 10994 through, which becomes 994, the land choice.
        if (r >= 10000 + 5 && r < 10000 + 995) return r - 10000;
        if (r == 99) return -2;
    }
}

// A design made or picked for the slot's nation goes up to the lobby.
void uploaddesign(int s, bool create)
{
    lobbygame &g = mylobbygame();
    const int n = g.snat[s];
    if (randomnation(n)) return;
    // The role is 0 in a game without teams; in a team game it is 2 for a disciple and 1 for a
    // pretender. Both the creation and the browsing dialog are given it.
    const int role = (g.set.gameflags & GF_TEAMS) ? ((g.sflags[s] & LGS_DISCIPLE) ? 2 : 1) : 0;
    tcp_newpacket();
    tcp_pb(lmsg::DESIGNUP);
    tcp_ps(s);
    if (create) {
        // The design is stored in the game's folder as the nation's orders
        // would be, and goes up from there.
        if (!dg(n, 0, 0, g.name, role, 1)) return;
        // The number after the slot is the design's own slot: 0 for one just created, the picked
        // number for a loaded one. Leaving either dialog returns before tcp_send, so nothing of
        // this packet goes out.
        tcp_ps(0);
        tcp_put2hfile(g.name, n, -1);
        dbg("Newlord created for nation %d\n", n);
    } else {
        char godname[100] = "";
        const int slot = browsepretenders(n, role, "Select Pretender", godname, sizeof godname);
        if (slot < 0) return;
        tcp_ps(slot);
        tcp_put2hfile("newlords", n, slot);
        dbg("Newlord loaded for nation %d\n", n);
    }
    tcp_send(-1);
    // The local record is not touched by an upload, so the lobby is asked for the game again to
    // make the new pretender show.
    lobbysend(lmsg::INFOREQ);
}

// The files of the map's planes, each as byte 1, its bare name and the
// file; then byte 0.
constexpr const char *PLANEFILES[] = {".map",         ".tga",        "_farm.tga",     "_farmw.tga",   "_forest.tga",
                                      "_forestw.tga", "_kelp.tga",   "_kelpw.tga",    "_swamp.tga",   "_swampw.tga",
                                      "_waste.tga",   "_wastew.tga", "_water.tga",    "_waterw.tga",  "_highland.tga",
                                      "_highlandw.tga", "_plain.tga", "_plainw.tga",  "_winter.tga",  ".zmp"};

int putmapfiles(const char *folder, const char *mapfile)
{
    char base[256];
    mystrcpy(base, mapfile, sizeof base);
    // The extension is cut at the last dot, so "isle.v2.map" gives the stem "isle.v2".
    if (char *dot = std::strrchr(base, '.')) *dot = 0;
    int files = 0;
    for (int p = 1; p <= 9; p++) {
        char stem[300], path[3000];
        // The first plane uses the bare stem and later ones a suffix, so "isle.map" leads to
        // "isle" and then "isle_plane2".
        if (p == 1) std::snprintf(stem, sizeof stem, "%s", base);
        else std::snprintf(stem, sizeof stem, "%s_plane%d", base, p);
        std::snprintf(path, sizeof path, "%s/%s.map", folder, stem);
        // The planes must be numbered without gaps: the first one lacking its .map file ends the
        // search.
        if (!fileexists(path)) break;
        for (const char *ext : PLANEFILES) {
            char name[400];
            std::snprintf(name, sizeof name, "%s%s", stem, ext);
            std::snprintf(path, sizeof path, "%s/%s", folder, name);
            // Pictures are optional, and a missing one is skipped without a marker, since the
            // names sent tell which files are there.
            if (!fileexists(path)) continue;
            // The buffer is enlarged before the file is added: what is built so far, the file's
            // size, and 1000 bytes to spare for the marker byte and the name.
            tcp_growbuffer(tcp_builtlen() + static_cast<int>(filesize(path)) + 1000);
            tcp_pb(1);
            tcp_pstr(name);
            putfile2(path);
            files++;
        }
    }
    // The closing 0 is written even when no file was found, as it is what ends the list.
    tcp_pb(0);
    return files;
}

// "Uploading Map" until the last part is acknowledged: 0 when the
// connection ended or the player left.
int uploadwait()
{
    for (;;) {
        // Completion is tested before the connection, so a link that drops after the last part was
        // acknowledged still counts as a finished upload.
        if (tcp_partsenddone(-1)) return 1;
        // A packet arriving during the upload has its type read and logged and is not acted on.
        if (tpc_ap() != -2) dbg("uploading map: packet %d put aside\n", getbyte());
        if (lobbylost()) {
            lostmessage();
            // Setting gone makes the set-up loop end, and since lostmessage has run already, that
            // loop does not show its own message.
            cl().gone = 1;
            return 0;
        }
        const int pct = tcp_partsendprogress(-1);
        dbg("relperc %d\n", pct);
        // Negative progress is shown as 0 percent. A nonzero answer from the frame means the
        // player chose to leave.
        if (clientwaitframe("", "Uploading Map", pct < 0 ? 0 : pct)) {
            // The player left a lobby that took too long: the game stays
            // as the lobby has it.
            cl().gone = 1;
            tcp_closecon(-1);
            return 0;
        }
    }
}

// Start: 1 when the game screen follows.
int startgame()
{
    lobbygame &g = mylobbygame();
    dbg("startgame: %d loadmap '%s'\n", lp().mylg, g.set.mapfile);
    tcp_newpacket();
    tcp_pb(lmsg::START);
    // Without a map file the start message goes alone and there is no upload to wait for.
    if (!g.set.mapfile[0]) {
        tcp_send(-1);
        return 1;
    }
    char folder[2600];
    // The map is looked for before anything is sent, so a missing file cancels the start while the
    // lobby still has the game in set-up.
    if (!mapfilename(g.set.mapfile) || !findmapfile("", g.set.mapfile, folder, sizeof folder)) {
        boxmsg("Map '%s' not found. Game start canceled.", g.set.mapfile);
        return 0;
    }
    putmapfiles(folder, g.set.mapfile);
    // The start byte and the map files travel as one packet, whose sending in parts uploadwait
    // then follows.
    sendpacketr(-1);
    return uploadwait();
}

void newplayer()
{
    lobbygame &g = mylobbygame();
    // The slot after the last is the fallback, and the first removed slot is preferred. With
    // lastslot 3 and slot 1 removed, slot 1 is used; with none removed, slot 4.
    int s = g.lastslot + 1;
    for (int i = 0; i <= g.lastslot && i < LGSLOTS; i++)
        if (g.sctrl[i] == LGC_REMOVED) {
            s = i;
            break;
        }
    // With no removed slot and the table full, nothing is added.
    if (s >= LGSLOTS) return;
    // A reused slot still holds its former player's values, so team, flags, pretender and uploader
    // are cleared as well.
    g.sctrl[s] = LGC_OPEN;
    g.snat[s] = -1;
    g.steam[s] = 0;
    g.sflags[s] = 0;
    g.spret[s][0] = 0;
    g.suploader[s] = 0;
    if (s > g.lastslot) g.lastslot = static_cast<int16_t>(s);
    sendslot(g, s);
}

// A click on a cell of the slots: 1 when something changed.
int slotcell(int code, int right)
{
    lobbygame &g = mylobbygame();
    // The remainder by 100 is the slot and the rest is the cell's base: LS_TEAM + 7 gives slot 7
    // and LS_TEAM. This needs bases that are multiples of 100 and fewer than 101 slots.
    const int s = code % 100;
    if (s > g.lastslot) return 0;
    switch (code - s) {
    case LS_CTRL: {
        const int c = choosecontroller();
        if (c == 99) return 0;
        g.sctrl[s] = static_cast<int8_t>(c);
        break;
    }
    case LS_AITYPE: {
        // Adding 3 modulo 4 steps back by one, so a right click on behaviour 0 gives 3 and a left
        // click gives 1. The other flag bits are kept below.
        const int b = ((g.sflags[s] & LGS_BEHAVIOUR) + (right ? 3 : 1)) % 4;
        g.sflags[s] = static_cast<uint8_t>((g.sflags[s] & ~LGS_BEHAVIOUR) | b);
        break;
    }
    case LS_NATION: {
        const int n = choosenation(g.set.era);
        if (n == -2) return 0;
        g.snat[s] = static_cast<int16_t>(n);
        break;
    }
    case LS_TEAM: g.steam[s] = static_cast<int8_t>(nextteam(g.steam[s], !right)); break;
    case LS_ROLE: g.sflags[s] ^= LGS_DISCIPLE; break;
    // The design cells return before sendslot, because uploaddesign sends its own message and
    // changes none of the slot's fields.
    case LS_CREATE: uploaddesign(s, true); return 1;
    case LS_LOAD: uploaddesign(s, false); return 1;
    default: return 0;
    }
    sendslot(g, s);
    return 1;
}

// One message on the set-up screen: 1 when the game is now in play.
int setupmessage(int type)
{
    lobbygame &g = mylobbygame();
    switch (type) {
    case lmsg::WELCOME: fatalerror("received welcome"); return 0;
    case lmsg::INFO:
        if (statusupdate() < 0) return 0;
        // The counter is 0 only at the first successful status update, so mapimginfo runs once for
        // that visit. If it fails, the game's status is looked at again with the next update.
        if (lp().refreshes++ == 0 && !mapimginfo()) return 0;
        return g.status > LGST_SETUP;
    case lmsg::SETTINGS: {
        char master[32];
        readlgsettings(g.set, master, sizeof master);
        return 0;
    }
    case lmsg::SCHEDULE: readlgschedule(g); return 0;
    case lmsg::MAINTMSG: readmaintmsg(); return 0;
    default: dbg("lobbysetup got unknown packet %d\n", type); return 0;
    }
}

}  // namespace

void lobbysetmessage()
{
    lobbygame &g = mylobbygame();
    char text[1000];
    // The text is edited in a copy, so cancelling leaves the game's message as it was.
    mystrcpy(text, g.message, sizeof text);
    if (!askstring("Message", text, sizeof text, 1)) return;
    tcp_newpacket();
    tcp_pb(lmsg::SETMSG);
    tcp_pstr(text);
    tcp_send(-1);
    // The record is updated at once, so the next drawing shows the new text without waiting for
    // the lobby.
    mystrcpy(g.message, text, sizeof g.message);
}

void buildsetupscreen(int lg, int64_t me)
{
    const lobbygame &g = lobbyrec(lg);
    // An id of 0 is not accepted as the creator, even if the game's creator field is 0 too.
    const bool creator = me != 0 && g.creator == me;
    const bool teams = (g.set.gameflags & GF_TEAMS) != 0;
    clearbox();
    boxtitle("Setup Lobby Game");
    boxtext(LS_MESSAGE, "%s", g.message[0] ? g.message : "<Set Message>");
    if (!creator) setitemgrey(0.5f);
    boxtext(creator ? LS_SETTINGS : 0, "<Game Settings>");
    if (!creator) setitemgrey(0);
    boxline();
    // A row's cells follow on one line; turning the mode back breaks it.
    setnewlinemode(0);
    boxtext(0, "Player");
    boxtext(0, "AI type");
    boxtext(0, "Nation");
    if (teams) boxtext(0, "Team");
    setnewlinemode(1);
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
        const int c = g.sctrl[s];
        // Removed slots are passed over but the others keep their numbers, so the item codes still
        // point to the right slot.
        if (c == LGC_REMOVED) continue;
        // The rule-break colour wins when both flags are set.
        const float *col = (g.sflags[s] & LGS_RULEBREAK) ? RED : (g.sflags[s] & LGS_MARKED) ? PURPLE : nullptr;
        setnewlinemode(0);
        playercell(g, s, col);
        if (isai(c)) {
            const int b = g.sflags[s] & LGS_BEHAVIOUR;
            boxtext(LS_AITYPE + s, "%s", BEHAVIOURS[b <= 3 ? b : 0]);
            boxtooltipstr(BEHAVIOURTIPS[b <= 3 ? b : 0]);
        } else {
            // The blank cell keeps the nation in its column for slots without an AI.
            boxtext(0, " ");
        }
        nationcell(g, s);
        if (!isai(c)) designcells(g, s);
        if (teams) {
            if (g.steam[s] > 0) boxtext(LS_TEAM + s, "team %d", g.steam[s]);
            else boxtext(LS_TEAM + s, "---");
            boxtext(LS_ROLE + s, "%s", (g.sflags[s] & LGS_DISCIPLE) ? "disciple" : "pretender");
        }
        setnewlinemode(1);
    }
    boxline();
    boxtext(LS_NEWPLAYER, "<New Player>");
    addshortcut(LS_NEWPLAYER, 'n');
    // A result of 1 or more allows the start. Otherwise the reason takes the button's place,
    // greyed and with code 0.
    const int why = lobbystartcheck(lg, me, 0);
    if (why >= 1) {
        boxtext(LS_START, "Start Game");
    } else {
        char buf[40];
        setitemgrey(0.5f);
        boxtext(0, "%s", startreason(why, buf, sizeof buf));
        setitemgrey(0);
    }
    boxtext(LS_EXIT, "Exit");
    addshortcut(LS_EXIT, key_esc);
    showbox(-1, -1);
}

void netlobbysetupgame(int lg)
{
    dbg("--- netlobbysetupgame --- (lg %d)\n", lg);
    lobbyplayreset();
    lp().mylg = lg;
    // Starting at 0 makes the first pass ask the lobby for the game at once.
    lp().infocool = 0;
    int last = ticks();
    for (;;) {
        const int now = ticks();
        // Time taken off the wait is capped at 1000 ticks per pass, so after 60000 ticks spent in
        // a dialog only 1000 are counted.
        lp().infocool -= now - last > 1000 ? 1000 : now - last;
        last = now;
        if (lp().infocool <= 0) {
            lobbysend(lmsg::INFOREQ);
            lp().infocool = setupcooldown(now);
        }
        maintcheck();
        if (tpc_ap() != -2) {
            if (setupmessage(getbyte())) {
                netlobbyplaygame(lg);
                return;
            }
            // Going round again empties the queue of packets before the box is drawn, so it shows
            // the newest state.
            continue;
        }
        if (cl().gone || lobbylost()) {
            if (!cl().gone) boxmsg("The connection to the lobby was lost.");
            break;
        }
        buildsetupscreen(lg, lp().me);
        // A right click answers the item's code negated.
        const int got = modechange(0, 5);
        const int right = got < 0;
        const int code = right ? -got : got;
        if (code == LS_EXIT) break;
        if (code == LS_MESSAGE) {
            lobbysetmessage();
        } else if (code == LS_SETTINGS) {
            editsettings(lg);
        } else if (code == LS_NEWPLAYER) {
            newplayer();
        } else if (code == LS_START) {
            if (startgame()) {
                netlobbyplaygame(lg);
                return;
            }
        } else if (code >= LS_CTRL && code < LS_LOAD + 100) {
            // The result can be ignored, because the box is rebuilt on the next pass in either
            // case.
            slotcell(code, right);
        }
    }
    // The paths that go on to play return earlier and so skip this: leaving is told to the lobby
    // only when the player drops out of the set-up.
    lobbysend(lmsg::LEAVE);
    lp().mylg = -1;
}
