/*
 * Saves and restores a nation's three records: the kingdom, the dominion, and the research with
 * its spell book. Each reader fills a copy that starts from the world's present values and stores
 * it at the very end, unless gfdryrun is set, so a refused record changes nothing. Kingdom and
 * dominion are framed by RECCHECK and an end mark of their own, while the research record has no
 * marks and relies on its lengths. Writer and reader must keep the same field order, and the
 * readers branch on fileversion for older layouts.
 */
#include "gamefiles/nationio.h"

#include <algorithm>

#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"

namespace {

constexpr int KINGDOMEND = 8838;
constexpr int DOMINIONEND = 2988;
constexpr int MAXLABREAD = 1000;   // laboratory entries a file may list

// Passes a bad number to fatalif and also reports it, so that the caller leaves before indexing a
// table even if fatalif comes back.
bool badnation(int knr, const char *msg)
{
    bool bad = knr < 0 || knr >= MAXNATIONS;
    fatalif(bad, msg);
    return bad;
}

}  // namespace

void put_kingdom(int knr, FILE *f)
{
    if (badnation(knr, "put_kingdom: bad knr"))
        return;
    const kingdomrec &k = kingdom[knr];
    wrshort(RECCHECK, f);
    wrint(k.gold, f);
    for (int v : {k.god, k.nationnr, k.rebirth, k.prophet, k.capital, k.kval1, k.controller, k.kval2})
        wrshort(v, f);
    // The length goes ahead of the entries, which lets get_kingdom accept a file whose table is
    // longer or shorter than LABITEMS.
    wrint(LABITEMS, f);
    putmany(k.labitem, 2, LABITEMS, f);
    putmany(k.kval3, 2, 9, f);
    putmany(k.aiset, 2, 16, f);
    wrint(k.kint1, f);
    wrshort(k.kval4, f);
    putmany(k.mercval, 2, 20, f);
    put_string(k.godname, f);
    putmany(k.pathbyte, 1, 10, f);
    putmany(k.kval5, 2, 81, f);
    // The last kval5 entry is written a second time. The reader takes both, so dropping one would
    // shift the rest of the record.
    wrshort(k.kval5[80], f);
    wrint(MAXNATIONS, f);
    putmany(k.ntab1, 2, MAXNATIONS, f);
    putmany(k.ntab2, 2, MAXNATIONS, f);
    putmany(k.ntab3, 2, MAXNATIONS, f);
    wrint(k.kint2, f);
    putmany(k.pathbyte2, 1, 10, f);
    putmany(k.gems, 4, 10, f);
    putarray(k.kset1, 1, MAXNATIONS, f);
    putarray(k.kset2, 1, MAXNATIONS, f);
    putarray(k.kset3, 1, MAXNATIONS, f);
    wrshort(KINGDOMEND, f);
}

void get_kingdom(int knr, FILE *f)
{
    if (badnation(knr, "get_kingdom: bad knr"))
        return;
    const int fv = fileversion;
    static thread_local kingdomrec k;
    k = kingdom[knr];
    if (rdushort(f) != RECCHECK) {
        gfrefuse("get_kingdom: corrupted file");
        return;
    }
    k.gold = rdint(f);
    for (int16_t *v : {&k.god, &k.nationnr, &k.rebirth, &k.prophet, &k.capital, &k.kval1, &k.controller, &k.kval2})
        *v = rdshort(f);
    int nlab = rdint(f);
    // Bounds the loop below before it starts. Entries from LABITEMS on are read and dropped to
    // keep the stream in step; with a shorter list the remaining slots keep the world's values.
    if (nlab < 0 || nlab > MAXLABREAD) {
        gfrefuse("too high labeq");
        return;
    }
    for (int i = 0; i < nlab; i++) {
        int16_t v = rdshort(f);
        if (i < LABITEMS)
            k.labitem[i] = v;
    }
    getmany(k.kval3, 2, 9, f);
    // Files before 603 hold eight of these values, and entries 8 and 9 are then set to 0.
    if (fv < 603) {
        getmany(k.aiset, 2, 8, f);
        k.aiset[8] = k.aiset[9] = 0;
    } else {
        getmany(k.aiset, 2, 16, f);
    }
    k.kint1 = rdint(f);
    k.kval4 = rdshort(f);
    getmany(k.mercval, 2, 20, f);
    gfgetstr(k.godname, f, sizeof k.godname);
    getmany(k.pathbyte, 1, 10, f);
    getmany(k.kval5, 2, 81, f);
    k.kval5[80] = rdshort(f);
    int nk = rdint(f);
    // The upper limit keeps the three reads below inside their tables. A file with 100 nations
    // fills entries 0 to 99 and leaves the later ones as the world has them.
    if (nk < 100 || nk > MAXNATIONS) {
        gfrefuse("bad kings %d", nk);
        return;
    }
    getmany(k.ntab1, 2, nk, f);
    getmany(k.ntab2, 2, nk, f);
    getmany(k.ntab3, 2, nk, f);
    k.kint2 = rdint(f);
    getmany(k.pathbyte2, 1, 10, f);
    getmany(k.gems, 4, 10, f);
    // hostval is not written by put_kingdom, so its first entry is reset instead of being carried
    // over from the world.
    k.hostval[0] = 0;
    if (fv < 592)
        memset(k.kset1, 0, sizeof k.kset1);
    else
        gfgetarray(k.kset1, 1, MAXNATIONS, f);
    // Up to version 609 these two arrays are absent, and the copy keeps the world's values for
    // them.
    if (fv > 609) {
        gfgetarray(k.kset2, 1, MAXNATIONS, f);
        gfgetarray(k.kset3, 1, MAXNATIONS, f);
    }
    if (rdshort(f) != KINGDOMEND) {
        gfrefuse("bad kingdom magic");
        return;
    }
    if (!gfdryrun)
        kingdom[knr] = k;
}

void put_dominion(int knr, FILE *f)
{
    fatalif(knr < 0, "put_dominion: bad knr");
    if (knr < 0)
        return;
    // A number past the table is not refused here: the last nation's record is written in its
    // place.
    if (knr >= MAXNATIONS)
        knr = MAXNATIONS - 1;
    const dominionrec &d = dominion[knr];
    wrshort(RECCHECK, f);
    for (int8_t s : d.scale) wrbyte(s, f);
    put_string(d.titles, f);
    wrint(d.prison, f);
    wrint(d.dint, f);
    // Pairs of key and 64-bit value, up to the first zero key or the end of the table; the zero
    // written afterwards closes the list.
    for (int k = 0; k < DOMATTRS && d.attrkey[k] != 0; k++) {
        wrint(d.attrkey[k], f);
        wrint64(d.attrval[k], f);
    }
    wrint(0, f);
    // In memory the list keeps its length; the file keeps the highest slot
    // (-1 none) and then that many entries plus one.
    const int count = std::clamp(d.nbless, 0, MAXBLESS);
    // Three blessings give 2 followed by three entries; none gives -1 and no entries.
    wrint(count - 1, f);
    for (int k = 0; k < count; k++) wrint(d.blesses[k], f);
    for (const auto &n : d.dname) put_string(n, f);
    wrshort(DOMINIONEND, f);
}

// Also reads stored designs, which are walked twice: first softly with gfdryrun set, then again to
// store. Each refusal therefore has to return at once, before the world is touched.
void get_dom(int knr, FILE *f)
{
    if (badnation(knr, "get_dom"))
        return;
    dbg3("get_dominion %d\n", knr);
    dominionrec d = dominion[knr];
    if (rdushort(f) != RECCHECK) {
        gfrefuse("get_dominion: %d corrupted file", knr);
        return;
    }
    for (int8_t &s : d.scale) s = (int8_t)rdbyte(f);
    gfgetstr(d.titles, f, sizeof d.titles);
    d.prison = rdint(f);
    d.dint = rdint(f);
    memset(d.attrkey, 0, sizeof d.attrkey);
    memset(d.attrval, 0, sizeof d.attrval);
    for (int k = 0;; k++) {
        int32_t key = rdint(f);
        if (key == 0)
            break;
        int64_t v = rdint64(f);
        // Surplus pairs are read but not kept, so the loop still finds the closing zero.
        if (k < DOMATTRS) {
            d.attrkey[k] = key;
            d.attrval[k] = v;
        }
    }
    d.nbless = 0;
    int nb = rdint(f);
    // The file holds the highest slot, so -1 is a valid empty list and MAXBLESS - 1 a full one;
    // the loop below runs up to and including this number.
    if (nb < -1 || nb >= MAXBLESS) {
        gfrefuse("get_dom: bad blessings %d", nb);
        return;
    }
    memset(d.blesses, 0, sizeof d.blesses);
    for (int k = 0; k <= nb; k++) {
        int32_t b = rdint(f);
        // Designs come from other players and servers: a blessing the
        // table cannot hold is a damaged design, not a lookup to make.
        if (b < 0 || b >= MAXBLESSTYPES) {
            gfrefuse("get_dom: bad blessing %d", b);
            return;
        }
        d.blesses[k] = b;
    }
    d.nbless = nb + 1;
    for (auto &n : d.dname) gfgetstr(n, f, sizeof n);
    if (rdshort(f) != DOMINIONEND) {
        gfrefuse("get_dom: bad magic");
        return;
    }
    if (!gfdryrun)
        dominion[knr] = d;
}

void put_spellstuff(int knr, FILE *f)
{
    if (badnation(knr, "put_spellstuff"))
        return;
    const spellstuffrec &s = spellstuff[knr];
    // The book is written up to and including its -1. A full book has no -1, and the reader then
    // stops at SPELLBOOKLEN.
    for (int k = 0; k < SPELLBOOKLEN; k++) {
        wrshort(spellbook[knr][k], f);
        if (spellbook[knr][k] == -1)
            break;
    }
    putmany(s.reslevel, 2, NSCHOOLS, f);
    putmany(s.respoints, 4, NSCHOOLS, f);
    putmany(s.resqueue, 2, RESQUEUE, f);
    putarray(s.spellval, 2, SPELLVALS, f);
}

namespace {

// The whole research record as a file holds it.
struct research {
    int16_t book[SPELLBOOKLEN];
    // Entries read into book, counting the closing -1 when there is one.
    int nbook;
    spellstuffrec s;
};

// Shared by both research readers, so that they consume exactly the same bytes whatever they go on
// to store.
void readresearch(research &r, int knr, FILE *f)
{
    const int fv = fileversion;
    r.s = spellstuff[knr];
    r.nbook = 0;
    while (r.nbook < SPELLBOOKLEN) {
        int16_t v = rdshort_def(f, -1);
        r.book[r.nbook++] = v;
        if (v == -1)
            break;
    }
    getmany(r.s.reslevel, 2, NSCHOOLS, f);
    // Up to version 601 the points were shorts; they are read singly and widened.
    if (fv <= 601)
        for (int32_t &p : r.s.respoints) p = rdshort(f);
    else
        getmany(r.s.respoints, 4, NSCHOOLS, f);
    // The old queue is skipped, not converted, and each entry becomes -1.
    if (fv <= 585) {
        fskip(RESQUEUE, f);
        for (int16_t &q : r.s.resqueue) q = -1;
    } else {
        getmany(r.s.resqueue, 2, RESQUEUE, f);
    }
    // Set ahead of the version test, so a file without this array leaves -1 at its front.
    r.s.spellval[0] = -1;
    if (fv > 586)
        gfgetarray(r.s.spellval, 2, SPELLVALS, f);
}

}  // namespace

void get_splstf(int knr, FILE *f)
{
    if (badnation(knr, "get_splstf"))
        return;
    static thread_local research r;
    readresearch(r, knr, f);
    if (gfdryrun)
        return;
    // Copies just the entries read: a book of 12, 40, -1 has nbook 3, and what the world holds
    // after those three stays.
    memcpy(spellbook[knr], r.book, sizeof(int16_t) * r.nbook);
    spellstuff[knr] = r.s;
}

void get_splstf_queue(int knr, FILE *f)
{
    if (badnation(knr, "get_splstf"))
        return;
    static thread_local research r;
    readresearch(r, knr, f);
    // The rest of the record is dropped here, but it had to be read to bring the stream to the
    // next one.
    if (!gfdryrun)
        memcpy(spellstuff[knr].resqueue, r.s.resqueue, sizeof r.s.resqueue);
}
