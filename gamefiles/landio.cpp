/*
 * Saves one province as a flat run of fields and reads it back, joining its changing state in land
 * with its geography in landmap. The writer filters what a nation may see, and the reader takes
 * fields in the same order, with branches on fileversion for older layouts, so a field added to
 * one side must be added to the other at the same place. Reading goes into per-thread copies that
 * reach the world only after the closing mark has matched. There are no field tags: a single wrong
 * width shifts all that follows, which the two marks are there to catch.
 */
#include "gamefiles/landio.h"

#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "world/tables/attrkeys.h"
#include "world/provinces/fortseen.h"
#include "world/provinces/pdstart.h"
#include "world/provinces/land.h"
#include "world/provinces/sitelookup.h"

namespace {

constexpr int LANDMARK = 355;
constexpr int LANDCHECK = 538;
constexpr int SITECLAIM = 276;  // site attribute: shown to all once claimable
// File order of recval: the first value in the file belongs to recval[2], the second to recval[3],
// then 1, 0, 4 and 5. Writer and reader both go through this table.
constexpr int RECORDER[6] = {2, 3, 1, 0, 4, 5};

// Terrain bits a nation sees of a province it has never known: water, the
// map's edge markers and the like, with the "unknown" bit added.
constexpr uint64_t SEENBITS = (1ull << 2) | (1ull << 12) | (1ull << 40) | (1ull << 59) | (1ull << 60);
// Bit 32 is not among SEENBITS, so the mask drops whatever the real terrain has there before
// terrainseen sets it.
constexpr uint64_t UNKNOWNBIT = 1ull << 32;

// Holds a queue length within its table: -3 gives 0, and cap + 2 gives cap.
int clampcount(int n, int cap)
{
    return n < 0 ? 0 : (n > cap ? cap : n);
}

// The full terrain goes to numbers below 5, to everyone when hiddenmap is off, and to a nation
// whose knows entry is nonzero. Otherwise the masked bits are returned.
uint64_t terrainseen(int nat, int lnr)
{
    uint64_t t = landmap[lnr].terrain;
    if (nat < 5 || !settings.hiddenmap)
        return t;
    if (land[lnr].knows[nat] != 0)
        return t;
    return (t & SEENBITS) | UNKNOWNBIT;
}

// Gives the site number in a slot, or 0 when the nation may not know of it, so a hidden site reads
// the same as an empty slot. Nation -1 gets the real number.
int siteseen(int nat, int lnr, int slot)
{
    int s = land[lnr].sites[slot];
    if (nat < 0 || s == 0)
        return s;
    if (land[lnr].siteknown[nat][slot] >= 1)
        return s;
    if (siteattr(s, static_cast<nkey>(SITECLAIM)) >= 1)
        return s;
    return 0;
}

}  // namespace

// The nation decides which sites, fort level and terrain are written; shortform swaps runs of
// changing values for zeros. get_land is not told which form it reads, so each zero run must be
// exactly as long as the fields it replaces.
void put_land(int nat, int lnr, int shortform, FILE *f)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "put_land: bad lnr");
    fatalif(nat < -1 || nat >= LANDNATIONS, "put_land: bad nation");
    if (lnr < 0 || lnr >= MAXLAND || nat < -1 || nat >= LANDNATIONS)
        return;
    dbg2("put_land %d, hide %d\n", lnr, shortform);
    const landrec &l = land[lnr];
    const landmaprec &m = landmap[lnr];
    bool sh = shortform != 0;

    put_string(l.name, f);
    put_string(l.name2, f);
    for (int k = 0; k < LANDSITES; k++)
        wrshort(siteseen(nat, lnr, k), f);
    if (sh) {
        // Thirty bytes: sixteen for the eight shorts of the other branch and fourteen for the
        // fields after them. Both queue lengths thus read back as 0, which is why the short form
        // writes no queue entries later on.
        wrzeros(8 * 2 + 3 + 1 + 7 + 2 + 1, f);
    } else {
        // The queue lengths are clamped here just as they are where the entries are written; if
        // the two differed, the reader would take too many or too few entries.
        for (int v : {l.unrest, (int16_t)clampcount(l.ncomq, COMQLEN), (int16_t)clampcount(l.nunitq, UNITQLEN),
                      l.lval1, l.lval2, l.owner, l.fortowner, l.domnation})
            wrshort(v, f);
        wrbyte(l.lbyte1, f);
        wrbyte(l.lab, f);
        wrbyte(l.temple, f);
        bool ownfort = nat < 0 || l.owner == nat || l.fortowner == nat;
        // The owner of the province or of its fort, and the full form, get the real fort number;
        // other nations get what fortlevelseen answers.
        wrbyte(ownfort ? l.fortnr : fortlevelseen(nat, lnr), f);
        wrbyte(l.pd, f);
        for (int8_t s : l.scale) wrbyte(s, f);
        wrshort(l.popnr, f);
        wrbyte(l.domstr, f);
    }
    wrshort(LANDMARK, f);
    constexpr int SEARCHPATHS = sizeof l.searched[0];
    const uint8_t *searched = &l.searched[0][0];
    constexpr int NSEARCHED = sizeof l.searched;
    // Writes the nonzero cells alone, each as row, column and value. The flat index is split by
    // the row length: with rows of ten, index 23 is row 2, column 3.
    for (int i = nextnonzero(searched, NSEARCHED, 0); i < NSEARCHED; i = nextnonzero(searched, NSEARCHED, i + 1)) {
        const int n = i / SEARCHPATHS, p = i % SEARCHPATHS;
        wrshort(n, f);
        wrbyte(p, f);
        wrbyte(searched[i], f);
        dbg2("put_land, site %d %d\n", n, p);
    }
    // Ends the list. Rows are never negative, so -1 cannot be mistaken for one.
    wrshort(-1, f);
    if (!sh) {
        int nc = clampcount(l.ncomq, COMQLEN), nu = clampcount(l.nunitq, UNITQLEN);
        putmany(l.comq, 2, nc, f);
        putmany(l.unitq, 2, nu, f);
        putmany(l.comqval, 2, nc, f);
        putmany(l.unitqval, 2, nu, f);
        for (int k : RECORDER) wrshort(l.recval[k], f);
        wrshort(l.population, f);
        wrshort(l.walls, f);
        wrshort(l.lval3, f);
        wrshort(l.lval4, f);
        wrshort(l.lval5, f);
        wrbyte(l.fortbuild, f);
        wrbyte(l.lbyte3, f);
    } else {
        // Stands for the six recval entries, population and walls; the later run covers lval4,
        // lval5 and two single bytes.
        wrzeros(6 * 2 + 2 * 2, f);
        // The low three bits of lval3 are kept even in the short form: 13 is written as 5.
        wrshort(l.lval3 & 7, f);
        wrzeros(2 * 2 + 2, f);
    }
    wrint64((int64_t)(nat < 0 ? m.terrain : terrainseen(nat, lnr)), f);
    wrint64((int64_t)m.mapterrain, f);
    wrshort(m.x, f);
    wrshort(m.y, f);
    putmany(m.nbr, 2, MAXNBR, f);
    putmany(l.lint, 4, 12, f);
    put_string(m.skybox, f);
    put_string(m.batmap, f);
    putmany(m.groundcol, 2, 3, f);
    putmany(m.rockcol, 2, 3, f);
    putmany(m.fogcol, 2, 3, f);
    wrint(m.mapint, f);
    if (sh) {
        wrzeros(3 + 8, f);
    } else {
        wrbyte(l.recbyte[0], f);
        wrbyte(l.recbyte[1], f);
        wrbyte(l.fortprogress, f);
        wrint(l.lint1, f);
        wrint(l.lint2, f);
    }
    putmany(m.nbrflag, 2, MAXNBR, f);
    wrshort(l.claimed, f);
    putsparse_u8(l.knows, LANDNATIONS, f);
    wrshort(l.eventval, f);
    put_string(l.eventtext, f);
    wrint(l.lint3, f);
    wrshort(m.gate, f);
    if (sh) {
        // Two queue lengths and six recval2 values, eight shorts in all; the zero lengths again
        // mean that no entries follow.
        wrzeros(8 * 2, f);
    } else {
        int nc = clampcount(l.ncomq2, COMQLEN), nu = clampcount(l.nunitq2, UNITQLEN);
        wrshort(nc, f);
        wrshort(nu, f);
        putmany(l.comq2, 2, nc, f);
        putmany(l.unitq2, 2, nu, f);
        putmany(l.recval2, 2, 6, f);
        putmany(l.comq2val, 2, nc, f);
        putmany(l.unitq2val, 2, nu, f);
    }
    const uint8_t *known = &l.siteknown[0][0];
    constexpr int NKNOWN = sizeof l.siteknown;
    for (int i = nextnonzero(known, NKNOWN, 0); i < NKNOWN; i = nextnonzero(known, NKNOWN, i + 1)) {
        wrshort(i / LANDSITES, f);
        wrbyte(i % LANDSITES, f);
        wrbyte(known[i], f);
    }
    wrshort(-1, f);
    // The list stops at the first zero key or at the end of the table, and the zero short after it
    // is what the reader stops on.
    for (int k = 0; k < LANDATTRS && l.landattrkey[k] != 0; k++) {
        wrshort(l.landattrkey[k], f);
        wrint(l.landattrval[k], f);
    }
    wrshort(0, f);
    wrbyte(m.teamstart, f);
    wrshort(l.lval7, f);
    wrshort(LANDCHECK, f);
}

// Needs fileversion to be that of the open file, since widths and counts depend on it. A refusal
// in soft mode returns early with the world unchanged, but the stream is then left in the middle
// of the record.
void get_land(int lnr, FILE *f, int merge)
{
    if (lnr < 0 || lnr >= MAXLAND) {
        fatal("getland: bad lnr %d partial%d", lnr, merge);
        return;
    }
    dbg("get_land %d, part %d, fv %d\n", lnr, merge, fileversion);
    const int fv = fileversion;
    // Read into copies of the world's records, so that a refused record
    // changes nothing and the fields a merge keeps are simply left alone.
    static thread_local landrec l;
    static thread_local landmaprec m;
    // Starting from the world's values also fills what an old file lacks: up to version 584 it has
    // four recval entries, so 4 and 5 stay as they were.
    l = land[lnr];
    m = landmap[lnr];

    gfgetstr(l.name, f, sizeof l.name);
    gfgetstr(l.name2, f, sizeof l.name2);
    // Files before 597 hold eight sites; the clearing leaves the slots after them empty.
    int nsites = fv < 597 ? 8 : LANDSITES;
    memset(l.sites, 0, sizeof l.sites);
    for (int k = 0; k < nsites; k++) l.sites[k] = rdshort(f);
    l.unrest = rdshort(f);
    l.ncomq = rdshort(f);
    l.nunitq = rdshort(f);
    l.lval1 = rdshort(f);
    l.lval2 = rdshort(f);
    l.owner = rdshort(f);
    l.fortowner = rdshort(f);
    l.domnation = rdshort(f);
    l.lbyte1 = (uint8_t)rdbyte(f);
    l.lab = (uint8_t)rdbyte(f);
    l.temple = (uint8_t)rdbyte(f);
    l.fortnr = (uint8_t)rdbyte(f);
    l.pd = (uint8_t)rdbyte(f);
    for (int8_t &s : l.scale) s = (int8_t)rdbyte(f);
    // Before 618 this was one signed byte, so 255 must become -1, the lowest value the range check
    // below accepts.
    l.popnr = fv < 618 ? (int16_t)(int8_t)rdbyte(f) : rdshort(f);
    l.domstr = (int8_t)rdbyte(f);

    // Province 0 is treated leniently: an owner above 499 becomes 0 here instead of being refused
    // below.
    if (lnr == 0) {
        if (l.owner > 499) l.owner = 0;
        if (l.fortowner > 499) l.fortowner = 0;
    }
    if (l.owner < -1 || l.owner > 499) {
        gfrefuse("getland: bad owner %d %d", lnr, l.owner);
        return;
    }
    if (l.fortowner < -1 || l.fortowner > 499) {
        gfrefuse("getland: bad fortowner %d %d", lnr, l.fortowner);
        return;
    }
    // pd is unsigned, so a byte of -1 arrives as 255 and is refused as well.
    if (l.pd > 100) {
        gfrefuse("getland: bad def");
        return;
    }
    dbg("lnr %d, pot %d\n", lnr, l.popnr);
    if (l.popnr < -1 || l.popnr > 249) {
        gfrefuse("getland: bad pt %d %d", lnr, l.popnr);
        return;
    }
    if (fv >= 615) {
        int mark = rdshort(f);
        if (mark != LANDMARK) {
            gfrefuse("bad magic 355 (%d)", mark);
            return;
        }
    }
    memset(l.searched, 0, sizeof l.searched);
    for (;;) {
        // The row number grew from a byte to a short in version 615, and its end mark changed from
        // 255 to -1 with it. The fallback handed to each read is that same end mark.
        int n = fv < 615 ? rdbyte_def(f, 255) : rdshort_def(f, -1);
        if (fv < 615 ? n == 255 : n == -1)
            break;
        int p = rdbyte(f);
        int lev = rdbyte(f);
        dbg("get_land, site %d %d\n", n, p);
        if (n < 0 || n > 499) {
            gfrefuse("getland: bad p %d", n);
            return;
        }
        if (p > 9) {
            gfrefuse("getland: bad a %d", p);
            return;
        }
        l.searched[n][p] = (uint8_t)lev;
    }
    // The lengths were read near the top of the record. This check has to stay ahead of the reads
    // below, which use them as counts into fixed tables.
    if (l.ncomq < 0 || l.ncomq > COMQLEN || l.nunitq < 0 || l.nunitq > UNITQLEN) {
        gfrefuse("getland: bad queue %d %d", l.ncomq, l.nunitq);
        return;
    }
    memset(l.comqval, 0, sizeof l.comqval);
    memset(l.unitqval, 0, sizeof l.unitqval);
    getmany(l.comq, 2, l.ncomq, f);
    getmany(l.unitq, 2, l.nunitq, f);
    getmany(l.comqval, 2, l.ncomq, f);
    getmany(l.unitqval, 2, l.nunitq, f);
    int nrec = fv <= 584 ? 4 : 6;
    for (int k = 0; k < nrec; k++) l.recval[RECORDER[k]] = rdshort(f);
    l.population = rdshort(f);
    l.walls = rdshort(f);
    l.lval3 = rdshort(f);
    l.lval4 = rdshort(f);
    l.lval5 = rdshort(f);
    l.fortbuild = (int8_t)rdbyte(f);
    l.lbyte3 = (uint8_t)rdbyte(f);
    m.terrain = (uint64_t)rdint64(f);
    m.mapterrain = fv > 615 ? (uint64_t)rdint64(f) : 0;
    m.x = rdshort(f);
    m.y = rdshort(f);
    getmany(m.nbr, 2, MAXNBR, f);
    int nlint = fv < 597 ? 8 : 12;
    memset(l.lint, 0, sizeof l.lint);
    getmany(l.lint, 4, nlint, f);
    gfgetstr(m.skybox, f, sizeof m.skybox);
    gfgetstr(m.batmap, f, sizeof m.batmap);
    getmany(m.groundcol, 2, 3, f);
    getmany(m.rockcol, 2, 3, f);
    getmany(m.fogcol, 2, 3, f);
    m.mapint = rdint(f);
    l.recbyte[0] = (uint8_t)rdbyte(f);
    l.recbyte[1] = (uint8_t)rdbyte(f);
    l.fortprogress = (uint8_t)rdbyte(f);
    l.lint1 = rdint(f);
    l.lint2 = rdint(f);
    getmany(m.nbrflag, 2, MAXNBR, f);
    l.claimed = rdshort(f);
    getsparse_u8(l.knows, LANDNATIONS, f);
    l.eventval = rdshort(f);
    gfgetstr(l.eventtext, f, sizeof l.eventtext);
    l.lint3 = rdint(f);
    m.gate = fv > 595 ? rdshort(f) : 0;

    l.ncomq2 = rdshort(f);
    l.nunitq2 = rdshort(f);
    if (l.ncomq2 < 0 || l.ncomq2 > COMQLEN || l.nunitq2 < 0 || l.nunitq2 > UNITQLEN) {
        gfrefuse("getland: bad queue %d %d", l.ncomq2, l.nunitq2);
        return;
    }
    getmany(l.comq2, 2, l.ncomq2, f);
    getmany(l.unitq2, 2, l.nunitq2, f);
    // Unlike recval, this array is stored in plain order, without RECORDER.
    getmany(l.recval2, 2, nrec, f);
    getmany(l.comq2val, 2, l.ncomq2, f);
    getmany(l.unitq2val, 2, l.nunitq2, f);

    memset(l.siteknown, 0, sizeof l.siteknown);
    for (;;) {
        int n = rdshort_def(f, -1);
        if (n == -1)
            break;
        int s = rdbyte(f);
        int v = rdbyte(f);
        // An entry outside the table is logged and passed over, not refused. Its three fields have
        // been read by then, so the next entry starts in the right place.
        if (n < 0 || n > 499 || s > 11) {
            dbg("*** bad site %d %d %d\n", n, s, v);
            continue;
        }
        l.siteknown[n][s] = (uint8_t)v;
    }
    memset(l.landattrkey, 0, sizeof l.landattrkey);
    memset(l.landattrval, 0, sizeof l.landattrval);
    for (int k = 0;; k++) {
        int key = rdshort(f);
        if (key == 0)
            break;
        int32_t v = rdint(f);
        // Pairs beyond the table are still read, then dropped, so that the loop reaches the zero
        // key and the stream stays in step.
        if (k < LANDATTRS) {
            l.landattrkey[k] = (int16_t)key;
            l.landattrval[k] = v;
        }
    }
    m.teamstart = (int8_t)rdbyte(f);
    l.lval7 = rdshort(f);
    int check = rdshort(f);
    if (check != LANDCHECK) {
        gfrefuse("bad land magic 538 (%d)", check);
        return;
    }
    // Leaving only now means that the whole record has been checked and the stream stands at
    // whatever follows it.
    if (gfdryrun || merge == 2)
        return;

    // Whatever is not copied back in this block comes from the file, among it pd, both queues and
    // recval. A new field that the host decides must be added here.
    if (merge) {
        // What only the host decides, and the map itself, keep the world's
        // values: an order file speaks for a player's orders alone.
        const landrec &w = land[lnr];
        memcpy(l.name, w.name, sizeof l.name);
        memcpy(l.name2, w.name2, sizeof l.name2);
        memcpy(l.sites, w.sites, sizeof l.sites);
        l.unrest = w.unrest;
        l.owner = w.owner;
        l.fortowner = w.fortowner;
        l.domnation = w.domnation;
        l.lbyte1 = w.lbyte1;
        l.lab = w.lab;
        l.temple = w.temple;
        l.fortnr = w.fortnr;
        l.popnr = w.popnr;
        l.domstr = w.domstr;
        l.population = w.population;
        l.walls = w.walls;
        l.lval4 = w.lval4;
        l.lval5 = w.lval5;
        memcpy(l.scale, w.scale, sizeof l.scale);
        l.eventval = w.eventval;
        memcpy(l.eventtext, w.eventtext, sizeof l.eventtext);
        memcpy(l.landattrkey, w.landattrkey, sizeof l.landattrkey);
        memcpy(l.landattrval, w.landattrval, sizeof l.landattrval);
        // The defence the month began with is the floor a player may sell
        // down to: his file does not move it.
        pdstart(l) = pdstart(w);
        m = landmap[lnr];
    }
    // scalecache is not part of the record, so the copy still carries the former entries; they are
    // reset because scale may have changed.
    for (int8_t &c : l.scalecache) c = -99;
    land[lnr] = l;
    landmap[lnr] = m;
}
