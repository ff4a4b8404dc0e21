/*
 * Keeps whole-table copies, so that a mod's changes are undone by copying bytes back. modtouch
 * copies a table before its first change, restoremoddata writes the held copies back and resets
 * the state kept outside the tables, and keepbuiltintables makes the present contents the new
 * starting point. The copying relies on modtouch being called before the write, since a later call
 * would save changed rows. A separate snapshot and a checksum, which leave the restore copies
 * alone, tell whether the tables and constants still hold the same bytes.
 */
#include "mods/core/modbackup.h"

#include <cstring>

#include "world/tables/event.h"
#include "world/tables/merctempl.h"
#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "world/tables/spell.h"
#include "media/sound/samples.h"
#include "media/sprreplace.h"
#include "mods/core/modexec.h"
#include "mods/core/modtext.h"
#include "mods/core/tableops.h"
#include "mods/genconst.h"
#include "world/tables/aitemplate.h"
#include "world/nations/bless.h"
#include "runtime/checksum.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "world/tables/dscr.h"
#include "world/provinces/recruit.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/poptypes.h"
#include "world/provinces/sites.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

namespace {

struct tablearea {
    void *at;
    long long size;
};

// Gives the full array, not just the rows in use, so a restore also brings back end rows and free
// rows. The value count has no table and yields a null address with size 0.
tablearea area(modtab t)
{
    switch (t) {
    case modtab::merctempl: return {merctempl, sizeof merctempl};
    case modtab::weapon: return {weapon, sizeof weapon};
    case modtab::armor: return {armor, sizeof armor};
    case modtab::monster: return {monster, sizeof monster};
    case modtab::monpath: return {monpathlist, sizeof monpathlist};
    case modtab::spell: return {spell, sizeof spell};
    case modtab::bless: return {bless.data(), sizeof bless};
    case modtab::item: return {item, sizeof item};
    case modtab::nametype: return {nametype, sizeof nametype};
    case modtab::site: return {site, sizeof site};
    case modtab::nation: return {nation.data(), sizeof nation};
    case modtab::poptype: return {poptype, sizeof poptype};
    case modtab::poptypedef: return {poptypedef, sizeof poptypedef};
    case modtab::event: return {event, sizeof event};
    case modtab::sound: return {sound, sizeof sound};
    case modtab::dscr: return {dscrtab, sizeof dscrtab};
    case modtab::spelldscr: return {spelldscrtab, sizeof spelldscrtab};
    case modtab::count: break;
    }
    return {nullptr, 0};
}

// Works as the array size because count stands last in modtab and the values run from 0.
constexpr int ntabs = static_cast<int>(modtab::count);
// Each table's copy block is taken once and kept for the program's life: a
// mod switch copies into the same memory each time instead of asking the
// system for tens of megabytes and faulting them in again.
void *copies[ntabs];
bool held[ntabs];  // the block holds the table as it stood before the mods
// Set at the first change even in built-in mode, where held stays false; the two differ only then.
bool touched[ntabs];
uint8_t soundmark[SOUNDROWS];

// Answers true only if bytes were copied back, which lets the caller skip follow-up work for a
// table no mod changed. Both marks are cleared, so the next modtouch takes a fresh copy into the
// same block.
bool putback(modtab t)
{
    const int i = static_cast<int>(t);
    if (!held[i]) {
        touched[i] = false;
        return false;
    }
    const tablearea a = area(t);
    std::memcpy(a.at, copies[i], static_cast<size_t>(a.size));
    held[i] = false;
    touched[i] = false;
    return true;
}

// Frees the texts mods added behind the built-in end of one table, then
// puts the table back.
void restoredescrtable(modtab t, const char **tab, bool *heap, int cap, int &base)
{
    // Without a copy nothing is freed and base stays as it is.
    if (!held[static_cast<int>(t)]) return;
    int stop = base;
    if (base >= 0 && base < cap) {
        for (stop = base; stop < cap; stop++) {
            // The end is the marker itself: a mod's text may read ":end".
            if (tab[stop] == dscrend) break;
            // Freeing has to come before putback, which overwrites these pointers and would leave
            // the blocks unreachable. Only entries flagged in heap are freed.
            if (heap[stop] && tab[stop]) myfree(const_cast<char *>(tab[stop]));
            heap[stop] = false;
            tab[stop] = nullptr;
        }
    }
    dbg2("mods: resetdescr %d - %d\n", base, stop);
    putback(t);
    base = -1;
}

}  // namespace

void *modtablearea(modtab t, long long *size)
{
    const tablearea a = area(t);
    if (size) *size = a.size;
    return a.at;
}

// A second call before the next restore answers 0 and copies nothing, so the copy keeps the state
// before the first change. A value outside the tables, count included, also answers 0.
int modtouch(modtab t)
{
    const int i = static_cast<int>(t);
    if (i < 0 || i >= ntabs || touched[i]) return 0;
    touched[i] = true;
    if (!modbuiltin) {
        const tablearea a = area(t);
        if (!copies[i]) copies[i] = mymalloc(a.size);
        std::memcpy(copies[i], a.at, static_cast<size_t>(a.size));
        held[i] = true;
    }
    return 1;
}

int modtouched(modtab t)
{
    const int i = static_cast<int>(t);
    return i >= 0 && i < ntabs && touched[i];
}

int modhascopy(modtab t)
{
    const int i = static_cast<int>(t);
    return i >= 0 && i < ntabs && held[i];
}

void marksoundslot(int s)
{
    if (s >= 0 && s < SOUNDROWS && !modbuiltin) soundmark[s] = 1;
}

void restoredescrs()
{
    restoredescrtable(modtab::dscr, dscrtab, dscrheap, DSCRCAP, basedescrend);
    restoredescrtable(modtab::spelldscr, spelldscrtab, spelldscrheap, SPELLDSCRCAP, basespelldescrend);
}

void restoremoddata()
{
    dbg("Restoring old values\n");
    putback(modtab::merctempl);
    putback(modtab::weapon);
    putback(modtab::armor);
    putback(modtab::monster);
    putback(modtab::monpath);
    clearreplacesprites();
    putback(modtab::spell);
    // The bless count is taken again only when the table really went back.
    if (putback(modtab::bless)) countbless();
    putback(modtab::item);
    if (putback(modtab::nametype)) freemodnames();
    putback(modtab::site);
    putback(modtab::nation);
    putback(modtab::poptype);
    putback(modtab::poptypedef);
    putback(modtab::event);
    // Asked before putback, which clears the held mark. The marked samples are dropped while the
    // sound table still has the mod's rows.
    if (modhascopy(modtab::sound)) {
        for (int s = 0; s < SOUNDROWS; s++)
            if (soundmark[s]) {
                unloadsample(s);
                soundmark[s] = 0;
            }
        putback(modtab::sound);
        unloadmodsamples();
    }
    restoredescrs();
    // The constants have no copy here, so they are reset on each restore, even when no table was
    // touched.
    resetgeneral();
    setfixednames();
    // Walks over monster types stop at the last shipped row again, not at
    // a row a mod added and the restore emptied.
    lastmonster = monendrow() - 1;
    lastmonspr = builtinmonspr;
    lastitemspr = builtinitemspr;
    itemsprmax = builtinitemspr;
    if (flagshook) flagshook(0);
    resetmonpathcache();
    clearaitemplates();
    syncreclists();
}

namespace {

constexpr int nconsts = 30;

// The list and nconsts must grow together: too many entries do not compile, while too few would
// leave zeros at the end that compare equal unnoticed.
void getconsts(int32_t (&c)[nconsts])
{
    const int32_t now[nconsts] = {poppergold, resourcemult, supplymult, unresthalfinc, unresthalfres, eventisrare,
                                  turmoilincome, turmoilevents, deathincome, deathsupply, deathdeath, slothincome,
                                  slothresources, coldincome, coldsupply, misfortune, luckevents, researchscale,
                                  startresearch, tempscalecap, arenagold, arenagems, turmoilunrestval, unrestdecay,
                                  popgrowth, designpoints, designpoints2, capitalconst, startconst, throneconst};
    std::memcpy(c, now, sizeof c);
}

void *snapshot[ntabs];
int32_t snapconsts[nconsts];

}  // namespace

uint32_t modtablechecksum()
{
    uint32_t sum = 0;
    for (int i = 0; i < ntabs; i++) {
        const tablearea a = area(static_cast<modtab>(i));
        // Multiplying by 31 makes the order count: partial sums 5 then 7 give 5 * 31 + 7 = 162,
        // but 7 then 5 give 222. For the description tables the pointers are summed, not the texts
        // they lead to.
        sum = sum * 31 + checksum(a.at, a.size);
    }
    int32_t consts[nconsts];
    getconsts(consts);
    return sum * 31 + checksum(consts, sizeof consts);
}

void modtablesnapshot()
{
    for (int i = 0; i < ntabs; i++) {
        const tablearea a = area(static_cast<modtab>(i));
        // The block is allocated once; a later snapshot overwrites the earlier one.
        if (!snapshot[i]) snapshot[i] = mymalloc(a.size);
        std::memcpy(snapshot[i], a.at, static_cast<size_t>(a.size));
    }
    getconsts(snapconsts);
}

int modtablesmatch()
{
    for (int i = 0; i < ntabs; i++) {
        const tablearea a = area(static_cast<modtab>(i));
        // A table with no snapshot counts as a mismatch, so the answer is 0 until modtablesnapshot
        // has run.
        if (!snapshot[i] || std::memcmp(snapshot[i], a.at, static_cast<size_t>(a.size)) != 0) return 0;
    }
    int32_t consts[nconsts];
    getconsts(consts);
    return std::memcmp(consts, snapconsts, sizeof consts) == 0;
}

void keepbuiltintables()
{
    for (int i = 0; i < ntabs; i++) {
        held[i] = false;
        // Were this mark left set after the built-in read, a mod's first modtouch would answer 0
        // and take no copy, and its changes could not be undone.
        touched[i] = false;
    }
    std::memset(soundmark, 0, sizeof soundmark);
    std::memset(modmark, 0, sizeof modmark);
    // With -1 a restore frees no texts, so the descriptions present now stay.
    basedescrend = -1;
    basespelldescrend = -1;
}
