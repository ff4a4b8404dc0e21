// The lobby client's open game: its game information, the maintenance
// message, the map's files, the nation's turn and order files, the last
// nation played, and the poll while a turn is played.
#include <cstdio>
#include <cstring>
#include <vector>

#include "gamefiles/fileheader.h"
#include "net/client/client.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "runtime/boxmsg.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/gamename.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

// The single record of the open game for the whole process; lp() hands out a reference to it, so a
// caller's change is seen at once by the poll and the file checks here.
lobbyplaystate state;

// The game index a message 7 names, read without taking it.
int peekindex()
{
    // Fewer than four bytes left gives -1, which statusupdate refuses like any other wrong game.
    if (tcp_remaining() < 4) return -1;
    const unsigned char *p = tcp_curdata() + tcp_readpos();
    // The low byte comes first: bytes 2, 1, 0, 0 give 258. Each byte is widened to unsigned before
    // its shift, so a high byte of 128 or more does not overflow a signed int.
    return static_cast<int>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                            static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void readentry(lobbymapfile &f)
{
    getstring(f.name, sizeof f.name);
    f.size = getint();
    f.crc = getint();
}

}  // namespace

lobbyplaystate &lp() { return state; }

void lobbyplayreset()
{
    // These must be copied out before the whole record is overwritten below.
    const int64_t me = state.me;
    const int wrong = state.wrongpw;
    char maint[sizeof state.maint];
    mystrcpy(maint, state.maint, sizeof maint);
    // Passwords are typed again for another game; the count of wrong ones
    // and a maintenance message last the whole run.
    std::memset(state.pw, 0, sizeof state.pw);
    // The fresh record has mylg at -1: until another game is opened, checknetwork does nothing and
    // mylobbygame ends the program.
    state = lobbyplaystate{};
    state.me = me;
    state.wrongpw = wrong;
    mystrcpy(state.maint, maint, sizeof state.maint);
}

lobbygame &mylobbygame()
{
    fatalif(state.mylg < 0 || state.mylg >= MAXLOBBYGAMES, "bad mylgnr");
    return lobbyrec(state.mylg);
}

int statusupdate()
{
    const int lg = peekindex();
    // The index was only peeked at, so a refused message has changed no record. With no game open
    // mylg is -1, and the second test keeps a peeked -1 from matching it.
    if (lg != state.mylg || lg < 0) {
        dbg("statusupdate for wrong game %d (%d)\n", lg, state.mylg);
        return -1;
    }
    lobbygame &g = lobbyrec(lg);
    char keptname[sizeof g.name];
    // Saved before readlginfo, which reads the lobby's name over this one.
    std::memcpy(keptname, g.name, sizeof keptname);
    readlginfo();
    // The name names the game's folder: the one the list gave stays when
    // the lobby sends one that could not.
    if (!isgamefolder(g.name)) {
        dbg("game information with an unusable game name left out\n");
        std::memcpy(g.name, keptname, sizeof g.name);
    }
    dbg("received game info, status %d, lgnr %d, era %d\n", g.status, lg, g.set.era);
    fatalif(g.set.era > 3, "hp7, bad era");
    // A negative status counts as well as a game in play. Nations whose controller is 0 are
    // skipped below and keep the controller they had.
    if (g.status >= LGST_PLAYING || g.status < 0) {
        for (int n = 1; n < LGNATIONS; n++) {
            if (g.nctrl[n] == 0) continue;
            // Controllers above 9 are all folded into 2, so 13 becomes 2, while 1 and -2 pass
            // unchanged.
            kingdom[n].controller = static_cast<int16_t>(g.nctrl[n] > 9 ? 2 : g.nctrl[n]);
            dbg("  %s, contr %d, 2hturn %d\n", nation[n].name, g.nctrl[n], g.nturn[n]);
        }
    }
    return lg;
}

void readmaintmsg()
{
    getstring(state.maint, sizeof state.maint);
    dbg("received server maint message = '%s'\n", state.maint);
}

void maintcheck()
{
    // Without a stored message this does nothing, so it may be called at any time.
    if (!state.maint[0]) return;
    boxmsg("%s", state.maint);
    fatalerror("");
}

void readlobbymapinfo(lobbymapinfo &mi)
{
    mi = lobbymapinfo{};
    const int hp = getshort();
    // The message gives the highest plane number, not the count: 0 means one plane, 9 means ten,
    // and 10 is refused before it could index past the array.
    fatalif(hp < 0 || hp >= LOBBYMAXPLANES, "bad highplane");
    mi.planes = hp + 1;
    for (int p = 0; p <= hp; p++) {
        lobbymapplane &pl = mi.plane[p];
        getstring(pl.planename, sizeof pl.planename);
        readentry(pl.map);
        for (;;) {
            // Tested before the read, so a 26th entry is never written past the array. The loop
            // reads one picture entry before it looks for more, so a plane has at least one,
            // perhaps with an empty name.
            if (pl.nimages >= LOBBYMAXIMAGES) {
                char m[60];
                std::snprintf(m, sizeof m, "too many imgs for plane %d", p);
                fatalerror(m);
                return;
            }
            readentry(pl.img[pl.nimages]);
            dbg("mapimginfo: pn %d/%d, '%s' (%d bytes), '%s' (%d bytes)\n", p, hp, pl.map.name, pl.map.size,
                pl.img[pl.nimages].name, pl.img[pl.nimages].size);
            pl.nimages++;
            // A byte of 1 announces another picture and any other value ends the plane. The length
            // is tested first so that a message ending here is not read past its end.
            if (tcp_remaining() < 1 || getbyte() != 1) break;
        }
        // Only bare names of the kinds a map is made of are stored: the
        // lobby's names never reach above the game's folder.
        if (pl.map.name[0] && !mapfilename(pl.map.name)) {
            dbg("refused map file name of plane %d\n", p);
            // The entry is blanked, not removed, so later planes keep their numbers.
            // fetchlobbymaps skips a plane without a map name together with its pictures.
            pl.map = lobbymapfile{};
        }
        for (int i = 0; i < pl.nimages; i++)
            if (pl.img[i].name[0] && !mapimagename(pl.img[i].name)) {
                dbg("refused map picture name of plane %d\n", p);
                pl.img[i] = lobbymapfile{};
            }
    }
}

int fetchlobbymaps(const lobbymapinfo &mi)
{
    const char *game = mylobbygame().name;
    int later = 0;
    // A file of no bytes is one the lobby has not made yet (the random map
    // of a world being created): asking for it would fail the download.
    auto fetch = [&](const lobbymapfile &f, int kind, int at, int of) {
        // Returning 1 lets the loops go on to the files that do exist; the flag turns the final
        // result into 2.
        if (f.size <= 0) {
            dbg("map file '%s' not made yet\n", f.name);
            later = 1;
            return 1;
        }
        return fetchmapentry(game, f.name, f.size, f.crc, kind, at, of);
    };
    for (int p = 0; p < mi.planes; p++) {
        const lobbymapplane &pl = mi.plane[p];
        if (!pl.map.name[0]) continue;
        // The position is passed counting from one, as in plane 2 of 3. A 0 here stops the whole
        // fetch, and files already fetched stay.
        if (!fetch(pl.map, 0, p + 1, mi.planes)) return 0;
        for (int i = 0; i < pl.nimages; i++) {
            const lobbymapfile &f = pl.img[i];
            if (f.name[0] && !fetch(f, 1, i + 1, pl.nimages)) return 0;
        }
    }
    return later ? 2 : 1;
}

int readlastnation(const char *game)
{
    char p[folderlen + 200];
    // Checked before the name becomes part of a path.
    if (!isgamefolder(game)) return -1;
    std::snprintf(p, sizeof p, "%s/%s/lastnation", savepath, game);
    if (!fileexists(p)) return -1;
    const int n = getsmallfile4(p);
    return n < 0 || n >= LGNATIONS ? -1 : n;
}

void writelastnation(const char *game, int n)
{
    char p[folderlen + 200];
    if (!isgamefolder(game) || n < 0 || n >= LGNATIONS) return;
    // The game's folder may not exist yet when the nation is first noted.
    mkdirsf("%s/%s", savepath, game);
    std::snprintf(p, sizeof p, "%s/%s/lastnation", savepath, game);
    putsmallfile4(p, n);
}

int readlobbyfile(int type, int n)
{
    const int got = getshort();
    // The answer repeats the nation it is for. Storing it under another one would overwrite the
    // wrong nation's file.
    if (got != n) fatalerror(type == lmsg::TURN ? "get turnfile, bad p" : "get 2hfile, bad p");
    fatalif(n < 0 || n >= LGNATIONS, "get turnfile, bad p");
    // The byte is taken as signed: 255 becomes -1. Unsigned, it would pass the test below as a
    // stored file.
    const int r = static_cast<int8_t>(getbyte());
    if (r < 1) return r;
    const int len = getint();
    // The length comes from the message, so it is held against the limit and the bytes really
    // present before it sizes a write or a buffer. The codes -98 and -97 are made here, not sent
    // by the lobby.
    if (len < 0 || len > LOBBYMAXFILE || len > tcp_remaining()) {
        dbg("lobby file for nation %d refused: %d bytes\n", n, len);
        return -98;
    }
    const char *game = mylobbygame().name;
    char path[folderlen + 200];
    mkdirsf("%s/%s", savepath, game);
    std::snprintf(path, sizeof path, "%s/%s/%s.%s", savepath, game, nation[n].filestem,
                  type == lmsg::TURN ? "trn" : "2h");
    // Whole or not at all: a cut write keeps the file that was there.
    if (trysavefile(path, tcp_curdata() + tcp_readpos(), len) < 0) return -97;
    // The file was written straight from the packet buffer, which does not move the read position;
    // this read takes the same bytes so that it ends up behind the file.
    std::vector<unsigned char> skip(static_cast<size_t>(len));
    getbytes(skip.data(), len);
    return 1;
}

// Turn and key are set to -1 first, so a missing file leaves values the caller can log and
// compare.
int lobbyfileturn(int kind, int n, int *turn, int *key)
{
    *turn = -1;
    *key = -1;
    char hdr[HDRSTRLEN], path[folderlen + 200];
    const char *game = mylobbygame().name;
    if (!gamefilepath(path, sizeof path, game, kind, n, -1) || !fileexists(path)) return 0;
    // Only the header is wanted: turn and key are filled in and the file is closed at once.
    FILE *f = rfh(game, 0, -1, kind, n, turn, hdr, 1, nullptr, key);
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

int lobbyordercrc(int n)
{
    char path[folderlen + 200];
    if (!gamefilepath(path, sizeof path, mylobbygame().name, 0, n, -1) || !fileexists(path)) return 0;
    return static_cast<int>(filechecksum("%s", path));
}

int lobbyturnneeds(int n)
{
    const lobbygame &g = mylobbygame();
    int turn, key, needs = 0;
    // Both must match. A file for turn 12 is fetched again when its key differs from the lobby's,
    // since the number alone does not prove it is the same turn.
    if (!lobbyfileturn(1, n, &turn, &key) || turn != g.turn || key != g.turnkey) {
        dbg("Request turnfile %d (turn %d/%d) (turnkey %d/%d)\n", n, turn, g.turn, key, g.turnkey);
        needs |= LP_GETTURN;
    } else {
        dbg("Use old turnfile %d (turn %d) (turnkey %d)\n", n, turn, key);
    }
    // After orders were sent in this visit the local order file is not compared, so the player is
    // not asked about his own sending.
    if (state.sent[n]) return needs;
    // The server's orders matter only when it holds some for this turn.
    if (!lobbyfileturn(0, n, &turn, &key) || turn != g.turn || key != g.turnkey) {
        // No local orders for this turn exist, so a download loses nothing.
        if (g.nturn[n] == g.turn) needs |= LP_GETORDERS;
    } else if (g.nturn[n] == g.turn && lobbyordercrc(n) != g.ncrc[n]) {
        // Both sides hold orders for this turn but the checksums differ. Fetching would overwrite
        // the local ones, so the choice is left to the caller.
        needs |= LP_CONFLICT;
    }
    return needs;
}

void checknetwork(int ms)
{
    if (state.mylg < 0) return;
    lobbygame &g = lobbyrec(state.mylg);
    // A running timer stops at 1 and is not taken to 0 here: 500 left with 800 passed gives 1. A
    // timer at 0 or below is left alone.
    if (g.timeleft > 0) g.timeleft = g.timeleft - ms > 1 ? g.timeleft - ms : 1;
    if (!tcp_started()) return;
    const int from = tpc_ap();
    // Nothing has arrived, so no type byte may be read.
    if (from == -2) return;
    const int type = getbyte();
    dbg("checknetwork: got packet %d from %d\n", type, from);
    switch (type) {
    case lmsg::INFO: statusupdate(); break;
    case lmsg::SCHEDULE: readlgschedule(g); break;
    case lmsg::MAINTMSG: readmaintmsg(); break;
    default: dbg("checknetwork: unknown packet %d\n", type); break;
    }
}

// The threshold lives in the record, so it carries over from call to call and lobbyplayreset
// starts it afresh.
int lobbywarnstep(int timeleft, int warnsecs) { return timerwarnstep(timeleft, warnsecs, &state.warnat); }
