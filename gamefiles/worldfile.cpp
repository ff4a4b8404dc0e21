/*
 * Writes the whole world to one binary stream and reads it back. putfatherland and getfatherland
 * pass through the same sections in the same order, so a change to one needs its mirror in the
 * other. Most tables travel as an index followed by its record, closed by -1, with mark values
 * between sections to catch a stream that has slipped. Both readers store straight into the
 * world's global tables, and getfatherland also branches on fileversion, which must be set
 * beforehand. getfatherst reads only the opening part, up to the kingdoms, and answers with a
 * status code.
 */
#include "gamefiles/worldfile.h"

#include <algorithm>
#include <cstring>

#include "gamefiles/diploio.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/gfread.h"
#include "gamefiles/landio.h"
#include "gamefiles/msgio.h"
#include "gamefiles/nationio.h"
#include "gamefiles/passhash.h"
#include "gamefiles/smallrecs.h"
#include "gamefiles/unitio.h"
#include "world/units/mounts.h"
#include "world/provinces/plane.h"
#include "runtime/busy.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "runtime/exit.h"
#include "runtime/rowfill.h"
#include "world/orders/infolevel.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

// hashpasswords puts the hash back into the same slot with a bounded copy, so a shorter slot would
// cut it silently.
static_assert(PASSWDLEN >= PWHASHLEN, "a nation's password slot must hold a hash");
static_assert(sizeof worldtab1 == 2 * EVENTKINDS, "event counters are 16-bit");
static_assert(SCORELEN == 10000 && SCORECHECK == WF_EVENTVARCHECK, "event variables");

// Stream offset at which each list began in the last world written. Loading leaves these values
// alone.
long wflistat[WL_COUNT];

namespace {

// Lies below -1, so it cannot be mistaken for the end mark or a slot.
constexpr int TRUNCATED = -999;  // the index default that tells a cut file

// Counters are kept as two bytes, low byte first. The cast restores the sign: bytes 0xff 0xff give
// -1, not 65535.
int eventcounter(int e)
{
    return (int16_t)(worldtab1[2 * e] | (worldtab1[2 * e + 1] << 8));
}

// The inverse of eventcounter: 300 is stored as 44 and 1. Bits above the sixteenth are dropped.
void seteventcounter(int e, int v)
{
    worldtab1[2 * e] = (uint8_t)(v & 0xff);
    worldtab1[2 * e + 1] = (uint8_t)((v >> 8) & 0xff);
}

// Reads a list index: -1 ends the list, 0..max is a slot. A cut file reads
// the default, which ends the load with the list's own message; any other
// value cannot be a slot and is no less fatal.
int listindex(FILE *f, int max, const char *truncmsg)
{
    int idx = rdint_def(f, TRUNCATED);
    if (idx == TRUNCATED) {
        fatal("%s%s", truncmsg, gfwhere());
        return -1;
    }
    if (idx < -1 || idx > max) {
        fatal("%s (index %d)%s", truncmsg, idx, gfwhere());
        // Should fatal return, -1 makes the caller's loop stop as it does at a normal list end.
        return -1;
    }
    return idx;
}

// Must be called before the first index of a list is written, since the offset noted is the
// stream's current position.
void liststart(wflist l, FILE *f)
{
    wflistat[l] = ftell(f);
    dbg2("putfatherland: list %d at %ld\n", (int)l, wflistat[l]);
}

}  // namespace

// Works on the live passwd table, not on a copy. Entries already hashed are passed over, so saving
// twice does not hash a hash, and an empty password stays empty.
void hashpasswords()
{
    for (int n = 0; n < MAXNATIONS; n++) {
        char *p = passwd[n];
        if (!p[0] || ispasswordhash(p))
            continue;
        char h[PWHASHLEN];
        if (!hashpassword(p, h))
            fatal("hashpasswords: can't hash the password of nation %d", n);
        snprintf(p, PASSWDLEN, "%s", h);
    }
}

// Writes from the stream's current position. The loops bound each highest index by its table size
// as well, so a counter that is too large cannot run past the table.
void putfatherland(FILE *f)
{
    // A player closing the window meanwhile must not leave half a world file.
    busymark busy;
    dbg("putfatherland\n");
    hashpasswords();
    put_gameinfo(f);
    put_gec(f);

    // The count goes first so that the reader knows how many strings follow, even if its own table
    // is longer.
    wrint(MAXNATIONS, f);
    for (int n = 0; n < MAXNATIONS; n++)
        pcs(passwd[n], f);

    for (int pl = 0; pl <= highestplane && pl < MAXPLANES; pl++) {
        wrint(pl, f);
        put_plane(pl, f);
    }
    wrint(-1, f);
    wrshort(ucplane, f);
    wrshort(voidplane, f);
    wrint(WF_PLANEMARK, f);

    liststart(WL_KINGDOMS, f);
    for (int k = 0; k < MAXNATIONS; k++) {
        // Nations without a controller are left out here, though the dominion and research lists
        // further down include them.
        if (kingdom[k].controller == 0)
            continue;
        wrint(k, f);
        put_kingdom(k, f);
    }
    wrint(-1, f);

    // No count or end mark is stored for the scores: the reader takes their number from the
    // hofsize it has already read with the game settings.
    for (int i = 0; i < std::min<int>(gameinfo.hofsize, HOFLEN); i++)
        put_score(i, f);
    put_endstats(-1, f);

    liststart(WL_LANDS, f);
    for (int l = 0; l < MAXLAND; l++) {
        // A province that belongs to no plane is not stored.
        if (land2plane(l) < 0)
            continue;
        wrint(l, f);
        put_land(-1, l, 0, f);
    }
    wrint(-1, f);

    liststart(WL_UNITS, f);
    // Each slot up to highestunit is written, even a unit without hit points, which a replay would
    // leave out.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        wrint(u, f);
        put_unit(u, f);
    }
    wrint(-1, f);
    liststart(WL_COMS, f);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        wrint(c, f);
        put_com(c, f);
    }
    wrint(-1, f);

    liststart(WL_DOMINIONS, f);
    for (int k = 0; k < MAXNATIONS; k++) {
        wrint(k, f);
        put_dominion(k, f);
    }
    wrint(-1, f);
    liststart(WL_RESEARCH, f);
    for (int k = 0; k < MAXNATIONS; k++) {
        wrint(k, f);
        put_spellstuff(k, f);
    }
    wrint(-1, f);

    liststart(WL_MERCS, f);
    for (int m = 0; m < MAXMERC; m++) {
        if (merc[m].boss < 0)
            continue;
        wrint(m, f);
        put_merc(m, f);
    }
    wrint(-1, f);
    // Storing the length lets the reader accept a table shorter than its own.
    wrint(MERCTEMPLATES, f);
    putmany(merctaken, 1, MERCTEMPLATES, f);

    liststart(WL_ENCHS, f);
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr <= 0)
            continue;
        wrint(e, f);
        put_ench(-1, e, f);
    }
    wrint(-1, f);

    // Raw bytes with no count before them: MAXITEMS is part of the file layout, and changing it
    // would shift everything that follows.
    putmany(itemsinplay, 1, MAXITEMS, f);
    put_warmatrix(f);
    put_lastdiplo(f);
    put_negdiplo(f);

    // The reader refuses 200 heroes or more; the table holds no more anyway.
    int hh = std::min(highesthero, MAXHEROES - 1);
    // This is the highest index, not a count: -1 means no entries and 0 means one.
    wrint(hh, f);
    for (int h = 0; h <= hh; h++)
        wrshort(heroesseen[h], f);

    wrint(WF_EVENTMARK, f);
    wrint(EVENTKINDS, f);
    for (int e = 0; e < EVENTKINDS; e++)
        wrshort(eventcounter(e), f);

    // A delayed province code must come back with the value it is to set.
    wrint(WF_DELAYVALMARK, f);
    int hd = std::min(highestdelayed, MAXDELAYED - 1);
    wrint(hd, f);
    for (int d = 0; d <= hd; d++) {
        wrint(delayevt[d], f);
        wrint(delayturn[d], f);
        wrint(delaylnr[d], f);
        wrint(delayval[d], f);
    }

    putarray(scoretab, 4, SCORELEN, f);
    wrshort(WF_EVENTVARCHECK, f);

    wrint(WF_MSGMARK, f);
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        // Free slots are skipped; the reader marks the whole table free before it fills in the
        // stored messages.
        if (msg[m].msgtype == MSGFREE)
            continue;
        wrint(m, f);
        put_mess(m, f);
    }
    wrint(-1, f);

    // The closing value is compared last on loading, so a section read too long or too short shows
    // up here at the latest.
    if (wrint(RECCHECK, f) != 4)
        fatal("Failed writing to ftherlnd file, disk full?");
}

// Expects the stream just where putfatherland began writing. Records go into the live tables as
// they are read, so a load that fails midway leaves a mixture of old and new world.
void getfatherland(FILE *f)
{
    dbg("getfatherland\n");
    // Nothing asks the fog while the world is read; the answers kept are of
    // the world before it.
    clearinfocache();
    if (fileversion < 599) {
        fatal("gatherland too old");
        return;
    }
    // The flag gathers cut fields over the whole load and is tested only at the end, so it has to
    // start clear.
    binreadfailed = 0;
    get_gameinfo(f);
    get_gec(f);

    // A count below MAXNATIONS is accepted; a higher one would write past passwd.
    int np = rdint(f);
    if (np > MAXNATIONS) {
        fatal("getfatherland: bad mp");
        return;
    }
    for (int n = 0; n < np; n++)
        getlcstring(passwd[n], f, PASSWDLEN);

    highestplane = -1;
    highestland = -1;
    for (;;) {
        int pl = rdint_def(f, TRUNCATED);
        if (pl == TRUNCATED) {
            fatal("getfatherland: file is truncated%s", gfwhere());
            return;
        }
        // Unlike listindex, this loop takes any negative number other than TRUNCATED as the end of
        // the list.
        if (pl < 0)
            break;
        if (pl >= MAXPLANES) {
            fatal("gettrndta: bad plnr");
            return;
        }
        get_plane(pl, f);
        highestplane = std::max(highestplane, pl);
        // highestland is not in the file but is derived from the planes: with planes ending at
        // provinces 100 and 150 it becomes 150.
        highestland = std::max<int>(highestland, plane[pl].last);
    }
    if (highestland >= MAXLAND) {
        fatal("getfatherland: bad last province %d", highestland);
        return;
    }
    ucplane = rdshort(f);
    voidplane = rdshort(f);
    if (rdint(f) != WF_PLANEMARK) {
        fatal("getfatherland, bad 12784");
        return;
    }
    dbg("planes %d ", highestplane + 1);

    // The condition reads the next index and the body reads its record, so each pass consumes
    // exactly one entry. The lists below work the same way.
    for (int k; (k = listindex(f, MAXNATIONS - 1, "getfatherland1: file is truncated")) >= 0;)
        get_kingdom(k, f);
    // hofsize came from the file, so it is checked before it drives writes into the score table.
    if (gameinfo.hofsize > HOFLEN) {
        fatal("get_score");
        return;
    }
    for (int i = 0; i < gameinfo.hofsize; i++)
        get_score(i, f);
    get_endstats(f);
    for (int l; (l = listindex(f, MAXLAND - 1, "getfatherland0: file is truncated")) >= 0;)
        get_land(l, f, 0);

    // The highest number is rebuilt from the indexes met, so gaps in the list do no harm and an
    // empty list leaves -1.
    highestunit = -1;
    for (int u; (u = listindex(f, MAXUNITS - 1, "getfatherland2: file is truncated")) >= 0;) {
        get_unit(u, f, GET_FULL, -1);
        highestunit = std::max(highestunit, u);
    }
    // Works on the finished unit table, so it must stay after the loop.
    relinkallmounts();

    highestcom = -1;
    for (int c; (c = listindex(f, MAXCOMS - 1, "getfatherland3: file is truncated")) >= 0;) {
        get_com(c, f, GET_FULL);
        highestcom = std::max(highestcom, c);
    }

    for (int k; (k = listindex(f, MAXNATIONS - 1, "getfatherland4: file is truncated")) >= 0;)
        get_dom(k, f);
    for (int k; (k = listindex(f, MAXNATIONS - 1, "getfatherland5: file is truncated")) >= 0;)
        get_splstf(k, f);
    // Older hosts wrote bands past the table's end; they share the last slot.
    for (int m; (m = listindex(f, INT32_MAX, "getfatherland6: file is truncated")) >= 0;)
        get_merc(std::min(m, MAXMERC - 1), f);

    // The file may hold fewer entries than the table; clearing first leaves those past nm at zero.
    memset(merctaken, 0, sizeof merctaken);
    int nm = rdint(f);
    if (nm < 0 || nm > MERCTEMPLATES) {
        fatal("getfatherland: bad merctaken count %d", nm);
        return;
    }
    getmany(merctaken, 1, nm, f);

    highestench = -1;
    for (int e; (e = listindex(f, MAXENCH - 1, "getfatherland7: file is truncated")) >= 0;) {
        get_ench(e, f);
        highestench = std::max(highestench, e);
    }

    getmany(itemsinplay, 1, MAXITEMS, f);
    get_warmatrix(f);
    get_lastdiplo(f);
    get_negdiplo(f);

    int hh = rdint(f);
    if (hh < -1 || hh >= MAXHEROES) {
        fatal("getfatherland: bad highesthero %d", hh);
        return;
    }
    highesthero = hh;
    for (int h = 0; h <= hh; h++)
        heroesseen[h] = rdshort(f);

    int mark = rdint(f);
    int nev;
    if (mark == WF_EVENTMARK) {
        nev = rdint(f);
    } else if (mark == WF_OLDEVENTMARK) {
        // The older mark has no count after it, so the length is fixed. Reading one here would
        // swallow the first counter.
        nev = OLDEVENTKINDS;
    } else {
        fatal("getfather: bad 4474");
        return;
    }
    if (nev > EVENTKINDS || nev < 0) {
        fatal("gf: bad ME");
        return;
    }
    for (int e = 0; e < nev; e++)
        seteventcounter(e, rdshort(f));

    const int delaymark = rdint(f);
    // The mark tells the entry size: three values each after WF_DELAYMARK, four after
    // WF_DELAYVALMARK.
    if (delaymark != WF_DELAYMARK && delaymark != WF_DELAYVALMARK) {
        fatal("getfather: bad 4480");
        return;
    }
    int hd = rdint(f);
    if (hd < -1 || hd >= MAXDELAYED) {
        fatal("getfather: bad highestdelayed %d", hd);
        return;
    }
    highestdelayed = hd;
    for (int d = 0; d <= hd; d++) {
        delayevt[d] = rdint(f);
        // Written as a full integer but narrowed to 16 bits on loading, as is the province number
        // below.
        delayturn[d] = (int16_t)rdint(f);
        delaylnr[d] = (int16_t)rdint(f);
        // With the older mark nothing may be read here, or the next entry's first value would be
        // taken for this one's.
        delayval[d] = delaymark == WF_DELAYVALMARK ? rdint(f) : 0;
    }

    // Sections came in by version: a 609 file has messages but no event variables, a 605 file has
    // neither and goes straight to the closing check.
    if (fileversion > 610) {
        getarray(scoretab, 4, SCORELEN, f);
        if (rdshort(f) != WF_EVENTVARCHECK) {
            fatal("bad magic 7171");
            return;
        }
    }

    if (fileversion > 607) {
        for (auto &m : msg)
            setif(m.msgtype, decltype(m.msgtype)(MSGFREE));
        highmsg = -1;
        if (rdint(f) != WF_MSGMARK) {
            fatal("getfather: bad 4485");
            return;
        }
        // A cut file ends the message list quietly; the check below still
        // refuses it.
        for (int m; (m = rdint_def(f, -1)) >= 0;) {
            // Checked here because this loop reads its index without listindex and so has no upper
            // limit of its own.
            if (m >= MAXMSG) {
                fatal("get_mess %d", m);
                return;
            }
            get_mess(m, f);
            highmsg = std::max(highmsg, m);
        }
    }

    if (rdint(f) != RECCHECK) {
        fatal("getfather: bad CHECK");
        return;
    }
    // A field longer than its slot was cut on the way in: the file is not
    // one this game wrote.
    if (binreadfailed) {
        fatal("getfatherland: corrupt file (a field exceeds its table)");
        return;
    }
    dbg("  [eof]\n");
    clearallscales();
}

// Not a mere peek: passwords, plane numbers and the rest land in the same globals that
// getfatherland fills. The stream is left after the kingdoms, or wherever reading stopped.
int getfatherst(FILE *f)
{
    // The game lists show many games from outside; a damaged one is shown as
    // such and never ends the program.
    int oldsoft = gfsoftrefuse;
    // The caller's soft settings are kept so that done can put them back.
    int oldbin = binsoftread;
    gfsoftrefuse = 1;
    binsoftread = 1;
    gfclearrefusal();
    binreadfailed = 0;
    // Every return below must go through done, or soft refusal would stay switched on for later
    // loads. A result of WFST_OK is also downgraded when a refusal or a cut field was noted on the
    // way; other codes pass unchanged.
    auto done = [&](int code) {
        gfsoftrefuse = oldsoft;
        binsoftread = oldbin;
        if (code == WFST_OK && (gfrefusal[0] || binreadfailed)) {
            dbg("** getfatherst: file is truncated");
            return WFST_CUTNATIONS;
        }
        return code;
    };

    get_gameinfo(f);
    get_gec(f);
    int np = rdint(f);
    if (np > MAXNATIONS) {
        dbg("*** getfatherst: bad mp %d\n", np);
        return done(WFST_BADPASSCOUNT);
    }
    for (int n = 0; n < np; n++) {
        if (!trygetlcstring(passwd[n], f, PASSWDLEN)) {
            dbg("*** getfatherst: file is truncated\n");
            return done(WFST_NOPLANES);
        }
    }
    // Also catches a refusal raised earlier, while the game settings were read, since soft mode
    // lets reading carry on after one.
    if (gfrefusal[0]) {
        dbg("*** getfatherst: file is truncated\n");
        return done(WFST_NOPLANES);
    }

    highestplane = -1;
    // Separates a file that ends before any plane from one cut among its planes.
    int first = 1;
    for (;;) {
        int pl = rdint_def(f, TRUNCATED);
        if (pl == TRUNCATED) {
            dbg("*** getfatherst: file is truncated\n");
            return done(first ? WFST_NOPLANES : WFST_CUTPLANES);
        }
        if (pl < 0)
            break;
        if (pl >= MAXPLANES) {
            dbg("*** getfatherst: bad plnr %d\n", pl);
            return done(WFST_BADPLANE);
        }
        first = 0;
        get_plane(pl, f);
        // Tested after each record, because a soft refusal does not stop the loop by itself.
        if (gfrefusal[0]) {
            dbg("*** getfatherst: file is truncated\n");
            return done(WFST_CUTPLANES);
        }
        highestplane = std::max(highestplane, pl);
    }
    ucplane = rdshort(f);
    voidplane = rdshort(f);
    if (rdint(f) != WF_PLANEMARK) {
        dbg("*** getfatherst: getfatherland, bad 12784");
        return done(WFST_BADMARK);
    }
    for (;;) {
        int k = rdint_def(f, TRUNCATED);
        // A cut file and an impossible index get the same code.
        if (k == TRUNCATED || k < -1 || k >= MAXNATIONS) {
            dbg("** getfatherst: file is truncated");
            return done(WFST_CUTNATIONS);
        }
        if (k < 0)
            break;
        get_kingdom(k, f);
        if (gfrefusal[0]) {
            dbg("** getfatherst: file is truncated");
            return done(WFST_CUTNATIONS);
        }
    }
    // Says only that the opening part is sound: provinces, units and the closing check have not
    // been read.
    return done(WFST_OK);
}
