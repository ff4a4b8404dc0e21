/*
 * Writes and reads one nation's turn file as a fixed sequence of sections. Most sections are lists
 * in which a slot number goes before each record and -1 ends the list, so a record can go back to
 * its own slot. putturndata picks the units and messages with unitintrn and msgfornation, closes
 * the body with RECCHECK and then appends the replays. getturndata reads the sections in the same
 * order into the global world tables, so a change to one needs the matching change in the other.
 * fileversion must already hold the file's version when reading starts.
 */
#include "gamefiles/turnfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "gamefiles/diploio.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/landio.h"
#include "gamefiles/msgio.h"
#include "gamefiles/nationio.h"
#include "gamefiles/smallrecs.h"
#include "gamefiles/unitio.h"
#include "runtime/fileops.h"
#include "world/units/mounts.h"
#include "world/provinces/plane.h"
#include "runtime/busy.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "world/game/endstats.h"
#include "world/host/hostquery.h"
#include "world/orders/infolevel.h"
#include "world/messages/msgstore.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

long trnvcrstart = -1;

namespace {

// Default handed to rdint_def at the end of the file; it lies below -1, so a cut file is not
// mistaken for the end of a list.
constexpr int TRUNCATED = -999;
// Bits 10 and 53 of flags2; either one is enough.
constexpr uint64_t SHOWNTOALL = (1ull << 10) | (1ull << 53);

// The nation's name for the truncated-file message, bounded whatever the
// table holds.
const char *natname(int nat)
{
    // The buffer is shared by all calls, so a result holds only until the next one. At most 35
    // characters and the terminator go in.
    static char buf[40];
    if (nat < 0 || nat >= MAXNATIONS)
        return "?";
    snprintf(buf, sizeof buf, "%.35s", nation[nat].name);
    return buf;
}

// A list index of a turn file: -1 ends the list, 0..max is a slot; a cut
// file or an index that is no slot ends the load.
int trnindex(FILE *f, int nat, int max, const char *badmsg)
{
    int idx = rdint_def(f, TRUNCATED);
    if (idx == TRUNCATED || idx < -1) {
        fatal("turn file for %s is truncated", natname(nat));
        return -1;
    }
    // With max -1 no slot is accepted and only the end mark passes; the research list uses this.
    if (idx > max) {
        fatal("%s", badmsg);
        return -1;
    }
    return idx;
}

// Copies the replay file to the end of the turn file; 0 when it is not
// there.
int appendreplay(const char *path, FILE *f)
{
    FILE *in = openregular(path);
    if (!in)
        return 0;
    char buf[16384];
    size_t n;
    // Goes through the buffer in pieces: 40000 bytes take reads of 16384, 16384 and 7232.
    while ((n = fread(buf, 1, sizeof buf, in)) > 0) {
        if (fwrite(buf, 1, n, f) != n) {
            fclose(in);
            fatal("Can't write to file! Disc full???");
            return 1;
        }
    }
    fclose(in);
    return 1;
}

}  // namespace

int unitintrn(int nat, int unr)
{
    fatalif(unr >= MAXUNITS, "unitintrn: bad unr");
    if (unr < 0 || nat < 0)
        return 0;
    const unitrec &u = unit[unr];
    // Hit points count only in this test; the two below it let a dead unit through as well. A
    // homelnr of -2 shows a living unit to every nation.
    if (u.hp > 0 && (u.owner == nat || u.homelnr == -2))
        return 1;
    if (inhalloffame(u.cnr))
        return 1;
    return (u.flags2 & SHOWNTOALL) != 0;
}

int msgfornation(int nat, int m)
{
    fatalif(m >= MAXMSG, "msgfornation: bad msg");
    if (m < 0 || msg[m].msgtype == MSGFREE)
        return 0;
    // Values from 1000 up name a team by one of its nations: 1007 reaches each nation that
    // sameteam pairs with nation 7.
    int to = msg[m].player;
    if (to == nat || to == -2)
        return 1;
    return to >= 1000 && sameteam(to - 1000, nat);
}

void putturndata(int nat, FILE *f)
{
    busymark busy;
    fatalif(nat < 0 || nat >= MAXNATIONS, "putturndata: bad knr");
    dbg("put turn data for p%d (controller%d)\n", nat, kingdom[nat].controller);
    // Positive controllers and -2 get a file; for 0 or -1 nothing at all is written.
    if (kingdom[nat].controller <= 0 && kingdom[nat].controller != -2)
        return;

    put_gameinfo(f);
    put_gec(f);
    for (int pl = 0; pl <= highestplane && pl < MAXPLANES; pl++) {
        wrint(pl, f);
        put_plane(pl, f);
    }
    wrint(-1, f);
    wrshort(ucplane, f);
    wrshort(voidplane, f);

    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (land2plane(l) < 0)
            continue;
        wrint(l, f);
        // The third argument is 0 when the nation's infolevel for the province includes il_sees,
        // otherwise 1.
        put_land(nat, l, (infolevel(l, nat) & il_sees) ? 0 : 1, f);
    }
    wrint(-1, f);

    for (int k = 0; k < MAXNATIONS; k++) {
        if (kingdom[k].controller == 0)
            continue;
        wrint(k, f);
        put_kingdom(k, f);
    }
    wrint(-1, f);

    // Writes two lists, units and then commanders, each with its own end mark. A commander travels
    // only when unitintrn accepts its unit.
    put_unitlists(f, unitintrn, nat);

    for (int k = 0; k < MAXNATIONS; k++) {
        wrint(k, f);
        put_dominion(k, f);
    }
    wrint(-1, f);
    // Research stays private: only the nation's own record travels.
    wrint(nat, f);
    put_spellstuff(nat, f);
    wrint(-1, f);

    for (int m = 0; m < MAXMERC; m++) {
        if (merc[m].boss < 0)
            continue;
        wrint(m, f);
        put_merc(m, f);
    }
    wrint(-1, f);

    dbg("turn file: highestench %d\n", highestench);
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr <= 0)
            continue;
        wrint(e, f);
        put_ench(nat, e, f);
    }
    wrint(-1, f);

    // Scores have neither slot numbers nor an end mark: the reader takes their count from
    // gameinfo.hofsize, which it got with the first section.
    for (int i = 0; i < std::min<int>(gameinfo.hofsize, HOFLEN); i++)
        put_score(i, f);

    if (highmsg >= MAXMSG) {
        fatal("bad highmsg");
        return;
    }
    for (int m = 0; m <= highmsg; m++) {
        if (!msgfornation(nat, m))
            continue;
        wrint(m, f);
        put_mess(m, f);
    }
    wrint(-1, f);

    putmany(itemsinplay, 1, MAXITEMS, f);
    put_warmatrix(f);
    put_lastdiplo(f);
    put_negdiplo(f);
    // The 1 announces that end statistics follow; on another value the reader skips them and sets
    // endstats.turns to -1.
    wrint(1, f);
    put_endstats(nat, f);
    if (wrint(RECCHECK, f) != 4) {
        fatal("Can't write to file! Disc full???");
        return;
    }

    for (int n = 0; n < MAXTRNVCR; n++) {
        // Nation 5's replays are 5_0.vcr, 5_1.vcr and so on; the 40 extra bytes hold the slash,
        // both numbers and the ending.
        char path[sizeof temppath + 40];
        snprintf(path, sizeof path, "%s/%d_%d.vcr", temppath, nat, n);
        // The replays are numbered from 0 without gaps: the first missing
        // one ends the run.
        if (!appendreplay(path, f))
            break;
        dbg("player %d, added VCR nr %d\n", nat, n);
    }
}

void getturndata(int nat, FILE *f)
{
    fatalif(nat < 0 || nat >= MAXNATIONS, "getturndata: bad knr");
    // Cleared here and tested once after the whole body, so a bad field in any section still stops
    // the load.
    binreadfailed = 0;
    // The answers kept are of the world before this turn's.
    clearinfocache();
    dbg2("  gtd\n");
    get_gameinfo(f);
    dbg("got turn info for player %d\n", nat);
    get_gec(f);
    // Files before 598 hold one more value here; it is read and dropped to keep the stream in
    // step.
    if (fileversion < 598)
        rdfixed(f);
    dbg("get turn data for player %d mappic '%s' mapfile '%s' fileversion %d\n", nat,
        gameinfo.mapimage, gameinfo.mapfile, fileversion);

    highestplane = -1;
    highestland = -1;
    for (int pl; (pl = trnindex(f, nat, MAXPLANES - 1, "gettrndta: bad plnr")) >= 0;) {
        get_plane(pl, f);
        highestplane = std::max(highestplane, pl);
        // highestland comes from the planes' last provinces, not from the province list further
        // down, which leaves it alone.
        highestland = std::max<int>(highestland, plane[pl].last);
    }
    if (highestland >= MAXLAND) {
        fatal("gettrndta: bad last province %d", highestland);
        return;
    }
    // Both shorts are in the stream whatever the version, so they are read before the version
    // decides whether they count.
    int ug = rdshort(f);
    int vd = rdshort(f);
    // In an older file a highestplane of 2 gives ucplane 1 and voidplane 2; 1 gives -1 and 1; 0
    // gives -1 for both.
    if (fileversion < 598) {
        // Older files named the two planes by position only.
        ucplane = highestplane > 1 ? highestplane - 1 : -1;
        voidplane = highestplane >= 1 ? highestplane : -1;
    } else {
        ucplane = ug;
        voidplane = vd;
    }
    dbg("planes %d (%d %d) ", highestplane + 1, ucplane, voidplane);

    clearland(0);
    int n = 0;
    for (;;) {
        // The same tests as in trnindex, spelled out so that a number past the table is also
        // logged.
        int l = rdint_def(f, TRUNCATED);
        if (l == TRUNCATED || l < -1) {
            fatal("turn file for %s is truncated", natname(nat));
            return;
        }
        if (l < 0)
            break;
        if (l >= MAXLAND) {
            dbg("getturndata getland%d for knr%d\n", l, nat);
            fatal("gettrndta: bad lnr");
            return;
        }
        get_land(l, f, 0);
        n++;
    }
    dbg("lands %d ", n);

    n = 0;
    for (int k; (k = trnindex(f, nat, MAXNATIONS - 1, "gettrndta: bad kdm")) >= 0; n++)
        get_kingdom(k, f);
    dbg("kingdoms %d ", n);

    highestunit = -1;
    n = 0;
    for (int u; (u = trnindex(f, nat, MAXUNITS - 1, "gettrndta: bad unr")) >= 0; n++) {
        // A full read resets the unit's cnr to -1, and get_com sets it again from the commander's
        // side. The units must therefore come before the commanders.
        get_unit(u, f, GET_FULL, -1);
        highestunit = std::max(highestunit, u);
    }
    dbg("units %d ", n);
    // Each unit read had its mount link cleared, so the links are rebuilt once the whole list is
    // in.
    relinkallmounts();

    highestcom = -1;
    n = 0;
    for (int c; (c = trnindex(f, nat, MAXCOMS - 1, "gettrndta: bad cnr")) >= 0; n++) {
        get_com(c, f, GET_FULL);
        highestcom = std::max(highestcom, c);
    }
    dbg("coms %d ", n);

    for (int k; (k = trnindex(f, nat, MAXNATIONS - 1, "gettrndta: bad dom")) >= 0;)
        get_dom(k, f);

    // At most one research record is expected: after it only the end mark is accepted.
    int r = trnindex(f, nat, MAXNATIONS - 1, "gettrndta: bad research");
    if (r >= 0) {
        get_splstf(r, f);
        if (trnindex(f, nat, -1, "gettrndta: bad research") != -1)
            return;
    }

    // No upper limit here: a number past the table is turned into the last slot, so its record is
    // still consumed and the stream stays in step.
    for (int m; (m = trnindex(f, nat, INT32_MAX, "")) >= 0;)
        get_merc(std::min(m, MAXMERC - 1), f);

    highestench = -1;
    for (int e; (e = trnindex(f, nat, MAXENCH - 1, "get_ench")) >= 0;) {
        get_ench(e, f);
        highestench = std::max(highestench, e);
    }

    if (gameinfo.hofsize > HOFLEN) {
        fatal("get_score");
        return;
    }
    for (int i = 0; i < gameinfo.hofsize; i++)
        get_score(i, f);

    // Slots the file does not name must read as free, or messages of an earlier load would pass
    // for new ones.
    for (auto &m : msg)
        m.msgtype = MSGFREE;
    highmsg = -1;
    for (int m; (m = trnindex(f, nat, MAXMSG - 1, "get_mess")) >= 0;) {
        get_mess(m, f);
        highmsg = std::max(highmsg, m);
    }

    getmany(itemsinplay, 1, MAXITEMS, f);
    get_warmatrix(f);
    get_lastdiplo(f);
    get_negdiplo(f);

    if (rdint(f) == 1)
        get_endstats(f);
    else
        endstats.turns = -1;

    // A section read with the wrong length shifts everything after it, which shows here as a wrong
    // check value.
    if (rdint(f) != RECCHECK) {
        fatal("getturndata: bad CHECK");
        return;
    }
    if (binreadfailed) {
        fatal("turn file for %s is corrupt (a field exceeds its table)", natname(nat));
        return;
    }
    // The stream now stands just behind the check value, where the first replay begins if there is
    // one.
    trnvcrstart = ftell(f);
    if (trnvcrstart < 0) {
        fatal("vcrfiles: ftell() failed");
        return;
    }
    dbg("[eof]\n");
    clearallscales();
}
