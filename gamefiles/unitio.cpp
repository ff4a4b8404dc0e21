#include "gamefiles/unitio.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/units/monshape.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitindex.h"
#include "world/armies/squad.h"
#include "world/units/sidegen.h"

namespace {

constexpr uint64_t GROUPBITS = ufbit(uf2_rider) | ufbit(uf2_mount);

// Effect slots that files before version 604 have room for.
int effslots()
{
    return fileversion < 604 ? 8 : UNITEFFECTS;
}

// A taken record starts its next battle fresh: squares, orders and the
// engine's values are never saved.
void resetbattlestate(unitrec &u)
{
    u.batside = (uint8_t)(u.owner & 1);
    // Everything from the action state to a prepared shot's target is battle
    // state that no game file carries.
    char *from = reinterpret_cast<char *>(&u.actionstate);
    memset(from, 0, reinterpret_cast<char *>(&u.cnr) - from);
    u.prevx = u.prevy = -1;
    u.preptarget = -1;
    u.ordpar = u.ordpar2 = 0;
    u.batx = u.baty = -1;
    u.clouds = 0;
}

void clearunsaved(comrec &c)
{
    c.movearrow = 0;
    c.batcval[0] = c.batcval[1] = 0;
    c.castcount = 0;
    memset(c.battlegems, 0, sizeof c.battlegems);
}

// The commander record's fields after its unit number, as they stand in
// the file; read whole so that a skipped record leaves the stream in step.
struct comfields {
    char name[COMNAMELEN];
    int32_t unr;
    int32_t squad[COMSQUADS];
    int16_t itemslot[ITEMSLOTS];
    int16_t itemflag[ITEMSLOTS];
    int32_t orderarg[5];
    int16_t squadval[COMSQUADS];
    int16_t heroability, heroabilityval, armynr;
    uint8_t comspare, domstr;
    uint8_t path[NPATHS];
    uint8_t block[36];  // hostorder .. comtarget
    uint8_t squadflag[COMSQUADS];
};
static_assert(sizeof(comfields::block) == 1 + NPATHS + 1 + 4 * COMSQUADS + 4, "the block runs hostorder .. comtarget");

void readcomfields(comfields &r, FILE *f)
{
    gfgetstr(r.name, f, COMNAMELEN);
    r.unr = rdint(f);
    for (int32_t &v : r.squad) v = rdint(f);
    for (int16_t &v : r.itemslot) v = rdshort(f);
    for (int16_t &v : r.itemflag) v = rdshort(f);
    int nargs = fileversion <= 593 ? 4 : 5;
    for (int k = 0; k < 5; k++) r.orderarg[k] = k < nargs ? rdint(f) : 0;
    for (int16_t &v : r.squadval) v = rdshort(f);
    r.heroability = rdshort(f);
    r.heroabilityval = rdshort(f);
    r.armynr = rdshort(f);
    r.comspare = (uint8_t)rdbyte(f);
    r.domstr = (uint8_t)rdbyte(f);
    for (uint8_t &v : r.path) v = (uint8_t)rdbyte(f);
    for (uint8_t &v : r.block) v = (uint8_t)rdbyte(f);
    for (uint8_t &v : r.squadflag) v = (uint8_t)rdbyte(f);
}

// The 36 one-byte fields from hostorder to comtarget, in file order.
void blockto(comrec &c, const uint8_t *b)
{
    int k = 0;
    c.hostorder = b[k++];
    for (uint8_t &v : c.gems) v = b[k++];
    c.deaths = b[k++];
    for (int8_t &v : c.squadx) v = (int8_t)b[k++];
    for (int8_t &v : c.squady) v = (int8_t)b[k++];
    for (uint8_t &v : c.batorder) v = b[k++];
    for (uint8_t &v : c.battarget) v = b[k++];
    c.comx = (int8_t)b[k++];
    c.comy = (int8_t)b[k++];
    c.comorder = b[k++];
    c.comtarget = b[k++];
}

// The fields of a record in memory as the file would give them back:
// the name up to its end or the reader's room, the block in file order.
comfields fieldsof(const comrec &c)
{
    comfields r{};
    memcpy(r.name, c.name, strnlen(c.name, COMNAMELEN - 1));
    r.unr = c.unr;
    memcpy(r.squad, c.squad, sizeof r.squad);
    memcpy(r.itemslot, c.itemslot, sizeof r.itemslot);
    memcpy(r.itemflag, c.itemflag, sizeof r.itemflag);
    memcpy(r.orderarg, c.orderarg, sizeof r.orderarg);
    memcpy(r.squadval, c.squadval, sizeof r.squadval);
    r.heroability = c.heroability;
    r.heroabilityval = c.heroabilityval;
    r.armynr = c.armynr;
    r.comspare = c.comspare;
    r.domstr = c.domstr;
    memcpy(r.path, c.path, sizeof r.path);
    int k = 0;
    uint8_t *b = r.block;
    b[k++] = c.hostorder;
    for (uint8_t v : c.gems) b[k++] = v;
    b[k++] = c.deaths;
    for (int8_t v : c.squadx) b[k++] = (uint8_t)v;
    for (int8_t v : c.squady) b[k++] = (uint8_t)v;
    for (uint8_t v : c.batorder) b[k++] = v;
    for (uint8_t v : c.battarget) b[k++] = v;
    b[k++] = (uint8_t)c.comx;
    b[k++] = (uint8_t)c.comy;
    b[k++] = c.comorder;
    b[k++] = c.comtarget;
    memcpy(r.squadflag, c.squadflag, sizeof r.squadflag);
    return r;
}

void takeorders(comrec &c, const comfields &r)
{
    memcpy(c.name, r.name, sizeof c.name);
    memcpy(c.squad, r.squad, sizeof c.squad);
    comsquadschanged();
    memcpy(c.itemslot, r.itemslot, sizeof c.itemslot);
    memcpy(c.itemflag, r.itemflag, sizeof c.itemflag);
    memcpy(c.orderarg, r.orderarg, sizeof c.orderarg);
    memcpy(c.squadval, r.squadval, sizeof c.squadval);
    c.heroability = r.heroability;
    c.heroabilityval = r.heroabilityval;
    c.armynr = r.armynr;
}

void takenature(comrec &c, const comfields &r)
{
    c.comspare = r.comspare;
    c.domstr = r.domstr;
    memcpy(c.path, r.path, sizeof c.path);
}

// The stops that keep a commander's values within what the rules index by.
bool goodcom(const comrec &c)
{
    if (c.comspare > 100) {
        gfrefuse("gc1");
        return false;
    }
    for (uint8_t p : c.path)
        if (p > 100) {
            gfrefuse("gc2");
            return false;
        }
    if (c.unr < -1 || c.unr >= MAXUNITS) {
        gfrefuse("get_com: bad unr %d", c.unr);
        return false;
    }
    return true;
}

}  // namespace

namespace {

// The most bytes a unit record takes in a file: every effect slot, the
// carried item and the spare field.
constexpr int UNITBYTES = 3 * 8 + 4 + 5 * 2 + UNITEFFECTS * 2 + 2 * 2 + 4 + 2 * 2 + 1 + 3 * 2 + 4 + UNITEFFECTS * 8;

// A unit record's bytes, built in memory and written at once: a call into
// the stream for every byte of the quarter million records a world file
// holds was a tenth of the step.
struct recordout {
    uint8_t b[UNITBYTES];
    int n = 0;
    template <class T>
    void le(T v)
    {
        static_assert(std::is_unsigned_v<T>);
        if constexpr (std::endian::native == std::endian::little) {
            memcpy(b + n, &v, sizeof v);
            n += int(sizeof v);
        } else {
            for (size_t k = 0; k < sizeof v; k++) b[n++] = static_cast<uint8_t>(v >> (8 * k));
        }
    }
};

// A unit record's bytes, read at once. A field the file ends inside of,
// and every field after it, reads as 0, as a byte at a time would.
struct recordin {
    uint8_t b[UNITBYTES];
    int got = 0, at = 0;
    template <class T>
    T le()
    {
        static_assert(std::is_unsigned_v<T>);
        constexpr int width = int(sizeof(T));
        if (at + width > got) {
            at = got;
            return 0;
        }
        T v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            memcpy(&v, b + at, sizeof v);
        } else {
            for (int k = 0; k < width; k++) v = T(v | T(T(b[at + k]) << (8 * k)));
        }
        at += width;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(le<uint16_t>()); }
    int32_t i32() { return static_cast<int32_t>(le<uint32_t>()); }
};

// How many bytes a unit record of the loaded file's version takes.
int unitbytes(int effects, bool carried)
{
    return 3 * 8 + 4 + 5 * 2 + effects * 2 + 2 * 2 + 4 + 2 * 2 + 1 + 2 + (carried ? 4 : 0) + 4 + effects * 8;
}

}  // namespace

void put_unit(int unr, FILE *f)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "put_unit");
    if (unr < 0 || unr >= MAXUNITS)
        return;
    const unitrec &u = unit[unr];
    recordout o;
    o.le(u.affl);
    o.le(u.flags);
    o.le(u.flags2);
    o.le(static_cast<uint32_t>(u.squad));
    o.le(static_cast<uint16_t>(u.mnr));
    o.le(static_cast<uint16_t>(u.hp));
    o.le(static_cast<uint16_t>(u.lnr));
    o.le(static_cast<uint16_t>(u.homelnr));
    o.le(static_cast<uint16_t>(u.xp));
    for (int16_t k : u.effkey) o.le(static_cast<uint16_t>(k));
    o.le(static_cast<uint16_t>(u.age));
    o.le(static_cast<uint16_t>(u.owner));
    o.le(static_cast<uint32_t>(u.ordtarget));
    o.le(static_cast<uint16_t>(u.kills));
    o.le(static_cast<uint16_t>(u.meleekills));
    o.le(u.batstate);
    o.le(static_cast<uint16_t>(u.hploss));
    o.le(static_cast<uint16_t>(u.carrieditem));
    o.le(static_cast<uint16_t>(u.spare));
    o.le(static_cast<uint32_t>(u.master));
    for (int64_t v : u.effval) o.le(static_cast<uint64_t>(v));
    fwrite(o.b, 1, static_cast<size_t>(o.n), f);
}

void get_unit(int unr, FILE *f, int mode, int nat)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "get_unit");
    if (unr < 0 || unr >= MAXUNITS)
        return;
    const int ne = effslots();
    const bool carried = fileversion >= 601;
    recordin in;
    in.got = static_cast<int>(fread(in.b, 1, static_cast<size_t>(unitbytes(ne, carried)), f));
    unitrec r{};
    r.affl = in.le<uint64_t>();
    r.flags = in.le<uint64_t>();
    r.flags2 = in.le<uint64_t>();
    r.squad = in.i32();
    r.mnr = in.i16();
    r.hp = in.i16();
    r.lnr = in.i16();
    r.homelnr = in.i16();
    r.xp = in.i16();
    for (int k = 0; k < ne; k++) r.effkey[k] = in.i16();
    r.age = in.i16();
    r.owner = in.i16();
    r.ordtarget = in.i32();
    r.kills = in.i16();
    r.meleekills = in.i16();
    r.batstate = in.le<uint8_t>();
    r.hploss = in.i16();
    if (carried) {
        r.carrieditem = in.i16();
        r.spare = in.i16();
    }
    r.master = in.i32();
    for (int k = 0; k < ne; k++) r.effval[k] = static_cast<int64_t>(in.le<uint64_t>());
    take_unit(unr, r, mode, nat);
}

namespace {

// What a whole record read (or kept) gives the slot u: every field a file
// carries, the links the loaders make afresh cleared, no battle state.
void takefull(unitrec &u, const unitrec &r)
{
    u.squad = r.squad;
    u.batstate = r.batstate;
    u.spare = r.spare;
    u.carrieditem = r.carrieditem;
    u.kills = r.kills;
    u.meleekills = r.meleekills;
    u.hp = r.hp;
    u.affl = r.affl;
    u.flags = r.flags;
    u.flags2 = r.flags2;
    u.lnr = r.lnr;
    u.homelnr = r.homelnr;
    u.xp = r.xp;
    memcpy(u.effkey, r.effkey, sizeof u.effkey);
    memcpy(u.effval, r.effval, sizeof u.effval);
    u.age = r.age;
    u.owner = r.owner;
    u.ordtarget = r.ordtarget;
    u.hploss = r.hploss;
    u.master = r.master;
    u.mnr = r.mnr;
    u.cnr = -1;
    u.mount[0] = -1;
    resetbattlestate(u);
}

}  // namespace

int takeinplaceplain = 0;

void take_unit(int unr, const unitrec &r, int mode, int nat)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "take_unit");
    if (unr < 0 || unr >= MAXUNITS)
        return;
    // A whole record the loader takes is written into its slot as it
    // stands, rather than into a copy of the slot copied back: the tests
    // below read only fields the record gives.
    if (!takeinplaceplain && mode == GET_FULL && !gfdryrun && &r != &unit[unr] && r.mnr < monstercap &&
        r.owner < 500 && r.master < MAXUNITS) {
        takefull(unit[unr], r);
        sidechanged();
        sidechanged();
        unitplaced(unr);
        return;
    }
    unitrec u = unit[unr];
    bool taken = mode == GET_FULL ||
                 (mode == GET_MERGE && (nat == -1 || (u.owner == nat && unr <= highestunit)));
    if (!taken) {
        if (mode != GET_SKIP)
            dbg("***** get_unit: for bad player %d %d (unr %d/%d)\n", nat, u.owner, unr, highestunit);
        return;
    }
    if (mode == GET_FULL) {
        takefull(u, r);
        sidechanged();
    } else {
        u.squad = r.squad;
        u.batstate = r.batstate;
        u.spare = r.spare;
        u.carrieditem = r.carrieditem;
        u.kills = r.kills;
        u.meleekills = r.meleekills;
        // A player's orders may wound a unit (a blood sacrifice, a battle
        // set-up) but never heal it.
        if (r.hp <= u.hp)
            u.hp = r.hp;
        u.flags = r.flags;
        // Rider and mount bits go with the unit's master, which the orders
        // never change: a file that flips them would leave a rider without
        // its mount, and the world check would stop the step for it.
        u.flags2 = (r.flags2 & ~GROUPBITS) | (u.flags2 & GROUPBITS);
        if (u.mnr < 0) {
            u.mnr = r.mnr;
        } else if (r.mnr != u.mnr && u.mnr < monstercap && monattr(u.mnr, ukey::shapechange) != 0) {
            if (r.mnr >= 0 && r.mnr < monstercap && sameshapechain(u.mnr, r.mnr))
                u.mnr = r.mnr;
            else
                dbg("*** bad shape for partial unit '%s'\n", monster[u.mnr].name);
        }
        resetbattlestate(u);
    }

    if (u.mnr >= monstercap) {
        gfrefuse("gu 1");
        return;
    }
    if (u.owner >= 500) {
        gfrefuse("gu 2");
        return;
    }
    if (u.master >= MAXUNITS) {
        gfrefuse("gu 3");
        return;
    }
    if (!gfdryrun) {
        unit[unr] = u;
        sidechanged();
        unitplaced(unr);
    }
}

void put_unitlists(FILE *f, int (*keep)(int arg, int unr), int arg)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!keep(arg, u))
            continue;
        wrint(u, f);
        put_unit(u, f);
    }
    wrint(-1, f);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || !keep(arg, u))
            continue;
        wrint(c, f);
        put_com(c, f);
    }
    wrint(-1, f);
}

void put_com(int cnr, FILE *f)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "put_com");
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    const comrec &c = com[cnr];
    put_string(c.name, f);
    wrint(c.unr, f);
    for (int32_t v : c.squad) wrint(v, f);
    for (int16_t v : c.itemslot) wrshort(v, f);
    for (int16_t v : c.itemflag) wrshort(v, f);
    for (int32_t v : c.orderarg) wrint(v, f);
    for (int16_t v : c.squadval) wrshort(v, f);
    wrshort(c.heroability, f);
    wrshort(c.heroabilityval, f);
    wrshort(c.armynr, f);
    wrbyte(c.comspare, f);
    wrbyte(c.domstr, f);
    for (uint8_t v : c.path) wrbyte(v, f);
    wrbyte(c.hostorder, f);
    for (uint8_t v : c.gems) wrbyte(v, f);
    wrbyte(c.deaths, f);
    for (int8_t v : c.squadx) wrbyte(v, f);
    for (int8_t v : c.squady) wrbyte(v, f);
    for (uint8_t v : c.batorder) wrbyte(v, f);
    for (uint8_t v : c.battarget) wrbyte(v, f);
    wrbyte(c.comx, f);
    wrbyte(c.comy, f);
    wrbyte(c.comorder, f);
    wrbyte(c.comtarget, f);
    for (uint8_t v : c.squadflag) wrbyte(v, f);
}

namespace {

void takecom(int cnr, const comfields &r, int mode)
{
    comrec c = com[cnr];
    if (mode == GET_MERGE && r.unr != c.unr) {
        dbg("***** get_com cnr %d unr %d -> orig unr %d\n", cnr, r.unr, c.unr);
        mode = GET_SKIP;
    }
    if (mode == GET_SKIP)
        return;
    if (mode == GET_FULL) {
        c.unr = r.unr;
        takenature(c, r);
    }
    takeorders(c, r);
    blockto(c, r.block);
    memcpy(c.squadflag, r.squadflag, sizeof c.squadflag);
    clearunsaved(c);
    if (!goodcom(c) || gfdryrun)
        return;
    com[cnr] = c;
    comsquadschanged();
    if (mode == GET_FULL && c.unr >= 0)
        unit[c.unr].cnr = cnr;
}

}  // namespace

void get_com(int cnr, FILE *f, int mode)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "get_com");
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    comfields r{};
    readcomfields(r, f);
    takecom(cnr, r, mode);
}

void take_com(int cnr, const comrec &saved, int mode)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "take_com");
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    takecom(cnr, fieldsof(saved), mode);
}

void get_com_nu(int cnr, FILE *f)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "get_com_nu");
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    comfields r{};
    readcomfields(r, f);
    comrec c = com[cnr];
    takeorders(c, r);
    takenature(c, r);
    blockto(c, r.block);
    memcpy(c.squadflag, r.squadflag, sizeof c.squadflag);
    c.unr = -1;
    clearunsaved(c);
    if (goodcom(c) && !gfdryrun) {
        com[cnr] = c;
        comsquadschanged();
    }
}
