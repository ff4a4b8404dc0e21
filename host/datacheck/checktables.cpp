// The smaller tables of the start-up data check: monster magic rows, sites,
// spells, items, nations and name lists.
#include <cstdio>
#include <cstring>

#include "host/datacheck/checks.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/units/monpath.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

namespace {

constexpr int firstmodspell = 1500;
// checknations begins at this row, so rows 0 to 4 are not held to the nation rules.
constexpr int firstnation = 5;

// Per-monster tallies of the magic check: rows of each path 0..9 and the
// index of the monster's last row.
uint8_t pathrows[monstercap][10];
int lastrow[monstercap];

void checksite(int s)
{
    const siterec &r = site[s];
    for (int j = 0; j < siteattrcap && r.attr[j][0] != 0; j++) {
        const int64_t k = r.attr[j][0], v = r.attr[j][1];
        // The level and rarity are those of the site numbered by the key.
        if (k >= 0 && k < MAXSITES) {
            const siterec &o = site[k];
            bugcheck(o.rarity <= 5 && o.level >= 5, "site %s has bad level %d, rare %d", o.name, o.level, o.rarity);
        }
        // strnlen stops at the size of the field, so a name that fills it without a closing zero
        // is still measured within bounds. The longest name that passes has 35 characters.
        if (strnlen(r.name, sizeof r.name) >= 36) fatal("site %.36s has too long name", r.name);
        bugcheck(outside(k, 0, 1100), "site %s has bad feat %d (b%d)", r.name, static_cast<int>(k), 2 * j);
        // The three groups of keys (monkey, 186 and 187, summon) go through the same invalidmon
        // and differ only in their message. v is handed over at 64 bits, so a huge value cannot
        // shrink into a valid type first.
        const bool monkey = k == 11 || k == 12 || (k >= 341 && k <= 343);
        bugcheck(monkey && invalidmon(v), "site %s has bad summon %d", r.name, static_cast<int>(v));
        bugcheck((k == 186 || k == 187) && invalidmon(v), "site %s has bad uw... %d", r.name, static_cast<int>(v));
        const bool summon = k >= 550 && k <= 559;
        bugcheck(summon && invalidmon(v), "site %s has bad summon %d (%d)", r.name, static_cast<int>(v),
                 static_cast<int>(k));
        // By now v lies between -99 and the highest type, so the cast to int loses nothing. Tags
        // are negative, and suspiciousmon returns at once for them.
        if (monkey || k == 186 || k == 187 || summon) suspiciousmon(static_cast<int>(v), -1, s);
        bugcheck(((k >= 102 && k <= 104) || k == 112) && outside(v, 0, 5), "site %s has bad inc/decscale %d", r.name,
                 static_cast<int>(v));
        bugcheck(k == 276 && v != 1, "site %s has bad claim %d", r.name, static_cast<int>(v));
        bugcheck(k == 277 && outside(v, 1, 10), "site %s has bad dominion %d", r.name, static_cast<int>(v));
        bugcheck((k == 401 || k == 402) && outside(v, 0, 5), "site %s has bad min/maxscale %d", r.name,
                 static_cast<int>(v));
        bugcheck(k >= 1 && k <= 9 && outside(v, 1, 25), "site %s has bad gemincome %d", r.name, static_cast<int>(v));
    }
}

bool isritual(const spellrec &s) { return s.effect >= 10000; }

void checkspell(int s)
{
    const spellrec &r = spell[s];
    fatalif(s >= firstmodspell, "s>=MODSTARTSPELL");
    if (strnlen(r.name, sizeof r.name) >= 36) fatal("name too long for: %.36s (%d)", r.name, s);
    for (int j = 0; j < spellattrcap && r.attrkey[j] != 0; j++) {
        const int k = r.attrkey[j];
        if (outside(k, 0, 1799)) {
            dbg("Bad fx for spell %d\n", s);
            dbg("(%s)\n", r.name);
            fatalerror("Bad spell fx");
        }
        // An attribute that is present must carry a value; 750 is the one key that may stand with
        // 0.
        if (r.attrval[j] == 0 && k != 750) {
            dbg("Pointless fx for spell %d\n", s);
            dbg("(%s)\n", r.name);
            fatalerror("Pointless spellfx");
        }
    }
    if (r.nbr < 1) fatal("spell with 0 effects '%s'", r.name);
    if (r.nextspell < 0) fatal("neg nextspell: %s", r.name);
    // A number from MAXSPELLS up has no row to compare with, and following it would index past the
    // table.
    if (r.nextspell > 0 && r.nextspell < MAXSPELLS) {
        const spellrec &n = spell[r.nextspell];
        // Both spells of a link must lie on the same side of 10000: effect 10002 followed by
        // effect 2 is refused, and so is the reverse. One link is enough here, since checkspells
        // gives the next spell its own turn.
        if (isritual(r) && !isritual(n)) fatal("lab spell with non lab nextspell: %s", r.name);
        if (!isritual(r) && isritual(n)) fatal("non lab spell with lab nextspell: %s", r.name);
    }
    if (spellattr(s, ukey(262)) != 0) fatal("wrong mark fx for spell: %s", r.name);
    // A negative second path means there is none, so it cannot have a level. checkitem tests the
    // opposite case, a second path that lacks its level.
    if (r.path[1] < 0 && r.pathlevel[1] > 0) fatal("wrong level[1] for spell: %s (%d)", r.name, s);
}

void checkitem(int i)
{
    const itemrec &r = item[i];
    for (int j = 0; j < itemattrcap && r.attr[j].key != 0; j++) {
        const int64_t k = r.attr[j].key;
        if (outside(k, 0, 1499)) {
            dbg("Bad itemfx for magicitem %d (%s) %d %d\n", i, r.name, 2 * j, static_cast<int>(k));
            fatalerror("Bad itemfx");
        }
        if (r.attr[j].value == 0) {
            dbg("Pointless itemfx for magicitem %d (%s)\n", i, r.name);
            fatalerror("Pointless itemfx");
        }
    }
    struct range {
        int key;
        int64_t lo, hi;
        const char *msg;
    };
    // Every range contains 0, so an item for which the lookup gives 0 passes them all; for 371
    // that is the only value allowed. From -99 to 100 the width is 199: 100 gives 199 and passes,
    // while -100 gives -1, which is huge as unsigned and fails.
    constexpr range ranges[] = {
        {262, 0, 1000, "Bad markchance for magicitem %d (%s)"},
        {1434, -99, 100, "Bad itemdrawsize for magicitem %d (%s)"},
        {371, 0, 0, "Bad fx (drawsize) for magicitem %d (%s)"},
        {1423, 0, 1, "Bad iscrown for magicitem %d (%s)"},
        {1437, 0, 1, "Bad bestowtomount for magicitem %d (%s)"},
        {305, 0, 50, "Bad hp for magicitem %d (%s)"},
        {121, -50, 50, "Bad study for magicitem %d (%s)"},
    };
    for (const range &x : ranges) bugcheck(outside(itemattr(i, ukey(x.key)), x.lo, x.hi), x.msg, i, r.name);
    if (r.path2 >= 0 && r.level2 < 1) fatal("Level <=0 for sec path on magicitem %d (%s)", i, r.name);
}

int natattr(int n, int key) { return nationdefattr(n, static_cast<nkey>(key)); }
int natattrnth(int n, int key, int k) { return nationdefattrnth(n, static_cast<nkey>(key), 0, k); }

struct natrange {
    int key;
    int lo, hi;  // hi -1: the highest monster type in use
    const char *msg;
};

// 0 passes every test in here, so a nation is not faulted for a key whose lookup gives 0.
void checknation(int n)
{
    const int top = highestmon();
    for (int h = 0; h < 8; h++) {
        char msg[40];
        // The doubled percent signs come out of this first formatting as single ones: h = 0 gives
        // "bad hero1 %d, p%d", which bugcheck then fills with the value and the nation.
        std::snprintf(msg, sizeof msg, "bad hero%d %%d, p%%d", h + 1);
        const int v = natattr(n, 139 + h);
        bugcheck(outside(v, 0, top), msg, v, n);
        // Only the first four keys, 139 to 142, are limited to one value; index 1 asks for a
        // second.
        if (h < 4) {
            std::snprintf(msg, sizeof msg, "multiple hero%d %%d p%%d", h + 1);
            const int second = natattrnth(n, 139 + h, 1);
            bugcheck(second != 0, msg, second, n);
        }
    }
    for (int h = 0; h < 5; h++) {
        char msg[40];
        std::snprintf(msg, sizeof msg, "bad multihero%d %%d, p%%d", h + 1);
        const int v = natattr(n, 149 + h);
        bugcheck(outside(v, 0, top), msg, v, n);
    }
    const int merc = natattr(n, 271);
    // Accepts 0, 25, -25 and anything at least 50 away from 0, so 30 and -49 fail while -50
    // passes.
    bugcheck(!(merc <= -50 || merc >= 50 || merc == -25 || merc == 0 || merc == 25), "bad merccost %d p%d", merc, n);
    // Built anew on each call because top is known only at run time; hi is used as it stands. A
    // lower limit of -1 admits that value where 0 would refuse it.
    const natrange ranges[] = {
        {289, 0, 10, "bad homerealm %d p%d"},      {351, 0, 4, "bad fortera %d p%d"},
        {293, 0, 1, "bad uwnation %d p%d"},        {275, 0, 1, "bad uwbuild %d p%d"},
        {345, -1, top, "bad wallunit %d, p%d"},    {348, -1, top, "bad guardunit %d, p%d"},
        {347, -1, top, "bad wallcom %d, p%d"},     {350, -1, top, "bad guardcom %d, p%d"},
        {594, -1, top, "bad foreignguardunit %d, p%d"}, {596, -1, top, "bad foreignguardcom %d, p%d"},
        {349, -1, 99, "bad guardmult %d, p%d"},    {595, -1, 99, "bad foreignguardmult %d, p%d"},
        {707, 0, 5, "bad fortheatscaleres %d, p%d"}, {708, 0, 5, "bad fortcoldscaleres %d, p%d"},
        {346, 0, 100, "PD wallmult too high %d, p%d"}, {664, 0, 100, "PD uwwallmult too high %d, p%d"},
        {80, 0, 100, "PD mult1 too high %d, p%d"}, {82, 0, 100, "PD mult2 too high %d, p%d"},
        {81, 0, 100, "PD mult1b too high %d, p%d"}, {83, 0, 100, "PD mult2b too high %d, p%d"},
    };
    for (const natrange &x : ranges) {
        const int v = natattr(n, x.key);
        bugcheck(outside(v, x.lo, x.hi), x.msg, v, n);
    }
    for (int key : {76, 78}) {
        const int v = natattr(n, key);
        bugcheck(v > 19999, key == 76 ? "PD bad unit1 %d, p%d" : "PD bad unit2 %d, p%d", v, n);
    }
    constexpr int recs[] = {726, 727, 732, 733, 728, 729, 692, 693, 690, 691, 720, 721, 294, 295, 296, 297,
                            298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 734, 735};
    for (int key : recs)
        for (int k = 0; k < 10; k++) {
            const int v = natattrnth(n, key, k);
            bugcheck(outside(v, 0, 19999), "bad rec %d, p%d", v, n);
        }
}

}  // namespace

void checkmonpaths()
{
    // The tallies outlive the call, so without this a second check in the same process would
    // report duplicates.
    std::memset(pathrows, 0, sizeof pathrows);
    std::memset(lastrow, 0, sizeof lastrow);
    for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr != -1; i++) {
        const monpathrow &r = monpathlist[i];
        // Must come first, because mnr indexes both tallies.
        fatalif(outside(r.mnr, 0, monstercap - 1), "bad m magic");
        if (r.code >= 0 && r.code <= 9) {
            bugcheck(outside(r.level, 1, 10), "bad magic for mnr %d", r.mnr);
            // The count goes up after the comparison: the first row of a path sees 0 and passes,
            // the second sees 1 and is refused.
            bugcheck(pathrows[r.mnr][r.code]++ > 0, "duplicate magic for mnr %d", r.mnr);
        }
        // 0 stands for no row seen yet, and codes outside 0 to 9 count here too. Rows 12 and 13 of
        // one monster pass; 12 and 14 differ by 2, so another monster's row stands between them.
        const int last = lastrow[r.mnr];
        if (last != 0 && i - last > 1) fatal("widespread magic entries for mnr %d (%d %d)", r.mnr, last, i);
        lastrow[r.mnr] = i;
    }
}

void checksites()
{
    for (int s = 0; s < MAXSITES && site[s].path != sitepath_end; s++) checksite(s);
}

void checkspells()
{
    // Unused rows between the built-in spells hold nothing to check.
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++)
        if (spell[s].reslevel != spellres_free) checkspell(s);
}

void checkitems()
{
    // The bound on i is tested before the row is read, so a table without an end mark is not read
    // past its last row.
    for (int i = 0; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
        if (item[i].constlevel != itemlevel_free) checkitem(i);
}

void checknations()
{
    for (int n = firstnation; n < MAXNATIONS; n++) {
        if (nation[n].rowstate == NATROW_END) break;
        if (nation[n].rowstate == NATROW_EMPTY) continue;
        checknation(n);
    }
}

// Names must be present and nonempty up to the word "end"; a list that fills all NAMESPERTYPE
// places needs no such word.
void checknamelists()
{
    constexpr int builtinlists = 67;
    for (int l = 0; l < builtinlists; l++)
        for (int i = 0; i < NAMESPERTYPE; i++) {
            const char *name = nametype[l][i];
            // Comes before the test for empty names, so places after the end word may be null. The
            // break leaves only this list, and the next one follows.
            if (name && std::strcmp(name, "end") == 0) break;
            if (!name || !name[0]) fatal("empty name type%d #%d", l, i);
        }
}
