/*
 * Turns rows of the spell, item, armor, weapon and monster tables into file records and back. Each
 * reader starts from a copy of the current row, overwrites what the file carries and stores the
 * copy at the end unless gfdryrun is set, so whatever the file does not set stays the table's own.
 * The row records have no check number or version test here, so a writer and its reader must be
 * changed together, field for field. The functions after them copy matrices, answer questions
 * about units and skip blocks of numbers.
 */
#include "gamefiles/tablerows.h"

#include <cstdint>
#include <cstring>

#include "gamefiles/gfread.h"
#include "gamefiles/turnfile.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/tables/weapon.h"

namespace {

// Passed to gfgetstr in place of sizeof, so every text field read with it must have room for 36
// bytes.
constexpr int ROWNAMELEN = 36;  // 35 characters kept

// The limit itself is already bad: a cap of 10 allows rows 0..9. Callers also return on a true
// answer, so the table is not touched even if fatalif comes back.
bool badrow(int row, int cap, const char *msg)
{
    bool bad = row < 0 || row >= cap;
    fatalif(bad, msg);
    return bad;
}

// The low half goes first: 70000 is written as 4464 and then 1, since 65536 + 4464 = 70000. A -1
// becomes two halves with all bits set.
void put16(int32_t v, FILE *f)
{
    wrshort(v & 0xffff, f);
    wrshort((v >> 16) & 0xffff, f);
}

// The casts to uint16_t drop the sign extension; without them a low half with its top bit set
// would fill the upper half with ones. The halves 4464 and 1 give 4464 + 65536 = 70000 again. The
// two reads stay separate statements because their order matters.
int32_t get16(FILE *f)
{
    uint32_t lo = (uint16_t)rdshort(f);
    uint32_t hi = (uint16_t)rdshort(f);
    return (int32_t)(lo | (hi << 16));
}

}  // namespace

// Spell rows: the paths and their levels, school and research level as the
// six bytes; the 32-bit effect and follow-up spell go as 16-bit halves.
void put_spellrow(int row, FILE *f)
{
    if (badrow(row, MAXSPELLS, "put_spellrow"))
        return;
    const spellrec &s = spell[row];
    put_string(s.name, f);
    for (int v : {(int)s.path[0], (int)s.path[1], (int)s.pathlevel[0], (int)s.pathlevel[1], (int)s.school,
                  (int)s.reslevel})
        wrbyte(v, f);
    for (int v : {s.gems, s.fatigue, s.range, s.aoe, s.nbr}) wrshort(v, f);
    wrint64(s.damage, f);
    wrshort(s.prec, f);
    put16(s.effect, f);
    put16(s.nextspell, f);
    wrint64((int64_t)s.sflags, f);
    put16(s.sspare, f);
    // The pairs go as two arrays of 32-bit elements, keys then values. A
    // value too large for its element is left out together with its key,
    // so the list read back is shorter, never wrong.
    int32_t keys[spellattrcap] = {}, vals[spellattrcap] = {};
    // n runs behind i once a pair is left out, which closes the gap: keys 11, 12, 13 with 12 too
    // large become 11, 13. The arrays start as zeros, so the unused tail reads back as key 0,
    // which ends the list.
    int n = 0;
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++) {
        if (s.attrval[i] < INT32_MIN || s.attrval[i] > INT32_MAX) {
            mess("put_spellrow: spell %d (%s), attribute %d: value %lld does not fit, left out\n",
                 row, s.name, s.attrkey[i], (long long)s.attrval[i]);
            continue;
        }
        keys[n] = s.attrkey[i];
        vals[n] = (int32_t)s.attrval[i];
        n++;
    }
    putarray(keys, 4, spellattrcap, f);
    putarray(vals, 4, spellattrcap, f);
}

void get_spellrow(int row, FILE *f)
{
    if (badrow(row, MAXSPELLS, "get_spellrow"))
        return;
    spellrec s = spell[row];
    gfgetstr(s.name, f, ROWNAMELEN);
    s.path[0] = (int8_t)rdbyte(f);
    s.path[1] = (int8_t)rdbyte(f);
    s.pathlevel[0] = (int8_t)rdbyte(f);
    s.pathlevel[1] = (int8_t)rdbyte(f);
    s.school = (int8_t)rdbyte(f);
    s.reslevel = (int16_t)rdbyte(f);
    // The pointers must follow the writer's list name for name. Two swapped names would still read
    // the right number of bytes, so nothing would report the mistake.
    for (int16_t *v : {&s.gems, &s.fatigue, &s.range, &s.aoe, &s.nbr}) *v = rdshort(f);
    s.damage = rdint64(f);
    s.prec = rdshort(f);
    s.effect = get16(f);
    s.nextspell = get16(f);
    s.sflags = (uint64_t)rdint64(f);
    s.sspare = get16(f);
    // The file holds 32-bit values while the row's are wider, so they are read here first and
    // widened one by one below, keeping their sign.
    int32_t vals[spellattrcap];
    gfgetarray(s.attrkey, 4, spellattrcap, f);
    gfgetarray(vals, 4, spellattrcap, f);
    for (int i = 0; i < spellattrcap; i++)
        s.attrval[i] = vals[i];
    if (!gfdryrun)
        spell[row] = s;
}

// Item rows; the commander slot class stays the table's own.
void put_itemrow(int row, FILE *f)
{
    if (badrow(row, MAXITEMS, "put_itemrow"))
        return;
    const itemrec &it = item[row];
    put_string(it.name, f);
    for (int v : {it.type, it.constlevel, it.mainpath, it.mainlevel, it.path2, it.level2}) wrbyte(v, f);
    for (int v : {it.spr, it.weapon, it.armor}) wrshort(v, f);
    put_string(it.spell, f);
    put_string(it.autospell, f);
    putarray(it.attr, 8, 2 * itemattrcap, f);
    // The 64-bit routines take signed numbers. The casts here and in the reader keep every bit, so
    // a flag in the top bit survives the trip.
    wrint64((int64_t)it.flags, f);
    wrint64((int64_t)it.flags2, f);
    wrint64((int64_t)it.affl, f);
}

void get_itemrow(int row, FILE *f)
{
    if (badrow(row, MAXITEMS, "get_itemrow"))
        return;
    itemrec it = item[row];
    gfgetstr(it.name, f, ROWNAMELEN);
    for (int8_t *v : {&it.type, &it.constlevel, &it.mainpath, &it.mainlevel, &it.path2, &it.level2})
        *v = (int8_t)rdbyte(f);
    // Sprite numbers are resolved when the program starts: a file only
    // says whether the item has none.
    if (rdshort(f) < 1)
        it.spr = 0;
    // Each number has to be read even when its value is not used, as with the sprite just before,
    // or this field would receive the sprite number.
    it.weapon = rdshort(f);
    it.armor = rdshort(f);
    gfgetstr(it.spell, f, ROWNAMELEN);
    gfgetstr(it.autospell, f, ROWNAMELEN);
    gfgetarray(it.attr, 8, 2 * itemattrcap, f);
    it.flags = (uint64_t)rdint64(f);
    it.flags2 = (uint64_t)rdint64(f);
    it.affl = (uint64_t)rdint64(f);
    if (!gfdryrun)
        item[row] = it;
}

void put_armorrow(int row, FILE *f)
{
    if (badrow(row, armorcap, "put_armorrow"))
        return;
    const armrec &a = armor[row];
    put_string(a.name, f);
    // Pairs of loc and value lie side by side from element 0, with reserved at 12; pair 2 fills
    // elements 4 and 5. armprotcap may not exceed 6, or a pair would run into element 12.
    int16_t v13[13];
    for (int k = 0; k < armprotcap; k++) {
        v13[2 * k] = a.prot[k].loc;
        v13[2 * k + 1] = a.prot[k].value;
    }
    v13[12] = a.reserved;
    putarray(v13, 2, 13, f);
    for (int v : {a.def, a.enc, a.type, a.rcost}) wrshort(v, f);
    putarray(a.attrkey, 4, armattrcap, f);
    putarray(a.attrval, 4, armattrcap, f);
}

void get_armorrow(int row, FILE *f)
{
    if (badrow(row, armorcap, "get_armorrow"))
        return;
    armrec a = armor[row];
    gfgetstr(a.name, f, ROWNAMELEN);
    int16_t v13[13];
    gfgetarray(v13, 2, 13, f);
    // Undoes the layout of put_armorrow: even elements are loc, odd ones value.
    for (int k = 0; k < armprotcap; k++) {
        a.prot[k].loc = v13[2 * k];
        a.prot[k].value = v13[2 * k + 1];
    }
    a.reserved = v13[12];
    for (int16_t *v : {&a.def, &a.enc, &a.type, &a.rcost}) *v = rdshort(f);
    gfgetarray(a.attrkey, 4, armattrcap, f);
    gfgetarray(a.attrval, 4, armattrcap, f);
    if (!gfdryrun)
        armor[row] = a;
}

void put_weaponrow(int row, FILE *f)
{
    if (badrow(row, weaponcap, "put_weaponrow"))
        return;
    const weaprec &w = weapon[row];
    put_string(w.name, f);
    wrint64(w.dmg, f);
    for (int v : {w.att, w.def, w.effect, w.len, w.range, w.nratt, w.ammo}) wrshort(v, f);
    // The flags stand between the two groups of 16-bit fields, and get_weaponrow has to read them
    // at the same place.
    wrint64((int64_t)w.flags, f);
    for (int v : {w.secondary, w.flyspr[0], w.flyspr[1], w.explspr[0], w.explspr[1], w.aoe, w.sound, w.rcost})
        wrshort(v, f);
    putarray(w.attr, 4, 2 * weapattrcap, f);
}

void get_weaponrow(int row, FILE *f)
{
    if (badrow(row, weaponcap, "get_weaponrow"))
        return;
    weaprec w = weapon[row];
    gfgetstr(w.name, f, ROWNAMELEN);
    w.dmg = rdint64(f);
    for (int16_t *v : {&w.att, &w.def, &w.effect, &w.len, &w.range, &w.nratt, &w.ammo}) *v = rdshort(f);
    w.flags = (uint64_t)rdint64(f);
    for (int16_t *v : {&w.secondary, &w.flyspr[0], &w.flyspr[1], &w.explspr[0], &w.explspr[1], &w.aoe, &w.sound,
                       &w.rcost})
        *v = rdshort(f);
    gfgetarray(w.attr, 4, 2 * weapattrcap, f);
    if (!gfdryrun)
        weapon[row] = w;
}

void put_monrow(int row, FILE *f)
{
    if (badrow(row, monstercap, "put_monrow"))
        return;
    const monrec &m = monster[row];
    put_string(m.name, f);
    wrint(m.spr, f);
    for (int v : {m.ap, m.mapmove, m.size, m.hp, m.prot, m.str, m.enc, m.prec, m.att, m.def, m.mr, m.mor})
        wrshort(v, f);
    putarray(m.attr, 8, 2 * monattrcap, f);
    putarray(m.weapon, 2, monweaponcap, f);
    // Only the first modmonarmors armor entries travel; any beyond them keep the table's values on
    // reading.
    for (int k = 0; k < modmonarmors; k++) wrshort(m.armor[k], f);
    wrshort(m.gcost, f);
    wrshort(m.rcost, f);
    wrint(m.rpcost, f);
    wrint64((int64_t)m.flags, f);
    wrint((int32_t)m.flags2, f);
    wrshort(m.shape, f);
}

void get_monrow(int row, FILE *f)
{
    if (badrow(row, monstercap, "get_monrow"))
        return;
    static thread_local monrec m;
    // The static record still holds the row of the previous call, so it must be filled from the
    // table each time, or its sprite would leak into this row.
    m = monster[row];
    gfgetstr(m.name, f, ROWNAMELEN);
    // The sprite is the table's; a file can only mark the row as having none.
    if (rdint(f) == -1)
        m.spr = -1;
    for (int16_t *v : {&m.ap, &m.mapmove, &m.size, &m.hp, &m.prot, &m.str, &m.enc, &m.prec, &m.att, &m.def, &m.mr,
                       &m.mor})
        *v = rdshort(f);
    gfgetarray(m.attr, 8, 2 * monattrcap, f);
    gfgetarray(m.weapon, 2, monweaponcap, f);
    for (int k = 0; k < modmonarmors; k++) m.armor[k] = rdshort(f);
    m.gcost = rdshort(f);
    m.rcost = rdshort(f);
    m.rpcost = rdint(f);
    m.flags = (uint64_t)rdint64(f);
    m.flags2 = (uint32_t)rdint(f);
    m.shape = rdshort(f);
    if (!gfdryrun)
        monster[row] = m;
}

// Copies the part both matrices share and puts filler in the rest of dst; source cells outside dst
// are dropped. Both lie row by row, each with its own row length. A 2 by 3 source in a 3 by 2 dst
// gives its first two columns to rows 0 and 1, and row 2 is all filler. The two must not overlap,
// since a written cell may still be needed as source. With a null pointer or a negative dst size
// nothing is written.
void copymatrix16(const int16_t *src, int srows, int scols, int16_t *dst, int drows, int dcols, int16_t filler)
{
    if (!src || !dst || drows < 0 || dcols < 0)
        return;
    for (int r = 0; r < drows; r++)
        for (int c = 0; c < dcols; c++)
            dst[r * dcols + c] = (r < srows && c < scols) ? src[r * scols + c] : filler;
}

int unitalive(int unr)
{
    // A number outside the table answers 0 rather than stopping the program, so callers may pass
    // -1.
    if (unr < 0 || unr >= MAXUNITS)
        return 0;
    return unit[unr].hp > 0 ? 1 : 0;
}

int unitorlinkintrn(int nat, int unr)
{
    // Adds no test of its own, so the valid ranges of nat and unr are those of unitintrn.
    return unitintrn(nat, unr);
}

void skip11(FILE *f)
{
    // Eleven 32-bit numbers, 44 bytes in all.
    fskip(11 * 4, f);
}

void skip11list(FILE *f)
{
    // This is the highest index, not a count: -1 means no blocks, and 2 means three blocks or 132
    // bytes. The upper limit also keeps a damaged number from driving a very long loop.
    int h = rdint(f);
    // A count no file of the game ever held is damage, not a list to skip.
    if (h < -1 || h > 100000) {
        gfrefuse("skip11list: bad count %d", h);
        return;
    }
    for (int i = 0; i <= h; i++) skip11(f);
}
