/*
 * Moves the game-wide blocks, from settings to end statistics, between global tables and an open
 * stream. A put_ function fixes the layout of its block and the get_ partner reads the same fields
 * in the same order, so both have to change together. The settings and statistics readers also
 * branch on fileversion, which must be set before they run. While gfdryrun is set, the readers
 * consume the same bytes but leave the tables alone. Bad data goes to gfrefuse, which can return,
 * so a refusal in mid-block is followed by a return.
 */
#include "gamefiles/gameio.h"

#include <cstring>
#include <memory>

#include "world/game/calendar.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "world/provinces/plane.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "world/game/endstats.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

namespace {

// Closes the settings block; a reader that has lost its place in the stream is caught when this
// value does not turn up.
constexpr int GAMEINFOEND = 5377;
constexpr int GECEND = 8283;
constexpr int ENDEDBIT = 8;  // kint2: the game is over, all may see all

// The fourteen one-byte settings in record order.
uint8_t *settingbytes(gameinforec &g, int k)
{
    // The array order is the file layout, shared by writer and reader, so moving an entry changes
    // the format. The pointers lead into g itself, which lets get_gameinfo store through them.
    uint8_t *b[] = {&g.gmode,    &g.gmode2,    &g.autohost, &g.indepstr, &g.sitefreq,
                    &g.eventfreq, &g.hofnow,   &g.research, (uint8_t *)&g.research2,
                    &g.startprov, &g.globslots, &g.hofsize, &g.humanai,  &g.mercslots};
    return k < 14 ? b[k] : nullptr;
}

}  // namespace

void put_gameinfo(FILE *f)
{
    gameinforec &g = gameinfo;
    for (int k = 0; k < 14; k++) {
        uint8_t *b = settingbytes(g, k);
        wrbyte(b ? *b : 0, f);
    }
    // nplayers is the highest index in use, not a count: 3 writes four entries and -1 writes none.
    // The clamp keeps the loops inside the arrays and the stored value within what get_gameinfo
    // accepts.
    int np = g.nplayers < -1 ? -1 : (g.nplayers >= MAXPARTICIPANTS ? MAXPARTICIPANTS - 1 : g.nplayers);
    wrshort(np, f);
    wrshort(g.victory, f);
    wrshort(g.victoryval, f);
    putmany(g.resmult, 2, 3, f);
    for (int i = 0; i <= np; i++) putmany(g.plval[i], 2, 2, f);
    wrshort(g.era, f);
    wrint(g.gameflags, f);
    for (int i = 0; i <= np; i++) putmany(g.plint[i], 4, 4, f);
    for (int i = 0; i <= np; i++) put_string(g.pltext[i], f);
    wrint(g.gameseed, f);
    wrint(g.saildist, f);
    int nm = g.nmods < -1 ? -1 : (g.nmods >= MAXMODS ? MAXMODS - 1 : g.nmods);
    wrshort(nm, f);
    for (int i = 0; i <= nm; i++) {
        putmany(g.modval[i], 2, 2, f);
        put_string(g.modname[i], f);
        put_string(g.modfolder[i], f);
        putmany(g.modint[i], 4, 2, f);
    }
    put_string(g.mapimage, f);
    put_string(g.mapfile, f);
    putmany(g.mapval, 4, 4, f);
    wrshort(g.cataclysm, f);
    // Each colour set is preceded by its plane number and -1 ends the list, so the reader need not
    // know highestplane.
    for (int p = 0; p <= highestplane && p < MAXPLANES; p++) {
        wrshort(p, f);
        putmany(g.planedomcol[p], 1, 4, f);
    }
    wrshort(-1, f);
    wrshort(g.resmult4, f);
    wrint(g.gint2, f);
    wrshort(g.yearning, f);
    putmany(g.thrones, 1, 3, f);
    wrshort(GAMEINFOEND, f);
}

void get_gameinfo(FILE *f)
{
    const int fv = fileversion;
    // Read into a copy, so that a refused file changes nothing. One per
    // thread, on the heap: a thread-local record this size would be zeroed
    // at the start of every thread of the program.
    static thread_local std::unique_ptr<gameinforec> copy;
    if (!copy) copy = std::make_unique<gameinforec>();
    gameinforec &g = *copy;
    // Starting from the current settings means that whatever the file does not carry, such as the
    // colours of an unlisted plane, keeps its present value.
    g = gameinfo;
    for (int k = 0; k < 14; k++) {
        int v = rdbyte(f);
        if (uint8_t *b = settingbytes(g, k))
            *b = (uint8_t)v;
        // Files before version 584 hold one more byte after the eighth setting; it is read and
        // dropped to keep the following fields aligned.
        if (k == 7 && fv < 584)
            rdbyte(f);
    }
    g.nplayers = rdshort(f);
    // Checked before the loops below, which use it as an index bound.
    if (g.nplayers < -1 || g.nplayers >= MAXPARTICIPANTS) {
        gfrefuse("get_gameinfo: se");
        return;
    }
    g.victory = rdshort(f);
    g.victoryval = rdshort(f);
    getmany(g.resmult, 2, 3, f);
    for (int i = 0; i <= g.nplayers; i++) getmany(g.plval[i], 2, 2, f);
    g.era = rdshort(f);
    g.gameflags = rdint(f);
    for (int i = 0; i <= g.nplayers; i++) getmany(g.plint[i], 4, 4, f);
    for (int i = 0; i <= g.nplayers; i++) gfgetstr(g.pltext[i], f, sizeof g.pltext[i]);
    g.gameseed = rdint(f);
    g.saildist = rdint(f);
    g.nmods = rdshort(f);
    if (g.nmods < -1 || g.nmods >= MAXMODS) {
        gfrefuse("get_gameinfo: mm");
        return;
    }
    for (int i = 0; i <= g.nmods; i++) {
        getmany(g.modval[i], 2, 2, f);
        gfgetstr(g.modname[i], f, sizeof g.modname[i]);
        gfgetstr(g.modfolder[i], f, sizeof g.modfolder[i]);
        getmany(g.modint[i], 4, 2, f);
    }
    gfgetstr(g.mapimage, f, sizeof g.mapimage);
    // Before version 595 another string stood between the two map names, and it has to be
    // consumed.
    if (fv < 595) {
        char drop[MAPNAMELEN];
        gfgetstr(drop, f, sizeof drop);
    }
    gfgetstr(g.mapfile, f, sizeof g.mapfile);
    getmany(g.mapval, 4, 4, f);
    g.cataclysm = rdshort(f);
    if (fv <= 590) {
        getmany(g.planedomcol[0], 1, 4, f);
    } else {
        for (;;) {
            // The default of -1 makes the end of the file stop the loop just as the end mark does.
            int p = rdshort_def(f, -1);
            if (p == -1)
                break;
            if (p < 0 || p >= MAXPLANES) {
                gfrefuse("bad plane domcol");
                return;
            }
            getmany(g.planedomcol[p], 1, 4, f);
        }
    }
    g.resmult4 = rdshort(f);
    g.gint2 = rdint(f);
    // A field the version lacks gets a fixed value here, because the copy would otherwise pass on
    // the setting of the game already in memory. A version 590 file, for instance, supplies
    // yearning but has its thrones zeroed.
    g.yearning = fv > 587 ? rdshort(f) : 50;
    if (fv > 599)
        getmany(g.thrones, 1, 3, f);
    else
        memset(g.thrones, 0, sizeof g.thrones);
    if (rdshort(f) != GAMEINFOEND) {
        gfrefuse("bad magic 5377");
        return;
    }
    // The global record changes only here, after the end mark has matched.
    if (!gfdryrun)
        gameinfo = g;
}

void get_trninfo(FILE *f)
{
    get_gameinfo(f);
    dbg("got turn info from trn file\n");
}

void put_gec(FILE *f)
{
    // The calendar is stored sparsely: turns without a positive event are left out, and the turn
    // number written with each entry tells the reader where it belongs.
    for (int t = 0; t < GECTURNS; t++) {
        if (gecevt[t] <= 0)
            continue;
        wrint(t, f);
        wrint(gecevt[t], f);
        wrint(geclnr[t], f);
    }
    wrint(-1, f);
    wrint(GECEND, f);
}

void get_gec(FILE *f)
{
    for (;;) {
        int t = rdint_def(f, -1);
        if (t == -1)
            break;
        int e = rdint(f);
        int l = rdint(f);
        // Tested after both values are read, so a skipped entry still leaves the stream at the
        // next one. Turns absent from the file keep what the tables held.
        if (t < 0 || t >= GECTURNS || gfdryrun)
            continue;
        gecevt[t] = e;
        geclnr[t] = l;
    }
    if (rdint(f) != GECEND)
        gfrefuse("get_gec: bad magic");
}

void put_score(int slot, FILE *f)
{
    fatalif(slot < 0 || slot >= HOFLEN, "put_score");
    if (slot < 0 || slot >= HOFLEN)
        return;
    wrint(hoflist[slot], f);
}

void get_score(int slot, FILE *f)
{
    fatalif(slot < 0 || slot >= HOFLEN, "get_score");
    if (slot < 0 || slot >= HOFLEN)
        return;
    // Read before the dry-run test, so the stream advances either way.
    int32_t v = rdint(f);
    if (!gfdryrun)
        hoflist[slot] = v;
}

void put_endstats(int nat, FILE *f)
{
    fatalif(nat < -1 || nat >= STATNATIONS, "put_endstats: bad nation");
    if (nat < -1 || nat >= STATNATIONS)
        return;
    // endstats.turns is the index of the last turn, while the file holds a count: 11 is written as
    // 12, and get_endstats turns it back into 11.
    int turns = endstats.turns + 1;
    if (turns > STATTURNS) turns = STATTURNS;
    if (turns < 0) turns = 0;
    // The history holds entries 0..highestland.
    int hl = highestland < -1 ? -1 : (highestland >= STATLANDS ? STATLANDS - 1 : highestland);
    dbg("put_endstats turns %d, hl %d\n", turns, hl);
    wrint(turns, f);
    wrint(STATNATIONS, f);
    wrint(hl, f);
    for (int t = 0; t < turns; t++)
        for (int n = 5; n < STATNATIONS; n++) {
            if (kingdom[n].controller == 0)
                continue;
            // For a single nation, graphturn sets the last turn it gets of nation n: an answer of
            // 7 lets turns 0 to 7 through. With nat -1 this limit is not applied.
            if (nat >= 0 && graphturn(nat, n, -1) < t)
                continue;
            wrshort(t, f);
            wrshort(n, f);
            for (int v = 0; v < STATVALUES; v++) wrshort(endstats.natval[v][t][n], f);
        }
    wrshort(-1, f);
    // The land history goes out in full or not at all; the flag tells the reader whether it
    // follows.
    int history = nat < 0 || (kingdom[nat].kint2 & ENDEDBIT) ? 1 : 0;
    wrshort(history, f);
    if (!history)
        return;
    for (int t = 0; t < turns; t++)
        for (int l = 0; l <= hl; l++) {
            for (int v = 0; v < 3; v++) wrshort(endstats.landval[v][t][l], f);
            for (int v = 0; v < 2; v++) wrbyte(endstats.landbyte[v][t][l], f);
        }
}

namespace {

// Reads the land history of turns t0 to t0 + turns - 1. The older layout calls it for one turn at
// a time, the newer one for the whole span. With store false the values are read and discarded.
void readhistory(int t0, int turns, int hl, int nvals, int nbytes, FILE *f, bool store)
{
    for (int t = t0; t < t0 + turns; t++)
        for (int l = 0; l <= hl; l++) {
            for (int v = 0; v < nvals; v++) {
                int16_t x = rdshort(f);
                if (store) endstats.landval[v][t][l] = x;
            }
            for (int v = 0; v < nbytes; v++) {
                uint8_t x = (uint8_t)rdbyte(f);
                if (store) endstats.landbyte[v][t][l] = x;
            }
        }
}

}  // namespace

void get_endstats(FILE *f)
{
    const int fv = fileversion;
    bool store = !gfdryrun;
    // The writer leaves out nations and turns, so the table is cleared first to keep old figures
    // from showing through the gaps.
    if (store)
        clearendstats();
    int turns = rdint(f);
    int mp = rdint(f);
    int hl = rdint(f);
    dbg("get_endstats turns %d, mp %d, hl %d\n", turns, mp, hl);
    // The three sizes are checked before they bound any loop or index below.
    if (turns < 0 || turns > STATTURNS) {
        gfrefuse("ges: turns too high");
        return;
    }
    if (mp < 0 || mp > STATNATIONS) {
        gfrefuse("ges: mp too high");
        return;
    }
    if (hl < -1 || hl >= STATLANDS) {
        gfrefuse("ges: hl too high");
        return;
    }
    if (store)
        endstats.turns = (int16_t)(turns - 1);
    if (fv < 612) {
        // The older layout: every nation of every turn, then the history.
        int nv = fv < 597 ? 8 : 9;
        // Here nation values and land history alternate turn by turn. A version 600 file has nine
        // values per nation, then two shorts and two bytes per land; value slots the file lacks
        // stay as cleared.
        for (int t = 0; t < turns; t++) {
            for (int n = 0; n < mp; n++)
                for (int v = 0; v < nv; v++) {
                    int16_t x = rdshort(f);
                    if (store) endstats.natval[v][t][n] = x;
                }
            readhistory(t, 1, hl, fv < 607 ? 2 : 3, 2, f, store);
        }
        return;
    }
    for (;;) {
        int t = rdshort_def(f, -1);
        if (t < 0 || t >= STATTURNS)
            break;
        int n = rdshort(f);
        if (n < 0 || n >= STATNATIONS)
            break;
        for (int v = 0; v < STATVALUES; v++) {
            int16_t x = rdshort(f);
            if (store) endstats.natval[v][t][n] = x;
        }
    }
    // The flag from put_endstats; with hl at -1 the history is empty and nothing more is read.
    if (rdshort(f) != 0)
        readhistory(0, turns, hl, 3, 2, f, store);
}
