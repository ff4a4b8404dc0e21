/*
 * Each put function writes its record as a fixed run of fields and the matching get function reads
 * them in the same order, so the two must be changed together. A check number closes the record,
 * or opens it for an enchantment, and shows when reader and file are out of step. The readers fill
 * a local copy and store it only when the check holds and gfdryrun is clear, so a refused record
 * leaves its table entry as it was.
 */
#include "gamefiles/smallrecs.h"

#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "world/provinces/plane.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int PLANEEND = 5530;
constexpr int MERCEND = 26812;
constexpr int FKREND = 3958;
constexpr int32_t DEMIPLANEBIT = 1 << 3;  // never carried over from a file

}  // namespace

void put_plane(int pl, FILE *f)
{
    fatalif(pl < 0 || pl >= MAXPLANES, "put_plane: bad plnr");
    if (pl < 0 || pl >= MAXPLANES)
        return;
    const planerec &p = plane[pl];
    dbg("put_plane %d = %s (%s)\n", pl, p.name, p.text2);
    put_string(p.name, f);
    put_string(p.text1, f);
    put_string(p.text2, f);
    wrbyte(p.wrap, f);
    wrint(p.first, f);
    wrint(p.last, f);
    wrint(p.pflags, f);
    wrshort(PLANEEND, f);
}

void get_plane(int pl, FILE *f)
{
    fatalif(pl < 0 || pl >= MAXPLANES, "get_plane: bad plnr");
    if (pl < 0 || pl >= MAXPLANES)
        return;
    const int fv = fileversion;
    // Static storage keeps the record off the stack, and thread_local gives each thread its own.
    // It still holds the last plane read, so it is filled afresh from the table on the next line.
    static thread_local planerec p;
    p = plane[pl];
    gfgetstr(p.name, f, sizeof p.name);
    // Version 589 is the first with text1, which sits between name and text2. Reading it from an
    // older file would shift every later field.
    if (fv > 588)
        gfgetstr(p.text1, f, sizeof p.text1);
    else
        p.text1[0] = 0;
    gfgetstr(p.text2, f, sizeof p.text2);
    p.wrap = (uint8_t)rdbyte(f);
    p.first = rdint(f);
    p.last = rdint(f);
    p.pflags = fv > 582 ? rdint(f) : 0;
    if (rdshort(f) != PLANEEND) {
        gfrefuse("bad 5530");
        return;
    }
    // Only the demiplane loses this bit: pflags 13 (8 + 4 + 1) becomes 5 there, while another
    // plane keeps 13.
    if (pl == demiplane)
        p.pflags &= ~DEMIPLANEBIT;
    dbg("get_plane %d = %s (%s)\n", pl, p.name, p.text2);
    if (!gfdryrun)
        plane[pl] = p;
}

void put_merc(int slot, FILE *f)
{
    fatalif(slot < 0 || slot >= MAXMERC, "put_merc");
    if (slot < 0 || slot >= MAXMERC)
        return;
    const mercrec &m = merc[slot];
    put_string(m.bandname, f);
    wrint(m.boss, f);
    // Here and in get_merc the width and count must agree: 2 + 15 + 2 + 3 makes 22 two-byte
    // elements.
    putmany(m.mterm, 2, 2, f);
    putmany(m.mval, 2, 15, f);
    putmany(m.mterm2, 2, 2, f);
    putmany(m.mval2, 2, 3, f);
    wrshort(MERCEND, f);
}

void get_merc(int slot, FILE *f)
{
    if (slot < 0 || slot >= MAXMERC) {
        gfrefuse("get_merc");
        return;
    }
    mercrec m = merc[slot];
    gfgetstr(m.bandname, f, sizeof m.bandname);
    m.boss = rdint(f);
    getmany(m.mterm, 2, 2, f);
    getmany(m.mval, 2, 15, f);
    getmany(m.mterm2, 2, 2, f);
    getmany(m.mval2, 2, 3, f);
    if (rdshort(f) != MERCEND) {
        gfrefuse("get_merc: bad check");
        return;
    }
    if (!gfdryrun)
        merc[slot] = m;
}

void put_ench(int nat, int slot, FILE *f)
{
    fatalif(slot < 0 || slot >= MAXENCH, "put_ench");
    if (slot < 0 || slot >= MAXENCH)
        return;
    const enchrec &e = ench[slot];
    wrshort(RECCHECK, f);
    wrint(e.caster, f);
    for (int v : {e.enchnr, e.enchval, e.castnation, e.target, e.power})
        wrshort(v, f);
    // Other nations learn only that the enchantment is known, not how well
    // its caster knows it.
    int known = e.known;
    // With castnation 5 and known 3, nation 5 and the full form get 3 and nation 7 gets 1. A known
    // of 0 or 1 passes unchanged.
    if (nat != -1 && nat != e.castnation && known > 1)
        known = 1;
    wrshort(known, f);
    putmany(e.eint, 4, 5, f);
    wrshort(e.ench18, f);
    wrshort(e.ench16, f);
}

void get_ench(int slot, FILE *f)
{
    if (slot < 0 || slot >= MAXENCH) {
        gfrefuse("get_ench");
        return;
    }
    if (rdushort(f) != RECCHECK) {
        gfrefuse("get_ench: corrupted file");
        return;
    }
    // Begins from zeros, unlike the plane and mercenary readers, so nothing of the slot's former
    // enchantment remains.
    enchrec e{};
    e.caster = rdint(f);
    for (int16_t *v : {&e.enchnr, &e.enchval, &e.castnation, &e.target, &e.power, &e.known})
        *v = rdshort(f);
    getmany(e.eint, 4, 5, f);
    e.ench18 = rdshort(f);
    // Up to version 602 the record ends with ench18; a further read would eat into what follows.
    e.ench16 = fileversion > 602 ? rdshort(f) : (int16_t)0;
    if (!gfdryrun)
        ench[slot] = e;
}

void put_fkr(int entry, FILE *f)
{
    fatalif(entry < 0 || entry >= MAXFKR, "put_fkr");
    if (entry < 0 || entry >= MAXFKR)
        return;
    putmany(fkr[entry], 4, 3, f);
    wrshort(FKREND, f);
}

void get_fkr(int entry, FILE *f)
{
    if (entry < 0 || entry >= MAXFKR) {
        gfrefuse("get_fkr");
        return;
    }
    int32_t v[3];
    getmany(v, 4, 3, f);
    if (rdshort(f) != FKREND) {
        gfrefuse("get_fkr: bad magic");
        return;
    }
    if (!gfdryrun)
        memcpy(fkr[entry], v, sizeof v);
}

void put_fkrlist(FILE *f)
{
    // The number written is the highest index, not a count: -1 is an empty queue and 2 means three
    // entries. Values outside the table are pulled to its ends so that get_fkrlist accepts them.
    int k = highfarkillrit < -1 ? -1 : (highfarkillrit >= MAXFKR ? MAXFKR - 1 : highfarkillrit);
    wrint(k, f);
    for (int i = 0; i <= k; i++) put_fkr(i, f);
}

void get_fkrlist(FILE *f)
{
    int k = rdint(f);
    if (k < -1 || k >= MAXFKR) {
        gfrefuse("get_fkr");
        return;
    }
    for (int i = 0; i <= k; i++) {
        get_fkr(i, f);
        // Under soft refusal a failed read ends the loop here, before highfarkillrit is changed.
        if (binreadfailed && gfsoftrefuse)
            return;
    }
    if (!gfdryrun)
        highfarkillrit = k;
}
